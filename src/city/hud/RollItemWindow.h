#pragma once

#include <memory>

#include "engine/anim/Curve.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/UIGridCount.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace proto {
struct HandResLuck;
struct SC_HandRes;
}  // namespace proto

namespace game {

class RollItemWindow;

/// One lucky entry of a showing.
struct HandResDataObj {
  Ptr<HandResLuck> item;
  bool isOpend = false;
};

/// One card of the harvest flip: it turns over to show an entry and flies between the slots.
class RollItemItem : public Component {
  REFLECTED;

  bool isOpened = false;
  bool clicked = false;
  int index = 0;
  bool isFront = false;
  Ref<Node> front, back;
  Ref<Image> ItemImg;
  Ref<Text> ItemNum;
  Ref<Image> costIcon;
  Ref<Text> costName;
  Ref<Node> Goted;
  Curve rotateCurve = Curve::Linear(0, 0, 1, 1);
  float allTime = 0.4f;
  Curve flyCurve = Curve::Linear(0, 0, 1, 1);
  Ref<RollItemWindow> win;

  Ptr<HandResLuck> lukGot() const { return lukGot_; }
  /// Fills the face with the entry and the cost of the next flip.
  void SetLukGot(Ptr<HandResLuck> luck);
  /// Empties the face: no entry, no cost.
  void ClearFace();
  void OnClicked();
  void OnItemIcoClicked();
  Task<> RotateCard();
  Task<> FlyToPos(Vec3 pos, float ti);
  /// For trying the card out.
  Task<> TestFly();
  Task<> TestRotat();

 private:
  Ptr<HandResLuck> lukGot_;
};

/// The harvest card flip: four cards are dealt, turned and shuffled, and the player picks one per flip. The server
/// decides the prize, which lands on the picked card; the others then show what was not won.
class RollItemWindow : public WindowBase {
  REFLECTED;

  Ref<RollItemItem> itemMod;
  List<Ref<RollItemItem>> itemList;
  List<Ref<Node>> poses;
  Ptr<SC_HandRes> allMes;
  List<HandResDataObj> datas;
  Ref<Node> mask;
  List<Ref<Node>> showWhenWaitClick;
  int rollIndex = 0;
  int state = 0;
  int changecount = 5;
  float RotateTime = 0.5f;
  float changeTimeMin = 0.15f, changeTimeMax = 0.4f;
  bool aginClicked = false;
  Ref<RollItemItem> lastclickedItem;
  Ptr<HandResLuck> lukGot;
  /// Draws the prize here without asking the server; for trying the window out only.
  bool isTest = false;

  void DoEnable() override;
  void Show(Ptr<SC_HandRes> mes);
  void onChangePos1();
  void OnAginClicked();
  void OnCardClicked(Ref<RollItemItem> clickedItem);
  void ShowMask(bool isSHow);
  static bool DataEqual(const HandResLuck& a, const HandResLuck& b);
  /// Whether a collection's answer deals cards.
  static bool HasLuck(const SC_HandRes& mes);
  /// What the city does with a collection's answer: once the tutorial is over, lucky entries deal the cards.
  static void OpenIfLucky(Ptr<SC_HandRes> mes);
  /// A showing of four sample entries, for trying the window out.
  void TestShow();

 protected:
  void OnUpdate() override;

 private:
  Task<> Change();
  Task<> Ask();
  Task<> rotateItems();
  void ShowWaiting(bool show);

  std::unique_ptr<GoPool<RollItemItem>> pool_;
};

}  // namespace game

#pragma once

#include <optional>

#include "common/Prelude.h"
#include "engine/anim/Curve.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class ButtonEffect;
class HeroGainWindow;
class ItemShowView;
class UISortingOrder;
template <class T>
class GoPool;

/// One card of the slot roll: a hero's face with its attributes and troop ratings, and a back.
class RollTigerItem : public Component {
  REFLECTED;

  Ref<Node> front;
  Ref<Node> back;
  Curve rotateCurve = Curve::Linear(0, 0, 1, 1);
  float allTime = 0.5f;
  Ref<engine::Image> heroHeadImg;
  Ref<engine::Image> colorBgImg;
  Ref<engine::Text> nameTxt;
  Ref<engine::Text> wuli, zhili, zhengzheng, meili, tongshuai;
  Ref<engine::Text> dao, qiang, gong, qi;
  /// The card's frame by hero grade.
  List<std::string> colorBgImgs;
  Ref<UISortingOrder> particularOrder1;
  Ref<UISortingOrder> particularOrder2;
  Ref<UISortingOrder> thisOrder;
  /// Shown on a hero the lord already has: what it comes as.
  Ref<Node> ownedMark;
  Ref<engine::Text> ownedTxt;

  int pos = 0;
  bool isFront = false;
  int currentHeroId = 0;
  /// Turns under way; `isFront` tells the side only once they have ended.
  int turning = 0;

  void Show(int heroId);
  void RotateQuik(bool toFront);
  /// Completes at once when that side is already up, once a turn under way has ended. `since` is the engine time the
  /// turn counts from (a step of a deal that began when the step before it ended); none: a frame from now.
  Task<> TogleRotate(bool toFront, float time, std::optional<double> since = std::nullopt);
  Task<> RotateCard(float time, std::optional<double> since = std::nullopt);
  void RotateCardItem();
  void SetParticularOrder(int order);
  void SetThisOder(int order);
};

/// The five-card roll of the hero slot event, which comes before the tavern's card draws: the featured heroes before
/// the first roll, five heroes dealt by the server one card after another (the event's main hero flies to the middle
/// and is presented), rolled again as often as the player likes, and taken after a question that names them.
class RollTigerWindow : public WindowBase {
  REFLECTED;

  Ref<Node> cardMidPosition;
  List<Ref<Node>> posiPositions;
  Ref<Node> BtnMask;
  Ref<RollTigerItem> itemMod;
  Ref<ItemShowView> heroHeadMod;
  Ref<ButtonEffect> StartGrayButton;
  Ref<Node> state0FollowObj;
  Ref<Node> state1FollowObj;
  Ref<HeroGainWindow> heroGain;
  Ref<engine::Text> TaskTxt;

  float quikRotateTime = 0.1f;
  float slowRotateTime = 0.5f;
  float cardShakAnimationTime = 2.f;
  float cardShakDistance = 10.f;
  Curve cardShakAnimationCurveX = Curve::Linear(0, 0, 1, 1);
  Curve cardShakAnimationCurveY = Curve::Linear(0, 0, 1, 1);
  Curve cardShakAnimationShakCurveX = Curve::Constant(0);
  Curve cardShakAnimationShakCurveY = Curve::Constant(0);
  Curve cardShakAnimationCurveScale = Curve::Constant(1);
  int mianHeroPoolId = 1;
  float testTime = 0.5f;
  bool testIsToFront = true;

  RollTigerWindow();
  ~RollTigerWindow() override;

  void Show(bool isTest);
  void OnReRollBtnClick();
  void OnStartBtnClick();

  void ShowState0();
  Task<> ShowState1(List<Ptr<TiggerHeroShow>> heroes, bool quik);
  Task<> ChangeHero();
  /// `since` as for a card's turn; a flight given it ends in the frame that reaches its end.
  Task<> ShowCardShakAni(Ref<RollTigerItem> card, std::optional<double> since = std::nullopt);
  Task<> ShowHeroModel(int heroId);

  /// The name text of the first stage that lists the hero, or -1000 when none does. The map behind it is built once
  /// a run.
  static int GetTaskIdOfHero(int heroId);

  // Developer test mode: locally chosen heroes that are never sent.
  Task<Ptr<SC_GetTiggerHeroVisitPanle>> TestGetPanel();
  Task<Ptr<SC_TiggerHeroRoll>> TestRollHeroMes();
  List<Ptr<TiggerHeroShow>> TestGetHeroId();
  Task<> TestRotate();
  Task<> TestShowHero();
  Task<> ShowHeroGain(int heroId);

  const List<Ref<RollTigerItem>>& Cards() const { return _cardList; }
  bool IsTest() const { return isTest; }

 private:
  Task<> Open(bool test);
  Task<> Roll();
  Task<> Accept();
  /// Puts the five cards back as they were before a roll that brought no hands.
  void RestoreAfterFailedRoll();

  std::unique_ptr<GoPool<RollTigerItem>> _itemPool;
  std::unique_ptr<GoPool<ItemShowView>> _heroHeadPool;
  List<Ref<RollTigerItem>> _cardList;
  /// The heroes on the cards before the roll in progress; empty before the first.
  List<Ptr<TiggerHeroShow>> shownHeroes_;
  bool isTest = false;
};

}  // namespace game

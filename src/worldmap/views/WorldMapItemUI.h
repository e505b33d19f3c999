#pragma once

#include <string>
#include <vector>

#include "common/Prelude.h"
#include "common/containers/Sort.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace proto {
struct PlayerData;
struct SC_ViewMoveOne;
}  // namespace proto

namespace game {

class TitleModule;
class WorldMapItem;

/// The floating label of an object on the map: its name in its colour with the guild's tag, its level, a monster's
/// health, a resource point's gatherer, the owner's office and title, and the defence of a contested city. It
/// follows its tile on the screen.
class WorldMapItemUI : public Component {
  REFLECTED;

 public:
  struct UI {
    REFLECTED;
    Ref<Text> name, nameAutoSize, lv, occupationName, hp_value;
    Ref<Node> occupation;
    Ref<Image> occupationBG, hp, govIcon, govText;
    Ref<TitleModule> titleModule;
  };
  struct Data {
    bool isSelf = false;
    std::string name;
    std::string color = "#FFFFFF";
    int32_t govId = 0, titleId = 0, level = 0;
    float percent = 0;
    bool occupation = false;
    std::string ocName;
  };
  static constexpr Vec2 Scale{0.85f, 0.85f};

  UI ui;
  /// The defence bar of a contested city, and its fill.
  Ref<Node> cityDefPower;
  Ref<Image> cityDefFill;
  /// The object layer of the tile view followed, and that view.
  Ref<Node> target;
  Ref<WorldMapItem> item;
  Ptr<SC_ViewMoveOne> dyData;
  Data data;

  void ShowItem(const Ref<WorldMapItem>& item);
  /// The values shown for a record, as the player sees it.
  static Data InitData(const SC_ViewMoveOne& record, const PlayerData* player);
  void InitUI();
  void InitCityDefPower();

  /// Takes the place under its tile, with its clearance.
  void Follow();
  /// The screen rectangle (y up) around the label's shown parts, where it lies now, drawn or not.
  Rect ScreenRect() const;
  /// Moves the label this far from its place under the tile, in screen pixels, from now on.
  void SetClearance(Vec2 shift);
  Vec2 Clearance() const { return clearance_; }
  /// A label that no short slide takes clear of the HUD draws nothing until the camera moves it clear.
  void SetCovered(bool covered);
  bool IsCovered() const { return covered_; }

 private:
  void OnLateUpdate() override;
  Ref<Node> Stack() const;
  Vec2 clearance_{0};
  bool covered_ = false;
};

/// The layer of the object labels under the map's heads-up window, with the pool they come from. It keeps the labels
/// clear of the HUD, as the city keeps its buildings' names: each slides a little, when it must, clear of the HUD's
/// controls and of the labels placed before it (from the left), or of the controls alone when it cannot clear both,
/// and one that no short slide clears of the controls draws nothing until the camera moves it clear.
class WorldMapDynamicUI : public Component {
  REFLECTED;

 public:
  /// None while the world map shows no heads-up window.
  static Ref<WorldMapDynamicUI> Instance();

  Ref<Node> root;
  size_t ShownCount() const { return shown_; }

  void Init();
  Ref<WorldMapItemUI> Instantiation(const Ref<WorldMapItem>& item);
  void Recycle(const Ref<WorldMapItemUI>& label);
  /// The view whose object's label is drawn at a screen point (y up), the last drawn first; none off every label.
  Ref<WorldMapItem> ItemAt(Vec2 screen) const;
  /// A label was shown anew or changed its size: the labels are placed again once it has been laid out.
  void LabelsChanged() { remeasure_ = 2; }

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnLateUpdate() override;

 private:
  void OwnDataChanged();
  /// Measured again only on a frame where the camera, the HUD or the labels moved.
  void KeepLabelsClearOfHud();
  std::vector<Ref<WorldMapItemUI>> pool_;
  size_t shown_ = 0;
  int remeasure_ = 2;
  Vec4 measuredView_{0};
  List<Rect> hud_, measuredHud_;
  struct Placing {
    Ref<WorldMapItemUI> label;
    Rect rect;
  };
  List<Placing> placing_;
  SortRoom placingSort_;
  /// The HUD kept with room around it, then the labels placed so far; those placed, with the room between them.
  List<Rect> obstacles_, placed_;
};

}  // namespace game

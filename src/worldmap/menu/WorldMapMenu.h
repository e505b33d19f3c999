#pragma once

#include <string>
#include <vector>

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
class Image;
class SpriteRenderer;
class Text;
}  // namespace engine

namespace proto {
struct PlayerData;
struct SC_PushArmyOne;
struct SC_ViewMoveOne;
}  // namespace proto

namespace game {

class MapItemData;
class Timer;
class WorldMapItem;
struct WorldMapIndex;

/// The pulsing marker on the selected tile of the map, and which menu a selection opens: a monster's details, a
/// world boss's window, or the panel of the tile's or march's operations.
class WorldMapMenu : public Component {
  REFLECTED;

 public:
  static constexpr Color color1{0.9f, 0.9f, 0.9f, 0.2f}, color2{0.9f, 0.9f, 0.9f, 0.75f};
  static constexpr float kPulse = 0.9f;

  Ref<SpriteRenderer> _select;
  bool select = false;
  Color target = color2;
  Ptr<Timer> timer;

  void OnClick_SelectItem(const Ref<WorldMapItem>& item);
  void ShowMenu(const Ptr<MapItemData>& data);
  /// The march menu over the march's figure, which the panel then follows.
  void ShowMenu(const Ref<Node>& figure, const Ptr<SC_PushArmyOne>& data);
  static int GetArmyMenuOrder(const SC_PushArmyOne& data);
  /// Closes an open panel and takes the marker away; with no panel open nothing changes.
  void OnClick_CancelSelect();
  void SetSelect(bool sw);
  void SetPosition(Vec3 position, int size);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void OnUpdate() override;
};

/// One button of the map menu's arc.
class WorldMapMenuItem : public Component {
  REFLECTED;

 public:
  Ref<Text> name;
  Ref<Image> icon;
  Ref<Button> button;

  void SetItem(const std::string& label, const std::string& iconName, Action onClick);
  void Hide();

 private:
  void OnClicked();
  Action onClick_;
};

/// The panel of the map menu, over the selected tile or following a march: its position or owner line, the resource
/// left at a resource point, the share and favourite buttons of a tile, and up to five operation buttons on an arc.
class WorldMapMenuUI : public Component {
  REFLECTED;

 public:
  struct MenuData {
    int32_t buttonNameId = 0;
    std::string iconName;
    Action onClick;
  };
  static constexpr size_t kSlots = 5;

  List<Ref<WorldMapMenuItem>> menuItems;
  Ref<Text> _position;
  float width = 130;
  Ref<Node> _resource;
  Ref<Image> _resType;
  Ref<Text> _resValue;
  Ref<Node> _menuBg;
  Ref<Node> _btn1, _btn2;
  /// The march figure followed; none for a tile menu.
  Ref<Node> followTarget;

  void ShowPosition(const WorldMapIndex& index);
  void ShowArmyInfo(const std::string& info);
  /// Shows the panel with these buttons; none logs that the menu has no row and shows nothing.
  void ShowMenu(const std::vector<MenuData>* datas, Ref<Node> tf);
  void Hide();
  bool GetMenuState() const;
  void Show();
  void SetButton(size_t index, const MenuData& data);
  void RefreshLayout();
  void RefreshPosition();

  void OnClick_Share();
  void OnClick_Enshrine();

  /// What a tile's menu was opened for: the key of its buttons and the object standing there (scene type 0 and id 0
  /// on open land). A menu opened afresh on the tile shows other buttons or none once this differs.
  struct Shown {
    int key = 0;
    int32_t sceneType = 0;
    int64_t id = 0;
    bool operator==(const Shown&) const = default;
  };
  static Shown ShownFor(const MapItemData& tile);
  /// Sets what the tile's menu now shows; `ShowMenu` for that tile then follows.
  void SetShown(Shown shown, Ptr<SC_ViewMoveOne> record);

 private:
  void OnLateUpdate() override;
  void Share();
  /// How far, in screen pixels, the panel must move for all its parts to lie on the screen and clear of the HUD; once
  /// moved, none may stand over the tile's middle (`tile`, in screen pixels).
  Vec2 IntoFreeArea(Vec2 tile) const;
  /// The tile's position line, its resource line and the share and favourite buttons, above the operations.
  std::vector<Ref<Node>> Head() const;
  /// Puts the head where the template has it, lowered by `drop` units.
  void PlaceHead(float drop);

  std::vector<Vec3> headAt_;
  Shown shown_;
  /// The record whose resource line shows; a newer record of the same object refreshes it.
  Ptr<SC_ViewMoveOne> shownRecord_;
};

}  // namespace game

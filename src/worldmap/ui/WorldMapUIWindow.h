#pragma once

#include <optional>
#include <tuple>

#include "engine/scene/Component.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/EasyGrid.h"
#include "worldmap/coords/WorldMapIndex.h"

namespace engine {
class Text;
class TweenAnimation;
}  // namespace engine

namespace proto {
struct PlayerData;
struct SC_ArmyJoinMoive;
struct SC_SmallMapAtt;
struct SC_SmallMapInfo;
}  // namespace proto

namespace game {

class WorldMapDynamicUI;
class WorldMapMenuUI;
class MsgWindow;

/// The arrow that points from the middle of the view back to the own city, with the distance.
class WorldMapRangeUI : public Component {
  REFLECTED;

 public:
  Ref<Text> _distance;
  Ref<Node> _item1;

  /// `angle` in degrees from +x, start (the city) to end (the view).
  void SetDistance(int32_t distance, float angle);
  void Hide();
  void OnClick_BackSelfCity();

 private:
  int32_t shownDistance_ = -1;
};

/// One point of the navigation map: (x, y) in server coordinates and its kind.
class NavigationMapPoint : public EasyGridItem {
  REFLECTED;

 public:
  using Triple = std::tuple<int32_t, int32_t, int32_t>;

  /// One marker per kind, indexed by kind.
  List<Ref<Node>> points;
  /// The navigation map's size in interface units.
  int32_t width = 0, height = 0;
  Triple data{};

  void SetData(const std::any& entry) override;
  void InitPoints();
  Vec2 GetPos(int32_t x, int32_t y) const;
  void UpdatePos(int32_t x, int32_t y);
  void UpdateType(int32_t type);
};

/// The heads-up window of the world map: where the middle of the view lies, the way back to the city, the
/// navigation map and the buttons to the map's other windows. It owns the overlay layers the map draws into.
class WorldMapUIWindow : public WindowBase {
  REFLECTED;

 public:
  /// Kinds of navigation points.
  enum PointType : int32_t { kGuildCity = 0, kAttacker = 1, kOtherCity = 3, kOwnCity = 4 };

  /// None while the world map shows no heads-up window.
  static Ref<WorldMapUIWindow> Instance();

  Ref<Text> _position;
  Ref<WorldMapRangeUI> rangeUI;
  /// Whole tiles from the own city to the middle of the view, as last computed.
  int32_t distance = 0;
  int32_t oldPosX = 0, oldPosY = 0;
  WorldMapIndex showPosition;
  bool updateRange = false;
  Ref<Node> btnTf;
  /// The side panel's slide.
  Ref<TweenAnimation> animation;
  Ref<EasyGrid> navigationGrid;
  Ptr<SC_SmallMapInfo> smallInfoData;
  List<NavigationMapPoint::Triple> navigationList;
  List<Ptr<SC_SmallMapAtt>> listAttData;
  bool switchFlag = false;

  Ref<WorldMapRangeUI> RangeUI() const { return rangeUI; }

  /// The objects' labels and, above them, the map menu's panel, in the front layer while the map is shown.
  Ref<WorldMapDynamicUI> dynamicUI;
  Ref<WorldMapMenuUI> menuUI;

  void CreateUI();
  void DestroyUI();
  /// The grid index of the middle of the view, each frame.
  void ShowPosition(const WorldMapIndex& index);
  /// Adds the screen rectangles of what this window's shown parts draw: the navigation map, the tools, the way back
  /// and the position. They stand over the map's labels, as the HUD's bars do.
  void PartRects(List<Rect>& into) const;

  void InitNavigationMap(const Ptr<SC_SmallMapInfo>& data);
  void InitNavigationEnemy(const Ptr<SC_SmallMapAtt>& data);
  void JoinMoiveHint(const Ptr<SC_ArmyJoinMoive>& data);
  Task<> CloseMoiveHint(Ref<MsgWindow> msgWindow, int32_t time);
  void NavigationChange(const Ptr<PlayerData>& player);
  void UpdateNavigation();

  /// Near the own city the map is left; further away the camera goes back to it first.
  void OnClick_BackCity();
  void OnClick_BackSelfCity();
  void OnClick_OpenCollection();
  void OnClick_OpenOccupy();
  void OnClick_OpenGoto();
  void OnClick_OpenMiniMap();
  void OnClick_OpenSearch();
  void OnClick_SwitchState();
  void OnAnimationComplete();

 protected:
  void DoEnable() override;
  void DoDisable() override;

 private:
  /// The navigation map's place in the template, and the HUD's controls and the screen that it was last placed for.
  std::optional<Vec2> navigationHome_;
  List<Rect> hudControls_, placedFor_;
  Vec2 placedOn_{};
  /// What the map menu shows on the screen this frame.
  List<Rect> menuRects_;

  void OnLateUpdate() override;
  void KeepNavigationClearOfHud();
  void KeepClearOfMenu();
};

}  // namespace game

#pragma once

#include "engine/scene/Component.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/EasyGrid.h"
#include "worldmap/data/MiniMapManager.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class MiniMapWindow;

/// A fixed marker of a great city on the minimap.
class MiniMapCityListItem : public EasyGridItem {
  REFLECTED;

 public:
  enum class CityType : int32_t { HuangCheng = 11001, ZhouFu = 11002, XianCheng = 11003, XiaoCheng = 11004 };

  struct UI {
    REFLECTED;
    Ref<MiniMapWindow> window;
    Ref<Text> name;
    Ref<Node> iconType1, iconType2, iconType3, nameObj;
    /// The holder's line under the name, shown while the great cities' switch is on.
    Ref<Text> gangName;
    Ref<Node> gangObj;
    CityType cityType = CityType::XianCheng;
    int32_t cityNameId = 0;
    Vec2Int cityPosition{0};
  };

  UI ui;

  void SetIcon(int32_t type);
  /// Draws the marker for its city's record of the list shown, or as the template has it when the list has none.
  void ShowCity(const MiniMapManager::MiniMapCity* record);
  void OnClick_GotoPosition();

 protected:
  void OnFirstFrame() override;
};

/// A guild member's city on the minimap.
class MiniMapGangListItem : public EasyGridItem {
  REFLECTED;

 public:
  void SetData(const std::any& entry) override;
};

/// A cloud layer that drifts at half the speed of the picture.
class MiniMapCloud : public Component {
  REFLECTED;

 public:
  Ref<Node> target, self;

 protected:
  void OnUpdate() override;
};

/// The whole world map in one picture: a tap moves the map there. While it is open the HUD shrinks away and the map
/// takes no drags; however it closes, both come back.
class MiniMapWindow : public WindowBase {
  REFLECTED;

 public:
  /// Tiles per side that the picture shows.
  static constexpr float kMapSide = 512;

  struct UI {
    REFLECTED;
    Ref<Node> map, resource, member, myPosition;
    Ref<EasyGrid> cityPos, gangPos;
  };

  UI ui;
  int32_t width = 0, height = 0;
  float w = 0, h = 0;
  Vec2 pos{0};

  void OnAwake() override;
  void OnStart() override;
  void DoEnable() override;
  void FinishWindow() override;

  void RefreshMyPos();
  void RefreshCityPos(const List<Ptr<MiniMapManager::MiniMapCity>>* list);
  void AskForTheCities();
  void RefreshGangPos(List<Ptr<WorldGangInfo>>& list);
  void OnClick_ResourceSwitch(bool isOn);
  void OnClick_CitySwitch(bool isOn);
  void OnClick_MemberSwitch(bool isOn);
  void OnClick_GotoPosition();
  /// A screen point of the picture, to the tile it shows.
  void GotoTarget(Vec2 screenPoint);
  /// The tile under a point of the picture, relative to its pivot.
  Vec2Int LocalToTile(Vec2 local) const;
  void GotoCity(Vec2Int position);
  void OnClick_Back();
  void CloudMove(Ref<Node> rect, float speed);

 protected:
  void OnDestroy() override;

 private:
  static Ref<MiniMapManager> Manager();
  /// Gives the HUD its size and the map its drags back, once.
  void RestoreMap();

  bool restored_ = false;
};

}  // namespace game

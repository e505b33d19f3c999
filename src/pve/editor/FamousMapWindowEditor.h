#pragma once

#include <map>

#include "common/Prelude.h"
#include "engine/input/PointerEvent.h"
#include "pve/invasion/FamousData.h"
#include "ui/framework/WindowBase.h"

namespace engine {
class Dropdown;
class Image;
class RawImage;
class ScrollRect;
class Text;
class Toggle;
}  // namespace engine

namespace game {

class UISelectGroup;
class UIToggleGroup;

/// The editor's point kinds; the chosen number is written as the point's camp.
enum class FamousCityType : int32_t { Self = 0, Normal = 1, Enemy = 2, Help = 3, Empty = 4 };

/// One point of the map being edited: its kind's look, its id, and a drag that moves it.
class FamousCityItemEditor : public Component, public PressHandler {
  REFLECTED;

 public:
  struct TransformData {
    REFLECTED;
    Ref<UISelectGroup> selectGroup;
    Ref<Toggle> toggle;
    Ref<Image> cityImg;
  };
  TransformData data;
  bool PointIn = false;
  Vec2 startPos{};
  Vec3 startLocalPos{};
  Ref<ScrollRect> scroll;
  FamousCityType currentType = FamousCityType::Self;
  bool enablePoint = true;
  int id = 0;
  Ptr<FamousPointData> pointData;
  Callback<void(Ref<FamousCityItemEditor>)> OnSelect;

  void SetItemType(FamousCityType type);
  void SetItemNameType(FamousCityType type);
  static std::string GetImageNameByType(FamousCityType type);
  void SetItemID(int pointId);
  void SetName(const std::string& Name);
  void OnSelectItem(bool b);
  /// Two decimals, as the data file keeps positions.
  static float Rounded(float value);

  void OnPointerDown(PointerEvent& event) override;
  void OnPointerUp(PointerEvent& event) override;

 protected:
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  void OnUpdate() override;
};

/// The developer's editor of the enemy maps: maps are created, opened, copied and deleted through a pop-up, and
/// points of a chosen kind are placed, dragged, deleted and renumbered on the map's picture, then saved.
class FamousMapWindowEditor : public WindowBase {
  REFLECTED;

 public:
  static constexpr int kMaxPoints = 30;

  struct TransformData {
    REFLECTED;
    Ref<RawImage> mapImg;
    Ref<Node> cityItem, cityParent, contentRect, rightBtns, topObj, mask, popwindow;
    Ref<UIToggleGroup> toggleGroup;
    Ref<Dropdown> drop;
    Ref<Text> bottomDes, dropInfo, dropTitle;
    Ref<ScrollRect> scroll;
  };
  TransformData data;
  bool firstLoad = true;
  List<Ref<FamousCityItemEditor>> pools;
  std::map<int, Ref<FamousCityItemEditor>> lists;
  Ref<FamousCityItemEditor> currentItem;
  FamousCityType currentType = FamousCityType::Self;
  Ref<FamousCityItemEditor> selectItem;
  Ptr<FamousMapData> _currentMapData;
  bool isFamous = true;
  Vec2 startPos{};
  Vec3 startLocalPos{};
  float timeInterval = 0;
  List<std::string> MapNames;
  int currentOperIndex = 0;

  void ShowData(bool famous);
  Ptr<FamousMapData> currentMapData() const;
  void SetCurrentMapData(Ptr<FamousMapData> map);

  void StartMap();
  Task<> LoadMap(std::string name);
  void CreateMapPoints();
  void ClearMapItems();
  Ref<FamousCityItemEditor> GetPoolItem(FamousCityType type, Vec2 position);
  Ref<FamousCityItemEditor> CreateItem();
  void SetBottomInfo();
  static std::string MapInfo(const Ptr<FamousMapData>& mapData);

  void ToggleGroup(std::string index);
  void SetItemType(FamousCityType type);
  void SetPointItem();
  void OnSelectItem(Ref<FamousCityItemEditor> item);
  void DeletePoint();

  void CreateBtn();
  void OpenMap(int oper);
  void PopSureBtn();
  void CreateMap(const std::string& name);
  void AnalysisMapNames();
  List<std::string> GetMapIdAndNames() const;
  Ptr<FamousMapData> GetSelectMapData() const;
  void SetDropDown(const List<std::string>& strs);
  void OnDropChange(int index);
  void ResetBuildId();
  void SavePoint();

 protected:
  void OnAwake() override;
  void OnDestroy() override;

 private:
  void OnUpdate() override;
  void OnMessage(std::string text);
  Ptr<FamousMapData> MapAt(int index) const;
  void ApplyKeys();
};

/// The editor's scene: it opens the editor on the famous maps or on the enemy maps.
class FamousMapScence : public Component {
  REFLECTED;

 public:
  bool isFamous = true;

  void OpenFamous();
  void OpenEnemy();

 protected:
  void OnFirstFrame() override;
};

}  // namespace game

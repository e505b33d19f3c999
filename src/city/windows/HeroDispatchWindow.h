#pragma once

#include "common/Prelude.h"
#include "config/Fwd.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/ListView.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class Hero;
class UIToggleGroup;

/// The hero and bonus block of a building: who is posted (or would be), the attribute the building values and the
/// bonus it grants. A preview computes the bonus from the hero instead of showing the server's value.
class DispatchHeroInfoPreview : public Component {
  REFLECTED;

 public:
  Ref<Image> HeroIconBg, HeroIcon, HeroLvBg;
  Ref<Text> HeroLv, HeroName, HeroAttributeKey, HeroAttributeValue, AdditiveKey, AdditiveValue;
  /// Shown while no hero is set; optional.
  Ref<Node> AddSymbol;

  void SetBuildingData(const Ptr<BuildingData>& buildingData, bool isPreview);
  void UpdateHero(Ptr<Hero> hero);
  void Clear();
  int CurHeroId() const;

  std::string GetHeroAttributeKeyStr() const;
  std::string GetAdditiveAttributeKeyStr() const;
  std::string GetHeroAttributeValueStr() const;
  std::string GetAdditiveAttributeValueStr() const;
  int GetHeroAttributeValue() const;
  /// floor(((attribute / NumA) x NumB + NumC) x 100) in single precision; 0 when NumA is about 0.
  static int PreviewAdditive(const BuildingConfigDefine& row, int attribute);

 private:
  bool IsWall() const;
  bool IsTower() const;

  Maybe<const BuildingConfigDefine> _buildConfig;
  Ptr<Hero> _hero;
  bool _isPreview = false;
  int32_t _currentAdditiveValue = 0;
};

/// One building type that takes a hero: its picture, name and level, and its hero block, or the lock with the reason.
class DispatchBuildingItemView : public BaseListViewItem {
  REFLECTED;

 public:
  Ref<Image> BuildingIcon;
  Ref<Text> BuildingNameText;
  Ref<DispatchHeroInfoPreview> HeroInfoPreview;
  Ref<Node> RemoveButton, lockBtn;
  bool unlock = false;
  std::string warningStr;

  void SetData(const std::any& data, Ref<ListView> listView) override;
  void UpdateBuilding(const BuildingData& data);
  void InitLockData();
  void OnLockClick();
  Task<> OnClickSelectHero();
  Task<> OnClickRemoveButton();

 private:
  Ptr<BuildingData> _buildingData;
};

/// Heroes posted to the city's buildings, one row per building type that takes one.
class HeroDispatchWindow : public WindowBase {
  REFLECTED;

 public:
  static constexpr int FuncBuildingTabIndex = 0;
  static constexpr int ResBuildingTabIndex = 1;

  Ref<ListView> ListView;
  Ref<UIToggleGroup> ToggleGroup;

  void OnSelectToggle(std::string value);
  void UpdateCurrentTab(int32_t id);
  void OnUpdateTab(int index);
  /// The representatives of the types that take a hero, available ones first.
  static List<Ptr<BuildingData>> DispatchBuildings();

 protected:
  void DoEnable() override;
  void DoDisable() override;

 private:
  Task<> ShowFirstTab();
  int _currentIndex = 0;
};

}  // namespace game

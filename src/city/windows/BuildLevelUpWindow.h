#pragma once

#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/ListView.h"

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace game {

class BuildingBaseDetail;
class CityBuilding;

enum class BuildConditionType { Any = 0, Res = 1, BuildingQueen = 2, MainBuilding = 3, Vip = 4 };

/// One condition of the next level, and what to do about it while it is unmet.
class BuildingLevelupConsitionEntity : public Object {
 public:
  BuildingLevelupConsitionEntity(BuildConditionType type, std::string text, Ref<Sprite> icon)
      : ConditionType(type), ConditionAlert(std::move(text)), Icon(std::move(icon)) {}

  BuildConditionType ConditionType;
  std::string ConditionAlert;
  Ref<Sprite> Icon;
  bool IsEnough = false;
  // Resource rows.
  ItemResType ResType{};
  int64_t ResHave = 0, ResNeed = 0;
  // Queue rows: the building upgrading in the queue.
  int32_t BuildingLandId = 0;
  Ptr<CityBuilding> QueueCityBuilding;
  /// None when the condition is met.
  Action OnNotEnoughButtonClicted;
};

/// Upgrades one building: its preview, power and effect of this and the next level, the time the upgrade takes, and
/// the conditions of the next level with a remedy for each that is unmet. It offers the upgrade, the instant upgrade
/// paid with gold and the purchase of the missing resources.
class BuildLevelUpWindow : public WindowBase {
  REFLECTED;

 public:
  /// The missing amount of one resource.
  struct ResTypeAndNum {
    ItemResType Type{};
    int64_t Number = 0;
  };

  static constexpr int32_t mainCityId = 1001;
  /// Raising the main building to this level asks first.
  static constexpr int32_t askFoodLevel = 8;

  Ptr<CityBuilding> cityBuilding;
  int32_t thisBuildingID = 0;
  Ptr<BuildingBaseDetail> buildingBaseDetail;
  Ptr<CityBuilding> mainBuiding;
  int32_t _levelUpAtOnceGoldNeed = 0;
  int32_t _addResAtOnceGoldNeed = 0;
  bool _isMaxLevel = false;
  List<Ptr<BuildingLevelupConsitionEntity>> _conditionList;

  Ref<Image> ViewRawImage;
  Ref<Text> viewBuildingName, viewBuildingLv;
  Ref<Text> viewPowerAddThisLevel, viewPowerAddNextLevel, viewSpecialEffet, viewSpecialEffetMNext, viewBuildingTimeNeed;
  Ref<Text> viewPlayerExpAddThisLevel, viewPlayerExpAddNextLevel;
  Ref<Node> vBuildingMaxLevel;
  Ref<ListView> listView;
  Ref<Node> LvUpAtOnce;
  Ref<Text> lvUpOnceName;
  Ref<Node> costObj;
  Ref<Text> LevelUpAtOnceGoldText;
  Ref<Node> AddResToEnougth;
  Ref<Text> AddResAtOnceGoldText;
  Ref<Node> lvUpBtnObj, freeBtnObj;

  void OpenBuildLevelupWindow(Ptr<CityBuilding> building);
  /// Whether the building shown has a type whose decimal digits contain the id's.
  bool IsBuildUpWindow(int32_t buildId) const;
  void DynamicCall(const List<std::string>& params) override;

  Task<> OnLvUpClicked();
  Task<> OnUseGoldLvUpClicked();
  Task<> OnAddResToEnoughClicked();
  void OnClose();

  bool AllConditionOk() const;
  /// Busy queues do not block the instant upgrade.
  bool GoldConditionOk() const;

  void DoEnable() override;
  void DoDisable() override;

 private:
  void Fill();
  void FillLevelEffects();
  void FillConditions();
  void AddQueueRows(bool& anyQueueFree);
  void AddBuildingRows(const std::string& needBuild);
  void AddResourceRows();
  void AddVipRow();
  void Refill();
  void GoToBuilding(Ptr<CityBuilding> building);
  void GoToLand(int32_t landId);
  Task<> UpgradeWithGold();
  static Task<bool> AskMainBuilding(Ptr<CityBuilding> building);

  List<ResTypeAndNum> missing_;
};

/// A condition row: its text and icon, a met mark, or an unmet mark with the remedy button. A queue row counts down
/// the building that holds the queue.
class BuildingLevelUpListViewItem : public BaseListViewItem {
  REFLECTED;

 public:
  Ptr<BuildingLevelupConsitionEntity> entity;
  Ref<Text> viewText;
  Ref<Image> viewIcon;
  Ref<Node> viewEnough, viewNotEnough;
  Ref<Node> remedyButton;
  int32_t _oldTime = 0;

  void SetData(const std::any& data, Ref<ListView> listView) override;
  void OnNotEnougthButtonClicked();

 private:
  void OnUpdate() override;
};

}  // namespace game

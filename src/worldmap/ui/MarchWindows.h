#pragma once

#include "ui/framework/WindowBase.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace proto {
struct SC_CheckGatherInfo;
struct SC_CheckPlayerInfo;
struct SC_SpyOn;
}  // namespace proto

namespace game {

class ButtonEffect;
class UIGridCount;
class ItemShowView;
class Timer;

/// Asks before an army is called home: the recall horn it takes and how many the lord holds.
class WorldMapRecallWindow : public WindowBase {
  REFLECTED;

 public:
  struct UI {
    REFLECTED;
    Ref<ItemShowView> item;
    Ref<Text> itemNum;
    Ref<ButtonEffect> confirm;
  };
  UI ui;
  int32_t armyId = 0;

  void Show(int id);
  void RefreshCostItem();
  void OnClick_OK();
  void OnClick_Close();
};

/// What sending scouts to a place costs, in time, food and copper, with the way to buy what is missing.
class WorldMapScoutWindow : public WindowBase {
  REFLECTED;

 public:
  struct UI {
    REFLECTED;
    Ref<Text> targetName, gangName, position, needTime, cost1, cost2;
    Ref<Image> icon;
  };
  UI ui;
  Ptr<SC_SpyOn> data;

  void Show(Ptr<SC_SpyOn> offer);
  void OnClick_SendConfirm();
  void OnClick_BuyRes(int id);
  void OnClick_Close();
  /// The cost line of entry `index` against what the lord holds: green when it is enough, red when not; a cost the
  /// offer lacks counts as 0.
  static std::string CostLine(const SC_SpyOn& offer, size_t index, double owned);
  static int CostOf(const SC_SpyOn& offer, size_t index);
  /// Hours, minutes and seconds of two digits, with the days and a point before them from one day on.
  static std::string Duration(int seconds);
};

/// Another lord's card: name, level, guild, power, rank, city and four counts, with mail and the block list.
class WorldMapPlayerInfoWindow : public WindowBase {
  REFLECTED;

 public:
  struct UI {
    REFLECTED;
    Ref<Text> name, lv, gang, power, vip, city, btnName, data1, data2, data3, data4;
    Ref<Image> icon;
  };
  UI ui;
  bool IsQuesting = false;

  void Show(const SC_CheckPlayerInfo& data);
  void OnClick_SendMail();
  void OnClick_ShieldingMail();
  Task<> ShieldingMail();
  void OnClick_Close();

 private:
  /// The lord's name as the server sent it, for the block list.
  std::string name_;
};

/// The lord's army at a resource point: what it gathers, how fast, how much is left and gathered, as it runs, the
/// time left and its troops, with the way to call it home.
class GatherDetail : public WindowBase {
  REFLECTED;

 public:
  struct UI {
    REFLECTED;
    Ref<Image> typeIcon, resourceIcon, miniIcon;
    Ref<Text> name, position, reserves, costTime, speed, targetCount, currentCount;
    Ref<UIGridCount> armyInfo;
  };
  UI ui;
  Ptr<SC_CheckGatherInfo> data;
  int32_t currentArmyId = 0;
  Ptr<Timer> animation;

  /// Opens the window over the map with the gathering's details.
  static Ref<GatherDetail> Open(Ptr<SC_CheckGatherInfo> info);
  void Init(Ptr<SC_CheckGatherInfo> info);
  void Recall();
  void OnClick_Recall();
  void OnClick_Close();
  /// The count shown at value `v` of the running count: what is gathered and what the point keeps.
  static std::pair<int, int> CountsAt(int store, int startCount, int v);

 protected:
  void DoDisable() override;

 private:
  void RefreshInfo();
  void RefreshArmyInfo();
};

}  // namespace game

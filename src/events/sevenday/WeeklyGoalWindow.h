#pragma once

#include "common/Prelude.h"
#include "config/Fwd.h"
#include "ui/lists/ListView.h"
#include "ui/tabs/CommonTabPageWindow.h"

namespace proto {
struct SC_GetSevenDayInfo;
struct SevenDayEachDayInfo;
struct SevenDayTargetData;
}  // namespace proto

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class UIGridCount;
class UITextTime;

/// The seven-day goals: a tab per day of a new role's first week.
class WeeklyGoalWindow : public CommonTabPageWindow {
  REFLECTED;

 public:
  /// Opens at that day's page; a day without one says that the event is over.
  static void OpenWindowByDay(int day);
  void DoDisable() override;
};

/// One goal of a day: what to do, how far the player is, its reward, and its button.
class WeeklyPageListItem : public BaseListViewItem {
  REFLECTED;

 public:
  struct SevenDayTargetReward {
    int Type = 0, Id = 0, Num = 0;
    std::string ToString() const;
  };
  static constexpr int kItem = 1, kHero = 2;

  Ref<Text> TitleLbl, ProgresLbl;
  Ref<Image> SliderImg;
  List<Ref<Node>> States, Buttons;
  Ref<UIGridCount> Items;
  Ptr<SevenDayTargetData> _data;
  int _dayId = 0;

  void SetData(const std::any& data, Ref<ListView> listView) override;
  uint64_t ShownEntry() const override;
  void SetWeeklyData(Ptr<SevenDayTargetData> targetData, int dayId);
  void SetState(int stateCode);
  void InitItems();
  /// None, logged, when the goal's reward cannot be read.
  static std::optional<List<SevenDayTargetReward>> GetRewards(int id);
  /// Each hero is presented in turn, then the items in one window.
  static void ShowReward(const std::optional<List<SevenDayTargetReward>>& rewards);
  Task<> OnClickGet();
  void OnClickGoto();
};

/// One day of the seven-day goals: its goals, claimable first, its gift at a discount, and the time left.
class WeeklyGoalPage : public Component, public CommonTabPageWindow::ITabPagePrefab {
  REFLECTED;

 public:
  Ref<Text> OldPrice, NowPrice;
  Ref<UITextTime> TimeRemain;
  List<Ref<Node>> GiftButton;
  Ref<Node> EndSymbol;
  Ref<ListView> ListView;
  Maybe<const SevenDayConfigDefine> _configDefine;
  Ptr<SevenDayEachDayInfo> _dayInfo;

  void OnAddPage(int pageCode, const std::any& param) override;
  Task<bool> WaitForShow() override;
  bool AllowExit() override;
  void SetData(const Ptr<SC_GetSevenDayInfo>& data);
  static int FromStateToViewSort(int state);
  void OnClickViewGiftButton();
  Task<> OnClickBuyButton();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  /// A list filled before the page was laid out draws its rows again once it has its height.
  void OnUpdate() override;

 private:
  void ResumeTips();
  bool tipsPaused_ = false;
  float listHeight_ = 0;
};

}  // namespace game

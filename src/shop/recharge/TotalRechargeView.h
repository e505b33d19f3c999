#pragma once

#include "common/Prelude.h"
#include "common/text/ParseExcelStringTool.h"
#include "ui/lists/UIGridCount.h"
#include "ui/tabs/CommonTabPageWindow.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace proto {
struct SC_GetTotalChargePanel;
struct SC_GetWeekCostPanel;
struct TotalChargeRewardInfo;
struct WeekCostRewardInfo;
}  // namespace proto
namespace tables {
struct CostRewardDefine;
struct TotalChargeDefine;
}  // namespace tables

namespace game {

class UISelectGroup;

/// One tier of a ladder: its title, how far the amount has come, its state and the claim.
class CostAndRechargeBaseListItem : public UIGridItemBase {
  REFLECTED;

 public:
  struct TransfromData {
    REFLECTED;
    Ref<Text> titleText, progresText;
    Ref<Image> progressSliderImage;
    Ref<UISelectGroup> completeState, btnState;
    Ref<UIGridCount> rewardGrid;
    Ref<Button> GotBtn;
  } data;

  void SetBtnState(int state);
  void SetCompleteState(int state);
  void SetTitleText(const std::string& text);
  void SetProgressText(float currentNum, int maxNum);
  void SetProgressText(int currentNum, int maxNum);
  void SetProgressSliderImage(int currentNum, int maxNum);
  void SetProgressSliderImage(float currentNum, int maxNum);
  void SetRewardGrid(const std::string& rewards);
  void SetGridItem(const Ref<Node>& item, const IntPair& pair);
  /// The claim of the tier; each ladder has its own.
  virtual void QuestSeverForRewards();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

/// A tier of the recharge ladder.
class TotalRechargeListItem : public CostAndRechargeBaseListItem {
  REFLECTED;

 public:
  Maybe<const TotalChargeDefine> define;
  Ptr<TotalChargeRewardInfo> rewardData;

  void ShowData(const std::any& value) override;
  void QuestSeverForRewards() override;
  void ShowReward();

 private:
  Task<> Claim();
};

/// A tier of the week's spending.
class CostListItem : public CostAndRechargeBaseListItem {
  REFLECTED;

 public:
  Maybe<const CostRewardDefine> define;
  Ptr<WeekCostRewardInfo> rewardData;

  void ShowData(const std::any& value) override;
  void QuestSeverForRewards() override;
  void ShowReward();

 private:
  Task<> Claim();
};

/// A ladder's page: every tier with its progress, and the time left of its period. Each ladder asks for its own
/// panel and draws it.
class LadderPage : public Component, public CommonTabPageWindow::ITabPagePrefab {
  REFLECTED;

 public:
  Ref<UIGridCount> gridCount;
  Ref<Text> time, timeTitle;
  Ref<UISelectGroup> timeSelect;

  void OnAddPage(int pageCode, const std::any& param) override;
  /// Asks for the panel; without one the page hides and is not shown.
  Task<bool> WaitForShow() override;
  bool AllowExit() override;
  void OpenRechargeWindow();

 protected:
  virtual Task<bool> RequestPanel();
  virtual void ShowStoredPanel() {}
};

/// The recharge ladder's page.
class TotalRechargeView : public LadderPage {
  REFLECTED;

 public:
  void ShowData(const Ptr<SC_GetTotalChargePanel>& panel);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  Task<bool> RequestPanel() override;
  void ShowStoredPanel() override;
};

/// The week's spending page.
class CostView : public LadderPage {
  REFLECTED;

 public:
  void ShowData(const Ptr<SC_GetWeekCostPanel>& panel);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  Task<bool> RequestPanel() override;
  void ShowStoredPanel() override;
};

}  // namespace game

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
struct DailyRechargeStruct;
struct SC_OpenDailyRechargePanel;
}  // namespace proto
namespace tables {
struct DailyRechargeDefine;
}

namespace game {

class UISelectGroup;

/// One day's tier on the strip: its day, whether it was reached or claimed, and its reward's preview.
class DailyRechargeRewardItem : public UIGridItemBase {
  REFLECTED;

 public:
  static constexpr int STATE_DOING = 0, STATE_FINISH = 1, STATE_RECIEVED = 2;
  static constexpr int DOING = 1, FINISH = 2, RECIEVED = 4;

  Ref<Button> gotBtn, unCompleteBtn;
  Ref<Text> valueLbl;
  Ref<UISelectGroup> selectGroup, maxSelectGroup;
  Ref<Node> completeObj;
  Ptr<DailyRechargeStruct> itemData;
  Maybe<const DailyRechargeDefine> define;

  void ShowData(const std::any& value) override;
  /// The tier of the seventh day, the largest.
  bool IsMaxReward() const;
  void SetState();
  void SetNameText();
  /// The final tier's looks take its first reward's icon.
  void SetMaxIcon();
  void GotBtn();
  void UnCompleteBtn();
  void ShowReward(bool canGot);
  Task<> Recieve(List<IntPair> items);
};

/// The daily recharge page: the seven days' tiers, today's rewards and how much is still to recharge today.
class DailyRechargeView : public Component, public CommonTabPageWindow::ITabPagePrefab {
  REFLECTED;

 public:
  struct TransformData {
    REFLECTED;
    Ref<UIGridCount> rewardGrid, itemGrid;
    Ref<Text> btnText, contentText, Timetext;
    Ref<Image> progress;
  } data;
  Ptr<SC_OpenDailyRechargePanel> dailyData;
  Ptr<DailyRechargeStruct> currentDailyStruct;
  Maybe<const DailyRechargeDefine> currentDailyDefine;

  void OnAddPage(int pageCode, const std::any& param) override;
  Task<bool> WaitForShow() override;
  bool AllowExit() override;
  void ShowData(const Ptr<SC_OpenDailyRechargePanel>& panel);
  void UpdateData();
  void OpenShopWindow();
  /// The tiers in strip order: by their rows' days, those without a row last.
  static List<Ptr<DailyRechargeStruct>> Sorted(const SC_OpenDailyRechargePanel& panel);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game

#pragma once

#include "common/Prelude.h"
#include "ui/lists/UIGridCount.h"
#include "ui/tabs/CommonTabPageWindow.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace proto {
struct FundRewardInfo;
struct SC_GetFundPanel;
struct SC_VipInfo;
}  // namespace proto
namespace tables {
struct FundDefine;
}

namespace game {

class ItemShowView;
class UISelectGroup;

/// A milestone of the fund: the gold it pays, the level it needs and its claim.
class FundListItem : public UIGridItemBase {
  REFLECTED;

 public:
  struct TransformData {
    REFLECTED;
    Ref<ItemShowView> item;
    Ref<Text> content, num, btnText;
    Ref<UISelectGroup> select;
    Ref<Button> GotBtn;
  } data;
  Maybe<const FundDefine> define;

  void ShowData(const std::any& value) override;
  void SetState(int state);
  void FundBtn();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Task<> Claim();
};

/// The growth fund's page: its price and payout, the VIP it needs, its purchase and its milestones.
class FundView : public Component, public CommonTabPageWindow::ITabPagePrefab {
  REFLECTED;

 public:
  static constexpr int kVipNeeded = 3;

  Ref<UIGridCount> gridCount;
  Ref<Text> time, timeTitle, cost, got, condition;
  Ref<UISelectGroup> btnSelect;
  Ref<Node> rightObj;

  void OnAddPage(int pageCode, const std::any& param) override;
  Task<bool> WaitForShow() override;
  bool AllowExit() override;
  void ShowData(const Ptr<SC_GetFundPanel>& panel);
  void UpdateData();
  static Ptr<FundRewardInfo> GetReward(int32_t id, const Ptr<SC_GetFundPanel>& fundData);
  Task<> BuyFund();
  Task<> Buy();
  void OpenRechargeWindow();
  void OpenVipWindow();
  void OnVipChange(Ptr<SC_VipInfo> info);
  /// The milestones in list order: claimable, then open, then claimed, each by level.
  static List<Maybe<const FundDefine>> Sorted(const Ptr<SC_GetFundPanel>& panel);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game

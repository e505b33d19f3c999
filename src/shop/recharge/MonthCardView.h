#pragma once

#include "common/Prelude.h"
#include "ui/lists/UIGridCount.h"
#include "ui/tabs/CommonTabPageWindow.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace proto {
struct MonthCardEachDay;
struct SC_FreshMonthCardInfo;
}  // namespace proto

namespace game {

/// One day of the month card: its reward, and the button that claims it.
class MonthCardItem : public UIGridItemBase {
  REFLECTED;

 public:
  Ref<Text> describe, btnContent, reawrdCount;
  Ref<Button> btnStatue;
  Ref<Node> redPoint;
  Ptr<MonthCardEachDay> data;

  void ShowData(const std::any& value) override;
  void OnClick_GetReward();
};

/// One of the card's benefits.
class MonthCardContentItem : public UIGridItemBase {
  REFLECTED;

 public:
  Ref<Text> content;
  void ShowData(const std::any& value) override;
};

/// The month card's page: whether the card runs and for how long, its benefits and price, and its days, claimable
/// ones first.
class MonthCardView : public Component, public CommonTabPageWindow::ITabPagePrefab {
  REFLECTED;

 public:
  struct Parts {
    REFLECTED;
    Ref<Node> statusNotBought, statusBought;
    Ref<UIGridCount> monthCardList, contentList;
    Ref<Text> price, rewardNum, count, countdown;
  } ui;
  Ptr<SC_FreshMonthCardInfo> data;

  void OnAddPage(int pageCode, const std::any& param) override;
  Task<bool> WaitForShow() override;
  bool AllowExit() override;
  void SetData(const Ptr<SC_FreshMonthCardInfo>& message);
  void OnClick_Goto();
  /// The days in the order they are listed.
  static List<Ptr<MonthCardEachDay>> Sorted(const Ptr<SC_FreshMonthCardInfo>& message);

 protected:
  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace game

#pragma once

#include "common/Prelude.h"
#include "events/signin/SignInManager.h"
#include "ui/lists/UIGridCount.h"
#include "ui/tabs/CommonTabPageWindow.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class ButtonEffect;
class ItemShowView;
class SliderPro;

/// One day of the cycle: its reward, its VIP multiple, and the button for its state.
class SignInListItem : public UIGridItemBase {
  REFLECTED;

 public:
  static constexpr std::array<int, 7> dayNames{14543, 14544, 14545, 14546, 14547, 14548, 14549};

  struct Parts {
    REFLECTED;
    Ref<ItemShowView> item;
    Ref<Text> day, vipInfo, vipRate, buttonText;
    Ref<Node> vipObj, buttonObj, signInState, effect, effectVip;
    Ref<ButtonEffect> buttonEffect;
  } ui;
  Ptr<SignInListItemData> data;

  void ShowData(const std::any& value) override;
  void SetData(Ptr<SignInListItemData> day);
  bool IsEqualDay(int day) const;
  void OnClick_SignIn();
};

/// One box for a number of days signed.
class SignInBoxItem : public UIGridItemBase {
  REFLECTED;

 public:
  struct Parts {
    REFLECTED;
    Ref<Node> locked, unlocked, nullBox;
    Ref<Text> needDay;
  } ui;
  Ptr<SignInBoxItemData> data;

  void ShowData(const std::any& value) override;
  void SetData(Ptr<SignInBoxItemData> box);
  void OnClick_OpenBox();
  void OnClick_PreviewBox();
  void OpenBox();

 private:
  void ShowBox(bool canOpen);
};

/// The daily sign-in page: today's date, the days of the cycle and the boxes for days signed.
class SignInWindow : public Component, public CommonTabPageWindow::ITabPagePrefab {
  REFLECTED;

 public:
  /// Texts of the days of the week, from Sunday.
  static constexpr std::array<int, 7> weekdays{13042, 13035, 13037, 13038, 13039, 13040, 13041};

  struct Parts {
    REFLECTED;
    Ref<Text> data, day, signInCount;
    Ref<SliderPro> slider;
    Ref<UIGridCount> awardBoxs, signInList;
    Ref<Node> bottomBar;
  } ui;
  Ptr<SC_GetLoginRwInfo> data;
  bool jumpAnimation = false;

  void OnAddPage(int pageCode, const std::any& param) override;
  Task<bool> WaitForShow() override;
  bool AllowExit() override;
  Ref<Node> GetCurrentDayItem() const;
  void Init(const Ptr<SC_GetLoginRwInfo>& info);
  void RefreshUI();
  void RefreshSignInItemList(const SignInManager::Days& days);
  void RefreshSignInBoxList(const SignInManager::Boxes& boxes);
  /// The progress along the boxes: two steps per box reached, one more while between two boxes.
  static int BoxProgress(const SignInManager::Boxes& boxes, int signTime);
  /// Where box `index` of `count` stands along the bar, from 0 to 1: where the progress stands once it is reached.
  static float BoxPlace(int index, int count);
  static std::string Week(int dayOfWeek);

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  /// From the page's show until it is left: the item tips are held back while it is on the screen.
  bool holdsTips_ = false;
};

}  // namespace game

namespace game::UIUtils {
/// The sign-in button of the day to sign, on the daily activities' sign-in page; none without that page or day.
Ref<Node> GetCurrentSignIn();
}  // namespace game::UIUtils

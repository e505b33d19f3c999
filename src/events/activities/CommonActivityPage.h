#pragma once

#include "common/Prelude.h"
#include "config/Fwd.h"
#include "ui/lists/ListView.h"
#include "ui/tabs/CommonTabPageWindow.h"

namespace proto {
struct SC_TaskActivityInfo;
struct TaskOneInfo;
}  // namespace proto

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class HelpButton;
class UIGridCount;

/// One task: its name, its progress, its fixed reward, and a button for its state.
class CommonActivityListItem : public BaseListViewItem {
  REFLECTED;

 public:
  Ref<Text> content, progress;
  Ref<UIGridCount> rewards;
  Ref<Node> gotoState, getState, completeState;
  Ptr<TaskOneInfo> data;
  Maybe<const TaskDefine> define;

  void SetData(const std::any& value, Ref<ListView> listView) override;
  uint64_t ShownEntry() const override;
  void RefreshTask();
  void RefreshReward();
  void RefreshButton();
  void OnClick_GotoTask();
  void OnClick_GetReward();
  /// "(<color=...>current</color> / target)", red until the target is reached.
  static std::string ProgressText(int current, int target);
};

/// A timed activity made of tasks: its picture, its hint, its count-down and its tasks, claimable ones first.
class CommonActivityPage : public Component,
                           public CommonTabPageWindow::ITabPagePrefab,
                           public CommonTabPageWindow::IReactivePage {
  REFLECTED;

 public:
  Ref<Image> icon, hint;
  Ref<Text> title, countdown;
  Ref<HelpButton> helpBtn;
  Ref<ListView> taskList;
  int activityId = 0;
  /// None when the activity has no row: the page then has no picture, hint or help.
  Maybe<const ActivityDefine> define;
  Ptr<SC_TaskActivityInfo> data;

  void OnAddPage(int pageCode, const std::any& param) override;
  Task<bool> WaitForShow() override;
  bool AllowExit() override;
  /// Reloads when the host comes back to the top on this page.
  void OnReactive() override;
  Task<> SendData();
  void SetData(Ptr<SC_TaskActivityInfo> info);
  void Init();
  void RefreshIcon();
  void RefreshHint();
  void RefreshTime();
  void RefreshList();
  void RefreshHelpButton();
  void RefreshTitle();
  /// Claimable tasks first, then by rising state.
  static List<Ptr<TaskOneInfo>> Sorted(const SC_TaskActivityInfo& info);

 protected:
  /// A list filled before the page was laid out draws its rows again once it has its height.
  void OnUpdate() override;

 private:
  void TakeClaims();
};

}  // namespace game

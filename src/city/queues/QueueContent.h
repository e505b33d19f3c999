#pragma once

#include "common/Prelude.h"
#include "common/containers/Sort.h"
#include "engine/scene/Component.h"
#include "protocol/Fwd.h"

namespace engine {
class ScrollRect;
class Text;
}  // namespace engine

namespace game {

class FunctionQueue;
class GameObjectPool;
class ProgressiveUpdater;
class QueueOptionItem;

/// The collapsible queue panel of the main-city window: the slots of one kind at a time on four tabs (building,
/// research, army, training), each tab with its busy/total counter. Created collapsed, it opens by itself on the kind
/// of the first busy slot. The tutorial finds rows through `GetQueueItem` and collapses it with `HideQueueContent`.
class QueueContent : public Component {
  REFLECTED;

 public:
  /// The marker of kind k is at k - 1; each sits under its tab's button.
  List<Ref<Node>> tabBtns;
  Ref<Text> buidlingCountTxt, kejiCountTxt, xingjunTxt, zhenchaTxt;
  Ref<ScrollRect> scrollRect;
  /// The hidden row that the pool copies, and where the copies go.
  Ref<Node> queueOptionItem, queuePoolParent;
  std::string poolName = "QueueContentUIPool";
  Ref<GameObjectPool> pool;
  List<Ptr<FunctionQueue>> functionQueueList;
  List<Ref<QueueOptionItem>> queueOptionItemsList;
  Ref<ProgressiveUpdater> progressiveUpdater;
  /// Shows the slots of kind currTabIndex + 1.
  int32_t currTabIndex = 0;
  /// Shown on the building tab only.
  Ref<Node> autoToolBaner;
  Ref<Node> openBtn;
  /// Collapsed.
  bool isOut = true;

  struct TypeCount {
    int sum = 0;
    int currNum = 0;
  };

  void DataListener(List<Ptr<FunctionQueue>>& data);
  void Refresh();
  void AutoShowQueue();
  TypeCount GetTypeCount(QueueType type) const;
  /// A negative index is the open button, which collapses or expands the panel.
  void TabBtnClick(int index);
  void QueueRefresh();
  /// Shows the builder's banner on the building tab. A banner that hid itself when its ask failed (the line dropped
  /// while it asked) comes back and asks again: as the panel shows, and as its window reads again.
  void ShowBanner();
  void HideQueueContent();
  void TabContent(Ref<ProgressiveUpdater> progressiveUpdaterData);
  Ref<QueueOptionItem> GetQueueItem(int type, int id) const;
  /// The panel's height, in its own units, as it stands folded and as it stands now; both follow from the fixed
  /// heights of its parts, so that they hold in the frame in which it opens, before it is laid out.
  float FoldedHeight() const;
  float ShownHeight() const;
  /// Open, the rows take the template's height, or as much of `room` (the height from the panel's foot to what stands
  /// above it) as the panel's other parts leave, but never less than one row.
  void FitRows(float room);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Subscribe(bool on);
  void ShowBody();
  bool created_ = false;
  /// The rows' height that the template gives.
  float rowsHeight_ = 0;
  /// Where the shown slots are sorted, kept with its room.
  List<Ptr<FunctionQueue>> shown_;
  SortRoom shownRoom_;
};

namespace UIUtils {
/// The speed-up button of the main-city window's queue row for (type, id), for the tutorial to point at; none when
/// the window or such a row is not shown.
Ref<Node> GetQueueItemBtn(int type, int id);
}  // namespace UIUtils

}  // namespace game

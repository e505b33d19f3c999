#pragma once

#include "config/Fwd.h"
#include "network/BaseManager.h"

namespace proto {
struct ActivityInfo;
struct SC_ActivityList;
}  // namespace proto

namespace game {

/// One activity of the server's schedule.
class ActivityInstance {
 public:
  explicit ActivityInstance(Ptr<ActivityInfo> info);

  Ptr<ActivityInfo> infoData;
  /// None when the table has no row of the id.
  Maybe<const ActivityDefine> activityDefine() const;
  int32_t activityState() const;
};

/// The timed activities that the server runs, and whether each is open now.
class ActivityManager : public BaseManager {
 public:
  /// Activity code that counts as open whatever the schedule.
  static constexpr int kAlwaysOpen = 10086;
  static constexpr int kCentrePanel = 4;

  /// In the server's order.
  List<ActivityInstance> activityInstancesList;

  void OnActivityChange(const Ptr<SC_ActivityList>& data);
  /// False, with the schedule as it was, when no answer came.
  Task<bool> RequestActivityList();
  void AddActivityToList(Ptr<ActivityInfo> w);
  static bool IsInAmazingActivityCenter(const ActivityInstance& w);
  List<ActivityInstance> GetAmazingActivity() const;
  /// The activity as a whole has begun and not ended.
  bool IsActivityOpen(int activityId) const;
  /// Only strictly between a period's close and the next one's opening is it shut.
  bool IsActivitySmllPartOpen(int activityId) const;
  /// What other features ask.
  static bool CheckActivityIsOpen(int code);

 protected:
  void AddListener(MessageDispatcher& d) override;

 private:
  Maybe<const ActivityInstance> Find(int activityId) const;
};

}  // namespace game

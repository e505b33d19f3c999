#pragma once

#include "network/BaseManager.h"

namespace proto {
struct SC_TaskActivityInfo;
}  // namespace proto

namespace game {

/// The tasks of the task activity loaded last, and their claims.
class CommonActivityManager : public BaseManager {
 public:
  /// The last load, of whichever activity it was.
  Ptr<SC_TaskActivityInfo> taskData;
  /// Gets `taskData` after a claim; the page that loaded last sets it.
  Callback<void(Ptr<SC_TaskActivityInfo>)> push_callback;

  /// None, with `taskData` as it was, when no answer came.
  Task<Ptr<SC_TaskActivityInfo>> Send_GetTaskActivityInfo(int activityId);
  /// Patches the claimed task into `taskData`, redraws the page and shows the task's items. No answer: nothing.
  Task<> Send_GetRewardItem(int64_t id, int taskId);
};

}  // namespace game

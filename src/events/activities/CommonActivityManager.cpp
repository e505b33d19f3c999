#include "events/activities/CommonActivityManager.h"

#include "config/events/Activities.h"
#include "config/store/TableLoaderExtension.h"
#include "items/drops/DropManager.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "network/ServerConnector.h"
#include "protocol/events/Activities.h"
#include "ui/helpers/Dialogs.h"

namespace game {

REGISTER_MANAGER(CommonActivityManager);

Task<Ptr<SC_TaskActivityInfo>> CommonActivityManager::Send_GetTaskActivityInfo(int activityId) {
  const auto reply = co_await ServerConnector::SendToGameSvr(CS_TaskActivityInfo{.ActivityId = activityId})
                         .WithAwaiter<SC_TaskActivityInfo>();
  if (!reply.IsSuccess() || !reply.Result) co_return nullptr;
  taskData = reply.Result;
  co_return reply.Result;
}

Task<> CommonActivityManager::Send_GetRewardItem(int64_t id, int taskId) {
  // The claimed task comes back in the answer, which may come after the wait gave up: it is shown then.
  const auto reply =
      co_await ServerConnector::SendToGameSvr(CS_TaskActivityAward{.Id = id, .TaskId = taskId})
          .WithAwaiter<SC_TaskOne>(
              true, {}, Answering<SC_TaskOne>([id](const SC_TaskOne& one) { return one.Info && one.Info->Id == id; }));
  // Any answer counts: the task it carries is what the server now holds.
  if (!reply.IsSuccess() || !reply.Result || !reply.Result->Info) co_return;
  const Ptr<TaskOneInfo> info = reply.Result->Info;
  if (taskData) {
    for (auto& task : taskData->Infos) {
      if (task && task->Id == info->Id) task = info;
    }
  }
  if (push_callback) push_callback(taskData);
  const Maybe<const TaskDefine> row = ToTaskDefine(info->TaskId);
  if (!row) co_return;
  if (const auto drops = GameDocument::Instance()->DropManager)
    UIUtils::SimpleItemTipsResList(drops->GetFixedtems(row->Reward));
}

}  // namespace game

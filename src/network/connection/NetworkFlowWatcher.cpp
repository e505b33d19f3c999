/*
 * Meters network traffic in half-second turns. The static OnTurnSend and OnTurnRecv add to the
 * running turn's counters, and a repeating timer has FlowWatchUpdate turn them into a fresh
 * CurFlowWatchResult and clear them, so readers see the last finished turn rather than the one in
 * progress.
 */
#include "network/connection/NetworkFlowWatcher.h"

#include "common/text/StringUtils.h"
#include "common/time/Timer.h"

namespace game {
namespace {

// Counts cover one turn, so the warning needs at least 21 sends of one id within half a second.
constexpr int kSuspiciousSendCount = 20;
constexpr int kTurnsPerSecond = static_cast<int>(1 / NetworkFlowWatcher::Frequency);

Resettable<Ptr<NetworkFlowWatcher>> instance;

}  // namespace

std::string FlowWathResult::ToString() const {
  if (MostFrequentMsgCount > kSuspiciousSendCount)
    Log::Warning("id:{}count: {}", MostFrequentMsgId, MostFrequentMsgCount);
  return fmt::format("↑ {}  ↓ {}  total:{}", StringUtils::ToSizeSuffix(SendPerSec),
                     StringUtils::ToSizeSuffix(RecvPerSec), StringUtils::ToSizeSuffix(TotalSend + TotalRecv));
}

// Called by the developer console's set-up, which also shows CurFlowWatchResult in a panel.
void NetworkFlowWatcher::Init() {
  if (*instance) return;
  *instance = New<NetworkFlowWatcher>();
  Timer::EndlessRepeat(Frequency, {*instance, &NetworkFlowWatcher::FlowWatchUpdate});
}

Ref<NetworkFlowWatcher> NetworkFlowWatcher::Instance() { return *instance; }

void NetworkFlowWatcher::OnTurnSend(int16_t msgId, int size) {
  if (const auto watcher = Instance()) {
    ++watcher->sendCounter_[msgId];
    watcher->turnSend_ += size;
  }
}

void NetworkFlowWatcher::OnTurnRecv(int16_t, int size) {
  if (const auto watcher = Instance()) watcher->turnRecv_ += size;
}

void NetworkFlowWatcher::FlowWatchUpdate() {
  // With two turns a second, 300 bytes sent in a turn become a SendPerSec of 600, while TotalSend
  // grows by 300.
  FlowWathResult result{.TotalSend = CurFlowWatchResult.TotalSend + turnSend_,
                        .TotalRecv = CurFlowWatchResult.TotalRecv + turnRecv_,
                        .SendPerSec = turnSend_ * kTurnsPerSecond,
                        .RecvPerSec = turnRecv_ * kTurnsPerSecond};
  for (const auto& [msgId, count] : sendCounter_) {
    // On a tie the id visited later wins; a turn without sends leaves the id at -1 and the count
    // at 0.
    if (count < result.MostFrequentMsgCount) continue;
    result.MostFrequentMsgId = msgId;
    result.MostFrequentMsgCount = count;
  }
  turnSend_ = turnRecv_ = 0;
  sendCounter_.clear();
  CurFlowWatchResult = result;
}

}  // namespace game

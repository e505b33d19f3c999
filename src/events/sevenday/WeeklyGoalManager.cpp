/*
 * Holds the last full seven-day state from the server and patches it in place as claims and gift
 * purchases are answered. A full state replaces the record and restarts the clock reading from
 * which the remaining time is counted; the two smaller answers leave that reading alone. After a
 * change the handlers raise OnDataChanged with the same shared record, so listeners redraw without
 * another request.
 */
#include "events/sevenday/WeeklyGoalManager.h"

#include "engine/io/Clock.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "protocol/events/SignIn.h"
#include "protocol/wire/Dumper.h"

namespace game {

REGISTER_MANAGER(WeeklyGoalManager);

namespace {

constexpr int32_t kClaimable = 1;

double DeviceSeconds() { return static_cast<double>(Clock::UnixMilliseconds()) / 1000.0; }

}  // namespace

void WeeklyGoalManager::AddListener(MessageDispatcher& d) {
  d.On<SC_GetSevenDayInfo>(this, &WeeklyGoalManager::OnScGetSevenDayInfo);
  d.On<SC_GetSevenDayTargetRw>(this, &WeeklyGoalManager::OnScGetSevenDayTargetRw);
  d.On<SC_BuySevenDayGift>(this, &WeeklyGoalManager::OnScBuySevenDayGift);
}

// Stores nothing itself: the record reaches _data through OnScGetSevenDayInfo, which is registered
// for the same message.
Task<Ptr<SC_GetSevenDayInfo>> WeeklyGoalManager::GetData() {
  const auto reply = co_await ServerConnector::SendToGameSvr(CS_GetSevenDayInfo{}).WithAwaiter<SC_GetSevenDayInfo>();
  co_return reply.Result;
}

int WeeklyGoalManager::GetRemainTimeInSec() const {
  if (!_data) {
    Log::Warning("GetRemainTimeInSec:: _data == null");
    return 0;
  }
  const double elapsed = DeviceSeconds() - _timesampGetInSec;
  // EndTime is a span in seconds, not a moment. With EndTime 3600 and 100.7 seconds elapsed, the
  // fraction is cut off and 3500 are left.
  const int64_t left = static_cast<int64_t>(static_cast<int32_t>(_data->EndTime)) - static_cast<int64_t>(elapsed);
  const int result = static_cast<int>(std::max<int64_t>(left, 0));
  if (result > 0) return result;
  Log::Warning("GetRemainTimeInSec::result == 0, _data.EndTime:{0} _timesampGetInSec:{1} timeElapsed:{2}",
               _data->EndTime, _timesampGetInSec, elapsed);
  Log::Warning(Dumper::DumpAsString(*_data));
  return 0;
}

void WeeklyGoalManager::ClearData() { _data = nullptr; }

bool WeeklyGoalManager::GetRepointEnableByDay(int32_t day) const {
  if (!_data) return false;
  for (const auto& each : _data->EachDay) {
    if (!each || each->DayId != day) continue;
    // The first record of the day decides; later ones are not looked at.
    return std::ranges::any_of(each->Data, [](const auto& target) { return target && target->State == kClaimable; });
  }
  return false;
}

void WeeklyGoalManager::OnScGetSevenDayInfo(const Ptr<SC_GetSevenDayInfo>& message) {
  _data = message;
  _timesampGetInSec = DeviceSeconds();
  OnDataChanged.Raise(_data);
}

void WeeklyGoalManager::OnScGetSevenDayTargetRw(const Ptr<SC_GetSevenDayTargetRw>& message) {
  // Without a held state, as after ClearData, there is nothing to patch, so the answer is dropped
  // and no event is raised.
  if (!_data || message->Result != 1) return;
  bool found = false;
  for (const auto& each : _data->EachDay) {
    if (!each || each->DayId != message->Day) continue;
    for (const auto& target : each->Data) {
      if (target && target->Id == message->Id) {
        target->State = message->State;
        found = true;
      }
    }
    break;
  }
  if (!found) {
    Log::Error("OnScGetSevenDayTargetRw {0} not found in {1}", Dumper::DumpAsString(*message),
               Dumper::DumpAsString(*_data));
  }
  OnDataChanged.Raise(_data);
}

void WeeklyGoalManager::OnScBuySevenDayGift(const Ptr<SC_BuySevenDayGift>& message) {
  if (!_data || message->Result != 1) return;
  const auto day = _data->EachDay.Find([&](const auto& each) { return each && each->DayId == message->DayId; });
  if (day) {
    day->GiftState = message->GiftState;
  } else {
    Log::Error("OnScBuySevenDayGift {0} not found in {1}", Dumper::DumpAsString(*message),
               Dumper::DumpAsString(*_data));
  }
  OnDataChanged.Raise(_data);
}

}  // namespace game

/*
 * Keeps a clock as an anchor, a server time paired with the real time at which it was set, and
 * answers each reading with the anchor plus the real time elapsed since.
 */
#include "network/connection/ServerTime.h"

#include <algorithm>

#include "common/time/DateTimeUtils.h"
#include "engine/io/Clock.h"
#include "engine/scene/Time.h"

namespace game {

ServerTime::ServerTime() { SetTime(engine::Clock::UnixMilliseconds()); }

void ServerTime::SetTime(int64_t serverMilliseconds) {
  // The value comes from outside; no reading may overflow because of it.
  constexpr int64_t kLimit = INT64_MAX / 4;
  serverTimeMillisecond_ = std::clamp(serverMilliseconds, -kLimit, kLimit);
  // Both halves of the anchor change together; with the old real time, readings would run ahead by
  // the span already elapsed.
  lastRealTime_ = engine::Time::RealNow();
}

int64_t ServerTime::ClientTimeMillisecond() const { return serverTimeMillisecond_ + ElapsedMilliseconds(); }

int ServerTime::ClientTime() const {
  return static_cast<int>(serverTimeMillisecond_ / 1000 + ElapsedMilliseconds() / 1000);
}

DateTime ServerTime::ClientDateTime() const { return DateTimeUtils::ToSecDataTime(ClientTime()); }

int64_t ServerTime::ElapsedMilliseconds() const {
  return static_cast<int64_t>((engine::Time::RealNow() - lastRealTime_) * 1000);
}

}  // namespace game

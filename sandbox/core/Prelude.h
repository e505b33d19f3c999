#pragma once

#include <optional>

#include "engine/core/Log.h"
#include "protocol/wire/GeneratedMessage.h"

namespace sandbox {

using namespace engine;
using namespace proto;
using namespace tables;

// The server's clock, in milliseconds since 1970: the device's (under test the virtual clock that the client runs on),
// plus what the console's `clock` command has moved it ahead by. While a timer's job runs it reads the moment the job
// was due, so a job that runs late (for a lord back from a night away) starts its next stage where the last one
// ended, and a chain of stages that ended meanwhile ends whole.
int64_t Now();
void SetClockAhead(int64_t milliseconds);
int64_t ClockAhead();

// For as long as it lives, on this thread, Now() reads the moment that a job was due.
class DueMoment {
 public:
  explicit DueMoment(int64_t moment);
  ~DueMoment();
  DueMoment(const DueMoment&) = delete;
  DueMoment& operator=(const DueMoment&) = delete;

 private:
  std::optional<int64_t> outer_;
};
// Whether a job that was due earlier than the clock's own time is running.
bool RunningLate();
// How long before the clock's own time the job that is running was due: 0 for one on time, or for no job.
int64_t Lateness();

inline constexpr int64_t kSecond = 1000;
inline constexpr int64_t kMinute = 60 * kSecond;
inline constexpr int64_t kHour = 60 * kMinute;
inline constexpr int64_t kDay = 24 * kHour;

// The day of the server's clock, counted from 1970; each starts at midnight UTC. Daily limits start again with it.
inline int64_t Today() { return Now() / kDay; }

// The day of the clock's own time, also while a job that was due earlier runs.
int64_t ClockToday();

// Rounded up, and 0 once the moment has passed.
int SecondsUntil(int64_t moment);

}  // namespace sandbox

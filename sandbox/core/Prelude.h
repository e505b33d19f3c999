#pragma once

#include "engine/core/Log.h"
#include "protocol/wire/GeneratedMessage.h"

namespace sandbox {

using namespace engine;
using namespace proto;
using namespace tables;

// The server's clock, in milliseconds since 1970: the device's (under test the virtual clock that the client runs on),
// plus what the console's `clock` command has moved it ahead by.
int64_t Now();
void SetClockAhead(int64_t milliseconds);
int64_t ClockAhead();

inline constexpr int64_t kSecond = 1000;
inline constexpr int64_t kMinute = 60 * kSecond;
inline constexpr int64_t kHour = 60 * kMinute;
inline constexpr int64_t kDay = 24 * kHour;

// The day of the server's clock, counted from 1970; each starts at midnight UTC. Daily limits start again with it.
inline int64_t Today() { return Now() / kDay; }

// Rounded up, and 0 once the moment has passed.
int SecondsUntil(int64_t moment);

}  // namespace sandbox

#pragma once

#include "engine/core/Log.h"
#include "protocol/wire/GeneratedMessage.h"

namespace sandbox {

using namespace engine;
using namespace proto;
using namespace tables;

// The server's clock, in milliseconds since 1970. Under test it is the virtual clock that the client runs on.
int64_t Now();

inline constexpr int64_t kSecond = 1000;
inline constexpr int64_t kMinute = 60 * kSecond;
inline constexpr int64_t kHour = 60 * kMinute;
inline constexpr int64_t kDay = 24 * kHour;

// Rounded up, and 0 once the moment has passed.
int SecondsUntil(int64_t moment);

}  // namespace sandbox

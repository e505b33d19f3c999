#include "sandbox/core/Prelude.h"

#include "engine/io/Clock.h"

namespace sandbox {

int64_t Now() { return Clock::UnixMilliseconds(); }

int SecondsUntil(int64_t moment) {
  return static_cast<int>(std::max<int64_t>(moment - Now() + kSecond - 1, 0) / kSecond);
}

}  // namespace sandbox

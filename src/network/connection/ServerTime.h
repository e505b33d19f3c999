#pragma once

#include <cstdint>

namespace game {

class DateTime;

// The client's estimate of the server's clock. From its anchor on it follows real time, whatever the time scale and
// the device's clock do.
class ServerTime {
 public:
  // Anchored at the device's clock.
  ServerTime();

  void SetTime(int64_t serverMilliseconds);

  // Since 1970-01-01 UTC, in milliseconds and in seconds.
  int64_t ClientTimeMillisecond() const;
  int ClientTime() const;
  // In the device's time zone.
  DateTime ClientDateTime() const;

 private:
  int64_t ElapsedMilliseconds() const;

  int64_t serverTimeMillisecond_ = 0;
  double lastRealTime_ = 0;
};

}  // namespace game

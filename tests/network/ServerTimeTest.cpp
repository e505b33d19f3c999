#include "common/time/DateTime.h"
#include "network/connection/ServerTime.h"
#include "support/NetworkTest.h"

namespace game {
namespace {

class ServerTimeTest : public test::NetworkTest {
 protected:
  ~ServerTimeTest() override { Clock::SetTimeZone(""); }
};

TEST_F(ServerTimeTest, FollowsRealTimeFromItsAnchor) {
  ServerTime clock;
  EXPECT_EQ(clock.ClientTimeMillisecond(), kStartTime);
  clock.SetTime(1'700'000'000'123);
  EXPECT_EQ(clock.ClientTime(), 1'700'000'000);
  Advance(2s);
  EXPECT_EQ(clock.ClientTimeMillisecond(), 1'700'000'002'123);
  EXPECT_EQ(clock.ClientTime(), 1'700'000'002);
}

// A time from the server near the end of 64 bits is held back far enough that no reading overflows.
TEST_F(ServerTimeTest, AnAnchorAtTheEndOfTheRangeStillReadsForward) {
  ServerTime clock;
  clock.SetTime(INT64_MAX);
  const int64_t anchored = clock.ClientTimeMillisecond();
  Advance(2s);
  EXPECT_EQ(clock.ClientTimeMillisecond(), anchored + 2000);
  clock.SetTime(INT64_MIN);
  EXPECT_LT(clock.ClientTimeMillisecond(), 0);
}

TEST_F(ServerTimeTest, ShowsTheZonesOffsetOfThatMoment) {
  Clock::SetTimeZone("CET-1CEST,M3.5.0,M10.5.0/3");
  ServerTime clock;
  const std::pair<int64_t, const char*> moments[] = {
      {1'704'110'400'000, "01/01/2024 13:00:00"},  // 12:00 UTC in winter
      {1'719'835'200'000, "07/01/2024 14:00:00"},  // and in summer
  };
  for (const auto& [utc, local] : moments) {
    clock.SetTime(utc);
    EXPECT_EQ(clock.ClientDateTime().ToString(), local);
  }
}

}  // namespace
}  // namespace game

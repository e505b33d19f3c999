/*
 * Checks two static conversions of the army windows without building a window.
 */
#include <gtest/gtest.h>

#include "army/boss/BossgardInfoWindow.h"
#include "army/team/TeamInfoWindow.h"
#include "army/team/TeamSettingWindow.h"

namespace game {
namespace {

TEST(TeamSettingWindowTest, ThePowerLimitIsAWholeNumberOfAtLeastZero) {
  struct Case {
    std::string_view typed;
    int64_t limit;
  };
  // The whole text must be a number: "12abc" gives 0, not 12. The largest int64_t is kept, while a
  // larger number gives 0 instead of being clamped.
  for (const auto& [typed, limit] :
       {Case{"30000", 30000}, Case{"0", 0}, Case{"", 0}, Case{"-5", 0}, Case{"abc", 0}, Case{"12abc", 0},
        Case{"9223372036854775807", INT64_MAX}, Case{"99999999999999999999", 0}}) {
    EXPECT_EQ(TeamSettingWindow::ParseLimit(typed), limit) << typed;
  }
}

TEST(BossgardInfoWindowTest, HealthIsAPercentageAndAFullBossWithoutHealthShowsNone) {
  // Whole-number division would give 0 here, hence the fraction.
  EXPECT_NEAR(BossgardInfoWindow::HealthPercent(1, 3), 33.333f, 0.001f);
  EXPECT_EQ(BossgardInfoWindow::HealthPercent(300000, 300000), 100.f);
  EXPECT_EQ(BossgardInfoWindow::HealthPercent(0, 300000), 0.f);
  // A record without full health would divide by zero.
  EXPECT_EQ(BossgardInfoWindow::HealthPercent(5, 0), 0.f);
}

}  // namespace
}  // namespace game

#include <gtest/gtest.h>

#include "campaign/war/GodsWarInstance.h"
#include "engine/core/Reset.h"

namespace game {
namespace {

// The war of one boot goes with that boot: every shut-down of the client, the third as much as the first, takes it
// down, so that a later boot in the same process never finds the war, and the rows, of an earlier one.
TEST(GodsWarInstanceTest, EachShutDownTakesTheWarOfItsBootDown) {
  for (int boot = 1; boot <= 3; ++boot) {
    SCOPED_TRACE(boot);
    GodsWarInstance::Create();
    ASSERT_TRUE(GodsWarInstance::Instance());
    engine::RunResets();
    EXPECT_FALSE(GodsWarInstance::Instance());
  }
}

}  // namespace
}  // namespace game

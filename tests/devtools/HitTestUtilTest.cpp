#include "devtools/HitTestUtil.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using engine::Vec2;

TEST(HitTestUtilTest, WeighsCirclesSectorsAndRays) {
  // Inside, half across the edge, apart.
  EXPECT_FLOAT_EQ(HitTestUtil::Circle({3, 0}, 1, {0, 0}, 4), 1);
  EXPECT_FLOAT_EQ(HitTestUtil::Circle({4, 0}, 1, {0, 0}, 4), 0.5f);
  EXPECT_FLOAT_EQ(HitTestUtil::Circle({5, 0}, 1, {0, 0}, 4), 0);

  // Near the apex the whole circle weight counts; straight ahead inside; far outside the opening nothing.
  EXPECT_FLOAT_EQ(HitTestUtil::Sector({0.5f, 0}, 1, {0, 0}, {0, 10}, 10),
                  HitTestUtil::Circle({0.5f, 0}, 1, {0, 0}, 10));
  EXPECT_FLOAT_EQ(HitTestUtil::Sector({0, 5}, 1, {0, 0}, {0, 10}, 90), 1);
  EXPECT_FLOAT_EQ(HitTestUtil::Sector({5, -5}, 1, {0, 0}, {0, 10}, 90), 0);
  EXPECT_FLOAT_EQ(HitTestUtil::Sector({0, 0}, 0, {0, 0}, {0, 10}, 90), 1);

  // On the band, beside its start at right angles, behind it.
  EXPECT_FLOAT_EQ(HitTestUtil::Ray({5, 0}, 1, {0, 0}, {10, 0}, 2), 1);
  EXPECT_FLOAT_EQ(HitTestUtil::Ray({0, 1}, 1, {0, 0}, {10, 0}, 2), 0);
  EXPECT_FLOAT_EQ(HitTestUtil::Ray({-3, 0}, 1, {0, 0}, {10, 0}, 2), 0);
  EXPECT_NEAR(HitTestUtil::DisPoint2Ray({5, 3}, {0, 0}, {1, 0}), 3, 1e-4f);
  EXPECT_FLOAT_EQ(HitTestUtil::InverseLerp(2, 2, 5), 0);
  EXPECT_FLOAT_EQ(HitTestUtil::Angle({0, 0}, {1, 0}), 90);
}

}  // namespace
}  // namespace game

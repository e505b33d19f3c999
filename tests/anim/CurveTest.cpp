/*
 * Checks that curve text parses to the expected values or is refused, and that named easings match
 * known numbers. Tables of cases drive most of it, and the failing text or name is printed with a
 * mismatch.
 */
#include "engine/anim/Curve.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Ease.h"
#include "engine/core/Error.h"

namespace engine {
namespace {

// Times outside the keys hold the end values, and NaN gives the first key's value. Where two keys
// share a time, the later one counts from that time on. A third number in a key is its slope.
TEST(Curve, EvaluatesEachWrittenForm) {
  const struct {
    const char* text;
    float time, value;
  } cases[] = {
      {"", 0.5f, 0},
      {"linear", 0.25f, 0.25f},
      {"OutQuad", 0.5f, 0.75f},
      {"0:0 0.2:1 1:0", 0.6f, 0.5f},
      {"-1:1 0.5:3", -5, 1},
      {"-1:1 0.5:3", 9999, 3},
      {"-1:1 0.5:3", NAN, 1},
      {"smooth 0:0 1:1", 0.25f, 0.15625f},
      {"step 0:2 1:5", 0.99f, 2},
      {"step 0:2 1:5", 1, 5},
      {"0:0:0 2:4:4", 1, 1},  // The parabola t * t.
      {"0:0 1:1 1:5 2:5", 1, 5},
  };
  for (const auto& c : cases) EXPECT_NEAR(Curve::Parse(c.text).Evaluate(c.time), c.value, 1e-5f) << c.text;
}

TEST(Curve, SmoothKeysAreNotOvershot) {
  // The steep first rise runs into an almost flat stretch, where a slope carried over would push
  // the curve past 1.
  const Curve curve = Curve::Parse("smooth 0:0 0.05:0.95 0.6:1 1:1");
  for (float t = 0; t < 1; t += 0.01f) EXPECT_LE(curve(t), 1.0001f) << t;
}

TEST(Curve, RejectsMalformedText) {
  for (const char* text : {"OutWobble", "0:0 1", "0:x", "1:0 0:1", "0:0:0:0:0", "nan:1", "0:0 smooth 1:1"}) {
    EXPECT_THROW(Curve::Parse(text), Error) << text;
  }
}

TEST(Ease, MatchesTheStandardFormulas) {
  const struct {
    const char* name;
    Ease ease;
    float atQuarter;
  } cases[] = {
      {"InSine", Ease::InSine, 0.07612f},        {"OutQuad", Ease::OutQuad, 0.4375f},
      {"inOutCubic", Ease::InOutCubic, 0.0625f}, {"OutExpo", Ease::OutExpo, 0.82322f},
      {"OutBack", Ease::OutBack, 0.81741f},      {"OutElastic", Ease::OutElastic, 0.91161f},
      {"OutBounce", Ease::OutBounce, 0.47266f},  {"InOutBounce", Ease::InOutBounce, 0.11719f},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindEase(c.name), c.ease);
    EXPECT_NEAR(Eased(c.ease, 0.25f), c.atQuarter, 1e-4f) << c.name;
    // Exact on purpose: an eased motion must end on its target.
    EXPECT_EQ(Eased(c.ease, 1), 1) << c.name;
  }
}

}  // namespace
}  // namespace engine

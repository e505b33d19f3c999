/*
 * Stateless helpers for callbacks, blank and near-equal tests, rounding, hashing and decoding. The
 * short forms defer to a fuller one, as `IsNear` does to `IsNearZero`, so a rule changed there
 * holds for both.
 */
#include "common/value/CommonUtils.h"

#include <cmath>

#include "common/text/Utf8.h"
#include "common/value/Numbers.h"
#include "engine/io/Crypto.h"
#include "engine/io/Files.h"

namespace game::CommonUtils {

void SafeInvokeOneshot(Action& slot) { std::exchange(slot, nullptr)(); }

bool IsNullOrEmpty(std::string_view text) { return text.empty(); }

bool IsNullOrAllSpace(std::string_view text) { return text.find_first_not_of(" \r") == text.npos; }

// The bound is exclusive, and not-a-number is never near.
bool IsNearZero(float f, float tolerance) { return std::abs(f) < tolerance; }

bool IsNear(float f1, float f2, float tolerance) { return IsNearZero(f1 - f2, tolerance); }

// With a step of 5, 7.5 gives 1.5 steps, rounded to 2, hence 10; 12.5 gives 2.5 steps, also 2 and
// 10.
float RoundStep(float t, float step) { return static_cast<float>(RoundHalfEven(t / step)) * step; }

std::string ComputeHash(const std::string& filePath) {
  return Files::Exists(filePath) ? ComputeHash(Files::ReadAllBytes(filePath)) : "";
}

std::string ComputeHash(std::span<const uint8_t> bytes) { return Crypto::Md5Hex(bytes); }

std::string ToText(std::span<const uint8_t> bytes) { return Utf8::FromBytes(bytes); }

void Loop(const std::function<void()>& action, int count) {
  for (int i = 0; i < count; ++i) action();
}

}  // namespace game::CommonUtils

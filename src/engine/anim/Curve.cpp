/*
 * Builds curves from keys that have a slope on either side, and evaluates them as cubic pieces.
 * `Parse` takes either an ease, which `FromEase` samples into keys, or a list of keys whose
 * missing slopes `Join` works out from the neighbours. `Evaluate` searches by time and so needs
 * ordered keys: the constructor sorts them in, while `Parse` refuses a key that goes back.
 */
#include "engine/anim/Curve.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "engine/anim/Ease.h"
#include "engine/core/Error.h"

namespace engine {
namespace {

// Bounce's corners at 4/11, 8/11 and 10/11 fall on keys 32, 64 and 80. InOutBounce has corners at
// 1/22, 3/22 and 7/22, which are keys 4, 12 and 28.
constexpr int kEaseSegments = 88;  // A multiple of 11 puts a key on each of Bounce's corners.

enum class Joining { Straight, Smooth, Step };

float Slope(const CurveKey& from, const CurveKey& to) {
  // Keys at the same time form a jump and count as flat, which avoids a division by zero.
  return to.time > from.time ? (to.value - from.value) / (to.time - from.time) : 0;
}

// Reads only times and values of the neighbours, so keys can be joined in any order. A side
// without a neighbour counts as slope 0, which makes smooth end keys flat.
void Join(std::vector<CurveKey>& keys, size_t index, Joining joining) {
  CurveKey& key = keys[index];
  const float before = index > 0 ? Slope(keys[index - 1], key) : 0;
  const float after = index + 1 < keys.size() ? Slope(key, keys[index + 1]) : 0;
  switch (joining) {
    case Joining::Straight:
      key.inSlope = before;
      key.outSlope = after;
      break;
    case Joining::Smooth:  // The harmonic mean never carries a piece beyond its keys.
      // Slopes 1 and 3 give 1.5. When the signs differ the key is a peak or a dip and gets 0,
      // which also avoids dividing by a zero sum.
      key.inSlope = key.outSlope = before * after > 0 ? 2 * before * after / (before + after) : 0;
      break;
    case Joining::Step: key.inSlope = key.outSlope = std::numeric_limits<float>::infinity(); break;
  }
}

std::vector<float> ParseKey(const std::string& word) {
  std::vector<float> numbers;
  std::istringstream parts(word);
  for (std::string part; std::getline(parts, part, ':');) {
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), numbers.emplace_back());
    // The whole part must be a number, so "1x" fails. Clearing the list sends it to the one error
    // below.
    if (error != std::errc{} || end != part.data() + part.size()) {
      numbers.clear();
      break;
    }
  }
  // Only time and value must be finite: a written slope of "inf" holds the value, as a step does.
  if (numbers.size() < 2 || numbers.size() > 4 || !std::isfinite(numbers[0]) || !std::isfinite(numbers[1])) {
    throw FormatError("\"" + word + "\" is neither an ease nor a curve key (time:value)");
  }
  return numbers;
}

}  // namespace

Curve::Curve(const std::vector<CurveKey>& keys) {
  // Keys of equal time stay in the order given.
  for (const CurveKey& key : keys) keys_.insert(std::ranges::upper_bound(keys_, key.time, {}, &CurveKey::time), key);
}

Curve Curve::Constant(float value) { return Curve({CurveKey{0, value}}); }

Curve Curve::Linear(float startTime, float startValue, float endTime, float endValue) {
  const float slope = Slope({startTime, startValue}, {endTime, endValue});
  return Curve({{startTime, startValue, 0, slope}, {endTime, endValue, slope, 0}});
}

Curve Curve::EaseInOut(float startTime, float startValue, float endTime, float endValue) {
  // Both slopes are 0, so from 0 to 1 this is 3t² - 2t³: a quarter of the way gives 0.15625.
  return Curve({{startTime, startValue}, {endTime, endValue}});
}

Curve Curve::FromEase(Ease ease) {
  if (ease == Ease::Linear) return Linear(0, 0, 1, 1);
  Curve curve;
  for (int i = 0; i <= kEaseSegments; ++i) {
    const float time = static_cast<float>(i) / kEaseSegments;
    curve.keys_.push_back({time, Eased(ease, time)});
  }
  for (size_t i = 0; i < curve.keys_.size(); ++i) Join(curve.keys_, i, Joining::Straight);
  return curve;
}

Curve Curve::Parse(std::string_view text) {
  if (const auto ease = FindEase(text)) return FromEase(*ease);

  Curve curve;
  Joining joining = Joining::Straight;
  std::vector<size_t> withoutSlopes;
  std::istringstream words{std::string(text)};
  for (std::string word; words >> word;) {
    // A joining word counts only before the first key; later it is read as a key and throws.
    if (curve.IsEmpty() && (word == "linear" || word == "smooth" || word == "step")) {
      joining = word == "smooth" ? Joining::Smooth : word == "step" ? Joining::Step : Joining::Straight;
      continue;
    }
    const std::vector<float> numbers = ParseKey(word);
    if (!curve.IsEmpty() && numbers[0] < curve.EndTime())
      throw FormatError("The curve key \"" + word + "\" goes back in time");
    if (numbers.size() == 2) withoutSlopes.push_back(curve.keys_.size());
    // A third number alone serves as both slopes. With two numbers `back()` is the value, a filler
    // that `Join` replaces below.
    curve.keys_.push_back({numbers[0], numbers[1], numbers.size() > 2 ? numbers[2] : 0, numbers.back()});
  }
  // Waits until all keys are in, since a slope depends on the key that follows.
  for (const size_t index : withoutSlopes) Join(curve.keys_, index, joining);
  return curve;
}

float Curve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  // Also catches NaN. Past this line at least one key is at or before `time`, so `to[-1]` exists.
  if (!(time >= keys_.front().time)) return keys_.front().value;
  const auto to = std::ranges::upper_bound(keys_, time, {}, &CurveKey::time);
  const CurveKey& from = to[-1];
  if (to == keys_.end() || !std::isfinite(from.outSlope) || !std::isfinite(to->inSlope)) return from.value;

  // A straight line plus the bend that the slopes add, so that a straight piece is exact.
  const float span = to->time - from.time, rise = to->value - from.value;
  // `span` is above 0 even where keys share a time, because `to` lies strictly after `time` and
  // `from` does not.
  const float t = (time - from.time) / span;
  const float bend = (1 - t) * (from.outSlope * span - rise) - t * (to->inSlope * span - rise);
  return from.value + t * rise + t * (1 - t) * bend;
}

void ParseField(std::string_view text, Curve& value) { value = Curve::Parse(text); }

}  // namespace engine

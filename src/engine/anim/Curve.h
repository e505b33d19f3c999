#pragma once

#include <string_view>
#include <vector>

namespace engine {

enum class Ease;

// Slopes are in value per unit of time. An infinite slope holds the value until the next key.
struct CurveKey {
  float time = 0;
  float value = 0;
  float inSlope = 0;
  float outSlope = 0;

  bool operator==(const CurveKey&) const = default;
};

// A value over time, as cubic pieces between keys. Outside its keys it holds the end values; without keys it is 0.
class Curve {
 public:
  Curve() = default;
  explicit Curve(const std::vector<CurveKey>& keys);

  static Curve Constant(float value);
  static Curve Linear(float startTime, float startValue, float endTime, float endValue);
  static Curve EaseInOut(float startTime, float startValue, float endTime, float endValue);
  // From (0, 0) to (1, 1).
  static Curve FromEase(Ease ease);

  // The form that templates use; throws on anything else.
  //   "OutBack", "linear"        an ease, from (0, 0) to (1, 1)
  //   "0:0 0.2:1 1:0"            time:value keys joined by straight lines
  //   "smooth 0:0 0.7:1.1 1:1"   rounded at the keys, without overshooting them; also "step ..."
  //   "0:0:2 1:1:0:0"            time:value:slope or time:value:inSlope:outSlope
  static Curve Parse(std::string_view text);

  float Evaluate(float time) const;
  float operator()(float time) const { return Evaluate(time); }

  const std::vector<CurveKey>& Keys() const { return keys_; }
  bool IsEmpty() const { return keys_.empty(); }
  float EndTime() const { return keys_.empty() ? 0 : keys_.back().time; }

  bool operator==(const Curve&) const = default;

 private:
  std::vector<CurveKey> keys_;
};

void ParseField(std::string_view text, Curve& value);

}  // namespace engine

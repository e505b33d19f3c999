/*
 * Reads a gradient from text and blends between its stops. Evaluate relies on the rising times
 * that ParseField enforces.
 */
#include "engine/render/Gradient.h"

#include <iterator>
#include <sstream>

#include "engine/scene/Fields.h"

namespace engine {

Color Gradient::Evaluate(float time) const {
  if (stops.empty()) return kWhite;
  // The first stop later than `time` ends the blend. Where two share a time, the later one wins
  // from that moment.
  for (size_t i = 1; i < stops.size(); ++i)
    if (time < stops[i].time)
      return Lerp(stops[i - 1].color, stops[i].color, InverseLerp(stops[i - 1].time, stops[i].time, time));
  return stops.back().color;
}

void ParseField(std::string_view text, Gradient& gradient) {
  std::istringstream input{std::string(text)};
  const std::vector<std::string> words(std::istream_iterator<std::string>(input), {});
  gradient.stops.clear();
  for (std::string_view word : words) {
    // Three words default to 0, 0.5 and 1; a single word gets 0, as the divisor is at least 1.
    Gradient::Stop stop{gradient.stops.size() / std::max(words.size() - 1.f, 1.f), kWhite};
    if (const size_t colon = word.find(':'); colon != word.npos) {
      ParseField(word.substr(0, colon), stop.time);
      word.remove_prefix(colon + 1);
    }
    ParseField(word, stop.color);
    // Equal times pass, which allows a sudden change of colour.
    if (!gradient.stops.empty() && stop.time < gradient.stops.back().time)
      throw FormatError("the times of a gradient must rise");
    gradient.stops.push_back(stop);
  }
}

}  // namespace engine

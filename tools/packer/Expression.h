#pragma once

#include <map>
#include <optional>

#include "packer/Support.h"

namespace tools {

// Named values: the palette outermost, then a sprite's or model's own, then loop variables and a part's parameters.
struct Scope {
  const Scope* outer = nullptr;
  std::map<std::string, std::string, std::less<>> values = {};

  const std::string* Find(std::string_view name) const;
};

// Replaces `$name`, `$name.modifier` (shades and gradients of a colour), `${expression}` and `$$`.
std::string Substitute(std::string_view text, const Scope& scope);
std::string Evaluate(std::string_view expression, const Scope& scope);
bool IsTrue(std::string_view value);

struct Rgb {
  float r = 0, g = 0, b = 0;

  // "#rgb" or "#rrggbb".
  static Rgb Parse(std::string_view text);
  Rgb Mixed(Rgb other, float amount) const;
  // Towards warm white above zero and cool black below, which looks more painted than grey shading.
  Rgb Shaded(float amount) const;
  std::string Hex() const;
};

}  // namespace tools

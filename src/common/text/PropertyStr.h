/*
 * Builds up debug text by chaining: `And` is const and hands back its result as another
 * `PropertyStr`, so a caller that ignores the return value loses the addition.
 */
#pragma once

#include <string>
#include <string_view>

#include "common/text/Format.h"

namespace game {

// Lines of "name = value" for debug summaries.
class PropertyStr {
 public:
  PropertyStr(std::string_view name, const FormatArg& value);
  explicit PropertyStr(std::string content);

  [[nodiscard]] PropertyStr And(std::string_view name, const FormatArg& value) const;

  const std::string& ToString() const { return content_; }
  operator std::string() const { return content_; }

 private:
  std::string content_;
};

}  // namespace game

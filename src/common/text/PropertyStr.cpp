/*
 * Builds text of "name = value" lines; And returns a longer copy and leaves its own object
 * unchanged, so calls can be chained.
 */
#include "common/text/PropertyStr.h"

namespace game {

PropertyStr::PropertyStr(std::string_view name, const FormatArg& value) : content_(Format("{0} = {1}", name, value)) {}

PropertyStr::PropertyStr(std::string content) : content_(std::move(content)) {}

PropertyStr PropertyStr::And(std::string_view name, const FormatArg& value) const {
  return PropertyStr(content_ + '\n' + PropertyStr(name, value).content_);
}

}  // namespace game

/*
 * Looks up enum names and numbers by linear search, and builds full type names and new objects
 * from the tables.
 */
#include "protocol/wire/MessageType.h"

#include <algorithm>

namespace proto {

std::string EnumType::NameOf(int32_t number) const {
  // With two names for one number, the first in the table wins.
  const auto found = std::ranges::find(values, number, &Value::number);
  return found == values.end() ? std::to_string(number) : std::string(found->name);
}

std::optional<int32_t> EnumType::Find(std::string_view name) const {
  const auto found = std::ranges::find(values, name, &Value::name);
  return found == values.end() ? std::nullopt : std::optional(found->number);
}

std::string MessageType::FullName() const { return std::string(package).append(".").append(name); }

std::shared_ptr<void> MessageType::New() const { return make(); }

}  // namespace proto

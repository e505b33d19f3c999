/*
 * Recovers enumerator names from signature texts, where a text's position in the span is the value
 * it stands for. Both public functions rely on an empty name to mean that no enumerator has that
 * value.
 */
#include "common/value/Enums.h"

namespace game::enums {
namespace {

// "... [Value = game::Season::Spring]" names its value; "... [Value = (game::Season)7]" does not.
std::string_view NameIn(std::string_view signature) {
  // Drops the closing bracket, so that the name ends the text.
  signature.remove_suffix(1);
  // The last stop is the colon before `Spring`, but the parenthesis before `7`.
  const size_t before = signature.find_last_of(":) ");
  return signature[before] == ')' ? std::string_view() : signature.substr(before + 1);
}

}  // namespace

List<int> NamedValues(std::span<const char* const> signatures) {
  List<int> values;
  for (int value = 0; value < std::ssize(signatures); ++value) {
    if (!NameIn(signatures[value]).empty()) values.push_back(value);
  }
  return values;
}

std::string NameOf(int64_t value, std::span<const char* const> signatures) {
  // The range check comes first, so a negative value never becomes an index.
  const std::string_view name = value >= 0 && value < std::ssize(signatures) ? NameIn(signatures[value]) : "";
  return name.empty() ? std::to_string(value) : std::string(name);
}

}  // namespace game::enums

#pragma once

#include <span>
#include <string>
#include <type_traits>
#include <utility>

#include "common/Prelude.h"

// Names and values of a scoped enumeration, with no list to keep by hand. Of the game's own enumerations only
// values from 0 to `Limit` - 1 are seen; those of the protocol describe themselves in full.
namespace game {

inline constexpr int kEnumLimit = 128;

namespace enums {

template <class E>
concept Described = requires(E value) { EnumTypeOf(value); };

// The compiler spells an enumerator out in this signature, and writes any other value as a cast.
template <auto Value>
constexpr const char* Signature() {
  return __PRETTY_FUNCTION__;
}

template <class E, int... Values>
std::span<const char* const> Signatures(std::integer_sequence<int, Values...>) {
  static constexpr const char* kSignatures[] = {Signature<static_cast<E>(Values)>()...};
  return kSignatures;
}

List<int> NamedValues(std::span<const char* const> signatures);
std::string NameOf(int64_t value, std::span<const char* const> signatures);

}  // namespace enums

// In ascending order.
template <class E, int Limit = kEnumLimit>
  requires std::is_scoped_enum_v<E>
List<E> EnumValues() {
  List<E> values;
  if constexpr (enums::Described<E>) {
    for (const auto& value : EnumTypeOf(E{}).values) values.push_back(static_cast<E>(value.number));
    std::ranges::sort(values);
  } else {
    for (int value : enums::NamedValues(enums::Signatures<E>(std::make_integer_sequence<int, Limit>()))) {
      values.push_back(static_cast<E>(value));
    }
  }
  return values;
}

// The number, for a value that has no name.
template <int Limit = kEnumLimit, class E>
  requires std::is_scoped_enum_v<E>
std::string EnumeratorName(E value) {
  if constexpr (enums::Described<E>) {
    return EnumTypeOf(value).NameOf(static_cast<int32_t>(value));
  } else {
    return enums::NameOf(static_cast<int64_t>(value), enums::Signatures<E>(std::make_integer_sequence<int, Limit>()));
  }
}

}  // namespace game

#pragma once

#include <string_view>
#include <typeinfo>
#include <utility>

#include "common/text/Format.h"

namespace game {

namespace detail {
void WarnMissingKey(std::string_view valueType, std::string_view key);
void WarnMissingKey(const std::type_info& valueType, std::string_view key);
}  // namespace detail

// The manners of the table look-ups, for any map.
inline namespace TableLoaderExtension {

// A missing key gives the default value (none, 0) and, unless `ignoreNotFound`, a warning.
template <class Map>
Map::mapped_type GetValue(const Map& dic, const typename Map::key_type& key, bool ignoreNotFound = false) {
  if (const auto entry = dic.find(key); entry != dic.end()) return entry->second;
  if (!ignoreNotFound) game::detail::WarnMissingKey(typeid(typename Map::mapped_type), ToText(key));
  return {};
}

// Replaces the value of a key that is there already.
template <class Map>
void AddValue(Map& dic, const typename Map::key_type& key, typename Map::mapped_type value) {
  dic[key] = std::move(value);
}

}  // namespace TableLoaderExtension
}  // namespace game

#pragma once

#include <compare>
#include <functional>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

namespace game {
namespace detail {

using IndexLess = bool (*)(const void* context, size_t a, size_t b);
// The indices 0 .. count - 1 in sorted order: always a permutation, whatever `less` answers.
std::vector<size_t> SortedOrder(size_t count, IndexLess less, const void* context);

}  // namespace detail

// A stable sort that is safe with any comparator: an inconsistent one gives some order of the same items, and one that
// throws leaves the items as they were. `compare(a, b)` answers either a bool (a goes before b) or a number or
// ordering (below zero: a goes before b).
template <class Items, class Compare = std::less<>>
void StableSort(Items& items, Compare compare = {}) {
  const auto less = [&](size_t a, size_t b) {
    const auto order = compare(items[a], items[b]);
    if constexpr (std::is_same_v<decltype(order), const bool>) {
      return order;
    } else {
      return order < 0;
    }
  };
  const auto call = [](const void* context, size_t a, size_t b) {
    return (*static_cast<decltype(less)*>(context))(a, b);
  };
  const std::vector<size_t> order = detail::SortedOrder(std::size(items), call, &less);

  std::vector<std::remove_cvref_t<decltype(items[0])>> sorted;
  sorted.reserve(order.size());
  for (size_t index : order) sorted.push_back(std::move(items[index]));
  for (size_t i = 0; i < sorted.size(); ++i) items[i] = std::move(sorted[i]);
}

// Ascending by key. Return a tuple to sort by several keys.
template <class Items, class Key>
void SortBy(Items& items, Key key) {
  StableSort(items, [&](auto& a, auto& b) -> bool { return std::invoke(key, a) < std::invoke(key, b); });
}

template <class Items, class Key>
void SortByDescending(Items& items, Key key) {
  StableSort(items, [&](auto& a, auto& b) -> bool { return std::invoke(key, b) < std::invoke(key, a); });
}

}  // namespace game

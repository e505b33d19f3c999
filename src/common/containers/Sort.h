#pragma once

#include <compare>
#include <functional>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

namespace game {

// Room that a sort works in. One kept from sort to sort, as by a list sorted again in every frame, has grown to fit
// after the first few and spares the sorts any allocation.
struct SortRoom {
  std::vector<size_t> order, scratch;
};

namespace detail {

using IndexLess = bool (*)(const void* context, size_t a, size_t b);
// Leaves in `room.order` the indices 0 .. count - 1 in sorted order: always a permutation, whatever `less` answers.
void SortOrder(size_t count, IndexLess less, const void* context, SortRoom& room);

}  // namespace detail

// A stable sort that is safe with any comparator: an inconsistent one gives some order of the same items, and one that
// throws leaves the items as they were. `compare(a, b)` answers either a bool (a goes before b) or a number or
// ordering (below zero: a goes before b).
template <class Items, class Compare>
void StableSort(Items& items, Compare compare, SortRoom& room) {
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
  detail::SortOrder(std::size(items), call, &less, room);

  // The items move along the permutation's cycles, in place: place i takes the item at order[i].
  const std::vector<size_t>& order = room.order;
  std::vector<size_t>& placed = room.scratch;
  placed.assign(order.size(), 0);
  for (size_t start = 0; start < order.size(); ++start) {
    if (placed[start] || order[start] == start) continue;
    auto moving = std::move(items[start]);
    size_t at = start;
    for (size_t from = order[at]; from != start; at = from, from = order[at]) {
      items[at] = std::move(items[from]);
      placed[at] = 1;
    }
    items[at] = std::move(moving);
    placed[at] = 1;
  }
}

template <class Items, class Compare = std::less<>>
void StableSort(Items& items, Compare compare = {}) {
  SortRoom room;
  StableSort(items, compare, room);
}

// Ascending by key. Return a tuple to sort by several keys.
template <class Items, class Key>
void SortBy(Items& items, Key key, SortRoom& room) {
  StableSort(items, [&](auto& a, auto& b) -> bool { return std::invoke(key, a) < std::invoke(key, b); }, room);
}

template <class Items, class Key>
void SortBy(Items& items, Key key) {
  SortRoom room;
  SortBy(items, key, room);
}

template <class Items, class Key>
void SortByDescending(Items& items, Key key) {
  StableSort(items, [&](auto& a, auto& b) -> bool { return std::invoke(key, b) < std::invoke(key, a); });
}

}  // namespace game

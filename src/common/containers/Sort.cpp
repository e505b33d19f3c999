#include "common/containers/Sort.h"

#include <algorithm>
#include <numeric>

namespace game {

// A bottom-up merge sort. Every loop is bounded by indices alone, never by what the comparator says.
void detail::SortOrder(size_t count, IndexLess less, const void* context, SortRoom& room) {
  std::vector<size_t>& order = room.order;
  std::vector<size_t>& merged = room.scratch;
  order.resize(count);
  merged.resize(count);
  std::iota(order.begin(), order.end(), size_t{0});
  for (size_t run = 1; run < count; run *= 2) {
    for (size_t start = 0; start < count; start += 2 * run) {
      const size_t middle = std::min(start + run, count);
      const size_t end = std::min(middle + run, count);
      for (size_t out = start, left = start, right = middle; out < end; ++out) {
        const bool takeRight = left == middle || (right < end && less(context, order[right], order[left]));
        merged[out] = order[takeRight ? right++ : left++];
      }
    }
    order.swap(merged);
  }
}

}  // namespace game

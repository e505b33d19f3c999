#include "engine/core/Blocks.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace engine {
namespace {

// A block given back is the next one taken of its size class, whatever the size asked within the class; another
// class never gets it.
TEST(BlocksTest, AGivenBackBlockIsTakenAgainForItsSizeClassOnly) {
  void* first = blocks::Take(40);
  blocks::Give(first, 40);
  void* other = blocks::Take(20);
  EXPECT_NE(other, first);
  void* again = blocks::Take(33);
  EXPECT_EQ(again, first);
  blocks::Give(again, 33);
  blocks::Give(other, 20);
}

// An object shared with its count in one block comes back to the same memory the next time, so work done again and
// again stops reaching the heap.
TEST(BlocksTest, ASharedObjectAndItsCountReuseTheirBlock) {
  const auto make = [] { return std::allocate_shared<std::vector<int>>(blocks::Allocator<std::vector<int>>(), 3, 1); };
  const void* first = make().get();
  const auto again = make();
  EXPECT_EQ(static_cast<const void*>(again.get()), first);
  EXPECT_EQ(*again, (std::vector<int>{1, 1, 1}));
}

}  // namespace
}  // namespace engine

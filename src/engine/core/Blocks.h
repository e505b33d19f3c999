#pragma once

#include <cstddef>
#include <new>

namespace engine::blocks {

/// Memory for the small things that are made and dropped again and again while the program idles: a task's frame and
/// outcome, a callback's closure, a timer, the shared counts that hold them. A block that is given back is kept for
/// the next one of its size class on the thread that gave it back, so a steady rhythm of work stops reaching the heap.
/// A block past the largest class is the heap's. Under AddressSanitizer a kept block is poisoned until it is taken
/// again, so a use after it was given back is still caught.
void* Take(std::size_t size);
void Give(void* block, std::size_t size) noexcept;

/// An allocator over the blocks, for `std::allocate_shared`, a `shared_ptr`'s count and containers.
template <class T>
struct Allocator {
  using value_type = T;
  Allocator() = default;
  template <class U>
  Allocator(const Allocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(Take(n * sizeof(T))); }
  void deallocate(T* block, std::size_t n) noexcept { Give(block, n * sizeof(T)); }
  template <class U>
  bool operator==(const Allocator<U>&) const noexcept {
    return true;
  }
};

/// A base whose objects live in blocks: `new` and `delete` of the class and of those derived from it take and give
/// them. A class with a virtual destructor gives back the size of what is deleted.
struct InBlocks {
  static void* operator new(std::size_t size) { return Take(size); }
  static void operator delete(void* block, std::size_t size) noexcept { Give(block, size); }
};

}  // namespace engine::blocks

#include "engine/core/Blocks.h"

#include <array>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_BLOCKS_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_BLOCKS_ASAN 1
#endif
#ifdef ENGINE_BLOCKS_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace engine::blocks {
namespace {

constexpr std::size_t kStep = 16;
constexpr std::size_t kLargest = 1024;
constexpr std::size_t kClasses = kLargest / kStep;
// What one class keeps at most; more goes back to the heap, so that blocks taken on one thread and given back on
// another do not pile up there.
constexpr int kMostKept = 256;

struct Free {
  Free* next;
};

// The blocks kept on this thread, by size class; they go back to the heap when the thread ends.
struct Kept {
  std::array<Free*, kClasses> heads{};
  std::array<int, kClasses> counts{};
  Kept() = default;
  Kept(const Kept&) = delete;
  Kept& operator=(const Kept&) = delete;
  ~Kept();
};

thread_local Kept kept;
// Set once the thread's blocks went back: what is given after that (by a static that ends later) goes to the heap.
thread_local bool ended = false;

Kept::~Kept() {
  ended = true;
  for (std::size_t kind = 0; kind < kClasses; ++kind) {
    while (Free* head = heads[kind]) {
#ifdef ENGINE_BLOCKS_ASAN
      ASAN_UNPOISON_MEMORY_REGION(head, (kind + 1) * kStep);
#endif
      heads[kind] = head->next;
      ::operator delete(head);
    }
  }
}

std::size_t ClassOf(std::size_t size) { return (size + kStep - 1) / kStep - 1; }

}  // namespace

void* Take(std::size_t size) {
  if (size == 0) size = 1;
  const std::size_t kind = ClassOf(size);
  // New blocks come from `operator new`, so that what counts the program's allocations counts them.
  if (size > kLargest || ended) return ::operator new(size > kLargest ? size : (kind + 1) * kStep);
  if (Free* head = kept.heads[kind]) {
#ifdef ENGINE_BLOCKS_ASAN
    ASAN_UNPOISON_MEMORY_REGION(head, (kind + 1) * kStep);
#endif
    kept.heads[kind] = head->next;
    --kept.counts[kind];
    return head;
  }
  return ::operator new((kind + 1) * kStep);
}

void Give(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (size == 0) size = 1;
  const std::size_t kind = ClassOf(size);
  if (size > kLargest || ended || kept.counts[kind] >= kMostKept) return ::operator delete(block);
  ++kept.counts[kind];
  auto* free = static_cast<Free*>(block);
  free->next = kept.heads[kind];
  kept.heads[kind] = free;
#ifdef ENGINE_BLOCKS_ASAN
  ASAN_POISON_MEMORY_REGION(block, (kind + 1) * kStep);
#endif
}

}  // namespace engine::blocks

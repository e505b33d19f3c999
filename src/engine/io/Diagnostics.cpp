/*
 * Reads the calling thread's stack through backtrace, to a depth of 64 frames, and its kernel
 * thread id through gettid.
 */
#include "engine/io/Diagnostics.h"

#include <execinfo.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace engine::Diagnostics {

std::string CallStack() {
  constexpr int kMaxFrames = 64;
  void* frames[kMaxFrames];
  const int count = backtrace(frames, kMaxFrames);
  const std::unique_ptr<char*[], void (*)(void*)> lines(backtrace_symbols(frames, count), std::free);
  std::string text;
  // Frame 0 is this function, so it is skipped; if the symbols cannot be allocated the text stays
  // empty.
  for (int i = 1; lines && i < count; ++i) text.append(lines[i]).append("\n");
  return text;
}

std::int64_t NativeThreadId() { return gettid(); }

}  // namespace engine::Diagnostics

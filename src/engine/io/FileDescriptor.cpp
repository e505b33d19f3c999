/*
 * Closes an owned descriptor and writes whole buffers through it, carrying on after short writes
 * and interrupting signals.
 */
#include "engine/io/FileDescriptor.h"

#include <unistd.h>

#include <cerrno>

namespace engine {

FileDescriptor::~FileDescriptor() {
  if (descriptor_ >= 0) close(descriptor_);
}

bool FileDescriptor::WriteAll(ByteView bytes) const {
  while (!bytes.empty()) {
    const ssize_t count = write(descriptor_, bytes.data(), bytes.size());
    if (count >= 0) {
      // If 3 of 10 bytes were taken, the last 7 go into the next round.
      bytes = bytes.subspan(static_cast<size_t>(count));
    } else if (errno != EINTR) {
      return false;
    }
  }
  return true;
}

}  // namespace engine

#pragma once

#include "engine/io/Bytes.h"

namespace engine {

/// Owns a descriptor of the operating system; a negative one is none.
class FileDescriptor {
 public:
  explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor();

  explicit operator bool() const { return descriptor_ >= 0; }
  int Get() const { return descriptor_; }
  /// False leaves the reason in errno.
  [[nodiscard]] bool WriteAll(ByteView bytes) const;

 private:
  int descriptor_;
};

}  // namespace engine

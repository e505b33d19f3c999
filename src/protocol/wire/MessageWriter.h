#pragma once

#include "protocol/wire/GeneratedMessage.h"

namespace proto {

// Measures a message once, nested records included, and writes it. The message must not change in between.
class MessageWriter {
 public:
  explicit MessageWriter(MessageView message);

  int Size() const { return size_; }
  void WriteTo(CodedOutputStream& output) const;
  // Throws unless the message fills `buffer` exactly.
  void Fill(std::span<uint8_t> buffer) const;

 private:
  MessageView message_;
  std::vector<int> lengths_;  // Of each nested record and packed list, in the order of writing.
  int size_;
};

}  // namespace proto

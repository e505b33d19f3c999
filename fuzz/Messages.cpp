// The first two bytes pick a message id and the rest is its body. What parses must encode to a stable form.

#include <cstdlib>

#include "protocol/MessageHub.h"
#include "protocol/wire/WireFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace proto;
  if (size < 2) return 0;
  const auto entries = MessageHub::Entries();
  const IMessage message = MessageHub::CreateMessage(entries[(data[0] << 8 | data[1]) % entries.size()].id);
  if (!message) return 0;
  try {
    message.MergeFrom(ByteView(data + 2, size - 2));
  } catch (const InvalidProtocolBufferException&) {
    return 0;
  }
  MessageHub::NetworkMsgToString(message);
  const Bytes encoded = message.ToByteArray();
  message.MergeFrom(encoded);
  if (message.ToByteArray() != encoded) std::abort();
  return 0;
}

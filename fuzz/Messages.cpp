// The first two bytes pick what to parse: a message id as the connection gets it, or any record, table row or table
// file as the bare files hold them. The rest is the body. What parses must encode to a stable form.

#include <cstdlib>

#include "protocol/MessageHub.h"
#include "protocol/wire/WireFormat.h"

namespace {

proto::IMessage Pick(size_t choice) {
  using namespace proto;
  const auto entries = MessageHub::Entries();
  const auto records = AllMessageTypes();
  const auto tables = tables::AllMessageTypes();
  choice %= entries.size() + records.size() + tables.size();
  if (choice < entries.size()) return MessageHub::CreateMessage(entries[choice].id);
  choice -= entries.size();
  const MessageType& type = choice < records.size() ? *records[choice] : *tables[choice - records.size()];
  return {type, type.New()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace proto;
  if (size < 2) return 0;
  const IMessage message = Pick(data[0] << 8 | data[1]);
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

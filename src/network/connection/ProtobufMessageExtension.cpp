/*
 * Packs a message id and body into one buffer and parses them back, taking the message class from
 * the id.
 */
#include "network/connection/ProtobufMessageExtension.h"

#include "common/net/NetBufferExtension.h"
#include "protocol/MessageHub.h"
#include "protocol/wire/MessageWriter.h"

namespace game::ProtobufMessageExtension {

void WriteMessage(std::span<uint8_t> packet, int16_t msgId, const proto::MessageWriter& body) {
  int offset = 0;
  NetBufferExtension::WriteInt16(packet, offset, msgId);
  body.Fill(packet.subspan(offset));
}

Packet ReadMessage(engine::ByteView packet) {
  const int16_t msgId = NetBufferExtension::ReadInt16At(packet, 0);
  proto::IMessage message = proto::MessageHub::CreateMessage(msgId);
  // For an id without a class the body stays unparsed and the id is still returned, so this is no
  // error.
  if (message) message.MergeFrom(packet.subspan(HeaderLength));
  return {msgId, std::move(message)};
}

}  // namespace game::ProtobufMessageExtension

#pragma once

#include "protocol/wire/GeneratedMessage.h"

namespace proto {
class MessageWriter;
}

// A packet is a big-endian 16-bit message id and the message's body.
namespace game::ProtobufMessageExtension {

inline constexpr int HeaderLength = 2;

// `packet` must have exactly the room that id and body need.
void WriteMessage(std::span<uint8_t> packet, int16_t msgId, const proto::MessageWriter& body);

struct Packet {
  int16_t msgId;
  proto::IMessage message;  // None for an id that has no class.
};
// Throws for a malformed body.
Packet ReadMessage(engine::ByteView packet);

}  // namespace game::ProtobufMessageExtension

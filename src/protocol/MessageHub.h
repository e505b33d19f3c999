#pragma once

#include <functional>

#include "protocol/wire/GeneratedMessage.h"

// Ties every message to its id. The table comes from MessageIds.txt and never changes, so any thread may read it.
// What neither the table nor a hook knows gives -1, an empty text or none, and a warning.
namespace proto::MessageHub {

inline constexpr std::string_view ProtoNameSpace = "Zorv.Protocol.Game";

struct Entry {
  int16_t id;
  bool fromServer;
  const MessageType* type;  // Null for the few ids that have no class.
};

// Set by the patch module, before there is a connection, for the ids that only it knows.
extern std::function<std::string(int16_t id)> HotFixMsgIdToString;
extern std::function<IMessage(int16_t id)> HotFixCreateMessage;
extern std::function<std::string(MessageView message)> HotFixMsgToString;

void Init();

std::span<const Entry> Entries();
engine::Maybe<const Entry> Find(int16_t id);

bool IsNativeMsgId(int16_t id);
bool IsNativeMsg(const MessageType& type);

int16_t MsgTypeToId(const MessageType& type);
int16_t MsgTypeToId(MessageView message);
template <class T>
int16_t MsgTypeToId() {
  return MsgTypeToId(T::kMessageType);
}

std::string MsgIdToString(int16_t id);
std::string NetworkMsgToString(MessageView message);
// Always a new object, never a pooled one.
IMessage CreateMessage(int16_t id);

}  // namespace proto::MessageHub

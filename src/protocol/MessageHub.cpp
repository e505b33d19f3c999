/*
 * Translates between message ids, types, texts and new message objects. Ids are looked up in the
 * built-in table first, and a hook is asked only for what the table or the type's id does not
 * cover. If the hook is unset or has no answer, the caller gets the fallback value and a warning
 * is logged.
 */
#include "protocol/MessageHub.h"

#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/scene/FrameLoop.h"
#include "protocol/wire/Dumper.h"

namespace proto::MessageHub {
namespace {

// Built on first use, which the language makes safe across threads. The map holds pointers into
// the span from Entries, so that storage must stay in place.
const std::unordered_map<int16_t, const Entry*>& EntriesById() {
  static const auto entries = [] {
    std::unordered_map<int16_t, const Entry*> byId;
    for (const Entry& entry : Entries()) byId[entry.id] = &entry;
    return byId;
  }();
  return entries;
}

// Off the main thread the text moves into a posted task, because the caller's string will be gone
// when it runs.
void Warn(std::string text) {
  if (engine::FrameLoop::IsMainThread()) return engine::Log::Warning(text);
  engine::FrameLoop::Post([text = std::move(text)] { engine::Log::Warning(text); });
}

}  // namespace

std::function<std::string(int16_t)> HotFixMsgIdToString;
std::function<IMessage(int16_t)> HotFixCreateMessage;
std::function<std::string(MessageView)> HotFixMsgToString;

void Init() {
  // Builds the map now instead of during the first lookup.
  EntriesById();
  engine::OnReset([] {
    HotFixMsgIdToString = nullptr;
    HotFixCreateMessage = nullptr;
    HotFixMsgToString = nullptr;
  });
}

engine::Maybe<const Entry> Find(int16_t id) {
  const auto found = EntriesById().find(id);
  return found == EntriesById().end() ? nullptr : found->second;
}

bool IsNativeMsgId(int16_t id) { return static_cast<bool>(Find(id)); }

// A negative id marks a type that the table does not cover.
bool IsNativeMsg(const MessageType& type) { return type.id >= 0; }

int16_t MsgTypeToId(const MessageType& type) {
  if (!IsNativeMsg(type)) Warn("MsgTypeToId unknown message type:" + type.FullName());
  return type.id;
}

int16_t MsgTypeToId(MessageView message) { return MsgTypeToId(message.Type()); }

std::string MsgIdToString(int16_t id) {
  // A table id without a class gives an empty text with no warning, and the hook is not asked.
  if (const auto entry = Find(id)) return entry->type ? std::string(entry->type->name) : "";
  std::string name = HotFixMsgIdToString ? HotFixMsgIdToString(id) : "";
  if (name.empty()) Warn("MsgIdToString unknown msgId:" + std::to_string(id));
  return name;
}

std::string NetworkMsgToString(MessageView message) {
  if (IsNativeMsg(message.Type())) return Dumper::DumpAsString(message);
  std::string text = HotFixMsgToString ? HotFixMsgToString(message) : "";
  if (text.empty()) Warn("NetworkMsgToString unknown msg:" + message.Type().FullName());
  return text;
}

IMessage CreateMessage(int16_t id) {
  // As with names, a table id without a class yields none silently; the hook serves only ids
  // outside the table.
  if (const auto entry = Find(id)) return entry->type ? IMessage(*entry->type, entry->type->New()) : nullptr;
  IMessage message = HotFixCreateMessage ? HotFixCreateMessage(id) : nullptr;
  if (!message) Warn("CreateMessage unknown msgId:" + std::to_string(id));
  return message;
}

}  // namespace proto::MessageHub

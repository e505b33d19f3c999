#pragma once

#include "common/Prelude.h"
#include "protocol/wire/GeneratedMessage.h"

// State that only this device keeps: one message of each class for each account.
namespace game::ProtobufLocalDoc {

// The current account's user id; "default" until one has signed in.
const std::string& DocID();
void SetDocID(std::string id);

// Creates the account's folder, or throws.
std::string GetFilePath(const MessageType& type);

// A missing file gives the defaults. A damaged one is logged, and gives what could be read of it.
IMessage Load(const MessageType& type);
template <class T>
Ptr<T> Load() {
  return Load(T::kMessageType).template As<T>();
}

// A failure to write is logged and leaves the earlier file as it was.
void Save(MessageView message);

}  // namespace game::ProtobufLocalDoc

namespace game {

// Makes one file or folder name of an id from outside. Ordinary ids stay as they are, and no two give the same name.
std::string EscapeFileName(std::string_view id);

}  // namespace game

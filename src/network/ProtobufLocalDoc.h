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
// The same in the folder of `docId`, for state that the device keeps whoever signs in.
std::string GetFilePath(const MessageType& type, std::string_view docId);

// A missing file gives the defaults. A damaged one is logged, and gives what could be read of it.
IMessage Load(const MessageType& type);
IMessage Load(const MessageType& type, std::string_view docId);
template <class T>
Ptr<T> Load() {
  return Load(T::kMessageType).template As<T>();
}
template <class T>
Ptr<T> Load(std::string_view docId) {
  return Load(T::kMessageType, docId).template As<T>();
}

// A failure to write is logged and leaves the earlier file as it was.
void Save(MessageView message);
void Save(MessageView message, std::string_view docId);

}  // namespace game::ProtobufLocalDoc

namespace game {

// Makes one file or folder name of an id from outside. Ordinary ids stay as they are, and no two give the same name.
std::string EscapeFileName(std::string_view id);

}  // namespace game

/*
 * Keeps each message class in a file of its own, inside a folder per account id. Load and Save
 * share GetFilePath, and the overloads without an id use the current account's.
 */
#include "network/ProtobufLocalDoc.h"

#include "engine/io/Files.h"
#include "engine/io/Folders.h"

namespace game {
namespace {

struct Account {
  std::string docId = "default";
};
Resettable<Account> account;

}  // namespace

std::string EscapeFileName(std::string_view id) {
  // No other id gives a bare "%", since an escape always adds two digits.
  if (id.empty()) return "%";
  // Alone, these name the current or parent folder, so their dots are escaped: ".." becomes
  // "%2E%2E", while "a.b" stays.
  const bool namesAnotherFolder = id == "." || id == "..";
  std::string name;
  for (const unsigned char c : id) {
    // Escaping "%" itself keeps names distinct: "a/b" gives "a%2Fb", and "a%2Fb" gives "a%252Fb".
    if (namesAnotherFolder || c < ' ' || c == '/' || c == '\\' || c == '%') {
      name += fmt::format("%{:02X}", c);
    } else {
      name += static_cast<char>(c);
    }
  }
  return name;
}

const std::string& ProtobufLocalDoc::DocID() { return account->docId; }

void ProtobufLocalDoc::SetDocID(std::string id) { account->docId = std::move(id); }

std::string ProtobufLocalDoc::GetFilePath(const MessageType& type) { return GetFilePath(type, DocID()); }

std::string ProtobufLocalDoc::GetFilePath(const MessageType& type, std::string_view docId) {
  const std::string folder = Folders::PersistentData() + "/ProtobufLocalDoc/" + EscapeFileName(docId);
  Files::CreateFolder(folder);
  return fmt::format("{}/{}.bytes", folder, type.name);
}

IMessage ProtobufLocalDoc::Load(const MessageType& type) { return Load(type, DocID()); }

IMessage ProtobufLocalDoc::Load(const MessageType& type, std::string_view docId) {
  const std::string path = GetFilePath(type, docId);
  IMessage message(type, type.New());
  try {
    if (Files::Exists(path)) message.MergeFrom(Files::ReadAllBytes(path));
  } catch (const Error& error) {
    Log::Error("ProtobufLocalDoc::Load {} {}", path, error.what());
  }
  return message;
}

void ProtobufLocalDoc::Save(MessageView message) { Save(message, DocID()); }

void ProtobufLocalDoc::Save(MessageView message, std::string_view docId) {
  // Outside the try, so a folder that cannot be created throws to the caller, while a failed write
  // is only logged.
  const std::string path = GetFilePath(message.Type(), docId);
  const Bytes bytes = message.ToByteArray();
  try {
    Files::WriteAllBytes(path, bytes);
  } catch (const Error& error) {
    Log::Error("ProtobufLocalDoc::Save {} {}", path, error.what());
  }
}

}  // namespace game

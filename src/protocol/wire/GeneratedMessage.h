#pragma once

#include "engine/core/List.h"
#include "engine/core/Ptr.h"
#include "protocol/wire/ByteString.h"
#include "protocol/wire/MessageType.h"

namespace proto {

class CodedInputStream;
class CodedOutputStream;
struct GeneratedMessage;

template <class T>
using RepeatedField = engine::List<T>;

template <class T>
concept Generated = std::is_base_of_v<GeneratedMessage, T>;

// A read-only reference to a message of any class, for parameters. It does not keep the message alive.
class MessageView {
 public:
  MessageView(const MessageType& type, const void* object) : type_(&type), object_(object) {}
  template <Generated T>
  MessageView(const T& message) : MessageView(T::kMessageType, static_cast<const T::GeneratedClass*>(&message)) {}
  template <Generated T>
  MessageView(const engine::Ptr<T>& message) : MessageView(*message) {}

  const MessageType& Type() const { return *type_; }
  const void* Address() const { return object_; }

  int CalculateSize() const;
  void WriteTo(CodedOutputStream& output) const;
  Bytes ToByteArray() const;
  std::string ToString() const;

 private:
  const MessageType* type_;
  const void* object_;
};

// Shares a message of any class, or is none. Using none throws.
class IMessage {
 public:
  IMessage() = default;
  IMessage(std::nullptr_t) {}
  IMessage(const MessageType& type, std::shared_ptr<void> object) : type_(&type), object_(std::move(object)) {}
  template <Generated T>
  IMessage(const engine::Ptr<T>& message)
      : IMessage(T::kMessageType, std::shared_ptr<typename T::GeneratedClass>(message.Shared())) {}

  explicit operator bool() const { return object_ != nullptr; }
  const MessageType& Type() const { return View().Type(); }
  MessageView View() const;
  operator MessageView() const { return View(); }

  // None unless the message is a T.
  template <class T>
  engine::Ptr<T> As() const {
    if (type_ != &T::kMessageType) return nullptr;
    return std::static_pointer_cast<T>(object_);
  }

  void MergeFrom(CodedInputStream& input) const;
  void MergeFrom(ByteView bytes) const;
  void WriteTo(CodedOutputStream& output) const { View().WriteTo(output); }
  int CalculateSize() const { return View().CalculateSize(); }
  Bytes ToByteArray() const { return View().ToByteArray(); }

 private:
  const MessageType* type_ = nullptr;
  std::shared_ptr<void> object_;
};

// Resets `object`, then reads into it. After a failure it holds the fields read so far.
void MergeMessage(const MessageType& type, void* object, CodedInputStream& input);
void MergeMessage(const MessageType& type, void* object, ByteView bytes);
// Reads into an object from the message pool.
IMessage ParseMessage(const MessageType& type, ByteView bytes);

// The base of every generated class. It has no state and nothing virtual, so they stay aggregates.
struct GeneratedMessage {
  // Despite its name this replaces the content: whatever the input lacks is back at its default.
  template <class T>
  void MergeFrom(this T& self, ByteView bytes) {
    MergeMessage(T::kMessageType, static_cast<T::GeneratedClass*>(&self), bytes);
  }
  template <class T>
  void MergeFrom(this T& self, CodedInputStream& input) {
    MergeMessage(T::kMessageType, static_cast<T::GeneratedClass*>(&self), input);
  }
  // Deep copies. An ordinary copy shares the nested records.
  void MergeFromOtherMsg(this auto& self, MessageView other) { self.MergeFrom(other.ToByteArray()); }
  template <class T>
  engine::Ptr<typename T::GeneratedClass> Clone(this const T& self) {
    return ParseMessage(T::kMessageType, self.ToByteArray()).template As<typename T::GeneratedClass>();
  }

  int CalculateSize(this const auto& self) { return MessageView(self).CalculateSize(); }
  void WriteTo(this const auto& self, CodedOutputStream& output) { MessageView(self).WriteTo(output); }
  Bytes ToByteArray(this const auto& self) { return MessageView(self).ToByteArray(); }
  std::string ToString(this const auto& self) { return MessageView(self).ToString(); }
};

template <class T>
struct MessageParser {
  engine::Ptr<T> ParseFrom(ByteView bytes) const { return ParseMessage(T::kMessageType, bytes).template As<T>(); }
};

}  // namespace proto

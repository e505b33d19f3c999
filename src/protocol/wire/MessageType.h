#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// What the schema compiler records of each class. One codec walks these tables, so generated code holds no logic.
namespace proto {

struct MessageType;

struct EnumType {
  struct Value {
    int32_t number;
    std::string_view name;
  };

  // A value without a name gives its number.
  std::string NameOf(int32_t number) const;
  std::optional<int32_t> Find(std::string_view name) const;

  std::span<const Value> values;
};

template <class Enum>
std::string EnumName(Enum value) {
  return EnumTypeOf(value).NameOf(static_cast<int32_t>(value));
}

template <class Enum>
std::optional<Enum> ParseEnumName(std::string_view name) {
  const std::optional<int32_t> number = EnumTypeOf(Enum{}).Find(name);
  return number ? std::optional(static_cast<Enum>(*number)) : std::nullopt;
}

// Access to a member of type Ptr<T>, RepeatedField<Ptr<T>> or RepeatedField<Enum> for code that does not know T.
struct RecordSlot {
  const void* (*get)(const void* member);
  std::shared_ptr<void> (*exchange)(void* member, std::shared_ptr<void> record);
};

struct RecordList {
  size_t (*size)(const void* member);
  const void* (*get)(const void* member, size_t index);
  std::shared_ptr<void> (*take)(void* member, size_t index);
  void (*add)(void* member, std::shared_ptr<void> record);
  void (*clear)(void* member);
};

struct EnumList {
  size_t (*size)(const void* member);
  int32_t (*get)(const void* member, size_t index);
  void (*add)(void* member, int32_t value);
  void (*clear)(void* member);
};

enum class FieldKind : uint8_t { Int32, Int64, Bool, Float, String, Bytes, Enum, Message };

struct FieldCodec {
  const char* name = nullptr;
  uint16_t number = 0;
  uint16_t offset = 0;
  FieldKind kind = FieldKind::Int32;
  bool repeated = false;
  bool secret = false;  // Left out of dumps.
  const EnumType* enumeration = nullptr;
  const MessageType* message = nullptr;
  const RecordSlot* record = nullptr;
  const RecordList* records = nullptr;
  const EnumList* enums = nullptr;
};

struct MessageType {
  std::string FullName() const;
  // A new object with every field at its default.
  std::shared_ptr<void> New() const;

  std::string_view package;
  std::string_view name;
  int16_t id = -1;                     // -1 for a class that is not in the id table.
  std::span<const FieldCodec> fields;  // By rising number.
  std::shared_ptr<void> (*make)() = nullptr;
};

std::span<const MessageType* const> AllMessageTypes();

}  // namespace proto

namespace tables {
std::span<const proto::MessageType* const> AllMessageTypes();
}

#pragma once

#include <cstring>

#include "protocol/wire/GeneratedMessage.h"
#include "protocol/wire/WireFormat.h"

// Shared by the reader, the writer and the dumper.
namespace proto {

template <class T>
T& MemberAs(void* member) {
  return *static_cast<T*>(member);
}

// The wire type of one value. Lists of numbers are also sent packed, as one length-delimited run.
constexpr WireType WireTypeOf(FieldKind kind) {
  switch (kind) {
    case FieldKind::Float: return WireType::Fixed32;
    case FieldKind::String:
    case FieldKind::Bytes:
    case FieldKind::Message: return WireType::LengthDelimited;
    default: return WireType::Varint;
  }
}

// Calls `visit` with the field's value, or with each element of a list: an int32_t (enums too), int64_t, bool, float,
// std::string, ByteString, or a MessageView whose address is null for an absent record.
[[gnu::always_inline]] inline void ForEachValue(const FieldCodec& field, const void* object, auto&& visit) {
  const void* member = static_cast<const std::byte*>(object) + field.offset;
  auto plain = [&]<class T> [[gnu::always_inline]] (std::type_identity<T>) {
    if (!field.repeated) return visit(*static_cast<const T*>(member));
    for (const T& element : *static_cast<const RepeatedField<T>*>(member)) visit(element);
  };
  switch (field.kind) {
    case FieldKind::Int32: return plain(std::type_identity<int32_t>{});
    case FieldKind::Int64: return plain(std::type_identity<int64_t>{});
    case FieldKind::Float: return plain(std::type_identity<float>{});
    case FieldKind::String: return plain(std::type_identity<std::string>{});
    case FieldKind::Bytes: return plain(std::type_identity<ByteString>{});
    case FieldKind::Bool: return visit(*static_cast<const bool*>(member));
    case FieldKind::Enum:
      if (!field.repeated) {
        int32_t value = 0;
        std::memcpy(&value, member, sizeof value);
        return visit(value);
      }
      for (size_t i = 0, size = field.enums->size(member); i < size; ++i) visit(field.enums->get(member, i));
      return;
    case FieldKind::Message:
      if (!field.repeated) return visit(MessageView(*field.message, field.record->get(member)));
      for (size_t i = 0, size = field.records->size(member); i < size; ++i) {
        visit(MessageView(*field.message, field.records->get(member, i)));
      }
      return;
  }
}

}  // namespace proto

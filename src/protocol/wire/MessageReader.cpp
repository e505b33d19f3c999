/*
 * Decodes wire bytes into objects by walking the field tables of their types. An object is first
 * reset, which offers its nested records to the message pool; ReadFields then matches each tag to
 * a field and stores the value, and nested records recurse through ReadRecord. Pooled records come
 * with old content, so EmptyRecord resets them before use. A field missing from the input
 * therefore ends at its default.
 */
#include <algorithm>

#include "protocol/wire/CodedInputStream.h"
#include "protocol/wire/FieldValues.h"
#include "protocol/wire/MessagePool.h"

namespace proto {
namespace {

void* MemberOf(void* object, const FieldCodec& field) { return static_cast<std::byte*>(object) + field.offset; }

template <class T>
void ClearPlain(const FieldCodec& field, void* member) {
  if (field.repeated) return MemberAs<RepeatedField<T>>(member).clear();
  MemberAs<T>(member) = T{};
}

void Clear(const FieldCodec& field, void* member) {
  switch (field.kind) {
    case FieldKind::Int32: return ClearPlain<int32_t>(field, member);
    case FieldKind::Int64: return ClearPlain<int64_t>(field, member);
    case FieldKind::Float: return ClearPlain<float>(field, member);
    case FieldKind::String: return ClearPlain<std::string>(field, member);
    case FieldKind::Bytes: return ClearPlain<ByteString>(field, member);
    case FieldKind::Bool: MemberAs<bool>(member) = false; return;
    case FieldKind::Enum:
      if (field.repeated) return field.enums->clear(member);
      std::memset(member, 0, sizeof(int32_t));
      return;
    case FieldKind::Message:
      MessagePool& pool = MessagePool::Instance();
      // An absent record gives null, which the pool ignores. The record's own fields stay as they
      // are until EmptyRecord resets it for reuse.
      if (!field.repeated) return pool.Recycle(*field.message, field.record->exchange(member, nullptr));
      // Each take leaves a null slot, so the size holds during the loop and `clear` removes the
      // slots after it.
      for (size_t i = 0, size = field.records->size(member); i < size; ++i) {
        pool.Recycle(*field.message, field.records->take(member, i));
      }
      return field.records->clear(member);
  }
}

void Reset(const MessageType& type, void* object) {
  for (const FieldCodec& field : type.fields) Clear(field, MemberOf(object, field));
}

std::shared_ptr<void> EmptyRecord(const MessageType& type) {
  std::shared_ptr<void> record = MessagePool::Instance().TryFetch(type);
  if (!record) return type.New();
  Reset(type, record.get());
  return record;
}

void ReadFields(const MessageType& type, void* object, CodedInputStream& input);

// Lists grow while single fields are overwritten, so the last of several values wins.
template <class T>
void Store(const FieldCodec& field, void* member, T&& value) {
  if (field.repeated) return MemberAs<RepeatedField<T>>(member).push_back(std::forward<T>(value));
  MemberAs<T>(member) = std::forward<T>(value);
}

void ReadRecord(const FieldCodec& field, void* member, CodedInputStream& input) {
  input.ReadMessage([&] {
    std::shared_ptr<void> record = EmptyRecord(*field.message);
    void* object = record.get();
    if (field.repeated) {
      ReadFields(*field.message, object, input);
      // Added only once it is read in full: a failure inside leaves the list without it.
      field.records->add(member, std::move(record));
    } else {
      // Attached before reading, so a failure leaves the part read so far in place. A second
      // occurrence of the field replaces the first record rather than merging with it.
      field.record->exchange(member, std::move(record));
      ReadFields(*field.message, object, input);
    }
  });
}

[[gnu::always_inline]] inline void ReadValue(const FieldCodec& field, void* member, CodedInputStream& input) {
  switch (field.kind) {
    case FieldKind::Int32: return Store(field, member, input.ReadInt32());
    case FieldKind::Int64: return Store(field, member, input.ReadInt64());
    case FieldKind::Float: return Store(field, member, input.ReadFloat());
    case FieldKind::String: return Store(field, member, input.ReadString());
    case FieldKind::Bytes: return Store(field, member, input.ReadBytes());
    case FieldKind::Bool: MemberAs<bool>(member) = input.ReadBool(); return;
    case FieldKind::Message: return ReadRecord(field, member, input);
    case FieldKind::Enum:
      const int32_t value = input.ReadEnum();
      if (field.repeated) return field.enums->add(member, value);
      std::memcpy(member, &value, sizeof value);
      return;
  }
}

// Reads elements until the run's length is used up. A length of 3 with the bytes 01 96 01 appends
// 1 and 150 to an Int32 list.
void ReadPacked(const FieldCodec& field, void* member, CodedInputStream& input) {
  const CodedInputStream::Limit outer = input.PushLimit(input.ReadLength());
  while (!input.ReachedLimit()) ReadValue(field, member, input);
  input.PopLimit(outer);
}

// The direct index is only a guess, checked against the stored number. With fields 1, 2 and 5,
// number 5 misses it and the binary search finds it, which needs the table sorted. Number 0 wraps
// around to a huge index and ends as null.
const FieldCodec* FindField(std::span<const FieldCodec> fields, uint32_t number) {
  // Most classes number their fields from 1 without gaps.
  if (number - 1 < fields.size() && fields[number - 1].number == number) return &fields[number - 1];
  const auto found = std::ranges::lower_bound(fields, number, {}, &FieldCodec::number);
  return found != fields.end() && found->number == number ? &*found : nullptr;
}

void ReadFields(const MessageType& type, void* object, CodedInputStream& input) {
  while (const uint32_t tag = input.ReadTag()) {
    const FieldCodec* field = FindField(type.fields, TagFieldNumber(tag));
    // A known field with an unexpected wire type is skipped like an unknown one, except that a
    // number list takes both forms: one value per tag here, or a packed run below.
    if (field && TagWireType(tag) == WireTypeOf(field->kind)) {
      // Most fields are single numbers; a plain branch for them predicts better than the jump table.
      if (field->kind == FieldKind::Int32 && !field->repeated) {
        MemberAs<int32_t>(MemberOf(object, *field)) = input.ReadInt32();
      } else if (field->kind == FieldKind::Int64 && !field->repeated) {
        MemberAs<int64_t>(MemberOf(object, *field)) = input.ReadInt64();
      } else {
        ReadValue(*field, MemberOf(object, *field), input);
      }
    } else if (field && field->repeated && TagWireType(tag) == WireType::LengthDelimited) {
      ReadPacked(*field, MemberOf(object, *field), input);
    } else {
      input.SkipLastField();
    }
  }
}

}  // namespace

void MergeMessage(const MessageType& type, void* object, CodedInputStream& input) {
  Reset(type, object);
  ReadFields(type, object, input);
}

// Each parse has a reader of its own, which costs nothing, so parses on different threads need no lock.
void MergeMessage(const MessageType& type, void* object, ByteView bytes) {
  CodedInputStream input(bytes);
  MergeMessage(type, object, input);
}

// EmptyRecord has already reset the object, so the fields are read directly; MergeMessage would
// reset it again.
IMessage ParseMessage(const MessageType& type, ByteView bytes) {
  std::shared_ptr<void> object = EmptyRecord(type);
  CodedInputStream input(bytes);
  ReadFields(type, object.get(), input);
  return {type, std::move(object)};
}

}  // namespace proto

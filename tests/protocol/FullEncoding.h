/*
 * Builds wire bytes from a class's field table alone, without an object of the class. Numbers are
 * gathered per field and written packed if the field is a list, while strings, bytes and records
 * are written one by one. One counter runs through all nested records, so integers of different
 * fields differ and none is zero, a value the writer would leave out.
 */
#pragma once

#include "protocol/wire/CodedOutputStream.h"
#include "protocol/wire/FieldValues.h"

namespace proto {

// An encoding in which every field of the class, and of its records, has a value of its own.
inline Bytes FullEncoding(const MessageType& type, int depth, int& counter) {
  Bytes bytes;
  auto append = [](Bytes& target, size_t size, auto write) {
    // The span is taken after the resize, which may move the storage, and covers just the new
    // bytes.
    target.resize(target.size() + size);
    CodedOutputStream output(std::span(target).last(size));
    write(output);
  };
  auto varint = [&](Bytes& target, int64_t value) {
    append(target, CodedOutputStream::ComputeInt64Size(value), [&](auto& output) { output.WriteInt64(value); });
  };
  auto delimited = [&](const FieldCodec& field, ByteView body) {
    varint(bytes, MakeTag(field.number, WireType::LengthDelimited));
    append(bytes, CodedOutputStream::ComputeBytesSize(body), [&](auto& output) { output.WriteBytes(body); });
  };

  for (const FieldCodec& field : type.fields) {
    Bytes numbers;
    for (int i = 0; i < (field.repeated ? 2 : 1); ++i) {
      const int value = ++counter;
      switch (field.kind) {
        case FieldKind::Bool: varint(numbers, 1); break;
        case FieldKind::Int32:
        case FieldKind::Enum: varint(numbers, value % 3 == 0 ? -value : value); break;
        // 1 becomes 8589934592, which a cut to 32 bits would turn into 0.
        case FieldKind::Int64: varint(numbers, int64_t{value} << 33); break;
        case FieldKind::Float: append(numbers, 4, [&](auto& output) { output.WriteFloat(value + 0.5f); }); break;
        case FieldKind::String:
        // The second item of a list is empty, to show that it is not dropped.
        case FieldKind::Bytes: delimited(field, engine::AsBytes(i == 1 ? "" : "\u00E9" + std::to_string(value))); break;
        case FieldKind::Message:
          // From depth 4 on a nested record stays empty, which ends the recursion for classes that
          // contain themselves.
          delimited(field, depth < 4 ? FullEncoding(*field.message, depth + 1, counter) : Bytes{});
      }
    }
    // Still empty for strings, bytes and records, which are already written.
    if (numbers.empty()) continue;
    if (field.repeated) {
      delimited(field, numbers);
    } else {
      varint(bytes, MakeTag(field.number, WireTypeOf(field.kind)));
      bytes.insert(bytes.end(), numbers.begin(), numbers.end());
    }
  }
  return bytes;
}

inline Bytes FullEncoding(const MessageType& type) {
  int counter = 0;
  return FullEncoding(type, 0, counter);
}

}  // namespace proto

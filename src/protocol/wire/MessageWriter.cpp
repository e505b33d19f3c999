/*
 * Encodes messages in two passes, because a nested record or packed list is preceded by its
 * length, which is known only after its content is measured. Measurer walks the fields and stores
 * each such length in `lengths_`; Emitter walks them again in the same order and takes the lengths
 * one by one. Both must visit and skip the same fields, or lengths go to the wrong records.
 */
#include "protocol/wire/MessageWriter.h"

#include "protocol/wire/CodedOutputStream.h"
#include "protocol/wire/FieldValues.h"

namespace proto {
namespace {

using Out = CodedOutputStream;

template <class T>
bool IsDefault(const T& value) {
  if constexpr (std::is_same_v<T, MessageView>) {
    return value.Address() == nullptr;
  } else if constexpr (std::is_same_v<T, ByteString>) {
    return value.IsEmpty();
  } else if constexpr (std::is_same_v<T, std::string>) {
    return value.empty();
  } else {
    return value == 0;
  }
}

bool IsPacked(const FieldCodec& field) { return field.repeated && WireTypeOf(field.kind) != WireType::LengthDelimited; }

// A tag is the number shifted left by 3 plus the wire type: field 15 stays within 127 and fits one
// varint byte, field 16 starts at 128 and needs two. Two bytes suffice up to field 2047.
int TagSize(const FieldCodec& field) { return field.number < 16 ? 1 : 2; }

// Most fields are single numbers. A plain branch for them predicts better than the jump table of ForEachValue.
[[gnu::always_inline]] inline bool IsSingleNumber(const FieldCodec& field) {
  return !field.repeated && (field.kind == FieldKind::Int32 || field.kind == FieldKind::Int64);
}

// Widening keeps the sign, so a negative Int32 is encoded as a 64-bit varint of ten bytes.
[[gnu::always_inline]] inline int64_t NumberOf(const FieldCodec& field, const void* object) {
  const void* member = static_cast<const std::byte*>(object) + field.offset;
  return field.kind == FieldKind::Int32 ? *static_cast<const int32_t*>(member) : *static_cast<const int64_t*>(member);
}

class Measurer {
 public:
  explicit Measurer(std::vector<int>& lengths) : lengths_(lengths) {}

  int Fields(MessageView message) {
    int size = 0;
    for (const FieldCodec& field : message.Type().fields) {
      if (IsSingleNumber(field)) {
        if (const int64_t value = NumberOf(field, message.Address())) size += TagSize(field) + Value(value);
        continue;
      }
      if (IsPacked(field)) {
        size += Packed(field, message);
        continue;
      }
      ForEachValue(field, message.Address(), [&] [[gnu::always_inline]] (const auto& value) {
        // List elements count even when empty, since dropping one would shift the rest.
        if (field.repeated || !IsDefault(value)) size += TagSize(field) + Value(value);
      });
    }
    return size;
  }

 private:
  // An Int32 list of 1 and 150 measures 1 + 2 = 3, plus one byte for its length and one for a tag
  // below field 16: 5 in all.
  int Packed(const FieldCodec& field, MessageView message) {
    int length = 0;
    ForEachValue(field, message.Address(), [&] [[gnu::always_inline]] (const auto& value) { length += Value(value); });
    // Pushed even when 0, as Emitter takes one entry per packed list, empty or not.
    lengths_.push_back(length);
    return length == 0 ? 0 : TagSize(field) + Out::ComputeMessageSize(length);
  }

  static int Value(std::integral auto value) { return Out::ComputeInt64Size(value); }
  static int Value(float) { return 4; }
  static int Value(const std::string& text) { return Out::ComputeStringSize(text); }
  static int Value(const ByteString& bytes) { return Out::ComputeBytesSize(bytes); }
  int Value(MessageView record) {
    // Only a null list element gets here; an absent single record was filtered out as default.
    if (!record.Address()) throw engine::ArgumentError("Sequence contained null element");
    // Reserves the outer record's entry before its nested ones are pushed, since Emitter needs the
    // outer length first. An index is kept because the vector may reallocate meanwhile.
    const size_t slot = lengths_.size();
    lengths_.push_back(0);
    const int length = Fields(record);
    lengths_[slot] = length;
    return Out::ComputeMessageSize(length);
  }

  std::vector<int>& lengths_;
};

class Emitter {
 public:
  Emitter(Out& output, const int* lengths) : output_(output), nextLength_(lengths) {}

  void Fields(MessageView message) {
    for (const FieldCodec& field : message.Type().fields) {
      if (IsSingleNumber(field)) {
        if (const int64_t value = NumberOf(field, message.Address())) {
          output_.WriteTag(field.number, WireType::Varint);
          output_.WriteInt64(value);
        }
        continue;
      }
      if (IsPacked(field)) {
        Packed(field, message);
        continue;
      }
      ForEachValue(field, message.Address(), [&] [[gnu::always_inline]] (const auto& value) {
        if (!field.repeated && IsDefault(value)) return;
        output_.WriteTag(field.number, WireTypeOf(field.kind));
        Value(value);
      });
    }
  }

 private:
  void Packed(const FieldCodec& field, MessageView message) {
    // Taken before the empty check, so the following lengths stay aligned.
    const int length = *nextLength_++;
    if (length == 0) return;
    output_.WriteTag(field.number, WireType::LengthDelimited);
    output_.WriteLength(length);
    ForEachValue(field, message.Address(), [&] [[gnu::always_inline]] (const auto& value) { Value(value); });
  }

  void Value(std::integral auto value) { output_.WriteInt64(value); }
  void Value(float value) { output_.WriteFloat(value); }
  void Value(const std::string& text) { output_.WriteString(text); }
  void Value(const ByteString& bytes) { output_.WriteBytes(bytes); }
  void Value(MessageView record) {
    output_.WriteLength(*nextLength_++);
    Fields(record);
  }

  Out& output_;
  const int* nextLength_;
};

}  // namespace

// `lengths_` is declared before `size_`, so it is already constructed when Measurer fills it.
MessageWriter::MessageWriter(MessageView message) : message_(message), size_(Measurer(lengths_).Fields(message)) {}

void MessageWriter::WriteTo(CodedOutputStream& output) const { Emitter(output, lengths_.data()).Fields(message_); }

void MessageWriter::Fill(std::span<uint8_t> buffer) const {
  CodedOutputStream output(buffer);
  WriteTo(output);
  output.CheckNoSpaceLeft();
}

}  // namespace proto

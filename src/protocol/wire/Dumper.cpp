/*
 * Renders a message as text by walking its field table and recursing into nested records.
 * ForEachValue hands each value to DumpValue, which picks the format by the value's C++ type, and
 * everything is appended to one string.
 */
#include "protocol/wire/Dumper.h"

#include <fmt/format.h>

#include "protocol/wire/FieldValues.h"

namespace proto::Dumper {
namespace {

void Dump(std::string& text, MessageView message);

template <class T>
void DumpValue(std::string& text, const FieldCodec& field, const T& value) {
  if constexpr (std::is_same_v<T, MessageView>) {
    Dump(text, value);
  } else if constexpr (std::is_same_v<T, ByteString>) {
    // Goes on to the string branch, so bytes come out quoted as well.
    DumpValue(text, field, value.ToStringUtf8());
  } else if constexpr (std::is_same_v<T, std::string>) {
    text += '"' + value + "\", ";
  } else if constexpr (std::is_same_v<T, bool>) {
    text += value ? "True, " : "False, ";
  } else if constexpr (std::is_same_v<T, int32_t>) {
    // Enums arrive as int32_t too; only the field's enum table tells them from numbers.
    text += (field.enumeration ? field.enumeration->NameOf(value) : std::to_string(value)) + ", ";
  } else {
    text += fmt::format("{}, ", value);
  }
}

void Dump(std::string& text, MessageView message) {
  if (!message.Address()) {
    text += "null,";
    return;
  }
  text.append("<").append(message.Type().name).append(">{");
  for (const FieldCodec& field : message.Type().fields) {
    if (field.secret) continue;
    text.append(field.name).append(field.repeated ? ":[" : ":");
    // Fields at their default are printed too, unlike on the wire; an absent record shows as
    // `null,`.
    ForEachValue(field, message.Address(), [&](const auto& value) { DumpValue(text, field, value); });
    if (field.repeated) text += ']';
  }
  text += '}';
}

}  // namespace

std::string DumpAsString(MessageView message, std::string_view hint) {
  std::string text(hint);
  Dump(text, message);
  return text;
}

}  // namespace proto::Dumper

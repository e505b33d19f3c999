/*
 * Turns template text and markup into field values, and copies reflected fields between objects.
 * ReadRecord matches attributes and child elements to fields by name and hands each to that
 * field's ops; the other readers each deal with one kind of value. Bad input is reported through
 * ThrowBadField as a FormatError, and ReadRecord puts the source line in front of it on the way
 * out.
 */
#include "engine/scene/Fields.h"

#include <charconv>

#include "engine/scene/Reflect.h"
#include "engine/scene/Template.h"
#include "engine/scene/Words.h"

namespace engine {
namespace {

template <class Number>
void ParseNumber(std::string_view text, Number& value) {
  // from_chars skips no blanks, so they are cut off first. The whole text must then be used up:
  // "12px" is refused, as are empty text and numbers out of range.
  text = detail::TrimBlanks(text);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    detail::ThrowBadField(std::is_integral_v<Number> ? "a whole number is needed, not" : "a number is needed, not",
                          text);
  }
}

template <class Vector>
void ParseVector(std::string_view text, Vector& value, size_t least) {
  const std::vector<float> numbers = ParseNumbers(text);
  // One number fills every component. Otherwise missing ones become 0, if at least `least` are
  // given: "1 2" read as a Vec3 gives (1, 2, 0), while a Vec4 takes one number or four.
  if (numbers.size() == 1) {
    value = Vector(numbers[0]);
    return;
  }
  if (numbers.size() < least || numbers.size() > Vector::length())
    detail::ThrowBadField("wrong count of numbers in", text);
  value = Vector(0);
  for (size_t i = 0; i < numbers.size(); ++i) value[i] = numbers[i];
}

// "top-left", "TopLeft" and "top_left" are one name.
std::string Fold(std::string_view name) {
  std::string folded;
  // std::tolower needs a value in the range of unsigned char; a negative char would be undefined
  // behaviour.
  for (const unsigned char c : name) {
    if (c != '-' && c != '_') folded += static_cast<char>(std::tolower(c));
  }
  return folded;
}

}  // namespace

// The match is exact: blanks around the word or capitals in it are refused.
void ParseField(std::string_view text, bool& value) {
  value = text == "true" || text == "1";
  if (!value && text != "false" && text != "0") detail::ThrowBadField("true or false is needed, not", text);
}

void ParseField(std::string_view text, int& value) { ParseNumber(text, value); }
void ParseField(std::string_view text, uint32_t& value) { ParseNumber(text, value); }
void ParseField(std::string_view text, int64_t& value) { ParseNumber(text, value); }
void ParseField(std::string_view text, float& value) { ParseNumber(text, value); }
void ParseField(std::string_view text, double& value) { ParseNumber(text, value); }
void ParseField(std::string_view text, std::string& value) { value = text; }
void ParseField(std::string_view text, Vec2& value) { ParseVector(text, value, 2); }
void ParseField(std::string_view text, Vec3& value) { ParseVector(text, value, 2); }
void ParseField(std::string_view text, Vec4& value) { ParseVector(text, value, 4); }
void ParseField(std::string_view text, Vec2Int& value) { ParseVector(text, value, 2); }

void ParseField(std::string_view text, Rect& value) {
  Vec4 numbers;
  ParseField(text, numbers);
  value = {numbers.x, numbers.y, numbers.z, numbers.w};
}

// Missing numbers are filled in as in the CSS shorthand: "4 8" gives 4, 8, 4, 8 and "1 2 3" gives
// 1, 2, 3, 2.
void ParseField(std::string_view text, Insets& value) {
  const std::vector<float> n = ParseNumbers(text);
  switch (n.size()) {
    case 1: value = {n[0], n[0], n[0], n[0]}; break;
    case 2: value = {n[0], n[1], n[0], n[1]}; break;
    case 3: value = {n[0], n[1], n[2], n[1]}; break;
    case 4: value = {n[0], n[1], n[2], n[3]}; break;
    default: detail::ThrowBadField("one to four numbers are needed, not", text);
  }
}

// Takes a colour with an optional alpha after a slash: "#ff0000/0.5" is parsed as "#ff0000" and
// its alpha is then replaced by 0.5.
void ParseField(std::string_view text, Color& value) {
  const size_t slash = text.find('/');
  const std::string_view name = text.substr(0, slash);
  // A theme's colour wins over a built-in one of the same name; text with a leading # never asks
  // the theme.
  std::optional<Color> color = name.starts_with('#') ? std::nullopt : Theme::FindColor(name);
  if (!color) color = Color::Parse(name);
  if (!color) detail::ThrowBadField("unknown colour", name);
  value = *color;
  if (slash != text.npos) ParseField(text.substr(slash + 1), value.a);
}

std::vector<float> ParseNumbers(std::string_view text) {
  std::vector<float> numbers;
  for (const std::string_view word : detail::Words(text)) ParseNumber(word, numbers.emplace_back());
  return numbers;
}

namespace detail {

std::string_view TrimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  return first == text.npos ? std::string_view() : text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The words are views into `text`, which must outlive them. Empty ones are dropped, so "a;; b"
// split at ";" gives "a" and "b".
std::vector<std::string_view> Words(std::string_view text, std::string_view separators) {
  std::vector<std::string_view> words;
  for (size_t start = 0; start < text.size();) {
    // Without a further separator the word runs to the end of the text, and the next start lies
    // past it, which ends the loop.
    const size_t end = std::min(text.find_first_of(separators, start), text.size());
    const std::string_view word = TrimBlanks(text.substr(start, end - start));
    if (!word.empty()) words.push_back(word);
    start = end + 1;
  }
  return words;
}

void ThrowBadField(std::string_view reason, std::string_view text) {
  throw FormatError(fmt::format("{} \"{}\"", reason, text));
}

void ReadRecord(const TypeInfo& type, void* record, const FieldSource& source) {
  // An attribute carries no element, so a record cannot be written as one.
  if (!source.element) ThrowBadField("a child element is needed in place of", source.text);
  const auto read = [&](std::string_view name, const SourceLine& where, const FieldSource& value) {
    try {
      const FieldInfo* field = type.FindField(name);
      if (!field) ThrowBadField(fmt::format("{} has no field", type.Name()), name);
      field->ops->read(field->address(record), value);
    } catch (const FormatError& error) {
      // Records inside records each add their own place, so the message leads from the outer line
      // to the inner one.
      throw FormatError(fmt::format("{}: {}", where.ToString(), error.what()));
    }
  };
  // Attributes go first, so a child element that names the same field is read after it.
  for (const auto& each : source.element->attributes)
    read(each.name, each.source, {each.value, nullptr, source.context});
  for (const Markup& child : source.element->children)
    read(child.name, child.source, {child.text, &child, source.context});
}

// Both objects must be of the class that `type` describes, since the fields are reached by
// address. The remap goes to each field's copy, which lets references be redirected.
void CopyFields(const TypeInfo& type, const void* from, void* to, const Remap& remap) {
  for (const FieldInfo& field : type.Fields()) {
    field.ops->copy(field.address(const_cast<void*>(from)), field.address(to), remap);
  }
}

// Child elements, when there are any, are the items and the text is ignored. Otherwise the text is
// split: "1, 2; 3" gives three items with `splitAtBlanks`, but "1, 2" and "3" without. An empty
// source touches nothing in the list.
void ReadList(void* list, const FieldOps& ops, const FieldSource& source, bool splitAtBlanks) {
  int index = 0;
  if (source.element && !source.element->children.empty()) {
    for (const Markup& item : source.element->children) {
      ops.elementOps->read(ops.element(list, index++), {item.text, &item, source.context});
    }
    return;
  }
  for (const std::string_view item : Words(source.text, splitAtBlanks ? "; ,\t\n" : ";")) {
    ops.elementOps->read(ops.element(list, index++), {item, nullptr, source.context});
  }
}

// Handlers keep the order in which the calls are written. They are set together at the end, so a
// call that throws leaves the event as it was.
void ReadEvent(EventBase& event, const FieldSource& source) {
  std::vector<AuthoredHandler> handlers;
  for (const std::string_view call : Words(source.text, ";")) handlers.push_back(source.context.FindAction(call));
  event.SetAuthored(std::move(handlers));
}

void CopyEvent(const EventBase& from, EventBase& to, const Remap& remap) {
  std::vector<AuthoredHandler> handlers = from.Authored();
  // Works on a copy of the list, so the source event keeps its own receivers.
  for (AuthoredHandler& handler : handlers) handler.receiver = remap(handler.receiver.Get());
  to.SetAuthored(std::move(handlers));
}

// A signature ends in "Type::Name]", or in "(Type)7]" where the value has no name.
int ReadEnum(std::string_view text, std::span<const char* const> signatures) {
  int number = 0;
  const char* end = text.data() + text.size();
  // Text that is wholly a number is returned as the value, without a look at the names.
  if (!text.empty() && std::from_chars(text.data(), end, number).ptr == end) return number;
  const std::string wanted = Fold(text);
  std::string known;
  for (size_t value = 0; value < signatures.size(); ++value) {
    std::string_view name = signatures[value];
    // The name starts after the last colon or blank, so "Type::TopLeft]" leaves "TopLeft" once the
    // bracket is gone, and "top-left" matches it. The index of a signature is the value it stands
    // for.
    name = name.substr(name.find_last_of(": ") + 1);
    name.remove_suffix(1);
    // Values without a name can be neither matched nor listed in the message.
    if (name.contains(')')) continue;
    if (Fold(name) == wanted) return static_cast<int>(value);
    known += fmt::format("{}{}", known.empty() ? "" : ", ", name);
  }
  ThrowBadField(fmt::format("one of {} is needed, not", known), text);
}

}  // namespace detail
}  // namespace engine

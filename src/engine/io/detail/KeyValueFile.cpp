/*
 * Turns a map of typed values into escaped, tab-separated lines closed by an end line, and reads
 * such a text back whole or not at all. `Escape` and `TakeField` undo each other through one pair
 * of character tables. A file that fails to read can be moved out of the way with `SetAside`.
 */
#include "engine/io/detail/KeyValueFile.h"

#include <charconv>

#include <fmt/format.h>

#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"

namespace engine::io_detail {
namespace {

// Has no tab, so it cannot pass for an entry.
constexpr std::string_view kEndLine = "end\n";
// Pairs with `kEscaped` by position: the tab at index 1 is written as a backslash and the "t" at
// index 1 there. Change both together.
constexpr std::string_view kSpecial = "\\\t\n\r";
constexpr std::string_view kEscaped = "\\tnr";

std::string Escape(std::string_view text) {
  std::string result;
  for (const char character : text) {
    const size_t special = kSpecial.find(character);
    if (special != std::string_view::npos) result += '\\';
    result += special != std::string_view::npos ? kEscaped[special] : character;
  }
  return result;
}

// Takes the text up to `terminator` off the front of `rest`.
std::optional<std::string> TakeField(std::string_view& rest, char terminator) {
  std::string field;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == terminator) {
      rest.remove_prefix(i + 1);
      return field;
    }
    // A backslash before any other character, or at the very end, falls through to the next branch
    // and fails the field.
    if (rest[i] == '\\' && i + 1 < rest.size() && kEscaped.contains(rest[i + 1])) {
      field += kSpecial[kEscaped.find(rest[++i])];
    } else if (kSpecial.contains(rest[i])) {
      break;
    } else {
      field += rest[i];
    }
  }
  return std::nullopt;
}

template <typename Number>
std::optional<StoredValue> ReadNumber(const std::string& text) {
  Number number{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // `from_chars` stops at the first character that does not fit, so "12x" gives 12 but ends early
  // and is refused.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

std::optional<StoredValue> ReadValue(const std::string& type, const std::string& text) {
  if (type == "int") return ReadNumber<int>(text);
  if (type == "float") return ReadNumber<float>(text);
  if (type == "text") return text;
  return std::nullopt;
}

}  // namespace

std::string WriteValues(const StoredValues& values) {
  // In the order of the alternatives of `StoredValue`, since `index()` picks the name.
  constexpr std::string_view kTypeNames[] = {"int", "float", "text"};
  std::string text;
  for (const auto& [key, value] : values) {
    const std::string written = std::visit([](const auto& held) { return fmt::to_string(held); }, value);
    text += fmt::format("{}\t{}\t{}\n", kTypeNames[value.index()], Escape(key), Escape(written));
  }
  return text += kEndLine;
}

std::optional<StoredValues> ReadValues(std::string_view text) {
  StoredValues values;
  // Only an exact end line stops the loop, so an empty text, a missing end or anything after it
  // gives none.
  while (text != kEndLine) {
    const auto type = TakeField(text, '\t');
    const auto key = TakeField(text, '\t');
    const auto written = TakeField(text, '\n');
    auto value = type && key && written ? ReadValue(*type, *written) : std::nullopt;
    if (!value) return std::nullopt;
    // Of two entries with the same key the later wins.
    values[*key] = std::move(*value);
  }
  return values;
}

void SetAside(const std::string& path) {
  std::string aside = path + ".damaged";
  // Tries ".damaged", then ".damaged2", ".damaged3" and so on, so files set aside earlier are
  // kept.
  for (int number = 2; Files::Exists(aside); ++number) aside = fmt::format("{}.damaged{}", path, number);
  try {
    Files::Move(path, aside);
    Log::Warning("\"{}\" cannot be read and was set aside as \"{}\"", path, aside);
  } catch (const IoError& error) {
    Log::Error(error.what());
  }
}

}  // namespace engine::io_detail

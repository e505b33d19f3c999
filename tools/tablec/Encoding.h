#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/schemac/SourceFile.h"

namespace tools {

// Each gives the bytes of one value or tag, to be appended to a record.
std::string EncodeInteger(int64_t value);
std::string EncodeFloat(float value);
std::string EncodeText(std::string_view text);
std::string VarintTag(int number);
std::string FloatTag(int number);
std::string TextTag(int number);

// None unless the whole text is a number that fits.
template <class T>
std::optional<T> ParseNumber(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  const auto parsed = std::from_chars(text.data(), end, value);
  if (parsed.ec != std::errc{} || parsed.ptr != end) return std::nullopt;
  return value;
}

// Notes a step's mistake and goes on, so that one run reports them all.
void Collect(std::vector<std::string>& errors, auto step) {
  try {
    step();
  } catch (const SourceError& error) {
    errors.emplace_back(error.what());
  }
}

}  // namespace tools

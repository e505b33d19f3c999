#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

/// The stored form of preferences and protected storage.
namespace engine::io_detail {

using StoredValue = std::variant<int, float, std::string>;
using StoredValues = std::map<std::string, StoredValue>;

/// A line for each entry: type, key and value between tabs. Any bytes survive, valid UTF-8 or not.
std::string WriteValues(const StoredValues& values);
/// None for a damaged text, which includes one that was cut short.
std::optional<StoredValues> ReadValues(std::string_view text);

/// Renames a file that cannot be read, so that the next write does not destroy what might still be rescued.
void SetAside(const std::string& path);

}  // namespace engine::io_detail

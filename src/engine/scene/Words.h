#pragma once

#include <string_view>
#include <vector>

namespace engine::detail {

std::string_view TrimBlanks(std::string_view text);
/// The trimmed pieces between any of the separators, without the empty ones.
std::vector<std::string_view> Words(std::string_view text, std::string_view separators = " ,\t\n");

}  // namespace engine::detail

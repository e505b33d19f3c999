#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string_view>

namespace game {

/// Reads JSON text into a document whose objects keep their members in the order of the text; discarded when the text
/// is not JSON. The library's own parser looks each new key up among those of its object already read, which over an
/// object of thousands of members is most of the work; this one adds each member at the end, so a repeated key is kept
/// twice and look-ups find the first.
nlohmann::ordered_json ReadOrderedJson(std::string_view text);

}  // namespace game

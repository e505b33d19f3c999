#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/text/ParseExcelStringTool.h"

// What a building's post asks before a hero can be posted there: its row's `Order`, "type:level", a building of that
// type at that level or above. The dispatch window shows the post locked until it stands, and the stand-in takes a
// posting only then.
namespace game::dispatch_order {

struct Order {
  int32_t type = 0, level = 0;
};

// The order of a row's cell; none (type 0) for an empty cell.
inline Order OrderOf(std::string_view cell) {
  if (cell.empty()) return {};
  const auto order = ParseExcelStringTool::ToVec2(cell, ':');
  return order ? Order{order->x, order->y} : Order{};
}

// Whether a building of `type` is one of the kind `id` names, as the city's records are matched to a kind.
inline bool TypeMatches(int32_t type, int32_t id) {
  return std::to_string(type).find(std::to_string(id)) != std::string::npos;
}

}  // namespace game::dispatch_order

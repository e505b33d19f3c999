#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/core/Object.h"

namespace engine {
class Node;
}

namespace test {

/// What a window shows a player, by each control's path under the window: every shown text, every button (shown,
/// greyed or not, what it reads) and every badge. Counts that run with the clock (a count-down) read as "#".
using ShownState = std::map<std::string, std::string>;

ShownState ShownStateOf(const engine::Ref<engine::Node>& window);

/// The controls whose state differs, one a line with both values; empty when the two agree.
std::string Differences(const ShownState& shown, const ShownState& afresh);

}  // namespace test

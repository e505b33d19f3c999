#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/core/Object.h"

namespace engine {
class Node;
}
namespace game {
class WindowBase;
}

namespace test {

/// What a window shows a player, by each control's path under the window: every shown text, every button (shown,
/// greyed or not, what it reads) and every badge. Counts that run with the clock (a count-down) read as "#".
using ShownState = std::map<std::string, std::string>;

/// With `scrolled` false, what lies in a scrolling list is left out: which of its rows show follows where it was
/// scrolled to, which an opening afresh does not keep.
ShownState ShownStateOf(const engine::Ref<engine::Node>& window, bool scrolled = true);

/// The window that the player sees on top: the highest of the stack's windows that are shown and not finished.
engine::Ref<game::WindowBase> TopWindowShown();

/// The controls whose state differs, one a line with both values; empty when the two agree.
std::string Differences(const ShownState& shown, const ShownState& afresh);

}  // namespace test

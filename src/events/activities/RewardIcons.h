#pragma once

#include "common/Prelude.h"
#include "common/text/ParseExcelStringTool.h"

namespace game {

class UIGridCount;

/// Fills a grid of item icons with (item id, count) pairs, one icon each, in order.
void ShowRewardIcons(UIGridCount& grid, const List<IntPair>& items);

}  // namespace game

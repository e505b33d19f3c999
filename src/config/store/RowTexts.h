#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "common/text/ParseExcelStringTool.h"
#include "config/Fwd.h"

// Display texts and other values derived from rows.
namespace game {
inline namespace TableLoaderExtension {

// How a text id becomes a text in the player's language. The language file belongs to a higher layer, which installs
// this when it loads; until then, and in programs without one, a text is its id.
void SetTextSource(std::function<std::string(int textId)> toLanguage);

// Rich text in the colour of the item's grade. Logs and gives the empty text when the grade has no row.
std::string ItemNameWithColor(engine::Maybe<const tables::ItemDefine> define);
// Nothing when the property table has no such row.
std::optional<std::string> PropertyName(int id);

std::string ToHeroTypeStr(int heroType);
std::string ToHeroLeixingStr(int heroLeixing);
std::string ToSoldierTypeStr(int soldierType);

// A bonus value in its row's display format, rounded down. `withFormat` first divides it by the row's `Format`.
std::string ToAdditiveValueString(int id, int64_t value, bool withFormat);
// The same for the row's own value.
std::string ToAdditiveValueString(int id);

// Throws KeyError for a battle type that has no scene.
std::string BattleSceneName(int battleType);

// Item ids and counts; none for an empty cell.
engine::Ptr<engine::List<IntPair>> ToSevenDayConfigReward(engine::Maybe<const tables::SevenDayConfigDefine> define);

}  // namespace TableLoaderExtension
}  // namespace game

/*
 * Turns rows and their numbers into texts to show. Names go through TextOf, which asks the
 * installed text source or falls back to the id in digits. Rows come from the look-ups of
 * TableLoaderExtension, so a call here may start a bake, and a missing row is logged there first.
 * BattleSceneName throws for a missing row, while the other functions that look one up fall back
 * to an empty or fixed result.
 */
#include "config/store/RowTexts.h"

#include <cmath>

#include "common/text/Format.h"
#include "common/text/TextId.h"
#include "common/value/Numbers.h"
#include "config/battle/Battle.h"
#include "config/events/SignIn.h"
#include "config/items/Items.h"
#include "config/player/Bonuses.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/core/Log.h"
#include "engine/core/Reset.h"

namespace game {
inline namespace TableLoaderExtension {
namespace {

using namespace engine;

constexpr TextId kUnknownKind{10412};
constexpr TextId kHeroTypes[] = {10408, 10409, 10410, 10411};
constexpr TextId kHeroRanges[] = {10413, 10414};
// Not in numeric order: kind 2 shows text 10417 and kind 3 shows 10416.
constexpr TextId kSoldierTypes[] = {10415, 10417, 10416, 10418};

Resettable<std::function<std::string(int)>> textSource;

std::string TextOf(TextId id) { return *textSource ? (*textSource)(id) : std::to_string(id); }

// Kinds count from 1.
std::string KindName(std::span<const TextId> names, int kind) {
  // Kind 1 is names[0]; 0, negative numbers and kinds past the end get the text for an unknown
  // kind.
  return TextOf(kind >= 1 && kind <= std::ssize(names) ? names[kind - 1] : kUnknownKind);
}

}  // namespace

void SetTextSource(std::function<std::string(int)> toLanguage) { *textSource = std::move(toLanguage); }

std::string ItemNameWithColor(Maybe<const tables::ItemDefine> define) {
  const auto quality = ToItemQuatityDefine(define->Grade);
  if (quality) return Concat("<color=#", quality->Code, ">", TextOf(define->NameId), "</color>");
  Log::Error("ItemNameWithColor:: 颜色格式字符串错误 itemId:{}", define->Id);
  Log::Error("The table ItemQuatity has no row for grade {}.", define->Grade);
  return {};
}

std::optional<std::string> PropertyName(int id) {
  const auto row = ToPropertyDefine(id);
  return row ? std::optional(TextOf(row->NameId)) : std::nullopt;
}

std::string ToHeroTypeStr(int heroType) { return KindName(kHeroTypes, heroType); }
std::string ToHeroLeixingStr(int heroLeixing) { return KindName(kHeroRanges, heroLeixing); }
std::string ToSoldierTypeStr(int soldierType) { return KindName(kSoldierTypes, soldierType); }

std::string ToAdditiveValueString(int id, int64_t value, bool withFormat) {
  const auto row = ToAdditiveDefine(id);
  if (!row) return {};
  auto shown = static_cast<double>(value);
  // Rows with a `Format` of 0 are shown undivided.
  if (withFormat && row->Format != 0) shown /= row->Format;
  // The floor comes before the cut to an integer, so negatives round down too: -150 with a
  // `Format` of 100 is -1.5 and shows as -2, where cutting alone would give -1.
  return Format(row->ValueFormat, TruncateToInt64(std::floor(shown)));
}

std::string ToAdditiveValueString(int id) {
  if (const auto row = ToAdditiveDefine(id)) return ToAdditiveValueString(id, row->Value, true);
  // The overload above gives an empty text for a missing row; this one gives "0".
  Log::Error("ID:{0} 没有 Additive Define！", id);
  return "0";
}

std::string BattleSceneName(int battleType) {
  const auto row = ToBattleSceneConfig(battleType);
  if (!row) throw KeyError(Concat("The battle type ", battleType, " has no scene."));
  return row->SceneName;
}

Ptr<List<IntPair>> ToSevenDayConfigReward(Maybe<const tables::SevenDayConfigDefine> define) {
  return ParseExcelStringTool::GetIntVec2(define->Reward, ',', ':');
}

}  // namespace TableLoaderExtension
}  // namespace game

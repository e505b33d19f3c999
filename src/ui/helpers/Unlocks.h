#pragma once

#include <functional>
#include <optional>

#include "common/Prelude.h"
#include "common/text/ParseExcelStringTool.h"
#include "config/Fwd.h"

// Conditions written in the configuration as "<kind>:<value>": a player level, a guild, a quest chapter or a building.
namespace game::UIUtils {

/// What the conditions are judged by.
struct UnlockFacts {
  /// None before the player's record arrives.
  std::optional<int> playerLevel;
  int64_t gangId = 0;
  int chapterId = 0;
  /// The level of the player's highest building of a type, none without one.
  std::function<std::optional<int>(int buildingType)> buildingLevel;
};

/// Read from the managers.
UnlockFacts CurrentUnlockFacts();

/// Met, and the condition's text in `str`; a blank string or one without ":" is met with no text.
bool AnalysisUnlockLevel(std::string_view item, std::string* str, const UnlockFacts& facts);
bool AnalysisUnlockLevel(std::string_view item, std::string* str);
std::string GetUnlockString(IntPair vec);
/// Every `Unlock` condition holds, or every `OrUnlock` one does (an empty list counts, a blank string never).
/// `str` gets the texts of the unmet `Unlock` conditions.
bool AnalysisAllUnlockLevel(const ActivityDefine& define, std::string* str, const UnlockFacts& facts);
bool AnalysisAllUnlockLevel(const ActivityDefine& define, std::string* str);
std::string ToCityBtnUnlockName(const CityBtnUnlockDefine* define);

}  // namespace game::UIUtils

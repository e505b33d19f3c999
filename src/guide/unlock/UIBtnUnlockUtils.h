#pragma once

#include "common/Prelude.h"
#include "config/Fwd.h"

namespace game {

class BtnCondition;
class CityBtnUnlockData;

/// Whether a feature is unlocked, and what it still lacks. Every feature asks before it acts:
///
///     if (!UIBtnUnlockUtils::IsUnlockId(id)) return UIUtils::SimpleTips(UIBtnUnlockUtils::GetDesc(id));
namespace UIBtnUnlockUtils {

inline constexpr int CITY_UNLOCK＿ID = 19;
inline constexpr int RELIC_UNLOCK＿ID = 20;
inline constexpr int COUNTY_UNLOCK_ID = 32;

bool IsUnlockId(int id);
bool IsUnlock(const CityBtnUnlockDefine& define);
bool IsUnlockData(Maybe<const CityBtnUnlockData> data);
bool IsCommonCondition(const CityBtnUnlockDefine& con);
bool IsCommonUnlock(const CityBtnUnlockDefine& define);
bool IsCommonConditionData(const CityBtnUnlockData& con);
bool IsAndCon(const BtnCondition& con);
bool IsOrCon(const BtnCondition& con);
bool Condition(const List<std::string>& cons);
bool IsChapterCondition(const CityBtnUnlockData& data);
bool IsServerCondition(const CityBtnUnlockData& data);
bool IsChapterComplete(int id);
bool IsChapterInState(int id, int state);
bool IsChallengeComplete(int id);
bool IsOfficialComplete(int officialId);
bool IsMustGuide(int mustId);
/// For condition types without a test of their own: false unless a patch decides.
bool IsHotFixCondition(const List<std::string>& cons);

/// What the feature still lacks; empty for none.
std::string GetDesc(int defineId);
std::string GetDesc(Maybe<const CityBtnUnlockDefine> define);
std::string GetDesc(Maybe<const CityBtnUnlockData> data);
std::string GetChapterDesc(int questID);
std::string GetCommonDesc(const List<std::string>& con);
std::string GetPlayerLevel(std::string_view level);
std::string GetBreakThroughDesc(int con);
std::string GetOfficialDesc(int officialId);

/// Tells the server that the feature was shown unlocked; false without its answer.
Task<bool> SetUnlockIdToServer(int id);
/// The notice of features just unlocked; done once the player has closed it. One feature is always shown without
/// the entries' animation.
Task<> OpenUnlockShowWindow(List<Ptr<const CityBtnUnlockData>> datas, bool enableAnimation);
Task<> OpenUnlockShowWindow(int id, bool enableAnimation);
/// The feature's story dialog, when it has one; done at once otherwise.
Task<> OpenDialogWindow(const CityBtnUnlockDefine& data);
/// The same for a watched row.
Task<> OpenDialogWindow(const CityBtnUnlockData& data);

}  // namespace UIBtnUnlockUtils
}  // namespace game

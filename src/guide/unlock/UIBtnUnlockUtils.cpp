/*
 * Answers whether a feature is unlocked and words its requirements for the player. A row is looked
 * up by id and held against the closed-test lock list; then either the guide manager's record
 * decides, or a chapter condition together with the row's condition lists. Each condition is a
 * list of strings, the type first and the value second, and that pair drives both the test in
 * Condition and the wording in GetCommonDesc. Progress is read from the managers at each call and
 * never kept here, and a missing manager or player record counts as not met.
 */
#include "guide/unlock/UIBtnUnlockUtils.h"

#include "app/AppSettings.h"
#include "city/hud/UnlockBtnWindow.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/city/Buildings.h"
#include "config/court/Offices.h"
#include "config/player/Quests.h"
#include "config/records/CityBtnUnlockData.h"
#include "config/store/TableLoaderExtension.h"
#include "events/quests/QuestsManager.h"
#include "guide/progress/GuideManager.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/player/Player.h"
#include "pve/stages/BreakThroughManager.h"
#include "pve/stages/BreakThroughWindow.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ColorUtils.h"

namespace game {
namespace {

// The numbers stand in the first string of a condition. A new one needs a case in Condition and
// another in GetCommonDesc: without the first it falls to IsHotFixCondition, without the second it
// adds no words to the description.
enum ConditionType { kChapterQuest = 1, kPlayerLevel = 2, kStageChallenge = 3, kOfficialRank = 4, kMainGuide = 5 };

// Language ids. kAnd joins the chapter text to what follows; the other four are patterns that
// Format fills in.
constexpr int kAnd = 10799, kChapterText = 13172, kLevelText = 13175, kChallengeText = 13176, kOfficialText = 15379;

// A part that is not a number reads as 0.
int Number(std::string_view text) { return TryParseInt(text).value_or(0); }

// Null while there is no document, so callers test the result before they use it.
Ref<QuestsManager> Quests() {
  const Ref<GameDocument> document = GameDocument::Instance();
  return document ? document->QuestsManager : nullptr;
}

Ref<GuideManager> Guide() {
  const Ref<GameDocument> document = GameDocument::Instance();
  return document ? document->GuideManager : nullptr;
}

// None before the player's record arrives.
Ptr<PlayerData> Player() {
  const Ref<GameDocument> document = GameDocument::Instance();
  return document && document->PlayerManager ? document->PlayerManager->mPlayerData : nullptr;
}

std::string Red(std::string_view text) { return ColorUtils::withColor(text, ColorUtils::RED); }

}  // namespace

namespace UIBtnUnlockUtils {

bool IsUnlockId(int id) { return IsUnlockData(ToCityBtnUnlockData(id)); }

bool IsUnlock(const CityBtnUnlockDefine& define) { return IsUnlockData(ToCityBtnUnlockData(define.Id)); }

namespace {
// Closes the listed buttons only while the KoreanCbt setting is on. Before the settings are
// initialised nothing is locked here.
bool LockedForClosedTest(int id) {
  const Ref<AppSettings> settings = AppSettings::IsInited() ? AppSettings::Value() : nullptr;
  return settings && settings->KoreanCbt &&
         std::ranges::find(settings->CbtLockMaincityBtnId, id) != settings->CbtLockMaincityBtnId.end();
}
}  // namespace

// The closed-test list comes first and overrides everything else. With ConServer at 1 the guide
// manager's record alone decides; otherwise the chapter condition and the common conditions must
// both hold.
bool IsUnlockData(Maybe<const CityBtnUnlockData> data) {
  if (!data) return false;
  if (LockedForClosedTest(data->Define->Id)) return false;
  const bool chapter = IsChapterCondition(*data);
  if (data->Define->ConServer == 1) return IsServerCondition(*data);
  return chapter && IsCommonConditionData(*data);
}

// Leaves out the chapter and server conditions, but still respects the closed-test list, which
// IsCommonUnlock does not ask.
bool IsCommonCondition(const CityBtnUnlockDefine& con) {
  if (LockedForClosedTest(con.Id)) return false;
  const auto data = ToCityBtnUnlockData(con.Id);
  return data && IsCommonConditionData(*data);
}

bool IsCommonUnlock(const CityBtnUnlockDefine& define) {
  const auto data = ToCityBtnUnlockData(define.Id);
  return data && IsCommonConditionData(*data);
}

// Either list is enough. An empty AndCon passes and an empty OrCon does not, so a row without
// conditions in either list counts as met.
bool IsCommonConditionData(const CityBtnUnlockData& con) {
  const bool all = IsAndCon(con.AndCon);
  const bool any = IsOrCon(con.OrCon);
  return all || any;
}

bool IsAndCon(const BtnCondition& con) { return std::ranges::all_of(con.Conditions, Condition); }

bool IsOrCon(const BtnCondition& con) { return std::ranges::any_of(con.Conditions, Condition); }

// {"2", "10"} is met from player level 10 on. A type that is not a number reads as 0, matches no
// case and ends in IsHotFixCondition.
bool Condition(const List<std::string>& cons) {
  if (cons.size() < 2) return false;
  const int value = Number(cons[1]);
  switch (Number(cons[0])) {
    case kChapterQuest: return IsChapterComplete(value);
    case kPlayerLevel: {
      const Ptr<PlayerData> player = Player();
      return player && player->PlayerLevel >= value;
    }
    case kStageChallenge: return IsChallengeComplete(value);
    case kOfficialRank: return IsOfficialComplete(value);
    case kMainGuide: return IsMustGuide(value);
    default: return IsHotFixCondition(cons);
  }
}

// The pair holds a quest id in x and a state in y. Having completed the chapter quest passes too,
// so the feature stays open once the quest has moved on from that state. A row without the pair
// passes.
bool IsChapterCondition(const CityBtnUnlockData& data) {
  const Ptr<const IntPair>& chapter = data.ChapterCon;
  if (!data.HasChapterCon() || !chapter) return true;
  return IsChapterComplete(chapter->x) || IsChapterInState(chapter->x, chapter->y);
}

// Asks the guide manager under the row's own id, the same kind of id that SetUnlockIdToServer
// hands to it.
bool IsServerCondition(const CityBtnUnlockData& data) {
  const Ref<GuideManager> guide = Guide();
  return guide && guide->CompleteEvent(data.Define->Id);
}

bool IsChapterComplete(int id) {
  const Ref<QuestsManager> quests = Quests();
  return quests && quests->IsChapterQuestsComplete(id);
}

bool IsChapterInState(int id, int state) {
  const Ref<QuestsManager> quests = Quests();
  return quests && quests->IsChapterQuestsInState(id, state);
}

bool IsChallengeComplete(int id) {
  const Ref<GameDocument> document = GameDocument::Instance();
  return document && document->BreakThroughManager && document->BreakThroughManager->IsChallengeComplete(id);
}

// Ranks are compared by number, so a greater one than asked for also passes.
bool IsOfficialComplete(int officialId) {
  const Ptr<PlayerData> player = Player();
  return player && player->TrueGuanzhi >= officialId;
}

// Passes from the given main guide step onwards, not just at that step.
bool IsMustGuide(int mustId) {
  const Ref<GuideManager> guide = Guide();
  return guide && guide->mustId >= mustId;
}

// False keeps an AndCon with an unknown type locked and adds nothing to an OrCon.
bool IsHotFixCondition(const List<std::string>& /*cons*/) { return false; }

std::string GetDesc(int defineId) { return GetDesc(ToCityBtnUnlockDefine(defineId)); }

// The row built here lives only for this call. That is enough because the text comes back by
// value; the pointer to it must not be kept.
std::string GetDesc(Maybe<const CityBtnUnlockDefine> define) {
  if (!define) return {};
  const CityBtnUnlockData data(define);
  return GetDesc(Maybe<const CityBtnUnlockData>(&data));
}

// Names the chapter first and then the AndCon entries, without testing them, so conditions already
// met are named too. OrCon entries are not described.
std::string GetDesc(Maybe<const CityBtnUnlockData> data) {
  if (!data) return {};
  std::string text;
  if (data->ChapterCon) text = GetChapterDesc(data->ChapterCon->x);
  if (!text.empty()) text += "; " + ToLanguage(kAnd) + " ";
  for (const auto& condition : data->AndCon.Conditions) text += GetCommonDesc(condition);
  return text;
}

// Without a quest manager the chapter number is 0, and an unknown quest leaves its name empty; the
// sentence is still built.
std::string GetChapterDesc(int questID) {
  const Ref<QuestsManager> quests = Quests();
  const int chapter = quests ? quests->GetChapterIdByQuestsId(questID) : 0;
  const Maybe<const QuestsDefine> quest = ToQuestsDefine(questID);
  return Format(ToLanguage(kChapterText), chapter, Red(quest ? ToLanguage(quest->DescId) : std::string()));
}

// A condition that is too short, or of a type without wording such as the main guide, gives an
// empty string, which GetDesc can append harmlessly.
std::string GetCommonDesc(const List<std::string>& con) {
  if (con.size() < 2) return {};
  switch (Number(con[0])) {
    case kChapterQuest: return GetChapterDesc(Number(con[1]));
    case kPlayerLevel: return GetPlayerLevel(con[1]);
    case kStageChallenge: return GetBreakThroughDesc(Number(con[1]));
    case kOfficialRank: return GetOfficialDesc(Number(con[1]));
    default: return {};
  }
}

std::string GetPlayerLevel(std::string_view level) { return Format(ToLanguage(kLevelText), Red(level)); }

// The difficulty by its name; one past the named ones by its number.
std::string GetBreakThroughDesc(int con) {
  const List<int> names = BreackDifficultUI::GetDiffString();
  // The thousands hold the difficulty and the rest the stage: 2015 gives difficulty 2, the third
  // name in the list, and stage 15.
  const int difficulty = con / 1000;
  const std::string name =
      difficulty >= 0 && difficulty < names.Count() ? ToLanguage(names[difficulty]) : ToText(difficulty);
  return Format(ToLanguage(kChallengeText), Red(name), Red(ToText(con % 1000)));
}

std::string GetOfficialDesc(int officialId) {
  const Maybe<const GuanZhiDefine> rank = ToGuanZhiDefine(officialId);
  return Format(ToLanguage(kOfficialText), Red(rank ? ToLanguage(rank->NameId) : std::string()));
}

// False also when there is no guide manager; nothing is sent then.
Task<bool> SetUnlockIdToServer(int id) {
  const Ref<GuideManager> guide = Guide();
  if (!guide) co_return false;
  co_return co_await guide->EventGuide(id);
}

Task<> OpenUnlockShowWindow(List<Ptr<const CityBtnUnlockData>> datas, bool enableAnimation) {
  // The window may fail to open; the task then ends at once instead of waiting for a close.
  const Ref<UnlockBtnWindow> window = UIManager::Instance().OpenWindowReturnWin<UnlockBtnWindow>(kPopUp);
  if (window) co_await window->Show(std::move(datas), enableAnimation);
}

Task<> OpenUnlockShowWindow(int id, bool /*enableAnimation*/) {
  const Ref<UnlockBtnWindow> window = UIManager::Instance().OpenWindowReturnWin<UnlockBtnWindow>(kPopUp);
  if (window) co_await window->Show(id, false);
}

namespace {

// By value: the row's caller may be gone before the dialog ends.
Task<> ShowUnlockDialog(int dialog) {
  // Zero or less means that the row has no dialog.
  if (dialog <= 0) co_return;
  co_await UIUtils::ShowDialog(dialog, 0);
}

}  // namespace

// Not a coroutine itself: the dialog number is read before the task is returned, so the row need
// not outlive this call.
Task<> OpenDialogWindow(const CityBtnUnlockDefine& data) { return ShowUnlockDialog(data.Dialog); }

Task<> OpenDialogWindow(const CityBtnUnlockData& data) {
  return ShowUnlockDialog(data.Define ? data.Define->Dialog : 0);
}

}  // namespace UIBtnUnlockUtils
}  // namespace game

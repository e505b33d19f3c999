/*
 * Judges unlock conditions from the configuration and words them for the player. A condition
 * string is split into a kind and a value, GetUnlockString turns the pair into text, and
 * AnalysisUnlockLevel compares it with an UnlockFacts. The overloads without facts take a fresh
 * snapshot from the managers on every call, while the others depend on what they are given, apart
 * from the names looked up for the texts. ToCityBtnUnlockName stands apart and only names a city
 * button.
 */
#include "ui/helpers/Unlocks.h"

#include "city/buildings/BuildingManager.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/city/Buildings.h"
#include "config/events/Activities.h"
#include "config/heroes/Recruiting.h"
#include "config/player/Quests.h"
#include "config/store/TableLoaderExtension.h"
#include "events/quests/QuestsManager.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/city/Buildings.h"
#include "protocol/player/Player.h"
#include "ui/helpers/Formats.h"
#include "ui/localisation/LanguageManager.h"

namespace game::UIUtils {
namespace {

constexpr TextId kNeedsLevel{10606}, kNeedsGuild{10607}, kNeedsChapter{10608}, kNeedsBuilding{10609};
constexpr int kLevel = 1, kGuild = 2, kChapter = 3;
// The city button of the hero visit event, which takes the name of the event's current hero.
constexpr int TIGGER_HERO_ID = 17;

}  // namespace

UnlockFacts CurrentUnlockFacts() {
  // The building lookup asks for the document again when it is called, so building levels are
  // current at that moment, while the other facts are copied now.
  UnlockFacts facts{.buildingLevel = [](int type) -> std::optional<int> {
    const auto document = GameDocument::Instance();
    const auto building = document ? document->BuildingManager->GetBuildingDataById(type, false) : nullptr;
    if (!building) return std::nullopt;
    return building->buildingData->Level;
  }};
  const Ref<GameDocument> document = GameDocument::Instance();
  // Without a player record the level stays none, which fails every level condition, and the guild
  // id stays 0.
  if (const Ptr<PlayerData> player =
          document && document->PlayerManager ? document->PlayerManager->mPlayerData : nullptr) {
    facts.playerLevel = player->PlayerLevel;
    facts.gangId = player->GangId;
  }
  if (document && document->QuestsManager) facts.chapterId = document->QuestsManager->chapterId;
  return facts;
}

std::string GetUnlockString(IntPair vec) {
  switch (vec.x) {
    case kLevel: return FormatText(kNeedsLevel, vec.y);
    case kGuild: return FormatText(kNeedsGuild, vec.y);
    case kChapter: {
      const Maybe<const QuestsChapterDefine> chapter = ToQuestsChapterDefine(vec.y);
      return FormatText(kNeedsChapter, NumToChinese(vec.y), chapter ? ToLanguage(chapter->NameId) : std::string());
    }
    // Any other positive kind is itself a building type, so {12, 5} asks for level 5 of building
    // type 12.
    default: {
      if (vec.x <= 0) return {};
      const Maybe<const BuildingConfigDefine> building = ToBuildingConfigDefine(vec.x);
      return FormatText(kNeedsBuilding, building ? ToLanguage(building->NameId) : std::string(), vec.y);
    }
  }
}

bool AnalysisUnlockLevel(std::string_view item, std::string* str, const UnlockFacts& facts) {
  if (str) str->clear();
  // This test must come before the split, since parts[1] is read without a size check.
  if (IsWhiteSpace(item) || !item.contains(':')) return true;
  const List<std::string> parts = Split(item, ':');
  // A part that is no number becomes 0, and kind 0 counts as met with an empty text.
  const IntPair condition{TryParseInt(Trim(parts[0])).value_or(0), TryParseInt(Trim(parts[1])).value_or(0)};
  if (str) *str = GetUnlockString(condition);
  switch (condition.x) {
    case kLevel: return facts.playerLevel && *facts.playerLevel >= condition.y;
    // Membership alone decides; the value appears only in the text.
    case kGuild: return facts.gangId > 0;
    // The chapter must be passed, not just reached: "3:5" fails in chapter 5 and holds in chapter
    // 6. A negative chapter id passes every chapter condition.
    case kChapter: return facts.chapterId < 0 || facts.chapterId > condition.y;
    default: {
      if (condition.x <= 0) return true;
      const std::optional<int> level = facts.buildingLevel ? facts.buildingLevel(condition.x) : std::nullopt;
      return level && *level >= condition.y;
    }
  }
}

bool AnalysisUnlockLevel(std::string_view item, std::string* str) {
  return AnalysisUnlockLevel(item, str, CurrentUnlockFacts());
}

bool AnalysisAllUnlockLevel(const ActivityDefine& define, std::string* str, const UnlockFacts& facts) {
  std::string missing;
  bool all = true;
  for (const std::string& condition : define.Unlock) {
    std::string text;
    if (!AnalysisUnlockLevel(condition, &text, facts)) {
      missing += text;
      all = false;
    }
  }
  // Starts true, so an empty OrUnlock list grants the unlock even while `str` lists unmet
  // conditions. A blank entry ends the loop with false, although AnalysisUnlockLevel alone would
  // call it met.
  bool any = true;
  for (const std::string& condition : define.OrUnlock) {
    if (IsWhiteSpace(condition)) {
      any = false;
      break;
    }
    any = any && AnalysisUnlockLevel(condition, nullptr, facts);
  }
  if (str) *str = std::move(missing);
  return all || any;
}

bool AnalysisAllUnlockLevel(const ActivityDefine& define, std::string* str) {
  return AnalysisAllUnlockLevel(define, str, CurrentUnlockFacts());
}

std::string ToCityBtnUnlockName(const CityBtnUnlockDefine* define) {
  if (!define) {
    Log::Error("CityBtnUnlockDefine 解锁配置丢失！");
    return {};
  }
  if (define->Id == TIGGER_HERO_ID) {
    const Ref<GameDocument> document = GameDocument::Instance();
    const Ptr<PlayerData> player = document && document->PlayerManager ? document->PlayerManager->mPlayerData : nullptr;
    // Without a player or a matching visit row, the button falls back to its own configured name.
    if (const auto visit = player ? ToTiggerHeroDefine(player->TiggerVisitType) : nullptr) {
      return ToLanguage(visit->NameId);
    }
  }
  return ToLanguage(define->NameId);
}

}  // namespace game::UIUtils

/*
 * Keeps the player's progress through the challenge stages, the army used there and the story
 * dialogs already passed, and reopens the stage window after a battle. Progress comes from server
 * messages, while army and dialogs are stored as text in the preferences under keys ending in the
 * player's id. Loading an army looks at the progress to decide whether an older local document is
 * worth reading, so progress should have arrived before it.
 */
#include "pve/stages/BreakThroughManager.h"

#include <nlohmann/json.hpp>

#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "common/value/Numbers.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/io/Preferences.h"
#include "engine/tasks/Waits.h"
#include "guild/OwnPlayer.h"
#include "network/GameDocument.h"
#include "network/ProtobufLocalDoc.h"
#include "protocol/MessageDispatcher.h"
#include "protocol/army/Armies.h"
#include "protocol/player/Player.h"
#include "protocol/pve/Challenge.h"
#include "pve/stages/BreakThroughWindow.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/PlatformEvents.h"

namespace game {

REGISTER_MANAGER(BreakThroughManager);

namespace {

constexpr int kStagesPerDifficulty = 1000;
// The order matches the value arrays in ArmyToJson and ArmyFromJson, so the three must change
// together. The names are also the stored format: a renamed key would read as 0 from an army saved
// earlier.
constexpr const char* kGroupKeys[] = {"pos", "heroId", "soldId", "soldNum", "power", "level"};

// The player's id in decimal; empty before one logged in.
std::string PlayerIdText() {
  const auto player = OwnPlayerData();
  return player && player->Id > 0 ? std::to_string(player->Id) : std::string();
}

// Also true for empty text, which is how a key with nothing stored is recognised.
bool IsBlank(std::string_view text) {
  return std::ranges::all_of(text, [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

void BreakThroughManager::AddListener(MessageDispatcher& d) {
  d.On<SC_ChallengeProgress>(this, &BreakThroughManager::OnChallengeProgress);
}

void BreakThroughManager::SetArmy(Ptr<ArmyInfoOne> army) { army_ = std::move(army); }

// ---- Progress

void BreakThroughManager::OnChallengeProgress(const Ptr<SC_ChallengeProgress>& data) {
  if (!data) return;
  // Merged into what is known, so difficulties the message doesn't name keep their level.
  for (const auto& progress : data->Progress) AddToChallengeProgress(progress);
  int32_t passed = 0;
  // Sums all known difficulties, not just those in this message: levels 30 and 12 report 42.
  for (const auto& [difficulty, level] : ChallengeProgress) passed = SaturatingAdd(passed, level);
  UIUtils::UnlockLeaderboard(2, passed);
}

void BreakThroughManager::AddToChallengeProgress(const Ptr<proto::ChallengeProgress>& data) {
  if (data) ChallengeProgress.Set(data->Nandu, data->Level);
}

int32_t BreakThroughManager::GetChallengeProgress(int32_t nandu) const { return ChallengeProgress.Get(nandu, 0); }

// Stage 2015 is level 15 of difficulty 2 and is complete once that difficulty's progress is 15 or
// more. A difficulty without progress counts as 0.
bool BreakThroughManager::IsChallengeComplete(int32_t id) const {
  return GetChallengeProgress(id / kStagesPerDifficulty) >= id % kStagesPerDifficulty;
}

// ---- The army

std::string BreakThroughManager::GetBreakThroughSaveKey() { return "BreakThrough_" + PlayerIdText(); }

// The spelling is part of the stored key; changing it would lose the dialogs players have already
// passed.
std::string BreakThroughManager::GetDialogPassedSaveKey() {
  return Format("BreackThrough_passDialog_{0}", PlayerIdText());
}

// Null groups are left out. The ordered type writes the keys in the order they are set here rather
// than alphabetically.
std::string BreakThroughManager::ArmyToJson(const ArmyInfoOne& army) {
  nlohmann::ordered_json groups = nlohmann::ordered_json::array();
  for (const auto& group : army.ArmyInfo) {
    if (!group) continue;
    const int32_t values[] = {group->Pos, group->HeroId, group->SoldId, group->SoldNum, group->Power, group->Level};
    nlohmann::ordered_json entry = nlohmann::ordered_json::object();
    for (size_t i = 0; i < std::size(kGroupKeys); ++i) entry[kGroupKeys[i]] = values[i];
    groups.push_back(std::move(entry));
  }
  nlohmann::ordered_json document = nlohmann::ordered_json::object();
  document["armyInfo"] = std::move(groups);
  return document.dump();
}

Ptr<ArmyInfoOne> BreakThroughManager::ArmyFromJson(std::string_view text) {
  // With exceptions turned off, malformed text gives a discarded value instead of throwing.
  const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  if (document.is_discarded() || !document.is_object()) return nullptr;
  const auto groups = document.find("armyInfo");
  if (groups == document.end() || !groups->is_array()) return nullptr;
  const auto army = New<ArmyInfoOne>();
  for (const auto& entry : *groups) {
    // One bad entry rejects the whole army, so a half-read army is never returned. A missing key
    // is tolerated and stays 0, but a value such as 1.5 or "5" is refused.
    if (!entry.is_object()) return nullptr;
    int32_t values[std::size(kGroupKeys)] = {};
    for (size_t i = 0; i < std::size(kGroupKeys); ++i) {
      const auto value = entry.find(kGroupKeys[i]);
      if (value == entry.end()) continue;
      if (!value->is_number_integer()) return nullptr;
      values[i] = value->get<int32_t>();
    }
    army->ArmyInfo.push_back(New<GroupInfo>(GroupInfo{.Pos = values[0],
                                                      .HeroId = values[1],
                                                      .SoldId = values[2],
                                                      .SoldNum = values[3],
                                                      .Power = values[4],
                                                      .Level = values[5]}));
  }
  return army;
}

void BreakThroughManager::Save() {
  if (!army_) {
    Log::Info("no army loaded, nothing saved");
    return;
  }
  // Without an id the key would be the bare prefix, belonging to no player.
  if (PlayerIdText().empty()) {
    Log::Info("no player logged in, army not saved");
    return;
  }
  const std::string json = ArmyToJson(*army_);
  Preferences::SetString(GetBreakThroughSaveKey(), json);
  Log::Info("saved {0}", json);
}

// Tries the stored text, then the local document, then an empty army, so army_ is never null
// afterwards. Unreadable text stays in the preferences until the next Save replaces it.
void BreakThroughManager::Load() {
  Ptr<ArmyInfoOne> loaded;
  const std::string stored = Preferences::GetString(GetBreakThroughSaveKey());
  if (!IsBlank(stored)) {
    loaded = ArmyFromJson(stored);
    if (loaded) {
      Log::Info("have new");
    } else {
      Log::Error("The stored stage army is unreadable and is left aside: {0}", stored);
    }
  }
  if (!loaded) {
    Log::Info("not have new");
    // Progress in difficulty 0 marks a player who may have an army in the local document; anyone
    // else starts with an empty one.
    if (GetChallengeProgress(0) != 0) {
      Log::Info("not new player");
      loaded = ProtobufLocalDoc::Load<ArmyInfoOne>();
    } else {
      Log::Info("is new player");
    }
    if (!loaded) loaded = New<ArmyInfoOne>();
  }
  bool changed = false;
  for (const auto& group : loaded->ArmyInfo) {
    if (!group) continue;
    // Both look-ups run, so each missing id logs its warning.
    const bool heroKnown = ToHeroDefine(group->HeroId) != nullptr;
    const bool soldierKnown = ToSoldierDefine(group->SoldId) != nullptr;
    if (!heroKnown || !soldierKnown) {
      // Hero id 0 marks the group for the removal below, whether the hero or the soldier was
      // unknown. Only the army in memory is trimmed; the stored text changes with the next Save.
      group->HeroId = 0;
      changed = true;
    }
  }
  if (changed) {
    std::erase_if(loaded->ArmyInfo, [](const Ptr<GroupInfo>& group) { return !group || group->HeroId == 0; });
  }
  army_ = loaded;
}

// ---- Story dialogs

std::set<int32_t>& BreakThroughManager::DialogPassed() {
  // The preferences are read on the first call only. Later calls return the same set, so callers
  // change it in place and then call SaveDialogPassed.
  if (dialogPassed_) return *dialogPassed_;
  dialogPassed_.emplace();
  const std::string stored = Preferences::GetString(GetDialogPassedSaveKey());
  if (!IsBlank(stored)) {
    for (const std::string& part : Split(stored, ',')) {
      // Parts that aren't numbers are skipped, so "3,x,7" gives 3 and 7.
      if (const auto id = TryParseInt(part)) dialogPassed_->insert(*id);
    }
  }
  return *dialogPassed_;
}

void BreakThroughManager::SaveDialogPassed() {
  // If the set was never read there is nothing to write, and the stored list mustn't be replaced
  // by an empty one.
  if (!dialogPassed_) return;
  std::string text;
  for (const int32_t id : *dialogPassed_) {
    if (!text.empty()) text += ',';
    text += std::to_string(id);
  }
  Preferences::SetString(GetDialogPassedSaveKey(), text);
}

// ---- After a battle

Task<> BreakThroughManager::OnSceneIn(bool clearOpenState) {
  if (clearOpenState) {
    shouldOpen = false;
    co_return;
  }
  if (!shouldOpen) co_return;
  // Cleared before the first wait, so entering a scene again during the waits doesn't open a
  // second window.
  shouldOpen = false;
  co_await EndOfFrame(this);
  // The scene opens its own interface in its first frame; the stage window goes over it.
  co_await NextFrame(this);
  const auto window = UIManager::Instance().OpenWindowReturnWin<BreakThroughWindow>(kPopUp);
  if (!window) co_return;
  window->HideView();
  window->SetLoading(true);
  co_await NextFrame(this);
  // Checked again because the window may have gone during the frame just waited.
  if (window) window->Show(-1);
  co_await NextFrame(this);
}

void BreakThroughManager::Clear() {}

}  // namespace game

/*
 * Reports game events to the attribution service and remembers which level milestones were already
 * reported. The static methods of AdjustManager forward to one instance, which looks an event name
 * up in the settings asset, picks the token for the current store flavour and sends it. The
 * purchase key and the currency must be set before revenue is tracked, and the flavour before any
 * event whose token depends on it. GameEventMilestones works apart from that instance: it loads a
 * player's record from the preferences on first use, raises events by name through UIUtils and
 * writes the record back after a change.
 */
#include "platform/analytics/AdjustManager.h"

#include <nlohmann/json.hpp>

#include "assets/AC_SdkConfigRes.h"
#include "engine/io/Preferences.h"
#include "engine/scene/Reflect.h"
#include "platform/analytics/Leaderboard.h"
#include "platform/services/OutsideServices.h"
#include "ui/helpers/PlatformEvents.h"

namespace game {
namespace {

using Json = nlohmann::ordered_json;

Resettable<AdjustManager> instance;

// Ordered exactly as KoreanAdjustEventEnum, whose values start at 1: NameOf turns app_start, which
// is 2, into index 1. A name inserted in one place and not at the same position in the other
// shifts all later events.
constexpr std::array<std::string_view, 40> kEventNames = {
    "Purchase",      "app_start",     "app_login",     "app_role",      "recruit_10th",  "tutorial_start",
    "tutorial_end",  "stage_01",      "feature_open",  "mission_9th",   "main_build_04", "main_build_06",
    "main_build_07", "main_build_08", "main_build_09", "main_build_10", "main_build_15", "main_build_20",
    "main_build_25", "main_build_30", "lord_level_05", "lord_level_10", "lord_level_15", "lord_level_20",
    "lord_level_25", "lord_level_30", "lord_level_35", "lord_level_40", "lord_level_45", "lord_level_50",
    "lord_level_55", "lord_level_60", "lord_level_65", "lord_level_70", "lord_level_75", "lord_level_80",
    "lord_level_85", "lord_level_90", "lord_level_95", "lord_level_100"};

Json ToJson(const List<GameEventData>& list) {
  Json array = Json::array();
  for (const GameEventData& entry : list) array.push_back({{"level", entry.level}, {"isSend", entry.isSend}});
  return array;
}

// Reads what ToJson writes, so the two must keep the same key names. A missing key or a wrong type
// throws a Json exception, which GetGameEventDataList catches.
List<GameEventData> FromJson(const Json& array) {
  List<GameEventData> list;
  for (const Json& entry : array) list.push_back({entry.at("level").get<int32_t>(), entry.at("isSend").get<bool>()});
  return list;
}

}  // namespace

RECORD(KoreanAdjustEvent, FIELDS(eventKey, iosKey, oneKey));
SETTINGS(AdjustEventData, FIELDS(EventList));

std::string KoreanAdjustEvent::GetKey(PlatformType platform) const {
  switch (platform) {
    case PlatformType::OneStore: return oneKey;
    case PlatformType::GoogleAndIOS: return iosKey;
  }
  // Reached only when the value is neither enumerator.
  return "null";
}

std::string_view AdjustEventData::NameOf(KoreanAdjustEventEnum value) {
  return kEventNames.at(static_cast<size_t>(value) - 1);
}

// The result points into EventList, so it holds only as long as the list is unchanged and the
// asset is alive.
const KoreanAdjustEvent* AdjustEventData::GetEventData(std::string_view eventKey) const {
  const auto found = std::ranges::find(EventList, eventKey, &KoreanAdjustEvent::eventKey);
  return found == EventList.end() ? nullptr : &*found;
}

AdjustManager& AdjustManager::Instance() { return *instance; }

void AdjustManager::Start(const std::string& appToken) { OutsideServices::Attribution().Start(appToken, true, true); }

void AdjustManager::InitPurchaseEvent(std::string purchaseKey, std::string currency) {
  Instance().InitPurchaseData(std::move(purchaseKey), std::move(currency));
}

void AdjustManager::SetKoreanPlatform(PlatformType type) { Instance().SetPlatform(type); }

void AdjustManager::TrackKoreanSimpleEvent(AdjustEventData::KoreanAdjustEventEnum value) {
  Instance().TrackSimpleEvent(AdjustEventData::NameOf(value));
}

void AdjustManager::TrackKoreanRevenueEvent(int64_t amount) { Instance().TrackRevenueEvent(amount); }

Ref<AdjustEventData> AdjustManager::Config() {
  // Only a successful load is kept; an empty result is tried again at the next call.
  if (!_config) _config = AC_SdkConfigRes::GetAsset<AdjustEventData>(AC_SdkConfigRes::Items::KoreanAdjustConfig);
  return _config;
}

void AdjustManager::InitPurchaseData(std::string key, std::string code) {
  purchaseKey = std::move(key);
  currency = std::move(code);
}

void AdjustManager::SetPlatform(PlatformType type) { platform = type; }

void AdjustManager::TrackSimpleEvent(std::string_view name) {
  const KoreanAdjustEvent* entry = Config()->GetEventData(name);
  if (!entry) return;
  OutsideServices::Attribution().TrackEvent(entry->GetKey(platform), std::nullopt);
}

void AdjustManager::TrackRevenueEvent(int64_t amount) {
  // Until InitPurchaseData has given a key, revenue is dropped without a message.
  if (purchaseKey.empty()) return;
  const KoreanAdjustEvent* entry = Config()->GetEventData(purchaseKey);
  if (!entry) return;
  // The amount goes out unscaled: 4900 is sent as 4900.0 beside the currency code. The conversion
  // to double is exact up to 2^53.
  OutsideServices::Attribution().TrackEvent(entry->GetKey(platform), std::pair{static_cast<double>(amount), currency});
}

// ---- Milestones

void GameEventDataList::InitData() {
  // The lists may hold entries from a record that was only partly readable, so they are emptied
  // before being filled.
  playerLevel.clear();
  buildingLevel.clear();
  for (int level = 5; level <= 100; level += 5) playerLevel.push_back({level, false});
  for (const int level : {4, 6, 7, 8, 9, 10, 15, 20, 25, 30}) buildingLevel.push_back({level, false});
}

GameEventMilestones::GameEventMilestones(int64_t playerId) : playerId_(playerId) {}

// The player's id is part of the key, so several players on one device keep separate records:
// player 42 uses "GameEventData_42".
std::string GameEventMilestones::GetGameEventDataListKey() const { return fmt::format("GameEventData_{}", playerId_); }

GameEventDataList& GameEventMilestones::GetGameEventDataList() {
  if (data_) return *data_;
  const std::string text = Preferences::GetString(GetGameEventDataListKey());
  // Must come before the save below: SaveGameEventDataList calls this method again, and with data_
  // still empty the two would call each other without end.
  data_.emplace();
  bool read = false;
  if (text.find_first_not_of(" \t\r\n") != std::string::npos) {
    try {
      const Json json = Json::parse(text);
      data_->playerLevel = FromJson(json.at("playerLevel"));
      data_->buildingLevel = FromJson(json.at("buildingLevel"));
      // Set only after both lists were read. If the second one fails, the first is thrown away
      // too, and both start from InitData.
      read = true;
    } catch (const Json::exception& error) {
      // A damaged record would resend every milestone; starting afresh sends those passed once more.
      Log::Warning("The milestones of player {} are unreadable and start afresh: {}", playerId_, error.what());
    }
  }
  if (!read) {
    data_->InitData();
    SaveGameEventDataList();
  }
  return *data_;
}

void GameEventMilestones::SaveGameEventDataList() {
  const GameEventDataList& data = GetGameEventDataList();
  Preferences::SetString(
      GetGameEventDataListKey(),
      Json{{"playerLevel", ToJson(data.playerLevel)}, {"buildingLevel", ToJson(data.buildingLevel)}}.dump());
}

// The list must be one of those in data_, since that is what gets saved. For a lord at level 12
// with 5 already sent, 5 is skipped, 10 goes out as "lord_level_10" and 15 waits. A jump over
// several milestones sends each of them.
bool GameEventMilestones::ChangeALevelOfList(List<GameEventData>& list, int32_t level, std::string_view name) {
  bool changed = false;
  for (GameEventData& entry : list) {
    if (entry.level > level || entry.isSend) continue;
    entry.isSend = true;
    changed = true;
    UIUtils::GameEvent(fmt::format("{}{:02}", name, entry.level));
  }
  // One write covers all the entries marked in the loop, and a call that sends nothing leaves the
  // preferences untouched.
  if (changed) SaveGameEventDataList();
  return changed;
}

void GameEventMilestones::OnPlayerLevel(int32_t level) {
  ChangeALevelOfList(GetGameEventDataList().playerLevel, level, "lord_level_");
}

void GameEventMilestones::OnBuildLevelLevel(int32_t buildId, int32_t level) {
  if (buildId != kMainBuilding) return;
  ChangeALevelOfList(GetGameEventDataList().buildingLevel, level, "main_build_");
  // Runs on every report for the main building, whether or not a milestone was new.
  UIUtils::UnlockLeaderboard(1, level);
}

}  // namespace game

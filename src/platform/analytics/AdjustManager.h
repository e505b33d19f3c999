#pragma once

#include "common/Prelude.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Component.h"

namespace game {

/// The names of the events that features report.
namespace GameEventId {
inline constexpr std::string_view Purchase = "Purchase", app_start = "app_start", app_login = "app_login",
                                  app_role = "app_role", recruit_10th = "recruit_10th",
                                  tutorial_start = "tutorial_start", tutorial_end = "tutorial_end",
                                  stage_01 = "stage_01", feature_open = "feature_open", mission_9th = "mission_9th";
}  // namespace GameEventId

/// One event's tokens at the attribution service, for each store flavour.
struct KoreanAdjustEvent {
  REFLECTED;
  std::string eventKey;
  /// For Google Play and iOS builds; for the OneStore build.
  std::string iosKey, oneKey;

  enum class PlatformType { GoogleAndIOS = 1, OneStore = 2 };
  /// "null" for another flavour.
  std::string GetKey(PlatformType platform) const;
};

/// The settings asset that maps event names to tokens.
class AdjustEventData : public Settings {
  REFLECTED;

  /// Every event name, numbered; a name is its enumerator's.
  enum class KoreanAdjustEventEnum {
    Purchase = 1,
    app_start,
    app_login,
    app_role,
    recruit_10th,
    tutorial_start,
    tutorial_end,
    stage_01,
    feature_open,
    mission_9th,
    main_build_04,
    main_build_06,
    main_build_07,
    main_build_08,
    main_build_09,
    main_build_10,
    main_build_15,
    main_build_20,
    main_build_25,
    main_build_30,
    lord_level_05,
    lord_level_10,
    lord_level_15,
    lord_level_20,
    lord_level_25,
    lord_level_30,
    lord_level_35,
    lord_level_40,
    lord_level_45,
    lord_level_50,
    lord_level_55,
    lord_level_60,
    lord_level_65,
    lord_level_70,
    lord_level_75,
    lord_level_80,
    lord_level_85,
    lord_level_90,
    lord_level_95,
    lord_level_100
  };
  static std::string_view NameOf(KoreanAdjustEventEnum value);

  List<KoreanAdjustEvent> EventList;

  /// The first entry of that name; none when there is none.
  const KoreanAdjustEvent* GetEventData(std::string_view eventKey) const;
};

/// Sends the game's events to the attribution service.
class AdjustManager {
 public:
  using PlatformType = KoreanAdjustEvent::PlatformType;

  static AdjustManager& Instance();

  /// Starts the service: the app token is a setting of twelve lower-case letters and digits.
  static void Start(const std::string& appToken);
  static void InitPurchaseEvent(std::string purchaseKey, std::string currency);
  static void SetKoreanPlatform(PlatformType type);
  static void TrackKoreanSimpleEvent(AdjustEventData::KoreanAdjustEventEnum value);
  static void TrackKoreanRevenueEvent(int64_t amount);

  /// Loaded on first use.
  Ref<AdjustEventData> Config();
  void InitPurchaseData(std::string purchaseKey, std::string currency);
  void SetPlatform(PlatformType type);
  /// A name without an entry sends nothing.
  void TrackSimpleEvent(std::string_view name);
  void TrackRevenueEvent(int64_t amount);

 private:
  Ref<AdjustEventData> _config;
  PlatformType platform = PlatformType::GoogleAndIOS;
  std::string purchaseKey, currency;
};

/// One level milestone and whether its event went out.
struct GameEventData {
  int32_t level = 0;
  bool isSend = false;
};

/// Which level milestones this player has reported on this device. Kept in the preferences, one record per player.
struct GameEventDataList {
  List<GameEventData> playerLevel, buildingLevel;
  /// The lord's levels 5 to 100 in steps of 5, and the main building's 4, 6 to 10, 15 to 30 in steps of 5.
  void InitData();
};

/// The milestones of the player manager: each passed milestone goes to the attribution service once per player and
/// device, also across restarts.
class GameEventMilestones {
 public:
  static constexpr int32_t kMainBuilding = 101;

  explicit GameEventMilestones(int64_t playerId);

  GameEventDataList& GetGameEventDataList();
  void SaveGameEventDataList();
  std::string GetGameEventDataListKey() const;
  /// Sends "<name><level>" (two digits at least) for each milestone up to the level not yet sent; true if any was.
  bool ChangeALevelOfList(List<GameEventData>& list, int32_t level, std::string_view name);
  void OnPlayerLevel(int32_t level);
  void OnBuildLevelLevel(int32_t buildId, int32_t level);

 private:
  int64_t playerId_;
  std::optional<GameEventDataList> data_;
};

}  // namespace game

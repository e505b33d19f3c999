#pragma once

#include "common/Prelude.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Component.h"

namespace game {

/// The games service's items: 1 to 7 are achievements, 8 to 19 leaderboards.
enum class LeaderboardEventEnum {
  FirstCure = 1,
  FirstGather,
  FirstAtkCity,
  FirstJoinGang,
  FirstAtkWaidi,
  FirstAtkMonsty,
  FirstRob,
  Level4,
  Level6,
  Level7,
  Level8,
  Level9,
  Level10,
  ClearedScenario5,
  ClearedScenario10,
  ClearedScenario15,
  ClearedScenario20,
  ClearedScenario25,
  ClearedScenario30
};
std::string_view ToString(LeaderboardEventEnum value);

struct LeaderboardEventData {
  REFLECTED;
  std::string eventKey, eventValue;
};

/// The settings asset that maps the items to the service's ids.
class GoogleEventData : public Settings {
  REFLECTED;

  /// "name,id;name,id", an authoring aid.
  std::string EventDataString;
  List<LeaderboardEventData> EventList;

  /// None when the item has no entry.
  const LeaderboardEventData* GetEventData(LeaderboardEventEnum eventKey) const;
  /// Rebuilds the list from the text.
  void LoadEventForString();
};

/// Leaderboards and achievements of the games service. Reports made before a successful sign-in are dropped.
class Leaderboard {
 public:
  static constexpr std::string_view PathName = "KoreanGoogleConfig";

  static Leaderboard& Instance();

  Ref<GoogleEventData> Config();
  bool IsLogged() const { return isLogged; }

  /// Configures, activates and makes one sign-in attempt.
  Task<> InitGooglePlayService();
  /// True once the answer came, whatever it was.
  Task<bool> SignIn();
  /// Main-building levels (type 1) and cleared stages (type 2) that have a leaderboard report a score of 5.
  void UnlockAnLeaderboard(int type, int num);
  void UnlockAnAchievement(LeaderboardEventEnum eventKey);
  void ReportScore(int64_t score, const std::string& leaderboardIdToUse);
  /// Sign in first when signed out; the screen shows in any case.
  Task<> ShowLeaderboard();
  Task<> ShowAchievementUI();

 private:
  Ref<GoogleEventData> _config;
  bool isLogged = false;
};

/// The players' forum page.
namespace GLinkLanguage {
inline constexpr std::string_view KOREAN = "ko", ENGLISH = "en", JAPANESE = "ja", CHINESE_SIMPLIFIED = "zh_CN",
                                  CHINESE_TRADITIONAL = "zh_TW", THAI = "th", SPANISH = "es", GERMAN = "de",
                                  FRENCH = "fr", RUSSIAN = "ru", INDONESIAN = "in", VIETNAMESE = "vi", ITALIAN = "it",
                                  PORTUGUESE = "pt", TURKISH = "tr";
}  // namespace GLinkLanguage

class NaverCafeController {
 public:
  static NaverCafeController& Instance();

  /// Settings: the forum's numeric id, the client id (20 letters, digits and underscores) and secret (10 letters).
  int32_t CafeId = 0;
  std::string NaverLoginClientId, NaverLoginClientSecret;

  /// Start-up's set-up: the plug-in with the ids, in Korean.
  void SetUp();
  void Init();
  /// Opens the forum's home page, with the plug-in's widget on the right at 60 percent of the height.
  void OnClickGlinkButton();
};

}  // namespace game

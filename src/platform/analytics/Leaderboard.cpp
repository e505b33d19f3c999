/*
 * Connects the game to the platform's games service and to the players' forum. Leaderboard signs
 * in through a coroutine and keeps the answer in isLogged, which the two unlock methods check
 * before they look up a service id in the settings asset and report. The two show methods sign in
 * first when needed and then open the service's screen. NaverCafeController passes its ids to the
 * forum plug-in, so they have to be filled in before SetUp or Init is called.
 */
#include "platform/analytics/Leaderboard.h"

#include "assets/AC_SdkConfigRes.h"
#include "common/text/Strings.h"
#include "engine/scene/Reflect.h"
#include "engine/tasks/Waits.h"
#include "platform/services/OutsideServices.h"

namespace game {
namespace {

Resettable<Leaderboard> leaderboard;
Resettable<NaverCafeController> forum;

// Indexed by the enumerator's value minus one, so Level4, which is 8, is found at index 7. The
// order must follow LeaderboardEventEnum, and the spelling must match the eventKey texts in the
// asset, as GetEventData compares the two.
constexpr std::array<std::string_view, 19> kNames = {"FirstCure",
                                                     "FirstGather",
                                                     "FirstAtkCity",
                                                     "FirstJoinGang",
                                                     "FirstAtkWaidi",
                                                     "FirstAtkMonsty",
                                                     "FirstRob",
                                                     "Level4",
                                                     "Level6",
                                                     "Level7",
                                                     "Level8",
                                                     "Level9",
                                                     "Level10",
                                                     "ClearedScenario5",
                                                     "ClearedScenario10",
                                                     "ClearedScenario15",
                                                     "ClearedScenario20",
                                                     "ClearedScenario25",
                                                     "ClearedScenario30"};

}  // namespace

RECORD(LeaderboardEventData, FIELDS(eventKey, eventValue));
SETTINGS(GoogleEventData, FIELDS(EventDataString, EventList));

std::string_view ToString(LeaderboardEventEnum value) { return kNames.at(static_cast<size_t>(value) - 1); }

const LeaderboardEventData* GoogleEventData::GetEventData(LeaderboardEventEnum eventKey) const {
  const auto found = std::ranges::find(EventList, ToString(eventKey), &LeaderboardEventData::eventKey);
  return found == EventList.end() ? nullptr : &*found;
}

// "Level4,a; Level6,b;Level7" gives two entries: the space after the semicolon is trimmed, and the
// last part is skipped because it has no id. The old entries are cleared first, so pointers
// obtained from GetEventData are no longer valid afterwards.
void GoogleEventData::LoadEventForString() {
  EventList.clear();
  for (const std::string& part : Split(EventDataString, ';')) {
    const List<std::string> pieces = Split(Trim(part), ',');
    if (pieces.size() == 2) EventList.push_back({pieces[0], pieces[1]});
  }
}

Leaderboard& Leaderboard::Instance() { return *leaderboard; }

Ref<GoogleEventData> Leaderboard::Config() {
  // The asset is kept once found; while it is not, each call looks for it again.
  if (!_config) _config = AC_SdkConfigRes::GetAssetFromSdkConfigRes<GoogleEventData>(PathName);
  return _config;
}

Task<> Leaderboard::InitGooglePlayService() {
  Log::Error("Init Leaderboard");
  OutsideServices::Games().Activate(true, true);
  // The bound allows a single attempt, and none when the player is already signed in. A refused
  // sign-in therefore ends the method normally, with isLogged still false.
  for (int attempts = 0; !isLogged && attempts < 1;) {
    ++attempts;
    co_await SignIn();
    Log::Error("current Logged {} , test signin count{}", isLogged, attempts);
  }
}

// Turns the service's callback into something that can be awaited, by checking a flag once per
// frame. The returned value says nothing about success; callers read isLogged for that. The wait
// has no time limit and lasts until the service answers.
Task<bool> Leaderboard::SignIn() {
  // Shared between the coroutine and the callback, so the flag lives until both are done with it,
  // whichever ends last.
  const auto done = std::make_shared<bool>(false);
  OutsideServices::Games().Authenticate({kNoOwner, [this, done](bool success) {
                                           // Stored before the flag is raised, so isLogged already
                                           // holds the answer when the waiting loop ends. A
                                           // refusal also clears an earlier success.
                                           isLogged = success;
                                           *done = true;
                                         }});
  while (!*done) co_await NextFrame();
  co_return true;
}

void Leaderboard::UnlockAnLeaderboard(int type, int num) {
  if (!isLogged) return;
  // Only exact pairs match. Main-building level 6, {1, 6}, reports to the Level6 board, while {1,
  // 5} finds nothing and is dropped, so a level that is jumped over gets no report later.
  static const std::map<std::pair<int, int>, LeaderboardEventEnum> kItems = {
      {{1, 4}, LeaderboardEventEnum::Level4},
      {{1, 6}, LeaderboardEventEnum::Level6},
      {{1, 7}, LeaderboardEventEnum::Level7},
      {{1, 8}, LeaderboardEventEnum::Level8},
      {{1, 9}, LeaderboardEventEnum::Level9},
      {{1, 10}, LeaderboardEventEnum::Level10},
      {{2, 5}, LeaderboardEventEnum::ClearedScenario5},
      {{2, 10}, LeaderboardEventEnum::ClearedScenario10},
      {{2, 15}, LeaderboardEventEnum::ClearedScenario15},
      {{2, 20}, LeaderboardEventEnum::ClearedScenario20},
      {{2, 25}, LeaderboardEventEnum::ClearedScenario25},
      {{2, 30}, LeaderboardEventEnum::ClearedScenario30}};
  const auto item = kItems.find({type, num});
  if (item == kItems.end()) return;
  // An item missing from the asset is skipped, as there is no id to report to.
  if (const LeaderboardEventData* entry = Config()->GetEventData(item->second)) ReportScore(5, entry->eventValue);
}

void Leaderboard::UnlockAnAchievement(LeaderboardEventEnum eventKey) {
  if (!isLogged) return;
  // The whole progress of 100 is reported at once; there are no partial steps.
  if (const LeaderboardEventData* entry = Config()->GetEventData(eventKey))
    OutsideServices::Games().ReportProgress(entry->eventValue, 100);
}

void Leaderboard::ReportScore(int64_t score, const std::string& leaderboardIdToUse) {
  // The lambda refers to the parameters and does not copy them, so it has to run before this
  // method returns. The sign-in state is not looked at here; UnlockAnLeaderboard has checked it
  // before calling.
  Guard("Reporting a score", [&] { OutsideServices::Games().ReportScore(score, leaderboardIdToUse); });
}

Task<> Leaderboard::ShowLeaderboard() {
  // Awaited, so that the screen is requested only after the service has answered, be it with a
  // refusal.
  if (!isLogged) co_await InitGooglePlayService();
  OutsideServices::Games().ShowLeaderboardUI();
}

Task<> Leaderboard::ShowAchievementUI() {
  if (!isLogged) co_await InitGooglePlayService();
  OutsideServices::Games().ShowAchievementsUI();
}

NaverCafeController& NaverCafeController::Instance() { return *forum; }

void NaverCafeController::SetUp() {
  OutsideServices::Forum().Init(CafeId, NaverLoginClientId, NaverLoginClientSecret);
  // Follows Init, which hands the plug-in its ids. This step is what sets SetUp apart from Init
  // below, which leaves the channel code as it is.
  OutsideServices::Forum().SetChannelCode(std::string(GLinkLanguage::KOREAN));
}

void NaverCafeController::Init() {
  OutsideServices::Forum().Init(CafeId, NaverLoginClientId, NaverLoginClientSecret);
  Log::Info("vaver cafe has inited!");
}

void NaverCafeController::OnClickGlinkButton() {
  // Set anew on each click, before the home page is opened.
  OutsideServices::Forum().SetWidgetStartPosition(false, 60);
  OutsideServices::Forum().ExecuteHome();
}

}  // namespace game

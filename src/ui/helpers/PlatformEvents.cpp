/*
 * Passes milestones, revenue and leaderboard calls on to the shared analytics and leaderboard
 * objects, and turns purchase refusals into tips. Events and purchases are logged before they are
 * sent, so the log shows the attempt whatever the service does with it.
 */
#include "ui/helpers/PlatformEvents.h"

#include "common/text/Format.h"
#include "platform/analytics/AdjustManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/localisation/LanguageManager.h"

namespace game::UIUtils {

void GameEvent(std::string_view name) {
  Log::Info("<color=#ffcccc>{}</color>", name);
  AdjustManager::Instance().TrackSimpleEvent(name);
}

void GamePurchase(int64_t amount) {
  Log::Info("{}", Format("<color=#ffcccc>${0}</color>", amount));
  // The amount goes on exactly as it came in; the dollar sign belongs to the log line alone.
  AdjustManager::TrackKoreanRevenueEvent(amount);
}

void InitGooglePlayService() { Leaderboard::Instance().InitGooglePlayService(); }
void UnlockLeaderboard(int type, int num) { Leaderboard::Instance().UnlockAnLeaderboard(type, num); }
void UnlockAchievement(LeaderboardEventEnum eventKey) { Leaderboard::Instance().UnlockAnAchievement(eventKey); }
void OpenLeaderboardUI() { Leaderboard::Instance().ShowLeaderboard(); }
void OpenAchievementUI() { Leaderboard::Instance().ShowAchievementUI(); }

void ShowAntiAddictTips(AntiAddictRetCode code) {
  switch (code) {
    case AntiAddictRetCode::CantPurchase: SimpleTips(ToLanguage(14450)); break;
    case AntiAddictRetCode::BeyondSinglePurchaseLimit: SimpleTips(ToLanguage(14451)); break;
    case AntiAddictRetCode::BeyondMonthPurchaseLimit: SimpleTips(ToLanguage(14452)); break;
    // Other codes show nothing, so a new kind of refusal stays silent until it gets a case here.
    default: break;
  }
}

}  // namespace game::UIUtils

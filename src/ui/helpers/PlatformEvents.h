#pragma once

#include "common/Prelude.h"
#include "platform/analytics/Leaderboard.h"
#include "platform/minors/AntiAddictController.h"

// The game's one way to report milestones to the outside services, and to tell a minor why a purchase was refused.
namespace game::UIUtils {

using AntiAddictRetCode = AntiAddictController::RetCode;

/// The achievements and leaderboards of the games service.
using LeaderboardEventEnum = game::LeaderboardEventEnum;

void GameEvent(std::string_view name);
void GamePurchase(int64_t amount);
void ShowAntiAddictTips(AntiAddictRetCode code);

/// Start-up's one sign-in attempt, not awaited.
void InitGooglePlayService();
/// Main-building levels (type 1) and cleared stages (type 2).
void UnlockLeaderboard(int type, int num);
void UnlockAchievement(LeaderboardEventEnum eventKey);
void OpenLeaderboardUI();
void OpenAchievementUI();

}  // namespace game::UIUtils

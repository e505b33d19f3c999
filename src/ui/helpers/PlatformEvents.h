#pragma once

#include "common/Prelude.h"

// The game's one way to report milestones to the outside services, and to tell a minor why a purchase was refused.
namespace game::UIUtils {

enum class AntiAddictRetCode { Success, Fail, CantPurchase, BeyondSinglePurchaseLimit, BeyondMonthPurchaseLimit };

/// The achievements of the games service.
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
  ClearedScenario30,
};

void GameEvent(std::string_view name);
void GamePurchase(int64_t amount);
void ShowAntiAddictTips(AntiAddictRetCode code);

// TODO(platform): GameEvent and GamePurchase go on to AdjustManager's TrackSimpleEvent and TrackKoreanRevenueEvent;
// UnlockLeaderboard, UnlockAchievement, InitGooglePlayService, OpenLeaderboardUI and OpenAchievementUI call the games
// service.

}  // namespace game::UIUtils

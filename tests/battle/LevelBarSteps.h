#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <string>

#include "battle/result/PlayerLevelBar.h"
#include "engine/text/Text.h"
#include "player/PlayerManager.h"
#include "sandbox/GameServer.h"
#include "sandbox/core/Goods.h"
#include "sandbox/core/Player.h"
#include "ui/widgets/ProgressBars.h"

namespace test {

/// Gives the lord experience until he stands `shortBy` short of his next level, so that a fight's experience carries
/// him across it: by as much as the fight gives over `shortBy`, or onto the next level's very start when the fight
/// gives just `shortBy`.
inline void BringTheLordShortOfHisNextLevel(sandbox::GameServer& server, int64_t shortBy) {
  sandbox::Player& lord = server.CurrentPlayer();
  const int64_t need = game::PlayerManager::GetLevelExp(lord.Data().PlayerLevel);
  ASSERT_GT(need, 0) << "the lord stands at the last level";
  const int64_t grant = need - lord.Data().Experience - shortBy;
  ASSERT_GE(grant, 0) << "the lord is already nearer his next level than " << shortBy;
  if (grant > 0) server.RunCommand(fmt::format("grant {}:{}", sandbox::kPlayerExp, grant));
}

/// The result's experience bar, once it has run, agrees with what the battle then gave the lord on the stand-in: it
/// stands at his share of his new level, its label names the level after that one (the level being filled toward),
/// and the start label keeps the level that the battle began at.
inline void ExpectTheLevelBarWhereTheLordStands(const game::PlayerLevelBar& bar, int32_t startLevel,
                                                sandbox::Player& lord) {
  const int32_t level = lord.Data().PlayerLevel;
  const int64_t exp = lord.Data().Experience;
  const int32_t need = game::PlayerManager::GetLevelExp(level);
  const bool last = game::PlayerManager::GetLevelExp(level + 1) == -1 && exp >= need;
  SCOPED_TRACE(fmt::format("the lord at level {} with {} of {}", level, exp, need));
  EXPECT_EQ(bar.StartLevelText->PlainText(), fmt::format("Lv.{}", startLevel));
  EXPECT_EQ(bar.DynamicLevelText->PlainText(), last ? std::string() : fmt::format("Lv.{}", level + 1));
  ASSERT_GT(need, 0);
  EXPECT_NEAR(bar.DynamicExpBar->Percent, last ? 1.f : static_cast<float>(exp) / static_cast<float>(need), 0.001f);
  EXPECT_EQ(bar.CurrentExpBar->node->ActiveInHierarchy(), level == startLevel);
}

}  // namespace test

#pragma once

#include <gtest/gtest.h>
#include <string>

#include "battle/result/PlayerLevelBar.h"
#include "engine/text/Text.h"
#include "player/PlayerManager.h"
#include "sandbox/core/Player.h"
#include "ui/widgets/ProgressBars.h"

namespace test {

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

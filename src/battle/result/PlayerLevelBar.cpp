#include "battle/result/PlayerLevelBar.h"

#include <cmath>

#include "assets/AudioManagerExtension.h"
#include "common/scene/OrloUtils.h"
#include "common/text/Format.h"
#include "common/text/TextId.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Text.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ProgressBars.h"

namespace game {

COMPONENT(PlayerLevelBar, Component, FIELDS(StartLevelText, DynamicLevelText, AddExpText, CurrentExpBar, DynamicExpBar),
          OPTIONAL(SecSpeed));

namespace {
constexpr TextId kLevel{10460};
}

void PlayerLevelBar::Init(int32_t addExp, const PlayerManager::PlayerLevelCalculationOutput& output) {
  StartLevelText->SetText(Format(LanguageManager::ToLanguage(kLevel), output.StartLevel));
  CurrentExpBar->SetPercent(output.StartPercent);
  CurrentExpBar->node->SetActive(true);
  AddExpText->SetText(Format("+{0}", addExp));
  DynamicExpBar->SetPercent(0);
  DynamicLevelText->SetText("");
}

Task<> PlayerLevelBar::Show(int32_t, PlayerManager::PlayerLevelCalculationOutput output) {
  float position = output.StartPercent;
  const float end = static_cast<float>(output.EndLevel - output.StartLevel) + output.EndPercent;
  AudioManagerExtension::PlaySound(AC_Audio::Items::jingyan_zhengjia);
  while (true) {
    ShowPosition(position, output);
    position = std::min(end, position + SecSpeed * OrloUtils::FrameDeltaTime());
    co_await NextFrame(this);
    if (std::abs(position - end) < 0.001f) break;
  }
  // The last step is drawn too, at the end itself, so that the bar stops on the experience gained rather than a step
  // or a rounding short of it: a gain that ends just on a level's start shows that level, empty.
  ShowPosition(end, output);
}

void PlayerLevelBar::ShowPosition(float position, const PlayerManager::PlayerLevelCalculationOutput& output) {
  // A bar that ends full at the last level stops on that level's end rather than rolling into a level with no row.
  const float passed = std::min(std::floor(position), static_cast<float>(output.EndLevel - output.StartLevel));
  const int32_t level = output.StartLevel + static_cast<int32_t>(passed);
  CurrentExpBar->node->SetActive(passed == 0);
  // The start label keeps the level the battle began at; this one names the level being filled toward, and none once
  // the last level ends full, since no level lies beyond it.
  const bool last = level == output.EndLevel && output.EndPercent >= 1.0f;
  DynamicLevelText->SetText(last ? std::string() : Format(LanguageManager::ToLanguage(kLevel), level + 1));
  DynamicExpBar->SetPercent(position - passed);
}

}  // namespace game

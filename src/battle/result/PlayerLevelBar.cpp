#include "battle/result/PlayerLevelBar.h"

#include <cmath>

#include "common/audio/AudioManager.h"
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
  AudioManager::PlaySound("jingyan_zhengjia");
  while (true) {
    ShowPosition(position, output.StartLevel);
    position = std::min(end, position + SecSpeed * OrloUtils::FrameDeltaTime());
    co_await NextFrame(this);
    if (std::abs(position - end) < 0.001f) break;
  }
  // The last step is drawn too, so that the bar stops on the experience gained rather than a step short of it.
  ShowPosition(position, output.StartLevel);
}

void PlayerLevelBar::ShowPosition(float position, int32_t startLevel) {
  const float passed = std::floor(position);
  CurrentExpBar->node->SetActive(passed == 0);
  DynamicLevelText->SetText(Format(LanguageManager::ToLanguage(kLevel), startLevel + static_cast<int32_t>(passed) + 1));
  DynamicExpBar->SetPercent(position - passed);
}

}  // namespace game

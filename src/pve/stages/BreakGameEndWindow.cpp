/*
 * Plays the star part of a stage's result as one coroutine. It shrinks stars and condition rows to
 * nothing, grows the stars won one at a time along the scale curve, then reveals every condition
 * row as met or not met. Both parts use the same index of the last star won.
 */
#include "pve/stages/BreakGameEndWindow.h"

#include <algorithm>

#include "engine/anim/Tween.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "pve/stages/BreakThroughManager.h"
#include "ui/helpers/PlatformEvents.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(GameEndStarCondition, Component, FIELDS(starImg, isOkTxt), OPTIONAL(conditonTxt));
COMPONENT(BreakGameEndWindow, GameEndWindow,
          FIELDS(stars, oneStarAnimationTime, starScaleCurve, conditions, conditionShowDelay, conditionScaleTime),
          OPTIONAL(conditionDesList));

namespace {

constexpr TextId kMet{10818}, kNotMet{10819};
// The battle end record carries the stars won plus this.
constexpr int kStarBase = 5;
constexpr int kMostStars = 3;

}  // namespace

Task<> BreakGameEndWindow::ShowStars(GameEndData data) {
  if (const auto document = GameDocument::Instance(); data.IsWinner && document && document->BreakThroughManager &&
                                                      document->BreakThroughManager->lastStartChallengeStage == 1) {
    UIUtils::GameEvent("stage_01");
  }
  // A record of 7 means two stars, so last is 1 and stars 0 and 1 grow. A record of 5 gives -1: no
  // star grows and every condition reads as not met. Higher records stop at index 2.
  const int last = std::min(data.Star - kStarBase - 1, kMostStars - 1);
  for (const auto& row : conditions) {
    if (row) row->node->SetLocalScale(Vec3(0));
  }
  for (const auto& star : stars) {
    if (star) star->SetLocalScale(Vec3(0));
  }
  for (int s = 0; s <= last && s < stars.Count(); ++s) {
    const Ref<Node> star = stars[s];
    const double start = engine::Time::Now();
    for (bool done = false; !done;) {
      // The floor keeps a zero duration from dividing by zero. Clamping t to 1 makes the last
      // frame land on the curve's end value.
      float t = static_cast<float>(engine::Time::Now() - start) / std::max(oneStarAnimationTime, 1e-3f);
      if (t > 1) {
        t = 1;
        done = true;
      }
      if (star) star->SetLocalScale(Vec3(starScaleCurve(t)));
      co_await NextFrame(this);
    }
  }
  for (int i = 0; i < conditions.Count(); ++i) {
    co_await WaitSeconds(conditionShowDelay, this);
    const Ref<GameEndStarCondition> row = conditions[i];
    if (!row) continue;
    const bool met = i <= last;
    row->starImg->SetActive(met);
    row->isOkTxt->SetText(met ? "<color=green>" + ToLanguage(kMet) + "</color>"
                              : "<color=red>" + ToLanguage(kNotMet) + "</color>");
    // Not awaited, so the next row's delay runs while this one still grows.
    Tweens::Scale(row->node, 1, conditionScaleTime);
  }
}

}  // namespace game

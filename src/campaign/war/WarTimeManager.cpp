/*
 * Shows the state of a running war: its round and time of day, the banner between rounds and the
 * banner at the end. While enabled, the time view listens for war info, stores it and looks up the
 * table row that its range getters read. The banners activate their own node and finish through
 * delayed calls on unscaled time, so a changed time scale does not stretch them.
 */
#include "campaign/war/WarTimeManager.h"

#include "campaign/GodsWarManager.h"
#include "common/text/Format.h"
#include "config/campaign/GodsWar.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/anim/Tween.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "protocol/campaign/GodsWar.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

constexpr int32_t kRoundNumber = 11575, kOwnRound = 11557, kEnemyRound = 11558;
constexpr int32_t kOwnSide = 6;
constexpr Color WAR_COLOR_MORNING{1, 185 / 255.f, 73 / 255.f, 1};
constexpr Color WAR_COLOR_MIDDLE{1, 1, 1, 1};
constexpr Color WAR_COLOR_EVENING{1, 187 / 255.f, 175 / 255.f, 1};
constexpr Color WAR_COLOR_NIGHT{116 / 255.f, 140 / 255.f, 152 / 255.f, 1};

}  // namespace

COMPONENT(WarTimeManager, Component, FIELDS(timeIcons, round, timeText, winConditionText), OPTIONAL(rawImage));
COMPONENT(WarLoadingManager, Component, FIELDS(enemyObj, nextObj, roundText, enemyText), OPTIONAL(pointDuration));
COMPONENT(WarEndManager, Component, FIELDS(successObj, failedObj));

// ---- Time of day

void WarTimeManager::OnEnable() {
  GameDocument::Instance()->GodsWarManager->OnWarInfoChange.Add(this, &WarTimeManager::SetWarInfo);
}

void WarTimeManager::OnDisable() {
  // The document may already be gone when the node is disabled; OnEnable, by contrast, needs it to
  // exist.
  if (const Ref<GameDocument> document = GameDocument::Instance(); document && document->GodsWarManager) {
    document->GodsWarManager->OnWarInfoChange.Remove(this, &WarTimeManager::SetWarInfo);
  }
}

void WarTimeManager::SetWarInfo(const Ptr<SC_GodsWarInfo>& info) {
  data = info;
  // Null info counts as time 0: no icon is active, the time text is empty, the round reads 0 and
  // the tint is the default.
  currentTime = info ? info->TimeType : 0;
  currentDefine = currentTime > 0 ? ToGodsWarTimeDefine(currentTime) : nullptr;
  // Times count from 1 and icons from 0, so time 3 activates timeIcons[2].
  for (int i = 0; i < timeIcons.Count(); ++i) timeIcons[i]->SetActive(i + 1 == currentTime);
  timeText->SetText(currentDefine ? LanguageManager::ToLanguage(currentDefine->NameId) : std::string());
  round->SetText(Format(LanguageManager::ToLanguage(kRoundNumber), info ? info->Round : 0));
  if (rawImage) rawImage->SetColor(TintOf(currentTime));
}

void WarTimeManager::SetWinConditionText() {
  const int32_t instance = GameDocument::Instance()->GodsWarManager->ChapterId;
  const Maybe<const GodsWarDefine> row = instance > 0 ? ToGodsWarDefine(instance) : nullptr;
  winConditionText->SetText(row && row->WinDescId > 0 ? LanguageManager::ToLanguage(row->WinDescId) : std::string());
}

int32_t WarTimeManager::ViewRange() const { return currentDefine ? currentDefine->View : 0; }

int32_t WarTimeManager::MoveRange() const { return currentDefine ? currentDefine->Move : 0; }

int32_t WarTimeManager::AttackRange() const { return currentDefine ? currentDefine->Attack : 0; }

Color WarTimeManager::TintOf(int32_t timeType) {
  switch (timeType) {
    case 1: return WAR_COLOR_MORNING;
    case 3: return WAR_COLOR_EVENING;
    case 4: return WAR_COLOR_NIGHT;
    // Time 2 lands here together with 0 and unknown values, and all of them get plain white.
    default: return WAR_COLOR_MIDDLE;
  }
}

// ---- Round banner

void WarLoadingManager::ShowData(const Ptr<SC_GodsWarInfo>& shown, float duration, Action OnComplete, bool AutoClose) {
  currentRound = shown;
  Duration = duration;
  node->SetActive(true);
  Tweens::DelayedCall(duration, {this,
                                 [this, OnComplete, AutoClose] {
                                   // The callback runs while the banner is still active. Without
                                   // AutoClose the node stays up until something else closes it,
                                   // such as StopLoadingAnimation.
                                   if (OnComplete) OnComplete();
                                   if (AutoClose) node->SetActive(false);
                                 }})
      .SetUnscaled();
  // A null record counts as the other side's round.
  const bool own = shown && shown->ArmyType == kOwnSide;
  nextObj->SetActive(own);
  enemyObj->SetActive(!own);
  if (own) {
    roundText->SetText(Format(LanguageManager::ToLanguage(kOwnRound), shown->Round));
    isEnemy = false;
    return;
  }
  enemyText->SetText(LanguageManager::ToLanguage(kEnemyRound));
  // Clock and dots restart, so the text first shows without dots and a full pointDuration passes
  // before the first one.
  currentTime = 0;
  isEnemy = true;
  pointCount = 0;
}

void WarLoadingManager::StopLoadingAnimation() { node->SetActive(false); }

void WarLoadingManager::OnUpdate() {
  if (!isEnemy) return;
  currentTime += Time::Delta();
  if (currentTime <= pointDuration) return;
  // With a maximum of 3 the count runs 0, 1, 2, 3 and back to 0, because 3 + 1 exceeds the
  // maximum.
  pointCount = pointCount + 1 > maxPointCount ? 0 : pointCount + 1;
  enemyText->SetText(LanguageManager::ToLanguage(kEnemyRound) + std::string(static_cast<size_t>(pointCount), '.'));
  currentTime = 0;
}

// Stops the dots; they run again after the next ShowData for the other side.
void WarLoadingManager::OnDisable() { isEnemy = false; }

// ---- End banner

void WarEndManager::ShowData(bool success, float duration, Action onComplete) {
  Duration = duration;
  OnComplete = std::move(onComplete);
  node->SetActive(true);
  // With a duration of zero or less nothing is scheduled: the banner stays until it is closed from
  // outside, and OnComplete is not called.
  if (duration > 0) Tweens::DelayedCall(duration, {this, &WarEndManager::Finish}).SetUnscaled();
  successObj->SetActive(success);
  failedObj->SetActive(!success);
}

void WarEndManager::StopEndAnimation() { node->SetActive(false); }

void WarEndManager::Finish() {
  // Called through a copy, because the callback may show the banner again and so replace
  // OnComplete while it runs. The node is checked afterwards since the callback may also have
  // destroyed it.
  const Action done = OnComplete;
  if (done) done();
  if (node) node->SetActive(false);
}

}  // namespace game

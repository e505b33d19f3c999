/*
 * Fills the HUD's two quest panels: one for the running chapter, one for the main quest that
 * follows once the chapters end. Each listens to the quest manager while enabled and redraws from
 * the manager's present state, and each checks whether the guide has ended before it shows. The
 * main quest's button either claims the award through the server or jumps to where the quest is
 * done.
 */
#include "city/hud/MainCityQuestPanels.h"
#include "guide/quest/GuideQuestWindow.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"

#include <algorithm>

#include "assets/AudioManagerExtension.h"
#include "common/text/Format.h"
#include "config/player/QuestClaims.h"
#include "config/player/Quests.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "events/quests/QuestsManager.h"
#include "guide/progress/GuideManager.h"
#include "network/GameDocument.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/QuickOpen.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ButtonEffect.h"

namespace game {
namespace {

constexpr TextId kChapterLine{11033};

Ref<QuestsManager> Quests() {
  const auto document = GameDocument::Instance();
  return document ? document->QuestsManager : Ref<QuestsManager>();
}

bool GuideEnded() {
  const auto document = GameDocument::Instance();
  return document && document->GuideManager && document->GuideManager->IsGuideEnd();
}

}  // namespace

COMPONENT(MainCityGuideQuest, Component, FIELDS(content, completeObj, recieveEffectObj), ACTIONS(OpenChapterWindow));

void MainCityGuideQuest::OnEnable() {
  if (const auto quests = Quests()) {
    quests->OnChapterChange.Add(this, &MainCityGuideQuest::OnChapterChange);
    // Both events lead to the same full redraw, so it does not matter which comes first or whether
    // both do.
    quests->OnChange.Add(this, &MainCityGuideQuest::OnChapterChange);
  }
  OnChapterChange();
}

void MainCityGuideQuest::OnDisable() {
  if (const auto quests = Quests()) {
    quests->OnChapterChange.Remove(this, &MainCityGuideQuest::OnChapterChange);
    quests->OnChange.Remove(this, &MainCityGuideQuest::OnChapterChange);
  }
}

void MainCityGuideQuest::OnChapterChange() {
  const auto quests = Quests();
  SetCurrentData(quests ? quests->GetCurrentGuideQuest() : Maybe<QuestsData>());
}

// Keeps the data even when the panel hides, as it does without a quest or before the guide ends.
// Past that test the quest manager is used unchecked, so `data` must be set only while there is
// one, as OnChapterChange ensures.
void MainCityGuideQuest::SetCurrentData(Maybe<QuestsData> data) {
  questsData = data;
  if (!data || !GuideEnded()) {
    node->SetActive(false);
    return;
  }
  node->SetActive(true);
  completeObj->SetActive(quest_claim::QuestDone(data->state));
  recieveEffectObj->SetActive(true);
  const auto quests = Quests();
  const auto chapter = ToQuestsChapterDefine(quests->chapterId);
  const IntPair done = quests->GetCurrentCompleteGuideQuest();
  // A delivered quest gives way to the chapter's name. Without a chapter row the quest's own name
  // stays, and the line shows chapter 0.
  const int nameId = data->state == quest_claim::kDelivered && chapter ? chapter->NameId : data->questsDefine->NameId;
  // A chapter with Id 3 and a pair of 4 and 10 fills the text with 3, 4, 10 and the name, in that
  // order.
  content->SetText(Format(ToLanguage(kChapterLine), chapter ? chapter->Id : 0, done.x, done.y, ToLanguage(nameId)));
}

void MainCityGuideQuest::OpenChapterWindow() {
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<GuideQuestWindow>(kFullScreen)) {
    window->ShowData(Quests()->chapterId);
  }
}

COMPONENT(MainCityMainQuest, Component,
          FIELDS(questTitle, questProgress, questState, questCompleteEffect, finishState, buttonEffect),
          OPTIONAL(commendObj), ACTIONS(CompleteBtn));

// The effect is put out first, so that one left on by an earlier claim does not show again with
// the panel.
void MainCityMainQuest::OnEnable() {
  questCompleteEffect->SetActive(false);
  ShowCommendQuests();
  if (const auto quests = Quests()) quests->OnChange.Add(this, &MainCityMainQuest::ShowCommendQuests);
}

void MainCityMainQuest::OnDisable() {
  if (const auto quests = Quests()) quests->OnChange.Remove(this, &MainCityMainQuest::ShowCommendQuests);
}

// Until the chapters end only commendObj is hidden; the texts and questData keep their last
// values.
void MainCityMainQuest::ShowCommendQuests() {
  const auto quests = Quests();
  if (!quests || !quests->IsChapterEnd()) {
    if (commendObj) commendObj->SetActive(false);
    return;
  }
  questData = quests->GetFirstMainData();
  if (commendObj) commendObj->SetActive(questData && GuideEnded());
  if (!questData) return;
  questTitle->SetText(ToLanguage(questData->questsDefine->NameId));
  // The count is capped at the goal: 12 of 10 reads as 10/10.
  questProgress->SetText(Concat(UIUtils::ResourceFormatByInt(std::min(questData->currentValue, questData->maxValue)),
                                "/", UIUtils::ResourceFormatByInt(questData->maxValue)));
  const bool claimable = quest_claim::QuestClaimable(questData->state);
  questState->node->SetActive(claimable);
  finishState->SetActive(claimable);
}

void MainCityMainQuest::CompleteBtn() {
  if (!questData) return;
  if (quest_claim::QuestClaimable(questData->state)) {
    buttonEffect->audioItem = AC_Audio::ToStringQuick(AC_Audio::Items::renwu_lingqu);
    // Not awaited, so the sound below does not wait for the server's answer.
    CompleteQuest();
    AudioManagerExtension::PlaySound(AC_Audio::Items::renwu_lingqu);
    return;
  }
  buttonEffect->audioItem = AC_Audio::ToStringQuick(AC_Audio::Items::dianji);
  const auto& jump = questData->questsDefine->QuickOpen;
  if (jump.empty() || jump.front().empty()) return;
  UIUtils::QuestsQuickOpen({jump.begin(), jump.end()});
  AudioManagerExtension::PlaySound(AC_Audio::Items::dianji);
}

// The effect plays only after the award is granted. The texts are not redrawn here;
// ShowCommendQuests does that on OnChange.
Task<> MainCityMainQuest::CompleteQuest() {
  const auto quests = Quests();
  if (!quests || !co_await quests->QuestsAward(questData->questsDefine->Id)) co_return;
  // Off and on again, so that the effect starts over.
  questCompleteEffect->SetActive(false);
  questCompleteEffect->SetActive(true);
}

}  // namespace game

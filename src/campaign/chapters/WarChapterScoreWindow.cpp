/*
 * Fills the result window from the server's end-of-war message and plays the banner's pop-in.
 * ShowData does the whole fill: it switches the victory and defeat nodes, takes reward views from
 * a pool, waits for the posed heroes and only then starts the banner, which OnUpdate advances
 * frame by frame. The hero stage mounted in OnAwake has to be destroyed by OnDestroy. Both
 * shortcuts close the window before they follow a jump read from the global config.
 */
#include "campaign/chapters/WarChapterScoreWindow.h"

#include "battle/logic/ActionConfigs.h"
#include "campaign/GodsWarManager.h"
#include "campaign/chapters/WarChapterHeros.h"
#include "common/text/Strings.h"
#include "common/value/RandomUtils.h"
#include "config/app/Global.h"
#include "config/heroes/Heroes.h"
#include "config/items/Items.h"
#include "config/store/TableLoader.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "protocol/campaign/GodsWar.h"
#include "protocol/campaign/GodsWarRecords.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/QuickOpen.h"
#include "ui/items/ItemShowView.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ModelContainers.h"

namespace game {

RECORD(WarChapterScoreWindow::ScaleAnimation, FIELDS(AnimationTime, Curve));
COMPONENT(WarChapterScoreWindow, WindowBase,
          FIELDS(rewardMod, victoryObjs, failedObjs, heroPicture, sObjs, ImgeScaleAnimation, VicAndFailObj),
          OPTIONAL(rewardBox, summary), ACTIONS(OnGoto1Click, OnGoto2Click, TestMes, TestRandomData));

namespace {

// Below every other stage, so that the result's heroes never share a picture with another window's.
constexpr float kStageDepth = 40;
constexpr int32_t kMadeUpInstance = 10003;
constexpr TextId kWonBy{67264}, kLostIn{67265};

}  // namespace

// ---- The banner's animation

void WarChapterScoreWindow::ScaleAnimation::StartAni(Ref<Node> target) {
  if (!target) return;
  _tra = target;
  _isPlaying = true;
  // A negative start means "not stamped yet": the first Update takes its own time as the start, so
  // the gap between this call and the next frame does not eat into the animation.
  _startAniTime = -1;
}

void WarChapterScoreWindow::ScaleAnimation::Update() {
  if (!_isPlaying) return;
  const auto now = static_cast<float>(Time::Now());
  if (_startAniTime < 0) _startAniTime = now;
  // With a time of 0.5, a frame 0.2 after the first gives t = 0.4. A time of zero or less goes
  // straight to 1, which avoids the division and shows the end of the curve at once.
  const float t = AnimationTime > 0 ? (now - _startAniTime) / AnimationTime : 1;
  // A late frame can push t past 1, so the curve is read at 1 at most and the banner ends exactly
  // on the curve's value there.
  const float s = Curve.Evaluate(std::min(t, 1.f));
  if (_tra) _tra->SetLocalScale(Vec3(s, s, s));
  // Stops only after the scale is set, so the last frame's end value is applied.
  if (t >= 1) _isPlaying = false;
}

// ---- Hooks

void WarChapterScoreWindow::OnAwake() {
  WindowBase::OnAwake();
  // Without a picture HerosShow stays empty, and ShowData and OnDestroy both skip the heroes.
  if (heroPicture) HerosShow = MountHeroStage(*heroPicture, kStageDepth);
}

void WarChapterScoreWindow::OnDestroy() {
  if (HerosShow) HerosShow->node->Destroy();
  WindowBase::OnDestroy();
}

void WarChapterScoreWindow::OnUpdate() { ImgeScaleAnimation.Update(); }

// Showing the window changes nothing: what it shows comes with the result.
void WarChapterScoreWindow::DoEnable() {}

void WarChapterScoreWindow::Show() {}

// ---- The result

Task<> WarChapterScoreWindow::ShowData(Ptr<SC_GodsWarEnd> end) {
  if (!end) co_return;
  const bool victory = end->IsSucc == 1;
  const ActionEnum pose = victory ? ActionEnum::Idle : ActionEnum::Controlled;
  List<ActionEnum> poses;
  // All heroes take the same pose, so the list needs just one entry for each of them.
  for (int i = 0; i < end->Heros.Count(); ++i) poses.push_back(pose);
  for (const Ref<Node>& shown : victoryObjs) shown->SetActive(victory);
  for (const Ref<Node>& shown : failedObjs) shown->SetActive(!victory);
  // A score of 2 lights marks 0 and 1 and turns the others off, which also clears the marks of an
  // earlier result.
  for (int i = 0; i < sObjs.Count(); ++i) sObjs[i]->SetActive(i < end->Score);
  if (summary) summary->SetText(FormatText(victory ? kWonBy : kLostIn, end->Round));
  if (!_pool) _pool = std::make_unique<GoPool<ItemShowView>>(rewardMod);
  // The pool outlives a single result, so views of the previous one go back before new ones are
  // taken; otherwise old rewards would stay beside the new.
  _pool->RecycleAll();
  int paid = 0;
  for (const auto& item : end->Items) {
    if (!item) continue;
    _pool->Get(true)->SetConfigId(item->Key, item->Val, true);
    ++paid;
  }
  // A defeat, or a win that paid nothing, shows no empty box of rewards.
  if (rewardBox) rewardBox->SetActive(paid > 0);
  // Item tips come back whatever becomes of the heroes: the war map held them back.
  try {
    // The banner and the item tips below wait for this. A failure is caught and logged, so it
    // costs only the heroes.
    if (HerosShow) co_await HerosShow->ShowHeros(List<int32_t>(end->Heros.begin(), end->Heros.end()), poses);
  } catch (const std::exception& error) {
    Log::Error("The result's heroes cannot be shown: {}", error.what());
  }
  ImgeScaleAnimation.StartAni(VicAndFailObj);
  UIUtils::ResumeItemTips();
}

// ---- Actions

void WarChapterScoreWindow::Goto(std::string_view setting) {
  // The setting arrives as a view, so it is copied before the window closes and the jump is split
  // from the copy.
  const std::string jump(setting);
  FinishWindow();
  UIUtils::QuestsQuickOpen(Split(jump, ','));
}

void WarChapterScoreWindow::OnGoto1Click() { Goto(TableLoader::GlobalConfig().GameFailGoto1); }

void WarChapterScoreWindow::OnGoto2Click() { Goto(TableLoader::GlobalConfig().GameFailGoto2); }

void WarChapterScoreWindow::TestMes() {
  if (const Ref<GameDocument> document = GameDocument::Instance(); document && document->GodsWarManager) {
    document->GodsWarManager->UpdateCurrentChapterId(0);
  }
  FinishWindow();
}

void WarChapterScoreWindow::TestRandomData() {
  auto end = New<SC_GodsWarEnd>(SC_GodsWarEnd{
      .InsId = kMadeUpInstance, .Round = 10, .Score = 3, .IsSucc = RandomUtils::Range(-1.f, 1.f) <= 0 ? 1 : 0});
  // Successive calls show 1, 2, 3, 4, 5 and then 1 again, so repeated presses go through the
  // different row lengths.
  num = num >= 5 ? 1 : num + 1;
  const auto& heroes = TableLoader::Config().Hero();
  const auto& items = TableLoader::Config().Item();
  for (int32_t i = 0; i < num; ++i) {
    // One index serves both tables. It is drawn from the number of heroes, which is why the item
    // table's size is checked separately below; an empty row adds nothing.
    const int k = RandomUtils::Range(0, static_cast<int>(heroes.Count()) - 2);
    if (heroes.at(k)) end->Heros.push_back(heroes.at(k)->Id);
    if (items.Count() > k && items.at(k)) {
      end->Items.push_back(New<GodsWarKV>(GodsWarKV{.Key = items.at(k)->Id, .Val = 100}));
    }
  }
  ShowData(std::move(end));
}

}  // namespace game

#include "battle/result/GameEndWindow.h"

#include "assets/AudioManagerExtension.h"
#include "battle/hud/GameplayHud.h"
#include "battle/result/PlayerLevelBar.h"
#include "battle/view/GameEndItemContainer.h"
#include "common/audio/AudioManager.h"
#include "common/text/Strings.h"
#include "config/app/Global.h"
#include "config/store/TableLoader.h"
#include "engine/anim/JointedFigure.h"
#include "engine/anim/Tween.h"
#include "engine/canvas/Graphic.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/tasks/Waits.h"
#include "network/GameDocument.h"
#include "protocol/battle/Results.h"
#include "pve/arena/PvpManager.h"
#include "pve/stages/BreakThroughManager.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/QuickOpen.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(GameEndWindow, WindowBase,
          FIELDS(skeletonWin, skeletonLose, LevelBar, ItemContainer, TapScreenTip, ExpModel, ItemModel, SupperLoserNode,
                 NormalNode),
          OPTIONAL(SymbolAnimationCurve), ACTIONS(OnClickMask, OnGoto1Click, OnGoto2Click));

namespace {
// The banner's second animation follows the first after this long, and loops.
constexpr float kBannerLoopDelay = 1.3f;

bool HasExp(const GameEndData& data) { return data.AddExp != 0; }

bool HasItem(const GameEndData& data) { return !data.Items.empty(); }

}  // namespace

Task<> GameEndWindow::ShowResult(GameEndData data, bool challenge) {
  // A stage challenge's result also shows the stars won. The battle's HUD is hidden under it, so that no bar, banner or
  // floating text of the fight lies over the result's lines.
  const Ref<GameEndWindow> window =
      UIManager::Instance()
          .OpenWindowReturnWin(challenge ? "BreakGameEndWindow" : "GameEndWindow", kFullScreen)
          .As<GameEndWindow>();
  if (!window) co_return;
  // The window is cached: a later result may take it over while this one still runs, and then this one ends unseen.
  const int opening = ++window->openings_;
  co_await window->ShowGameEnd(std::move(data));
  if (window && window->openings_ == opening && window->IsOpen()) window->CloseToLeave();
}

void GameEndWindow::CloseResults() {
  for (const std::string_view name : {"GameEndWindow", "BreakGameEndWindow"}) {
    const Ref<GameEndWindow> window = UIManager::Instance().FindWindow(name).As<GameEndWindow>();
    if (!window || !window->IsOpen()) continue;
    ++window->openings_;
    window->FinishWindow();
  }
}

bool GameEndWindow::IsOpen() const { return winStatus != WindowStatus::End && winStatus != WindowStatus::Destroyed; }

Task<> GameEndWindow::ShowGameEnd(GameEndData endData) {
  const int opening = openings_;
  HandleSound(endData.IsWinner);
  TapScreenTip->SetActive(false);
  skeletonWin->node->SetActive(endData.IsWinner);
  skeletonLose->node->SetActive(!endData.IsWinner);
  PlayBanner(endData.IsWinner ? skeletonWin : skeletonLose, endData.IsWinner ? "win" : "lose");

  const bool loser = !endData.IsWinner && !HasExp(endData) && !HasItem(endData);
  SupperLoserNode->SetActive(loser);
  NormalNode->SetActive(!loser);
  PlayerManager::PlayerLevelCalculationOutput output;
  if (!loser) {
    ExpModel->SetActive(HasExp(endData));
    if (HasExp(endData)) {
      output = PlayerManager::CalculatePlayerLevelOutput(endData.NowLevel, endData.NowExp, endData.AddExp);
      LevelBar->Init(endData.AddExp, output);
    }
    ItemContainer->node->SetActive(HasItem(endData));
    if (HasItem(endData)) {
      ItemModel->SetLocalPosition(Vec3(HasExp(endData) ? NormalMiddle02 : NoExpMiddle02, 0));
      ItemContainer->Init();
    }
  }

  co_await ShowStars(endData);
  if (LevelBar->node->ActiveInHierarchy()) co_await LevelBar->Show(endData.AddExp, output);
  if (ItemContainer->node->ActiveInHierarchy()) co_await ItemContainer->Show(endData.Items);
  co_await WaitSeconds(1, this);
  TapScreenTip->SetActive(true);
  _isClicked = false;
  // Ends unseen once the window was closed or taken over by a later result.
  waitingOpening_ = opening;
  while (!_isClicked && opening == openings_ && IsOpen()) co_await NextFrame(this);
  if (waitingOpening_ == opening) waitingOpening_ = 0;
}

void GameEndWindow::OnClickMask() {
  if (!TapScreenTip->ActiveInHierarchy()) return;
  _isClicked = true;
  if (waitingOpening_ != 0 && waitingOpening_ == openings_) return;
  // Nothing waits on this result any more: the tap leaves it as the battle's end would have.
  ++openings_;
  CloseToLeave();
  if (const Ref<GameplayController> controller = GameplayController::Instance()) controller->Back();
}

void GameEndWindow::OnGoto1Click() { Goto(TableLoader::GlobalConfig().GameFailGoto1); }

void GameEndWindow::OnGoto2Click() { Goto(TableLoader::GlobalConfig().GameFailGoto2); }

void GameEndWindow::HandleSound(bool isWinner) {
  AudioManager::PauseBgm();
  AudioManagerExtension::PlaySound(isWinner ? AC_Audio::Items::battleWin : AC_Audio::Items::battleFail);
}

Task<> GameEndWindow::SymbolAnim(Ref<Node> trans, Ref<Graphic> img) {
  trans->SetLocalScale(3.5f);
  co_await Tweens::Value(this, 0, 1, 0.5f, {this, [this, trans, img](float t) {
                                              const float p = SymbolAnimationCurve.Evaluate(t);
                                              if (trans) trans->SetLocalScale(std::lerp(3.5f, 1.f, p));
                                              if (img) img->SetAlpha(p);
                                            }});
}

Task<> GameEndWindow::ShowStars(GameEndData) { co_return; }

void GameEndWindow::PlayBanner(const Ref<JointedFigure>& skeleton, std::string_view base) {
  const auto localised = [&](std::string_view part) {
    std::string name = LanguageManager::ToLanguageAssetName(std::string(base) + std::string(part), false);
    // Korean banners are drawn with the English lettering.
    if (name.ends_with("__4")) name.replace(name.size() - 3, 3, "__1");
    // A banner drawn once for all languages has only the plain animation.
    return skeleton->FindClip(name) ? name : std::string(base) + std::string(part);
  };
  const std::string first = localised("A");
  const std::string second = localised("B");
  skeleton->SetAnimation(first, false);
  skeleton->QueueAnimation(second, true, kBannerLoopDelay);
}

void GameEndWindow::CloseToLeave() {
  FinishWindow();
  // Closing brought the window below back; the battle is left next, and its HUD stays hidden over the still field.
  if (const Ref<GameplayHud> hud = GameplayHud::Find()) hud->HideWindow();
}

void GameEndWindow::Goto(const std::string& places) {
  if (const auto document = GameDocument::Instance()) {
    if (document->BreakThroughManager) document->BreakThroughManager->shouldOpen = false;
    if (document->PvpManager) document->PvpManager->shouldOpen = false;
  }
  UIUtils::QuestsQuickOpen(Split(places, ','));
}

}  // namespace game

#include "city/hud/BtnUnlockController.h"

#include "app/scenes/SceneDirector.h"
#include "campaign/GodsWarManager.h"
#include "city/hud/MainCityBtnUnlockManager.h"
#include "city/hud/MainCityWindow.h"
#include "common/flow/ViewWaits.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/city/Buildings.h"
#include "config/records/CityBtnUnlockData.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/core/ScopeExit.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneGraph.h"
#include "events/quests/QuestsManager.h"
#include "guide/controller/GuideController.h"
#include "guide/unlock/UIBtnUnlockUtils.h"
#include "network/GameDocument.h"
#include "pve/invasion/ForeignMnager.h"
#include "ui/framework/UIManager.h"

namespace game {
namespace {

namespace U = UIBtnUnlockUtils;

using Rows = List<Ptr<const CityBtnUnlockData>>;

Ref<BtnUnlockController> instance;

Ref<MainCityWindow> OpenHud() { return UIManager::Instance().FindWindow<MainCityWindow>(); }

constexpr std::string_view kHudName = "MainCityWindow";

// The city is on screen with its heads-up window, and no switch to another scene is under way. A pass that waited
// for the server while the player left the city shows its notices to nobody: the windows of the next scene would open
// over them, and their close buttons would close nothing.
bool CityIsUp() { return IsInCityScene() && !SceneDirector::IsSwitching() && OpenHud(); }

// Entering the city reopens an unfinished invasion map or chapter war first; the unlock notices wait for the next pass.
bool ReconnectPending() {
  const Ref<GameDocument> document = GameDocument::Instance();
  if (!document) return false;
  return (document->ForeignMnager && document->ForeignMnager->needReconnect) ||
         (document->GodsWarManager && document->GodsWarManager->NeedReconnect());
}

// The tutorial type to start after the unlock, from a "kind:argument" cell.
std::optional<int> GuideTypeOf(const std::string& go) {
  const auto parts = Split(go, ':');
  if (parts.size() < 2) return std::nullopt;
  return ParseInt(parts[1]);
}

}  // namespace

COMPONENT(BtnUnlockController, Component);

Ref<BtnUnlockController> BtnUnlockController::Instance() {
  if (!instance) {
    const Ref<Node> holder = Node::Create("BtnUnlockController");
    holder->MakePersistent();
    instance = holder->Add<BtnUnlockController>();
    instance->InitDatas();
  }
  return instance;
}

bool BtnUnlockController::IsPlayingNotices() { return instance && instance->playingNotices; }

void BtnUnlockController::ResetInstance() {
  if (instance) instance->node->Destroy();
  instance = {};
}

void BtnUnlockController::OnEnable() { Subscribe(true); }
void BtnUnlockController::OnDisable() { Subscribe(false); }

// The quest manager is made anew at each log-in, so the subscription moves to each new one.
void BtnUnlockController::Subscribe(bool on) {
  const auto quests = [] {
    const auto document = GameDocument::Instance();
    return document ? document->QuestsManager : Ref<QuestsManager>();
  };
  if (on) {
    if (const auto manager = quests()) manager->OnChange.Add(this, &BtnUnlockController::UpdateUnLockBtn);
    GameDocument::OnGameDocReload().Add(this, &BtnUnlockController::FollowNewQuests);
  } else {
    if (const auto manager = quests()) manager->OnChange.Remove(this, &BtnUnlockController::UpdateUnLockBtn);
    GameDocument::OnGameDocReload().Remove(this, &BtnUnlockController::FollowNewQuests);
  }
}

void BtnUnlockController::FollowNewQuests() {
  const auto document = GameDocument::Instance();
  if (document && document->QuestsManager) {
    document->QuestsManager->OnChange.Add(this, &BtnUnlockController::UpdateUnLockBtn);
  }
}

void BtnUnlockController::InitDatas() {
  cityDatas = New<Rows>();
  for (const auto row : TableLoader::Config().CityBtnUnlock()) {
    const auto data = New<CityBtnUnlockData>(row);
    if (ParseInt(row->Controller) >= 1 && !U::IsServerCondition(*data)) cityDatas->push_back(data);
  }
}

void BtnUnlockController::AnalysisDatas() {
  if (!cityDatas) InitDatas();
  for (size_t i = cityDatas->size(); i-- > 0;) {
    if (U::IsServerCondition(*(*cityDatas)[i])) cityDatas->erase(cityDatas->begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void BtnUnlockController::ResetShowDatas() {
  showDatas = New<Rows>();
  showEffectDatas = New<Rows>();
}

Task<> BtnUnlockController::OnBtnUnlock() {
  if (IsWorking) co_return;
  IsWorking = true;
  // Whatever ends the pass, a later one must be able to run: an error, and also a button's animation that is dropped
  // with the HUD when a window covers it, which drops the pass that waits on it.
  const ScopeExit done([this] { IsWorking = false; });
  co_await RunPass();
}

Task<> BtnUnlockController::RunPass() {
  AnalysisDatas();
  UpdateLockBtn();
  if (cityDatas->empty()) co_return;
  ResetShowDatas();
  const Rows rows = *cityDatas;
  for (const auto& row : rows) {
    if (!U::IsCommonConditionData(*row)) continue;
    if (row->HasGuideStep()) {
      co_await ExcuteGuideBtnUnlock(row);
      co_return;
    }
    showDatas->push_back(row);
    if (row->Define->ShowEffect == 1 && !announced_.contains(row->Define->Id)) showEffectDatas->push_back(row);
  }
  co_await PlayNotices();
  UpdateLockBtn();
}

Task<> BtnUnlockController::PlayNotices() {
  if (showDatas->empty()) co_return;
  playingNotices = true;
  const ScopeExit done([this] { playingNotices = false; });
  // A group that runs may be pointing at a button; the notices come once it has been followed. A group still
  // waiting to start waits for them instead, so neither waits for the other.
  while (GuideController::Instance()->IsGroupRunning()) co_await WaitForUpdate(this);
  if (!showDatas) co_return;  // a log-out meanwhile
  co_await ShowUnlockAnimation();
  co_await ShowUnlockWindow();
}

Task<> BtnUnlockController::StartBtnUnlock() {
  co_await OnBtnUnlock();
  if (const Ref<MainCityWindow> hud = OpenHud()) hud->ShowEventMask(false);
}

void BtnUnlockController::UpdateUnLockBtn() {
  if (IsInCityScene() && OpenHud() && !ReconnectPending()) StartBtnUnlock();
}

void BtnUnlockController::UpdateLockBtn() {
  if (const Ref<MainCityWindow> hud = OpenHud(); hud && hud->unlockManager) hud->unlockManager->ShowLockBtn();
}

Task<> BtnUnlockController::ShowUnlockAnimation() {
  const Ref<WindowBase> top = UIManager::Instance().ReturnPeekWin();
  if (showDatas->empty() || !top || top->WinName() != kHudName) co_return;
  const Ref<MainCityWindow> hud = top.As<MainCityWindow>();
  const Rows rows = *showDatas;
  for (const auto& row : rows) {
    if (!row) continue;
    // Unconfirmed, the row stays watched and is played in a later pass.
    if (!co_await U::SetUnlockIdToServer(row->Define->Id)) continue;
    if (hud && hud->unlockManager) co_await hud->unlockManager->ExcuteBtnAnimaiton(row->Define->Id);
    co_await U::OpenDialogWindow(*row);
  }
}

Task<> BtnUnlockController::ShowUnlockWindow() {
  if (!showEffectDatas || showEffectDatas->empty()) co_return;  // none once a log-out has reset the controller
  if (!CityIsUp()) co_return;
  for (const auto& row : *showEffectDatas) announced_.insert(row->Define->Id);
  co_await U::OpenUnlockShowWindow(*showEffectDatas, false);
}

Task<> BtnUnlockController::ExcuteGuideBtnUnlock(Ptr<const CityBtnUnlockData> data) {
  const int id = data->Define->Id;
  if (data->Define->ShowEffect == 1 && announced_.insert(id).second) co_await U::OpenUnlockShowWindow(id, false);
  if (!co_await U::SetUnlockIdToServer(id)) co_return;
  UpdateLockBtn();
  co_await BackToMainCity();
  if (const Ref<MainCityWindow> hud = OpenHud(); hud && hud->unlockManager) {
    co_await hud->unlockManager->ExcuteBtnAnimaiton(id);
  }
  co_await U::OpenDialogWindow(*data);
  if (const auto type = GuideTypeOf(data->Define->Go)) {
    co_await BackToMainCity();
    co_await GuideController::Instance()->StartGuideByType(*type);
  }
}

Task<> BtnUnlockController::ExcuteGuideBtnUnlock(int id) {
  const auto data = ToCityBtnUnlockData(id);
  if (!data || U::IsServerCondition(*data)) co_return;
  const Ptr<const CityBtnUnlockData> row = New<CityBtnUnlockData>(data->Define);
  if (row->Define->ShowEffect == 1 && announced_.insert(id).second) co_await U::OpenUnlockShowWindow(id, true);
  if (!co_await U::SetUnlockIdToServer(id)) co_return;
  UpdateLockBtn();
  if (const auto type = GuideTypeOf(row->Define->Go)) co_await GuideController::Instance()->StartGuideByType(*type);
}

Task<> BtnUnlockController::BackToMainCity() {
  const Ref<WindowBase> top = UIManager::Instance().ReturnPeekWin();
  if (top && top->WinName() == kHudName) co_return;
  UIManager::Instance().BackToWindow<MainCityWindow>();
  co_await WaitForUpdate(this);
}

void BtnUnlockController::Release() {
  announced_.clear();
  cityDatas = {};
  showDatas = {};
  showEffectDatas = {};
}

void BtnUnlockController::StartBtn() { IsWorking = false; }

}  // namespace game

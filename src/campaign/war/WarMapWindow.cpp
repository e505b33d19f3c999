/*
 * Runs the window of one war, from loading the map to the score at its end. OnAwake enters the
 * managers in the shared registry, InitData sets the map and the war's data, and OpenMap builds
 * picture, fog, terrain, camps, units and buffs in stages before an opening banner starts the
 * actions. The war ends through QuitMap when the player leaves, or through OnEnd, which shows a
 * banner and then the score. These paths share isClose: once it is set, the loading stages stop at
 * their next check and a further end is ignored.
 */
#include "campaign/war/WarMapWindow.h"

#include "app/scenes/SceneDirector.h"
#include "assets/AC_Audio.h"
#include "assets/AudioManagerExtension.h"
#include "campaign/GodsWarManager.h"
#include "campaign/chapters/WarChapterScoreWindow.h"
#include "campaign/map/GodsWarUtil.h"
#include "campaign/map/WarFieldPicture.h"
#include "campaign/war/GodsWarInstance.h"
#include "campaign/war/WarActionManager.h"
#include "campaign/war/WarBtnManager.h"
#include "campaign/war/WarBuffIconManager.h"
#include "campaign/war/WarCharactorManager.h"
#include "campaign/war/WarEffectManager.h"
#include "campaign/war/WarFogManager.h"
#include "campaign/war/WarObjManager.h"
#include "campaign/war/WarReportListView.h"
#include "campaign/war/WarSelectManager.h"
#include "campaign/war/WarTerrainItem.h"
#include "campaign/war/WarTimeManager.h"
#include "common/text/Format.h"
#include "config/app/Notices.h"
#include "config/campaign/GodsWar.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Reflect.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "protocol/campaign/GodsWar.h"
#include "protocol/campaign/GodsWarRecords.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

// The picture tutorial of the campaign map, on a first visit and from its help button.
constexpr int kFirstVisitSlides = 2;

constexpr int32_t kUnrolling = 11568, kDrawingLand = 11569, kGatheringFog = 11570, kMarkingFields = 11571,
                  kMustering = 11572, kLeaveWar = 11573, kNoMapPicture = 11186;
constexpr float kOpeningBanner = 2, kEndBanner = 1.5f;

GodsWarManager& War() { return *GameDocument::Instance()->GodsWarManager; }

}  // namespace

COMPONENT(WarReportManager, Component, FIELDS(listView, panel));
COMPONENT(WarMapWindow, WindowBase,
          FIELDS(MapRawImage, group, loadImage, loadingTxt, objManager, timeManager, btnManager, charactorManager,
                 campManager, actionManager, loadingManager, damageManager, effectManager, cameraManager,
                 terrainManager, fogManager, reportManager, endManager, buffIconManager, mapBuffManager),
          ACTIONS(CloseBtn, HelpBtn, ReportBtn));

// ---- Report

void WarReportManager::Show() { listView->ShowData(War().reports); }

void WarReportManager::Toggle() {
  panel->SetActive(!panel->ActiveSelf());
  // The list is filled only when the panel has just opened, so each opening shows the reports as
  // they are then.
  if (panel->ActiveSelf()) Show();
}

// ---- Window

void WarMapWindow::OnAwake() {
  WindowBase::OnAwake();
  // InitCurrentMap and later steps use the registry without testing it, so it has to exist before
  // InitData runs.
  GodsWarInstance& war = GodsWarInstance::Create();
  war.ObjManager = objManager;
  war.TimeManager = timeManager;
  war.BtnManager = btnManager;
  war.CharactorManager = charactorManager;
  war.CampManager = campManager;
  war.ActionManager = actionManager;
  war.LoadingManager = loadingManager;
  war.DamageManager = damageManager;
  war.EffectManager = effectManager;
  war.CameraManager = cameraManager;
  war.TerrainManager = terrainManager;
  war.FogManager = fogManager;
  war.ReportManager = reportManager;
  war.EndManager = endManager;
  war.BuffIconManager = buffIconManager;
  war.MapBuffManager = mapBuffManager;
  War().OnWarEnd.Add(this, &WarMapWindow::OnEnd);
}

void WarMapWindow::OnDisable() {
  WarFieldPicture::Release(MapRawImage);
  WindowBase::OnDisable();
}

void WarMapWindow::OnDestroy() {
  // The document or its war manager may already be gone when the window is destroyed, and then
  // there is nothing to unsubscribe from.
  if (const Ref<GameDocument> document = GameDocument::Instance(); document && document->GodsWarManager) {
    document->GodsWarManager->OnWarEnd.Remove(this, &WarMapWindow::OnEnd);
  }
  // A later war view may already have its own registry.
  if (const auto* war = GodsWarInstance::Instance(); war && war->ObjManager == objManager) GodsWarInstance::Release();
  WindowBase::OnDestroy();
}

// Does the part of loading that needs no waiting; OpenMap carries on from it. isClose has to be
// false again first, or OpenMap would stop at its first check. The current map is chosen before
// the server's areas are written to it.
void WarMapWindow::InitData(int32_t mapId) {
  isClose = false;
  hasWar = true;
  AudioManagerExtension::PlayBgm(AC_Audio::Items::battle01);
  UIUtils::PauseItemTips(false);
  ToGodsWarDefine(mapId);
  loadImage->SetActive(true);
  loadingTxt->SetText(LanguageManager::ToLanguage(kUnrolling));
  actionManager->StopAction();
  InitCurrentMap(mapId);
  objManager->PrepareObjCreater();
  AddSeverDataToMap();
  SetWarInfo();
}

void WarMapWindow::InitCurrentMap(int32_t mapId) {
  const Maybe<const GodsWarDefine> row = ToGodsWarDefine(mapId);
  if (!row) throw StateError(Format("Campaign instance {0} has no row.", mapId));
  // The parameter is the id of the campaign row, despite its name; the map's own id comes from
  // that row and is also kept as the loaded one.
  GodsWarInstance::Instance()->DataManager->SetCurrentMap(row->MapId);
  War().loadedMapId = row->MapId;
}

void WarMapWindow::AddSeverDataToMap() { GodsWarInstance::Instance()->DataManager->UpdateAreaDataToMap(); }

void WarMapWindow::SetWarInfo() {
  timeManager->SetWarInfo(War().warInfo);
  timeManager->SetWinConditionText();
}

Task<> WarMapWindow::OpenMap(int32_t mapId, bool reconnet) {
  // The row serves only the first-visit test further down, so a missing one just means no
  // tutorial.
  const Maybe<const GodsWarDefine> row = ToGodsWarDefine(mapId);
  loadingTxt->SetText(LanguageManager::ToLanguage(kDrawingLand));
  // Waiting a frame lets the new loading text appear before the next heavy stage holds up the
  // thread.
  co_await NextFrame(this);
  // During any wait the window may be destroyed or the war may end, so both are tested after each
  // one before a member is used again.
  if (IsDestroyed() || isClose) co_return;
  co_await CreateMap();
  if (IsDestroyed() || isClose) co_return;
  loadingTxt->SetText(LanguageManager::ToLanguage(kGatheringFog));
  co_await NextFrame(this);
  if (IsDestroyed() || isClose) co_return;
  co_await fogManager->CreateFog();
  if (IsDestroyed() || isClose) co_return;
  // The fog can be lit only now: ShowFog goes through the cells that CreateFog has listed.
  fogManager->SetCharactorLightFog();
  loadingTxt->SetText(LanguageManager::ToLanguage(kMarkingFields));
  co_await NextFrame(this);
  if (IsDestroyed() || isClose) co_return;
  CreateTerrain();
  CreateObstructAndTree();
  CreateCamp();
  loadingTxt->SetText(LanguageManager::ToLanguage(kMustering));
  co_await NextFrame(this);
  if (IsDestroyed() || isClose) co_return;
  CreateCharator();
  CreateBuff();
  SetBtnState();
  loadingTxt->SetText({});
  loadImage->SetActive(false);
  // A reconnecting player is in the middle of a war and gets no tutorial, even on the first
  // chapter.
  if (!reconnet && row && IsFirstEnter(row->Id)) {
    UIUtils::ShowPPTTutorial(kFirstVisitSlides);
  }
  SetLoading();
  if (reconnet) War().DoAfterMapReconnected();
  co_await HideMapLayer();
}

Task<> WarMapWindow::CreateMap() { co_await LoadMapBG(GodsWarInstance::Instance()->DataManager->currentMap->MapName); }

Task<> WarMapWindow::LoadMapBG(std::string name) {
  // A map without a picture is not fatal: the old picture is dropped, a message appears and the
  // loading goes on.
  if (name.empty()) {
    WarFieldPicture::Release(MapRawImage);
    UIUtils::ShowMessageBox("", LanguageManager::ToLanguage(kNoMapPicture));
    co_return;
  }
  co_await WarFieldPicture::Show(MapRawImage, std::move(name));
}

Task<> WarMapWindow::HideMapLayer() {
  co_await NextFrame(this);
  // Only destruction is tested here, not isClose, so the picture is frozen even if the war has
  // ended during this frame.
  if (!IsDestroyed()) WarFieldPicture::Freeze(MapRawImage);
}

void WarMapWindow::CreateTerrain() {
  const auto& terrains = GodsWarInstance::Instance()->DataManager->currentMap->Terrains;
  terrainManager->CreateTerrains(terrains.Values(), group);
}

void WarMapWindow::CreateObstructAndTree() {
  objManager->CreateObstructs(GodsWarInstance::Instance()->DataManager->currentMap->Obstructs);
}

void WarMapWindow::CreateCamp() {
  for (const auto& [id, area] : War().normalAreaDic) {
    // Camps and units come from the same table and are told apart by army type alone;
    // CreateCharator makes the second pass over it.
    if (GodsWarUtil::IsCamp(area->ArmyType)) campManager->CreateCamp(area);
  }
}

void WarMapWindow::CreateCharator() {
  for (const auto& [id, area] : War().normalAreaDic) {
    if (GodsWarUtil::IsCharator(area->ArmyType)) charactorManager->CreateCharator(area);
  }
}

void WarMapWindow::CreateBuff() { mapBuffManager->UpdateBuff(War().godsWarBuffs); }

void WarMapWindow::SetBtnState() {
  btnManager->SetBtnsState(0, 0, true, false);
  btnManager->SetAuto();
}

void WarMapWindow::SetLoading() {
  loadingManager->ShowData(War().warInfo, kOpeningBanner, {this, &WarMapWindow::OnOpeningBannerDone}, true);
}

void WarMapWindow::OnOpeningBannerDone() {
  // The war may have ended while the banner was showing, and its actions must not start after
  // that.
  if (!isClose) actionManager->StartAction();
}

bool WarMapWindow::IsFirstEnter(int32_t id) const {
  // Only a best score above 0 counts as a visit. A player who entered the chapter and left with 0
  // still sees the tutorial, provided it is the first row of the table.
  if (const Ptr<GodsWarJindu> progress = War().GetChapter(id); progress && progress->BestScore > 0) return false;
  const auto rows = TableLoader::Config().GodsWar();
  return !rows.empty() && rows.front() && rows.front()->Id == id;
}

void WarMapWindow::CloseBtn() {
  // With no war in it there is none to leave, and the server would refuse to end one: it just closes.
  if (!hasWar) {
    FinishWindow();
    return;
  }
  // QuitMap runs only if the player agrees; nothing is called on a refusal.
  UIUtils::MsgWindowAsk(LanguageManager::ToLanguage(kLeaveWar), {this, &WarMapWindow::QuitMap}, nullptr);
}

void WarMapWindow::HelpBtn() { UIUtils::ShowPPTTutorial(kFirstVisitSlides); }

void WarMapWindow::ReportBtn() { reportManager->Toggle(); }

Task<> WarMapWindow::QuitMap() {
  if (isClose) co_return;
  // If leaving does not succeed, nothing has been changed yet and the war goes on in the open
  // window.
  if (!co_await War().QuitMap()) co_return;
  // Leaving ends the war here: nothing of it is left to answer a later end.
  isClose = true;
  effectManager->ReleaseAll();
  actionManager->StopAction();
  GodsWarInstance::Release();
  // A popup of the war is a window of its own and would stay on the screen after this one closes.
  if (const auto popup = UIManager::Instance().FindWindow<WarPopWindow>()) popup->FinishWindow();
  UIUtils::ResumeItemTips();
  AudioManagerExtension::PlayBgm(SceneDirector::Current() && SceneDirector::Current()->IsInCityScene()
                                     ? AC_Audio::Items::city01
                                     : AC_Audio::Items::world01);
  FinishWindow();
}

void WarMapWindow::OnEnd(const Ptr<SC_GodsWarEnd>& data) {
  if (isClose) return;
  // The flag is set before anything else, so that a second end, a loading stage still waiting or
  // the opening banner's callback does nothing more.
  isClose = true;
  // ShowScore is called without arguments once the banner is done, so the result waits here for
  // it.
  end_ = data;
  effectManager->ReleaseAll();
  loadingManager->StopLoadingAnimation();
  actionManager->StopAction();
  // The registry may already have been released, in which case there is no selection to cancel.
  if (auto* war = GodsWarInstance::Instance()) war->SelectManager->CancleAll();
  // An end without data counts as a defeat, as does any IsSucc other than 1.
  endManager->ShowData(data && data->IsSucc == 1, kEndBanner, {this, &WarMapWindow::ShowScore});
}

void WarMapWindow::ShowScore() {
  if (const auto popup = UIManager::Instance().FindWindow<WarPopWindow>()) popup->FinishWindow();
  // The result is copied out before the window finishes, so that the score window gets it without
  // reading a member of a closed window.
  const Ptr<SC_GodsWarEnd> end = end_;
  FinishWindow();
  if (const auto score = UIManager::Instance().OpenWindowReturnWin<WarChapterScoreWindow>(kPopUp)) score->ShowData(end);
  // The music follows the scene underneath: the city's if the player is there, otherwise the
  // world's, also when there is no current scene.
  AudioManagerExtension::PlayBgm(SceneDirector::Current() && SceneDirector::Current()->IsInCityScene()
                                     ? AC_Audio::Items::city01
                                     : AC_Audio::Items::world01);
}

// ---- Opening

// The window below is hidden, not closed, so that the war's end brings it back.
Task<> UIUtils::ReconnectToGodsWarMapWindow(int32_t id) {
  const Maybe<const GodsWarDefine> row = ToGodsWarDefine(id);
  if (!row) co_return;
  // This is the row's id, not its MapId; InitData and OpenMap both look the row up by it again.
  const int32_t mapId = row->Id;
  const Ref<WarMapWindow> window = UIManager::Instance().OpenWindowReturnWin<WarMapWindow>(kFullScreen);
  if (!window) co_return;
  window->InitData(mapId);
  co_await NextFrame(window);
  // The window may have gone during the frame of waiting, so it is tested again. The false makes
  // this count as a normal opening, with the tutorial possible and no reconnect step.
  if (window) co_await window->OpenMap(mapId, false);
}

}  // namespace game

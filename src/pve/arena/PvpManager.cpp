/*
 * Sends the arena's requests to the game server, passes incoming panels on to the handlers of
 * OnPanel, and carries two flows that span several calls. In the first, PvpWindow sets shouldOpen
 * after an accepted attack, and OnSceneIn uses it up on the way back to fetch a panel and open the
 * window. In the second, Send_GetMoBaiData fills mobaiData, OpenMoBaiMail stores the choice in
 * rankData, and Send_MoBai needs both: it sends the mail, edits the stored panel and has the open
 * WorshipWindow draw it again.
 */
#include "pve/arena/PvpManager.h"

#include "common/text/ParseExcelStringTool.h"
#include "config/app/Global.h"
#include "config/store/TableLoader.h"
#include "engine/tasks/Waits.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "protocol/MessageDispatcher.h"
#include "protocol/app/Session.h"
#include "protocol/army/Armies.h"
#include "protocol/player/Player.h"
#include "protocol/pve/Arena.h"
#include "pve/arena/PvpWindow.h"
#include "pve/arena/WorshipWindow.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "ui/tips/TipsMsg.h"

namespace game {

REGISTER_MANAGER(PvpManager);

namespace {

// The worship reward's tip: at once, even while tips wait, briefly and with a long fade.
constexpr float kRewardShown = 0.2f, kRewardFade = 2.0f;

}  // namespace

void PvpManager::AddListener(MessageDispatcher& d) { d.On<SC_OpenPvpPanel>(this, &PvpManager::OnPanelChange); }

void PvpManager::OnPanelChange(const Ptr<SC_OpenPvpPanel>& panel) {
  if (OnPanel.HasHandlers()) OnPanel.Raise(panel);
}

// ---- Requests

Task<Ptr<SC_OpenPvpPanel>> PvpManager::GetPvpPanel() {
  // PvpWindow::Refresh and StartFight drop this result, because the same panel reaches the window
  // through OnPanel.
  const auto reply =
      co_await ServerConnector::SendToGameSvr(CS_OpenPvpPanel{}, true).WithAwaiter<SC_OpenPvpPanel>(true);
  co_return reply.Result;
}

Task<Ptr<SC_SetDefArmy>> PvpManager::SetDefArmy(Ptr<ArmyInfoOne> armyInfo) {
  const auto reply = co_await ServerConnector::SendToGameSvr(CS_SetDefArmy{.ArmyInfo = std::move(armyInfo)}, true)
                         .WithAwaiter<SC_SetDefArmy>(true);
  co_return reply.Result;
}

Task<bool> PvpManager::PvpStart(Ptr<ArmyInfoOne> armyInfo, int32_t rank, int64_t id) {
  const auto reply = co_await ServerConnector::SendToGameSvr(
                         CS_PvpStart{.ArmyInfo = std::move(armyInfo), .Rank = rank, .Id = id}, true)
                         .WithAwaiter<SC_OperState>(true);
  // No reply counts as a refusal, just like a State other than 1.
  co_return reply.Result&& reply.Result->State == 1;
}

Task<Ptr<SC_ResetPvpTime>> PvpManager::ResetTime() {
  const auto reply =
      co_await ServerConnector::SendToGameSvr(CS_ResetPvpTime{}, true).WithAwaiter<SC_ResetPvpTime>(true);
  co_return reply.Result;
}

Task<Ptr<SC_buyPvpNum>> PvpManager::BuyNum() {
  const auto reply = co_await ServerConnector::SendToGameSvr(CS_buyPvpNum{}, true).WithAwaiter<SC_buyPvpNum>(true);
  co_return reply.Result;
}

Task<Ptr<SC_PvpFightLog>> PvpManager::GetRecord() {
  const auto reply = co_await ServerConnector::SendToGameSvr(CS_PvpFightLog{}, true).WithAwaiter<SC_PvpFightLog>(true);
  co_return reply.Result;
}

// ---- After a battle

Task<> PvpManager::OnSceneIn(bool clearOpenState) {
  // With clearOpenState a pending reopen is dropped and the method returns at once, without the
  // frame's wait at the end.
  if (clearOpenState) {
    shouldOpen = false;
    co_return;
  }
  if (shouldOpen) {
    // Cleared before the first wait, so one accepted attack reopens the window at most once, even
    // when no panel comes back.
    shouldOpen = false;
    // The city sets up its HUD on its first frame; the arena opens over it, not under it.
    co_await NextFrame(this);
    const Ptr<SC_OpenPvpPanel> panel = co_await GetPvpPanel();
    if (panel) OpenArenaWindow(panel, false);
  }
  co_await NextFrame(this);
}

void PvpManager::OpenArenaWindow(const Ptr<SC_OpenPvpPanel>& panel, bool hideTop) {
  const OpenFlags flags = hideTop ? kFullScreen : kPopUp;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<PvpWindow>(flags)) window->ShowData(panel);
}

// ---- Worship

Task<> PvpManager::OpenMoBaiWindow() { co_await Send_GetMoBaiData(); }

Task<> PvpManager::Send_GetMoBaiData() {
  const auto reply =
      co_await ServerConnector::SendToGameSvr(CS_GetMobaiPanel{}, true).WithAwaiter<SC_GetMobaiPanel>(true);
  // On failure mobaiData keeps the earlier panel and no window opens.
  if (!reply.Result) {
    Log::Error("膜拜数据请求失败");
    co_return;
  }
  mobaiData = reply.Result;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<WorshipWindow>(kPopUp)) {
    window->InitWindow(mobaiData);
  }
}

void PvpManager::OpenMoBaiMail(Ptr<WorshipRankData> data) {
  // The choice stays until another row is picked; Send_MoBai reads it when the mail goes out.
  rankData = std::move(data);
  if (const auto window = UIManager::Instance().FindWindow<WorshipWindow>()) window->OpenMailWindow();
}

Task<> PvpManager::Send_MoBai(std::string title, std::string content) {
  if (!rankData) co_return;
  const auto reply = co_await ServerConnector::SendToGameSvr(CS_Mobai{.Rank = rankData->rank,
                                                                      .Id = rankData->Id,
                                                                      .MailTitle = std::move(title),
                                                                      .MailContent = std::move(content)},
                                                             true)
                         .WithAwaiter<SC_Mobai>(true);
  // A Rank of 0 means failure. The counts, the mail panel and its text then stay as they were.
  if (!reply.Result || reply.Result->Rank == 0 || !mobaiData) {
    Log::Error("数据错误，请重新请求");
    co_return;
  }
  const int32_t place = reply.Result->Rank;
  // Places count from 1 and the list from 0: a reply with Rank 3 updates Infos[2]. A place outside
  // the list or an empty entry changes no count, but the worship is still deducted below.
  if (place >= 1 && place <= mobaiData->Infos.Count() && mobaiData->Infos[place - 1]) {
    mobaiData->Infos[place - 1]->Num = reply.Result->Num;
  }
  --mobaiData->CanMobaiNum;
  if (const auto window = UIManager::Instance().FindWindow<WorshipWindow>()) {
    // The window's rows are copies of the panel's entries, so the new numbers show only once the
    // list is rebuilt.
    window->InitWindow(mobaiData);
    window->CloseMailWindow();
  }
  // The tip takes its numbers from the settings, not from the reply; a cell that yields no pair
  // shows no tip.
  const Ptr<IntPair> reward = ParseExcelStringTool::ToVec2(TableLoader::GlobalConfig().MobaiReward, ':');
  const Ref<UICanvasRoot> canvas = UICanvasRoot::Instance();
  if (reward && canvas && canvas->TipsItemMsg) {
    canvas->TipsItemMsg->ShowAndIgnorePause(reward->x, reward->y, kRewardShown, kRewardFade);
  }
}

}  // namespace game

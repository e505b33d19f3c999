/*
 * Keeps the player's list of titles and announces changes to it. Each panel from the server
 * rebuilds the list by merging the config rows with the titles held, sorts it and then raises
 * OnDataReceive. A newly won title opens its pop-up without touching the list.
 */
#include "player/titles/TitleSystemManager.h"

#include "common/containers/Sort.h"
#include "config/player/Player.h"
#include "config/store/TableLoader.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "player/titles/TitleWindow.h"
#include "protocol/app/Session.h"
#include "protocol/player/Privileges.h"
#include "ui/framework/UIManager.h"

namespace game {

REGISTER_MANAGER(TitleSystemManager);

namespace {

int Compare(int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); }

}  // namespace

// The row must exist, as it is read unchecked. Missing server data is allowed and marks the title
// as locked with a time of 0.
void PlayerTitleClientData::InitData(Maybe<const PlayerTitleDefine> define, const Ptr<PlayerTitleData>& serverdata,
                                     bool adron) {
  Id = define->Id;
  Adron = adron;
  TitleDefine = define;
  Time = serverdata ? serverdata->Time : 0;
  UnLocked = static_cast<bool>(serverdata);
}

void TitleSystemManager::AddListener(MessageDispatcher& d) {
  d.On<SC_PlayerTitlePanel>(this, &TitleSystemManager::OnSC_PlayerTitlePanel);
  d.On<SC_NoticePlayerTitle>(this, &TitleSystemManager::OnGetNewtitle);
}

Task<Ptr<SC_PlayerTitlePanel>> TitleSystemManager::Send_CS_PlayerTitlePanel() {
  const auto reply = co_await ServerConnector::SendToGameSvr(CS_PlayerTitlePanel{}).WithAwaiter<SC_PlayerTitlePanel>();
  co_return reply.Result;
}

Task<bool> TitleSystemManager::Send_CS_UsePlayerTitle(int32_t id) { return SendOperation(CS_UsePlayerTitle{.Id = id}); }

void TitleSystemManager::OnSC_PlayerTitlePanel(const Ptr<SC_PlayerTitlePanel>& response) {
  UseId = response->UseId;
  // Entries are made anew for each panel, so pointers kept from an earlier list no longer receive
  // updates.
  titleDatas.clear();
  for (const auto row : TableLoader::Config().PlayerTitle()) {
    const auto held = std::ranges::find_if(response->Title, [&](const auto& title) { return title->Id == row->Id; });
    auto data = New<PlayerTitleClientData>();
    data->InitData(row, held == response->Title.end() ? nullptr : *held, response->UseId == row->Id);
    titleDatas.push_back(data);
  }
  DataSort();
  OnDataReceive.Raise();
}

// Held titles first, then by quality from the highest.
void TitleSystemManager::DataSort() {
  StableSort(titleDatas, [](const Ptr<PlayerTitleClientData>& a, const Ptr<PlayerTitleClientData>& b) {
    // The larger weight lets holding outrank any quality. For a held title of quality 2 against a
    // locked one of quality 5 the sum is -10000 + 1000 = -9000, so the held one comes first.
    return 10000 * Compare(b->UnLocked, a->UnLocked) + 1000 * Compare(b->TitleDefine->Quality, a->TitleDefine->Quality);
  });
}

void TitleSystemManager::OnGetNewtitle(const Ptr<SC_NoticePlayerTitle>& notice) {
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<TitleGetNewWindow>({})) {
    window->ShowNewTitle(notice->Id);
  }
}

void TitleSystemManager::TitleTimeOut(int32_t id) {
  // Clears the worn title locally, without waiting for a panel, before listeners look at it.
  if (id == UseId) UseId = 0;
  const auto lapsed = std::ranges::find_if(titleDatas, [id](const auto& title) { return title->Id == id; });
  if (lapsed != titleDatas.end()) (*lapsed)->UnLocked = false;
  OnDataReceive.Raise();
}

}  // namespace game

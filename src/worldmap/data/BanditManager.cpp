/*
 * Passes the server's bandit board to whichever page has subscribed and sends the requests for the
 * board and for a task's rewards. Pushes go through RefreshViewUI, while a requested board goes
 * back to the awaiting caller and does not touch push_callback.
 */
#include "worldmap/data/BanditManager.h"

#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "protocol/MessageDispatcher.h"
#include "protocol/events/Bandits.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/tips/TipsMsg.h"

namespace game {

REGISTER_MANAGER(BanditManager);

namespace {

constexpr float kAwardShown = 0.2f, kAwardFade = 2;

}  // namespace

void BanditManager::AddListener(MessageDispatcher& d) { d.On<SC_BanditPanel>(this, &BanditManager::RefreshViewUI); }

void BanditManager::RefreshViewUI(const Ptr<SC_BanditPanel>& data) {
  // With no subscriber the push is dropped, since no copy is kept.
  if (push_callback) push_callback(data);
}

Task<Ptr<SC_BanditPanel>> BanditManager::Send_GetBanditPanel() {
  const auto reply = co_await SendWithAwaiter<SC_BanditPanel>(kNoOwner, CS_BanditPanel{});
  co_return reply.Result;
}

Task<> BanditManager::Send_GetRewardItem(int32_t idx) {
  const auto reply = co_await SendWithAwaiter<SC_BanditAward>(kNoOwner, CS_BanditAward{.Idx = idx});
  // A failed claim ends quietly, without a tip.
  if (!reply.Result) co_return;
  const Ref<UICanvasRoot> canvas = UICanvasRoot::Instance();
  if (!canvas || !canvas->TipsItemMsg) co_return;
  for (const Ptr<BanditAwardItem>& award : reply.Result->Awards) {
    if (award) canvas->TipsItemMsg->ShowAndIgnorePause(award->Id, award->Count, kAwardShown, kAwardFade);
  }
}

}  // namespace game

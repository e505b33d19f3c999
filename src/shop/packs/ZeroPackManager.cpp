/*
 * Keeps the packs of the last panel and sends the requests to read, buy and claim. Each request
 * first sets setToggle, and the next panel hands that flag to the listeners, so they know whether
 * to select the first pack again or redraw the chosen one.
 */
#include "shop/packs/ZeroPackManager.h"

#include "config/shop/PaidShop.h"
#include "config/store/TableLoader.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "network/ServerConnector.h"
#include "protocol/shop/Funds.h"

namespace game {

REGISTER_MANAGER(ZeroPackManager);

void ZeroPackManager::AddListener(MessageDispatcher& d) {
  BaseManager::AddListener(d);
  d.On<SC_ZeroPackPanel>(this, &ZeroPackManager::OnSC_ZeroPackPanel);
}

Task<bool> ZeroPackManager::Send_CS_ZeroPackPanel() {
  setToggle = true;
  const auto reply = co_await ServerConnector::SendToGameSvr(CS_ZeroPackPanel{}).WithAwaiter<SC_ZeroPackPanel>();
  co_return reply.IsSuccess();
}

Task<bool> ZeroPackManager::Send_CS_ZeroPackBuy(int32_t id) {
  // Cleared before sending, so that the panel after a purchase leaves the player's choice alone.
  setToggle = false;
  return SendOperation(CS_ZeroPackBuy{.Id = id});
}

Task<bool> ZeroPackManager::Send_CS_ZeroPackReward(int32_t id, int32_t pos) {
  setToggle = false;
  return SendOperation(CS_ZeroPackReward{.Id = id, .Pos = pos});
}

void ZeroPackManager::OnSC_ZeroPackPanel(const Ptr<SC_ZeroPackPanel>& message) {
  zeroPackDatas_.clear();
  for (const auto& pack : message->Dt) {
    // Empty entries are dropped, so readers of the list need not test its elements.
    if (pack) zeroPackDatas_.push_back(pack);
  }
  // Raised only after the list is replaced, because listeners read it at once.
  OnDataReceive.Raise(setToggle);
}

Maybe<const ZeroPackDefine> ZeroPackManager::GetZeroDefine(int32_t id) {
  for (const auto row : TableLoader::Config().ZeroPack()) {
    if (row->Id == id) return row;
  }
  return nullptr;
}

Maybe<const ZeroPackDefine> ZeroPackManager::GetZeroDefineByIn(int index) const {
  if (index < 0 || index >= zeroPackDatas_.Count()) return nullptr;
  return GetZeroDefine(zeroPackDatas_[index]->Id);
}

}  // namespace game

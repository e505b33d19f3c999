/*
 * Turns the server's single number, the last pack bought, into a list with one entry per pack.
 * Each panel message rebuilds the list and then raises the events; the lookups read only that list
 * and return none until a panel has come.
 */
#include "shop/packs/LinkPackManager.h"

#include "config/shop/PaidShop.h"
#include "config/store/TableLoader.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "protocol/shop/Funds.h"

namespace game {

REGISTER_MANAGER(LinkPackManager);

void LinkPackClientData::InitData(Maybe<const LinkPackDefine> define, bool unlock, bool isbuy) {
  // The definition must not be null, as its id is read at once.
  Define = define;
  Id = define->Id;
  Unlock = unlock;
  IsBuy = isbuy;
}

void LinkPackManager::AddListener(MessageDispatcher& d) {
  d.On<SC_LinkPackPanel>(this, &LinkPackManager::OnSC_LinkPackPanel);
}

Task<bool> LinkPackManager::Send_CS_LinkPackPanel() {
  const auto reply = co_await ServerConnector::SendToGameSvr(CS_LinkPackPanel{}).WithAwaiter<SC_LinkPackPanel>();
  co_return reply.IsSuccess();
}

Task<bool> LinkPackManager::Send_CS_LinkPackReward(int32_t id) { return SendOperation(CS_LinkPackReward{.Id = id}); }

// With an Id of 3, packs 1 to 3 are bought, 4 is unlocked but not bought, and 5 onwards are
// locked.
void LinkPackManager::OnSC_LinkPackPanel(const Ptr<SC_LinkPackPanel>& message) {
  datas_.clear();
  for (const auto row : TableLoader::Config().LinkPack()) {
    // The next pack is open too; `row->Id - 1` cannot overflow where `message->Id + 1` could.
    datas_.emplace_back().InitData(row, row->Id - 1 <= message->Id, row->Id <= message->Id);
  }
  // An empty table has no final pack, so nothing is all bought.
  allBuy_ = !datas_.empty() && message->Id == datas_.back().Id;
  if (allBuy_) OnAllBuy.Raise();
  OnDataReceive.Raise();
}

// The result points into the list, which the next panel clears, so callers shouldn't keep it.
Maybe<const LinkPackClientData> LinkPackManager::GetDataById(int32_t id) const {
  for (const auto& data : datas_) {
    if (data.Id == id) return &data;
  }
  return nullptr;
}

// Counts from the end, starting at 1: of 5 packs, index 2 gives the fourth.
Maybe<const LinkPackClientData> LinkPackManager::GetLastIndex(int index) const {
  if (index < 1 || static_cast<int>(datas_.size()) < index) return nullptr;
  return &datas_[datas_.size() - static_cast<size_t>(index)];
}

// Searching from the back finds the furthest unlocked pack, number 4 in the example above.
Maybe<const LinkPackClientData> LinkPackManager::currentData() const {
  for (auto it = datas_.rbegin(); it != datas_.rend(); ++it) {
    if (it->Unlock) return &*it;
  }
  return nullptr;
}

// The first locked pack, or none when all are unlocked.
Maybe<const LinkPackClientData> LinkPackManager::nextData() const {
  for (const auto& data : datas_) {
    if (!data.Unlock) return &data;
  }
  return nullptr;
}

}  // namespace game

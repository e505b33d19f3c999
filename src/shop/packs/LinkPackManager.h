#pragma once

#include "config/Fwd.h"
#include "network/BaseManager.h"

namespace proto {
struct SC_LinkPackPanel;
}

namespace game {

/// One pack of the chain as the last panel left it.
struct LinkPackClientData {
  int32_t Id = 0;
  Maybe<const LinkPackDefine> Define;
  /// May be bought, or is bought.
  bool Unlock = false;
  bool IsBuy = false;

  void InitData(Maybe<const LinkPackDefine> define, bool unlock, bool isbuy);
};

/// The chain of gold packs, each sold once the one before it is bought. The server tells only the highest one bought.
class LinkPackManager : public BaseManager {
 public:
  const List<LinkPackClientData>& linkPackClientDatas() const { return datas_; }
  /// The final pack is bought. False while the table has no pack.
  bool allBuy() const { return allBuy_; }
  Event<> OnDataReceive;
  /// Before OnDataReceive, after a panel that says the final pack is bought.
  Event<> OnAllBuy;

  /// True once the panel came; the chain is rebuilt by then.
  Task<bool> Send_CS_LinkPackPanel();
  Task<bool> Send_CS_LinkPackReward(int32_t id);

  Maybe<const LinkPackClientData> GetDataById(int32_t id) const;
  /// 1 is the final pack.
  Maybe<const LinkPackClientData> GetLastIndex(int index) const;
  Maybe<const LinkPackClientData> lastData() const { return GetLastIndex(1); }
  /// The last unlocked pack.
  Maybe<const LinkPackClientData> currentData() const;
  /// The first locked pack.
  Maybe<const LinkPackClientData> nextData() const;

  void OnSC_LinkPackPanel(const Ptr<SC_LinkPackPanel>& message);

 protected:
  void AddListener(MessageDispatcher& d) override;

 private:
  List<LinkPackClientData> datas_;
  bool allBuy_ = false;
};

}  // namespace game

#pragma once

#include "common/containers/OrderedMap.h"
#include "network/BaseManager.h"
#include "protocol/Fwd.h"

namespace proto {
enum class ItemResType : int32_t;
}

namespace game {

/// The player's record as the server reports it. Only what entering the game needs is here so far.
// TODO(player): VIP, buffs, counters, kick-out handling and their change events
class PlayerManager : public BaseManager {
 public:
  /// One resource or currency the player holds. `data` is none for the currencies.
  struct ResourceInfoItem {
    ItemResType ResType{};
    int32_t Num = 0;
    Ptr<ResourceData> data;
  };

  /// None until the server sent it.
  Ptr<PlayerData> mPlayerData;
  bool OpenServerTimeArrived = false;
  /// The resources and the gold, silver and copper held; a missing entry holds none.
  OrderedMap<ItemResType, Ptr<ResourceInfoItem>> ResourceDataDic;
  /// After every change of what the player holds.
  Event<const OrderedMap<ItemResType, Ptr<ResourceInfoItem>>&> resourceEvent;

  /// 0 for a resource without an entry.
  int32_t ResourceNum(ItemResType type) const;

  /// Once the record and the server's opening time are in.
  bool InitCompleted() override;
  /// Tells the platform's SDK about the role, when the settings ask for it.
  void SubmitSDKData();

 protected:
  void AddListener(MessageDispatcher& d) override;

 private:
  void OnBaseInfo(const Ptr<SC_PlayerBaseInfo>& info);
};

}  // namespace game

#include "player/PlayerManager.h"

#include "app/AppSettings.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "protocol/app/Session.h"
#include "protocol/player/Player.h"

namespace game {

REGISTER_MANAGER(PlayerManager);

bool PlayerManager::InitCompleted() { return mPlayerData && OpenServerTimeArrived; }

void PlayerManager::SubmitSDKData() {
  if (!AppSettings::Value()->SubmitSDKData || !mPlayerData) return;
  // TODO(platform): SDKManager::SubmitRoleData with the record
}

void PlayerManager::AddListener(MessageDispatcher& d) {
  d.On<SC_PlayerBaseInfo>(this, &PlayerManager::OnBaseInfo);
  d.On<SC_OpenServerTime>(this, [this] { OpenServerTimeArrived = true; });
}

// Each part of the message comes only when it changed, and then whole.
void PlayerManager::OnBaseInfo(const Ptr<SC_PlayerBaseInfo>& info) {
  if (info->PlayerData) mPlayerData = info->PlayerData;
  if (!info->Currency && !info->Resource) return;
  const auto set = [this](ItemResType type, int32_t num, Ptr<ResourceData> data) {
    ResourceDataDic.Set(type, New<ResourceInfoItem>(ResourceInfoItem{.ResType = type, .Num = num, .data = data}));
  };
  if (const auto& currency = info->Currency) {
    set(ItemResType::Gold, currency->Gold, nullptr);
    set(ItemResType::Silver, currency->Silver, nullptr);
    set(ItemResType::Copper, currency->Copper, nullptr);
  }
  if (const auto& resources = info->Resource) {
    for (const auto& data : resources->ResData) set(data->ResType, data->Num, data);
  }
  resourceEvent.Raise(ResourceDataDic);
}

int32_t PlayerManager::ResourceNum(ItemResType type) const {
  const auto item = ResourceDataDic.Get(type);
  return item ? item->Num : 0;
}

}  // namespace game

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
  d.On<SC_PlayerBaseInfo>(this, [this](const Ptr<SC_PlayerBaseInfo>& info) {
    if (info->PlayerData) mPlayerData = info->PlayerData;
  });
  d.On<SC_OpenServerTime>(this, [this] { OpenServerTimeArrived = true; });
}

}  // namespace game

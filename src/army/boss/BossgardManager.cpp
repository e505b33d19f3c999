/*
 * Awaits the server's record of a boss and hands it, with the caller's two types, to a new
 * full-screen window.
 */
#include "army/boss/BossgardManager.h"

#include "army/boss/BossgardInfoWindow.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "protocol/worldmap/Teams.h"
#include "ui/framework/UIManager.h"

namespace game {

REGISTER_MANAGER(BossgardManager);

Task<> BossgardManager::Send_RequestBossInfo(int64_t bossId, int type1, int type2) {
  const auto reply =
      co_await ServerConnector::SendToGameSvr(CS_BossInfo{.BossId = bossId}).WithAwaiter<SC_BossInfo>(true);
  // Success alone is not enough: the record is checked too, so Init receives a boss to show.
  if (!reply.IsSuccess() || !reply.Result) co_return;
  const Ptr<SC_BossInfo> info = reply.Result;
  UIManager::Instance().OpenWindow<BossgardInfoWindow>(
      [&](const Ref<BossgardInfoWindow>& window) { window->Init(info, type1, type2); }, kFullScreen);
}

}  // namespace game

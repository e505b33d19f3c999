/*
 * Sends the wall's requests to the game server and turns the replies into a window or a tip. A
 * reply that fails to come ends the call silently; for a repair, a garrison or a setting, the
 * reply's own field then decides, with 1 meaning accepted. Send_RequestWallArmy alone awaits
 * nothing.
 */
#include "city/wall/WallManager.h"

#include "army/ArmyFormation.h"
#include "city/wall/WallDefWindow.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "protocol/app/Session.h"
#include "protocol/army/Armies.h"
#include "protocol/city/Wall.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

REGISTER_MANAGER(WallManager);

namespace {
constexpr TextId kRepairRefused{10595};
constexpr TextId kGarrisonSaved{10597};
constexpr TextId kGarrisonNotSaved{10599};
constexpr TextId kSwitchSaved{10600};
constexpr TextId kSwitchNotSaved{10601};

void Tip(TextId id) { UIUtils::SimpleTips(ToLanguage(id)); }
}  // namespace

Task<> WallManager::Send_RequestData() {
  const auto reply = co_await ServerConnector::SendToGameSvr(CS_WallDefenseInfo{}).WithAwaiter<SC_WallDefenseInfo>();
  if (!reply.IsSuccess()) co_return;
  const auto info = reply.Result;
  // The lambda holds its own reference to the reply, so the data stays alive until the window is
  // ready to take it.
  UIManager::Instance().OpenWindow<WallDefWindow>([info](Ref<WallDefWindow> window) { window->Init(info); },
                                                  kFullScreen);
}

Task<> WallManager::Send_Repair(int32_t type) {
  const auto reply =
      co_await ServerConnector::SendToGameSvr(CS_WallDefenseFix{.FixType = type}).WithAwaiter<SC_WallDefenseFix>();
  if (!reply.IsSuccess()) co_return;
  // IsSuccess above covers only the exchange itself; whether the server accepted the repair is in
  // Result.
  if (reply.Result->Result != 1) co_return Tip(kRepairRefused);
  // A window closed meanwhile has nothing to show.
  if (const auto window = UIManager::Instance().FindWindow<WallDefWindow>()) {
    // A reply without data leaves the window at the state it had.
    if (reply.Result->Data) window->UpdateDefValue(reply.Result->Data);
  }
}

void WallManager::Send_RequestWallArmy(int32_t type, Action) {
  ServerConnector::SendToGameSvr(CS_WallArmyInfo{.Type = type});
}

Task<> WallManager::Send_SaveWallArmy(Ptr<ArmyFormation> army) {
  CS_WallArmyConf request{.TeamId = army->GetTeamId()};
  // A formation without team data is sent with its TeamId and an empty ArmyConf.
  if (const auto team = army->GetTeamData()) {
    for (const auto& group : team->ArmyInfo) request.ArmyConf.push_back(group);
  }
  const auto reply = co_await ServerConnector::SendToGameSvr(request).WithAwaiter<SC_OperState>();
  if (!reply.IsSuccess()) co_return;
  Tip(reply.Result->State == 1 ? kGarrisonSaved : kGarrisonNotSaved);
}

Task<> WallManager::Send_WallSetting(int32_t autoSoldier, int32_t priority) {
  // Both settings travel in one message, which is why the one left alone needs a value of its own,
  // -1.
  CS_WallArmySet request{.Info = New<WallSetInfo>(WallSetInfo{.AutoSold = autoSoldier, .BattleSort = priority})};
  const auto reply = co_await ServerConnector::SendToGameSvr(request).WithAwaiter<SC_OperState>();
  if (!reply.IsSuccess()) co_return;
  Tip(reply.Result->State == 1 ? kSwitchSaved : kSwitchNotSaved);
}

}  // namespace game

// The requests of the world map: marches, recalls, scouting, a lord's card, an army's whereabouts and searches.
#include "network/ServerConnector.h"
#include "platform/analytics/Leaderboard.h"
#include "protocol/app/Session.h"
#include "protocol/guild/Carts.h"
#include "protocol/worldmap/Escort.h"
#include "protocol/worldmap/Marches.h"
#include "protocol/worldmap/Scouting.h"
#include "protocol/worldmap/View.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/PlatformEvents.h"
#include "ui/localisation/LanguageManager.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/escort/EscortInfoWindow.h"
#include "worldmap/tiles/MapItemData.h"
#include "worldmap/ui/ArmySpeedUpWindow.h"
#include "worldmap/ui/MarchWindows.h"
#include "worldmap/views/WorldMapItem.h"

namespace game {
namespace {

// Both are compared with a record's SceneType, while the requests below send its SceneTypeSub.
constexpr int kCityScene = 11, kMonsterScene = 12;
constexpr int kScoutSent = 16001, kScoutRefused = 16002;
constexpr TextId kArmyNotFound{10404}, kNoLookAllowed{10563}, kMarching{8362}, kGuildCartRobbed{10405};

// The server's record of the tile that the selected view shows now, read afresh on each call. It
// is null when nothing is selected, when the view has no tile data or when the tile has no record,
// so callers check it before reading.
Ptr<SC_ViewMoveOne> SelectedRecord() {
  const Ref<WorldMapItem> item = WorldMapControl::Instance().OldSelectItem();
  return item && item->data ? item->data->dynamicData : nullptr;
}

}  // namespace

// A tile without a server record has nothing to name as the target, so nothing is sent. The
// request carries the record's SceneTypeSub and Id along with the tile's position, and no reply is
// awaited here.
void WorldMapControl::SendGotoBattle(const Ptr<MapItemData>& target, int selectId, GotoType gotoType) {
  if (!target || !target->dynamicData) return;
  const SC_ViewMoveOne& record = *target->dynamicData;
  ServerConnector::SendToGameSvr(CS_GotoBattle{.Posx = target->Index().x,
                                               .Posy = target->Index().y,
                                               .SceneType = record.SceneTypeSub,
                                               .Id = record.Id,
                                               .ArmyId = selectId,
                                               .GotoType = static_cast<int32_t>(gotoType)});
  // Counted when sent, whether or not the march is accepted.
  if (record.SceneType == kMonsterScene) UIUtils::UnlockAchievement(LeaderboardEventEnum::FirstAtkMonsty);
  // The two checks exclude each other: a record of scene 12 unlocks the monster achievement, one
  // of scene 11 this one, and any other scene neither.
  if (record.SceneType == kCityScene) UIUtils::UnlockAchievement(LeaderboardEventEnum::FirstAtkCity);
}

// Posx and Posy are not filled in, so the target is named by scene type and id alone. Unlike the
// overload for a tile, this one counts no achievement, whatever the scene type.
void WorldMapControl::SendGotoBattle(int sceneType, int64_t targetId, int armyId, GotoType gotoType) {
  ServerConnector::SendToGameSvr(CS_GotoBattle{
      .SceneType = sceneType, .Id = targetId, .ArmyId = armyId, .GotoType = static_cast<int32_t>(gotoType)});
}

void WorldMapControl::SendArmyRecall(const CS_ArmyRecall& data) { ServerConnector::SendToGameSvr(data); }

void WorldMapControl::SendMapData(const CS_ViewMove& data) { ServerConnector::SendToGameSvr(data); }

void WorldMapControl::SendArmyJoinMoive(const CS_ArmyJoinMoive& data) { ServerConnector::SendToGameSvr(data); }

// The record is taken by value, so the coroutine shares ownership of it while it waits, even if
// the caller lets its own pointer go. RoleId and ArmyId name the cart that is robbed, myArmyId the
// army that robs it.
Task<> WorldMapControl::SendEscortRob(Ptr<SC_PushArmyOne> data, int myArmyId) {
  if (!data) co_return;
  const auto reply = co_await ServerConnector::SendToGameSvr(
                         CS_Rob{.MyArmyId = myArmyId, .PlayerId = data->RoleId, .ArmyId = data->ArmyId})
                         .WithAwaiter<SC_Rob>(true);
  // The order matters: Result is read only after the reply succeeded and carries a message. Any
  // outcome other than 1 ends here without a word to the player.
  if (reply.IsSuccess() && reply.Result && reply.Result->Result == 1) {
    UIUtils::UnlockAchievement(LeaderboardEventEnum::FirstRob);
  }
}

Task<> WorldMapControl::SendGangEscortRob(Ptr<SC_PushArmyOne> data, int myArmyId) {
  if (!data) co_return;
  // The request type differs from that of a lord's cart, but the answer is the same SC_Rob and 1
  // again means success. Here success shows a tip and unlocks nothing.
  const auto reply = co_await ServerConnector::SendToGameSvr(
                         CS_RobGangCar{.MyArmyId = myArmyId, .PlayerId = data->RoleId, .ArmyId = data->ArmyId})
                         .WithAwaiter<SC_Rob>(true);
  if (reply.IsSuccess() && reply.Result && reply.Result->Result == 1) {
    UIUtils::SimpleTips(ToLanguage(kGuildCartRobbed));
  }
}

// The window opens only after the answer has come, so a failed or empty reply leaves the screen as
// it was.
Task<> WorldMapControl::SendEscortInfo(Ptr<SC_PushArmyOne> data) {
  if (!data) co_return;
  const auto reply = co_await ServerConnector::SendToGameSvr(CS_SeeCar{.Id = data->RoleId, .ArmyId = data->ArmyId})
                         .WithAwaiter<SC_SeeCar>(true);
  if (!reply.IsSuccess() || !reply.Result) co_return;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<EscortInfoWindow>(kFullScreen)) {
    window->Init(reply.Result);
  }
}

Task<> WorldMapControl::SendGangEscortInfo(Ptr<SC_PushArmyOne> data) {
  if (!data) co_return;
  // A guild's cart is asked for with its own message, which takes the role id as PlayerId where
  // CS_SeeCar takes it as Id. Both are answered with SC_SeeCar, so both fill the same window.
  const auto reply =
      co_await ServerConnector::SendToGameSvr(CS_SeeGangCar{.PlayerId = data->RoleId, .ArmyId = data->ArmyId})
          .WithAwaiter<SC_SeeCar>(true);
  if (!reply.IsSuccess() || !reply.Result) co_return;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<EscortInfoWindow>(kFullScreen)) {
    window->Init(reply.Result);
  }
}

Task<> WorldMapControl::SendSpyon() {
  // The record is kept in a local before the wait. The player may tap another tile meanwhile, and
  // the request still names the tile that was selected when it began.
  const Ptr<SC_ViewMoveOne> record = SelectedRecord();
  if (!record) co_return;
  const auto reply =
      co_await ServerConnector::SendToGameSvr(CS_SpyOn{.SceneType = record->SceneTypeSub, .Id = record->Id})
          .WithAwaiter<SC_SpyOn>(true);
  // An answer with Id 0 counts as no offer: the scout window stays closed and no tip is shown.
  if (!reply.IsSuccess() || !reply.Result || reply.Result->Id == 0) co_return;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<WorldMapScoutWindow>(kFullScreen)) {
    window->Show(reply.Result);
  }
}

// Runs in three ways. State 1 calls the callback and then shows the sent tip; any other state
// shows the refused tip; a failed or empty reply does neither. Without a selected record it
// returns before the callback is stored.
Task<> WorldMapControl::SendSpyConfirm(Action callback) {
  const Ptr<SC_ViewMoveOne> record = SelectedRecord();
  if (!record) co_return;
  send_callback = std::move(callback);
  const auto reply =
      co_await ServerConnector::SendToGameSvr(CS_SpyOnEnter{.SceneType = record->SceneTypeSub, .Id = record->Id})
          .WithAwaiter<SC_OperState>(true);
  if (!reply.IsSuccess() || !reply.Result) co_return;
  if (reply.Result->State == 1) {
    // The callback is moved out and the member emptied before the call. Were the member cleared
    // afterwards, a callback that stores a new one through another confirm would lose it.
    const Action done = std::move(send_callback);
    send_callback = {};
    done();
    UIUtils::SimpleTips(UIUtils::GetTipsById(kScoutSent));
  } else {
    UIUtils::SimpleTips(UIUtils::GetTipsById(kScoutRefused));
  }
}

// Id and type fall back separately. With a selected record of SceneTypeSub 3 and Id 77, the
// arguments (500, 0) ask for type 3 and id 500, while (0, 0) asks for type 3 and id 77.
Task<> WorldMapControl::SendCheckPlayerInfo(int64_t id, int type) {
  const Ptr<SC_ViewMoveOne> record = SelectedRecord();
  // A selection is needed as soon as either argument is 0. When both are given, record may be
  // null, and the conditional expressions below never read it.
  if (!(id != 0 && type != 0) && !record) {
    Log::Info("查看对象不存在");
    co_return;
  }
  const CS_CheckPlayerInfo request{.SceneType = type != 0 ? type : record->SceneTypeSub,
                                   .Id = id != 0 ? id : record->Id};
  const auto reply = co_await ServerConnector::SendToGameSvr(request).WithAwaiter<SC_OperState>(true);
  // State 1 stays silent, since the card arrives separately; another state shows the tip that
  // looking is not allowed. A failed reply shows nothing here.
  if (reply.IsSuccess() && reply.Result && reply.Result->State != 1) UIUtils::SimpleTips(ToLanguage(kNoLookAllowed));
}

// Null comes back both for a failed reply, without a tip from this method, and for a state other
// than 1, with one. Callers must check the result before using it.
Task<Ptr<SC_GotoWorldArmy>> WorldMapControl::GetGotoArmy(int armyId) {
  const auto reply =
      co_await ServerConnector::SendToGameSvr(CS_GotoWorldArmy{.ArmyId = armyId}).WithAwaiter<SC_GotoWorldArmy>(true);
  if (!reply.IsSuccess() || !reply.Result) co_return nullptr;
  if (reply.Result->State != 1) {
    UIUtils::SimpleTips(ToLanguage(kArmyNotFound));
    co_return nullptr;
  }
  co_return reply.Result;
}

// Takes what GetGotoArmy returns, null included, and does nothing when there is no reply or no
// army in it. An army bound for Endx 120 and Endy 45 is shown with the text "(120,45)".
void WorldMapControl::ShowArmySpeedUpMenu(const Ptr<SC_GotoWorldArmy>& respondData) {
  if (!respondData || !respondData->Army) return;
  const SC_PushArmyOne& army = *respondData->Army;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<ArmySpeedUpWindow>(kPopUp)) {
    window->Show(New<ArmySpeedUpMenu>(army), "", fmt::format("({},{})", army.Endx, army.Endy), ToLanguage(kMarching));
  }
}

// Only asks and hands the answer back; moving the map or telling the player is left to the caller.
// A successful reply is passed on as it is, so the caller checks for null in either case.
Task<Ptr<SC_Search>> WorldMapControl::SearchTarget(int type, int level, int arg, int typeSub) {
  const auto reply = co_await ServerConnector::SendToGameSvr(
                         CS_Search{.SceneType = type, .Level = level, .Arg = arg, .TypeSub = typeSub})
                         .WithAwaiter<SC_Search>(true);
  co_return reply.IsSuccess() ? reply.Result : nullptr;
}

}  // namespace game

/*
 * Carries the caravan traffic between the server and the windows that show it. Requests go out as
 * coroutines: some report only whether the server agreed, others handle their reply here. Lists
 * and changes of state come as pushes, which look up the open window and pass the data on. Only
 * the rob hall is kept, because its window and `RobCarTimeOut` work on the same record.
 */
#include "worldmap/escort/EscortManager.h"

#include "common/containers/Sort.h"
#include "guild/escort/GangEscortWindow.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "player/PlayerManager.h"
#include "protocol/MessageDispatcher.h"
#include "protocol/app/Session.h"
#include "protocol/guild/Carts.h"
#include "protocol/guild/Membership.h"
#include "protocol/player/Player.h"
#include "protocol/worldmap/Escort.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/localisation/LanguageManager.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/escort/EscortWindow.h"
#include "worldmap/escort/RobWindow.h"

namespace game {

REGISTER_MANAGER(EscortManager);

namespace {

constexpr TextId kEscortStarted{10454};
// The guild's own window; it belongs to the guild and is found by its name.
constexpr std::string_view kGangEscortWindow = "GangEscortWindow";
constexpr int kCarSetOff = 1, kCarChanged = 0;

// Looked up at each use rather than stored, since the player may close the window while a request
// is under way.
Ref<EscortWindow> OpenEscortWindow() { return UIManager::Instance().FindWindow<EscortWindow>(); }

Ref<WindowBase> OpenGangWindow() { return UIManager::Instance().FindWindow(kGangEscortWindow); }

}  // namespace

// Only pushes are bound here. Replies to awaited requests come back to the coroutine that sent
// them.
void EscortManager::AddListener(MessageDispatcher& d) {
  d.On<SC_EscortCar>(this, &EscortManager::Push_EscortData);
  d.On<SC_GangCarNum>(this, &EscortManager::Push_GangCarNum);
  d.On<SC_GangCar>(this, &EscortManager::Push_GangCar);
  d.On<SC_StartGangCar>(this, &EscortManager::Push_StartGangCar);
  d.On<SC_GangBeKick>(this, &EscortManager::Push_BeKick);
}

// ---- The personal cart.

Task<bool> EscortManager::Send_RequestEscortData() { return SendOperation(CS_EscortCar{}); }

Task<bool> EscortManager::Send_RefreshEscortData() { return SendOperation(CS_RefreshEscortCar{}); }

Task<> EscortManager::Send_SelectCar(int index) {
  const auto reply = co_await SendWithAwaiter<SC_SelectOneCar>(kNoOwner, CS_SelectOneCar{.Index = index});
  // The destination is shown whatever the server's result says.
  if (reply.IsSuccess()) Respond_SelectTarget(reply.Result);
}

void EscortManager::Respond_SelectTarget(const Ptr<SC_SelectOneCar>& data) {
  if (const Ref<EscortWindow> window = OpenEscortWindow()) window->RefreshTarget(data);
}

// The request is taken by value because the coroutine may outlive the caller's temporary, as with
// the one `EscortWindow::OnClick_Start` passes.
Task<> EscortManager::Send_StartEscort(CS_StartPersonEscort sendData) {
  const auto reply = co_await SendWithAwaiter<SC_StartPersonEscort>(kNoOwner, sendData);
  // Two hurdles: a reply must have arrived, and its own `Result` must be 1. Otherwise the window
  // stays open with its choices for another try.
  if (!reply.IsSuccess() || reply.Result->Result != 1) co_return;
  if (const Ref<EscortWindow> window = OpenEscortWindow()) window->FinishWindow();
  UIUtils::SimpleTips(ToLanguage(kEscortStarted));
}

// ---- The rob hall.

Task<> EscortManager::Send_GetRobHall() {
  const auto reply = co_await SendWithAwaiter<SC_GetRobHall>(kNoOwner, CS_GetRobHall{});
  if (!reply.Result) {
    // A time-out says nothing; an answer of another kind is the server's fault.
    if (reply.IsComplete && !reply.Exception) Log::Error("劫镖大厅请求服务器数据失败");
    co_return;
  }
  // Stored before the window is opened, so that the window and `RobCarTimeOut` share one record.
  // The hall is kept even when no window comes back.
  robData = reply.Result;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<RobWindow>(kFullScreen)) {
    window->InitWindow(robData);
  }
}

// The request is not awaited, so the caller gets control back without knowing whether the hall
// opened.
void EscortManager::EnterLobby() { Send_GetRobHall(); }

void EscortManager::RefreshLobby() { EnterLobby(); }

Task<> EscortManager::Send_GotoRob(int64_t playerId) {
  const auto reply = co_await SendWithAwaiter<SC_GetRobCarPos>(kNoOwner, CS_GetRobCarPos{.PlayerId = playerId});
  // As with the hall: a time-out says nothing; a cart not found, or an answer of another kind, is logged.
  if (!reply.Result) {
    if (reply.IsComplete && !reply.Exception) Log::Error("劫镖镖车数据请求失败");
    co_return;
  }
  // A reply can arrive and still name no cart; the coordinates are used only when the result is 1.
  if (reply.Result->Result != 1) {
    Log::Error("劫镖镖车数据请求失败");
    co_return;
  }
  co_await WorldMapControl::Instance().EnterWorldMap(reply.Result->Posx, reply.Result->Posy, true);
}

// The cart is matched by identity, not by content, so `data` must be an entry of the hall now
// held. An entry of an earlier hall removes nothing, yet an open window is still told to update
// its list.
void EscortManager::RobCarTimeOut(const Ptr<RobHallShowData>& data) {
  if (!robData) return;
  auto& show = robData->Show;
  for (int i = 0; i < show.Count(); ++i) {
    if (show[i] == data) {
      show.RemoveAt(i);
      // The loop stops at once: removing the entry has shifted those behind it, and one entry is
      // all that is sought.
      break;
    }
  }
  if (const auto window = UIManager::Instance().FindWindow<RobWindow>()) window->UpdateCarList();
}

// ---- The guild's carts.

Task<bool> EscortManager::Send_CheckJoin() { return SendOperation(CS_CheckJoinCar{}); }

Task<> EscortManager::Send_CreateCar() {
  // The new car comes with the next list; the answer itself says nothing the window needs.
  co_await SendWithAwaiter<SC_OperState>(kNoOwner, CS_MakeOneGangCar{});
}

Task<bool> EscortManager::Send_RequestGangData() { return SendOperation(CS_GangCarNum{}); }

Task<bool> EscortManager::Send_RequestGangCar(int64_t id) { return SendOperation(CS_GangCar{.Id = id}); }

Task<bool> EscortManager::Send_SelectGangCar(int64_t carId, int armyId) {
  return SendOperation(CS_JoinGangCar{.Id = carId, .ArmyId = armyId});
}

Task<bool> EscortManager::Send_ChangeGangCarArmy(int armyId) { return SendOperation(CS_GangCarArmy{.ArmyId = armyId}); }

Task<bool> EscortManager::Send_StartGangCar() { return SendOperation(CS_StartGangCar{}); }

Task<bool> EscortManager::Send_KickPlayer(int64_t playerId) {
  return SendOperation(CS_KickCarMember{.MemberId = playerId});
}

// Works on its arguments alone. For cars numbered 1, 3 and 2 with the player in number 2, the
// order becomes 3, 2, 1 and `joinedIndex` is 1. An index of 0 can mean the first car or no car, so
// it does not tell the two apart by itself.
GangCarList EscortManager::SortGangCars(const SC_GangCarNum& data, int64_t selfId) {
  GangCarList list{.joinCar = data.JoinCar, .armyId = data.ArmyId};
  for (const Ptr<GangCar>& car : data.Info) {
    // Null rows go first, since the comparison below dereferences both cars.
    if (car) list.cars.push_back(car);
  }
  // A stable sort keeps cars of equal number in the order the server sent them.
  StableSort(list.cars, [](const Ptr<GangCar>& a, const Ptr<GangCar>& b) { return a->Index > b->Index; });
  for (int i = 0; i < list.cars.Count(); ++i) {
    const GangCar& car = *list.cars[i];
    // The index is taken after sorting, because it must point into the list the window receives.
    if (car.Id != data.JoinCar) continue;
    list.joinedIndex = i;
    for (const Ptr<CarMember>& member : car.Member) {
      if (!member || member->PlayerId != selfId) continue;
      list.ready = member->Ready;
      list.role = member->Role;
    }
  }
  return list;
}

// ---- Pushes.

void EscortManager::Push_EscortData(const Ptr<SC_EscortCar>& data) {
  // Each step looks for the window again: a step may close it.
  if (const Ref<EscortWindow> window = OpenEscortWindow()) window->RefreshUseCount(data->EscortTime);
  if (const Ref<EscortWindow> window = OpenEscortWindow()) window->RefreshRobCount(data->RobTime);
  // The state goes ahead of the carts: `RefreshCar` reads it to decide whether the cart on the
  // road must be the chosen one.
  if (const Ref<EscortWindow> window = OpenEscortWindow()) window->RefreshState(data->State);
  if (const Ref<EscortWindow> window = OpenEscortWindow()) {
    List<Ptr<EscortCarInfo>> cars;
    for (const Ptr<EscortCarInfo>& car : data->Info) {
      // The window dereferences every cart while a trip is under way, so null entries are dropped
      // here.
      if (car) cars.push_back(car);
    }
    window->RefreshCar(&cars);
  }
}

void EscortManager::Push_GangCarNum(const Ptr<SC_GangCarNum>& data) {
  if (!OpenGangWindow()) return;
  const Ref<GameDocument> document = GameDocument::Instance();
  // Without player data the id is 0, so the list is still shown, only without a match for the
  // player's own member row.
  const int64_t self = document && document->PlayerManager && document->PlayerManager->mPlayerData
                           ? document->PlayerManager->mPlayerData->Id
                           : 0;
  GangCarList list = SortGangCars(*data, self);
  // The window is found by name as a plain `WindowBase`; the cast must succeed before the list can
  // be handed over.
  if (const Ref<GangEscortWindow> window = OpenGangWindow().As<GangEscortWindow>()) {
    window->RefreshCars(std::move(list.cars), list.joinedIndex, list.joinCar, list.armyId, list.ready, list.role);
  }
}

void EscortManager::Push_GangCar(const Ptr<SC_GangCar>& data) {
  if (!data->Car) return;
  if (const Ref<GangEscortWindow> window = OpenGangWindow().As<GangEscortWindow>()) window->RefreshUI(data->Car);
}

void EscortManager::Push_StartGangCar(const Ptr<SC_StartGangCar>& data) {
  const Ref<WindowBase> window = OpenGangWindow();
  if (!window) return;
  // Setting off clears and closes the window; a change redraws the car, provided the push carries
  // one. Other states are ignored.
  if (data->State == kCarSetOff) {
    if (const Ref<GangEscortWindow> escort = window.As<GangEscortWindow>()) escort->ClaerUI();
    window->FinishWindow();
  } else if (data->State == kCarChanged && data->Car) {
    if (const Ref<GangEscortWindow> escort = window.As<GangEscortWindow>()) escort->RefreshUI(data->Car);
  }
}

// The push itself is the whole message: its data is not read, and the guild window closes if it is
// open.
void EscortManager::Push_BeKick(const Ptr<SC_GangBeKick>& /*data*/) {
  if (const Ref<WindowBase> window = OpenGangWindow()) window->FinishWindow();
}

}  // namespace game

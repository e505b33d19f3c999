/*
 * Keeps the hospital record in step with the server and passes changes on. The soldier manager's
 * injured event, the hospital state message, the treatment-end message and an accepted speed-up
 * write to it. The hospital window hears of changes through the record's own event, while actors
 * such as the city building are told through `Listeners`. The time left is not stored but worked
 * out at each read from `TreatTime` and the device time noted with it, so the two belong together
 * while a healing runs.
 */
#include "city/hospital/HospitalManager.h"

#include "city/hospital/window/HospitalWindow.h"
#include "city/troops/Soldier.h"
#include "city/troops/SoldierManager.h"
#include "common/value/Numbers.h"
#include "engine/io/Clock.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "protocol/MessageDispatcher.h"
#include "protocol/city/Hospital.h"
#include "ui/framework/UIManager.h"

namespace game {

REGISTER_MANAGER(HospitalManager);

namespace {
constexpr int32_t kSpeedUpApplied = 1;
}

int64_t Hospital::healNeedTime() const { return std::max<int64_t>(healTimeLeft(), 0); }

int64_t Hospital::healTimeLeft() const {
  if (!nearlyMessage) return 0;
  // Whole seconds gone since the state came, counted from its arrival's millisecond: the time left then falls on the
  // same seconds as the server's, so that a finish-now's price is what the server takes. Wide enough for any time.
  const int64_t gone = HospitalManager::GetTimeStamp(false) - nearlyMessageTime;
  // Rounds down on both sides of 0, where plain division would round towards 0: 1999 ms gives 1,
  // and with the device clock set back, -1 ms gives -(1000 / 1000) = -1.
  const int64_t elapsed = gone >= 0 ? gone / 1000 : -((999 - gone) / 1000);
  // With `TreatTime` 60 and 61500 ms gone this is 60 - 61 = -1, which `healNeedTime` turns into 0.
  return int64_t{nearlyMessage->TreatTime} - elapsed;
}

Task<bool> Hospital::InHealSpeedUpRequest(int32_t ItemId, int32_t number) {
  const auto reply = co_await ServerConnector::SendToGameSvr(CS_TreatSpeedUp{.ItemId = ItemId, .ItemNum = number})
                         .WithAwaiter<SC_TreatSpeedUp>();
  if (!reply.IsSuccess() || reply.Result->RetCode != kSpeedUpApplied) co_return false;
  // Raised before the record is changed below, so a listener should use the seconds it is given
  // and not ask `healTimeLeft`.
  OnSpeedUpSuc.Raise(reply.Result->TreatTime);
  // A speed-up without a stored state starts one, so that the time left reads right.
  if (!nearlyMessage) nearlyMessage = New<SC_HospitalInfo>();
  nearlyMessage->TreatTime = reply.Result->TreatTime;
  // The new seconds count from now. With the old start, time already gone would be taken off
  // again.
  nearlyMessageTime = HospitalManager::GetTimeStamp(false);
  OnHospttalDataChanged();
  co_return true;
}

void Hospital::OnHospttalDataChanged() { HospitalDataChangeAction.Raise(); }

// `game::` is needed because the member `Hospital` hides the class of that name here.
HospitalManager::HospitalManager() : Hospital(New<game::Hospital>()) {}

void HospitalManager::OnGameDocInit() {
  GameDocument::Instance()->SoldierManager->injuredEvent.Add(this, &HospitalManager::OnInjuredSoldierUpdate);
}

void HospitalManager::AddListener(MessageDispatcher& d) {
  d.On<SC_HospitalInfo>(this, &HospitalManager::OnHospitalDataUpdate);
  d.On<SC_TreatReult>(this, &HospitalManager::OnTreatResult);
}

void HospitalManager::OnInjuredSoldierUpdate(const List<Ptr<Soldier>>& injuredSodiers) {
  Hospital->needHealingList = injuredSodiers;
  Hospital->neadTeal = !injuredSodiers.empty();
  Hospital->OnHospttalDataChanged();
  TellListeners();
}

void HospitalManager::OnHospitalDataUpdate(const Ptr<SC_HospitalInfo>& data) {
  // The message replaces the whole record, so a caller that builds one must fill in the capacity
  // too.
  Hospital->nearlyMessage = data;
  if (!data->TreatData.empty()) {
    Hospital->SetInHeal(true);
    Log::Info("inHeal:{}", Hospital->inHeal());
    Hospital->nearlyMessageTime = GetTimeStamp(false);
    Hospital->OnHospttalDataChanged();
  } else {
    Hospital->SetInHeal(false);
  }
  TellListeners();
}

void HospitalManager::OnTreatResult(const Ptr<SC_TreatReult>&) {
  Hospital->SetInHeal(false);
  Log::Info("treat end");
  Hospital->OnHospttalDataChanged();
  TellListeners();
}

int64_t HospitalManager::GetTimeStamp(bool bflag) {
  const int64_t milliseconds = Clock::UnixMilliseconds();
  if (!bflag) return milliseconds;
  // Half to even: 1500 ms and 2500 ms both give 2.
  return static_cast<int64_t>(RoundHalfEven(static_cast<double>(milliseconds) / 1000.0));
}

void HospitalManager::openHospitalWindow() {
  UIManager::Instance().OpenWindow<HospitalWindow>([](Ref<HospitalWindow>) {}, kFullScreen);
}

void HospitalManager::Tell(const std::any&, ISimActor*) {
  throw NotImplementedError("HospitalManager hears no actor messages.");
}

// The hospital's building goes by the type of this value, not its number, so it must stay an int.
void HospitalManager::TellListeners() { Listeners.TellAll(std::any(1), this); }

}  // namespace game

#pragma once

#include "common/flow/SimActor.h"
#include "network/BaseManager.h"
#include "protocol/Fwd.h"
#include "ui/lists/ActorListeners.h"

namespace game {

class Soldier;

/// The hospital as the server last described it. Healing time arrives as seconds left and counts down on the device
/// clock from the moment it was stored.
class Hospital : public Object {
 public:
  /// The wounded list held an entry at its last update.
  bool neadTeal = false;
  /// The soldier manager's wounded records themselves, taken again at each soldier update.
  List<Ptr<Soldier>> needHealingList;
  /// None until the first state.
  Ptr<SC_HospitalInfo> nearlyMessage;
  /// Device milliseconds since 1970 at which the state's time was last stored.
  int64_t nearlyMessageTime = 0;
  Event<> HospitalDataChangeAction;
  /// With the new healing seconds.
  Event<int32_t> OnSpeedUpSuc;

  bool inHeal() const { return inHeal_; }
  void SetInHeal(bool value) { inHeal_ = value; }
  /// Seconds of healing left, never below 0.
  int64_t healNeedTime() const;
  /// The same count, going below 0 once the time has passed on the device clock; 0 without a state.
  int64_t healTimeLeft() const;
  /// Item 10, gold, finishes the healing. Refused or unanswered: false, and nothing changes.
  Task<bool> InHealSpeedUpRequest(int32_t ItemId, int32_t number);
  void OnHospttalDataChanged();

 private:
  bool inHeal_ = false;
};

class HospitalManager : public BaseManager, public ISimActor {
 public:
  HospitalManager();

  /// Told 1 after every change.
  ActorListeners Listeners;
  Ptr<game::Hospital> Hospital;

  void OnGameDocInit() override;
  void OnInjuredSoldierUpdate(const List<Ptr<Soldier>>& injuredSodiers);
  /// Also called by the hospital window with the state it builds after an accepted heal.
  void OnHospitalDataUpdate(const Ptr<SC_HospitalInfo>& data);
  void OnTreatResult(const Ptr<SC_TreatReult>& result);
  /// Over the window below, which stays hidden behind it.
  static void openHospitalWindow();
  /// Device time since 1970, rounded half to even: seconds, or milliseconds when `bflag` is false.
  static int64_t GetTimeStamp(bool bflag);
  /// The manager only sends.
  void Tell(const std::any& message, ISimActor* sender) override;

 protected:
  void AddListener(MessageDispatcher& d) override;

 private:
  void TellListeners();
};

}  // namespace game

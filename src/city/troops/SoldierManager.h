#pragma once

#include "common/containers/OrderedMap.h"
#include "network/BaseManager.h"
#include "protocol/Fwd.h"

namespace game {

class Soldier;

/// The player's troops by state, as the server last reported them, and the training camps of second cities. No
/// client operation changes a count here.
class SoldierManager : public BaseManager {
 public:
  enum class StateType { Idle = 0, Injured = 1, Deployed = 2 };

  SoldierManager();

  /// Raised after a list was rebuilt, with that list.
  Event<const List<Ptr<Soldier>>&> idleEvent;
  Event<const List<Ptr<Soldier>>&> injuredEvent;
  Event<const List<Ptr<Soldier>>&> deployedEvent;
  /// None until the first soldier message.
  Ptr<SC_SoldInfo> sc_data;
  /// The three lists, never replaced; readers must not change them.
  OrderedMap<StateType, List<Ptr<Soldier>>> Soldiers;
  List<Ptr<ArmyInfoOne>> deployedArmys;
  /// With the city id, after its state was stored.
  Event<int32_t> OnSC_CitySimulateAction;
  OrderedMap<int32_t, Ptr<SC_CitySimulate>> SC_CitySimulateMesDic;

  const List<Ptr<Soldier>>& GetIdleSoldier() const;
  const List<Ptr<Soldier>>& GetInjuredSoldier() const;
  const List<Ptr<Soldier>>& GetDeployedSoldier() const;
  /// New records: idle and deployed soldiers merged by kind.
  List<Ptr<Soldier>> GetAllFineSoldier() const;
  /// New records: all three states merged by kind.
  List<Ptr<Soldier>> GetAllSoldier() const;

  /// The reply is stored before this completes; read it with GetSecondCityMesById.
  Task<bool> AskSecondCity(int32_t cityId);
  Ptr<SC_CitySimulate> GetSecondCityMesById(int32_t cityId) const;
  void DebugSoldier() const;

  void UpdateAll(const Ptr<SC_SoldInfo>& data);
  void UpdateDeployed(const Ptr<SC_ArmyInfo>& data);
  void UpdateDeployed(const Ptr<SC_ArmyInfoOne>& data);
  void UpdateDeployed(const List<Ptr<ArmyInfoOne>>& armies);
  void OnSC_CitySimulate(const Ptr<SC_CitySimulate>& message);

 protected:
  void AddListener(MessageDispatcher& d) override;

 private:
  List<Ptr<Soldier>>& ListOf(StateType state);
  const List<Ptr<Soldier>>& ListOf(StateType state) const;
};

}  // namespace game

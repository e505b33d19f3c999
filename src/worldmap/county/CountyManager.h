#pragma once

#include "common/Prelude.h"
#include "engine/tasks/Task.h"
#include "network/BaseManager.h"

namespace proto {
struct SC_SysArmyDef;
struct SysArmyGroupInfo;
struct Xiaohao;
}  // namespace proto

namespace game {

/// One army of a county's garrison as the garrison window shows it: a system army the server keeps, a player's
/// dispatched army or a free dispatch slot.
class CountyArmyData : public Object {
 public:
  enum class DataType { Robot = 1, Player = 2 };
  static constexpr int kGroups = 5;

  DataType dataType = DataType::Player;
  int32_t armyId = 0;
  int32_t power = 0;
  /// When a system army's replenishment ends, server milliseconds; 0 for player armies.
  int64_t time = 0;
  /// In server order; a player army's list is filled with empty entries up to five.
  List<Ptr<SysArmyGroupInfo>> soldierInfo;
  List<Ptr<Xiaohao>> xiaohao;
  bool selected = false;

  /// System armies first, then the dispatched ones, then free slots up to the county's dispatch limit.
  static List<Ptr<CountyArmyData>> Build(const SC_SysArmyDef& data, int32_t dispatchLimit);
};

/// The county the player looks at, its three garrison requests, and the window that every garrison message of a
/// county opens or refreshes.
class CountyManager : public BaseManager {
 public:
  static constexpr int kCounty = 11003;

  int32_t cityId = 0;

  void OpenCityDef(int32_t id);
  void Send_SeeCityDef();
  /// 0 recruits for the listed resources, 1 for gold, 2 raises the army's power.
  void Send_Order(int32_t armyId, int32_t orderType);
  /// Without groups, or with only empty ones, it recalls the army.
  void Send_Dispatch(int32_t armyId, const List<Ptr<SysArmyGroupInfo>>* armyInfo = nullptr);
  void Re_CityDefInfo(const Ptr<SC_SysArmyDef>& data);

 protected:
  void AddListener(MessageDispatcher& d) override;
};

/// The garrison of a lesser city as its system army stands, with its replenishment.
class WorldDeploymentManager : public BaseManager {
 public:
  /// None when no answer came.
  Task<Ptr<SC_SysArmyDef>> Send_RequestDeployment(int32_t cityId);
  /// The answer refreshes the deployment window when it is open.
  Task<> Send_RequestRecruit(int32_t armyId, int32_t cityId, int32_t type);
};

}  // namespace game

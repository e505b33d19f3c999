/*
 * Keeps the player's soldiers in three lists, idle, injured and deployed, rebuilt from server
 * messages. A soldier message replaces the idle and injured lists, while army messages first
 * update the known teams and then recount the deployed list from all of them. Each rebuild ends
 * with an event carrying the new list. States of second cities take a separate path: they are
 * stored by city id and announced by id, for readers to fetch afterwards.
 */
#include "city/troops/SoldierManager.h"
#include "common/value/Numbers.h"
#include "devtools/ConsoleLog.h"
#include "devtools/DebugConsole.h"

#include "city/troops/Soldier.h"
#include "config/army/Armies.h"
#include "config/store/TableLoaderExtension.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "protocol/MessageDispatcher.h"
#include "protocol/army/Armies.h"
#include "protocol/worldmap/SystemArmies.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

REGISTER_MANAGER(SoldierManager);

namespace {

// Adds to the first record of the kind, or appends a new one.
void MergeInto(List<Ptr<Soldier>>& list, int soldierId, int count) {
  // Changes the found record in place, so the list passed in must own its records and not share
  // them with another list.
  if (const auto known = list.Find([&](const Ptr<Soldier>& s) { return s->soldierId == soldierId; })) {
    known->num = SaturatingAdd(known->num, count);
  } else {
    list.push_back(New<Soldier>(soldierId, count));
  }
}

// The count of the first record of the kind, or 0 if the list has none.
int FirstCount(const List<Ptr<Soldier>>& list, int soldierId) {
  const auto known = list.Find([&](const Ptr<Soldier>& s) { return s->soldierId == soldierId; });
  return known ? known->num : 0;
}

}  // namespace

// All three lists must exist before any message or getter runs, because ListOf dereferences the
// lookup without a test.
SoldierManager::SoldierManager() {
  Soldiers.Set(StateType::Idle, {});
  Soldiers.Set(StateType::Injured, {});
  Soldiers.Set(StateType::Deployed, {});
}

void SoldierManager::AddListener(MessageDispatcher& d) {
  d.On<SC_SoldInfo>(this, &SoldierManager::UpdateAll);
  d.On<SC_ArmyInfo>(this, [this](const Ptr<SC_ArmyInfo>& m) { UpdateDeployed(m); });
  d.On<SC_ArmyInfoOne>(this, [this](const Ptr<SC_ArmyInfoOne>& m) { UpdateDeployed(m); });
  d.On<SC_CitySimulate>(this, &SoldierManager::OnSC_CitySimulate);
}

List<Ptr<Soldier>>& SoldierManager::ListOf(StateType state) { return *Soldiers.Find(state); }
const List<Ptr<Soldier>>& SoldierManager::ListOf(StateType state) const { return *Soldiers.Find(state); }

const List<Ptr<Soldier>>& SoldierManager::GetIdleSoldier() const { return ListOf(StateType::Idle); }
const List<Ptr<Soldier>>& SoldierManager::GetInjuredSoldier() const { return ListOf(StateType::Injured); }
const List<Ptr<Soldier>>& SoldierManager::GetDeployedSoldier() const { return ListOf(StateType::Deployed); }

// The message is complete for both states: a kind it leaves out vanishes from the list. Both lists
// are filled before the first event is raised, so an idle listener already sees the new injured
// list.
void SoldierManager::UpdateAll(const Ptr<SC_SoldInfo>& data) {
  sc_data = data;
  auto& idle = ListOf(StateType::Idle);
  auto& injured = ListOf(StateType::Injured);
  idle.clear();
  injured.clear();
  // Kinds are not merged: a kind listed twice gives two records.
  for (const auto& bean : data->SoldInfo) idle.push_back(New<Soldier>(bean->SoldId, bean->SoldNum));
  for (const auto& bean : data->SoldInjured) injured.push_back(New<Soldier>(bean->SoldId, bean->SoldNum));
  idleEvent.Raise(idle);
  injuredEvent.Raise(injured);
}

// A full report starts from no teams, so those it leaves out disappear. The single-army overload
// skips this step and keeps the other teams.
void SoldierManager::UpdateDeployed(const Ptr<SC_ArmyInfo>& data) {
  deployedArmys.clear();
  UpdateDeployed(List<Ptr<ArmyInfoOne>>(data->ArmyAll.begin(), data->ArmyAll.end()));
}

void SoldierManager::UpdateDeployed(const Ptr<SC_ArmyInfoOne>& data) {
  List<Ptr<ArmyInfoOne>> one;
  // A message without an army still recounts the teams already known and raises the event.
  if (data->ArmyInfoOne) one.push_back(data->ArmyInfoOne);
  UpdateDeployed(one);
}

void SoldierManager::UpdateDeployed(const List<Ptr<ArmyInfoOne>>& armies) {
  for (const auto& army : armies) {
    if (!army) continue;
    // Teams are matched by TeamId. A known team keeps its place and takes over the new slots; its
    // other fields stay as first received.
    if (const auto known = deployedArmys.Find([&](const auto& a) { return a->TeamId == army->TeamId; })) {
      known->ArmyInfo = army->ArmyInfo;
    } else {
      deployedArmys.push_back(army);
    }
  }
  auto& deployed = ListOf(StateType::Deployed);
  // Recounted from scratch, since adding a team's new slots to the old totals would count it
  // twice. Teams with 100 and 50 soldiers of one kind give a single record of 150.
  deployed.clear();
  for (const auto& army : deployedArmys) {
    for (const auto& slot : army->ArmyInfo) {
      // A kind id of 0 marks an empty slot.
      if (slot->SoldId == 0) continue;
      MergeInto(deployed, slot->SoldId, slot->SoldNum);
    }
  }
  deployedEvent.Raise(deployed);
}

List<Ptr<Soldier>> SoldierManager::GetAllFineSoldier() const {
  List<Ptr<Soldier>> result;
  // Copies, because the merge below changes counts in place and would otherwise alter the idle
  // list itself.
  for (const auto& soldier : GetIdleSoldier()) result.push_back(New<Soldier>(soldier->soldierId, soldier->num));
  for (const auto& soldier : GetDeployedSoldier()) MergeInto(result, soldier->soldierId, soldier->num);
  return result;
}

List<Ptr<Soldier>> SoldierManager::GetAllSoldier() const {
  // Starts from fresh records, so adding the injured leaves the stored lists untouched.
  List<Ptr<Soldier>> result = GetAllFineSoldier();
  for (const auto& soldier : GetInjuredSoldier()) MergeInto(result, soldier->soldierId, soldier->num);
  return result;
}

void SoldierManager::OnSC_CitySimulate(const Ptr<SC_CitySimulate>& message) {
  // Stored before the event, as listeners receive the city id alone and read the state back
  // through GetSecondCityMesById.
  SC_CitySimulateMesDic.Set(message->CityId, message);
  OnSC_CitySimulateAction.Raise(message->CityId);
}

// Tells only whether the reply arrived; the state itself comes in through OnSC_CitySimulate.
Task<bool> SoldierManager::AskSecondCity(int32_t cityId) {
  const auto reply =
      co_await ServerConnector::SendToGameSvr(CS_CitySimulate{.CityId = cityId}).WithAwaiter<SC_CitySimulate>(true);
  co_return reply.IsSuccess();
}

Ptr<SC_CitySimulate> SoldierManager::GetSecondCityMesById(int32_t cityId) const {
  return SC_CitySimulateMesDic.Get(cityId);
}

// Sets the count of the last soldier message beside the counts held in the lists, one line per
// reported kind. The last figure is idle plus deployed, so injured soldiers are not in it.
void SoldierManager::DebugSoldier() const {
  if (!sc_data) return;
  std::string dump = " === \n";
  for (const auto& bean : sc_data->SoldInfo) {
    const auto row = ToSoldierDefine(bean->SoldId);
    const int idle = FirstCount(GetIdleSoldier(), bean->SoldId);
    const int deployed = FirstCount(GetDeployedSoldier(), bean->SoldId);
    dump += Format("{0}:{1}  idle:{2}  dep:{3} all:{4}", row ? ToLanguage(row->NameId) : std::string(), bean->SoldNum,
                   idle, deployed, idle + deployed);
    dump += "\n ";
  }
  // On screen only for a developer whose console is open.
  if (QxCommon::DebugConsole::NeedToLog()) ConsoleLog::Show(dump, "_");
  Log::Info(dump);
}

}  // namespace game

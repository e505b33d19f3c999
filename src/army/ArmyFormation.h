#pragma once

#include <map>

#include "common/Prelude.h"
#include "config/Fwd.h"
#include "protocol/Fwd.h"

namespace game {

class Hero;

/// One team while it is shown or edited: the record as the server sent it, and a working copy that every edit changes.
/// Edits keep the roster's pool of idle soldiers in step, so that what the working copy holds is never offered twice.
class ArmyFormation : public Object {
 public:
  /// No records: every edit does nothing.
  ArmyFormation();
  explicit ArmyFormation(Ptr<ArmyInfoOne> armyInfo);
  /// Another player's army, with its owner.
  explicit ArmyFormation(const OtherArmyInfo& otherArmyInfo);

  int GetTeamId() const;
  Ptr<ArmyInfoOne> GetTeamData() const { return curData_; }
  bool IsNotEmpty() const;
  bool CheckIsNull() const;
  /// The server holds the army: its record has groups.
  bool CheckIsSave() const;
  /// Every group has soldiers.
  bool CheckIsReady() const;
  bool Contain(int heroId) const;
  std::string GetTeamName() const;
  /// From the tables and the player's heroes, and from the server's group powers; as decimal text.
  std::string ActualPower() const;
  std::string ServerPower() const;
  int SpaceSize() const;
  Maybe<const FomationDefine> FormationEffect() const;
  bool CheckFormationChange() const;

  std::string OwnerName;
  std::string OwnerIcon;

  // Edits of the working copy.
  void Add(Hero& hero, int pos);
  void Remove(int pos);
  void RemoveAll();
  void Switch(int oldPos, int newPos);
  /// Gives the hero's soldiers back to the pool while the unit editor is open; Edit or CloseUnitEdit ends it.
  Ptr<GroupInfo> OpenUnitEdit(Hero& data);
  void Edit(Hero& hero, int soldId, int soldNum);
  void CloseUnitEdit(Hero& data);
  static void ChangeSoldierCount(int soldierId, int changeCount);
  /// Throws the edits away and gives the pool back what they took.
  void Reset();
  /// Whether the server's record of the team holds the same groups as the one this model was built on.
  bool HoldsRecord(const ArmyInfoOne& record) const;
  /// The server's new record of the team, taken into this same model, so that whoever holds it sees it: the edits go
  /// and the working copy is the record. With `pool`, the pool gains what the server moved out of the team and loses
  /// what it moved in, as the idle soldiers do.
  void TakeRecord(const Ptr<ArmyInfoOne>& record, bool pool);
  /// Takes from `free`, by soldier kind, what the working copy holds beyond the server's record; with `whole`, all it
  /// holds (a team that no record backs).
  void TakeFromPool(std::map<int, int64_t>& free, bool whole) const;
  /// Leaves the team: asks first about unsaved edits when `isCheck`.
  void SelectTeam(Action callback, bool isCheck);
  /// Warns about heroes of low loyalty before `confirm` runs.
  Task<> CheckLoyalty(Action confirm);

 private:
  Ptr<GroupInfo> FindGroup(int heroId) const;

  Ptr<ArmyInfoOne> curData_;
  Ptr<ArmyInfoOne> baseData_;
};

/// Team helpers that need no model of their own.
namespace ArmyFormationExtend {
void ToAdd(ArmyFormation& team, Hero& hero, int pos);
void ToRemove(ArmyFormation& team, int pos);
void ToSwitch(ArmyFormation& team, int oldPos, int newPos);
/// The distinct soldier types of the groups that have soldiers, in the order they first occur.
List<int> GetSoldiers(const ArmyFormation& team);
/// The formation bonus for those types at the drill ground's level; none on any failure.
Maybe<const FomationDefine> GetFormationDefine(const List<int>& soldiers);
}  // namespace ArmyFormationExtend

}  // namespace game

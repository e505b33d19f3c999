#pragma once

#include <array>

#include "common/Prelude.h"
#include "network/BaseManager.h"
#include "protocol/Fwd.h"

namespace game {

class ArmyFormation;
class Hero;
class Soldier;

enum class TeamType { None = 0, Regular = 1, Garrison = 2, Other = 3, Temp = 4 };
/// How many groups the edited team may hold: one or five.
enum class TeamMode { Single = 0, Multi = 1 };

/// The player's teams by type, the pool of idle soldiers that edits draw on, and the formation grid of the team being
/// edited. A group stands on a 2 × 2 block of the 6 × 10 grid whose top-left cell is its position, row × 1000 + column.
class DrillGroundManager : public BaseManager {
 public:
  static constexpr int kRows = 6, kColumns = 10, kTeams = 5;
  static constexpr int kFirstRegular = 1, kFirstGarrison = 11;

  DrillGroundManager();

  int curSelectSoldier = 0;
  int curSelectSoldierCount = 0;
  /// Copies of the idle soldiers, changed by every team edit.
  List<Ptr<Soldier>> soldiers;
  List<Ptr<ArmyFormation>> regularTeams;
  List<Ptr<ArmyFormation>> garrisonTeams;
  List<Ptr<ArmyFormation>> alliesTeams;
  List<Ptr<ArmyFormation>> tempTeams;
  TeamType curTeamType = TeamType::None;
  int CurTeamIndex = 0;
  int AttackArmyNum = 0;
  int DefenseArmyNum = 0;
  TeamMode teamMode = TeamMode::Single;

  void OnGameDocInit() override;
  /// Keeps the soldier promotion window in step with the idle soldiers while it is open.
  void RefreshSoldiers(const List<Ptr<Soldier>>& soldiers);

  // Teams. GetTeams gives a new list of the manager's own models.
  List<Ptr<ArmyFormation>> GetTeams(TeamType type) const;
  /// Teams that hold groups and are saved on the server.
  int GetTeamCount(TeamType type) const;
  void SetTempTeams(const List<Ptr<ArmyFormation>>& teams);
  /// The regular or garrison teams go back to what the server holds of them: what an earlier use left unsaved (a save
  /// that was refused, never answered or lost with the line, a screen that went while covered) is no edit of a new one.
  void DropUnsavedEdits(TeamType type);
  Ptr<ArmyFormation> GetTempTeam(int teamIndex) const;
  void SetUseTeamType(TeamType type) { curTeamType = type; }
  TeamType GetUseTeamType() const { return curTeamType; }
  /// None when no team is selected.
  Ptr<ArmyFormation> GetSelectTeam() const;
  void TeamAdd(Hero& data, int pos);
  void TeamRemove(int pos);
  void TeamSwitch(int oldPos, int newPos);
  /// Fills the pool from the soldier manager: the healthy soldiers when `mirror`, else the idle ones.
  void InitSoldiers(bool mirror);
  /// While a drill ground shows the idle pool, the pool is what is idle now less what the shown teams' unsaved edits
  /// take from it: soldiers trained, healed or lost meanwhile are offered at once, and the edits stay.
  void FollowTheIdleSoldiers(const List<Ptr<Soldier>>& idle);

  // The formation grid.
  void UpdatePoint();
  bool CheckPoint(int point) const;
  /// Shows the reason when the hero may not join the selected team.
  bool AddPointCheck(Hero& hero);
  void AddPoint(Ptr<Hero> hero, int point);
  void RemovePoint(int index);
  void SwitchPoint(int index1, int index2);
  void SetStartPoint(int point);
  int GetStartPoint() const { return startPoint; }
  void ClearStartPoint() { startPoint = -1; }
  void SetCurrentPoint(int point);
  void UpdateFormationShow();
  static void GetPointValue(int& x, int& y, int point);
  /// The formation display's slot of a group, row × 10 + column; none, with an error logged, for a position that the
  /// grid has no block at, such as one from a broken record.
  static std::optional<int> FormationSlot(int pos);
  void SetFormationPoint(int pos, int value);
  /// 1 occupied, 0 free; none before the grid is first built.
  int Cell(int row, int column) const;

  // Showing other players' armies.
  void ShowOtherArmy(const OtherArmyInfo& armyInfo, bool loadMaskLayer, bool closeOld, bool hideOld);
  void ShowOtherArmyList(const List<Ptr<OtherArmyInfo>>& armyInfos, int type);
  void SetFormationRay(bool sign);

  // Requests. None throws: a failure is false, or no follow-up.
  Task<bool> Send_SaveFormationConfig(Ptr<ArmyFormation> army);
  Task<bool> Send_OneKeySupply(int armyId);
  Task<> Send_SoldierLevelUp(CS_SoldUpLevel sendData, Action callback);
  Task<> Send_SoldierDismiss(CS_SoldCastOff sendData, Action callback);
  Task<> Send_SeeCityArmy(int cityId);

  // Pushes.
  void SC_PushArmyNum(const Ptr<SC_ArmyNum>& data);
  void SC_PushArmyInfo(const Ptr<SC_ArmyInfo>& data);
  void SC_PushArmyOneInfo(const Ptr<SC_ArmyInfoOne>& data);
  void SC_PushWallArmy(const Ptr<SC_WallArmyInfo>& data);
  void SC_PushWallArmyHelp(const Ptr<SC_WallArmyInfoHelp>& data);

  int startPoint = -1;
  int curPoint = 0;

 protected:
  void AddListener(MessageDispatcher& d) override;

 private:
  /// The slot of a team id among the regular or garrison teams; none, with an error logged, for an id of neither.
  Ptr<ArmyFormation>* SlotOf(int teamId, bool garrisonOnly, std::string_view push);
  /// Takes the server's records of teams into the models that the open screens hold, each in place, and brings the
  /// screens to what they show opened afresh: the drill ground and the unit editor show the server's teams, and an
  /// edit under way goes on from the server's group. A record the same as its model's leaves the model's edits.
  void TakeTeams(const List<Ptr<ArmyInfoOne>>& records, bool garrisonOnly, std::string_view push);
  int MaxGroups() const { return teamMode == TeamMode::Multi ? 5 : 1; }
  bool Inside(int row, int column) const { return row >= 0 && row < kRows && column >= 0 && column < kColumns; }

  std::optional<std::array<std::array<int, kColumns>, kRows>> formationPoint_;
  /// The pool holds the healthy soldiers, not the idle ones: what a team holds stays in it.
  bool poolMirrored_ = false;
};

}  // namespace game

/*
 * Keeps the player's teams, the pool of soldiers still free to assign and the grid of the team
 * being edited in step with the server and the open windows. Edits go to the selected team's
 * model, which draws on the pool; the grid is then rebuilt from that model. Server records arrive
 * through the push handlers and pass through TakeTeams, which changes the existing models in
 * place. The pool must be filled by InitSoldiers before edits draw on it, and a drag must begin
 * with SetStartPoint before SetCurrentPoint has an effect.
 */
#include "army/DrillGroundManager.h"

#include "army/ArmyFormation.h"
#include "army/window/DrillGroundWindow.h"
#include "army/window/GeneralEdit.h"
#include "city/troops/Soldier.h"
#include "city/troops/SoldierManager.h"
#include "city/troops/window/SoldierUpgradeWindow.h"
#include "city/wall/WallDefWindow.h"
#include "city/wall/WallManager.h"
#include "config/heroes/Heroes.h"
#include "heroes/model/Hero.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "network/ServerConnector.h"
#include "protocol/MessageDispatcher.h"
#include "protocol/app/Session.h"
#include "protocol/army/Armies.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/worldmap/CityContest.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

REGISTER_MANAGER(DrillGroundManager);

namespace {

constexpr TextId kNoWallHelpers{10441}, kHeroBusy{10442}, kTeamFull{10443}, kHeroInTeam{10444}, kNoRoom{10445};
constexpr TextId kNoRoomLog{10446}, kSoldiersUp{10447}, kSoldiersUpFailed{10448}, kDismissed{10449};
constexpr TextId kDismissFailed{10450}, kTeamDissolved{10451}, kTeamSaved{10452}, kGarrisonTitle{10453};

void Tip(TextId text) { UIUtils::SimpleTips(ToLanguage(text)); }

// A record with an id but no groups, so the team can be selected and edited although CheckIsSave
// reports it as not saved.
Ptr<ArmyInfoOne> EmptyRecord(int teamId) { return New<ArmyInfoOne>(ArmyInfoOne{.TeamId = teamId}); }

// The four blocks that cover a cell, nearest first.
std::array<int, 4> Candidates(int point) { return {point, point - 1, point - 1000, point - 1001}; }

// Counts are added and subtracted in 64 bits; this brings them back to int. A negative result,
// where edits hold more than is idle, becomes 0.
int ClampToCount(int64_t count) {
  return static_cast<int>(std::clamp<int64_t>(count, 0, std::numeric_limits<int>::max()));
}

Task<MessageAwaitRequest<SC_OperState>> Operation(MessageView request) {
  return ServerConnector::SendToGameSvr(request).WithAwaiter<SC_OperState>();
}

}  // namespace

// Fills ids 1 to 5 and 11 to 15, so a slot's index is its team id less the first id of its type.
// SlotOf relies on this order.
DrillGroundManager::DrillGroundManager() {
  for (int i = 0; i < kTeams; ++i) {
    regularTeams.push_back(New<ArmyFormation>(EmptyRecord(kFirstRegular + i)));
    garrisonTeams.push_back(New<ArmyFormation>(EmptyRecord(kFirstGarrison + i)));
  }
}

void DrillGroundManager::AddListener(MessageDispatcher& d) {
  d.On<SC_ArmyInfo>(this, &DrillGroundManager::SC_PushArmyInfo);
  d.On<SC_ArmyInfoOne>(this, &DrillGroundManager::SC_PushArmyOneInfo);
  d.On<SC_WallArmyInfo>(this, &DrillGroundManager::SC_PushWallArmy);
  d.On<SC_WallArmyInfoHelp>(this, &DrillGroundManager::SC_PushWallArmyHelp);
  d.On<SC_ArmyNum>(this, &DrillGroundManager::SC_PushArmyNum);
}

void DrillGroundManager::OnGameDocInit() {
  GameDocument::Instance()->SoldierManager->idleEvent.Add(this, &DrillGroundManager::RefreshSoldiers);
}

// The parameter hides the pool member of the same name: what comes in here is the idle list, from
// which the pool is recalculated.
void DrillGroundManager::RefreshSoldiers(const List<Ptr<Soldier>>& soldiers) {
  FollowTheIdleSoldiers(soldiers);
  if (const auto window = UIManager::Instance().FindWindow<SoldierUpgradeWindow>()) window->RefreshSoldiers();
}

// ---- Teams

List<Ptr<ArmyFormation>> DrillGroundManager::GetTeams(TeamType type) const {
  // The list is a copy but its pointers are shared: adding to it changes nothing here, while
  // editing a team in it edits the manager's own.
  switch (type) {
    case TeamType::Regular: return regularTeams;
    case TeamType::Garrison: return garrisonTeams;
    case TeamType::Other: return alliesTeams;
    case TeamType::Temp: return tempTeams;
    default: return {};
  }
}

int DrillGroundManager::GetTeamCount(TeamType type) const {
  return static_cast<int>(std::ranges::count_if(
      GetTeams(type), [](const auto& team) { return !team->CheckIsNull() && team->CheckIsSave(); }));
}

// Only the first team is deducted, the one GetSelectTeam gives for Temp. The deduction falls on
// the pool as it stands, so InitSoldiers has to run before this; run afterwards, it would fill the
// pool without the deduction.
void DrillGroundManager::SetTempTeams(const List<Ptr<ArmyFormation>>& teams) {
  tempTeams = teams;
  if (tempTeams.empty()) return;
  const auto data = tempTeams[0]->GetTeamData();
  if (!data) return;
  for (const auto& group : data->ArmyInfo) {
    const auto entry =
        std::ranges::find_if(soldiers, [&](const auto& soldier) { return soldier->soldierId == group->SoldId; });
    if (entry != soldiers.end()) (*entry)->num -= group->SoldNum;
  }
}

void DrillGroundManager::DropUnsavedEdits(TeamType type) {
  // Only the server's teams have a record to go back to; a team for one fight is its caller's.
  if (type != TeamType::Regular && type != TeamType::Garrison) return;
  // Reset also returns soldiers to the pool, so teams without changes are left alone.
  for (const auto& team : GetTeams(type)) {
    if (team && team->CheckFormationChange()) team->Reset();
  }
  // A start point left from a drag would make the next SetStartPoint return at once, and
  // CheckPoint would treat that old block as free.
  ClearStartPoint();
}

Ptr<ArmyFormation> DrillGroundManager::GetTempTeam(int teamIndex) const {
  if (teamIndex < 0 || teamIndex >= static_cast<int>(tempTeams.size())) return nullptr;
  return tempTeams[static_cast<size_t>(teamIndex)];
}

// Temp ignores CurTeamIndex and uses the first team. For the other types an index outside the list
// gives null, which the callers here take as nothing to edit.
Ptr<ArmyFormation> DrillGroundManager::GetSelectTeam() const {
  if (curTeamType == TeamType::Temp) return GetTempTeam(0);
  if (curTeamType == TeamType::None) return nullptr;
  const auto teams = GetTeams(curTeamType);
  if (CurTeamIndex < 0 || CurTeamIndex >= static_cast<int>(teams.size())) return nullptr;
  return teams[static_cast<size_t>(CurTeamIndex)];
}

// Unlike AddPoint, this neither looks for a free block nor rebuilds the grid; the position goes to
// the team as given.
void DrillGroundManager::TeamAdd(Hero& data, int pos) {
  if (const auto team = GetSelectTeam()) team->Add(data, pos);
}

void DrillGroundManager::TeamRemove(int pos) {
  if (const auto team = GetSelectTeam()) team->Remove(pos);
}

void DrillGroundManager::TeamSwitch(int oldPos, int newPos) {
  if (const auto team = GetSelectTeam()) team->Switch(oldPos, newPos);
}

// The old pool goes first, so without a soldier manager the pool ends up empty. The mirror flag is
// kept because FollowTheIdleSoldiers and TakeTeams must leave a pool of healthy soldiers alone.
void DrillGroundManager::InitSoldiers(bool mirror) {
  soldiers.clear();
  poolMirrored_ = mirror;
  const auto troops = GameDocument::Instance()->SoldierManager;
  if (!troops) return;
  // Copies, so that an edit changes the pool and not the manager's records.
  const List<Ptr<Soldier>> source = mirror ? troops->GetAllFineSoldier() : troops->GetIdleSoldier();
  for (const auto& soldier : source) soldiers.push_back(New<Soldier>(soldier->soldierId, soldier->num));
}

// Rebuilds the counts as idle less unsaved edits. Say the pool has 40 of kind 1 and 20 of kind 2,
// the idle list has 80 of kind 1 and 10 of kind 3, and edits take 30 of kind 1. Then kind 1
// becomes 50, kind 2 falls to 0 and is removed, and kind 3 is appended with 10.
void DrillGroundManager::FollowTheIdleSoldiers(const List<Ptr<Soldier>>& idle) {
  auto& windows = UIManager::Instance();
  if (poolMirrored_ || !windows.FindWindow<DrillGroundWindow>()) return;
  const auto editor = windows.FindWindow<GeneralEdit>();
  const auto selected = GetSelectTeam();
  // The group under edit takes its soldiers back first, so that the pool counts them once; then they go back.
  const bool edited = editor && selected && editor->IsEditing(*selected);
  // This has to come before TakeFromPool, which reads the working copies; ReadThePool at the end
  // lets the editor go on from the new counts.
  if (edited) editor->PauseEdit();
  std::map<int, int64_t> free;
  for (const auto& soldier : idle) {
    if (soldier && soldier->soldierId != 0) free[soldier->soldierId] += soldier->num;
  }
  // Temp teams have no server record to compare with, so everything they hold is taken from the
  // idle count, not just the difference.
  const bool temporary = curTeamType == TeamType::Temp;
  for (const auto& team : GetTeams(curTeamType)) {
    if (team) team->TakeFromPool(free, temporary);
  }
  // In place, so that rows showing an entry keep it; a kind whose edits hold all that is idle, or more, is offered no
  // more.
  for (const auto& entry : soldiers) {
    const auto left = free.find(entry->soldierId);
    entry->num = left == free.end() ? 0 : ClampToCount(left->second);
    // Erasing each matched kind leaves in the map only kinds that have no entry yet; the last loop
    // appends those.
    if (left != free.end()) free.erase(left);
  }
  std::erase_if(soldiers, [](const auto& entry) { return entry->num <= 0; });
  for (const auto& [kind, count] : free) {
    if (count > 0) soldiers.push_back(New<Soldier>(kind, ClampToCount(count)));
  }
  if (edited) editor->ReadThePool();
}

// ---- The formation grid

void DrillGroundManager::UpdatePoint() {
  // Rebuilds the whole grid from the selected team's working copy. With no team or no data it
  // stays built but empty.
  if (!formationPoint_) formationPoint_.emplace();
  for (auto& row : *formationPoint_) row.fill(0);
  const auto team = GetSelectTeam();
  if (!team || !team->GetTeamData()) return;
  for (const auto& group : team->GetTeamData()->ArmyInfo) SetFormationPoint(group->Pos, 1);
}

// Marks the 2 × 2 block whose top-left cell is the position: 2003 covers columns 3 and 4 of rows 2
// and 3. Cells beyond the edge are skipped, so a bad position cannot write outside the arrays.
void DrillGroundManager::SetFormationPoint(int pos, int value) {
  if (!formationPoint_) formationPoint_.emplace();
  int row = 0, column = 0;
  GetPointValue(row, column, pos);
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 2; ++j) {
      if (Inside(row + i, column + j)) (*formationPoint_)[row + i][column + j] = value;
    }
  }
}

int DrillGroundManager::Cell(int row, int column) const {
  if (!formationPoint_ || !Inside(row, column)) return 0;
  return (*formationPoint_)[row][column];
}

// Tells whether a block fits with its top-left cell here, so the row may be 0 to 4 and the column
// 0 to 8. The range test must come first, because the loop indexes the grid directly.
bool DrillGroundManager::CheckPoint(int point) const {
  if (!formationPoint_) return false;
  int row = 0, column = 0;
  GetPointValue(row, column, point);
  if (row < 0 || row > kRows - 2 || column < 0 || column > kColumns - 2) return false;
  // With no drag under way, -10 matches no cell of the grid, so nothing counts as the group's own.
  int movingRow = -10, movingColumn = -10;
  if (startPoint != -1) GetPointValue(movingRow, movingColumn, startPoint);
  // A dragged group does not block itself: moving from 2003 to 2004 overlaps its own cells in
  // column 4, and these are ignored.
  const auto own = [&](int r, int c) {
    return r >= movingRow && r <= movingRow + 1 && c >= movingColumn && c <= movingColumn + 1;
  };
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 2; ++j) {
      if ((*formationPoint_)[row + i][column + j] == 1 && !own(row + i, column + j)) return false;
    }
  }
  return true;
}

// The first reason that applies is the one shown, so a hero already in the team is told that
// rather than that he is busy. AddPoint does not repeat these checks.
bool DrillGroundManager::AddPointCheck(Hero& hero) {
  const auto team = GetSelectTeam();
  if (!team) return false;
  if (team->Contain(hero.Id())) {
    Tip(kHeroInTeam);
    return false;
  }
  if (hero.dynamicData()->State != HeroState::Idle) {
    Tip(kHeroBusy);
    return false;
  }
  const auto data = team->GetTeamData();
  if (data && static_cast<int>(data->ArmyInfo.size()) >= MaxGroups()) {
    Tip(kTeamFull);
    return false;
  }
  return true;
}

// The block need not start at the chosen cell. For the corner cell 5009, the blocks at 5009, 5008
// and 4009 leave the grid, so 4008 is used if it is free. At column 0, subtracting 1 gives a
// column of 999, which CheckPoint rejects.
void DrillGroundManager::AddPoint(Ptr<Hero> hero, int point) {
  if (!hero) return;
  const auto team = GetSelectTeam();
  if (!team) return;
  for (const int candidate : Candidates(point)) {
    if (!CheckPoint(candidate)) continue;
    team->Add(*hero, candidate);
    UpdatePoint();
    return;
  }
  Tip(kNoRoom);
  Log::Error(FormatText(kNoRoomLog, hero->Name(), point));
}

// The index is the group's grid position, not its place in the list. The grid is rebuilt
// afterwards so that the freed cells can be used again.
void DrillGroundManager::RemovePoint(int index) {
  if (const auto team = GetSelectTeam()) team->Remove(index);
  UpdatePoint();
}

void DrillGroundManager::SwitchPoint(int index1, int index2) {
  if (const auto team = GetSelectTeam()) team->Switch(index1, index2);
  UpdatePoint();
}

// The first call of a drag wins; later ones do nothing until ClearStartPoint. The grid is rebuilt
// first because the moves that follow are checked against it.
void DrillGroundManager::SetStartPoint(int point) {
  if (startPoint != -1) return;
  UpdatePoint();
  startPoint = point;
}

// Each step of a drag really moves the group, so the start point follows it: from 2003 to a free
// block at 2005, the next step starts at 2005. SwitchPoint needs the old start, so it must run
// before the assignment. If no block fits, the group stays where it is.
void DrillGroundManager::SetCurrentPoint(int point) {
  if (startPoint < 0) return;
  for (const int candidate : Candidates(point)) {
    if (!CheckPoint(candidate)) continue;
    curPoint = candidate;
    SwitchPoint(startPoint, candidate);
    UpdateFormationShow();
    startPoint = candidate;
    return;
  }
}

void DrillGroundManager::UpdateFormationShow() {
  if (const auto window = UIManager::Instance().FindWindow<DrillGroundWindow>()) window->InitGenList();
}

// Here x is the row and y the column: 4008 gives 4 and 8.
void DrillGroundManager::GetPointValue(int& x, int& y, int point) {
  x = point / 1000;
  y = point % 1000;
}

std::optional<int> DrillGroundManager::FormationSlot(int pos) {
  int row = 0, column = 0;
  GetPointValue(row, column, pos);
  if (pos < 0 || row > kRows - 2 || column > kColumns - 2) {
    Log::Error("a group at {} stands outside the formation grid; it is not shown", pos);
    return std::nullopt;
  }
  // For 2003 this is 20 + 3 = 23. The column is at most 8 here, so dividing by 100 leaves exactly
  // row × 10.
  return pos / 100 + pos % 1000;
}

// ---- Other players' armies

void DrillGroundManager::ShowOtherArmy(const OtherArmyInfo& armyInfo, bool loadMaskLayer, bool closeOld, bool hideOld) {
  // The list is replaced, not extended, so armies shown earlier do not mix with this one.
  alliesTeams.clear();
  alliesTeams.push_back(New<ArmyFormation>(armyInfo));
  const OpenFlags flags{.loadMaskLayer = loadMaskLayer, .closeTop = closeOld, .hideTop = hideOld};
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<DrillGroundWindow>(flags)) {
    window->InitDefaultAid(alliesTeams);
  }
}

void DrillGroundManager::ShowOtherArmyList(const List<Ptr<OtherArmyInfo>>& armyInfos, int type) {
  alliesTeams.clear();
  for (const auto& info : armyInfos) alliesTeams.push_back(New<ArmyFormation>(*info));
  if (!alliesTeams.empty()) {
    if (const auto window = UIManager::Instance().OpenWindowReturnWin<DrillGroundWindow>(kFullScreen)) {
      window->InitDefaultAid(alliesTeams);
    }
    return;
  }
  // The type matters only for an empty list: wall helpers pass 1 and get a message, while a city's
  // armies pass 0 and nothing happens.
  if (type == 1) Tip(kNoWallHelpers);
}

void DrillGroundManager::SetFormationRay(bool sign) {
  if (const auto window = UIManager::Instance().FindWindow<DrillGroundWindow>()) window->SetFieldInput(sign);
}

// ---- Requests

Task<bool> DrillGroundManager::Send_SaveFormationConfig(Ptr<ArmyFormation> army) {
  // Sends the working copy, so the army must have one. A team without groups sends an empty list,
  // and its success is reported as dissolved rather than saved.
  CS_ArmyConf request{.TeamId = army->GetTeamId()};
  for (const auto& group : army->GetTeamData()->ArmyInfo) request.ArmyConf.push_back(group);
  const auto reply = co_await Operation(request);
  if (reply.LineTookIt()) TellLineTookIt();
  if (!reply.IsSuccess()) co_return false;
  if (reply.Result->State == 1) {
    Tip(army->IsNotEmpty() ? kTeamSaved : kTeamDissolved);
    co_return true;
  }
  // Reached when the server answered but refused: the groups sent are logged, and false tells the
  // caller that nothing was saved.
  std::string groups;
  for (const auto& group : request.ArmyConf) groups += group->ToString() + " ";
  Log::Info("<color=#ff6666>错误阵型数据</color> {}", groups);
  co_return false;
}

// Shows no message of its own; a failed reply and a refusal both come back as false.
Task<bool> DrillGroundManager::Send_OneKeySupply(int armyId) {
  const auto reply = co_await Operation(CS_AutoAddSold{.ArmyId = armyId});
  co_return reply.IsSuccess() && reply.Result->State == 1;
}

// A failed reply ends silently, a refusal shows a message, and the callback runs only after
// success. The request is taken by value so that it lives on while the coroutine waits.
Task<> DrillGroundManager::Send_SoldierLevelUp(CS_SoldUpLevel sendData, Action callback) {
  const auto reply = co_await Operation(sendData);
  if (!reply.IsSuccess()) co_return;
  if (reply.Result->State != 1) {
    Tip(kSoldiersUpFailed);
    co_return;
  }
  Tip(kSoldiersUp);
  if (callback) callback();
}

Task<> DrillGroundManager::Send_SoldierDismiss(CS_SoldCastOff sendData, Action callback) {
  const auto reply = co_await Operation(sendData);
  if (!reply.IsSuccess()) co_return;
  if (reply.Result->State != 1) {
    Tip(kDismissFailed);
    co_return;
  }
  Tip(kDismissed);
  if (callback) callback();
}

Task<> DrillGroundManager::Send_SeeCityArmy(int cityId) {
  const auto reply =
      co_await ServerConnector::SendToGameSvr(CS_SeeCityDef{.CityID = cityId}).WithAwaiter<SC_CityArmyInfo>();
  if (!reply.IsSuccess()) co_return;
  ShowOtherArmyList(reply.Result->Defs, 0);
}

// ---- Pushes

Ptr<ArmyFormation>* DrillGroundManager::SlotOf(int teamId, bool garrisonOnly, std::string_view push) {
  // A garrison-only push does not reach the regular teams: id 3 is then refused, while 13 gives
  // garrison slot 2.
  if (!garrisonOnly && teamId >= kFirstRegular && teamId < kFirstRegular + kTeams) {
    return &regularTeams[static_cast<size_t>(teamId - kFirstRegular)];
  }
  if (teamId >= kFirstGarrison && teamId < kFirstGarrison + kTeams) {
    return &garrisonTeams[static_cast<size_t>(teamId - kFirstGarrison)];
  }
  Log::Error("{}: team {} is no team of the player's; it is skipped", push, teamId);
  return nullptr;
}

void DrillGroundManager::TakeTeams(const List<Ptr<ArmyInfoOne>>& records, bool garrisonOnly, std::string_view push) {
  auto& windows = UIManager::Instance();
  const auto drill = windows.FindWindow<DrillGroundWindow>();
  // The pool follows the idle soldiers only while a screen shows it.
  const bool pool = drill && !poolMirrored_;
  const auto editor = windows.FindWindow<GeneralEdit>();
  bool taken = false;
  for (const auto& record : records) {
    if (!record) continue;
    Ptr<ArmyFormation>* slot = SlotOf(record->TeamId, garrisonOnly, push);
    if (!slot) continue;
    // Set before the comparison below, so a push that repeats known records still refreshes the
    // heroes on the screen.
    taken = true;
    if (!*slot) {
      *slot = New<ArmyFormation>(record);
      continue;
    }
    // An equal record must not be taken: TakeRecord would throw away the unsaved edits.
    if ((*slot)->HoldsRecord(*record)) continue;
    const bool edited = editor && editor->IsEditing(**slot);
    // The soldiers of the group under edit go back to it first, so that the pool counts them once.
    if (edited) editor->PauseEdit();
    (*slot)->TakeRecord(record, pool);
    // The record has replaced the working copy, so the editor must pick up its group again from
    // the team.
    if (edited) editor->GoOnFromTheTeam();
  }
  // The heroes' states come with the armies' pushes: the screen reads them again with the armies.
  if (!taken || !drill || !drill->calldata) return;
  drill->InitHeros();
  drill->RefreshTeam(CurTeamIndex);
}

void DrillGroundManager::SC_PushArmyNum(const Ptr<SC_ArmyNum>& data) {
  AttackArmyNum = data->AttNum;
  DefenseArmyNum = data->DefNum;
  Log::Info("阵型数量推送 攻击阵型数{}   防守阵型数{}", AttackArmyNum, DefenseArmyNum);
}

// Lets only ids 1 to 5 through, although TakeTeams would accept garrison ids too. A null record is
// logged as team 0.
void DrillGroundManager::SC_PushArmyInfo(const Ptr<SC_ArmyInfo>& data) {
  List<Ptr<ArmyInfoOne>> regular;
  for (const auto& record : data->ArmyAll) {
    if (record && record->TeamId >= kFirstRegular && record->TeamId < kFirstRegular + kTeams) {
      regular.push_back(record);
    } else {
      Log::Error("SC_ArmyInfo: team {} is no regular team; it is skipped", record ? record->TeamId : 0);
    }
  }
  TakeTeams(regular, false, "SC_ArmyInfo");
}

void DrillGroundManager::SC_PushArmyOneInfo(const Ptr<SC_ArmyInfoOne>& data) {
  if (!data->ArmyInfoOne) return;
  // A single record may belong to a regular or a garrison team, so both ranges are open here.
  TakeTeams({data->ArmyInfoOne}, false, "SC_ArmyInfoOne");
}

void DrillGroundManager::SC_PushWallArmy(const Ptr<SC_WallArmyInfo>& data) {
  auto& windows = UIManager::Instance();
  // An open garrison editor owns its teams until it closes: placing the records again under it would drop the unsaved
  // cards from the team that its confirm saves.
  if (windows.FindWindow<WallArmyWindow>()) return;
  // The records go in before the window opens, so the editor starts from the server's current
  // garrison.
  TakeTeams(data->ArmyWall, true, "SC_WallArmyInfo");
  // This push is the answer to the garrison request: it opens the garrison editor with the wall's switches over it.
  if (const auto editor = windows.OpenWindowReturnWin<DrillGroundWindow>(OpenFlags{.hideTop = true})) {
    editor->Init(DrillGroundData{.title = ToLanguage(kGarrisonTitle),
                                 .teamType = TeamType::Garrison,
                                 .confirm = {this,
                                             [](Ptr<ArmyFormation> team) {
                                               GameDocument::Instance()->WallManager->Send_SaveWallArmy(team);
                                             }},
                                 .cancel = {this,
                                            [] {
                                              UIManager::Instance().FinishWindow<WallArmyWindow>();
                                              UIManager::Instance().FinishWindow<DrillGroundWindow>();
                                            }}},
                 TeamMode::Multi);
  }
  // Opened second, so that it lies over the editor. Without Info the window still opens, but its
  // switches are not set from the push.
  if (const auto settings = windows.OpenWindowReturnWin<WallArmyWindow>(OpenFlags{}); settings && data->Info) {
    settings->InitSwitch(data->Info->AutoSold, data->Info->BattleSort);
  }
}

void DrillGroundManager::SC_PushWallArmyHelp(const Ptr<SC_WallArmyInfoHelp>& data) {
  ShowOtherArmyList(data->Helps, 1);
}

}  // namespace game

/*
 * Keeps one army as two records: the base, as last taken over, and a working copy that the player
 * edits. Edits move soldiers between the working copy and the drill ground's shared pool, so each
 * change to a group's troops needs a matching ChangeSoldierCount. Reset undoes the edits in both
 * places, and TakeRecord replaces the base with a new record. A unit edit is a pair of calls:
 * OpenUnitEdit lends the group's soldiers to the pool, then either Edit or CloseUnitEdit takes
 * them out again. The functions at the end derive the formation bonus from the soldier types.
 */
#include "army/ArmyFormation.h"

#include "army/DrillGroundManager.h"
#include "city/buildings/BuildingManager.h"
#include "city/buildings/CityBuilding.h"
#include "city/troops/Soldier.h"
#include "config/army/Armies.h"
#include "config/heroes/Heroes.h"
#include "config/store/TableLoaderExtension.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroTrainManager.h"
#include "network/GameDocument.h"
#include "protocol/army/Armies.h"
#include "protocol/city/Buildings.h"
#include "protocol/heroes/Heroes.h"
#include "ui/helpers/Dialogs.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

constexpr TextId kTeamSuffix{10438}, kEmptyTeam{10439}, kDropEdits{10440}, kLowLoyalty{13310};
constexpr float kLoyaltyWarning = 50.f;

// Gives none while there is no game document or hero manager, and callers then leave the hero out.
Ptr<Hero> OwnedHero(int heroId) {
  const auto document = GameDocument::Instance();
  if (!document || !document->HeroTrainManager) return nullptr;
  return document->HeroTrainManager->GetHeroById(heroId);
}

// Compares what the player can edit. A group's Power is left out, so a different power alone
// doesn't count as a change.
bool SameGroup(const GroupInfo& a, const GroupInfo& b) {
  return a.HeroId == b.HeroId && a.Pos == b.Pos && a.SoldId == b.SoldId && a.SoldNum == b.SoldNum;
}

}  // namespace

ArmyFormation::ArmyFormation() = default;

// The base is a copy of its own: the soldier manager takes a later push's groups into the record it was sent with.
ArmyFormation::ArmyFormation(Ptr<ArmyInfoOne> armyInfo) : baseData_(armyInfo ? armyInfo->Clone() : nullptr) { Reset(); }

ArmyFormation::ArmyFormation(const OtherArmyInfo& otherArmyInfo)
    : OwnerName(otherArmyInfo.Name), OwnerIcon(otherArmyInfo.Head), baseData_(otherArmyInfo.ArmyInfoOne) {
  // An empty record stands in for a missing one, so that Reset still creates a working copy for
  // the getters to read.
  if (!baseData_) baseData_ = New<ArmyInfoOne>();
  Reset();
}

int ArmyFormation::GetTeamId() const { return curData_->TeamId; }

bool ArmyFormation::IsNotEmpty() const { return curData_ && !curData_->ArmyInfo.empty(); }

bool ArmyFormation::CheckIsNull() const { return !IsNotEmpty(); }

bool ArmyFormation::CheckIsSave() const { return baseData_ && !baseData_->ArmyInfo.empty(); }

// A group without soldiers makes the team unready. A team with no groups passes, so emptiness has
// to be asked for separately.
bool ArmyFormation::CheckIsReady() const {
  if (!curData_) return true;
  return std::ranges::all_of(curData_->ArmyInfo, [](const auto& group) { return group->SoldNum >= 1; });
}

bool ArmyFormation::Contain(int heroId) const { return static_cast<bool>(FindGroup(heroId)); }

Ptr<GroupInfo> ArmyFormation::FindGroup(int heroId) const {
  if (!curData_) return nullptr;
  for (const auto& group : curData_->ArmyInfo) {
    if (group->HeroId == heroId) return group;
  }
  return nullptr;
}

// The team is named after the hero of its first group in list order, whatever that group's
// position.
std::string ArmyFormation::GetTeamName() const {
  if (CheckIsNull()) return ToLanguage(kEmptyTeam);
  const auto hero = ToHeroDefine(curData_->ArmyInfo[0]->HeroId);
  return (hero ? ToLanguage(hero->NameId) : std::string()) + ToLanguage(kTeamSuffix);
}

std::string ArmyFormation::ActualPower() const {
  float power = 0;
  if (curData_) {
    for (const auto& group : curData_->ArmyInfo) {
      if (group->SoldId == 0) continue;
      if (const auto soldier = ToSoldierDefine(group->SoldId)) {
        // Each group's product is cut to a whole number before it is added: 4.5 counts as 4, so
        // two such groups give 8 and not 9.
        power += static_cast<float>(static_cast<int>(soldier->Power * static_cast<float>(group->SoldNum)));
      }
    }
    for (const auto& group : curData_->ArmyInfo) {
      // Another player's hero is not in the roster and adds nothing; their armies show ServerPower.
      if (const auto hero = OwnedHero(group->HeroId)) {
        power += static_cast<float>(hero->GetCurrAttrVal(propKey::CombatPower));
      }
    }
  }
  return std::to_string(static_cast<int64_t>(power));
}

std::string ArmyFormation::ServerPower() const {
  float power = 0;
  if (curData_) {
    for (const auto& group : curData_->ArmyInfo) power += static_cast<float>(group->Power);
  }
  return std::to_string(static_cast<int64_t>(power));
}

int ArmyFormation::SpaceSize() const {
  int weight = 0;
  if (!curData_) return weight;
  for (const auto& group : curData_->ArmyInfo) {
    if (group->SoldId == 0) continue;
    // Weight counts per soldier: 50 soldiers of weight 2 take 100. Groups with no soldier type
    // take nothing.
    if (const auto soldier = ToSoldierDefine(group->SoldId)) weight += soldier->Weight * group->SoldNum;
  }
  return weight;
}

Maybe<const FomationDefine> ArmyFormation::FormationEffect() const {
  return ArmyFormationExtend::GetFormationDefine(ArmyFormationExtend::GetSoldiers(*this));
}

bool ArmyFormation::CheckFormationChange() const {
  // With one record missing, the team has changed exactly when the other one exists.
  if (!curData_ || !baseData_) return static_cast<bool>(curData_) != static_cast<bool>(baseData_);
  if (curData_->ArmyInfo.size() != baseData_->ArmyInfo.size()) return true;
  for (const auto& working : curData_->ArmyInfo) {
    // Looks for an equal group anywhere in the base, so a different list order isn't a change.
    const bool kept =
        std::ranges::any_of(baseData_->ArmyInfo, [&](const auto& base) { return SameGroup(*working, *base); });
    if (!kept) return true;
  }
  return false;
}

void ArmyFormation::Add(Hero& hero, int pos) {
  if (!curData_) return;
  // The new group has no soldiers yet, so the pool stays as it is until Edit assigns some.
  curData_->ArmyInfo.push_back(New<GroupInfo>(GroupInfo{.Pos = pos, .HeroId = hero.Id()}));
}

void ArmyFormation::Remove(int pos) {
  if (!curData_) return;
  auto& groups = curData_->ArmyInfo;
  for (size_t i = 0; i < groups.size(); ++i) {
    if (groups[i]->Pos != pos) continue;
    // The soldiers go back to the pool before the group is erased, since its numbers are read from
    // the group.
    ChangeSoldierCount(groups[i]->SoldId, groups[i]->SoldNum);
    groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

void ArmyFormation::RemoveAll() {
  if (!curData_) return;
  // Walks a copy of the list, because Remove erases from the original and would invalidate the
  // loop.
  const auto groups = curData_->ArmyInfo;
  for (const auto& group : groups) Remove(group->Pos);
}

void ArmyFormation::Switch(int oldPos, int newPos) {
  if (!curData_) return;
  // One pass with either branch per group, so a group that has just moved isn't moved back. If
  // nobody stands at newPos, the group simply moves there.
  for (const auto& group : curData_->ArmyInfo) {
    if (group->Pos == oldPos) {
      group->Pos = newPos;
    } else if (group->Pos == newPos) {
      group->Pos = oldPos;
    }
  }
}

Ptr<GroupInfo> ArmyFormation::OpenUnitEdit(Hero& data) {
  const auto group = FindGroup(data.Id());
  if (!group) return New<GroupInfo>();
  // Puts the group's soldiers back into the pool for the time of the edit, so that they count as
  // available. The group returned is the working one itself; for a hero outside the team it is a
  // new one that belongs to no team.
  ChangeSoldierCount(group->SoldId, group->SoldNum);
  return group;
}

void ArmyFormation::Edit(Hero& hero, int soldId, int soldNum) {
  const auto group = FindGroup(hero.Id());
  if (!group) return;
  group->SoldId = soldId;
  group->SoldNum = soldNum;
  // Takes only the new number from the pool. The old one was returned by OpenUnitEdit; without
  // that call the pool would lose both.
  ChangeSoldierCount(soldId, -soldNum);
}

void ArmyFormation::CloseUnitEdit(Hero& data) {
  // Closing without a change takes the lent soldiers out again. After an Edit this must not run as
  // well, or the number would be taken twice.
  if (const auto group = FindGroup(data.Id())) ChangeSoldierCount(group->SoldId, -group->SoldNum);
}

// A positive change returns soldiers to the pool and a negative one takes them out. Soldier id 0
// means no troops and is ignored.
void ArmyFormation::ChangeSoldierCount(int soldierId, int changeCount) {
  if (soldierId == 0) return;
  const auto document = GameDocument::Instance();
  if (!document || !document->DrillGroundManager) return;
  auto& pool = document->DrillGroundManager->soldiers;
  bool found = false;
  for (const auto& entry : pool) {
    if (entry->soldierId != soldierId) continue;
    entry->num += changeCount;
    found = true;
  }
  if (found) {
    const auto empty = std::ranges::find_if(pool, [&](const auto& entry) { return entry->soldierId == soldierId; });
    // An entry that falls to zero is removed, after the loop above, since erasing inside it would
    // break the iteration.
    if ((*empty)->num == 0) pool.erase(empty);
  } else if (changeCount != 0) {
    pool.push_back(New<Soldier>(soldierId, changeCount));
  }
}

void ArmyFormation::Reset() {
  // Skipped on construction, when there is no working copy yet and so nothing to give back.
  if (curData_ && baseData_) {
    const auto base = baseData_->ArmyInfo;
    const auto working = curData_->ArmyInfo;
    const auto findIn = [](const auto& groups, int heroId) -> Ptr<GroupInfo> {
      for (const auto& group : groups) {
        if (group->HeroId == heroId) return group;
      }
      return nullptr;
    };
    for (const auto& b : base) {
      const auto w = findIn(working, b->HeroId);
      if (w && w->SoldId == b->SoldId) {
        // Same soldier type: only the difference moves. With 100 in the base and 70 in the working
        // copy, the change is 70 - 100 = -30, taking back the 30 that the edit had released.
        ChangeSoldierCount(b->SoldId, w->SoldNum - b->SoldNum);
      } else {
        // With another type, or with the hero removed, the base's soldiers are taken out in full
        // and those of the working group, if there is one, go back.
        if (b->SoldId != 0) ChangeSoldierCount(b->SoldId, -b->SoldNum);
        if (w) ChangeSoldierCount(w->SoldId, w->SoldNum);
      }
    }
    for (const auto& w : working) {
      // Heroes added since the base was set have no counterpart there, so their soldiers return to
      // the pool.
      if (!findIn(base, w->HeroId)) ChangeSoldierCount(w->SoldId, w->SoldNum);
    }
  }
  // A fresh clone, so that later edits don't reach the base.
  if (baseData_) curData_ = baseData_->Clone();
}

// Compares the base, not the edits, and does so index by index, so the same groups in another
// order don't match.
bool ArmyFormation::HoldsRecord(const ArmyInfoOne& record) const {
  if (!baseData_ || baseData_->TeamId != record.TeamId || baseData_->ArmyInfo.size() != record.ArmyInfo.size()) {
    return false;
  }
  for (size_t i = 0; i < record.ArmyInfo.size(); ++i) {
    const auto& mine = baseData_->ArmyInfo[i];
    const auto& theirs = record.ArmyInfo[i];
    if (!mine || !theirs || !SameGroup(*mine, *theirs)) return false;
  }
  return true;
}

void ArmyFormation::TakeRecord(const Ptr<ArmyInfoOne>& record, bool pool) {
  if (!record) return;
  if (pool) {
    // The order matters: Reset first brings the pool in line with the base, then the base's
    // soldiers are returned and the new record's taken. Going from 100 to 80 of one type leaves
    // the pool 20 higher. Without `pool` the counts stay untouched and just the records change.
    Reset();
    if (baseData_) {
      for (const auto& group : baseData_->ArmyInfo) ChangeSoldierCount(group->SoldId, group->SoldNum);
    }
    for (const auto& group : record->ArmyInfo) ChangeSoldierCount(group->SoldId, -group->SoldNum);
  }
  baseData_ = record->Clone();
  curData_ = baseData_->Clone();
}

// Adjusts the caller's counts and leaves the real pool alone. Normally the net change is base
// minus working: 100 in the base and 70 in the working copy add 30. With `whole` the base isn't
// added back, so the full 70 is subtracted.
void ArmyFormation::TakeFromPool(std::map<int, int64_t>& free, bool whole) const {
  if (curData_) {
    for (const auto& group : curData_->ArmyInfo) {
      if (group && group->SoldId != 0) free[group->SoldId] -= group->SoldNum;
    }
  }
  if (whole || !baseData_) return;
  for (const auto& group : baseData_->ArmyInfo) {
    if (group && group->SoldId != 0) free[group->SoldId] += group->SoldNum;
  }
}

void ArmyFormation::SelectTeam(Action callback, bool isCheck) {
  if (isCheck && curData_ && CheckFormationChange()) {
    // On a cancel the edits and the team stay.
    UIUtils::MsgWindowAsk(ToLanguage(kDropEdits),
                          {this,
                           [this, callback] {
                             Reset();
                             if (callback) callback();
                           }},
                          {});
    return;
  }
  // Edits are dropped before the callback runs, so it sees the pool and this team as they were in
  // the base. Without `isCheck` this happens with no question asked.
  Reset();
  if (callback) callback();
}

Task<> ArmyFormation::CheckLoyalty(Action confirm) {
  std::string names = " ";
  bool any = false;
  if (curData_) {
    for (const auto& group : curData_->ArmyInfo) {
      const auto hero = OwnedHero(group->HeroId);
      // Heroes that aren't in the player's roster are passed over. A loyalty of exactly 50 raises
      // no warning.
      if (!hero || hero->CurrAttrProps().Get(propKey::Loyalty, 0.f) >= kLoyaltyWarning) continue;
      names += hero->NameWithColor() + " ";
      any = true;
    }
  }
  if (any) {
    // The march waits for the answer; the task ends once the question shows.
    co_await UIUtils::MsgWindowAsk(FormatText(kLowLoyalty, names), confirm, {});
    co_return;
  }
  if (confirm) confirm();
}

namespace ArmyFormationExtend {

void ToAdd(ArmyFormation& team, Hero& hero, int pos) { team.Add(hero, pos); }

void ToRemove(ArmyFormation& team, int pos) { team.Remove(pos); }

void ToSwitch(ArmyFormation& team, int oldPos, int newPos) { team.Switch(oldPos, newPos); }

List<int> GetSoldiers(const ArmyFormation& team) {
  List<int> types;
  const auto data = team.GetTeamData();
  if (!data) return types;
  for (const auto& group : data->ArmyInfo) {
    if (group->SoldId == 0) continue;
    const auto soldier = ToSoldierDefine(group->SoldId);
    // Each soldier type is listed once, in order of first appearance, however many groups use it.
    if (soldier && std::ranges::find(types, soldier->Type) == types.end()) types.push_back(soldier->Type);
  }
  return types;
}

Maybe<const FomationDefine> GetFormationDefine(const List<int>& soldiers) {
  try {
    // A city without a drill ground has no formation bonus.
    const auto document = GameDocument::Instance();
    const auto drillGround =
        document && document->BuildingManager ? document->BuildingManager->GetBuildingDataById(1015, false) : nullptr;
    if (!drillGround) return nullptr;
    // The bonus depends on the drill ground's level as well as the types. If the lookup throws,
    // the caller gets none, just as without the building.
    return ToFormationDefine(drillGround->buildingData->Level, soldiers);
  } catch (...) {
    return nullptr;
  }
}

}  // namespace ArmyFormationExtend
}  // namespace game

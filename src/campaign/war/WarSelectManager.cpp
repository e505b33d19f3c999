/*
 * Runs the player's selection as a small state machine. A tap on an own unit that can act leads
 * from None to MoveSelect, the attack button leads on to AttackSelect, and cancelling steps back.
 * Each step computes cell lists first, then draws them through the object manager, then sets the
 * buttons. Orders go to GodsWarManager and are awaited, so the view may have changed by the time
 * they return; StillShown is asked before the selection is cleared. The cell lists outlive their
 * drawings, which lets a step back redraw them without a new search.
 */
#include "campaign/war/WarSelectManager.h"

#include <algorithm>

#include "campaign/GodsWarManager.h"
#include "campaign/map/GodsWarUtil.h"
#include "campaign/map/WarMapData.h"
#include "campaign/war/GodsWarInstance.h"
#include "campaign/war/WarBtnManager.h"
#include "campaign/war/WarBuffIconManager.h"
#include "campaign/war/WarFogManager.h"
#include "campaign/war/WarObjManager.h"
#include "campaign/war/WarTerrainItem.h"
#include "campaign/war/WarTimeManager.h"
#include "network/GameDocument.h"
#include "protocol/campaign/GodsWarRecords.h"
#include "ui/helpers/Dialogs.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

constexpr int32_t kOccupied = 11574;
constexpr int32_t kOutOfReach = 67263;
constexpr int32_t kOwnSide = 6, kEnemyArmy = 5;
// The button sets a selection offers.
constexpr int32_t kNothing = 0;
constexpr int32_t kUnitNoTarget = WarBtnType::Rest | WarBtnType::Cancle | WarBtnType::Next;         // 14
// The sets are or-ed flags: FirstAttack adds 32 to the 14 above, giving 46.
constexpr int32_t kUnitWithTarget = kUnitNoTarget | WarBtnType::FirstAttack;                        // 46
constexpr int32_t kDestination = WarBtnType::NormalAttack | WarBtnType::Cancle | WarBtnType::Move;  // 69
constexpr int32_t kPickingTarget = WarBtnType::Cancle;                                              // 4

GodsWarManager& War() { return *GameDocument::Instance()->GodsWarManager; }

// Throws when no war view exists. Code that resumes after a wait therefore asks StillShown before
// it comes here.
GodsWarInstance& View() {
  GodsWarInstance* war = GodsWarInstance::Instance();
  if (!war) throw StateError("The war map is gone.");
  return *war;
}

// Takes the bonus as a member pointer so that move and attack range share the null check; without
// a time manager the bonus is 0.
int32_t TimeBonus(int32_t (WarTimeManager::*bonus)() const) {
  const Ref<WarTimeManager> time = View().TimeManager;
  return time ? (time.Get()->*bonus)() : 0;
}

}  // namespace

void WarSelectManager::Select(Ref<WarTerrainItem> item) {
  if (!item) return;
  // Comes before the round check, so the buffs of a cell can be looked at during the enemy's round
  // too.
  ShowBuff(item);
  if (!War().IsSelfRound()) return;
  switch (selectState) {
    case State::None: NoneStateAction(item); break;
    case State::MoveSelect: MoveStateAction(item); break;
    case State::AttackSelect: AttackStateAction(item); break;
  }
}

void WarSelectManager::ShowBuff(const Ref<WarTerrainItem>& item) {
  const Ref<WarBuffIconManager> strip = View().BuffIconManager;
  if (!strip) return;
  const WarTerrain& cell = *item->warTerrain;
  // An area on the cell takes precedence over a buff lying on the map there. With neither, the
  // strip is given id 0.
  if (const Ptr<GodsWarArea> area = War().GetWarAreaByTerrain(cell.x, cell.y)) {
    strip->ShowData(area);
    return;
  }
  const Ptr<GodsWarRefBuff> buff = War().GetMapBuffByTerrain(cell.x, cell.y);
  strip->ShowData(buff ? buff->BuffId : 0);
}

void WarSelectManager::NoneStateAction(Ref<WarTerrainItem> item) {
  const bool canAct = IsSelectItemCanAction(*item->warTerrain);
  // Has to come before the ranges and the buttons, which read the unit's attack distance and
  // energy through currentItem.
  SetCurrentItem(item);
  if (item->warTerrain->ArmyType != kOwnSide || !canAct) {
    SetBtnState(kNothing, true, false);
    // A foreign, empty or spent cell stays highlighted, but the state remains None and the next
    // tap starts afresh.
    return;
  }
  SetMoveRange(*item->warTerrain);
  CreateRangeMove();
  SetRangeAttack(*item->warTerrain);
  SetRangeAttackIcon();
  CreateRangeAttackIcon(false);
  selectState = State::MoveSelect;
  const bool targets = !rangeAttackIcon.empty();
  SetBtnState(targets ? kUnitWithTarget : kUnitNoTarget, targets, false);
}

// Handles a tap while a unit is selected. Another own cell restarts the selection there, a cell
// out of range drops it, and a free cell in range becomes the destination. The state stays
// MoveSelect, so a further tap can choose a different destination.
void WarSelectManager::MoveStateAction(Ref<WarTerrainItem> item) {
  const WarTerrain& cell = *item->warTerrain;
  if (cell.ArmyType == kOwnSide) {
    CancleAll();
    NoneStateAction(item);
    return;
  }
  if (!View().MoveRange->IsTerrainInRange(cell)) {
    TellOutOfReach(*item->warTerrain);
    CancleAll();
    return;
  }
  if (!CanTerrainMoveTo(cell)) {
    UIUtils::SimpleTips(LanguageManager::ToLanguage(kOccupied));
    // The selection survives this case, along with any destination chosen earlier.
    return;
  }
  // From here the attack range is measured from the destination, so the icons show what could be
  // struck after the move.
  SetRangeAttack(cell);
  CreateRangeAttack();
  SetRangeAttackIcon();
  CreateRangeAttackIcon(false);
  CreatePathLine(item);
  SetMoveItem(item);
  SetBtnState(kDestination, !rangeAttackIcon.empty(), true);
}

// A target must be one of the cells in rangeAttackIcon. Any other tap leaves target picking but
// keeps the unit and its destination.
void WarSelectManager::AttackStateAction(Ref<WarTerrainItem> item) {
  if (!IsTerrainCanAttack(*item->warTerrain)) {
    TellOutOfReach(*item->warTerrain);
    CancleAttack();
    return;
  }
  attackItem = item;
  Attack();
}

// A tap on an enemy that the army cannot strike from where it stands, or from the chosen field, says why nothing
// happens. An enemy army still under the fog is not given away; camps stand in sight through it.
void WarSelectManager::TellOutOfReach(const WarTerrain& cell) {
  const GodsWarInstance& war = View();
  const Ptr<GodsWarArea> area = War().GetWarAreaByTerrain(cell.x, cell.y);
  // Asks about this one cell, regardless of distance, so the tip appears only where
  // GetCanAttackList finds something to strike.
  if (!area || !war.DataManager || war.DataManager->GetCanAttackList({New<WarTerrain>(cell)}).empty()) return;
  const bool hidden =
      area->ArmyType == kEnemyArmy && war.FogManager && !war.FogManager->IsLight(GodsWarUtil::TerrainToIntId(cell));
  if (!hidden) UIUtils::SimpleTips(LanguageManager::ToLanguage(kOutOfReach));
}

Task<> WarSelectManager::Attack() {
  const Ptr<GodsWarArea> acting = SelectedArea();
  // With a destination chosen, the order carries that cell, so moving and striking go out as one
  // order; otherwise the unit strikes from where it stands.
  const Ref<WarTerrainItem> from = moveItem ? moveItem : currentItem;
  const WarTerrain& target = *attackItem->warTerrain;
  const Ptr<GodsWarArea> struck = War().GetWarAreaByTerrain(target.x, target.y);
  if (!acting || !from || !struck) co_return;
  const bool accepted = co_await War().Oper(acting->Id, GodsWarUtil::ToPoint(*from->warTerrain),
                                            GodsWarUtil::OPER_NORMAL_ATTACK, struck->Id);
  // A refused attack leaves the player picking a target.
  if (accepted && StillShown()) CancleAll();
}

// Clears the drawn ranges and path but keeps their lists and moveItem, which Attack and
// CancleAttack still need. The icons are drawn again with their animation on.
void WarSelectManager::AttackClick(bool /*night*/) {
  ReleasePathLine();
  ReleaseRangeMove();
  ReleaseRangeAttack();
  CreateRangeAttackIcon(true);
  selectState = State::AttackSelect;
  SetBtnState(kPickingTarget, true, false);
}

void WarSelectManager::RestClick(bool night) {
  if (!currentItem) return;
  // Rest is ordered at the unit's own cell, even when a destination has been chosen.
  SendOrder(night ? GodsWarUtil::OPER_NIGHT_REST : GodsWarUtil::OPER_NORMAL_REST,
            GodsWarUtil::ToPoint(*currentItem->warTerrain));
}

void WarSelectManager::NextClick() {
  // Without a destination, the move order names the cell the unit already stands on.
  const Ref<WarTerrainItem> to = moveItem ? moveItem : currentItem;
  if (!to) return;
  SendOrder(GodsWarUtil::OPER_MOVE, GodsWarUtil::ToPoint(*to->warTerrain));
}

// Unlike Attack, this ignores the answer: the selection is cleared after a refusal too, provided
// the view is still shown. The last argument of Oper is 0 because these orders have no target.
Task<> WarSelectManager::SendOrder(int32_t oper, Ptr<GodsWarPoint> point) {
  const Ptr<GodsWarArea> acting = SelectedArea();
  if (!acting) co_return;
  co_await War().Oper(acting->Id, point, oper, 0);
  if (StillShown()) CancleAll();
}

// Goes back one step, to MoveSelect, and redraws range, path and icons from the lists that
// AttackClick left in place.
void WarSelectManager::CancleAttack() {
  CreateRangeMove();
  if (moveItem) CreatePathLine(moveItem);
  CreateRangeAttackIcon(false);
  selectState = State::MoveSelect;
  SetBtnState(kDestination, !rangeAttackIcon.empty(), static_cast<bool>(moveItem));
}

void WarSelectManager::CancleClick() {
  switch (selectState) {
    case State::MoveSelect:
      ReleaseAllRange();
      // Cancelling takes two steps here: the first gives up the destination and selects the unit
      // anew, which also measures its attack range from its own cell again. Without a destination
      // the whole selection goes.
      if (moveItem) {
        SetMoveItem(nullptr);
        selectState = State::None;
        NoneStateAction(currentItem);
      } else {
        CancleAll();
      }
      break;
    case State::AttackSelect: CancleAttack(); break;
    case State::None: break;
  }
}

void WarSelectManager::CancleAll() {
  ReleaseAllRange();
  selectState = State::None;
  // Runs before the buttons are set, so that SelectedArea finds nothing and the energy passed on
  // is 0.
  ReleaseAllItem();
  SetBtnState(kNothing, true, false);
}

void WarSelectManager::SetCurrentItem(Ref<WarTerrainItem> item) {
  // The highlight has to leave the old cell while currentItem still points at it.
  SetLastUnSelected();
  currentItem = std::move(item);
  SetCurrentSelected();
}

void WarSelectManager::SetMoveItem(Ref<WarTerrainItem> item) { moveItem = std::move(item); }

void WarSelectManager::ReleaseAllItem() {
  SetLastUnSelected();
  currentItem = nullptr;
  moveItem = nullptr;
  attackItem = nullptr;
}

// ---- Ranges

bool WarSelectManager::IsSelectItemCanAction(const WarTerrain& cell) const {
  const Ptr<GodsWarArea> area = War().GetWarAreaByTerrain(cell.x, cell.y);
  // A cell without an area passes; NoneStateAction still turns it away by its ArmyType.
  return !area || War().CanAction(area);
}

void WarSelectManager::SetMoveRange(const WarTerrain& cell) {
  const Ptr<WarTerrain> own = View().DataManager->GetTerrain(GodsWarUtil::ToLocation(cell));
  // The unit's own distance plus the bonus of the time: a distance of 3 with a bonus of 1 searches
  // with a budget of 4.
  const int32_t budget = GodsWarUtil::GetHeroMoveDistance(own) + TimeBonus(&WarTimeManager::MoveRange);
  // The later range check and path lookup ask the same MoveRange object, so this search has to
  // come before them.
  rangeMove = View().MoveRange->GetRange(cell, budget);
}

void WarSelectManager::SetRangeAttack(const WarTerrain& from) {
  // The distance belongs to the selected unit, while the search starts at `from`, which may be its
  // destination.
  const Ptr<WarTerrain> own = currentItem ? currentItem->warTerrain : nullptr;
  const int32_t budget = GodsWarUtil::GetHeroAttackDistance(own) + TimeBonus(&WarTimeManager::AttackRange);
  rangeAttack = View().AttackRange->GetRange(from, budget);
}

// Narrows the current attack range to cells with a target, so SetRangeAttack must have run for the
// same starting cell.
void WarSelectManager::SetRangeAttackIcon() { rangeAttackIcon = View().DataManager->GetCanAttackList(rangeAttack); }

void WarSelectManager::CreateRangeMove() { View().ObjManager->CreateMoveRange(rangeMove); }

void WarSelectManager::CreateRangeAttack() { View().ObjManager->CreateAttackRange(rangeAttack); }

void WarSelectManager::CreateRangeAttackIcon(bool playAnimation) {
  // CreateWarAttackIcon only adds, so the old icons go first; otherwise switching the animation
  // would draw them twice.
  ReleaseRangeAttackIcon();
  for (const auto& cell : rangeAttackIcon) {
    View().ObjManager->CreateWarAttackIcon(cell, WarAttackIconType::Normal, playAnimation);
  }
}

void WarSelectManager::CreatePathLine(const Ref<WarTerrainItem>& dest) {
  ReleasePathLine();
  View().ObjManager->CreateLines(GetPathListMove(*dest->warTerrain));
}

List<Ptr<WarTerrain>> WarSelectManager::GetPathListMove(const WarTerrain& dest) const {
  return View().MoveRange->GetPathToTerrain(dest);
}

List<Ptr<WarTerrain>> WarSelectManager::GetPathListAttack(const WarTerrain& dest) const {
  return View().AttackRange->GetPathToTerrain(dest);
}

bool WarSelectManager::IsTerrainCanAttack(const WarTerrain& cell) const {
  // Compares coordinates rather than pointers, so a different object for the same cell still
  // matches.
  return std::ranges::any_of(rangeAttackIcon,
                             [&](const auto& target) { return target && target->x == cell.x && target->y == cell.y; });
}

bool WarSelectManager::CanTerrainMoveTo(const WarTerrain& cell) const {
  // Both must hold: whatever stands on the cell lets the unit in, and the ground itself can be
  // crossed.
  return GodsWarUtil::CanMoveTo(War().GetWarAreaByTerrain(cell.x, cell.y)) &&
         GodsWarUtil::CanCross(View().DataManager->GetTerrain(GodsWarUtil::ToLocation(cell)));
}

void WarSelectManager::SetBtnState(int32_t state, bool target, bool move) {
  const Ref<WarBtnManager> buttons = View().BtnManager;
  if (!buttons) return;
  const Ptr<GodsWarArea> area = SelectedArea();
  // The energy is that of the selected area, or 0 when none is selected.
  buttons->SetBtnsState(state, area ? area->Energy : 0, target, move);
}

void WarSelectManager::SetLastUnSelected() {
  if (currentItem) currentItem->UnSelected();
}

void WarSelectManager::SetCurrentSelected() {
  if (currentItem) currentItem->Selected();
}

// This and the next three release only the drawn objects; the cell lists stay as they are.
void WarSelectManager::ReleaseRangeMove() { View().ObjManager->moveCreater->ReleaseAllObj(); }

void WarSelectManager::ReleaseRangeAttack() { View().ObjManager->attackCreater->ReleaseAllObj(); }

void WarSelectManager::ReleaseRangeAttackIcon() { View().ObjManager->AttackIconCreater->ReleaseAllObj(); }

void WarSelectManager::ReleasePathLine() { View().ObjManager->lineCreater->ReleaseAllObj(); }

void WarSelectManager::ReleaseAllRange() {
  ReleaseRangeAttackIcon();
  ReleaseRangeAttack();
  ReleasePathLine();
  ReleaseRangeMove();
}

bool WarSelectManager::StillShown() const {
  const GodsWarInstance* war = GodsWarInstance::Instance();
  // A war opened in the meantime has its own SelectManager, so an instance alone is not enough: it
  // must be this very one.
  return war && war->SelectManager.Get() == this;
}

Ptr<GodsWarArea> WarSelectManager::SelectedArea() const {
  if (!currentItem || !currentItem->warTerrain) return nullptr;
  // Looked up by position on each call rather than stored, so the answer follows the war's present
  // state and is null once nothing stands there.
  return War().GetWarAreaByTerrain(currentItem->warTerrain->x, currentItem->warTerrain->y);
}

}  // namespace game

/*
 * Turns pointer events on a map cell into taps and long presses, and taps into a single selection.
 * The point handler raises events that its cell view listens to from creation to destruction. A
 * tap passes through the toggle group to SetIsOn, whose hooks let a map cell report to the war's
 * SelectManager, while a long press goes there without touching the group. The manager fills the
 * cell views and keeps them by cell id for look-ups.
 */
#include "campaign/war/WarTerrainItem.h"

#include "campaign/map/GodsWarUtil.h"
#include "campaign/war/GodsWarInstance.h"
#include "campaign/war/WarObjManager.h"
#include "campaign/war/WarSelectManager.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"

namespace game {
namespace {

constexpr Color kSelected{0, 1, 0, 1};
constexpr Color kIdle{1, 1, 1, 0.5f};

}  // namespace

COMPONENT(WarTerrainPointHandler, Component, OPTIONAL(LongPressDuration));
COMPONENT(WarTerrainToggleGroup, Component, OPTIONAL(AllowRepeatClick));
COMPONENT(WarTerrainBase, Component, FIELDS(box), OPTIONAL(EventHandler));
COMPONENT(WarTerrainEmpty, WarTerrainBase);
COMPONENT(WarTerrainItem, WarTerrainBase);
COMPONENT(WarTerrainManager, Component);

// ---- Presses

void WarTerrainPointHandler::OnPointerDown(PointerEvent& /*event*/) {
  timePressStarted = static_cast<float>(Time::Now());
  isPointerDown = true;
  // Cleared on the next press and not on release, because the click handler still has to know
  // whether the press was long.
  longPressTriggered = false;
}

void WarTerrainPointHandler::UpdateEvent() {
  if (!isPointerDown || longPressTriggered) return;
  // The limit itself is not yet long: with 0.8, a press held exactly 0.8 stays a tap, and the
  // first update beyond it raises OnPressDown.
  if (static_cast<float>(Time::Now()) - timePressStarted <= LongPressDuration) return;
  longPressTriggered = true;
  OnPressDown.Raise();
  longPressTriggeredEnd = false;
}

void WarTerrainPointHandler::OnPointerUp(PointerEvent& /*event*/) {
  isPointerDown = false;
  LongPressedTriggerEnd();
}

void WarTerrainPointHandler::OnPointerExit(PointerEvent& /*event*/) {
  isPointerDown = false;
  LongPressedTriggerEnd();
}

void WarTerrainPointHandler::LongPressedTriggerEnd() {
  // Release and exit both end up here. The second flag lets the first of them raise OnPressUp and
  // silences the other, and a short press raises nothing.
  if (!longPressTriggered || longPressTriggeredEnd) return;
  OnPressUp.Raise();
  longPressTriggeredEnd = true;
}

void WarTerrainPointHandler::OnPointerClick(PointerEvent& /*event*/) {
  if (!longPressTriggered) OnClick.Raise();
}

// ---- Selection among cells

void WarTerrainToggleGroup::ChangeCurrentTerrain(Ref<WarTerrainBase> view) {
  // The old view goes off before the new one goes on, so its UnSelect runs ahead of the new
  // OnSelect. A null view just clears the selection.
  if (lastTerrain && lastTerrain != view) lastTerrain->SetIsOn(false);
  lastTerrain = view;
  if (!view) return;
  // Without repeated clicks, a second tap on the selected view switches it off.
  view->SetIsOn(AllowRepeatClick ? true : !view->isOn());
}

void WarTerrainToggleGroup::ToggleOff() {
  if (lastTerrain && lastTerrain->isOn()) lastTerrain->SetIsOn(false);
}

void WarTerrainBase::OnCreate() {
  // The handler has to be found before listeners can be added, and OnAwake comes last so that a
  // subclass starts with its events wired.
  FindEventHandler();
  AddListenerToEventHandler();
  OnAwake();
}

void WarTerrainBase::OnDestroy() { RemoveListenerFromEventHandler(); }

void WarTerrainBase::FindEventHandler() {
  if (!EventHandler) EventHandler = node->Get<WarTerrainPointHandler>();
}

void WarTerrainBase::AddListenerToEventHandler() {
  if (!EventHandler) return;
  // The press methods are virtual, so these pointers reach the overrides of a subclass.
  EventHandler->OnClick.Add(this, &WarTerrainBase::OnClick);
  EventHandler->OnPressDown.Add(this, &WarTerrainBase::OnPressDown);
  EventHandler->OnPressUp.Add(this, &WarTerrainBase::OnPressUp);
}

void WarTerrainBase::RemoveListenerFromEventHandler() {
  if (!EventHandler) return;
  EventHandler->OnClick.Remove(this, &WarTerrainBase::OnClick);
  EventHandler->OnPressDown.Remove(this, &WarTerrainBase::OnPressDown);
  EventHandler->OnPressUp.Remove(this, &WarTerrainBase::OnPressUp);
}

void WarTerrainBase::SetEventHandlerEnabled(bool enabled) {
  if (EventHandler) EventHandler->SetEnabled(enabled);
}

void WarTerrainBase::OnPressDown() { Log::Info("OnPressDown"); }

void WarTerrainBase::OnPressUp() { Log::Info("OnPressUp"); }

void WarTerrainBase::SetIsOn(bool value) {
  const bool old = isOn_;
  // Stored before the hooks run, so a hook that reads isOn() sees the new value. Going from on to
  // on calls OnSelect again only in a group with AllowRepeatClick; off to off does nothing.
  isOn_ = value;
  const bool repeat = group && group->AllowRepeatClick;
  if (value && (old != value || repeat)) {
    OnSelect();
  } else if (!value && old != value) {
    UnSelect();
  }
}

void WarTerrainBase::OnClick() {
  if (group) {
    group->ChangeCurrentTerrain(this);
  } else {
    SetIsOn(!isOn_);
  }
}

void WarTerrainBase::SetTerrain(Ptr<WarTerrain> cell) {
  // The cell must not be null, since its id and position are read at once.
  warTerrain = std::move(cell);
  node->SetName(std::to_string(GodsWarUtil::TerrainToIntId(*warTerrain)));
  SetLocalPostion();
}

void WarTerrainBase::SetLocalPostion() { node->SetAnchoredPosition(GodsWarUtil::ToVector2(*warTerrain)); }

void WarTerrainBase::Selected() { SetItemColor(kSelected); }

void WarTerrainBase::UnSelected() { SetItemColor(kIdle); }

void WarTerrainBase::SetItemColor(Color color) {
  if (box) box->SetColor(color);
}

void WarTerrainItem::OnSelect() {
  if (const auto* war = GodsWarInstance::Instance(); war && war->SelectManager) war->SelectManager->Select(this);
}

void WarTerrainItem::UnSelect() {
  if (const auto* war = GodsWarInstance::Instance(); war && war->SelectManager) war->SelectManager->UnSelect(this);
}

void WarTerrainItem::OnPressDown() {
  WarTerrainBase::OnPressDown();
  if (const auto* war = GodsWarInstance::Instance(); war && war->SelectManager) war->SelectManager->Press(this);
}

void WarTerrainItem::OnPressUp() {
  WarTerrainBase::OnPressUp();
  if (const auto* war = GodsWarInstance::Instance(); war && war->SelectManager) war->SelectManager->UnPress(this);
}

void WarTerrainManager::CreateTerrains(const List<Ptr<WarTerrain>>& cells, Ref<WarTerrainToggleGroup> group) {
  // Emptied before the check, so without a running war look-ups find nothing instead of older
  // views.
  terrainDic.clear();
  const auto* war = GodsWarInstance::Instance();
  if (!war || !war->ObjManager) return;
  // The callback borrows cells and group by reference, so it has to run before this method
  // returns.
  war->ObjManager->terrainCreater->CreateObjList<WarTerrainItem>(
      cells.Count(), [&](const Ref<WarTerrainItem>& view, int index) {
        view->group = group;
        view->SetTerrain(cells[index]);
        view->UnSelected();
        terrainDic[GodsWarUtil::TerrainToIntId(*cells[index])] = view;
      });
}

Ref<WarTerrainItem> WarTerrainManager::GetWarTerrainItem(int32_t posId) const {
  const auto found = terrainDic.find(posId);
  return found == terrainDic.end() ? Ref<WarTerrainItem>() : found->second;
}

}  // namespace game

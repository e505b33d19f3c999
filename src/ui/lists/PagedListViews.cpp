/*
 * Scrolls or pages a line of items along x or y, through a controller made when the first list
 * arrives. Positions run from 0 at the start down to a negative end. Each frame `BeginStep` reads
 * the touch panel and picks a state, then `OnUpdate` moves the position by the finger, by leftover
 * speed or towards `AimPos`, and hands it to the controller. An `AimPos` that differs from
 * `_oldPos` asks for a glide; setting both alike keeps one from starting. The horizontal list
 * stops at its ends, while the vertical one can be pulled past them and glides back.
 */
#include "ui/lists/PagedListViews.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "ui/framework/PointerHelpers.h"

namespace game {
namespace {

constexpr float kMeasureStep = 100;
// Speed lost per second when `dynamicFactor` is off: a coast at 1000 units a second lasts about
// half a second.
constexpr float kConstantBraking = 2000;

float FrameTime() { return Time::Delta(); }

// The template's world shift per unit of its anchored position, measured once by moving it.
float MeasureWorldPerUI(Node& model) {
  // If 100 anchored units move the template by 2 in the world, the result is 0.02, and a finger
  // that moves 1 in the world scrolls 50 units. It is measured along x, yet the vertical list
  // divides by it too, so both axes must share one scale.
  const float before = model.Position().x;
  model.SetAnchoredPosition(model.AnchoredPosition() + Vec2(kMeasureStep, 0));
  return (model.Position().x - before) / kMeasureStep;
}

Ref<Node> CopyOf(Node& model) {
  const Ref<Node> copy = model.Instantiate(model.Parent());
  copy->SetPosition(model.Position());
  copy->SetLocalScale(model.LocalScale());
  // `OnFirstFrame` switches the template off, so a copy has to be switched on.
  copy->SetActive(true);
  return copy;
}

}  // namespace

COMPONENT(PagedListItem, Component);
COMPONENT(HListViewItem, PagedListItem, OPTIONAL(HListView));
COMPONENT(VListViewItem, PagedListItem, OPTIONAL(VListView));
COMPONENT(PagedListView, Component, FIELDS(TouchablePanel, ListViewRectTransform),
          OPTIONAL(ItemWidth, autoMoveFactor, AutoFit, Speed), ACTIONS(PageNext, PagePrev));
COMPONENT(HListView, PagedListView, FIELDS(ListViewItem), OPTIONAL(sliderChangePageNum));
COMPONENT(VLlistView, PagedListView, FIELDS(ListViewItem), OPTIONAL(staticSpeed, dynamicFactor, TestPos));

// ---- Items

void PagedListItem::SetData(int) {}

void PagedListItem::RefreshData(int index, bool init) {
  if (init) {
    SetData(index);
  } else if (index != _oldId) {
    SetData(index);
    _oldId = index;
  }
}

void PagedListItem::Hide() { SetActive(false); }
void PagedListItem::Show() { SetActive(true); }

void HListViewItem::SetPos(float x) {
  node->SetAnchoredPosition({HListView->InitModPosition.x + x, HListView->InitModPosition.y});
}

void VListViewItem::SetPos(float x) {
  // Offsets count downwards from the template's place: from a y of -20, an offset of 100 gives
  // -120.
  node->SetAnchoredPosition({VListView->InitModPosition.x, VListView->InitModPosition.y - x});
}

// ---- Shared

IHListViewItem* PagedListView::GetNewItem() { return CopyOf(*Model()->node)->Get<PagedListItem>().Get(); }

void PagedListView::RemoveItem(IHListViewItem* item) {
  if (auto* view = dynamic_cast<PagedListItem*>(item)) view->node->Destroy();
}

void PagedListView::OnFirstFrame() {
  Model()->SetActive(false);
  InitModPosition = Model()->node->AnchoredPosition();
}

void PagedListView::EnsureController() {
  if (!_hCtr) _hCtr = std::make_unique<HListViewControler<int>>(this);
}

void PagedListView::UpdateList(const List<int>& indexList) {
  EnsureController();
  // Only the number of indices counts here; their values are not read.
  _hCtr->UpdateList(indexList.Count());
}

void PagedListView::UpdateCount(int count) {
  EnsureController();
  // `RefreshData` passes over an index equal to `_oldId`, so the old ids are reset before the
  // count goes in, for entries that changed under the same index.
  for (IHListViewItem* item : _hCtr->Items()) item->resetOldId();
  _hCtr->UpdateList(count);
}

void PagedListView::SetInIndex(int value) {
  _inIndex = value;
  // `_inIndex` already holds the new page while the listeners run, and setting the same page again
  // tells nobody.
  if (value != _oldIndex) {
    const int old = _oldIndex;
    ListenersFacecade.ForEach([&](IHListViewListener& listener) { listener.OnIndexChange(old, value); });
    OnIndexChanged(value);
  }
  _oldIndex = value;
}

void PagedListView::PageNext() { ToggleToIndex(InIndex() + 1); }
void PagedListView::PagePrev() { ToggleToIndex(InIndex() - 1); }
int PagedListView::GetItemCount() const { return _hCtr ? _hCtr->GetListDataCount() : 0; }

float PagedListView::GetWorldPerUI() {
  if (_ui2World == 0) _ui2World = MeasureWorldPerUI(*Model()->node);
  return _ui2World;
}

bool PagedListView::BeginStep(double pos) {
  if (_oldPos != AimPos) {
    _oldPos = AimPos;
    _moveState = MoveState::ControleByAim;
  }
  const bool touched = TouchablePanel->OnTouched;
  const bool lifted = _isLastFramTouched && !touched;
  // Checked after the aim, so a press that lands in the same frame as a new aim wins.
  // `_startTouchPos` is the base for the whole drag.
  if (!_isLastFramTouched && touched) {
    _moveState = MoveState::ControleByTouch;
    _startTouchPos = pos;
  }
  _isLastFramTouched = touched;
  return lifted;
}

void PagedListView::JumpTo(double pos) {
  _hCtr->SetPos(pos);
  // A jump is where the list rests: a glide or a coast begun before it, even one left when the list was hidden, ends
  // here rather than carrying the list back to where it was going.
  AimPos = _oldPos = pos;
  _touchMoveSpeed = 0;
  _moveState = MoveState::InStatic;
}

int PagedListView::NearestIndex(bool limited) const {
  const float width = const_cast<PagedListView*>(this)->GetItemWidth();
  if (width == 0) return 0;
  // Half an item is added so that truncating rounds to the nearest: with items of 100, a position
  // of -130 gives 1.8 and so 1, and -160 gives 2.1 and so 2. Unless `limited`, the result can lie
  // outside the list.
  const int index = TruncateToInt((width / 2 - _hCtr->Pos()) / width);
  return limited ? std::clamp(index, 0, std::max(0, GetItemCount() - 1)) : index;
}

// ---- HListView

float HListView::GetPortWidth() { return ListViewRectTransform->LocalRect().width; }
float HListView::GetItemWidth() { return ListViewItem->node->LocalRect().width; }

void HListView::ToggleToIndex(int index) {
  if (!_hCtr || index < 0 || index >= GetItemCount()) return;
  SetInIndex(index);
  AimPos = _hCtr->GetPosByIndex(index);
  // Kept slightly off the aim so that `BeginStep` starts a glide even to the page aimed at last,
  // as after a drag away from it.
  _oldPos = AimPos + 0.01;
}

void HListView::ToggleToIndexQuik(int index) {
  if (!_hCtr || index < 0 || index >= GetItemCount()) return;
  SetInIndex(index);
  JumpTo(_hCtr->GetPosByIndex(index));
}

void HListView::ToggleToPersent(float per) {
  // A share of 0.25 of a length of 800 aims at -200. `BeginStep` notices the new aim on the next
  // update; the current index is left alone.
  if (_hCtr) AimPos = -(_hCtr->GetMaxLength() * per);
}

void HListView::OnIndexChanged(int index) {
  if (OnIndexChangeAction) OnIndexChangeAction(index);
}

int HListView::GetInIndexByPos() const { return _hCtr ? NearestIndex(true) : 0; }

void HListView::OnSlider(float num) {
  // Moving on through the list lowers the position, so a negative distance means the next page.
  // Shorter drags turn no page.
  if (std::abs(num) < sliderChangePageNum) return;
  if (num < 0) {
    PageNext();
  } else {
    PagePrev();
  }
}

void HListView::OnUpdate() {
  if (!_hCtr) return;
  double pos = _hCtr->Pos();
  if (BeginStep(pos)) {
    _moveState = MoveState::ControleBySpeed;
    if (AutoFit) {
      SetInIndex(NearestIndex(true));
      AimPos = _hCtr->GetPosByIndex(_inIndex);
      _oldPos = AimPos;
      _moveState = MoveState::ControleByAim;
    }
    // Comes after the snap, so that a long enough swipe replaces its aim with that of a
    // neighbouring page. Beyond the first or last page `ToggleToIndex` refuses, and the snap's aim
    // stands.
    OnSlider(pos - _startTouchPos);
  }
  const float dt = FrameTime();
  switch (_moveState) {
    case MoveState::ControleBySpeed: {
      pos += _touchMoveSpeed * dt;
      const double lost = _touchMoveSpeed * autoMoveFactor;
      _touchMoveSpeed -= lost;
      if (lost * _touchMoveSpeed < 0) _moveState = MoveState::InStatic;
      break;
    }
    case MoveState::ControleByAim: {
      if (std::abs(AimPos - pos) <= 1) {
        pos = AimPos;
        _moveState = MoveState::InStatic;
      } else {
        const double step = (AimPos - pos) * dt * Speed;
        // With 100 to go, a frame of 0.02 s and a `Speed` of 10, the step is 20; a frame of 0.2 s
        // would give 200, so it stops on the aim. Steps shrink with the distance, hence the snap
        // within 1 unit above.
        pos = std::abs(step) >= std::abs(AimPos - pos) ? AimPos : pos + step;
      }
      break;
    }
    case MoveState::ControleByTouch:
      pos = _startTouchPos + (TouchablePanel->InTouchPos.x - TouchablePanel->TouchDownPos.x) / GetWorldPerUI();
      // The speed of the last touched frame is what a coast starts with. A frame of no length
      // keeps the earlier speed.
      if (dt > 0) _touchMoveSpeed = (pos - _lastFramePos) / dt;
      break;
    default: break;
  }
  // The end must not be above 0, as `std::clamp` needs its bounds in order.
  pos = std::clamp(pos, _hCtr->GetEndPos(), 0.0);
  if (pos != _hCtr->Pos()) _hCtr->SetPos(pos);
  _lastFramePos = pos;
}

// ---- VLlistView

float VLlistView::GetPortWidth() { return ListViewRectTransform->SizeDelta().y; }
// The shared code's widths are sizes along the scroll axis, so here they are heights.
float VLlistView::GetItemWidth() { return ListViewItem->node->SizeDelta().y; }

double VLlistView::GetPos() const { return _hCtr ? _hCtr->Pos() : 0; }
double VLlistView::GetEndPos() const { return _hCtr ? _hCtr->GetEndPos() : 0; }

void VLlistView::ToggleToIndex(int index) {
  if (!_hCtr || index < 0 || index >= GetItemCount()) return;
  SetInIndex(index);
  _oldPos = _hCtr->Pos();
  AimPos = _hCtr->GetPosByIndex(index);
}

void VLlistView::ToggleToAtOnce(int index) {
  if (!_hCtr || index < 0 || index >= GetItemCount()) return;
  // The index is not set here; the next `OnUpdate` works it out from the position.
  JumpTo(_hCtr->GetPosByIndex(index));
}

void VLlistView::OnUpdate() {
  if (!_hCtr) return;
  SetInIndex(NearestIndex(false));
  double pos = _hCtr->Pos();
  if (BeginStep(pos)) {
    if (AutoFit && GetItemCount() > 0) {
      AimPos = _hCtr->GetPosByIndex(NearestIndex(true));
      _oldPos = AimPos;
      _moveState = MoveState::ControleByAim;
    } else {
      _moveState = MoveState::ControleBySpeed;
    }
  }
  // Only a finger may hold the list past an end. Otherwise this overrides a coast or any other
  // aim, and setting `_oldPos` as well keeps `BeginStep` from taking it for a new request.
  if (_moveState != MoveState::ControleByTouch) {
    if (pos > 0) {
      AimPos = _oldPos = 0;
      _moveState = MoveState::ControleByAim;
    } else if (pos < _hCtr->GetEndPos()) {
      AimPos = _oldPos = _hCtr->GetEndPos();
      _moveState = MoveState::ControleByAim;
    }
  }
  const float dt = FrameTime();
  switch (_moveState) {
    case MoveState::ControleBySpeed: {
      pos += _touchMoveSpeed * dt;
      const double braking = dynamicFactor ? -_touchMoveSpeed * autoMoveFactor
                                           : (_touchMoveSpeed > 0 ? -kConstantBraking : kConstantBraking) * dt;
      _touchMoveSpeed += braking;
      // Braking and speed share a sign only once the speed has crossed zero: at 30, a braking of
      // -40 leaves -10, and the coast ends rather than turning back. The aim is moved here too, so
      // that no older one pulls the list away.
      if (braking * _touchMoveSpeed > 0 || std::abs(_touchMoveSpeed) < staticSpeed) {
        AimPos = _oldPos = pos;
        _moveState = MoveState::InStatic;
      }
      break;
    }
    case MoveState::ControleByAim:
      if (std::abs(AimPos - pos) <= 2) {
        pos = AimPos;
        _moveState = MoveState::InStatic;
      } else {
        // A long frame would carry the glide past its aim, and each frame further back: on a slow device the list
        // swung between its ends and never came to rest. A step that would pass the aim stops on it, as the pager's.
        const double step = (AimPos - pos) * dt * Speed;
        pos = std::abs(step) >= std::abs(AimPos - pos) ? AimPos : pos + step;
      }
      break;
    case MoveState::ControleByTouch:
      pos = _startTouchPos + (TouchablePanel->TouchDownPos.y - TouchablePanel->InTouchPos.y) / GetWorldPerUI();
      if (dt > 0) _touchMoveSpeed = (pos - _lastFramePos) / dt;
      break;
    default: break;
  }
  if (pos != _hCtr->Pos()) _hCtr->SetPos(pos);
  _lastFramePos = pos;
  // Told once, on the frame in which movement ends; a jump made while the list was already at rest
  // tells nobody.
  if (_lastState != MoveState::InStatic && _moveState == MoveState::InStatic) {
    ActorListeners.TellAll(std::string("static"), this);
  }
  _lastState = _moveState;
}

}  // namespace game

/*
 * Turns drags, scroll bars and a slider into movement of a list. Drags on a surface set the list's
 * velocity, drags on a control inside a row are sent on to another node, and a bar or slider sets
 * the scroll share directly. The slider works both ways: each frame the list's share goes into
 * `Val`, whose handler passes it to the slider and the list.
 */
#include "ui/lists/ListViewDragers.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/input/Pointers.h"
#include "engine/scene/Reflect.h"
#include "ui/lists/ListView.h"

namespace game {
namespace {

constexpr float kDragFactor = 0.7f;
constexpr float kSmallestHandle = 0.1f;

}  // namespace

COMPONENT(UGUIListViewDrager, Component, OPTIONAL(mListView));
COMPONENT(OnScrollDragger, Component, OPTIONAL(scroll));
COMPONENT(UGUIScrollbar, Component, OPTIONAL(view, bar));
COMPONENT(ListViewSlider, Component, FIELDS(listView, slider, handle, bgImg, Top, Bottom), OPTIONAL(MaxInViewCount),
          ACTIONS(OnValChange));

void UGUIListViewDrager::OnFirstFrame() {
  if (!mListView) mListView = node->GetInParent<UGUIListView>();
}

void UGUIListViewDrager::OnDrag(PointerEvent& event) {
  if (mListView) mListView->OnScroll(kDragFactor * event.delta.y);
}

void OnScrollDragger::OnBeginDrag(PointerEvent& event) {
  if (scroll) Pointers::Send(scroll, PointerAction::BeginDrag, event);
}

void OnScrollDragger::OnDrag(PointerEvent& event) {
  if (scroll) Pointers::Send(scroll, PointerAction::Drag, event);
}

void OnScrollDragger::OnEndDrag(PointerEvent& event) {
  if (scroll) Pointers::Send(scroll, PointerAction::EndDrag, event);
}

void UGUIScrollbar::OnFirstFrame() { bar = node->Get<Scrollbar>(); }

void UGUIScrollbar::Follow() {
  if (view && bar) view->SetScrollPercent(bar->Value());
}

void UGUIScrollbar::OnDrag(PointerEvent&) { Follow(); }
void UGUIScrollbar::OnPointerUp(PointerEvent&) { Follow(); }

void UGUIScrollbar::UpdateVal(float val) {
  if (bar) bar->SetValue(val);
}

void ListViewSlider::OnCreate() {
  // Measured before `OnUpdate` first resizes the handle, so that every ratio is taken of the full
  // size.
  DefHandleRect = handle->node->LocalRect();
  Val.OnValueChanged.Add(this, [this](float, float value) {
    // Set silently, since a notice could bring the value back through `OnValChange`.
    slider->SetValueWithoutNotify(value);
    listView->SetScrollPercent(value);
  });
}

void ListViewSlider::SetMaxCount(int count) {
  _maxCount = count;
  // 5 of 5 rows gives 1 and hides both images by their alpha; 5 of 6 gives 0.83 and shows them.
  const bool scrolls = count > 0 && static_cast<float>(MaxInViewCount) / static_cast<float>(count) < 1;
  const Color color{1, 1, 1, scrolls ? 1.f : 0.f};
  bgImg->SetColor(color);
  handle->SetColor(color);
}

void ListViewSlider::OnValChange(float) { Val.SetValue(slider->Value()); }

// Without rows the handle is full length, and the indicator hidden.
float ListViewSlider::Ratio() const {
  if (_maxCount <= 0) return 1;
  // 5 of 20 rows gives 0.25; 5 of 100 gives 0.05, raised to 0.1 to keep the handle from shrinking
  // away.
  return std::clamp(static_cast<float>(MaxInViewCount) / static_cast<float>(_maxCount), kSmallestHandle, 1.f);
}

void ListViewSlider::OnUpdate() {
  if (!listView) return;
  const float p = listView->ScrollPercent();
  Val.SetValue(p);
  const float r = Ratio();
  handle->node->SetSize({r * DefHandleRect.width, DefHandleRect.height});
  const float top = Top->Position().y, bottom = Bottom->Position().y;
  const Vec3 at = handle->node->Position();
  // The travel ends a handle's length short of `Bottom`: with top 300, bottom 100 and a ratio of
  // 0.25, y runs from 300 to 150.
  handle->node->SetPosition({at.x, top + p * ((bottom - r * (bottom - top)) - top), at.z});
}

}  // namespace game

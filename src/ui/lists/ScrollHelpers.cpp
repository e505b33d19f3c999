/*
 * Two helpers for the node that holds a scroll rect. One works out, for each child, the content
 * position that puts it in the middle of the view, and moves the content towards the chosen one
 * frame by frame; a drag cancels that move and its end picks the nearest child. The other follows
 * the scroll position and switches the side arrows.
 */
#include "ui/lists/ScrollHelpers.h"

#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/canvas/widgets/ScrollRect.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/tasks/Waits.h"

namespace game {

COMPONENT(UGUICenterOnChild, Component, OPTIONAL(Dir, MoveToCenterSpeed), ACTIONS(ToLeft, ToRight));
RECORD(UIScrollRectEvent::ArrowObj, OPTIONAL(anchor, arrow));
COMPONENT(UIScrollRectEvent, Component, OPTIONAL(objs));

// ---- Centring

void UGUICenterOnChild::OnCreate() {
  _scrollView = node->Get<ScrollRect>();
  if (!_scrollView) {
    Log::Error("UGUICenterOnChild: the scroll rect is missing");
    return;
  }
  _content = _scrollView->content;
}

// Rebuilds the places, each counted from the one before. With a view 300 wide, children 100 wide,
// a gap of 10 and no margin, a row gives 100, -10 and -120, as the content goes left to reach
// later children. A column of the same sizes gives -100, 10 and 120.
void UGUICenterOnChild::Reset() {
  if (!_content) return;
  _scrollView->movement = ScrollMovement::Unrestricted;
  _childrenPos.clear();
  const Vec2 view = node->Size();
  const List<Ref<Node>> children = _content->Children();
  const bool horizontal = Dir == ScrollDir::Horizontal;
  const auto* row = _content->RawGet<Row>();
  const auto* column = _content->RawGet<Column>();
  const auto* grid = _content->RawGet<Grid>();
  const LayoutGroup* layout = row      ? static_cast<const LayoutGroup*>(row)
                              : column ? static_cast<const LayoutGroup*>(column)
                                       : static_cast<const LayoutGroup*>(grid);
  if (!layout) Log::Error("UGUICenterOnChild: the content has no layout group");
  const auto* linear = horizontal ? static_cast<const LinearLayout*>(row) : static_cast<const LinearLayout*>(column);
  // Past this check `layout` is set too, as it comes from the same three pointers. On failure the
  // list of places stays empty.
  if (!linear && !grid) {
    Log::Error(horizontal ? "UGUICenterOnChild: a horizontal scroll rect uses a vertical layout"
                          : "UGUICenterOnChild: a vertical scroll rect uses a horizontal layout");
    return;
  }
  // The left margin serves the vertical case too, as it always has.
  const float margin = layout->Padding().left;
  for (int i = 0; i < children.Count(); ++i) {
    float at = 0;
    if (grid) {
      const Vec2 cell = grid->Cell(), gap = grid->Gap();
      at = i == 0 ? (horizontal ? view.x / 2 - cell.x / 2 - margin : cell.y / 2 - view.y / 2 - margin)
                  : _childrenPos.back() + (horizontal ? -(cell.x + gap.x) : cell.y + gap.y);
    } else {
      const int axis = horizontal ? 0 : 1;
      const float size = children[i]->Size()[axis];
      if (i == 0) {
        at = horizontal ? view.x / 2 - size / 2 - margin : size / 2 - view.y / 2 - margin;
      } else {
        // The distance between the middles of two neighbours: sizes 100 and 60 with a gap of 10
        // give 10 + 30 + 50 = 90.
        const float step = linear->Gap() + size / 2 + children[i - 1]->Size()[axis] / 2;
        at = _childrenPos.back() + (horizontal ? -step : step);
      }
    }
    _childrenPos.push_back(at);
  }
}

// Measures before the range check, since children may have come or gone. An index out of range
// leaves the current index and any glide alone.
void UGUICenterOnChild::Center(int index) {
  Reset();
  if (index < 0 || index >= _childrenPos.Count()) return;
  _curCenterChildIndex = index;
  GlideTo(_childrenPos[index]);
}

// Steps through the places of the last `Reset` without measuring again. While the index is -1, as
// during a drag, it does nothing.
void UGUICenterOnChild::ToLeft() {
  if (_curCenterChildIndex < 1 || _curCenterChildIndex - 1 >= _childrenPos.Count()) return;
  --_curCenterChildIndex;
  GlideTo(_childrenPos[_curCenterChildIndex]);
}

void UGUICenterOnChild::ToRight() {
  if (_curCenterChildIndex >= _childrenPos.Count() - 1) return;
  ++_curCenterChildIndex;
  GlideTo(_childrenPos[_curCenterChildIndex]);
}

Ref<Node> UGUICenterOnChild::CurCenterChildItem() const {
  if (!_content || _curCenterChildIndex < 0 || _curCenterChildIndex >= _content->ChildCount()) return {};
  return _content->Child(_curCenterChildIndex);
}

// A later child wins only when strictly nearer, so a tie keeps the lower index. From -60, places
// 100, -10 and -120 lie 160, 50 and 60 away, which gives index 1. Without places the index stays
// -1.
float UGUICenterOnChild::FindClosestChildPos(float currentPos, int& index) const {
  index = -1;
  float best = 0;
  for (int i = 0; i < _childrenPos.Count(); ++i) {
    if (index < 0 || std::abs(_childrenPos[i] - currentPos) < std::abs(best - currentPos)) {
      best = _childrenPos[i];
      index = i;
    }
  }
  return best;
}

float UGUICenterOnChild::ContentPos() const {
  return Dir == ScrollDir::Horizontal ? _content->AnchoredPosition().x : _content->AnchoredPosition().y;
}

void UGUICenterOnChild::GlideTo(float target) {
  _targetPos = target;
  _isCentering = true;
}

void UGUICenterOnChild::OnBeginDrag(PointerEvent&) {
  _isCentering = false;
  _curCenterChildIndex = -1;
}

void UGUICenterOnChild::OnEndDrag(PointerEvent&) {
  if (!_content) return;
  // The children may have changed since the last centring.
  Reset();
  GlideTo(FindClosestChildPos(ContentPos(), _curCenterChildIndex));
  // Ends the scroll rect's own coasting, which would otherwise work against the glide.
  _scrollView->StopMovement();
  if (_curCenterChildIndex >= 0) OnCentered.Raise();
}

void UGUICenterOnChild::OnUpdate() {
  if (!_isCentering || !_content) return;
  // At speed 10 a frame of 0.02 s covers a fifth of the remaining way: 100 units left become 80,
  // then 64. The cap at 1 keeps a long frame from overshooting.
  const float share = std::min(1.f, MoveToCenterSpeed * Time::Delta());
  // The children's places are measured from the content's anchor, as the scroll rect hangs it.
  Vec2 at = _content->AnchoredPosition();
  float& axis = Dir == ScrollDir::Horizontal ? at.x : at.y;
  axis += (_targetPos - axis) * share;
  _content->SetAnchoredPosition(at);
  if (std::abs(_targetPos - axis) < 0.01f) _isCentering = false;
}

// ---- Edge arrows

void UIScrollRectEvent::OnCreate() {
  scroll = node->Get<ScrollRect>();
  if (scroll) scroll->onValueChanged.Add(this, &UIScrollRectEvent::OnValueChange);
  SetArrows();
}

void UIScrollRectEvent::SetArrows() {
  dics.clear();
  for (const ArrowObj& obj : objs) {
    // When two entries share an anchor, the later one wins.
    if (obj.arrow) dics[obj.anchor] = obj.arrow;
  }
}

void UIScrollRectEvent::OnEnable() { RefreshNextFrame(); }

// A frame later, once the layout has settled.
Task<> UIScrollRectEvent::RefreshNextFrame() {
  co_await NextFrame(this);
  if (scroll) OnValueChange(scroll->NormalizedPosition());
}

void UIScrollRectEvent::OnDestroy() {
  if (scroll) scroll->onValueChanged.Remove(this, &UIScrollRectEvent::OnValueChange);
}

void UIScrollRectEvent::ShowArrow(AnchorPresets side, bool shown) {
  if (const auto found = dics.find(side); found != dics.end() && found->second) found->second->SetActive(shown);
}

// Positions run from 0 at the left and bottom to 1 at the right and top. With a view 300 wide over
// content 900 wide, x = 0 shows only the right arrow and 0.5 shows both; content that fits hides
// both arrows of its axis.
void UIScrollRectEvent::OnValueChange(Vec2 v) {
  const Vec2 view = scroll->viewport->Size(), content = scroll->content->Size();
  const bool wide = view.x < content.x, tall = view.y < content.y;
  ShowArrow(AnchorPresets::MiddleLeft, wide && v.x > 0);
  ShowArrow(AnchorPresets::MiddleRight, wide && v.x < 1);
  ShowArrow(AnchorPresets::BottomCenter, tall && v.y > 0);
  ShowArrow(AnchorPresets::TopCenter, tall && v.y < 1);
}

}  // namespace game

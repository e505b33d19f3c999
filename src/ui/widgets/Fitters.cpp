/*
 * Sizes rectangles from a grid's or column's children, from a text with margins, or from the
 * parent. The height fitter adds up the children's sizes at once, and a list row runs it before
 * raising its own index, so that listeners find the new height in place.
 */
#include "ui/widgets/Fitters.h"

#include "common/text/Format.h"
#include "common/time/DateTimeUtils.h"
#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/scene/Reflect.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Text.h"

namespace game {
namespace {

constexpr std::string_view kStampFormat = "yy/MM/dd HH:mm";

// A child takes up room when its own switch is on and no `LayoutHint` takes it out of the layout.
bool Counts(const Node& child) {
  if (!child.ActiveSelf()) return false;
  const auto hint = child.Get<LayoutHint>();
  return !hint || !hint->IgnoreLayout();
}

}  // namespace

COMPONENT(UIContentHeightFitter, Component, OPTIONAL(vertical, grid, rect));
COMPONENT(UIContentSizeFitter, ContentFitter, ACTIONS(Change));
COMPONENT(UIHeightFitterListItem, Component, OPTIONAL(time, content, fitter));
COMPONENT(UiSetWidthFromPrent, Component, OPTIONAL(width, height));
COMPONENT(UITextSiziFitter, Component, OPTIONAL(padding, rect, text), ACTIONS(ChangeHeight, ChangeWidth, ChangeRect));

// ---- Height fitter

void UIContentHeightFitter::OnCreate() {
  if (!rect) rect = node;
}

void UIContentHeightFitter::SetRects() { rects = node->Children(); }

void UIContentHeightFitter::SetText(Ref<Node> child) {
  // The height is worked out for the child's present width, so that width must be right
  // beforehand.
  if (child->Get<Text>()) child->SetHeight(Layout::PreferredHeight(child, child->Size().x));
}

void UIContentHeightFitter::SetHeight() {
  SetRects();
  float h = 0;
  bool counted = false;
  if (grid) {
    const int n = static_cast<int>(rects.Where([](const Ref<Node>& child) { return Counts(*child); }).size());
    const int columns = std::max(1, grid->Columns());
    // Rounds up: 7 children in 3 columns make (7 + 2) / 3 = 3 rows. With cells of 100 and gaps of
    // 10 that is 330, less the one gap too many, 320 plus padding.
    const int rows = (n + columns - 1) / columns;
    h = static_cast<float>(rows) * grid->Cell().y + static_cast<float>(rows) * grid->Gap().y;
    if (rows > 0) {
      counted = true;
      h += grid->Padding().top + grid->Padding().bottom - grid->Gap().y;
    }
  }
  if (vertical) {
    for (const Ref<Node>& child : rects) {
      if (!Counts(*child)) continue;
      SetText(child);
      h += child->Size().y + vertical->Gap();
      counted = true;
    }
    // Each child added a gap, so the last one comes off: heights 40 and 60 with a gap of 10 give
    // 50 + 70 - 10 = 110 plus padding. With no counted child, padding is left out too.
    if (counted) h += vertical->Padding().top + vertical->Padding().bottom - vertical->Gap();
  }
  // The node's own minimum height is a floor, also for an empty container.
  if (const auto hint = node->Get<LayoutHint>(); hint && hint->MinSize().y > 0) h = std::max(h, hint->MinSize().y);
  rect->SetHeight(h);
}

void UIContentSizeFitter::Change() { SetDirty(); }

// ---- Rows of varying height

void UIHeightFitterListItem::InitData() { content->SetText(""); }

void UIHeightFitterListItem::SetDateTime(int64_t timeStramp) {
  time->SetText(Concat("[", DateTimeUtils::ToMilliDateTimeStrFormat(timeStramp, kStampFormat), "]"));
}

void UIHeightFitterListItem::AnalysisContent() {
  fitter->SetHeight();
  OnSizeChanged.Raise(index);
}

// ---- Parent's size

void UiSetWidthFromPrent::OnEnable() { Refresh(); }

Task<> UiSetWidthFromPrent::Refresh() {
  // The parent is looked up and measured after the wait, when the frame's layout has given it its
  // size.
  co_await EndOfFrame(this);
  const Ref<Node> parent = node->Parent();
  if (!parent) co_return;
  if (width) node->SetWidth(parent->Size().x);
  if (height) node->SetHeight(parent->Size().y);
}

// ---- Text fitter

void UITextSiziFitter::OnCreate() {
  if (!rect) rect = node;
  if (!text) text = node->GetInChildren<Text>(true);
}

void UITextSiziFitter::ChangeHeight() { rect->SetHeight(Layout::PreferredHeight(text->node) + padding.z + padding.w); }
void UITextSiziFitter::ChangeWidth() { rect->SetWidth(Layout::PreferredWidth(text->node) + padding.x + padding.y); }

void UITextSiziFitter::ChangeRect() {
  ChangeHeight();
  ChangeWidth();
}

}  // namespace game

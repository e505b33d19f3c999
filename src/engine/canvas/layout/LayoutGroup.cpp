/*
 * Measures and places a node's children as a row, a column or a grid. Measuring and arranging both
 * start by gathering the children that take part into a list leased for the current depth, then
 * call the subclass's hook, which works inside the padding. Measured answers are cached against
 * the layout epoch, so a setting that changes must mark the node dirty to be seen. `Arrange`
 * starts from the node's present size and hands its results to `Layout::Apply`, which carries on
 * into the children.
 */
#include "engine/canvas/layout/LayoutGroup.h"

#include <algorithm>
#include <deque>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/layout/Flex.h"
#include "engine/canvas/layout/LayoutChild.h"
#include "engine/scene/Reflect.h"

namespace engine {

COMPONENT(LayoutGroup, Component, FIELDS(padding_));
COMPONENT(LinearLayout, LayoutGroup, FIELDS(gap_, align_, justify_, reverse_));
COMPONENT(Row, LinearLayout);
COMPONENT(Column, LinearLayout);
COMPONENT(Grid, LayoutGroup, FIELDS(cell_, gap_, columns_, rows_, justify_, align_));

namespace {

Vec2 Total(const Insets& insets) { return {insets.left + insets.right, insets.top + insets.bottom}; }

/// The share of the spare room that goes before the child.
float Lead(Align align) { return align == Align::Start ? 0 : align == Align::End ? 1 : .5f; }

struct Spacing {
  float before = 0, between = 0;
};

// `between` comes on top of the regular gap. With 60 spare and 3 children, SpaceBetween gives 0
// and 30, SpaceAround 10 and 20, SpaceEvenly 15 and 15. Center and End come before the check for
// spare room, so children that overflow stick out on both sides or at the start; the other modes
// then pack from the start.
Spacing Distribute(Justify justify, float spare, int count) {
  if (justify == Justify::Center) return {spare / 2};
  if (justify == Justify::End) return {spare};
  if (spare <= 0 || count == 0) return {};
  if (justify == Justify::SpaceBetween) return {0, count > 1 ? spare / (count - 1) : 0};
  if (justify == Justify::SpaceAround) return {spare / count / 2, spare / count};
  if (justify == Justify::SpaceEvenly) return {spare / (count + 1), spare / (count + 1)};
  return {};
}

// Measuring nests as deep as the tree. Each depth keeps its list of children for the next layout, so that laying out
// again what changed (a count-down's new text) allocates nothing once the tree has been laid out.
class ChildrenAtDepth {
 public:
  ChildrenAtDepth() : depth_(depth++) {
    if (lists.size() <= depth_) lists.emplace_back();  // a deque: the lists of the depths above stay where they are
    // Clearing keeps the capacity. It happens on entry, so between layouts a list still holds raw
    // node pointers from the last one, which must not be read.
    lists[depth_].clear();
  }
  ~ChildrenAtDepth() { --depth; }
  ChildrenAtDepth(const ChildrenAtDepth&) = delete;
  ChildrenAtDepth& operator=(const ChildrenAtDepth&) = delete;

  std::vector<LayoutChild>& Get() { return lists[depth_]; }

 private:
  static thread_local inline std::deque<std::vector<LayoutChild>> lists;
  static thread_local inline size_t depth = 0;
  size_t depth_;
};

}  // namespace

void LayoutGroup::SetPadding(Insets padding) {
  if (std::exchange(padding_, padding) != padding) OnFieldsChanged();
}

void LayoutGroup::OnFieldsChanged() { Layout::MarkDirty(node); }
void LayoutGroup::OnEnable() { Layout::MarkDirty(node); }

// Asks whether the child itself is active, not its ancestors, so a hidden tree can still be laid
// out.
void LayoutGroup::Gather(Children& children) const {
  for (const auto& child : node->RawChildren()) {
    if (child->ActiveSelf() && children.emplace_back(*child).ignored) children.pop_back();
  }
}

float LayoutGroup::PreferredWidth() {
  if (widthEpoch_ != Layout::Epoch()) {
    ChildrenAtDepth lease;
    Children& children = lease.Get();
    Gather(children);
    width_ = MeasureWidth(children) + Total(padding_).x;
    widthEpoch_ = Layout::Epoch();
  }
  return width_;
}

float LayoutGroup::PreferredHeightFor(float width) {
  // One answer is kept, for one width: asking for another width in the same epoch measures again
  // and replaces it.
  if (heightEpoch_ != Layout::Epoch() || heightForWidth_ != width) {
    ChildrenAtDepth lease;
    Children& children = lease.Get();
    Gather(children);
    height_ = MeasureHeight(children, std::max(0.f, width - Total(padding_).x)) + Total(padding_).y;
    heightEpoch_ = Layout::Epoch();
    heightForWidth_ = width;
  }
  return height_;
}

void LayoutGroup::Arrange() {
  ++Canvas::Work().layouts;
  // The lease has to last until the loop ends: `Apply` goes on into groups further down, which
  // would otherwise clear this very list.
  ChildrenAtDepth lease;
  Children& children = lease.Get();
  Gather(children);
  Place(children, glm::max(Vec2(0), node->Size() - Total(padding_)));
  for (LayoutChild& child : children) {
    child.offset += Vec2(padding_.left, padding_.top);
    if (!child.node->IsDestroyed()) Layout::Apply(child);
  }
}

void LinearLayout::SetGap(float gap) {
  if (std::exchange(gap_, gap) != gap) OnFieldsChanged();
}

void LinearLayout::SetAlign(Align align) {
  if (std::exchange(align_, align) != align) OnFieldsChanged();
}

void LinearLayout::SetJustify(Justify justify) {
  if (std::exchange(justify_, justify) != justify) OnFieldsChanged();
}

// The size is unsigned, so without the check an empty list would wrap around to a huge count.
float LinearLayout::Gaps(const Children& children) const { return children.empty() ? 0 : gap_ * (children.size() - 1); }

float LinearLayout::Extent(const Children& children, int axis) const {
  float extent = axis == axis_ ? Gaps(children) : 0;
  for (const LayoutChild& child : children) {
    // In a row with a gap of 10, children of 50x20 and 30x40 give 90 along and 40 across.
    extent = axis == axis_ ? extent + child.size[axis] : std::max(extent, child.size[axis]);
  }
  return extent;
}

// The two steps below start from the preferred lengths in `size`.

void LinearLayout::SizeAlong(Children& children, float space) const {
  // Kept from one call to the next: solving asks nothing of the children, so no other call can come in between.
  thread_local std::vector<FlexItem> items;
  items.clear();
  for (const LayoutChild& child : children) {
    items.push_back({.preferred = child.size[axis_],
                     .min = child.Limit(axis_, child.given[axis_]),
                     .max = child.max[axis_],
                     .grow = child.grow,
                     .shrinks = axis_ == 0 && !child.IsFixed(0)});
  }
  // The solver sees the room without the gaps: 300 with three children and a gap of 10 leaves it
  // 280.
  SolveFlex(items, space - Gaps(children));
  for (size_t i = 0; i < items.size(); ++i) children[i].size[axis_] = items[i].size;
}

void LinearLayout::SizeAcross(Children& children, float space) const {
  const int across = 1 - axis_;
  for (LayoutChild& child : children) {
    // The child's own Stretch overrides its fixed size; the group's Stretch does not.
    const bool asked = child.align == Align::Stretch;
    if (child.IsFixed(across) && !asked) continue;
    // Applies to widths alone. In a column 200 wide, a flexible child that prefers 260 is cut to
    // 200 whatever its alignment, within its limits, while one too tall for its row stays so.
    const bool tooWide = across == 0 && child.size.x > space;
    if (child.align.value_or(align_) == Align::Stretch || tooWide) child.size[across] = child.Limit(across, space);
  }
}

void LinearLayout::SizeWidths(Children& children, float width) const {
  for (LayoutChild& child : children) child.size.x = child.PreferredWidth();
  axis_ == 0 ? SizeAlong(children, width) : SizeAcross(children, width);
  // Heights come last because they depend on the final widths, as wrapped text does.
  for (LayoutChild& child : children) child.size.y = child.PreferredHeight(child.size.x);
}

float LinearLayout::MeasureWidth(Children& children) {
  for (LayoutChild& child : children) child.size.x = child.PreferredWidth();
  return Extent(children, 0);
}

float LinearLayout::MeasureHeight(Children& children, float width) {
  // Settles widths just as `Place` does, so the height reported is for the widths the children
  // will get.
  SizeWidths(children, width);
  return Extent(children, 1);
}

void LinearLayout::Place(Children& children, Vec2 space) {
  // Turns round the leased list, not the node's children. Measuring can skip this, since sums and
  // maxima don't depend on order.
  if (reverse_) std::ranges::reverse(children);
  SizeWidths(children, space.x);
  axis_ == 1 ? SizeAlong(children, space.y) : SizeAcross(children, space.y);

  const int across = 1 - axis_;
  // Taken after sizing, so room that growing children took is not handed out twice.
  const Spacing spacing =
      Distribute(justify_, space[axis_] - Extent(children, axis_), static_cast<int>(children.size()));
  float at = spacing.before;
  for (LayoutChild& child : children) {
    child.offset[axis_] = at;
    child.offset[across] = (space[across] - child.size[across]) * Lead(child.align.value_or(align_));
    at += child.size[axis_] + gap_ + spacing.between;
  }
}

void Grid::SetCell(Vec2 cell) {
  if (std::exchange(cell_, cell) != cell) OnFieldsChanged();
}

void Grid::SetGap(Vec2 gap) {
  if (std::exchange(gap_, gap) != gap) OnFieldsChanged();
}

void Grid::SetColumns(int columns) {
  if (std::exchange(columns_, columns) != columns) OnFieldsChanged();
}

void Grid::SetRows(int rows) {
  if (std::exchange(rows_, rows) != rows) OnFieldsChanged();
}

// An infinite width asks for the natural shape.
Grid::Shape Grid::ShapeFor(const Children& children, float width) const {
  const int count = static_cast<int>(children.size());
  if (count == 0) return {Vec2Int(0), cell_, Vec2(0)};
  // Rounds up: 7 children at 3 per line need 3 lines.
  const auto linesOf = [count](int perLine) { return (count + perLine - 1) / perLine; };

  Vec2 cell = cell_;
  if (cell_.x <= 0 && columns_ > 0 && std::isfinite(width)) {
    // The gaps come out of the share: 320 wide with 3 columns and a gap of 10 gives (320 + 10) / 3
    // - 10 = 100.
    cell.x = std::max(0.f, (width + gap_.x) / columns_ - gap_.x);
  } else if (cell_.x <= 0) {
    for (const LayoutChild& child : children) cell.x = std::max(cell.x, child.PreferredWidth());
  }
  if (cell_.y <= 0) {
    for (const LayoutChild& child : children) {
      // A child of fixed width is measured at that width, because `Place` gives it that and not
      // the cell's.
      cell.y = std::max(cell.y, child.PreferredHeight(child.IsFixed(0) ? child.PreferredWidth() : cell.x));
    }
  }

  Vec2Int lines{columns_, rows_};
  // When both counts are set, columns win and `rows_` has no effect.
  if (columns_ <= 0 && rows_ > 0) {
    lines.x = linesOf(rows_);
  } else {
    if (columns_ <= 0) {
      // n cells need one gap fewer than n, hence the added gap: 320 wide with cells of 100 and
      // gaps of 10 gives 330 / 110 = 3. The .01 keeps rounding from losing a column that fits
      // exactly, and the floor of 1 prevents division by zero.
      const float fitting = (width + gap_.x + .01f) / std::max(cell.x + gap_.x, 1.f);
      // Clamped while still a float, since an infinite width can't be cast to int; it ends up as
      // one line of all children. The lower bound keeps `linesOf` from dividing by zero.
      lines.x = static_cast<int>(std::clamp<float>(fitting, 1, count));
    }
    lines.y = linesOf(lines.x);
  }
  // Counts whole lines, filled or not: 4 columns with 2 children still take the width of 4.
  return {lines, cell, Vec2(lines) * (cell + gap_) - gap_};
}

float Grid::MeasureWidth(Children& children) { return ShapeFor(children, INFINITY).extent.x; }
float Grid::MeasureHeight(Children& children, float width) { return ShapeFor(children, width).extent.y; }

void Grid::Place(Children& children, Vec2 space) {
  const Shape shape = ShapeFor(children, space.x);
  const Spacing spacing = Distribute(justify_, space.x - shape.extent.x, shape.count.x);
  const Vec2 origin{spacing.before, (space.y - shape.extent.y) * Lead(align_)};
  // Justify spreads columns only; rows keep the plain gap and move as one block by `align_`.
  const Vec2 pitch = shape.cell + gap_ + Vec2(spacing.between, 0);
  // Must stay the same test as in `ShapeFor`, or children would land outside the counted lines.
  // With 2 rows, child 3 goes to column 1, row 1.
  const bool byColumn = columns_ <= 0 && rows_ > 0;
  for (int i = 0; LayoutChild & child : children) {
    const Vec2 place = byColumn ? Vec2(i / rows_, i % rows_) : Vec2(i % shape.count.x, i / shape.count.x);
    ++i;
    // A cell that the grid names is binding; in one that it worked out, a child with a size of its own is centred.
    child.size = shape.cell;
    if (cell_.x <= 0 && child.IsFixed(0)) child.size.x = child.PreferredWidth();
    // Needs the final width, so it has to follow the line above.
    if (cell_.y <= 0 && child.IsFixed(1)) child.size.y = child.PreferredHeight(child.size.x);
    child.offset = origin + place * pitch + (shape.cell - child.size) / 2.f;
  }
}

}  // namespace engine

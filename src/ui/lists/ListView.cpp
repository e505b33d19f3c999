#include "ui/lists/ListView.h"

#include <utility>

#include "common/pool/GameObjectPool.h"
#include "common/text/Format.h"
#include "engine/input/Pointers.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"

namespace game {
namespace {

constexpr float kDragFactor = 0.8f;
/// How long a row that a refill gave another entry must stand still before it takes a tap: the time a player needs to
/// see what now lies under the finger, which otherwise a second tap at the same spot would claim.
constexpr double kSettleSeconds = 0.5;

}  // namespace

COMPONENT(BaseListViewItem, Component, OPTIONAL(LineCount, ItemWidth, ItemHeight, drag, FillWidth, FillColumns));
COMPONENT(ListView, Component, FIELDS(ListViewItem), OPTIONAL(EnableDebug, ResetPositionOnEnable, MaxSpeed, Root));
COMPONENT(UGUIListView, ListView, FIELDS(Mask));
COMPONENT(PackageCellListView, ListView, FIELDS(Mask));
COMPONENT(ListViewArrow, Component, FIELDS(Symbol, ListView), OPTIONAL(IsDown));

// ---- Rows

void BaseListViewItem::SetData(const std::any& /*data*/, Ref<ListView> listView) {
  mListView = listView;
  FitToList();
}

void BaseListViewItem::FitToList() {
  const float width = mListView && FillWidth ? mListView->FilledRowWidth() : 0;
  if (width > 0) node->SetWidth(width);
}

uint64_t BaseListViewItem::ShownEntry() const { return 0; }

bool BaseListViewItem::JustReplaced() const {
  return mListView && mListView->IsSettling() && replacedAt_ >= mListView->_settlingFrom;
}

// While a row pops in or slides it is not yet what the player sees.
void BaseListViewItem::OnNodeChanged(NodeChange change) {
  if (change == NodeChange::Moved && mListView && mListView->IsSettling()) mListView->_stillSince = Time::RealNow();
}

void BaseListViewItem::OnDragPossible(PointerEvent& event) {
  // Comes at the press, before its release clicks; the row still scrolls the list.
  if (JustReplaced()) event.canClick = false;
}

// By the vertical part of the movement alone: a finger that wavers sideways while it taps a row leaves the list where
// it is.
void BaseListViewItem::OnDrag(PointerEvent& event) {
  if (!drag || !mListView) return;
  mListView->OnScroll(kDragFactor * event.delta.y);
}

// ---- Binding

void ListView::Init() {
  if (_inited) return;
  if (!Root) {
    Root = Node::Create("Root", node);
    Root->SetAnchors(node->Pivot(), node->Pivot());
    Root->SetLocalPosition(Vec3(0));
  }
  _pool = GameObjectPool::CreateSetScalePool("Pool", Root);
  const Ref<Node> prefab = ListViewItem ? ListViewItem->node : Ref<Node>();
  for (const Ref<Node>& child : node->Children()) {
    if (child != Root && child != prefab && prefab) _pool->ReleaseForPrefab(child, prefab);
  }
  _virtualItems = New<ResizableList<Ptr<VirtualItem>>>(
      Callback<Ptr<VirtualItem>()>(this, &ListView::CreateItem),
      Callback<void(Ptr<VirtualItem>&)>(this, [](Ptr<VirtualItem>& item) { item->Virtualize(); }));
  _inited = true;
}

Ptr<ListView::VirtualItem> ListView::CreateItem() {
  auto item = New<VirtualItem>();
  item->ListViewItem = ListViewItem;
  item->Index = _virtualItems->Count();
  item->Parent = Root;
  item->OnUpdate = {this, &ListView::OnItemUpdate};
  item->Pool = _pool;
  item->LocalPosition = GetItemLocalPosition(ListViewItem, item->Index);
  return item;
}

void ListView::Bind(int count) {
  _virtualItems->Resize(count);
  // Rows of their own heights move when the entries before them change.
  if (std::exchange(_rowsMoved, !_rowHeights.empty()) || !_rowHeights.empty()) {
    for (const Ptr<VirtualItem>& item : *_virtualItems) {
      item->LocalPosition = GetItemLocalPosition(ListViewItem, item->Index);
      if (item->IsRealized && item->CurContent) item->CurContent->SetLocalPosition(item->LocalPosition);
    }
  }
  InitScrolling();
}

void ListView::SetRowHeights(List<float> heights) {
  _rowHeights = std::move(heights);
  _rowTops.clear();
  if (_rowHeights.empty()) return;
  float top = 0;
  _rowTops.push_back(top);
  for (const float height : _rowHeights) _rowTops.push_back(top += height);
}

float ListView::RowHeight(int index) const {
  if (index >= 0 && index < _rowHeights.Count()) return _rowHeights[index];
  return ListViewItem ? static_cast<float>(ListViewItem->ItemHeight) : 0;
}

float ListView::RowTop(int index) const {
  const int given = _rowHeights.Count();
  if (index <= given) return _rowTops[index];
  return _rowTops.back() + static_cast<float>(index - given) * RowHeight(given);
}

void ListView::UpdateList() {
  if (!_inited) return;
  if (_bindingDepth > 0) {
    if (!_afterBinding) _afterBinding = [this] { UpdateList(); };
    return;
  }
  const auto before = ShownEntries();
  for (const Ptr<VirtualItem>& item : auto(*_virtualItems)) {
    if (item->IsRealized) OnItemUpdate(item->CurContent->Get<BaseListViewItem>(), item->Index);
  }
  MarkReplacedRows(before);
  RunAfterBinding();
}

List<std::pair<int, uint64_t>> ListView::ShownEntries() const {
  List<std::pair<int, uint64_t>> shown;
  for (int index = RangeStart; index <= RangeEnd && index < DataCount(); ++index) {
    const Ref<Node> content = ContentAt(index);
    const Ref<BaseListViewItem> row = content ? content->Get<BaseListViewItem>() : Ref<BaseListViewItem>{};
    if (row) shown.emplace_back(index, row->ShownEntry());
  }
  return shown;
}

// A row that stays in its place while the list is sorted again shows another entry under the same finger.
void ListView::MarkReplacedRows(const List<std::pair<int, uint64_t>>& before) {
  // Rows drawn in no frame yet, as those of a window that opens again and shows new entries, were aimed at by nobody.
  if (!node->ActiveInHierarchy() || Time::FrameCount() <= _enabledFrame) return;
  const double now = Time::RealNow();
  for (const auto& [index, entry] : before) {
    const Ref<Node> content = ContentAt(index);
    const Ref<BaseListViewItem> row = content ? content->Get<BaseListViewItem>() : Ref<BaseListViewItem>{};
    if (!row || entry == 0) continue;
    const uint64_t shown = row->ShownEntry();
    if (shown == 0 || shown == entry) continue;
    if (!IsSettling()) _settlingFrom = now;
    _stillSince = row->replacedAt_ = now;
    _settlingPose = RootPose();
    // A finger already down on the row pressed the entry before; letting go claims nothing.
    Pointers::CancelClicksWithin(row->node);
  }
}

bool ListView::IsSettling() const { return Time::RealNow() - _stillSince < kSettleSeconds; }

std::pair<Vec3, Vec3> ListView::RootPose() const {
  return Root ? std::pair{Root->LocalPosition(), Root->LocalScale()} : std::pair{Vec3(0), Vec3(1)};
}

// The content pops in or glides as a whole: it is still once its own place and scale hold.
void ListView::FollowSettling() {
  if (!IsSettling()) return;
  const auto pose = RootPose();
  if (pose == _settlingPose) return;
  _settlingPose = pose;
  _stillSince = Time::RealNow();
}

void ListView::OnItemUpdate(Ref<BaseListViewItem> item, int index) {
  if (!_internalItemUpdate) return;
  struct Binding {
    int& depth;
    ~Binding() { --depth; }
  } binding{++_bindingDepth};
  _internalItemUpdate(item, index);
}

void ListView::RunAfterBinding() {
  if (_bindingDepth > 0 || !_afterBinding) return;
  const std::function<void()> then = std::exchange(_afterBinding, {});
  then();
}

// ---- Position

float ListView::RootPosY() const { return _inited && Root ? Root->LocalPosition().y : 0; }

void ListView::SetRootPosY(float y) {
  const Vec3 at = Root->LocalPosition();
  Root->SetLocalPosition({at.x, y, at.z});
}

float ListView::ScrollPercent() const {
  if (MaxRootPosY == MinRootPosY) return 0;
  return std::clamp((RootPosY() - MinRootPosY) / (MaxRootPosY - MinRootPosY), 0.f, 1.f);
}

void ListView::SetScrollPercent(float percent) {
  SetRootPosY(MinRootPosY + (MaxRootPosY - MinRootPosY) * std::clamp(percent, 0.f, 1.f));
  RefreshAllItems();
}

void ListView::OnScroll(float deltaY) {
  if (!_inited) {
    Log::Warning("ListView haven't updated list yet");
    return;
  }
  _velocity = deltaY;
}

int ListView::DataCount() const { return _inited ? _virtualItems->Count() : 0; }
bool ListView::IsAtFirstIndex() const { return DataCount() == 0 || RangeStart == 0; }
bool ListView::IsAtLastIndex() const { return DataCount() == 0 || DataCount() == RangeEnd + 1; }

float ListView::ContentHeight() const {
  if (!_inited || !ListViewItem) return 0;
  if (!_rowHeights.empty()) return RowTop(DataCount());
  const int columns = Columns(*ListViewItem);
  return static_cast<float>((DataCount() + columns - 1) / columns * ListViewItem->ItemHeight);
}

Ref<Node> ListView::ContentAt(int index) const {
  if (index < 0 || index >= DataCount()) return {};
  return (*_virtualItems)[index]->CurContent;
}

// ---- Layout

int ListView::Columns(const BaseListViewItem& item) const {
  const int columns = std::max(1, item.LineCount);
  if (!item.FillColumns || item.ItemWidth <= 0) return columns;
  return std::max(columns, static_cast<int>(node->Size().x / static_cast<float>(item.ItemWidth)));
}

Vec3 ListView::GetItemLocalPosition(Ref<BaseListViewItem> item, int index) const {
  if (!_rowHeights.empty()) return {0, -RowTop(index), 0};
  const int columns = Columns(*item);
  return {ColumnPitch(*item) * static_cast<float>(index % columns),
          static_cast<float>(-item->ItemHeight * (index / columns)), 0};
}

float ListView::ColumnPitch(const BaseListViewItem& item) const {
  const float pitch = static_cast<float>(item.ItemWidth);
  if (!item.FillWidth || Columns(item) <= 1) return pitch;
  return std::max(pitch, node->Size().x / static_cast<float>(Columns(item)));
}

float ListView::FilledRowWidth() const {
  if (!ListViewItem || !ListViewItem->FillWidth) return 0;
  if (Columns(*ListViewItem) <= 1) return node->Size().x;
  // The template's own width and pitch give the gap between columns, which stays as the cells widen.
  const float templateWidth = ListViewItem->node->Size().x;
  const float gap = static_cast<float>(ListViewItem->ItemWidth) - templateWidth;
  return std::max(templateWidth, ColumnPitch(*ListViewItem) - gap);
}

Rect ListView::GetClipRect() const {
  throw StateError("ListView::GetClipRect is not implemented: use a list with a mask");
}

float ListView::GetClipStartY(const Rect& rect) { return rect.y + rect.height / 2 - rect.Center().y; }
float ListView::GetClipEndY(const Rect& rect) { return rect.y - rect.height / 2 - rect.Center().y; }

bool ListView::ShouldRealize(const VirtualItem& item) const {
  const Rect clip = GetClipRect();
  const float clipStart = GetClipStartY(clip), clipEnd = GetClipEndY(clip);
  const float itemStart = item.LocalPosition.y + RootPosY();
  const float itemEnd = itemStart - RowHeight(item.Index);
  const bool result = itemStart >= clipEnd && itemEnd <= clipStart;
  if (EnableDebug) {
    Log::Info(" ShouldRealize -> name: {} index: {} itemStartY: {} itemEndY: {} clipStart: {} clipEndY: {} result: {}",
              item.ListViewItem->node->Name(), item.Index, itemStart, itemEnd, clipStart, clipEnd,
              result ? "True" : "False");
  }
  return result;
}

void ListView::InitScrolling() {
  MinRootPosY = 0;
  MaxRootPosY = 0;
  if (DataCount() > 0) {
    const VirtualItem& last = *_virtualItems->back();
    const float contentEnd = last.LocalPosition.y - RowHeight(last.Index);
    MaxRootPosY = std::max(0.f, GetClipEndY(GetClipRect()) - contentEnd);
  }
  SetRootPosY(std::clamp(RootPosY(), MinRootPosY, MaxRootPosY));
  RefreshAllItems();
}

// The scroll end depends on the band's height: measured while the list had none, it lets the rows scroll out of view.
void ListView::RefreshWhenResized() {
  if (!_inited) return;
  const float height = GetClipRect().height;
  if (height == _drawnClipHeight) return;
  _drawnClipHeight = height;
  InitScrolling();
}

void ListView::ScrollToRow(int index) {
  const int count = DataCount();
  if (count <= 0) return;
  const float rowHeight = ContentHeight() / static_cast<float>(count);
  SetRootPosY(std::clamp(MinRootPosY + rowHeight * static_cast<float>(index), MinRootPosY, MaxRootPosY));
  RefreshAllItems();
}

void ListView::RefreshAllItems() {
  if (_bindingDepth > 0) {
    if (!_afterBinding) _afterBinding = [this] { RefreshAllItems(); };
    return;
  }
  const auto before = ShownEntries();
  RefreshBand(*_virtualItems, RangeStart, RangeEnd, [this](const VirtualItem& item) { return ShouldRealize(item); });
  MarkReplacedRows(before);
  RunAfterBinding();
}

void ListView::SortChildren() {
  for (const Ref<Node>& child : node->Children()) {
    child->SetLocalPosition(GetItemLocalPosition(ListViewItem, child->SiblingIndex()));
  }
}

// ---- Scrolling

void ListView::OnEnable() {
  _enabledFrame = Time::FrameCount();
  if (ResetPositionOnEnable && _inited) SetScrollPercent(0);
}

// A list laid out after its rows were bound widens them then, and a grid moves its columns apart, or takes more or
// fewer of them.
void ListView::OnNodeChanged(NodeChange change) {
  if (change != NodeChange::Resized || !Root || !ListViewItem) return;
  if (!ListViewItem->FillWidth && !ListViewItem->FillColumns) return;
  if (_inited && (ListViewItem->LineCount > 1 || ListViewItem->FillColumns)) {
    const int columns = Columns(*ListViewItem);
    for (const Ptr<VirtualItem>& item : *_virtualItems) {
      item->LocalPosition = GetItemLocalPosition(ListViewItem, item->Index);
      if (item->IsRealized && item->CurContent) item->CurContent->SetLocalPosition(item->LocalPosition);
    }
    if (columns != _drawnColumns) {
      _drawnColumns = columns;
      InitScrolling();
    }
  }
  if (!ListViewItem->FillWidth) return;
  for (const Ref<Node>& child : Root->Children()) {
    if (const Ref<BaseListViewItem> row = child->Get<BaseListViewItem>()) row->FitToList();
  }
}

void ListView::OnUpdate() {
  if (!_inited) return;
  FollowSettling();
  const float from = RootPosY();
  const std::optional<float> to = GlideStep(from, _velocity, MinRootPosY, MaxRootPosY, MaxSpeed);
  if (!to) return;
  SetRootPosY(*to);
  ShiftBand(*_virtualItems, RangeStart, RangeEnd, *to > from,
            [this](const VirtualItem& item) { return ShouldRealize(item); });
  RunAfterBinding();
  RefreshIfBandLost();
}

void ListView::RefreshIfBandLost() {
  if (DataCount() == 0) return;
  const auto showing = [&](int index) {
    const VirtualItem& item = *(*_virtualItems)[index];
    return item.IsRealized && ShouldRealize(item);
  };
  if (showing(RangeStart) || showing(RangeEnd)) return;
  // Only when some row belongs in the band, so that a list dragged wholly out of view costs nothing per frame.
  const Rect clip = GetClipRect();
  const float top = RootPosY(), bottom = top - ContentHeight();
  if (top >= GetClipEndY(clip) && bottom <= GetClipStartY(clip)) RefreshAllItems();
}

// ---- Variants

Rect UGUIListView::GetClipRect() const { return Mask->LocalRect(); }

Rect PackageCellListView::GetClipRect() const { return Mask->LocalRect(); }

void PackageCellListView::OnFirstFrame() {
  Log::Info("started list view");
  UpdateList();
}

void ListViewArrow::OnUpdate() {
  if (!ListView || !Symbol) return;
  Symbol->SetActive(IsDown ? !ListView->IsAtLastIndex() : !ListView->IsAtFirstIndex());
}

}  // namespace game

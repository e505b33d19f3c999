/*
 * Fills grids of items from type-erased entries. The plain grid writes entries into its listed
 * items in order and hides the rest; in pool mode it also adds copies of a template and keeps them
 * in that list. The virtual grid keeps one record per entry instead, and a record gets its data
 * through a stored binding once it has a copy to show. Its Init must run before the root is moved,
 * and the typed UpdateList sees to that.
 */
#include "ui/lists/EasyGrid.h"

#include "common/pool/GameObjectPool.h"
#include "engine/scene/Reflect.h"

namespace game {

COMPONENT(EasyGridItem, Component, ACTIONS(Select));
RECORD(EasyGrid::UI, OPTIONAL(list, UsePool), FIELD_AS("template", template_));
COMPONENT(EasyGrid, Component, OPTIONAL(ui));
COMPONENT(UGUIEasyGrid, Component, FIELDS(ListViewItem), OPTIONAL(Reset));

void EasyGridItem::SetData(const std::any& data, const Callback<void(const std::any&)>& callback) {
  if (callback) callback(data);
  SetData(data);
}

void EasyGridItem::SetData(const std::any&) {}
void EasyGridItem::Select() {}

Ref<GameObjectPool> EasyGrid::Pool() {
  // Made on first use and hung beside the grid, not under it, so that the pool's node is not among
  // the children the grid lays out.
  if (!pool) pool = GameObjectPool::CreateSetScalePool("GridPool", node->Parent());
  return pool;
}

void EasyGrid::Fill(const List<std::any>* list, const Callback<void(const std::any&)>& callback) {
  if (ui.UsePool) {
    UsePoolUpdate(list, callback);
  } else {
    NonusePoolUpdate(list, callback);
  }
}

void EasyGrid::NonusePoolUpdate(const List<std::any>* list, const Callback<void(const std::any&)>& callback) {
  for (int i = 0; i < ui.list.Count(); ++i) {
    const Ref<EasyGridItem> item = ui.list[i];
    if (!item) continue;
    // Slot i belongs to entry i, so an unset slot uses up its entry: with slots A, unset, C and
    // three entries, C shows entry 2. Entries beyond the last slot are not shown.
    if (list && i < list->Count()) {
      item->SetActive(true);
      item->SetData((*list)[i], callback);
    } else {
      item->SetActive(false);
    }
  }
}

void EasyGrid::UsePoolUpdate(const List<std::any>* list, const Callback<void(const std::any&)>& callback) {
  const int count = list ? list->Count() : 0;
  int k = 0;
  for (const Ref<EasyGridItem>& item : ui.list) {
    if (!item) continue;
    if (!list || k >= count) {
      item->SetActive(false);
      continue;
    }
    // The count moves on only when an item takes an entry, so here an unset slot uses up none.
    item->SetData((*list)[k++], callback);
    item->SetActive(true);
  }
  // New copies go first among the grid's children, as the original grids place them.
  for (; k < count; ++k) {
    const Ref<Node> copy = Pool()->Get(ui.template_, node);
    if (!copy) continue;
    // Each copy goes in front of the one before: with two items and five entries, the copies for
    // entries 2, 3 and 4 end up in the order 4, 3, 2.
    copy->SetAsFirstSibling();
    const Ref<EasyGridItem> item = copy->Get<EasyGridItem>();
    if (!item) continue;
    item->SetData((*list)[k], callback);
    // A copy of a hidden template shows, as the items taken again above do.
    item->SetActive(true);
    // Once listed, the copy is filled or hidden by the next call like any other item, so the grid
    // grows only when the data exceed its largest size so far.
    ui.list.push_back(item);
  }
}

void EasyGrid::Reset() {
  // Clears the template as well as the items and pool mode.
  ui = {};
  for (const Ref<EasyGridItem>& item : node->GetAllInChildren<EasyGridItem>(true)) ui.list.push_back(item);
}

// ---- UGUIEasyGrid

void UGUIEasyGrid::Init() {
  if (_inited) return;
  // Taken before the root is created, which would otherwise be handed to the pool along with the
  // old children.
  const List<Ref<Node>> children = node->Children();
  _root = Node::Create("Root", node);
  _pool = GameObjectPool::CreateSetScalePool("Pool", _root);
  for (const Ref<Node>& child : children) _pool->ReleaseForPrefab(child, ListViewItem->node);
  _inited = true;
}

// Removed records go to the end of the spares and come back from there, at the index they had.
void UGUIEasyGrid::Resize(int count) {
  // Shrinking from 5 to 3 parks records 4 and 3 in that order; growing back takes 3, then 4, so
  // each index still equals the position in the list.
  while (_virtualItems.Count() > count) {
    _virtualItems.back()->Virtualize();
    _spare.push_back(_virtualItems.back());
    _virtualItems.pop_back();
  }
  while (_virtualItems.Count() < count) {
    Ptr<VirtualItem> item;
    if (!_spare.empty()) {
      item = _spare.back();
      _spare.pop_back();
    } else {
      item = New<VirtualItem>();
      item->ListViewItem = ListViewItem;
      item->Index = _virtualItems.Count();
      item->Parent = _root;
      // Records call the grid's method rather than the binding itself, so those made for an
      // earlier list use the new binding after the next UpdateList.
      item->OnUpdate = {this, &UGUIEasyGrid::OnItemUpdate};
      item->Pool = _pool;
    }
    _virtualItems.push_back(item);
  }
}

void UGUIEasyGrid::UpdateList() {
  if (!_inited) return;
  for (const Ptr<VirtualItem>& item : _virtualItems) {
    // Only records that have a copy are redrawn. Records are made only after the binding is set,
    // so it needs no check here.
    if (item->IsRealized) _internalItemUpdate(item->CurContent->Get<EasyGridItem>(), item->Index);
  }
}

void UGUIEasyGrid::OnItemUpdate(Ref<EasyGridItem> item, int index) {
  if (_internalItemUpdate) _internalItemUpdate(item, index);
}

float UGUIEasyGrid::RootPosY() const { return _inited && _root ? _root->LocalPosition().y : 0; }

void UGUIEasyGrid::SetRootPosY(float y) {
  const Vec3 at = _root->LocalPosition();
  _root->SetLocalPosition({at.x, y, at.z});
}

void UGUIEasyGrid::SetScrollPercent(float percent) {
  // Values outside 0 to 1 count as the nearer end of the range.
  SetRootPosY(_minRootPosY + (_maxRootPosY - _minRootPosY) * std::clamp(percent, 0.f, 1.f));
  RefreshAllItems();
}

float UGUIEasyGrid::GetClipStartY() const { throw NotImplementedError("UGUIEasyGrid::GetClipStartY"); }
float UGUIEasyGrid::GetClipEndY() const { throw NotImplementedError("UGUIEasyGrid::GetClipEndY"); }

bool UGUIEasyGrid::ShouldRealize(const VirtualItem& item) const {
  // Heights fall downwards. With a band from 0 to -200 and the root at 0, a row at -100 spans -100
  // to -150 and shows, while one at -250 does not; once the root rises by 60, the latter's top is
  // at -190 and it shows. Touching an edge is enough.
  const float top = item.LocalPosition.y + RootPosY();
  return top >= GetClipEndY() && top - kRowHeight <= GetClipStartY();
}

void UGUIEasyGrid::RefreshAllItems() {
  RefreshBand(_virtualItems, RangeStart, RangeEnd, [this](const VirtualItem& item) { return ShouldRealize(item); });
}

// The list's glide, without a speed cap; nothing feeds it a velocity yet.
void UGUIEasyGrid::OnUpdate() {
  if (!_inited) return;
  const float from = RootPosY();
  const std::optional<float> to = GlideStep(from, _velocity, _minRootPosY, _maxRootPosY);
  if (!to) return;
  // The root moves first, because ShouldRealize reads its position when the band is shifted.
  SetRootPosY(*to);
  ShiftBand(_virtualItems, RangeStart, RangeEnd, *to > from,
            [this](const VirtualItem& item) { return ShouldRealize(item); });
}

}  // namespace game

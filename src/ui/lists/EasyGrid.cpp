#include "ui/lists/EasyGrid.h"

#include "common/pool/GameObjectPool.h"
#include "engine/scene/Reflect.h"

namespace game {

COMPONENT(EasyGridItem, Component, ACTIONS(Select));
RECORD(EasyGrid::UI, OPTIONAL(list, UsePool), FIELD_AS("template", template_));
COMPONENT(EasyGrid, Component, OPTIONAL(ui));

void EasyGridItem::SetData(const std::any& data, const Callback<void(const std::any&)>& callback) {
  if (callback) callback(data);
  SetData(data);
}

void EasyGridItem::SetData(const std::any&) {}
void EasyGridItem::Select() {}

Ref<GameObjectPool> EasyGrid::Pool() {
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
    item->SetData((*list)[k++], callback);
    item->SetActive(true);
  }
  // New copies go first among the grid's children, as the original grids place them.
  for (; k < count; ++k) {
    const Ref<Node> copy = Pool()->Get(ui.template_, node);
    if (!copy) continue;
    copy->SetAsFirstSibling();
    const Ref<EasyGridItem> item = copy->Get<EasyGridItem>();
    if (!item) continue;
    item->SetData((*list)[k], callback);
    ui.list.push_back(item);
  }
}

void EasyGrid::Reset() {
  ui = {};
  for (const Ref<EasyGridItem>& item : node->GetAllInChildren<EasyGridItem>(true)) ui.list.push_back(item);
}

}  // namespace game

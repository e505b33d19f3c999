#include "ui/lists/UIGridCount.h"

#include <ranges>

#include "engine/canvas/layout/Layout.h"

#include "assets/AC_UI.h"
#include "common/pool/GameObjectPool.h"
#include "common/scene/OrloUtils.h"
#include "engine/scene/Reflect.h"

namespace game {

COMPONENT(UIGridItemBase, Component);
COMPONENT(UIGridCount, Component, OPTIONAL(Template));

void UIGridItemBase::ShowData(const std::any&) {}

void UIGridCount::OnCreate() {
  if (Template) Template->SetActive(false);
  InitPool();
}

void UIGridCount::OnDestroy() {
  for (const Ref<Node>& obj : ItemUsed) {
    if (obj && pool) pool->Release(obj);
  }
  ItemUsed.clear();
  pool = {};
}

// The pool's node takes no place among the copies that a row, column or grid lays out.
void UIGridCount::InitPool() {
  if (pool) return;
  pool = GameObjectPool::CreateSetActivePool("pool", node);
  if (pool) pool->node->GetOrAdd<LayoutHint>()->SetIgnoreLayout(true);
}

void UIGridCount::SetCount(int count) {
  InitPool();
  Release();
  for (int i = 0; i < count; ++i) {
    if (const Ref<Node> copy = CreateObj()) ItemUsed.push_back(copy);
  }
}

void UIGridCount::SetCount(int count, OnItem OnInstantiate) {
  InitPool();
  Release();
  for (int i = 0; i < count; ++i) {
    const Ref<Node> copy = pool->Get(Template, node);
    if (!copy) continue;
    copy->SetActive(true);
    const Ref<UIGridItemBase> item = copy->Get<UIGridItemBase>();
    if (!item) {
      Log::Error("UIGridCount can't Instantiate Item {}!", i);
      ReleaseObj(copy);
      continue;
    }
    ItemUsed.push_back(copy);
    item->index = ItemUsed.Count() - 1;
    if (OnInstantiate) OnInstantiate(item, i);
  }
}

void UIGridCount::SetCount(AC_UI::Items templateName, int count, OnItem OnInstantiate) {
  UseCatalogTemplate(templateName);
  SetCount(count, std::move(OnInstantiate));
}

void UIGridCount::SetCount(std::string_view templateName, int count, OnItem OnInstantiate) {
  UseCatalogTemplate(templateName);
  SetCount(count, std::move(OnInstantiate));
}

Ref<UIGridItemBase> UIGridCount::Take() {
  const Ref<Node> copy = pool->Get(Template, node);
  if (!copy) return {};
  copy->SetActive(true);
  const Ref<UIGridItemBase> item = copy->Get<UIGridItemBase>();
  if (!item) {
    ReleaseObj(copy);
    return {};
  }
  ItemUsed.push_back(copy);
  item->index = ItemUsed.Count() - 1;
  return item;
}

void UIGridCount::UseCatalogTemplate(AC_UI::Items templateName) {
  UseCatalogTemplate(AC_UI::ToStringQuick(templateName));
}

void UIGridCount::UseCatalogTemplate(std::string_view templateName) {
  if (!Template) Template = AC_UI::GetAssetFromUI<Node>(templateName, {}, true);
}

void UIGridCount::UseCopiedTemplate(std::string_view templateName) {
  if (Template) return;
  Template = AC_UI::GetAssetFromUI<Node>(templateName, node);
  if (Template) Template->SetActive(false);
}

// Last first: the pool hands back the copy parked last, so a fill after this one takes the same copies in the same
// order, and a grid filled again with the same entries shows each on the copy, and at the place, it had.
void UIGridCount::Release() {
  for (const Ref<Node>& obj : ItemUsed | std::views::reverse) {
    if (obj) ReleaseObj(obj);
  }
  ItemUsed.clear();
}

Ref<Node> UIGridCount::CreateObj() {
  const Ref<Node> copy = pool->Get(Template, node);
  if (!copy) return {};
  OrloUtils::Reset(copy);
  copy->SetActive(true);
  return copy;
}

void UIGridCount::ReleaseObj(Ref<Node> obj) {
  if (Template) {
    pool->ReleaseForPrefab(obj, Template);
  } else {
    pool->Release(obj);
  }
}

}  // namespace game

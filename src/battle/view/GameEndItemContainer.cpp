/*
 * Shows reward records as icons that grow in one at a time. Show hides the pooled icons, adds what
 * is lacking, fills one per record at scale zero, waits a frame and then starts the tweens in
 * turn. Its task ends with the views once the last icon has had its time.
 */
#include "battle/view/GameEndItemContainer.h"

#include "assets/AC_UI.h"
#include "engine/anim/Tween.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Text.h"
#include "protocol/app/Language.h"
#include "protocol/battle/Results.h"
#include "ui/items/ItemShowView.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(GameEndItemContainer, Component, OPTIONAL(ItemScaleCurve));

void GameEndItemContainer::Init() {
  for (const auto& icon : pool_) {
    if (icon) icon->node->SetActive(false);
  }
  // Destroyed icons are dropped here because Show uses the pool entries without a check.
  std::erase_if(pool_, [](const Ref<ItemShowView>& icon) { return !icon; });
}

Task<List<Ref<ItemShowView>>> GameEndItemContainer::Show(List<Ptr<ItemSturct>> itemSturcts) {
  List<Ref<ItemShowView>> views;
  if (itemSturcts.empty()) co_return views;
  Init();
  const bool showNames = LanguageManager::CurLanguageType() == LanguageType::Ch;
  // Icons are made as more are needed and kept, hidden, while fewer are.
  while (pool_.Count() < itemSturcts.Count())
    pool_.push_back(AC_UI::GetAssetFromUI<ItemShowView>("ItemShowView", node));
  for (int i = 0; i < pool_.Count(); ++i) {
    // With 5 icons in the pool and 3 records, the first 3 are shown and the other 2 stay hidden.
    pool_[i]->node->SetActive(i < itemSturcts.Count());
    if (i < itemSturcts.Count()) views.push_back(pool_[i]);
  }
  for (int i = 0; i < views.Count(); ++i) {
    const auto& view = views[i];
    if (view->vItemDec) view->vItemDec->node->SetActive(false);
    view->SetConfigId(itemSturcts[i]->Itemid, itemSturcts[i]->ItemNum, true);
    if (view->vItemName) view->vItemName->node->SetActive(showNames);
    view->node->SetLocalScale(0.f);
  }
  co_await NextFrame(this);
  for (const auto& view : views) {
    // An icon can be destroyed during the waits, so each one is tested again.
    if (!view) continue;
    Tweens::Scale(view->node, 1.f, kGrowSeconds).SetEase(ItemScaleCurve);
    // As long as the tween itself, so each icon starts as the one before it ends: 4 icons take
    // about 0.6 s.
    co_await WaitSeconds(kGrowSeconds, this);
  }
  co_return views;
}

}  // namespace game

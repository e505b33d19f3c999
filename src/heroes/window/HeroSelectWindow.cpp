#include "heroes/window/HeroSelectWindow.h"

#include "config/heroes/Heroes.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "heroes/bonds/HeroTraitWindow.h"
#include "heroes/model/HeroShow.h"
#include "ui/effects/UISpecialEffect.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(HeroVisitListViewItem, BaseListViewItem, FIELDS(heroShow), ACTIONS(OnHeroClicted));
COMPONENT(HeroSelectWindow, WindowBase, FIELDS(heroListView, Tittle), ACTIONS(OnClose));

namespace {

// The tavern names its pool list with this literal; the player reads text 10736 instead.
constexpr std::string_view kPoolTitle = "武将列表";
constexpr TextId kHeroList{10736};

}  // namespace

// ---- Rows

void HeroVisitListViewItem::SetData(const std::any& entry, Ref<ListView> listView) {
  BaseListViewItem::SetData(entry, listView);
  data = *DataAs<Ptr<SelectVisitHeroListData>>(entry);
  heroShow->SetHeroDefine(data->Hero, 1);
  heroShow->ShowSelectBG(data->IsSelected);
  if (data->win && data->Hero) {
    const float saturation = data->win->heroHave.contains(data->Hero->Id) ? 1.f : 0.f;
    UISpecialEffectExtension::SetSaturation(heroShow->vHeadIcon, saturation);
    UISpecialEffectExtension::SetSaturation(heroShow->HeroHeadBgIcon, saturation);
  }
}

void HeroVisitListViewItem::OnHeroClicted() {
  if (!data) return;
  if (data->contoler) data->contoler->SelectHero(data);
}

// ---- The window

void HeroSelectWindow::ShowHeros(const RowList<HeroDefine>& heros, std::string tittle) {
  if (tittle == kPoolTitle) tittle = ToLanguage(kHeroList);
  _heros = New<List<Ptr<SelectVisitHeroListData>>>();
  for (const auto& row : heros) {
    _heros->push_back(New<SelectVisitHeroListData>(SelectVisitHeroListData{.Hero = row, .contoler = this}));
  }
  // An empty list shows no rows and marks nothing.
  if (!_heros->empty()) _heros->front()->IsSelected = true;
  heroListView->UpdateList(_heros);
  Tittle->SetText(tittle);
}

void HeroSelectWindow::SelectHero(const Ptr<SelectVisitHeroListData>& data) {
  for (const auto& entry : *_heros) entry->IsSelected = entry.Get() == data.Get();
  heroListView->UpdateList();
}

void HeroSelectWindow::OnClose() { FinishWindow(); }

}  // namespace game

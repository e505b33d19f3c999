/*
 * Lets the player pick an idle hero for a building and yields the id to the caller. Show is a
 * coroutine that looks once a frame: a tapped row writes the shared SelectedHeroId, the loop
 * notices that it differs from the previewed hero, and a confirm or exit click sets _allowExit to
 * end the wait. Nothing is posted here; the caller sends the chosen id.
 */
#include "city/windows/HeroSelectToDispatchWindow.h"

#include "city/windows/HeroDispatchWindow.h"
#include "common/containers/Sort.h"
#include "config/city/Buildings.h"
#include "config/heroes/Heroes.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Text.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroTrainManager.h"
#include "network/GameDocument.h"
#include "protocol/city/Buildings.h"
#include "protocol/heroes/Heroes.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Icons.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(DispatchSelectHeroItemView, BaseListViewItem, FIELDS(HeroIconBg, HeroIcon, HeroLv, HeroName, HighLight),
          ACTIONS(OnHeroClicked));
COMPONENT(HeroSelectToDispatchWindow, WindowBase,
          FIELDS(CurrentHeroInfoPreview, NextHeroInfoPreview, HeroListView, EmptyObj),
          ACTIONS(OnClickConfirm, OnClickExit));

namespace {

constexpr TextId kHeroLevel{10460};

HeroTrainManager& Heroes() { return *GameDocument::Instance()->HeroTrainManager; }

}  // namespace

// ---- A hero row

void DispatchSelectHeroItemView::SetData(const std::any& data, Ref<ListView> listView) {
  BaseListViewItem::SetData(data, listView);
  const auto hero = DataAs<Ptr<Hero>>(data);
  if (!hero || !*hero) {
    _hero = {};
    return;
  }
  _hero = *hero;
  node->SetName(Format("{0}", _hero->Id()));
  HeroIcon->SetSprite(UIUtils::GetHeroHeadIcon(_hero->Id()));
  if (const auto row = _hero->staticData())
    HeroIconBg->SetSprite(UIUtils::GetItemIconBgByQuatity(row->Grade, UIUtils::ItemIconType::Hero));
  HeroLv->SetText(FormatText(kHeroLevel, _hero->dynamicData()->Level));
  HeroName->SetText(_hero->NameWithColor());
  HighLight->SetActive(_hero->Id() == SelectedHeroId);
}

// Only writes the shared id; the loop in Show picks it up on its next pass, updates the preview
// and refreshes the rows.
void DispatchSelectHeroItemView::OnHeroClicked() {
  if (_hero) SelectedHeroId = _hero->Id();
}

// ---- The picker

Task<int> HeroSelectToDispatchWindow::Show(Ptr<BuildingData> buildingData) {
  _choosing = true;
  _allowExit = false;
  _confirmHeroId = 0;
  _buildingData = buildingData;
  // The selection is static and outlives the window, so the last choice must be cleared before the
  // loop reads it.
  DispatchSelectHeroItemView::SelectedHeroId = 0;
  CurrentHeroInfoPreview->SetBuildingData(buildingData, false);
  // Same building in both blocks, but true makes this one compute the bonus from the selected
  // hero.
  NextHeroInfoPreview->SetBuildingData(buildingData, true);
  const auto posted = buildingData->GeneralId >= 1 ? Heroes().GetHeroById(buildingData->GeneralId) : Ptr<Hero>();
  if (posted) {
    CurrentHeroInfoPreview->UpdateHero(posted);
  } else {
    CurrentHeroInfoPreview->Clear();
  }
  NextHeroInfoPreview->Clear();
  ShowHeroList();
  while (!_allowExit) {
    const int selected = DispatchSelectHeroItemView::SelectedHeroId;
    // With hero 12 previewed and 15 tapped, this pass switches to 15 and the next finds them equal
    // and redraws nothing.
    if (selected != NextHeroInfoPreview->CurHeroId()) {
      NextHeroInfoPreview->UpdateHero(selected != 0 ? Heroes().GetHeroById(selected) : Ptr<Hero>());
      HeroListView->RefreshAllItems();
    }
    // Hands control back each frame; without it the loop would never let a click through to end
    // it.
    co_await NextFrame(this);
  }
  _choosing = false;
  co_return _confirmHeroId;
}

List<Ptr<Hero>> HeroSelectToDispatchWindow::IdleHeroes(int prefer) {
  List<Ptr<Hero>> idle;
  for (const auto& hero : Heroes().heroList) {
    if (hero->dynamicData() && hero->dynamicData()->State == HeroState::Idle) idle.push_back(hero);
  }
  SortByDescending(idle,
                   [prefer](const Ptr<Hero>& hero) { return hero->GetCurrAttrVal(static_cast<propKey>(prefer)); });
  return idle;
}

void HeroSelectToDispatchWindow::ShowHeroList() {
  const auto row = ToBuildingConfigDefine(_buildingData->BuildingType);
  // Without a configuration row the sort falls back to attribute 0.
  const auto heroes = IdleHeroes(row ? row->Prefer : 0);
  EmptyObj->SetActive(heroes.empty());
  HeroListView->UpdateList(heroes);
}

void HeroSelectToDispatchWindow::OnClickConfirm() {
  if (!_choosing) {
    FinishWindow();
    return;
  }
  // Confirming with nothing selected yields 0, which the caller treats as no choice.
  _confirmHeroId = DispatchSelectHeroItemView::SelectedHeroId;
  _allowExit = true;
}

void HeroSelectToDispatchWindow::OnClickExit() {
  // Opened with no choice waiting for it (its building gone with a reload), nothing else would close it.
  if (!_choosing) {
    FinishWindow();
    return;
  }
  // Leaving drops the selection, even while a hero is highlighted.
  _confirmHeroId = 0;
  _allowExit = true;
}

Task<int> UIUtils::ShowSelectHeroWindowsForDispatch(Ptr<BuildingData> buildingData) {
  const auto picker = UIManager::Instance().OpenWindowReturnWin<HeroSelectToDispatchWindow>(kPopUp);
  if (!picker) co_return 0;
  const int heroId = co_await picker->Show(std::move(buildingData));
  // Tested again because the window may have gone during the wait.
  if (picker) picker->FinishWindow();
  co_return heroId;
}

}  // namespace game

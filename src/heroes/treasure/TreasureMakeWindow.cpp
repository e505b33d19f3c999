/*
 * Lists the divine weapons that can be forged, shows the picked one with its costs and sources,
 * and plays the forging once the request succeeds. The recipes are built once and shared by later
 * openings of the window; a refresh sorts a copy of them for the current hero and keeps the
 * selection. A click on a row sets the window's selected id, which rows read back when they are
 * given their data. Item and resource changes lead to a refresh, because readiness depends on what
 * is owned. Forging holds back item tips and covers the window until the reveal has ended.
 */
#include "heroes/treasure/TreasureMakeWindow.h"

#include <algorithm>

#include "assets/AC_UI.h"
#include "assets/AudioManagerExtension.h"
#include "common/flow/ViewWaits.h"
#include "common/formula/Met.h"
#include "common/formula/VoidLisp.h"
#include "common/pool/MaterialPool.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/items/Equipment.h"
#include "config/items/Items.h"
#include "config/player/Bonuses.h"
#include "config/store/RowTexts.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/canvas/Image.h"
#include "engine/core/ScopeExit.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "heroes/model/HeroTrainManager.h"
#include "heroes/treasure/EquipOnlyCatchData.h"
#include "heroes/treasure/Hero2treasureView.h"
#include "heroes/treasure/TreasureInfoView.h"
#include "items/ItemManager.h"
#include "items/blacksmith/BlackSmithManager.h"
#include "items/window/ItemDetailWindow.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "ui/effects/UISpecialEffect.h"
#include "ui/framework/CoverWhile.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/items/ItemShowView.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(TreasureMakeListItem, BaseListViewItem, FIELDS(selectObj, normalObj, icon, name, win), OPTIONAL(OkEffect),
          ACTIONS(OnClick));
COMPONENT(TreasureMakeAnimation, Component, OPTIONAL(particular), ACTIONS(OnSpark, OnFinish));
COMPONENT(TreasureMakeWindow, WindowBase,
          FIELDS(icon, nameText, colorText, leftListView, infoView, costList, gotos, itemBgEffct, makeAnimator,
                 makeSucImg, Mask),
          OPTIONAL(effect, aniTime), ACTIONS(OnMakeClicked, OnClose));

namespace {

constexpr TextId kTooFewMaterials{11541};
constexpr float kForgeSeconds = 3, kRevealSeconds = 0.35f, kRevealScale = 8;

// Unset until GetToMakeList first runs. The recipes in it keep their parsed cost and weapon entry,
// so these outlive the window.
Resettable<std::optional<OrderedMap<int, Ptr<TreasureListViewData>>>> _cathList;

void SetIconSprite(const Ref<Image>& image, const ItemDefine& row) {
  if (AC_UI::IsIn_AC_UI(row.IconName)) image->SetSprite(AC_UI::GetAssetFromUI<Sprite>(row.IconName));
}

// -1, 0 or 1, with true first.
int TrueFirst(bool a, bool b) { return a == b ? 0 : a ? -1 : 1; }

}  // namespace

// ---- A recipe

void TreasureListViewData::SetItem(Maybe<const ItemDefine> row) {
  _item = row;
  // Cleared before the return, so a missing row or unreadable Data leaves no heroes from an
  // earlier item.
  heros.clear();
  if (!row) return;
  const auto pieces = Split(row->Data, ',');
  if (const auto treasure = pieces.empty() ? std::nullopt : TryParseInt(pieces[0])) {
    heros = Hero2treasureView::GetHeroListOfTreasure(*treasure);
  }
}

const List<ParseExcelStringTool::Paras>& TreasureListViewData::GetCost() {
  if (!_cost) _cost = ParseExcelStringTool::ParseItemStrToListParas(def->Items);
  return *_cost;
}

bool TreasureListViewData::CanMake() {
  // Counts what is owned on each call and keeps no result, since stocks change. For a cost of 20,
  // 20 owned is enough and 19 is not; a recipe without costs passes.
  return std::ranges::all_of(GetCost(), [](const auto& pair) {
    return pair.val <= static_cast<float>(UIUtils::GetItemNumByConfigId(pair.key));
  });
}

Ptr<EquipOnlyCatchData> TreasureListViewData::GetTresureData() {
  if (!_data && _item) _data = Hero2treasureView::GetData(*_item);
  return _data;
}

bool TreasureListViewData::HasHero() const {
  const auto& roster = *GameDocument::Instance()->HeroTrainManager;
  return std::ranges::any_of(heros, [&](int hero) { return static_cast<bool>(roster.GetHeroById(hero)); });
}

bool TreasureListViewData::IsHero(int hero) const { return heros.Contains(hero); }

// ---- A row

void TreasureMakeListItem::SetData(const std::any& data, Ref<ListView> listView) {
  BaseListViewItem::SetData(data, listView);
  // The value must hold a Ptr<TreasureListViewData>, as the lists built in Refresh do.
  _data = *DataAs<Ptr<TreasureListViewData>>(data);
  // The window owns the selection, so a row reused for another recipe still draws the right state.
  const bool selected = win && win->SelecedId() == _data->def->Id;
  selectObj->SetActive(selected);
  normalObj->SetActive(!selected);
  const auto made = _data->item();
  if (made) {
    SetIconSprite(icon, *made);
    name->SetText(ItemNameWithColor(made));
  }
  const bool ready = _data->CanMake();
  // Grey when a material is short. The pool belongs to the window, so the rows share it and
  // DoDisable can clear it for all of them.
  UISpecialEffectExtension::SetSaturation(icon, ready ? 1.f : 0.f, win ? win->matPool() : nullptr);
  if (OkEffect) OkEffect->SetActive(ready);
}

void TreasureMakeListItem::OnClick() {
  AudioManagerExtension::PlaySound(AC_Audio::Items::yeqian_qiehuan);
  if (win && _data) win->SetSelecedId(_data->def->Id);
}

// ---- The animation's events

void TreasureMakeAnimation::OnSpark() {
  AudioManagerExtension::PlaySound(AC_Audio::Items::wupin_tanchu);
  if (particular) {
    particular->Stop();
    particular->Play();
  }
}

void TreasureMakeAnimation::OnFinish() {}

// ---- The window

TreasureMakeWindow::~TreasureMakeWindow() = default;

MaterialPool* TreasureMakeWindow::matPool() {
  // Made on demand and dropped in DoDisable. Callers borrow the pointer and must not keep it past
  // that.
  if (!_matPool) _matPool = std::make_unique<MaterialPool>();
  return _matPool.get();
}

void TreasureMakeWindow::DoEnable() {
  WindowBase::DoEnable();
  // -1 means nothing is picked, which makes Refresh take the first row. The lines after it undo
  // what a forging cut short may have left visible.
  _selectedId = -1;
  makeSucImg->SetActive(false);
  icon->node->SetActive(true);
  makeAnimator->node->SetActive(false);
  itemBgEffct->SetActive(true);
  GameDocument::Instance()->ItemManager->OnItemChangeAction.Add(this, &TreasureMakeWindow::OnItemChange);
  // A lambda cannot be named again for removal, so DoDisable drops it by its owner with RemoveAll.
  GameDocument::Instance()->PlayerManager->resourceEvent.Add(this, [this](const auto&) { OnResChange(); });
}

void TreasureMakeWindow::DoDisable() {
  if (_matPool) _matPool->Clear();
  _matPool.reset();
  if (const auto document = GameDocument::Instance()) {
    if (document->ItemManager)
      document->ItemManager->OnItemChangeAction.Remove(this, &TreasureMakeWindow::OnItemChange);
    if (document->PlayerManager) document->PlayerManager->resourceEvent.RemoveAll(this);
  }
  // A forging cut short by closing would leave the gained items' tips held.
  UIUtils::ResumeItemTips();
  WindowBase::DoDisable();
}

void TreasureMakeWindow::OnUpdate() {
  // The list fills what the layout leaves it, known only once the window is laid out and again at each new shape of
  // the screen: rows that now fit are drawn.
  if (const float height = leftListView->node->Size().y; height != listHeight_) {
    listHeight_ = height;
    leftListView->SetScrollPercent(leftListView->ScrollPercent());
  }
}

void TreasureMakeWindow::Show(int hero) {
  heroId = hero;
  Refresh();
}

const OrderedMap<int, Ptr<TreasureListViewData>>& TreasureMakeWindow::GetToMakeList() {
  auto& list = *_cathList;
  if (list) return *list;
  list.emplace();
  for (const auto& row : TableLoader::Config().ItemMake()) {
    if (row->RightNow != 1) continue;
    auto data = New<TreasureListViewData>();
    data->def = row;
    data->SetItem(ToItemDefine(row->ItemId));
    list->Set(row->Id, data);
  }
  return *list;
}

void TreasureMakeWindow::Refresh() {
  // Sorting a copy leaves the shared recipes in table order, and the stable sort falls back on
  // that order for ties.
  auto shown = New<List<Ptr<TreasureListViewData>>>(GetToMakeList().Values());
  const int hero = heroId;
  std::ranges::stable_sort(*shown, [hero](const auto& x, const auto& y) {
    // The weights make the tests count in turn, as 10 + 1 cannot outweigh 100. Say x serves this
    // hero, but no owned hero, and lacks materials, while y serves another, owned hero and is
    // ready: -100 + 10 + 1 = -89, so x comes first.
    const int order = 100 * TrueFirst(x->IsHero(hero), y->IsHero(hero)) + 10 * TrueFirst(x->HasHero(), y->HasHero()) +
                      TrueFirst(x->CanMake(), y->CanMake());
    return order < 0;
  });
  _shown = shown;
  leftListView->UpdateList(_shown);
  if (_shown->empty()) return;
  // Keeps the pick while stocks change under an open window. After DoEnable it is -1, and the top
  // row is chosen.
  SetSelecedId(_selectedId >= 0 ? _selectedId : _shown->front()->def->Id);
}

void TreasureMakeWindow::SetSelecedId(int value) {
  // Set before the list is updated, since rows compare themselves with SelecedId.
  _selectedId = value;
  leftListView->UpdateList();
  ShowSelected();
}

void TreasureMakeWindow::ShowSelected() {
  const auto found = GetToMakeList().Find(_selectedId);
  if (!found) return;
  const auto& recipe = *found;
  const auto made = recipe->item();
  if (!made) return;
  const auto quality = ToItemQuatityDefine(made->Grade);
  nameText->SetText(
      Concat("<color=#", quality ? quality->Code : std::string("ffffff"), ">", ToLanguage(made->NameId), "</color>"));
  colorText->SetText("");
  SetIconSprite(icon, *made);
  if (const auto entry = recipe->GetTresureData()) infoView->Show(entry);

  const auto& cost = recipe->GetCost();
  for (int i = 0; i < costList.Count(); ++i) {
    const auto& slot = costList[i];
    // A slot past this recipe's materials would still show the last recipe's.
    slot->node->SetActive(i < cost.Count());
    if (i >= cost.Count()) continue;
    const auto& pair = cost[i];
    slot->SetConfigId(pair.key, 0, true);
    const int owned = UIUtils::GetItemNumByConfigId(pair.key);
    if (const auto label = slot->vItemName) {
      label->SetColor(Color{1, 1, 1, 1});
      // Green exactly when this material passes the test in CanMake: 15 owned of 20 is red, 20 of
      // 20 green.
      label->SetText(Concat("<color=", pair.val <= static_cast<float>(owned) ? "green" : "red", ">",
                            UIUtils::ResourceFormatByInt(owned), "/", UIUtils::ResourceFormat(pair.val), "</color>"));
    }
  }

  // All are hidden first, because the returns below must leave none from the last recipe when
  // there is no formula to show.
  for (const auto& view : gotos) view->node->SetActive(false);
  const std::string formula = ToLanguage(TextId{recipe->def->GotoId});
  if (IsWhiteSpace(formula)) return;
  VoidLisp lisp;
  const auto tree = lisp.GetTree(formula);
  if (!tree) return;
  // Each Met of the formula takes one view for as long as there are views: with three Mets and two
  // views, the first two are drawn.
  for (int i = 0; i < tree->Mets.Count() && i < gotos.Count(); ++i) {
    gotos[i]->node->SetActive(true);
    gotos[i]->Show(tree->Mets[i]);
  }
}

void TreasureMakeWindow::OnMakeClicked() {
  const auto found = GetToMakeList().Find(_selectedId);
  if (!found) return;
  // A greyed row can still be selected, so the click has to test the materials itself.
  if (!(*found)->CanMake()) {
    UIUtils::SimpleTips(ToLanguage(kTooFewMaterials), 0.6f, 1.2f);
    return;
  }
  Make(_selectedId);
}

Task<> TreasureMakeWindow::Make(int id) {
  const Ref<TreasureMakeWindow> self = this;
  // Paused before the request goes out, so that tips for the gained items do not come ahead of the
  // reveal.
  UIUtils::PauseItemTips(false);
  // The tips, the mask and the forging go back however this ends: done, refused, or dropped with a wait of the window.
  const engine::ScopeExit ended([self] {
    UIUtils::ResumeItemTips();
    if (self) self->_forging = false;
  });
  const bool made = co_await GameDocument::Instance()->BlackSmithManager->MakeEquip(id, false);
  // Either the window is gone or the request failed. The window's look has not changed yet, so
  // only the scope exit above has work to do.
  if (!self || !made) co_return;
  _forging = true;
  // Held by scope: the cover ends at whichever co_return below is taken, or when the reveal is
  // over.
  const CoverWhile cover(Mask);
  itemBgEffct->SetActive(false);
  icon->node->SetActive(false);
  makeAnimator->node->SetActive(true);
  if (const auto animation = makeAnimator->node->Get<TreasureMakeAnimation>(); animation && animation->particular) {
    animation->particular->Stop();
  }
  makeAnimator->SetBool("play", true);
  co_await WaitForSeconds(this, kForgeSeconds);
  if (!self) co_return;

  makeAnimator->SetBool("play", false);
  makeAnimator->node->SetActive(false);
  icon->node->SetActive(true);
  if (effect) effect->Play();
  makeSucImg->SetActive(true);
  icon->node->SetLocalScale(Vec3{kRevealScale, kRevealScale, kRevealScale});
  // Transparent, so the enlarged icon is not seen while the success image stands for aniTime.
  icon->SetColor(Color{1, 1, 1, 0});
  co_await WaitForSeconds(this, aniTime);
  if (!self) co_return;

  makeSucImg->SetActive(false);
  icon->node->SetLocalScale(Vec3{kRevealScale, kRevealScale, kRevealScale});
  icon->SetColor(Color{1, 1, 1, 0});
  AudioManagerExtension::PlaySound(AC_Audio::Items::duanzhao);
  itemBgEffct->SetActive(true);
  // Started and not awaited, so the shrink from 8 to 1 runs beside the fade for the same 0.35
  // seconds. Awaiting the fade keeps the mask and the paused tips in place until the reveal is
  // through.
  Tweens::Scale(icon->node, 1.f, kRevealSeconds).SetEase(Ease::InQuad);
  co_await Tweens::Fade(icon, 1, kRevealSeconds);
}

// A change of stock can alter both the order of the rows and the cost colours, so the whole window
// is refreshed. The selection survives this, and the picked weapon stays shown.
void TreasureMakeWindow::OnItemChange() { Refresh(); }

void TreasureMakeWindow::OnResChange() { Refresh(); }

void TreasureMakeWindow::OnClose() { FinishWindow(); }

}  // namespace game

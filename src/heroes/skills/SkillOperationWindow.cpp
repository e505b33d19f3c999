/*
 * Lists the owned skill books, to teach one to a hero or to compose two into a new one.
 * SkillOperationWindow turns the chosen tab into one of two panels and passes on the hero's id;
 * ShowCompose opens composing alone, without a hero. Both panels fill a pooled list from
 * SkillBooks(), and a tapped entry comes back through WireTap to become the choice. The choice is
 * held as list entries rather than books, so it relies on the pool giving the entries out in the
 * same places. After a successful request the panel drops its choice and redraws from the current
 * items.
 */
#include "heroes/skills/SkillOperationWindow.h"

#include <algorithm>

#include "assets/AudioManagerExtension.h"
#include "common/pool/GameObjectPool.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/text/Strings.h"
#include "config/heroes/Skills.h"
#include "config/items/Items.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroTrainManager.h"
#include "heroes/skills/SkillUIItem.h"
#include "items/ItemManager.h"
#include "items/model/ItemBase.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "protocol/MessageHub.h"
#include "protocol/app/Session.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/items/Items.h"
#include "ui/helpers/Dialogs.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ToggleGroups.h"

namespace game {

COMPONENT(EquipSkillPanel, Component,
          FIELDS(skillItemMod, equipSkillItemPoolParent, scrollRect, skillUI, heroSkillScrollPanel, EmptyObj),
          OPTIONAL(poolName), ACTIONS(ChangeSkill));
COMPONENT(HeChengSkillPanel, Component,
          FIELDS(skillItemMod, HeChengSkillPoolParent, selectSkillUI, selectSkillUI_result, SucEffct, EmptyObj),
          OPTIONAL(poolName), ACTIONS(HeCheng, OnInputCellClick));
COMPONENT(SkillOperationWindow, WindowBase,
          FIELDS(mEquipSkillPanel, mHeChengSkillPanel, group, leftToggles, scrollView, tittle),
          OPTIONAL(scrollViewXoffset), ACTIONS(OnClose));

namespace {

constexpr TextId kChooseBook{11235}, kLearnt{11236}, kChooseTwo{11237}, kComposed{11238};
constexpr TextId kRateFormats[] = {TextId{14359}, TextId{14360}, TextId{14361}};
constexpr TextId kChooseTwoForRates{14362};
constexpr std::string_view kComposeTab = "0";
constexpr float kComposeListWidth = 512;

// Null when no such hero is found, so the panels test the result before drawing.
Ptr<Hero> OwnedHero(int heroId) { return GameDocument::Instance()->HeroTrainManager->GetHeroById(heroId); }

// A book's Data holds the id of the skill it teaches, as text. A book without a config row, or
// with text that is no number, gives 0.
int TaughtSkillId(const ItemBase& book) {
  const auto row = book.GetItemDefine();
  return row ? TryParseInt(row->Data).value_or(0) : 0;
}

// Reads the book the entry holds at this moment, so the answer changes when a pooled entry is
// filled with another one. 0 stands for no entry, no book or no config row.
int ConfigId(const Ref<SkillUIItem>& entry) {
  const auto row = entry && entry->itemBase ? entry->itemBase->GetItemDefine() : nullptr;
  return row ? row->Id : 0;
}

void Tip(TextId id) { UIUtils::SimpleTips(ToLanguage(id), 0.6f, 1.2f); }

// The entry's tap goes to its panel with the entry itself.
template <class Panel>
void WireTap(const Ref<SkillUIItem>& entry, Panel* panel, void (Panel::*handler)(Ref<SkillUIItem>)) {
  const auto button = entry->node->Get<Button>();
  if (!button) return;
  // Entries are reused on each refresh. Without clearing, every redraw would add one more handler,
  // and a single tap would then choose and unchoose in turn.
  button->onClick.Clear();
  button->onClick.Add(panel, [panel, handler, entry] { (panel->*handler)(entry); });
}

}  // namespace

List<Ptr<ItemBase>> SkillBooks() {
  auto books = GameDocument::Instance()->ItemManager->GetItemsByItemType(ItemType::ItemSkill);
  // Higher grade first, and within a grade the higher item id. Grade and id pairs (2, 7), (3, 4),
  // (3, 9) come out as (3, 9), (3, 4), (2, 7). A book without a config row counts as grade 0.
  std::ranges::stable_sort(books, [](const Ptr<ItemBase>& a, const Ptr<ItemBase>& b) {
    const int gradeA = a->GetItemDefine() ? a->GetItemDefine()->Grade : 0;
    const int gradeB = b->GetItemDefine() ? b->GetItemDefine()->Grade : 0;
    return gradeA != gradeB ? gradeA > gradeB : a->id > b->id;
  });
  return books;
}

// ---- Learning

void EquipSkillPanel::OnCreate() { _pool = GameObjectPool::CreateSetActivePool(poolName); }

void EquipSkillPanel::OnDestroy() {
  // The pool sits on a node of its own, which has to be destroyed along with the panel. It is null
  // if OnCreate has not run.
  if (_pool) _pool->node->Destroy();
}

void EquipSkillPanel::Show(int heroId) {
  currHero = OwnedHero(heroId);
  // Returns before the panel is switched on, because Refresh reads the hero without testing it.
  if (!currHero) return;
  node->SetActive(true);
  Refresh();
}

void EquipSkillPanel::Refresh() {
  const int heroId = currHero->Id();
  const auto& slots = currHero->Skills();
  if (!slots.empty()) skillUI->ShowHeroSkill(slots[0], heroId, false);
  heroSkillScrollPanel->Set(currHero, false);
  const auto books = SkillBooks();
  EmptyObj->SetActive(books.empty());
  // Read before the pool refills the entries: afterwards selectedItem could already hold another
  // book, and the tick would land on that one.
  const int selected = ConfigId(selectedItem);
  skillUIItemList = _pool->ConstrainAndGetList<SkillUIItem>(
      skillItemMod, equipSkillItemPoolParent, books.Count(), [&](Ref<SkillUIItem> entry, int i) {
        entry->ShowItem(books[i], false);
        entry->ToggleIsOn(selected != 0 && selected == books[i]->GetItemDefine()->Id);
        const int taught = TaughtSkillId(*books[i]);
        // A book whose skill sits in one of the hero's slots is marked, and ToggleSelected then
        // refuses it, so the same skill can't be chosen twice.
        if (std::ranges::any_of(slots, [&](const Hero::Skill& slot) { return slot.skillId == taught; })) {
          entry->ShowEquipedSkillState();
        }
        WireTap(entry, this, &EquipSkillPanel::ToggleSelected);
      });
}

void EquipSkillPanel::ToggleSelected(Ref<SkillUIItem> skillUIItem) {
  if (!skillUIItem || skillUIItem->ShowsEquipedState()) return;
  AudioManagerExtension::PlaySound(AC_Audio::Items::jineng_gouxuan);
  selectedItem = skillUIItem;
  // The full redraw moves the tick, since the entries' toggles are set from selectedItem there.
  Refresh();
}

Task<> EquipSkillPanel::ChangeSkill() {
  if (!selectedItem || !selectedItem->itemBase) {
    Tip(kChooseBook);
    co_return;
  }
  // Taken before the wait, so that the hero can be looked up afresh after the reply.
  const int heroId = currHero->Id();
  // Sends the book's own item id, not the config id that the selection is compared by.
  const auto reply = co_await SendWithAwaiter<SC_OperState>(
      this, CS_HeroLearnSkill{.HeroId = heroId, .ItemId = selectedItem->itemBase->id}, true);
  // On failure the choice stays as it was, so the player can try again.
  if (!reply.IsSuccess() || reply.Result->State != 1) co_return;
  currHero = OwnedHero(heroId);
  // Dropped before the redraw, so that no book is ticked in the new list. The redraw is skipped if
  // the hero is no longer found, while the tip still appears.
  selectedItem = nullptr;
  if (currHero) Refresh();
  Tip(kLearnt);
  AudioManagerExtension::PlaySound(AC_Audio::Items::jineng_tihuan);
}

// ---- Composing

void HeChengSkillPanel::OnCreate() { _pool = GameObjectPool::CreateSetActivePool(poolName); }

void HeChengSkillPanel::OnDestroy() {
  if (_pool) _pool->node->Destroy();
}

void HeChengSkillPanel::Show(int heroId) {
  currHero = OwnedHero(heroId);
  selectSkillUI_result->ShowEmptySkill();
  if (!currHero) return;
  node->SetActive(true);
  Clear();
  Refresh();
}

// Composing works without a hero, as its request names just the two books. currHero is left
// unchanged here.
void HeChengSkillPanel::ShowWithNoHero() {
  selectSkillUI_result->ShowEmptySkill();
  node->SetActive(true);
  Clear();
  Refresh();
}

void HeChengSkillPanel::Clear() {
  // Emptied first because SetSkillPanel fills the input cells from this list; with nothing in it,
  // the rates fall back to the prompt to choose two books.
  selectedItemList.clear();
  selectSkillUI_result->ShowEmptySkill();
  for (const auto& cell : selectSkillUI) cell->ShowEmptySkill();
  SetSkillPanel();
}

void HeChengSkillPanel::Refresh() {
  const auto books = SkillBooks();
  EmptyObj->SetActive(books.empty());
  entries = _pool->ConstrainAndGetList<SkillUIItem>(skillItemMod, HeChengSkillPoolParent, books.Count(),
                                                    [&](Ref<SkillUIItem> entry, int i) {
                                                      entry->ShowItem(books[i], false);
                                                      WireTap(entry, this, &HeChengSkillPanel::OnSelected);
                                                    });
  // The choice holds the entries themselves, which the pool hands out again in the same places.
  for (const auto& chosen : selectedItemList) {
    if (chosen) chosen->ToggleIsOn(true);
  }
}

void HeChengSkillPanel::SetSkillPanel() {
  // All cells are emptied before the chosen books go in by order of choice, so a book taken out
  // leaves no trace in a later cell.
  for (const auto& cell : selectSkillUI) cell->ShowEmptySkill();
  for (int i = 0; i < selectedItemList.Count() && i < selectSkillUI.Count(); ++i) {
    if (selectedItemList[i] && selectedItemList[i]->itemBase) {
      selectSkillUI[i]->ShowItem(selectedItemList[i]->itemBase, true);
    }
  }
  // Comes last because the rates are worked out from the cells, not from selectedItemList.
  ShowRate();
}

// Found by node name, counting from 1: index 0 looks for "Rate1" under "Rates". Renaming those
// nodes makes this return null, and the callers then skip the text.
Ref<Text> HeChengSkillPanel::Rate(int index) const {
  const auto rates = node->FindDeep("Rates");
  const auto found = rates ? rates->Find(Format("Rate{0}", index + 1)) : nullptr;
  return found ? found->Get<Text>() : nullptr;
}

void HeChengSkillPanel::ShowRate() {
  // All three are blanked first, so each early return below leaves empty lines instead of the
  // rates of the former pair.
  for (int i = 0; i < 3; ++i) {
    if (const auto text = Rate(i)) text->SetText("");
  }
  const auto book = [&](int i) { return i < selectSkillUI.Count() ? selectSkillUI[i]->itemBase : nullptr; };
  if (!book(0) || !book(1)) {
    if (const auto text = Rate(0)) text->SetText(ToLanguage(kChooseTwoForRates));
    return;
  }
  const auto first = ToSkillConfig(TaughtSkillId(*book(0))), second = ToSkillConfig(TaughtSkillId(*book(1)));
  if (!first || !second) return;
  Maybe<const SkillEvolveDefine> evolve;
  for (const auto row : TableLoader::Config().SkillEvolve()) {
    // The order of the two books matters: qualities 3 and 2 do not match a row for 2 and 3. The
    // loop runs on after a match, so of several matching rows the last one counts.
    if (row->QualityOne == first->Quality && row->QualityTwo == second->Quality) evolve = row;
  }
  if (!evolve) return;
  const auto pairs = ParseExcelStringTool::GetIntVec2(evolve->Rate, ',', ':');
  if (!pairs) return;
  for (const auto& pair : *pairs) {
    // The first number picks the line and its format, the second is the value: (2, 30) writes 30
    // into the second format on "Rate2". Numbers outside 1 to 3 are skipped, which also keeps the
    // array index in range.
    if (pair.x < 1 || pair.x > 3) continue;
    if (const auto text = Rate(pair.x - 1)) {
      text->SetText(Replace(ToLanguage(kRateFormats[pair.x - 1]), "{0}", std::to_string(pair.y)));
    }
  }
}

void HeChengSkillPanel::OnSelected(Ref<SkillUIItem> entry) {
  AudioManagerExtension::PlaySound(AC_Audio::Items::jineng_gouxuan);
  const int id = ConfigId(entry);
  // Compared by config id, so a tap on another entry with the same id takes the chosen one out.
  // Two books of one config id can't both be chosen.
  const auto same = std::ranges::find_if(selectedItemList, [&](const auto& chosen) { return ConfigId(chosen) == id; });
  if (same != selectedItemList.end()) {
    selectedItemList.erase(same);
  } else if (selectedItemList.Count() < 2) {
    selectedItemList.push_back(entry);
  } else {
    // The new choice goes first, the former first moves second, the former second drops out.
    selectedItemList.insert(selectedItemList.begin(), entry);
    selectedItemList.erase(selectedItemList.begin() + 2);
  }
  Refresh();
  SetSkillPanel();
  // A changed choice makes the last composed book out of date, so the result cell is emptied.
  selectSkillUI_result->ShowEmptySkill();
}

void HeChengSkillPanel::SelectedItemClick(Ref<SkillUIItem> skillUIItem) {
  // Looks for this very entry, not its config id. The list's ticks are not redrawn here, which is
  // why OnInputCellClick refreshes afterwards.
  const auto found = std::ranges::find(selectedItemList, skillUIItem);
  if (found != selectedItemList.end()) selectedItemList.erase(found);
  SetSkillPanel();
}

void HeChengSkillPanel::OnInputCellClick(int index) {
  // Cells are filled in the list's order, so a cell's index is also the choice's index. A tap on
  // an unfilled cell falls outside the list and does nothing.
  if (index >= 0 && index < selectedItemList.Count()) {
    SelectedItemClick(selectedItemList[index]);
    Refresh();
  }
}

Task<> HeChengSkillPanel::HeCheng() {
  const auto book = [&](int i) { return i < selectSkillUI.Count() ? selectSkillUI[i]->itemBase : nullptr; };
  if (!book(0) || !book(1)) {
    Tip(kChooseTwo);
    co_return;
  }
  const auto reply = co_await SendWithAwaiter<SC_HeroSkillUp>(
      this, CS_HeroSkillUp{.ItemId1 = book(0)->id, .ItemId2 = book(1)->id}, true);
  // A refused or failed request leaves both chosen books in place.
  if (!reply.IsSuccess() || reply.Result->Result != 1) co_return;
  AudioManagerExtension::PlaySound(AC_Audio::Items::jineng_hecheng);
  // Switched off and on again so that the effect restarts even if it is still active from the
  // previous composing.
  SucEffct->SetActive(false);
  SucEffct->SetActive(true);
  // Must run before the new book is shown, because Clear empties the result cell too.
  Clear();
  Refresh();
  // The reply names the new book by model id, and the owned item is looked up by it. If none is
  // found the result cell stays empty, but the tip still comes.
  if (const auto made =
          GameDocument::Instance()->ItemManager->GetItemBaseByModelID(static_cast<int>(reply.Result->ItemId))) {
    selectSkillUI_result->ShowItem(made, true);
    if (selectSkillUI_result->go_select) selectSkillUI_result->go_select->SetActive(false);
    if (selectSkillUI_result->num) selectSkillUI_result->num->SetText("");
  }
  Tip(kComposed);
}

// ---- The window

void SkillOperationWindow::DoEnable() {
  WindowBase::DoEnable();
  // Set before Show is called on the window, since Show reaches the panels by way of this handler.
  group->OnSelect = {this, [this](std::string value) { OnToggleValChane(std::move(value)); }};
}

void SkillOperationWindow::DoDisable() {
  WindowBase::DoDisable();
  group->OnSelect = {};
}

void SkillOperationWindow::Show(int hero) {
  // Stored before the tab is selected, because OnToggleValChane passes heroId to the panel it
  // opens.
  heroId = hero;
  group->Select(1);
}

void SkillOperationWindow::OnToggleValChane(std::string indexTab) {
  // Only the value "0" means composing; any other value opens learning.
  if (indexTab == kComposeTab) {
    mEquipSkillPanel->node->SetActive(false);
    mHeChengSkillPanel->Show(heroId);
  } else {
    mEquipSkillPanel->Show(heroId);
    mHeChengSkillPanel->node->SetActive(false);
  }
}

void SkillOperationWindow::ShowCompose() {
  mEquipSkillPanel->node->SetActive(false);
  mHeChengSkillPanel->ShowWithNoHero();
  leftToggles->SetActive(false);
  scrollView->SetWidth(kComposeListWidth);
  Vec3 at = scrollView->Position();
  // The shift is relative to the present position, so this is for one call per window: with an
  // offset of 30, x goes from 100 to 70, and a second call would take it to 40.
  at.x -= scrollViewXoffset;
  scrollView->SetPosition(at);
  Vec3 title = tittle->Position();
  // Read after the list has moved, so the title lines up with its new place.
  title.x = scrollView->Position().x;
  tittle->SetPosition(title);
}

void SkillOperationWindow::OnClose() { FinishWindow(); }

}  // namespace game

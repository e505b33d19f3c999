/*
 * Lets the player choose which kind of soldier one hero of an army leads, and how many. The editor
 * lists the pool's soldiers of the open tab's type; the rows write the chosen kind and count into
 * the shared DrillGroundManager, and saving takes them from there, not from the rows. An edit is
 * taken up in the order seen in GoOnFromTheTeam: OpenUnitEdit on the group, the shared selection,
 * Init, then SetTab. It ends with Edit on a save or CloseUnitEdit otherwise, and editing_ keeps
 * the closing paths from undoing a save.
 */
#include "army/window/GeneralEdit.h"

#include <algorithm>

#include "army/ArmyFormation.h"
#include "army/DrillGroundManager.h"
#include "army/window/DrillGroundWindow.h"
#include "assets/AC_UI.h"
#include "city/troops/Soldier.h"
#include "common/formula/Met.h"
#include "common/formula/VoidLisp.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "config/app/Notices.h"
#include "config/army/Armies.h"
#include "config/heroes/Heroes.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/tasks/Waits.h"
#include "engine/text/InputField.h"
#include "engine/text/Text.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroTrainManager.h"
#include "network/GameDocument.h"
#include "protocol/army/Armies.h"
#include "protocol/heroes/Heroes.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Icons.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ModelContainers.h"
#include "ui/widgets/ModelStage.h"

namespace game {

COMPONENT(DrillGroundSoldierListItem, SoldierCountListItem, FIELDS(_troops, _onSelected, _notSelected, _input),
          OPTIONAL(SoldierTypes), ACTIONS(OnClick_SelectItem));
COMPONENT(GeneralEdit, WindowBase,
          FIELDS(_soldierList, _dao, _qiang, _gong, _qibing, _qixie, _troop, _info, _tab, heroTypeIcon,
                 heroDistanceTypeText, _renderTextureTool, layout),
          ACTIONS(OnClick_TabSwitch, OnClick_Save, OnClick_Close));

namespace {

constexpr TextId kLevel{10660}, kTroopLine{11106}, kBadTags{11067};
// Where the hero's figure stands for the editor, out of sight.
constexpr std::string_view kModelStage = "UnitModelStage";
// Its text lists each soldier trait as (number label sprite).
constexpr int kTraitsTip = 20305;
// Where the hint of a soldier row stands, in the row's own place: chosen, and not yet chosen.
constexpr Vec3 kHintChosen{0, -5, 0}, kHintWaiting{0, -40, 0};

// Holds the state that rows and editor share: the soldier pool, curSelectSoldier and
// curSelectSoldierCount. Neither pointer is checked, so the document must exist before a call.
DrillGroundManager& Army() { return *GameDocument::Instance()->DrillGroundManager; }

void SetSprite(const Ref<Image>& image, const std::string& name) {
  if (image) image->SetSprite(UIUtils::GetIconByString(name));
}

}  // namespace

// ---- Soldier rows

void DrillGroundSoldierListItem::Init(const std::any& entry) {
  SoldierCountListItem::Init(entry);
  if (!data || !data->soldInfo) return;
  // The handlers come off while the controls are written and go back on at the end, so a row that
  // is filled again does not collect a second handler on its input field.
  RemoveListeners();
  const int pool = data->soldInfo->num;
  // With 500 in the pool and a hero who leads 300 this gives 300; with 120 in the pool it gives
  // 120.
  maxCount = std::min(pool, data->maxCount);
  // The slider and the most shown run to the whole pool; the count chosen stops at what the hero leads.
  if (ui.slider) {
    ui.slider->SetMaxValue(static_cast<float>(pool));
    ui.slider->SetValueWithoutNotify(0);
  }
  if (ui.maxCount) ui.maxCount->SetText("/" + std::to_string(pool));
  const auto& army = Army();
  if (army.curSelectSoldier == data->soldInfo->soldierId) {
    // The stored count may exceed what this row now gives: 400 stored against a maxCount of 300
    // becomes 300, and FoldItem(true) writes the 300 back to the manager.
    seleteCount = std::min(army.curSelectSoldierCount, maxCount);
    FoldItem(true);
  } else {
    // A row not chosen keeps its full amount ready, but FoldItem(false) neither shows nor
    // publishes it.
    seleteCount = maxCount;
    FoldItem(false);
  }
  _troops->SetText(std::to_string(pool));
  if (const auto row = data->soldInfo->staticData()) {
    if (ui.name) ui.name->SetText(ToLanguage(row->NameId));
    if (ui.power) ui.power->SetText(fmt::format("{}", row->Power));
    SetSprite(ui.icon, row->HeadIcon);
    if (ui.iconBg) ui.iconBg->SetSprite(UIUtils::GetItemIconBgByQuatity(row->Quality, UIUtils::ItemIconType::Sold));
    ShowTags(*row);
  }
  AddListeners();
}

void DrillGroundSoldierListItem::AddListeners() {
  SoldierCountListItem::AddListeners();
  if (_input) _input->onValueChanged.Add(this, [this](const std::string& text) { OnInputChanged(text); });
}

void DrillGroundSoldierListItem::RemoveListeners() {
  SoldierCountListItem::RemoveListeners();
  // Clear drops every handler on the field, not just this row's.
  if (_input) _input->onValueChanged.Clear();
}

void DrillGroundSoldierListItem::OnInputChanged(const std::string& text) {
  // An emptied field counts as 0, so the player can delete the digits and type anew.
  const std::optional<int> typed = text.empty() ? std::optional<int>(0) : TryParseInt(text);
  // Digits past what an int holds are more than any row gives.
  int count = typed.value_or(maxCount);
  // With a maxCount of 300, typing 450 puts 300 back into the field. The text is set without
  // notifying, or this handler would run again from within itself.
  if (count > maxCount) {
    count = maxCount;
    if (_input) _input->SetTextWithoutNotify(std::to_string(count));
  }
  if (ui.slider) {
    ui.slider->SetValue(static_cast<float>(count));
  } else {
    OnClick_ChangeSoldier(count);
  }
}

// Reads the tip's text as a tree of triples and fills one slot per trait: the triple's number
// picks the entry, its second item is the label, its third the sprite. Bad data is logged and goes
// no further; slots filled before the error stay visible, and the rest stay hidden.
void DrillGroundSoldierListItem::ShowTags(const tables::SoldierDefine& soldier) {
  for (const auto& slot : SoldierTypes) slot->SetActive(false);
  if (soldier.SoldierType.empty()) return;
  try {
    const auto tip = TableLoaderExtension::ToTipDefine(kTraitsTip);
    if (!tip) throw StateError("no trait list");
    VoidLisp lisp;
    const Ptr<Met> tree = lisp.GetTree(ToLanguage(tip->ContentId));
    if (!tree || tree->Type != MetType::List) throw FormatError("the trait list is no list");
    for (size_t k = 0; k < soldier.SoldierType.size(); ++k) {
      Ptr<Met> entry;
      for (const Ptr<Met>& inner : tree->Mets) {
        // The search stops at the first match, so a malformed triple is noticed only when it
        // stands before the trait looked for.
        if (inner->Type != MetType::List || inner->Mets.size() < 3) throw FormatError("a trait is no list of three");
        if (static_cast<int32_t>(inner->Mets[0]->Num) == soldier.SoldierType[k]) {
          entry = inner;
          break;
        }
      }
      if (!entry) throw FormatError(Format("no trait {0}", soldier.SoldierType[k]));
      // Comes after the lookup, so the first trait beyond the slots must still be in the list,
      // though it is not shown.
      if (k >= SoldierTypes.size()) break;
      const Ref<Node> slot = SoldierTypes[k];
      slot->SetActive(true);
      slot->Child(0)->Get<Text>()->SetText(entry->Mets[1]->MetContent);
      slot->Child(1)->Get<Image>()->SetSprite(AC_UI::GetAssetFromUI<Sprite>(entry->Mets[2]->MetContent));
    }
  } catch (const std::exception& error) {
    Log::Error("{0}", Format(ToLanguage(kBadTags), soldier.Id));
    Log::Error("{0}", error.what());
  }
}

void DrillGroundSoldierListItem::FoldItem(bool isFold) {
  // True means chosen and opened out, despite the parameter's name. The flag is set first because
  // RefreshCountShow publishes nothing for a row that is not selected.
  selected = isFold;
  _onSelected->SetActive(isFold);
  // The hint steps up out of the way of the count controls, and is for a row not chosen yet.
  if (_notSelected) {
    _notSelected->SetLocalPosition(isFold ? kHintChosen : kHintWaiting);
    _notSelected->SetActive(!isFold);
  }
  if (isFold) RefreshCountShow();
}

void DrillGroundSoldierListItem::RefreshItem() {
  if (ui.count) ui.count->SetText(std::to_string(seleteCount));
  // Field and slider are written without notifying, so showing a count does not come back as a new
  // input.
  if (_input) _input->SetTextWithoutNotify(std::to_string(seleteCount));
  if (ui.slider) ui.slider->SetValueWithoutNotify(static_cast<float>(seleteCount));
}

void DrillGroundSoldierListItem::RefreshCountShow() {
  RefreshItem();
  // Only the chosen row may write the shared count; otherwise a row being refreshed would
  // overwrite the amount that a save takes.
  if (!selected) return;
  auto& army = Army();
  army.curSelectSoldierCount = seleteCount;
  if (const auto editor = UIManager::Instance().FindWindow<GeneralEdit>()) editor->RefreshSoldierCount(seleteCount);
}

void DrillGroundSoldierListItem::OnClick_SelectItem() {
  if (!data || !data->soldInfo) return;
  // One kind at a time: choosing this row closes the others.
  Army().curSelectSoldier = data->soldInfo->soldierId;
  if (mListView) {
    for (const auto& child : mListView->Root->Children()) {
      const auto row = child->Get<DrillGroundSoldierListItem>();
      // Rows that are switched off are passed over. FoldItem(false) leaves the shared selection
      // alone, so it still names this row.
      if (row && row.Get() != this && child->ActiveSelf()) row->FoldItem(false);
    }
  }
  // Tapping a row that is already chosen keeps its count, say 50 of 300; a newly chosen one starts
  // at the full 300.
  if (!selected) seleteCount = maxCount;
  FoldItem(true);
}

// ---- The editor

void GeneralEdit::Init(Ptr<Hero> data, Ptr<ArmyFormation> team) {
  hero = std::move(data);
  army = std::move(team);
  // From here on, closing or hiding the window must hand the group back through CloseUnitEdit,
  // unless a save clears the flag first.
  editing_ = true;
  if (const auto row = hero->staticData()) {
    _dao->SetText(row->Dao);
    _qiang->SetText(row->Qiang);
    _gong->SetText(row->Gong);
    _qibing->SetText(row->Qibing);
    _qixie->SetText(row->Qixie);
    SetSprite(heroTypeIcon, Hero::GetHeroTypeSprite(*row));
    heroDistanceTypeText->SetText(Hero::GetHeroTypeString(*row));
  }
  // Takes the count from the manager, so the shared selection has to be set before Init.
  RefreshSoldierCount(Army().curSelectSoldierCount);
  _info->SetText(fmt::format("{}  <b><size=16>{}{}</size></b>", hero->NameWithColor(), hero->dynamicData()->Level,
                             ToLanguage(kLevel)));
  SetHeroModel();
}

int GeneralEdit::TypeInPool(int soldierId) {
  for (const auto& entry : Army().soldiers) {
    if (entry->soldierId != soldierId) continue;
    if (const auto row = entry->staticData()) return row->Type;
  }
  // A kind that is not in the pool, or has no table row, falls back to type 1, so SetTab still
  // gets a usable index.
  return 1;
}

// Compares the army by identity: another object with the same content does not count as being
// edited.
bool GeneralEdit::IsEditing(const ArmyFormation& team) const { return editing_ && hero && army.Get() == &team; }

void GeneralEdit::PauseEdit() {
  // Leaves editing_ set, so ReadThePool or GoOnFromTheTeam can open the group again and carry on.
  if (editing_ && army && hero) army->CloseUnitEdit(*hero);
}

void GeneralEdit::GoOnFromTheTeam() {
  if (!editing_ || !army || !hero) return;
  if (!army->Contain(hero->Id())) {
    // The hero has left the army, so there is no group to close; clearing the flag first makes
    // DoDisable skip CloseUnitEdit.
    editing_ = false;
    Close();
    return;
  }
  const auto group = army->OpenUnitEdit(*hero);
  auto& pool = Army();
  pool.curSelectSoldier = group->SoldId;
  pool.curSelectSoldierCount = group->SoldNum;
  // Init takes its arguments by value, so handing it the editor's own members is fine although it
  // moves into them.
  Init(hero, army);
  // Types count from 1 and SetTab from 0: type 3 gives index 2, which finds the tab named "3".
  SetTab(TypeInPool(group->SoldId) - 1);
}

void GeneralEdit::ReadThePool() {
  if (!editing_ || !army || !hero) return;
  // Unlike GoOnFromTheTeam, this keeps the shared selection as the player left it and only lists
  // the open tab again.
  army->OpenUnitEdit(*hero);
  for (const auto& tab : _tab->Children()) {
    const auto toggle = tab->Get<Toggle>();
    if (!toggle || !toggle->IsOn()) continue;
    if (const auto type = TryParseInt(tab->Name())) RefreshSoldierWindow(*type);
  }
}

void GeneralEdit::SetHeroModel() {
  const auto row = hero ? hero->staticData() : nullptr;
  if (row && !row->Model.empty()) _renderTextureTool->SetModelAsync(row->Model, 1, true, false);
}

void GeneralEdit::OnHeroChange(Ptr<Hero> changed) {
  if (!hero || !changed || changed->Id() != hero->Id()) return;
  // Remembered before the hero is replaced, to tell below whether the limit moved.
  const int troop = hero->dynamicData()->Troop;
  // The editor's copy keeps the state that the drill ground gave it; the rest is the roster's.
  auto copy = changed->dynamicData()->Clone();
  // Set on a clone, so the roster's own hero keeps its state.
  copy->State = hero->dynamicData()->State;
  hero = New<Hero>(copy);
  _info->SetText(fmt::format("{}  <b><size=16>{}{}</size></b>", hero->NameWithColor(), hero->dynamicData()->Level,
                             ToLanguage(kLevel)));
  RefreshSoldierCount(Army().curSelectSoldierCount);
  // The rows took their limit from Troop when they were built, so only a change of it calls for a
  // new list.
  if (hero->dynamicData()->Troop == troop) return;
  for (const auto& tab : _tab->Children()) {
    const auto toggle = tab->Get<Toggle>();
    if (toggle && toggle->IsOn()) {
      if (const auto type = TryParseInt(tab->Name())) RefreshSoldierWindow(*type);
    }
  }
}

void GeneralEdit::RefreshSoldierCount(int count) {
  _troop->SetText(FormatText(kTroopLine, count, hero ? hero->dynamicData()->Troop : 0));
}

void GeneralEdit::SetTab(int index) {
  const auto tab = _tab->Find(std::to_string(index + 1));
  const auto toggle = tab ? tab->Get<Toggle>() : Ref<Toggle>{};
  if (!toggle) return;
  // Switched on without notifying; the list is then filled directly, and only once.
  toggle->SetOnWithoutNotify(true);
  RefreshSoldierWindow(index + 1);
}

void GeneralEdit::OnClick_TabSwitch(int type) {
  const auto tab = _tab->Find(std::to_string(type));
  // A tab that has just gone off is ignored, so a switch between two tabs lists only the one now
  // on.
  if (tab && tab->Get<Toggle>() && tab->Get<Toggle>()->IsOn()) RefreshSoldierWindow(type);
}

void GeneralEdit::RefreshSoldierWindow(int type) {
  List<Ptr<SoldierCountItemData>> rows;
  for (const auto& entry : Army().soldiers) {
    const auto row = entry->staticData();
    // Kinds with none left in the pool get no row.
    if (!row || row->Type != type || entry->num <= 0) continue;
    auto datum = New<SoldierCountItemData>();
    datum->soldInfo = entry;
    datum->maxCount = hero ? hero->dynamicData()->Troop : 0;
    rows.push_back(datum);
  }
  // Highest id first: 101, 203, 150 are listed as 203, 150, 101.
  std::ranges::stable_sort(
      rows, [](const auto& a, const auto& b) { return a->soldInfo->soldierId > b->soldInfo->soldierId; });
  _soldierList->UpdateList(rows);
}

void GeneralEdit::TeamEdit(Hero& data) {
  if (army) army->Edit(data, Army().curSelectSoldier, Army().curSelectSoldierCount);
}

void GeneralEdit::OnClick_Save() {
  if (hero) TeamEdit(*hero);
  // Cleared before Close, or DoDisable would call CloseUnitEdit on the group just saved.
  editing_ = false;
  if (const auto drill = UIManager::Instance().FindWindow<DrillGroundWindow>()) drill->RefreshTeam();
  Close();
}

void GeneralEdit::OnClick_Close() {
  if (army && hero && editing_) army->CloseUnitEdit(*hero);
  editing_ = false;
  Close();
}

void GeneralEdit::Close() {
  for (const auto& tab : _tab->Children()) {
    if (const auto toggle = tab->Get<Toggle>()) toggle->SetOnWithoutNotify(false);
  }
  FinishWindow();
}

void GeneralEdit::OnAwake() {
  WindowBase::OnAwake();
  stage_ = OpenModelStage(kModelStage, _renderTextureTool);
}

void GeneralEdit::OnDestroy() {
  // The stage was opened by this window in OnAwake and goes with it.
  if (stage_) stage_->Destroy();
  WindowBase::OnDestroy();
}

void GeneralEdit::DoEnable() {
  WindowBase::DoEnable();
  // The hero is followed while the editor shows; shown again, it reads what changed while it was hidden.
  const auto roster = GameDocument::Instance()->HeroTrainManager;
  roster->oneHeroEvent.Add(this, &GeneralEdit::OnHeroChange);
  // The roster may no longer have the hero; OnHeroChange ignores a null.
  if (hero) OnHeroChange(roster->GetHeroById(hero->Id()));
  for (const auto& child : _tab->Children()) {
    // Every tab starts off, so a SetTab made before the window is enabled would be lost.
    if (const auto toggle = child->Get<Toggle>()) toggle->SetOnWithoutNotify(false);
  }
  layout->SetEnabled(false);
  EnableLayoutNextFrame();
}

Task<> GeneralEdit::EnableLayoutNextFrame() {
  co_await NextFrame(this);
  // The layout may be gone after the frame's wait, hence the check.
  if (layout) layout->SetEnabled(true);
}

void GeneralEdit::DoDisable() {
  // Closed by any other means, the group keeps the soldiers it had, so none counts twice. Read again, the edit goes on.
  if (!IsReadingAgain()) {
    if (editing_ && army && hero) army->CloseUnitEdit(*hero);
    editing_ = false;
  }
  // Document and roster are checked here, unlike in DoEnable, so the window can still be disabled
  // once they are gone.
  if (const auto document = GameDocument::Instance(); document && document->HeroTrainManager) {
    document->HeroTrainManager->oneHeroEvent.Remove(this, &GeneralEdit::OnHeroChange);
  }
  WindowBase::DoDisable();
}

}  // namespace game

/*
 * Runs the panels through which a player donates resources, items, soldiers and heroes to the
 * defence, together with the stage text, the wall bar and the records beside them. A panel's
 * `Show` stores the server's data, sets its donation type and fills a grid; changes in the rows
 * then travel up through callbacks, and the panel adds up honour and defence afresh and passes
 * both to its owner. Submitting collects the chosen ids and amounts and hands them to
 * `ForeignMnager::Donate`. The config rules that price a donation are found by event, type and
 * kind, level or grade, so the data and the type must be set before a grid is filled.
 */
#include "pve/invasion/ForeignPanels.h"

#include <cmath>

#include "city/troops/Soldier.h"
#include "city/troops/SoldierManager.h"
#include "common/containers/Sort.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/time/DateTimeUtils.h"
#include "common/value/Numbers.h"
#include "config/app/Notices.h"
#include "config/army/Armies.h"
#include "config/events/Invasion.h"
#include "config/heroes/Heroes.h"
#include "config/items/Items.h"
#include "config/store/ConfigFacade.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/InputField.h"
#include "engine/text/Text.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroTrainManager.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "protocol/events/Invasion.h"
#include "protocol/heroes/Heroes.h"
#include "pve/invasion/ForeignMnager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/items/ItemShowView.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ColorUtils.h"
#include "ui/widgets/TextEffects.h"
#include "ui/widgets/UISelectGroup.h"

namespace game {

// Members named under OPTIONAL in these registrations are tested for null before use below; those
// under FIELDS are used untested. Moving a name from one list to the other means adding or
// dropping the tests as well.
COMPONENT(ForeignInput, Component, FIELDS(input, showTxt, addTxt, reduceTxt, addBtn, reduceBtn));
COMPONENT(ForeignItemBase, UIGridItemBase, FIELDS(input, iconImage, nameTxt, OwnTxt), OPTIONAL(BgImage, item));
COMPONENT(ForeignBasePanel, Component, FIELDS(gridCount, submitBtn, btnSelect), OPTIONAL(noObj, noObjTxt));
COMPONENT(ForeignResPanel, ForeignBasePanel);
COMPONENT(ForeignItemPanel, ForeignBasePanel);
COMPONENT(ForeignSoldierPanel, ForeignBasePanel);
COMPONENT(ForeignHeroPanel, ForeignBasePanel, FIELDS(currentCount));
COMPONENT(ForeignHeroItem, UIGridItemBase, FIELDS(iconImg, bgImg, selectImg, nameTxt, timeTxt, select, toggle));
COMPONENT(ForeignLeftPanel, Component, FIELDS(nameTxt, titleTxt, descTxt, iconImg));
COMPONENT(ForeignWallLevel, UIGridItemBase, FIELDS(levelTxt, lineObj));
COMPONENT(ForeignWallSlider, Component, FIELDS(slider, sliderAddImg, defenceNum, defenceAdd, defenceTotal, levelGrid));
COMPONENT(ForeignRecordItem, UIGridItemBase, FIELDS(content, date), OPTIONAL(background));

namespace {

constexpr TextId kNothingChosen{11348};
constexpr TextId kNoHeroes{11351};
constexpr TextId kTooManyHeroes{11352};
constexpr TextId kNoSoldiers{11354};
constexpr TextId kStageEnded{11358};
constexpr TextId kStageEndsIn{11359};

// In milliseconds, the unit of the end times it is compared with.
int64_t ServerNow() { return ServerConnector::GameSvrTime().ClientTimeMillisecond(); }

Ref<ForeignMnager> Manager() {
  const Ref<GameDocument> document = GameDocument::Instance();
  return document && document->ForeignMnager ? document->ForeignMnager : nullptr;
}

void Tip(TextId id) { UIUtils::SimpleTips(ToLanguage(id)); }

std::string Colored(std::string_view text, Color color) { return ColorUtils::withColor(text, color); }

// A hero without dynamic data counts as not defending.
bool Defending(const Hero& hero) { return hero.dynamicData() && hero.dynamicData()->State == HeroState::Waididef; }

}  // namespace

// ---- The stepper

void ForeignInput::Show(int32_t amount, int32_t step, int32_t maximum, Action onChange) {
  // The step is also a divisor in `SetInputText`, so it must not fall below 1.
  minNum = std::max(1, step);
  maxNum = maximum;
  // Set ahead of `SetInputText`, which reports a difference from this value. An amount that
  // already fits, such as 0, therefore causes no callback while a grid is still being filled.
  currentNum = amount;
  OnChange = std::move(onChange);
  addTxt->SetText("+" + UIUtils::ResourceFormat(step));
  reduceTxt->SetText("-" + UIUtils::ResourceFormat(step));
  SetInputText(std::min(amount, maximum));
}

// Rounds down to whole steps and keeps the result between 0 and the largest multiple within
// `maxNum`. With a step of 100 and a maximum of 250, 180 becomes 100, 999 becomes 200 and -100
// becomes 0. A maximum below one step leaves 0 as the sole choice.
void ForeignInput::SetInputText(int32_t n) {
  // Repeated here because `OnDisable` can arrive before `Show` has set a step.
  minNum = std::max(1, minNum);
  const int32_t before = currentNum;
  const int32_t top = minNum * (std::max(0, maxNum) / minNum);
  currentNum = std::clamp(minNum * (n / minNum), 0, top);
  // Written without notification, since `InputChange` would otherwise put the raw digits into the
  // display text.
  input->SetTextWithoutNotify(Format("{0}", currentNum));
  showTxt->SetText(UIUtils::ResourceFormat(currentNum));
  // Reports real changes alone: pressing add at the top or reduce at 0 stays silent.
  if (currentNum != before && OnChange) OnChange();
}

// The sum is formed as a double, so a large amount plus its step saturates instead of overflowing
// the integer; the clamp then brings it back into range.
void ForeignInput::Add() { SetInputText(SaturateCast<int32_t>(static_cast<double>(currentNum) + minNum)); }

void ForeignInput::Reduce() { SetInputText(SaturateCast<int32_t>(static_cast<double>(currentNum) - minNum)); }

void ForeignInput::Input(std::string text) {
  // Text that is no number, an empty field included, counts as 0.
  const double typed = TryParseDouble(text).value_or(0);
  // The saturating cast also takes the bottom end and not-a-number, which a cap from above alone lets overflow.
  SetInputText(SaturateCast<int32_t>(std::min(typed, 2147483647.0)));
}

// Mirrors the text while it is being typed; the amount itself changes when editing ends and
// `Input` rounds it.
void ForeignInput::InputChange(std::string text) { showTxt->SetText(text); }

void ForeignInput::OnEnable() {
  addBtn->onClick.Add(this, &ForeignInput::Add);
  reduceBtn->onClick.Add(this, &ForeignInput::Reduce);
  input->onEndEdit.Add(this, &ForeignInput::Input);
  input->onValueChanged.Add(this, &ForeignInput::InputChange);
}

void ForeignInput::OnDisable() {
  addBtn->onClick.Remove(this, &ForeignInput::Add);
  reduceBtn->onClick.Remove(this, &ForeignInput::Reduce);
  input->onEndEdit.Remove(this, &ForeignInput::Input);
  input->onValueChanged.Remove(this, &ForeignInput::InputChange);
  // The reset still reaches `OnChange` if an amount had been chosen, so the owner's totals drop
  // along with it.
  SetInputText(0);
}

// ---- A donation row

void ForeignItemBase::Show(Maybe<const WokouJXDefine> row, int32_t id, int32_t owned, Action onChange) {
  define = row;
  itemId = id;
  OnChange = std::move(onChange);
  // Starts at 0 with the rule's smallest amount as the step, or single units without a rule, and
  // cannot go past what the player owns.
  input->Show(0, row ? row->OperMin : 1, owned, {this, &ForeignItemBase::OnInputChange});
  // The soldier panel is the one that may pass no rule, so a missing rule is shown as a soldier.
  const int32_t type = row ? row->FuncType : static_cast<int32_t>(DonateType::Soldier);
  // Stays empty if the id has no config row; the name is then blanked while the icon is left as it
  // was.
  std::string name;
  if (type == static_cast<int32_t>(DonateType::Soldier)) {
    if (const auto soldier = ToSoldierDefine(id)) {
      iconImage->SetSprite(UIUtils::GetIconByString(soldier->IconName));
      name = ToLanguage(soldier->NameId);
      if (BgImage) BgImage->SetSprite(UIUtils::GetSoldierIconBgByConfig(*soldier));
    }
  } else {
    const auto itemRow = ToItemDefine(id);
    if (type == static_cast<int32_t>(DonateType::Item)) {
      if (itemRow && BgImage)
        BgImage->SetSprite(UIUtils::GetItemIconBgByQuatity(itemRow->Grade, UIUtils::ItemIconType::Item));
      if (item) item->SetConfigId(id, 0, true);
      // The item view takes the place of the plain background, so the two are not shown together.
      if (BgImage) BgImage->node->SetActive(!item);
    }
    if (itemRow) {
      iconImage->SetSprite(UIUtils::GetIconByString(itemRow->IconName));
      name = ToLanguage(itemRow->NameId);
    }
  }
  nameTxt->SetText(name);
  OwnTxt->SetText(UIUtils::ResourceFormat(owned));
}

int32_t ForeignItemBase::currentNum() const { return input->currentNum; }

// Pays for whole steps: 250 with a step of 100 and 3 per step gives 2 * 3 = 6. A step of 0 or less
// gives 0 instead of dividing by it, and a product too large for the integer saturates.
int32_t ForeignItemBase::Gain(int32_t amount, int32_t operMin, int32_t perUnit) {
  if (operMin <= 0) return 0;
  return SaturateCast<int32_t>(static_cast<double>(amount / operMin) * perUnit);
}

int32_t ForeignItemBase::currentHonor() const {
  // A row without a rule contributes nothing, whatever amount is chosen.
  return define ? Gain(currentNum(), define->OperMin, define->Prestige) : 0;
}

int32_t ForeignItemBase::currentDefence() const {
  return define ? Gain(currentNum(), define->OperMin, define->Defense) : 0;
}

void ForeignItemBase::OnInputChange() {
  if (OnChange) OnChange();
}

// ---- The donation panels

void ForeignBasePanel::Show(Ptr<SC_WKMainPanel> data, Callback<void(int32_t, int32_t)> onChange) {
  // Derived panels call this first, because filling the grid reads the event id from `foreignData`
  // through `WaidiId`.
  foreignData = std::move(data);
  OnChange = std::move(onChange);
}

int32_t ForeignBasePanel::WaidiId() const { return foreignData ? foreignData->WaidiId : 0; }

void ForeignBasePanel::OnEnable() { AddListener(); }

void ForeignBasePanel::OnDisable() { RemoveListener(); }

void ForeignBasePanel::AddListener() { submitBtn->onClick.Add(this, &ForeignBasePanel::OnSubmitClick); }

void ForeignBasePanel::RemoveListener() { submitBtn->onClick.Remove(this, &ForeignBasePanel::OnSubmitClick); }

void ForeignBasePanel::OnSubmitClick() { SubmitBtn(); }

// Adds up all rows again rather than applying a difference, so it can be called at any time and
// does not depend on which row changed.
void ForeignBasePanel::OnValueChange() {
  int32_t honour = 0, defence = 0;
  for (const auto& row : lists) {
    if (!row) continue;
    honour += row->currentHonor();
    defence += row->currentDefence();
  }
  if (OnChange) OnChange(honour, defence);
  // The button's look follows honour and not defence or amount: below 1 it takes state 2, so rows
  // without a rule do not switch it to state 1.
  btnSelect->Show(honour < 1 ? 2 : 1);
}

Task<> ForeignBasePanel::SubmitBtn() {
  List<Ptr<WKKeyValue>> datas;
  for (const auto& row : lists) {
    // Goes by amount, not by honour, so soldiers whose level has no rule are sent too.
    if (row && row->currentNum() >= 1) {
      datas.push_back(New<WKKeyValue>(WKKeyValue{.Id = row->currentItemId(), .Num = row->currentNum()}));
    }
  }
  // Nothing is requested for an empty choice. The hero panel has its own submit, which sends even
  // an empty list.
  if (datas.empty()) {
    Tip(kNothingChosen);
    co_return;
  }
  if (const Ref<ForeignMnager> manager = Manager()) co_await manager->Donate(WaidiId(), currentFunc, datas);
}

// Lists the config rows of this event and donation type; `currentFunc` must be set by then. An
// event without matching rows gives an empty grid and totals of 0.
void ForeignBasePanel::FillFromTable() {
  // Points into the config table instead of copying rows, so the table has to outlive the grid's
  // callback. The callback holds its own copy of this list.
  List<const WokouJXDefine*> rows;
  for (const auto& row : TableLoader::Config().WokouJX()) {
    if (row->Id == WaidiId() && row->FuncType == currentFunc) rows.push_back(row.Get());
  }
  // Emptied before the grid is filled, because the cell callback appends its row here.
  lists.clear();
  gridCount->SetCount(static_cast<int>(rows.size()), {this, [this, rows](Ref<UIGridItemBase> cell, int i) {
                                                        const Ref<ForeignItemBase> row = cell.As<ForeignItemBase>();
                                                        if (!row) return;
                                                        const WokouJXDefine* define = rows[i];
                                                        // `Kind` is the item id for resources and items
                                                        // alike, and also serves to look up the owned count.
                                                        row->Show(define, define->Kind,
                                                                  UIUtils::GetItemNumByConfigId(define->Kind),
                                                                  {this, &ForeignBasePanel::OnValueChange});
                                                        lists.push_back(row);
                                                      }});
  // Cells start at 0 and report nothing themselves, so the owner gets its first totals from this
  // call.
  OnValueChange();
}

void ForeignResPanel::Show(Ptr<SC_WKMainPanel> data, Callback<void(int32_t, int32_t)> onChange) {
  ForeignBasePanel::Show(std::move(data), std::move(onChange));
  currentFunc = static_cast<int32_t>(DonateType::Resource);
  if (noObj) noObj->SetActive(false);
  FillFromTable();
}

void ForeignItemPanel::Show(Ptr<SC_WKMainPanel> data, Callback<void(int32_t, int32_t)> onChange) {
  ForeignBasePanel::Show(std::move(data), std::move(onChange));
  currentFunc = static_cast<int32_t>(DonateType::Item);
  FillFromTable();
}

void ForeignItemPanel::OnValueChange() {
  ForeignBasePanel::OnValueChange();
  // Has to follow the base call, which sets the state from honour: while `CanFG` is 0, the button
  // stays in state 2 whatever is chosen.
  if (foreignData && foreignData->CanFG == 0) btnSelect->Show(2);
}

void ForeignSoldierPanel::Show(Ptr<SC_WKMainPanel> data, Callback<void(int32_t, int32_t)> onChange) {
  ForeignBasePanel::Show(std::move(data), std::move(onChange));
  currentFunc = static_cast<int32_t>(DonateType::Soldier);
  const Ref<GameDocument> document = GameDocument::Instance();
  // Without a document or soldier manager the list is empty, which shows the same notice as having
  // no idle soldiers.
  const List<Ptr<Soldier>> idle =
      document && document->SoldierManager ? document->SoldierManager->GetIdleSoldier() : List<Ptr<Soldier>>{};
  if (noObj) noObj->SetActive(idle.empty());
  if (noObjTxt) noObjTxt->SetText(ToLanguage(kNoSoldiers));
  lists.clear();
  gridCount->SetCount(static_cast<int>(idle.size()),
                      {this, [this, idle](Ref<UIGridItemBase> cell, int i) {
                         const Ref<ForeignItemBase> row = cell.As<ForeignItemBase>();
                         if (!row) return;
                         const Ptr<Soldier>& soldier = idle[i];
                         const auto level = soldier->staticData();
                         // A level without a rule adds nothing; the row still lists it.
                         const auto rule = level ? ToWokouJXDefine(WaidiId(), currentFunc, level->Level)
                                                 : Maybe<const WokouJXDefine>();
                         // The id sent on submission is the soldier id, while the rule was found
                         // by the soldier's level; the number held is the upper limit.
                         row->Show(rule, soldier->soldierId, soldier->num, {this, &ForeignBasePanel::OnValueChange});
                         lists.push_back(row);
                       }});
  OnValueChange();
}

// ---- Heroes

void ForeignHeroPanel::Show(Ptr<SC_WKMainPanel> data, Callback<void(int32_t, int32_t)> onChange) {
  ForeignBasePanel::Show(std::move(data), std::move(onChange));
  currentFunc = static_cast<int32_t>(DonateType::Hero);
  SetHeros();
}

void ForeignHeroPanel::AddListener() {
  ForeignBasePanel::AddListener();
  const Ref<GameDocument> document = GameDocument::Instance();
  // A changed hero rebuilds the whole list through `OnOneHero`, which also replaces the current
  // choice with the preselected hero.
  if (document && document->HeroTrainManager)
    document->HeroTrainManager->oneHeroEvent.Add(this, &ForeignHeroPanel::OnOneHero);
}

void ForeignHeroPanel::RemoveListener() {
  ForeignBasePanel::RemoveListener();
  const Ref<GameDocument> document = GameDocument::Instance();
  // Tested again because the document or the manager may be gone by the time the panel is
  // disabled.
  if (document && document->HeroTrainManager) {
    document->HeroTrainManager->oneHeroEvent.Remove(this, &ForeignHeroPanel::OnOneHero);
  }
}

void ForeignHeroPanel::OnOneHero(Ptr<Hero> /*hero*/) { SetHeros(); }

void ForeignHeroPanel::SetHeros() {
  const Ref<GameDocument> document = GameDocument::Instance();
  List<Ptr<Hero>> heroes;
  if (document && document->HeroTrainManager) {
    for (const auto& hero : document->HeroTrainManager->heroList) {
      if (!hero || !hero->dynamicData()) continue;
      const HeroState state = hero->dynamicData()->State;
      // Heroes already defending are listed beside the idle ones but cannot be chosen; other
      // states are left out.
      if (state == HeroState::Idle || state == HeroState::Waididef) heroes.push_back(hero);
    }
  }
  if (noObj) noObj->SetActive(heroes.empty());
  if (noObjTxt) noObjTxt->SetText(ToLanguage(kNoHeroes));
  // Heroes already sent count against the limit together with the ones being chosen.
  dispatchHeroCount = foreignData && foreignData->StageHP ? foreignData->StageHP->HeroNum : 0;
  const auto& conf = TableLoader::Config().WokouConf();
  // An empty config table gives a limit of 0, at which no hero can be chosen.
  max = conf.empty() ? 0 : conf.front()->HeroDefNumMax;
  currentCount->SetText(Format("{0}/{1}", dispatchHeroCount, max));
  // With nobody defending, the manager's order is kept. Otherwise defenders come first, then
  // higher combat power, then higher grade; the lower id settles a tie.
  if (std::ranges::any_of(heroes, [](const auto& hero) { return Defending(*hero); })) {
    StableSort(heroes, [](const Ptr<Hero>& a, const Ptr<Hero>& b) {
      if (Defending(*a) != Defending(*b)) return Defending(*a);
      const int powerA = a->GetCurrAttrVal(propKey::CombatPower), powerB = b->GetCurrAttrVal(propKey::CombatPower);
      if (powerA != powerB) return powerA > powerB;
      const int gradeA = a->staticData() ? a->staticData()->Grade : 0;
      const int gradeB = b->staticData() ? b->staticData()->Grade : 0;
      if (gradeA != gradeB) return gradeA > gradeB;
      return a->Id() < b->Id();
    });
  }
  // Cleared before the grid is filled, because the callback takes an empty choice as the sign that
  // no hero has been preselected.
  currentHero.clear();
  lists.clear();
  gridCount->SetCount(static_cast<int>(heroes.size()), {this, [this, heroes](Ref<UIGridItemBase> cell, int i) {
                                                          const Ref<ForeignHeroItem> row = cell.As<ForeignHeroItem>();
                                                          if (!row) return;
                                                          const Ptr<Hero>& hero = heroes[i];
                                                          const bool defending = Defending(*hero);
                                                          row->toggle->SetInteractable(!defending);
                                                          row->selectImg->node->SetActive(!defending);
                                                          row->Show(hero, {this, &ForeignHeroPanel::OnHeroChange});
                                                          // Turns on the first hero that is free, if there is
                                                          // room. With 2 of 5 sent, the first idle hero is
                                                          // chosen and later ones find the choice taken; with
                                                          // 5 of 5 sent, none is.
                                                          const bool preselect = dispatchHeroCount < max &&
                                                                                 currentHero.empty() && !defending;
                                                          if (preselect) currentHero.push_back(hero);
                                                          // Set without notification, as the hero is already
                                                          // in `currentHero` and the totals follow once after
                                                          // the grid is filled.
                                                          row->toggle->SetOnWithoutNotify(preselect);
                                                        }});
  CaculateValue();
}

void ForeignHeroPanel::CaculateValue() {
  // Depends on whether a hero is chosen, unlike the base panel, which goes by honour.
  btnSelect->Show(currentHero.empty() ? 2 : 1);
  int32_t honour = 0, defence = 0;
  for (const auto& hero : currentHero) {
    const auto grade = hero->staticData();
    const auto rule = grade ? ToWokouJXDefine(WaidiId(), currentFunc, grade->Grade) : Maybe<const WokouJXDefine>();
    // A hero whose grade has no rule adds no honour or defence but still counts in the number
    // shown.
    if (!rule) continue;
    honour += rule->Prestige;
    defence += rule->Defense;
  }
  const std::string added = currentHero.empty()
                                ? std::string()
                                : Colored(Format("+{0}", static_cast<int>(currentHero.size())), ColorUtils::GREEN);
  // With 2 sent, 1 chosen and a limit of 5 this reads "2+1/5", the "+1" in green; with none chosen
  // it reads "2/5".
  currentCount->SetText(Format("{0}{1}/{2}", dispatchHeroCount, added, max));
  if (OnChange) OnChange(honour, defence);
}

// Brings `currentHero` into line with the row's toggle. If the two already agree, just the totals
// are worked out again.
void ForeignHeroPanel::OnHeroChange(Ref<ForeignHeroItem> row) {
  if (!row || !row->hero) return;
  const auto chosen = std::ranges::find(currentHero, row->hero);
  if (row->toggle->IsOn() && chosen == currentHero.end()) {
    // With 3 sent, 2 chosen and a limit of 5, the sum is already 5 and a further hero is refused.
    if (static_cast<int32_t>(currentHero.size()) + dispatchHeroCount >= max) {
      // Switched back silently, since a notification would lead into this method again.
      row->toggle->SetOnWithoutNotify(false);
      Tip(kTooManyHeroes);
      return;
    }
    currentHero.push_back(row->hero);
  } else if (!row->toggle->IsOn() && chosen != currentHero.end()) {
    currentHero.erase(chosen);
  }
  CaculateValue();
}

Task<> ForeignHeroPanel::SubmitBtn() {
  // An empty choice is sent as it is: the server decides what it means.
  List<Ptr<WKKeyValue>> datas;
  // A hero is sent as its own id with a number of 1.
  for (const auto& hero : currentHero) datas.push_back(New<WKKeyValue>(WKKeyValue{.Id = hero->Id(), .Num = 1}));
  if (const Ref<ForeignMnager> manager = Manager()) {
    co_await manager->Donate(WaidiId(), static_cast<int32_t>(DonateType::Hero), datas);
  }
}

void ForeignHeroItem::Show(Ptr<Hero> shown, Callback<void(Ref<ForeignHeroItem>)> onChange) {
  hero = std::move(shown);
  OnValueChange = std::move(onChange);
  iconImg->SetSprite(UIUtils::GetHeroHeadIcon(hero->Id()));
  if (const auto row = hero->staticData()) {
    bgImg->SetSprite(UIUtils::GetItemIconBgByQuatity(row->Grade, UIUtils::ItemIconType::Hero));
  }
  nameTxt->SetText(hero->NameWithColor());
  const bool defending = Defending(*hero);
  select->SetActive(defending);
  timeTxt->node->SetActive(defending);
  // Comes last because it may hide the mark and the time again: an end time in the past, or 0 for
  // missing dynamic data, counts as over.
  SetTimeTxt(hero->dynamicData() ? hero->dynamicData()->StateTimeEnd : 0);
}

void ForeignHeroItem::SetTimeTxt(int64_t end) {
  const Ref<UITextTime> countDown = timeTxt->node->GetOrAdd<UITextTime>();
  if (ServerNow() >= end) {
    // The count-down lives on the text's node and is reused, so an earlier one must be stopped or
    // it could go on writing the old time.
    countDown->Stop();
    select->SetActive(false);
    timeTxt->node->SetActive(false);
    return;
  }
  countDown->SetTimeWithTarMilliTimestamp(
      end, {this, [this](int64_t remain) {
              // The remainder is in milliseconds: 65400 is shown as 65 seconds.
              timeTxt->SetText(UIUtils::ToTimespanFormatStrInShort(static_cast<int>(remain / 1000), false));
              if (remain < 1) {
                select->SetActive(false);
                timeTxt->node->SetActive(false);
              }
            }});
}

void ForeignHeroItem::Select(bool /*value*/) {
  // Passes the row instead of the value; `OnHeroChange` reads the state from the toggle itself.
  if (OnValueChange) OnValueChange(Ref<ForeignHeroItem>(this));
}

void ForeignHeroItem::OnEnable() { toggle->onValueChanged.Add(this, &ForeignHeroItem::Select); }

void ForeignHeroItem::OnDisable() { toggle->onValueChanged.Remove(this, &ForeignHeroItem::Select); }

// ---- The left column

void ForeignLeftPanel::Show(const Ptr<SC_WKMainPanel>& data) {
  if (!data) return;
  // If the event has no config row, the name and picture stay as they were, but the stage is still
  // updated.
  if (const auto row = ToWokouDefine(data->WaidiId)) {
    nameTxt->SetText(ToLanguage(row->NameId));
    iconImg->node->SetActive(true);
    iconImg->SetSprite(UIUtils::GetIconByString(row->BigPicture));
  }
  SetStage(data);
}

void ForeignLeftPanel::SetStage(const Ptr<SC_WKMainPanel>& data) {
  descTxt->SetText(GetStageDesc(data->Stage));
  const std::string name = Colored(GetStageName(data->Stage), ColorUtils::WHITE);
  const Ref<UITextTime> countDown = titleTxt->node->GetOrAdd<UITextTime>();
  // An ended stage gets its final text at once, after stopping any count-down left from an earlier
  // stage.
  if (ServerNow() >= data->StageEndTime) {
    countDown->Stop();
    titleTxt->SetText(FormatText(kStageEnded, name));
    return;
  }
  countDown->SetTimeWithTarMilliTimestamp(
      data->StageEndTime, {this, [this, name](int64_t remain) {
                             titleTxt->SetText(remain < 1 ? FormatText(kStageEnded, name)
                                                          : FormatText(kStageEndsIn, name,
                                                                       UIUtils::ToTimespanFormatStrInShort(
                                                                           static_cast<int>(remain / 1000), false)));
                           }});
}

// Stage numbers start at 0 and the tip constants at 1, so stage 3 uses `Stage4`. Stage 0 and any
// number outside 1 to 4 use `Stage1`; a missing tip row gives an empty text.
std::string ForeignLeftPanel::GetStageDesc(int32_t stage) {
  int32_t id = Stage1;
  switch (stage) {
    case 1: id = Stage2; break;
    case 2: id = Stage3; break;
    case 3: id = Stage4; break;
    case 4: id = Stage5; break;
    default: break;
  }
  const auto row = ToTipDefine(id);
  return row ? ToLanguage(row->ContentId) : std::string();
}

std::string ForeignLeftPanel::GetStageName(int32_t stage) {
  // The third stage is named by 11364: 11363 is not its name.
  static constexpr int32_t kNames[] = {11360, 11361, 11362, 11364, 11365};
  // Stage 3 gives 11364, while a number outside 0 to 4, such as 7, gives 11366 and does not fall
  // back to the first name as the description does.
  return ToLanguage(stage >= 0 && stage <= 4 ? kNames[stage] : 11366);
}

// ---- The wall bar

float ForeignWallSlider::Fill(double value, double maximum) {
  // Covers a missing config row, whose maximum is passed as 0, and keeps the division defined.
  // Otherwise 50 of 200 gives 0.25, and 250 of 200 is held at 1.
  if (maximum <= 0) return 0;
  return static_cast<float>(std::clamp(value / maximum, 0.0, 1.0));
}

void ForeignWallSlider::Show(int32_t id, int32_t current) {
  // Remembered for `SetSliderAdd`, which takes its maximum from here and so needs `Show` to have
  // run first.
  define = ToWokouDefine(id);
  const int32_t maximum = define ? define->Defense : 0;
  slider->SetFillAmount(Fill(current, maximum));
  sliderAddImg->SetFillAmount(0);
  SetLevelGrid(define);
  SetText(current, 0, maximum);
}

void ForeignWallSlider::SetSliderAdd(int32_t current, int32_t add) {
  const int32_t maximum = define ? define->Defense : 0;
  slider->SetFillAmount(Fill(current, maximum));
  // This bar stands for the sum, not the increase alone: 300 plus 100 of 1000 fills the two bars
  // to 0.3 and 0.4. Adding as doubles avoids integer overflow.
  sliderAddImg->SetFillAmount(Fill(static_cast<double>(current) + add, maximum));
  SetText(current, add, maximum);
}

void ForeignWallSlider::SetText(int32_t current, int32_t add, int32_t maximum) {
  defenceNum->SetText(Format("{0}", current));
  defenceAdd->SetText(Format("+{0}", add));
  defenceTotal->SetText(Format("/{0}", maximum));
  // The added part is hidden unless it is positive, so "+0" is not seen.
  defenceAdd->node->SetActive(add > 0);
}

void ForeignWallSlider::SetLevelGrid(Maybe<const WokouDefine> row) {
  // Without a row, or if the text yields no pairs, the grid is set to no marks.
  const Ptr<List<IntPair>> pairs = row ? ParseExcelStringTool::GetIntVec2(row->DefLv, ',', ':') : nullptr;
  const int count = pairs ? static_cast<int>(pairs->size()) : 0;
  levelGrid->SetCount(count, {this, [pairs, count](Ref<UIGridItemBase> cell, int i) {
                                const Ref<ForeignWallLevel> mark = cell.As<ForeignWallLevel>();
                                if (!mark) {
                                  cell->node->SetActive(false);
                                  return;
                                }
                                const int percent = (*pairs)[i].x;
                                mark->Show(i + 1, i + 1 == count);
                                // Must follow `Show`, which sets the same line by the mark's
                                // position in the list. The percentage has the last word: marks at
                                // either end of the bar, 0 or 100, have no line.
                                mark->lineObj->SetActive(percent != 0 && percent != 100);
                                // Places the mark in proportion along the bar: 25 percent lies at
                                // a quarter of `width`. Dividing by a float keeps the fraction.
                                mark->node->SetLocalPosition({percent / 100.0f * width, 0, 0});
                              }});
}

void ForeignWallLevel::Show(int32_t level, bool last) {
  levelTxt->SetText(Format("{0}", level));
  lineObj->SetActive(!last);
}

// ---- A record

void ForeignRecordItem::ShowData(Ptr<WokouPaper> paper, int32_t index) {
  // The record must not be null, as it is read right away.
  reportData = std::move(paper);
  content->SetText(UIUtils::ToTipsContent(reportData->Id, {reportData->Parm.begin(), reportData->Parm.end()}));
  date->SetText("[" + DateTimeUtils::ToMilliDateTimeStrFormat(reportData->Time, "HH:mm") + "]");
  // Shown for indices 0, 2, 4 and so on, which stripes the list.
  if (background) background->node->SetActive(index % 2 == 0);
}

}  // namespace game

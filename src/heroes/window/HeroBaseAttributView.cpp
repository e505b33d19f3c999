/*
 * Draws an attribute page for either an owned hero or the bare config row of one not owned, told
 * apart by whether Show received a hero. Show keeps both, and while the component is enabled each
 * item change draws the same pair again through Refresh. For a hero in the Waididef state OnUpdate
 * feeds the seconds left into a bindable countdown, whose handler rewrites the state text. The
 * attack button has an army picked first and then sends the hero's and the army's ids to the
 * server.
 */
#include "heroes/window/HeroBaseAttributView.h"

#include "army/window/DrillGroundWindow.h"
#include "assets/AC_UI.h"
#include "config/heroes/Heroes.h"
#include "config/player/Bonuses.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroTrainManager.h"
#include "heroes/skills/Hero2SkillView.h"
#include "heroes/window/DimensionPropsPanel.h"
#include "heroes/window/HeroCaptiveActions.h"
#include "heroes/window/HeroDetailWindow.h"
#include "heroes/window/HeroLoyalPanel.h"
#include "heroes/window/HeroUpGradeLevel.h"
#include "items/ItemManager.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "network/ServerConnector.h"
#include "protocol/app/Session.h"
#include "protocol/city/Captives.h"
#include "protocol/heroes/Heroes.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ColorUtils.h"

namespace game {

COMPONENT(HeroBaseAttributView, Component,
          FIELDS(NameTxt, heroDistanceTypeText, LvTxt, LvSliderTxt, LoyalTxt, StateText, heroTypeIcon, LvSlider,
                 LoyalSlider, Stars, vSolder1, vSolder2, vSolder3, vSolder4, vSolder5, dimensionPropsPanel,
                 HaveHeroShowObjs, NotHaveHeroShowObjs, LvRedPoint, Skill, HeroStateAndStateNameProfile),
          OPTIONAL(heroUpGradeLevel, heroLoyalPanel, Hero2WindowObjBindStates),
          ACTIONS(OnLvUpBtnClick, OnloyatyAddButtonClick, OnMoreBtnClick, OnHeroRansomButtonClicked,
                  OnAttakButtonClicked, OnHeroRebirthClicked, OnHeroSaveClicked));

namespace {

constexpr TextId kTopLevel{11497}, kCannotGrow{11498}, kNoLoyaltyNow{11495};
constexpr TextId kInNoArmy{10987}, kArmyAway{10985};

HeroTrainManager& Roster() { return *GameDocument::Instance()->HeroTrainManager; }

void Tip(TextId text) { UIUtils::SimpleTips(ToLanguage(text), 0.6f, 1.2f); }

// Null entries are passed over, so a list may have gaps.
void ShowAll(const List<Ref<Node>>& objects, bool shown) {
  for (const auto& object : objects) {
    if (object) object->SetActive(shown);
  }
}

// 30 of 120 gives 0.25, and a total of 0 gives an empty bar. The casts keep the division from
// being done in integers.
float Fraction(int value, int of) { return of != 0 ? static_cast<float>(value) / static_cast<float>(of) : 0.f; }

}  // namespace

void HeroBaseAttributView::OnCreate() {
  // The label is read when the value changes, so Show has to set it before it calls UpdateTime.
  // Zero seconds still shows a time; only a negative count leaves the label alone.
  _waidiTineCountDown.OnValueChanged.Add(this, [this](int, int seconds) {
    StateText->SetText(seconds < 0 ? _stateLabel : _stateLabel + "  " + UIUtils::ToTimespanFormatStr(seconds, false));
  });
}

void HeroBaseAttributView::OnEnable() {
  GameDocument::Instance()->ItemManager->OnItemChangeAction.Add(this, &HeroBaseAttributView::Refresh);
}

void HeroBaseAttributView::OnDisable() {
  // The document or its item manager may already be gone when the page is disabled, so both are
  // tested. Removing the handler here also keeps a later OnEnable from adding a second one.
  if (const auto document = GameDocument::Instance(); document && document->ItemManager) {
    document->ItemManager->OnItemChangeAction.RemoveAll(this);
  }
}

void HeroBaseAttributView::OnUpdate() { UpdateTime(); }

void HeroBaseAttributView::Show(Ptr<Hero> hero, Maybe<const HeroDefine> heroDef) {
  _hero = std::move(hero);
  _heroDef = heroDef;
  // Both arguments are stored by now, so a call without a row draws nothing but still changes the
  // hero the buttons act on.
  if (!_heroDef) return;
  const auto& row = *_heroDef;
  const std::string typeSprite = Hero::GetHeroTypeSprite(row);
  if (AC_UI::IsIn_AC_UI(typeSprite)) heroTypeIcon->SetSprite(AC_UI::GetAssetFromUI<Sprite>(typeSprite));
  heroDistanceTypeText->SetText(Hero::GetHeroTypeString(row));
  const bool owned = static_cast<bool>(_hero);
  ShowAll(HaveHeroShowObjs, owned);
  ShowAll(NotHaveHeroShowObjs, !owned);
  // Runs after the two lists, so an object that is also bound to a hero state ends up as that
  // binding sets it.
  AdapterUiObjects(_hero);
  NameTxt->SetText(ColorUtils::withColor(ToLanguage(row.NameId), row.Grade));
  vSolder1->SetText(row.Dao);
  vSolder2->SetText(row.Qiang);
  vSolder3->SetText(row.Gong);
  vSolder4->SetText(row.Qibing);
  vSolder5->SetText(row.Qixie);
  // All stars go dark first; only the owned branch lights some again, so a hero not owned shows
  // none.
  ShowAll(Stars, false);
  const auto loyaltyRow = ToPropertyDefine(propKey::Loyalty);
  const int cap = loyaltyRow ? loyaltyRow->HeroMax : 0;
  // Cleared at each draw, or the countdown of a hero shown earlier would keep writing over the
  // state text of this one.
  isTimeShow = false;
  int loyalty = 0;
  if (owned) {
    dimensionPropsPanel->Show(_hero);
    loyalty = _hero->GetCurrAttrVal(propKey::Loyalty);
    const HeroInfoOne& record = *_hero->dynamicData();
    const auto profile = HeroStateAndStateNameProfile.Get();
    // Without a profile or an entry for the state the text starts out empty and the colour stays
    // as it was.
    const HeroStateAndStateName* entry = profile ? profile->Find(record.State) : nullptr;
    std::string text = entry ? ToLanguage(TextId{entry->StateNameId}) : std::string();
    // The state alone does not tell where the army is, so 0 and 2 from IsInWar replace the
    // profile's name; other values keep it.
    if (record.State == HeroState::JoinWar) {
      const int inWar = _hero->IsInWar();
      if (inWar == 0) text = ToLanguage(kInNoArmy);
      if (inWar == 2) text = ToLanguage(kArmyAway);
    }
    _stateLabel = "[" + text + "]";
    // Written here because UpdateTime returns early for heroes without a countdown and would leave
    // the former text standing.
    StateText->SetText(_stateLabel);
    if (record.State == HeroState::Waididef) isTimeShow = true;
    UpdateTime();
    if (entry) StateText->SetColor(entry->Color);
    const int exp = _hero->GetCurrAttrVal(propKey::CurrExp), next = _hero->GetCurrAttrVal(propKey::NextExp);
    LvTxt->SetText(std::to_string(record.Level));
    LvSliderTxt->SetText(Concat(exp, "/", next));
    LvSlider->SetFillAmount(Fraction(exp, next));
    for (int i = 0; i < Stars.Count(); ++i) Stars[i]->SetActive(i < record.Star);
    LvRedPoint->SetActive(_hero->CanExpUp());
  } else {
    // Without a hero the values come from the config row: its base loyalty, and its main skill,
    // which this branch alone shows.
    dimensionPropsPanel->Show(row);
    loyalty = Roster().GetBaseAttrVal(row, propKey::Loyalty);
    Skill->ShowMainSkill(row, 1);
  }
  LoyalTxt->SetText(Concat(loyalty, "/", cap));
  // A missing loyalty row makes the cap 0, which Fraction turns into an empty bar.
  LoyalSlider->SetFillAmount(Fraction(loyalty, cap));
}

// Before the first Show there is no row, so an item change arriving then draws nothing.
void HeroBaseAttributView::Refresh() { Show(_hero, _heroDef); }

// Only the hero is dropped. The row stays, so OnMoreBtnClick still opens the details, while the
// level, loyalty and attack buttons do nothing.
void HeroBaseAttributView::Reset() { _hero = nullptr; }

void HeroBaseAttributView::OnLvUpBtnClick() {
  if (!_hero) return;
  if (_hero->isMaxLevel()) return Tip(kTopLevel);
  if (!Roster().CanHeroGrow(*_hero)) return Tip(kCannotGrow);
  if (heroUpGradeLevel) heroUpGradeLevel->Show(_hero);
}

void HeroBaseAttributView::OnloyatyAddButtonClick() {
  if (!_hero) return;
  if (!Roster().CanHeroGrow(*_hero)) return Tip(kNoLoyaltyNow);
  if (heroLoyalPanel) heroLoyalPanel->Show(_hero);
}

void HeroBaseAttributView::OnMoreBtnClick() {
  // Needs the row and not the hero, so the details open for a hero that is not owned as well.
  if (!_heroDef) return;
  const int heroId = _heroDef->Id;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<HeroDetailWindow>(kPopUp)) {
    window->ShowHeroDetails(heroId, false);
  }
}

void HeroBaseAttributView::UpdateTime() {
  if (!isTimeShow || !_hero) return;
  const int64_t now = ServerConnector::GameSvrTime().ClientTimeMillisecond();
  // Milliseconds become whole seconds, cut toward zero: 90500 left gives 90, and 400 past the end
  // still gives 0. The time therefore leaves the text only a full second after the end.
  _waidiTineCountDown.SetValue(static_cast<int>((_hero->dynamicData()->StateTimeEnd - now) / 1000));
}

void HeroBaseAttributView::OnHeroRansomButtonClicked() { HeroCaptiveActions::AskRansom(_hero); }

void HeroBaseAttributView::OnAttakButtonClicked(std::string type) {
  if (!_hero) return;
  // Taken now, because the picker answers later, when the page may show another hero.
  const int heroId = _hero->Id();
  // A template cannot carry a translated caption, so its buttons name the rescue or the revenge instead.
  const bool kind = type.empty() || type == "营救" || type == "复仇";
  // An empty type or one of the two named kinds gets its caption from AttackCaption; other text is
  // used as the caption unchanged.
  DrillGroundWindow::OpenPicker({this, [this, heroId](int armyId) { Attak(armyId, heroId); }},
                                kind ? HeroCaptiveActions::AttackCaption(type) : std::move(type), true, true);
}

Task<> HeroBaseAttributView::Attak(int armyId, int heroId) {
  // The pushes that follow bring the outcome; the reply itself changes nothing here.
  co_await SendWithAwaiter<SC_OperState>(this, CS_Revenge{.HeroId = heroId, .ArmyId = armyId}, true);
}

void HeroBaseAttributView::OnHeroRebirthClicked() { HeroCaptiveActions::OpenRevive(_hero, 1); }

void HeroBaseAttributView::OnHeroSaveClicked() { HeroCaptiveActions::OpenRevive(_hero, 2); }

// With a hero each binding decides by its state; without one every bound object is hidden.
void HeroBaseAttributView::AdapterUiObjects(const Ptr<Hero>& hero) {
  for (const auto& bound : Hero2WindowObjBindStates) {
    if (hero) {
      bound.Apply(hero->dynamicData()->State);
    } else if (bound.Obj) {
      bound.Obj->SetActive(false);
    }
  }
}

}  // namespace game

/*
 * Draws the attribute page of an owned hero and rolls the experience bar when that hero's progress
 * changes. Show remembers the level, fraction and count it was last given, and the next Show
 * compares with them to decide between setting the bar at once and starting a roll. OnUpdate plays
 * the roll, treating level plus fraction as a single number, and clears the flag at its end. The
 * buttons act on the hero that Show stored and do nothing after Reset.
 */
#include "heroes/window/HeroBaseAttributHaveHeroView.h"

#include "heroes/window/HeroDetailWindow.h"
#include "ui/framework/UIManager.h"

#include <cmath>

#include "assets/AC_UI.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/text/Strings.h"
#include "config/app/Global.h"
#include "config/heroes/Heroes.h"
#include "config/player/Bonuses.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/text/Text.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroTrainManager.h"
#include "heroes/window/HeroLoyalPanel.h"
#include "heroes/window/HeroUpGradeLevel.h"
#include "network/GameDocument.h"
#include "protocol/heroes/Heroes.h"
#include "ui/helpers/Dialogs.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(HeroBaseAttributHaveHeroView, Component,
          FIELDS(heroName, heroDistanceTypeText, heroLevel, heroExp, loyatyText, loayatyDes, heroTypeIcon, expSlider,
                 loyatySlider, lvUpRedPoint, baseAttrs, otherAttrs, vSolder1, vSolder2, vSolder3, vSolder4, vSolder5,
                 heroUpGradeLevel, heroLoyalPanel),
          OPTIONAL(lvUpEffct, expAnimationTime, expAnimationCurve),
          ACTIONS(OnLvUpBtnClick, OnloyatyAddButtonClick, OnMoreBtnClick));

namespace {

constexpr TextId kStillRolling{10931}, kTopLevel{11497}, kCannotGrow{11498}, kNoLoyaltyNow{11495};
constexpr TextId kLoyaltyADay{12789}, kBadGrowth{11494};
constexpr float kTipSeconds = 0.6f, kTipFade = 1.2f;

HeroTrainManager& Roster() { return *GameDocument::Instance()->HeroTrainManager; }

// A key without a row gives an empty name, so its line on the page starts with the bare colon.
std::string AttrName(propKey key) {
  const auto row = ToPropertyDefine(key);
  return row ? ToLanguage(TextId{row->NameId}) : std::string();
}

void Tip(TextId text) { UIUtils::SimpleTips(ToLanguage(text), kTipSeconds, kTipFade); }

// An attribute row's name and value, each a text of its own, which the row spaces apart.
void ShowAttribute(Node& row, const std::string& name, const std::string& value) {
  row.Find("name")->Get<Text>()->SetText(name);
  row.Find("value")->Get<Text>()->SetText(value);
}

}  // namespace

// The order matters: key i fills row i of baseAttrs, so moving a key here moves its value to
// another row of the layout.
const List<propKey>& HeroBaseAttributHaveHeroView::GetBaseKeys() {
  static const List<propKey> keys{propKey::Strength, propKey::Intellect, propKey::Physical, propKey::Endurance,
                                  propKey::Leader};
  return keys;
}

const List<propKey>& HeroBaseAttributHaveHeroView::GetOtherKeys() {
  static const List<propKey> keys{
      propKey::Attack,   propKey::MagicAttack,   propKey::Defense, propKey::MagicResistance, propKey::Crit,
      propKey::Critical, propKey::CriticalBreak, propKey::Block,   propKey::AttackSpeed,     propKey::Troops};
  return keys;
}

// The hero must not be null, as its record is read at once; Reset is the way to clear the page.
void HeroBaseAttributHaveHeroView::Show(Ptr<Hero> hero) {
  currHero = hero;
  node->SetActive(true);
  const HeroInfoOne& record = *hero->dynamicData();
  const auto row = hero->staticData();
  // Another hero ends a running roll, or OnUpdate would go on writing the former hero's numbers
  // over this one's.
  if (record.HeroId != _oldHeroId) _expAnimation = false;

  const std::string typeSprite = Hero::GetHeroTypeSprite(*row);
  // A sprite name that AC_UI does not know leaves the icon as it was.
  if (AC_UI::IsIn_AC_UI(typeSprite)) heroTypeIcon->SetSprite(AC_UI::GetAssetFromUI<Sprite>(typeSprite));
  heroDistanceTypeText->SetText(Hero::GetHeroTypeString(*row));
  loayatyDes->SetText(FormatText(kLoyaltyADay, TableLoader::GlobalConfig().HeroOn24HourLoyal));
  if (lvUpRedPoint) lvUpRedPoint->SetActive(hero->CanExpUp());
  heroName->SetText(hero->NameWithColor());

  // Experience: a change of the same hero rolls the bar from where it stood.
  const int n = hero->GetCurrAttrVal(propKey::CurrExp), x = hero->GetCurrAttrVal(propKey::NextExp);
  // 300 of 400 gives 0.75; a next-level amount of 0 gives an empty bar instead of a division by
  // zero.
  const float f = x != 0 ? static_cast<float>(n) / static_cast<float>(x) : 0.f;
  // Drawn at once for a different hero, or when neither level nor fraction moved. The exact float
  // comparison works because the same two integers give the same quotient.
  if (record.HeroId != _oldHeroId || (f == _oldExpVal && record.Level == _oldLevel)) {
    expSlider->SetFillAmount(f);
    heroLevel->SetText(std::to_string(record.Level));
    heroExp->SetText(fmt::format("{}/{}", n, x));
  } else {
    ShowExpAnimation(_oldLevel, record.Level, _oldExpVal, f, _oldExpNum, n);
  }
  // Stored only after the comparison and the call above have used the old values; done earlier,
  // old and new would match and no roll would start.
  _oldExpVal = f;
  _oldExpNum = n;
  _oldLevel = record.Level;
  _oldHeroId = record.HeroId;
  _expMax = x;

  const int loyalty = hero->GetCurrAttrVal(propKey::Loyalty), cap = Hero::MaxLoyal();
  loyatyText->SetText(fmt::format("{}/{}", loyalty, cap));
  loyatySlider->SetFillAmount(cap != 0 ? static_cast<float>(loyalty) / static_cast<float>(cap) : 0.f);

  const auto growth = ParseExcelStringTool::ParseAttrToNewDic<propKey>(row->PropsUp, FormatText(kBadGrowth, row->Id));
  // Stops at the shorter of the two lists, so a layout with fewer rows shows just the first keys.
  for (int i = 0; i < baseAttrs.Count() && i < GetBaseKeys().Count(); ++i) {
    const propKey key = GetBaseKeys()[i];
    // A missing growth is logged and then shown as zero, so the rest of the page still fills.
    if (!growth.contains(key)) Log::Warning("{}: no growth of attribute {}", row->Id, static_cast<int>(key));
    ShowAttribute(*baseAttrs[i], Concat(AttrName(key), ":"), std::to_string(hero->GetCurrAttrVal(key)));
    if (const auto text = baseAttrs[i]->Find("growth")) {
      text->Get<Text>()->SetText(fmt::format("(+{})", growth.Get(key, 0.f)));
    }
  }
  for (int i = 0; i < otherAttrs.Count() && i < GetOtherKeys().Count(); ++i) {
    const propKey key = GetOtherKeys()[i];
    ShowAttribute(*otherAttrs[i], Concat(AttrName(key), ":"), std::to_string(hero->GetCurrAttrVal(key)));
  }
  // Dao goes to the first slot and Qiang to the second, the same order as in HeroBaseAttributView.
  vSolder1->SetText(row->Dao);
  vSolder2->SetText(row->Qiang);
  vSolder3->SetText(row->Gong);
  vSolder4->SetText(row->Qibing);
  vSolder5->SetText(row->Qixie);
}

void HeroBaseAttributHaveHeroView::Reset() {
  currHero = nullptr;
  // With no old id the next Show takes the hero as a different one, so even the same hero is drawn
  // without a roll.
  _oldHeroId = 0;
}

void HeroBaseAttributHaveHeroView::OnLvUpBtnClick() {
  if (!currHero) return;
  // Refused during a roll, since level and bar do not yet show the hero's real values.
  if (_expAnimation) return Tip(kStillRolling);
  if (currHero->isMaxLevel()) return Tip(kTopLevel);
  if (!Roster().CanHeroGrow(*currHero)) return Tip(kCannotGrow);
  heroUpGradeLevel->Show(currHero);
}

void HeroBaseAttributHaveHeroView::OnloyatyAddButtonClick() {
  if (!currHero) return;
  if (!Roster().CanHeroGrow(*currHero)) return Tip(kNoLoyaltyNow);
  heroLoyalPanel->Show(currHero);
}

void HeroBaseAttributHaveHeroView::ShowExpAnimation(int startLv, int endLv, float startExp, float endExp,
                                                    int startExpNum, int endExpNum) {
  // A new target while the bar rolls keeps where it started.
  if (!_expAnimation) {
    _startLv = startLv;
    _startExp = startExp;
    _startExpNum = startExpNum;
  }
  _endLv = endLv;
  _endExp = endExp;
  _endExpNum = endExpNum;
  // The clock restarts for a roll already under way too, so a new target gets the full time.
  _start = Time::Now();
  _expAnimation = true;
  ShowLvUpEffct();
}

void HeroBaseAttributHaveHeroView::ShowLvUpEffct() {
  if (!lvUpEffct) return;
  // Switched off first, so that an effect still active from the last roll is activated anew.
  lvUpEffct->SetActive(false);
  lvUpEffct->SetActive(true);
}

void HeroBaseAttributHaveHeroView::OnUpdate() {
  if (!_expAnimation) return;
  float t = expAnimationTime > 0 ? static_cast<float>((Time::Now() - _start) / expAnimationTime) : 1.f;
  // Clamped before drawing, so the last step lands on the target when the curve ends at 1; the
  // cleared flag then stops further updates.
  if (t > 1) {
    t = 1;
    _expAnimation = false;
  }
  const float a = expAnimationCurve(t);
  // From level 3 at 0.5 to level 5 at 0.25 runs 3.5 to 5.25. Halfway p is 4.375, which shows level
  // 4 with the bar at 0.375, so the bar refills at each level passed.
  const float from = static_cast<float>(_startLv) + _startExp, to = static_cast<float>(_endLv) + _endExp;
  const float p = from + (to - from) * a;
  const int level = static_cast<int>(p);
  expSlider->SetFillAmount(p - static_cast<float>(level));
  // The count moves straight from the old number to the new, apart from the bar: 300 to 100 reads
  // 200 halfway. The maximum beside it is already the new one.
  heroExp->SetText(fmt::format(
      "{}/{}", static_cast<int>(static_cast<float>(_startExpNum) + a * static_cast<float>(_endExpNum - _startExpNum)),
      _expMax));
  heroLevel->SetText(std::to_string(level));
}

void HeroBaseAttributHaveHeroView::OnMoreBtnClick() {
  if (!currHero) return;
  const int heroId = currHero->Id();
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<HeroDetailWindow>(kPopUp)) {
    window->ShowHeroDetails(heroId, false);
  }
}

}  // namespace game

/*
 * Fills three kinds of hero portrait from an owned hero, a table row or bare ids. In HeroShow both
 * setters end in one private Show, or in SetNull when there is no row to draw. HeroShowWithStar
 * passes its forms through small setters, where the rules for the level plate and the stars live,
 * and HeroShowView looks its row up by id. Sprites that cannot be found mostly leave the picture
 * as it was, which matters when a view is reused.
 */
#include "heroes/model/HeroShow.h"

#include "assets/AC_UI.h"
#include "config/army/Armies.h"
#include "config/heroes/Heroes.h"
#include "config/items/Items.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "heroes/model/Hero.h"
#include "protocol/heroes/Heroes.h"
#include "ui/effects/UISpecialEffect.h"
#include "ui/helpers/Icons.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ColorUtils.h"

namespace game {

// The fields under OPTIONAL here and in HeroShowWithStar are tested for null before use; keep that
// up in new code.
COMPONENT(HeroShow, Component, FIELDS(vHeadIcon, vSelectedBG, vRecommend), OPTIONAL(HeroHeadBgIcon, vLevel, vName));
COMPONENT(HeroShowWithStar, Component, FIELDS(BgImg, HeroImg, LvTxt, nameTxt, Stars, SelectImg),
          OPTIONAL(StarBg, starObj));
COMPONENT(HeroShowView, Component, FIELDS(Bg, Head, Name, Lv));

namespace {

constexpr TextId kLevel{10603}, kStarLevel{10991}, kViewLevel{10460};
constexpr std::string_view kNoHead = "TY016_IconBg03";

void SetSpriteIfAny(const Ref<Image>& image, std::string_view name) {
  // A name that AC_UI does not know leaves the current sprite in place.
  if (image && !name.empty() && AC_UI::IsIn_AC_UI(name)) image->SetSprite(AC_UI::GetAssetFromUI<Sprite>(name));
}

}  // namespace

void HeroShow::SetHero(Ptr<class Hero> hero) {
  // Stored before the test, so passing null also clears the hero kept from an earlier call. A hero
  // without a row is kept here although the portrait is drawn empty.
  Hero = hero;
  if (!hero || !hero->staticData()) return SetNull();
  Show(*hero->staticData(), hero->dynamicData()->Level);
}

void HeroShow::SetHeroDefine(Maybe<const HeroDefine> hero, int level) {
  if (!hero) return SetNull();
  Show(*hero, level);
}

void HeroShow::Show(const HeroDefine& row, int level) {
  if (vName) vName->SetText(ColorUtils::withColor(ToLanguage(row.NameId), row.Grade));
  // With no head found, the earlier picture stays; the frame below follows the same rule.
  if (const auto head = UIUtils::GetHeroHeadIcon(row.Id)) vHeadIcon->SetSprite(head);
  if (vLevel) vLevel->SetText(FormatText(kLevel, level));
  if (HeroHeadBgIcon) {
    if (const auto frame = UIUtils::GetItemIconBgByQuatity(row.Grade, UIUtils::ItemIconType::Hero)) {
      HeroHeadBgIcon->SetSprite(frame);
    }
  }
}

// Resets the name, head and level only; the grade frame, selection and recommendation keep their
// state.
void HeroShow::SetNull() {
  if (vName) vName->SetText("");
  SetSpriteIfAny(vHeadIcon, kNoHead);
  if (vLevel) vLevel->SetText(" ");
}

void HeroShow::ShowSelectBG(bool show) { vSelectedBG->SetActive(show); }

void HeroShow::ShowRecommend(bool show) { vRecommend->SetActive(show); }

// ---- With stars

void HeroShowWithStar::Show(class Hero& hero, bool isSelected) {
  // The row is read without a test, so the hero passed in must have one.
  const auto row = hero.staticData();
  SetBgImg(row->Grade);
  SetName(ToLanguage(row->NameId));
  SetHead(hero.HeadSprite());
  SetLevel(ToLanguage(kStarLevel) + std::to_string(hero.dynamicData()->Level));
  SetStar(hero.dynamicData()->Star);
  SelectImg->node->SetActive(isSelected);
}

void HeroShowWithStar::Show(const HeroDefine& hero, int starNum) {
  SetBgImg(hero.Grade);
  SetHead(hero.HeadIcon);
  // An empty level also hides the plate behind it, through SetLevel.
  SetLevel("");
  SetStar(starNum);
  SelectImg->node->SetActive(false);
}

void HeroShowWithStar::Show(int id, int soldId, int level, int star, bool dead) {
  if (starObj) starObj->SetActive(star > 0);
  const auto hero = ToHeroDefine(id);
  // The soldier is looked up when the hero has no row or the level is below 1. A known hero at
  // level 0 with a soldier of level 4 therefore shows the hero's face and name with a 4.
  const auto soldier = hero && level >= 1 ? nullptr : ToSoldierDefine(soldId);
  if (hero) {
    SetBgImg(hero->Grade);
    SetHead(hero->HeadIcon);
    SetName(ToLanguage(hero->NameId));
  } else if (soldier) {
    SetBgImg(1);
    SetHead(soldier->IconName);
    SetName(ToLanguage(soldier->NameId));
  }
  // Without either row the level stays as given.
  if (level < 1 && soldier) level = soldier->Level;
  SetLevel(std::to_string(level));
  SetStar(star);
  SelectImg->node->SetActive(dead);
}

void HeroShowWithStar::SetBgImg(int grade) {
  if (const auto frame = UIUtils::GetItemIconBgByQuatity(grade, UIUtils::ItemIconType::Hero)) BgImg->SetSprite(frame);
}

void HeroShowWithStar::SetHead(std::string_view name) { HeroImg->SetSprite(UIUtils::GetIconByString(name)); }

void HeroShowWithStar::SetName(std::string_view name) { nameTxt->SetText(name); }

// A portrait without a level (a star's preview) shows no empty plate under the face.
void HeroShowWithStar::SetLevel(std::string_view level) {
  LvTxt->SetText(level);
  // The plate is the text's parent node. When that parent is the portrait's own node it is left
  // alone, since switching it off would hide the whole portrait.
  if (const Ref<Node> plate = LvTxt->node->Parent(); plate && plate != node) plate->SetActive(!level.empty());
}

void HeroShowWithStar::SetStar(int num) {
  for (int i = 0; i < Stars.Count(); ++i) {
    // With 3 of 5 stars, indices 0 to 2 are lit and the rest switched off, so a reused view loses
    // its old stars. A number above the list's size lights them all.
    if (Stars[i]) Stars[i]->SetActive(i < num);
  }
  if (StarBg) StarBg->node->SetActive(num > 0);
}

// ---- The compact portrait

void HeroShowView::SetHero(int heroId, int heroLv) {
  const auto row = ToHeroDefine(heroId);
  if (!row) {
    Log::Error("配置 找不到该英雄:ID={}", heroId);
    // An unknown id returns before anything is drawn, so the portrait keeps its last hero.
    return;
  }
  if (const auto frame = UIUtils::GetItemIconBgByQuatity(row->Grade, UIUtils::ItemIconType::Hero)) Bg->SetSprite(frame);
  if (const auto head = UIUtils::GetHeroHeadIcon(row->Id)) Head->SetSprite(head);
  Lv->SetText(FormatText(kViewLevel, heroLv));
  Name->SetText(ColorUtils::withColor(ToLanguage(row->NameId), row->Grade));
}

void HeroShowView::SetGray(bool isGray) {
  // Saturation 0 is grey and 1 is full colour; the name and level texts are not touched.
  UISpecialEffectExtension::SetSaturation(Head, isGray ? 0.f : 1.f);
  UISpecialEffectExtension::SetSaturation(Bg, isGray ? 0.f : 1.f);
}

}  // namespace game

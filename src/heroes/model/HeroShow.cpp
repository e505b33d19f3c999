#include "heroes/model/HeroShow.h"

#include "assets/AC_UI.h"
#include "config/heroes/Heroes.h"
#include "config/items/Items.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "heroes/model/Hero.h"
#include "protocol/heroes/Heroes.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(HeroShow, Component, FIELDS(vHeadIcon, vSelectedBG, vRecommend), OPTIONAL(HeroHeadBgIcon, vLevel, vName));

namespace {

constexpr TextId kLevel{10603};
constexpr std::string_view kNoHead = "TY016_IconBg03";

void SetSpriteIfAny(const Ref<Image>& image, std::string_view name) {
  if (image && !name.empty() && AC_UI::IsIn_AC_UI(name)) image->SetSprite(AC_UI::GetAssetFromUI<Sprite>(name));
}

}  // namespace

void HeroShow::SetHero(Ptr<class Hero> hero) {
  Hero = hero;
  if (!hero || !hero->staticData()) return SetNull();
  Show(*hero->staticData(), hero->dynamicData()->Level);
}

void HeroShow::SetHeroDefine(Maybe<const HeroDefine> hero, int level) {
  if (!hero) return SetNull();
  Show(*hero, level);
}

void HeroShow::Show(const HeroDefine& row, int level) {
  if (vName) {
    const auto quality = ToItemQuatityDefine(row.Grade);
    const std::string name = ToLanguage(row.NameId);
    // TODO(ui): ColorUtils.withColor once the widgets have it; this is the same rich-text tag.
    vName->SetText(quality ? fmt::format("<color=#{}FF>{}</color>", quality->Code, name) : name);
  }
  SetSpriteIfAny(vHeadIcon, row.HeadIcon);
  if (vLevel) vLevel->SetText(FormatText(kLevel, level));
  // TODO(ui): the grade frame from UIUtils.GetItemIconBgByQuatity(row.Grade, ItemIconType.Hero) once the helpers have
  // it; the template's frame stays until then.
}

void HeroShow::SetNull() {
  if (vName) vName->SetText("");
  SetSpriteIfAny(vHeadIcon, kNoHead);
  vLevel->SetText(" ");
}

void HeroShow::ShowSelectBG(bool show) { vSelectedBG->SetActive(show); }

void HeroShow::ShowRecommend(bool show) { vRecommend->SetActive(show); }

}  // namespace game

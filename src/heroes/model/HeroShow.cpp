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
#include "ui/helpers/Icons.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ColorUtils.h"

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
  if (vName) vName->SetText(ColorUtils::withColor(ToLanguage(row.NameId), row.Grade));
  if (const auto head = UIUtils::GetHeroHeadIcon(row.Id)) vHeadIcon->SetSprite(head);
  if (vLevel) vLevel->SetText(FormatText(kLevel, level));
  if (HeroHeadBgIcon) {
    if (const auto frame = UIUtils::GetItemIconBgByQuatity(row.Grade, UIUtils::ItemIconType::Hero)) {
      HeroHeadBgIcon->SetSprite(frame);
    }
  }
}

void HeroShow::SetNull() {
  if (vName) vName->SetText("");
  SetSpriteIfAny(vHeadIcon, kNoHead);
  vLevel->SetText(" ");
}

void HeroShow::ShowSelectBG(bool show) { vSelectedBG->SetActive(show); }

void HeroShow::ShowRecommend(bool show) { vRecommend->SetActive(show); }

}  // namespace game

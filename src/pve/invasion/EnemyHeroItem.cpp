/*
 * Fills a hero's cell and a slider's row, and reports the user's input through the callback given
 * with the data. ShowData must come first, as it supplies both the content and that callback.
 */
#include "pve/invasion/EnemyHeroItem.h"

#include "config/heroes/Heroes.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroShow.h"
#include "protocol/heroes/Heroes.h"
#include "ui/helpers/Formats.h"

namespace game {

COMPONENT(EnemyHeroItem, UIGridItemBase, FIELDS(show, toggle));
RECORD(EnemySliderItem::TransformData, FIELDS(numSlider, currentTxt, maxTxt, icon, itemName));
COMPONENT(EnemySliderItem, Component, FIELDS(data));

// Paired with OnDisable, so a cell that is enabled again does not report twice.
void EnemyHeroItem::OnEnable() { toggle->onValueChanged.Add(this, &EnemyHeroItem::Select); }
void EnemyHeroItem::OnDisable() { toggle->onValueChanged.Remove(this, &EnemyHeroItem::Select); }

void EnemyHeroItem::ShowData(Ptr<Hero> shown, Callback<void(Ptr<Hero>)> onSelect) {
  hero = std::move(shown);
  OnSelect = std::move(onSelect);
  if (!hero) return;
  const auto define = hero->staticData();
  const auto info = hero->dynamicData();
  // A hero without static or dynamic data is shown with 0 for the missing part.
  show->SetHero(define ? define->Id : 0, info ? info->Level : 0);
}

void EnemyHeroItem::Select(bool b) {
  // Only switching on reports the hero; switching off is silent.
  if (b && OnSelect) OnSelect(hero);
}

void EnemySliderItem::ShowData(int defaut, int max, const std::string& name, Ref<Sprite> sp, Action onChange) {
  change = std::move(onChange);
  maxNum = max;
  data.itemName->SetText(name);
  data.icon->SetSprite(sp);
  data.numSlider->Set(0, max, this, defaut, 1);
  data.maxTxt->SetText(UIUtils::ResourceFormat(max));
}

void EnemySliderItem::OnDataChanged(int newNum) {
  // Stored before the callback runs, because change carries no number itself.
  currentNum = newNum;
  data.currentTxt->SetText(UIUtils::ResourceFormat(static_cast<double>(newNum)));
  if (change) change();
}

}  // namespace game

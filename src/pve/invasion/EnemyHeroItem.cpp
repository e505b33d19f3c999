#include "pve/invasion/EnemyHeroItem.h"

#include "config/heroes/Heroes.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/scene/Reflect.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroShow.h"
#include "protocol/heroes/Heroes.h"

namespace game {

COMPONENT(EnemyHeroItem, UIGridItemBase, FIELDS(show, toggle));

void EnemyHeroItem::OnEnable() { toggle->onValueChanged.Add(this, &EnemyHeroItem::Select); }
void EnemyHeroItem::OnDisable() { toggle->onValueChanged.Remove(this, &EnemyHeroItem::Select); }

void EnemyHeroItem::ShowData(Ptr<Hero> shown, Callback<void(Ptr<Hero>)> onSelect) {
  hero = std::move(shown);
  OnSelect = std::move(onSelect);
  if (!hero) return;
  const auto define = hero->staticData();
  const auto info = hero->dynamicData();
  show->SetHero(define ? define->Id : 0, info ? info->Level : 0);
}

void EnemyHeroItem::Select(bool b) {
  if (b && OnSelect) OnSelect(hero);
}

}  // namespace game

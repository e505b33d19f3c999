#pragma once

#include "common/Prelude.h"
#include "ui/lists/UIGridCount.h"

namespace engine {
class Toggle;
}

namespace game {

class Hero;
class HeroShowView;

/// A hero row with a toggle: turning it on tells `OnSelect` of the hero. The caller sets the toggle.
class EnemyHeroItem : public UIGridItemBase {
  REFLECTED;

 public:
  Ref<HeroShowView> show;
  Ref<Toggle> toggle;
  Ptr<Hero> hero;
  Callback<void(Ptr<Hero>)> OnSelect;

  using UIGridItemBase::ShowData;
  void ShowData(Ptr<Hero> shown, Callback<void(Ptr<Hero>)> onSelect);
  void Select(bool b);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game

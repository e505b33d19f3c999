#pragma once

#include "common/Prelude.h"
#include "config/Fwd.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class Hero;

/// A hero's portrait: head, grade frame, coloured name and level, with a selection background and a recommendation
/// mark. Filled from an owned hero, or from a row and a level for a hero the player need not own.
class HeroShow : public Component {
  REFLECTED;

  Ref<Image> vHeadIcon;
  Ref<Image> HeroHeadBgIcon;
  Ref<Text> vLevel;
  Ref<Text> vName;
  Ref<Node> vSelectedBG;
  Ref<Node> vRecommend;
  /// The owned hero given last; the row forms leave it as it is.
  Ptr<class Hero> Hero;

  void SetHero(Ptr<class Hero> hero);
  void SetHeroDefine(Maybe<const HeroDefine> hero, int level);
  void SetNull();
  void ShowSelectBG(bool show);
  void ShowRecommend(bool show);

 private:
  void Show(const HeroDefine& row, int level);
};

}  // namespace game

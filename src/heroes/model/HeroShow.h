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

/// A hero's portrait with its row of stars and a selection mark; without a hero row it shows a soldier.
class HeroShowWithStar : public Component {
  REFLECTED;

  Ref<Image> BgImg;
  Ref<Image> HeroImg;
  Ref<Text> LvTxt;
  Ref<Text> nameTxt;
  List<Ref<Node>> Stars;
  Ref<Image> StarBg;
  /// The selection; the soldier form marks a fallen unit with it.
  Ref<Image> SelectImg;
  Ref<Node> starObj;

  void Show(class Hero& hero, bool isSelected);
  void Show(const HeroDefine& hero, int starNum);
  /// A hero of that id or, without a hero row, the soldier; a level below 1 is the soldier's.
  void Show(int id, int soldId, int level, int star, bool dead);
  void SetBgImg(int grade);
  void SetHead(std::string_view name);
  void SetName(std::string_view name);
  void SetLevel(std::string_view level);
  /// Lights the first `num` stars.
  void SetStar(int num);
};

/// The compact portrait of the captive, invasion and bond screens, which can turn grey.
class HeroShowView : public Component {
  REFLECTED;

  Ref<Image> Bg;
  Ref<Image> Head;
  Ref<Text> Name;
  Ref<Text> Lv;

  void SetHero(int heroId, int heroLv);
  void SetGray(bool isGray);
};

}  // namespace game

#pragma once

#include <utility>

#include "common/Prelude.h"
#include "engine/anim/Curve.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class GameObjectPool;
class Hero;
class Hero2Window;
class HeroShowWithStar;
class ItemShowView;
class UIItem;
class UpStarAddAttr;

/// One attribute of the star preview: its value now and after the next star.
class HeroStarAtrrAddView : public Component {
  REFLECTED;

 public:
  Ref<Text> nameTxt, CurTxt, NextTxt;
  Ref<Node> ArrowObj, BgObj;
};

/// One item of the star's price: its icon and owned over needed, shaking when the player is short of it.
class HeroStarItemNeedView : public Component {
  REFLECTED;

 public:
  Ref<ItemShowView> ItemView;
  Ref<Text> ItemNeedTxt;
  Ref<Node> ItemNeedButton;
  Curve ShookXPosCurve = Curve::Linear(0, 0, 1, 0);
  Curve ShookScaleCurve = Curve::Linear(0, 1, 1, 1);
  float ShookTime = 1.0f;

  /// Whether the player owns at least `need` of the item.
  bool Show(int itemId, int need);
  void Shook();
  void ResetAnimAtion();
  void OnMoreBtnClick();
  bool Shaking() const { return _shook; }
  bool IsEnough() const { return _isEnough; }
  int ItemId() const { return _itemId; }

 private:
  void OnUpdate() override;

  int _itemId = 0;
  bool _isEnough = false;
  bool _shook = false;
  double _starShookTime = 0;
};

/// A hero's head, name in its grade's colour, level and stars, as the star result shows it.
class HeroUpStarHead : public Component {
  REFLECTED;

 public:
  Ref<Image> bg, icon;
  Ref<Text> level, heroName;
  List<Ref<Node>> stars;
  Ptr<Hero> hero;

  /// A star of 0 is the hero's own.
  void Show(Ptr<Hero> shown, int star);
};

/// What a star brought: the hero before and after and the attributes it raised. While it appears, input waits.
class HeroUpStarSuccess : public Component {
  REFLECTED;

 public:
  Ref<Node> UpStarAddAttrParent;
  List<Ref<UpStarAddAttr>> upStarAddAttrs;
  Ref<HeroUpStarHead> oldheroUpStarHead, newheroUpStarHead;
  Ref<Text> starDes;
  Ptr<Hero> oldHero, newHero;
  float maskSeconds = 1.5f;

  /// Prepared before the request; without gains no attribute row shows.
  void SetOldHero(Ptr<Hero> hero, const List<std::pair<int, int>>* newStarProps);
  Task<> Show(Ptr<Hero> hero);
  Task<> Close();
  bool Masking() const { return _masking; }

 protected:
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void ReleaseMask();

  bool _masking = false;
};

/// The hero window's star page: the hero at this star and the next, what the next star adds and unlocks, and its
/// price. The counts follow the bag while the page shows.
class Hero2StarView : public Component {
  REFLECTED;

 public:
  Ref<HeroShowWithStar> HeroShowWithStar1, HeroShowWithStar2;
  Ref<Node> AttrAddViewMod, ItemNeedView;
  Ref<HeroUpStarSuccess> HeroUpStarSuccess;
  Ref<Text> StarDescTxt;
  Ref<Node> StarRedPoint;
  List<Ref<Node>> NotMaxObjs, MaxObjs;
  Ref<Hero2Window> win;
  bool isEnough = false;
  List<std::pair<int, int>> nextStarProps;

  void Show(Ptr<Hero> hero);
  void ResetHero() { _hero = nullptr; }
  void Reset() { _hero = nullptr; }
  void Refresh();
  void OnItemChange() { Refresh(); }
  void OnStarButtonClick();
  Task<> UpStar();

  const Ptr<Hero>& ShownHero() const { return _hero; }
  const List<Ref<HeroStarAtrrAddView>>& AttrRows() const { return _attrRows; }
  const List<Ref<HeroStarItemNeedView>>& PriceRows() const { return _priceRows; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Ptr<Hero> _hero;
  Ref<GameObjectPool> _attrViewPool, _itemNeedViewPool;
  List<Ref<HeroStarAtrrAddView>> _attrRows;
  List<Ref<HeroStarItemNeedView>> _priceRows;
};

/// The short form of a star: the hero at this star and the next, the two price items with their buy buttons, and
/// the star button. It checks only the price.
class HeroUpStar : public Component {
  REFLECTED;

 public:
  List<Ref<Node>> buyItemButtons;
  Ref<HeroUpStarSuccess> heroUpStarSuccess;
  Ref<HeroUpStarHead> heroUpStarHead, nextHeroUpStarHead;
  List<Ref<UIItem>> uIItems;
  Ptr<Hero> hero;

  void Show(Ptr<Hero> sourHero);
  void Reresh();
  Task<> UpStar();
  void BuyItem(int btnIndex);
  Task<> Close();

 private:
  int _item0Id = 0, _item1Id = 0;
};

}  // namespace game

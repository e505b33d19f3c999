#pragma once

#include "common/Prelude.h"
#include "ui/framework/WindowBase.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class GameObjectPool;
class Hero;
class Timer;
class UIItem;

/// One item that bringing a hero back costs, against what the player owns.
class HeroRebirthItem : public Component {
  REFLECTED;

 public:
  Ref<UIItem> Item;

  void Show(int itemId, int need);
  void OnItemNeedClicked();

 private:
  int itemId_ = 0;
};

/// Brings back a hero of the player's that an enemy exiled or executed, at a price in items, before its time runs out.
class HeroReBirthWindow : public WindowBase {
  REFLECTED;

 public:
  List<Ref<Node>> StarList;
  Ref<Text> HeroName, HeroLv, Tittle, Time, ButtonText;
  Ref<Image> HeroIcon, HeroBg;
  Ref<HeroRebirthItem> NeedItemMod;
  /// Seconds left of the hero's count-down.
  int _lastTime = 0;
  Ptr<Hero> _hero;
  Ref<GameObjectPool> _pool;
  /// 1 from a rebirth button, 2 from a save button.
  int _type = 0;
  bool _isItemEnouph = false;

  void DoDisable() override;
  /// Closes at once for a hero that is neither exiled nor executed.
  void Show(Ptr<Hero> hero, int type);
  void OnRebirthClick();
  void ReBirth();
  void OnClose();
  /// The rows of the price, in order.
  List<Ref<HeroRebirthItem>> CostRows() const;

 private:
  void UpdateTime();
  Ptr<Timer> frames_;
  List<Ref<Node>> rows_;
};

}  // namespace game

#pragma once

#include "engine/anim/Curve.h"
#include "ui/framework/WindowBase.h"
#include "ui/helpers/ItemCounts.h"

namespace engine {
class Text;
}

namespace game {

class ItemShowView;

/// The items just gained grow in one after another; a tap sends them flying and closes the window, once all are in.
class ItemsGainWindow : public WindowBase {
  REFLECTED;

  /// Where flying items are moved.
  Ref<Node> _animationO;
  Ref<Node> _backGround;
  /// The battle result's reward container: it makes the icons, lays them out and grows them.
  Ref<Node> _itemContainer;
  /// The scale of a flying item over its second of flight.
  Curve _curve;
  Ref<Text> _clickText;
  Ref<Node> normalTitleImg, extraTitleImg;

  Task<> ShowItems(List<UIUtils::ItemConfigIdAndNumber> configIdAndNumber, bool extra);
  void OnClose();
  Task<> FlyOnbyOne();
  bool CanCloseWindow() const { return _canCloseWindow; }
  const List<Ref<ItemShowView>>& ItemShowViews() const { return _itemShowViews; }

  void DoDisable() override;

 private:
  Task<> GrowIcons(List<UIUtils::ItemConfigIdAndNumber> items);
  void AnimationItemFly();
  Task<> ItemDispearAnimation(Ref<Node> tran, int index);
  Task<> TextColor();

  List<Ref<ItemShowView>> _itemShowViews;
  bool _isClosed = false;
  // Until items come there is nothing to wait for: a window opened with none still closes on a tap.
  bool _canCloseWindow = true;
  bool flying_ = false;
  int showing_ = 0;
};

}  // namespace game

#pragma once

#include <memory>

#include "common/Prelude.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/UIGridCount.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class ItemShowView;

/// What a reset would give back, and its price. Confirming closes it first; the reset's reply still comes to it.
class HeroResetWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<ItemShowView> itemMod;
  Ref<Text> itemNeedTxt;
  bool isItemEnouph = false;
  Ref<Image> Icon;
  Ref<Node> Empy;

  void Show(Ptr<SC_HeroRsestView> data, int heroId);
  void OnResetClicked();
  Task<> Reset();
  void OnClose();
  const List<Ref<ItemShowView>>& ItemViews() const { return _shown; }

 private:
  std::unique_ptr<GoPool<ItemShowView>> _pool;
  List<Ref<ItemShowView>> _shown;
  int _heroId = 0;
  Ptr<SC_HeroRsestView> _data;
};

}  // namespace game

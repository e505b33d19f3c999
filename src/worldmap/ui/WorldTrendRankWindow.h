#pragma once

#include "common/text/ParseExcelStringTool.h"
#include "engine/scene/Component.h"
#include "ui/framework/WindowBase.h"

namespace engine {
class Text;
}

namespace game {

class ItemShowView;

/// The rewards of one rank tier of the world trend, a copy of the item view for each.
class WorldTrendRankElement : public Component {
  REFLECTED;

 public:
  Ref<ItemShowView> ItemShowMod;
  List<Ref<ItemShowView>> _itemList;

  void Show(const List<IntPair>& items);
};

/// The world trend's rank rewards by tier, and where the player stands.
class WorldTrendRankWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<Text> PlayerIndex;
  List<Ref<WorldTrendRankElement>> ElemList;
  Ref<Node> VertLayout;

  void Show(int32_t rolrEventId);
  Task<> ShowIndex();

 protected:
  void OnFirstFrame() override;

 private:
  Task<> Relayout();
};

}  // namespace game

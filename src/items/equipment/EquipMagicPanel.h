#pragma once

#include <map>
#include <memory>

#include "common/Prelude.h"
#include "common/text/ParseExcelStringTool.h"
#include "engine/scene/Component.h"
#include "ui/lists/UIGridCount.h"

namespace engine {
class Text;
class Toggle;
}  // namespace engine

namespace game {

class EquipAbstractInfo;
class EquipCostContent;
class ItemBase;

/// One enchant slot: its number, its enchantment and how far that goes towards the best any enchantment gives.
class FumoAttrUI : public Component {
  REFLECTED;

 public:
  Ref<Text> title, desc, attrVal, maxVal;
  Ref<Toggle> toggle;
  int32_t pos = 0;

  void SetData(const ParseExcelStringTool::Paras& paras, int pos, float maxVal);
  void Default(int pos);
  void Clear();
};

/// The enchant page: the piece's slots, one of which the player picks, and what one enchantment costs. The server
/// rolls the slot's new enchantment.
class EquipMagicPanel : public Component {
  REFLECTED;

 public:
  Ref<EquipAbstractInfo> info;
  Ref<EquipCostContent> cost;
  Ref<FumoAttrUI> fumoMod;
  /// Shown when the piece's grade has no slots.
  Ref<Node> noSlots;
  /// Hidden with the cost on a grade without slots, where there is nothing to enchant.
  Ref<Node> enchantButton;
  float EffectWaitTime = 1;

  void ShowData(const Ptr<ItemBase>& itemBase);
  Task<> FMClick();
  int SelectedPos() const { return _selectedPos; }
  /// The largest value that any enchantment gives each attribute.
  static const std::map<int32_t, float>& MaxFumoValues();

 private:
  Ptr<ItemBase> currItem;
  std::unique_ptr<GoPool<FumoAttrUI>> fumoPool;
  int _selectedPos = -1;
};

}  // namespace game

#pragma once

#include <memory>

#include "common/Prelude.h"
#include "common/text/ParseExcelStringTool.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/UIGridCount.h"

namespace engine {
class Image;
class ParticleSystem;
class Text;
}  // namespace engine

namespace game {

class EquipAttrNameAndNum;
class EquipGemHole;
class EquipGemView;
class EquipMagicPanel;
class Hero;
class Hero2EquipChangeShow;
class ItemBase;
class UIItem;
class UIGridCount;
class UISelectGroup;
class UIToggleGroup;
class UpStarAddAttr;

/// The header of every page: the piece's name in its grade's colour, level, power, icon and strengthening.
class EquipAbstractInfo : public Component {
  REFLECTED;

 public:
  static constexpr float kFlySeconds = 1;

  Ref<Text> name, lv, fight, stars;
  Ref<Image> icon;
  /// Where the attributes that changed float up.
  Ref<Hero2EquipChangeShow> equipChangeView;
  /// Optional: played when an attribute rose.
  Ref<ParticleSystem> effect, expondEffect;
  /// Optional: the mark copied for each socket that holds a gem.
  Ref<EquipGemHole> holeMod;

  /// The paid materials of the cost block filled last, which fly into the icon when the piece changes. Shared by
  /// every header; objects of windows closed since read as none and are passed over.
  static List<Ref<Node>>& equipFlyEffect();

  void ShowData(const Ptr<ItemBase>& itemBase);
  /// Floats up every attribute but power whose value differs between the two records, once per material that flew
  /// in (at once without any); false when no attribute differs.
  bool ShowSavedProp(const Ptr<SC_ItemAddUpdate>& oldItem, const Ptr<SC_ItemAddUpdate>& newItem, bool isAdd);
  void ShowEffect();

 private:
  void ShowGems(const Ptr<ItemBase>& itemBase);

  Ptr<ItemBase> item;
  std::unique_ptr<GoPool<EquipGemHole>> _holePool;
};

/// What a step costs: one row per item, with whether all of them are covered.
class EquipCostContent : public Component {
  REFLECTED;

 public:
  Ref<UIItem> itemMod;
  /// Optional: one glow per cost row while a step is under way.
  Ref<UIGridCount> effGrid;
  bool enaugh = true;
  int count = 0;

  void ShowItem(const List<IntPair>& itemparas);
  void ShowEffect();
  void HideEffect();

 private:
  std::unique_ptr<GoPool<UIItem>> _pool;
};

/// The information page: attributes, enchant slots and sockets, and for a worn piece its change and take-off
/// buttons.
class EquipInfoPanel : public Component {
  REFLECTED;

 public:
  Ref<EquipAbstractInfo> info;
  Ref<EquipAttrNameAndNum> attMod;
  Ref<Node> magicGrid, gemGird, NoMagic, NoGem, btns;
  Ref<Text> MagicText, GemText;
  /// One enchant slot: its enchantment, or that it is empty.
  Ref<Text> slotMod;

  void ShowData(const Ptr<ItemBase>& itemBase, Ptr<Hero> hero);
  void SetAtt();
  void SetMagic();
  void SetGem();
  void EquipChange();
  Task<> TakeOffEquip();
  void EquipSuccessAction(Ptr<ItemBase> itemBase);

 private:
  Ptr<ItemBase> curItem;
  Ptr<Hero> hero;
  std::unique_ptr<GoPool<EquipAttrNameAndNum>> _attPool;
  std::unique_ptr<GoPool<Text>> _slotPool;
};

/// The level-up page: this level against the next, the look of the next quality band, and the cost.
class EquipLvUpPanel : public Component {
  REFLECTED;

 public:
  Ref<EquipAbstractInfo> info;
  Ref<EquipCostContent> cost;
  Ref<Node> normal, maximum, arrow;
  Ref<Text> TipsTxt, curLv, nextLv;
  Ref<UpStarAddAttr> attMod;
  Ref<Image> curItem, nextItem;
  Ref<Node> raiseLook, stepLook;
  float EffectWaitTime = 1;

  void ShowData(const Ptr<ItemBase>& itemBase);
  Task<> EquipUpLevel(int oper);
  bool IsMax() const { return _max; }

 private:
  Ptr<ItemBase> currItem;
  bool _max = false;
  std::unique_ptr<GoPool<UpStarAddAttr>> _attPool;
};

/// Strengthening as stars: the lit ones over the dark row of the maximum.
class EquipStars : public Component {
  REFLECTED;

 public:
  Ref<Node> light, dark;

  void ShowData(int count, int max, bool showDarkStar);
};

/// The strengthening page: the stars now and next, what the next level adds, and its cost.
class EquipStengthenPanel : public Component {
  REFLECTED;

 public:
  Ref<EquipAbstractInfo> info;
  Ref<EquipCostContent> cost;
  Ref<Node> able, unable, arrow, ConsumObj, stepButton;
  Ref<Text> TipsTxtAll, TipsTxt;
  Ref<UpStarAddAttr> attMod;
  Ref<EquipStars> curStar, nextStar;
  float EffectWaitTime = 1;

  void ShowData(const Ptr<ItemBase>& itemBase);
  Task<> EquipQHUpLevel(int oper);

 private:
  Ptr<ItemBase> currItem;
  std::unique_ptr<GoPool<UpStarAddAttr>> _attPool;
};

/// One worn piece of a hero: browsed with the arrows over the hero's other pieces, on its information, strengthening,
/// level-up, enchanting and gem pages.
class EquipWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<EquipInfoPanel> infoPanel;
  Ref<EquipLvUpPanel> lvPanel;
  Ref<EquipStengthenPanel> strengthPanel;
  Ref<EquipMagicPanel> magicPanel;
  Ref<EquipGemView> equipGemPanel;
  Ref<UIToggleGroup> toggleGroup;
  Ref<Node> leftBtnObj, rightBtnObj;
  int32_t pageIndex = 0;
  List<int64_t> itemList;

  void DoEnable() override;
  void DoDisable() override;
  void ShowData(Ptr<ItemBase> item, Ptr<Hero> owner, int select);
  void Refresh();
  void OnLeftClick();
  void OnRightClick();
  void OnSelect(std::string index);
  void Show(int id);
  int CaculateIndex(int index) const;
  void UpdateItemBase(int64_t id);
  void CloseWindow();
  const Ptr<ItemBase>& Shown() const { return itemBase; }

 private:
  void ShowInfo();
  void ShowLv();
  void ShowStrength();
  void ShowMagic();
  void ShowGem();
  void HideAll();
  int PositionOfShown() const;

  Ptr<ItemBase> itemBase;
  Ptr<Hero> hero;
};

}  // namespace game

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
class Row;
class Text;
}  // namespace engine

namespace game {

class ButtonEffect;
class EquipAttrNameAndNum;
class EquipGemHole;
class EquipStars;
class FumoAttrUI;
class EquipGemView;
class EquipMagicPanel;
class Hero;
class Hero2EquipChangeShow;
class ItemBase;
class UIItem;
class UIGridCount;
class UIContentHeightFitter;
class UISelectGroup;
class UIToggleGroup;
class UpStarAddAttr;

/// The header of every page: the piece's name in its grade's colour, level, power, icon and strengthening.
class EquipAbstractInfo : public Component {
  REFLECTED;

 public:
  static constexpr float kFlySeconds = 1;

  Ref<Text> name, lv, fight;
  Ref<Image> icon;
  /// Optional: the strengthening, lit stars over the dark ones of the maximum.
  Ref<EquipStars> stars;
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
  /// Keeps a copy of the shown piece's record, which the next update is compared with.
  void SaveProps();
  const Ptr<SC_ItemAddUpdate>& SavedProps() const { return savedProps; }
  /// Floats up every attribute but power whose value differs between the two records, once per material that flew
  /// in (at once without any); false when no attribute differs.
  bool ShowSavedProp(const Ptr<SC_ItemAddUpdate>& oldItem, const Ptr<SC_ItemAddUpdate>& newItem, bool isAdd);
  void ShowEffect();

 private:
  void ShowGems(const Ptr<ItemBase>& itemBase);

  Ptr<ItemBase> item;
  std::unique_ptr<GoPool<EquipGemHole>> _holePool;
  Ptr<SC_ItemAddUpdate> savedProps;
};

/// What a step costs: one row per item, with whether all of them are covered.
class EquipCostContent : public Component {
  REFLECTED;

 public:
  Ref<UIItem> itemMod;
  /// Optional: one glow per cost row while a step is under way, laid like the rows.
  Ref<UIGridCount> effGrid;
  bool enaugh = true;
  int count = 0;

  void ShowItem(const List<IntPair>& itemparas);
  void ShowEffect();
  void HideEffect();

 private:
  std::unique_ptr<GoPool<UIItem>> _pool;
};

/// An item's icon on the frame of its quality.
class EquipItemIconAndBG : public Component {
  REFLECTED;

 public:
  Ref<Image> icon, Bg;

  void ShowData(int equipId);
};

/// The information page: attributes, enchant slots and sockets, and for a worn piece its change and take-off
/// buttons.
class EquipInfoPanel : public Component {
  REFLECTED;

 public:
  /// The scroll area's height with and without the buttons, when it follows them.
  static constexpr float OPER_HEIGHT = 370, NO_OPER_HEIGHT = 433;

  Ref<EquipAbstractInfo> info;
  /// Off where the layout already gives the scroll area the buttons' room.
  bool changeScoll = true;
  /// Rows of attributes, of enchant slots (`FumoAttrUI`) and of sockets (`UIGemItem`).
  Ref<UIGridCount> attGrid, magicGrid, gemGird;
  Ref<Node> NoMagic, NoGem, btns;
  Ref<Text> MagicText, GemText;
  Ref<Node> Scroll;
  /// Optional: fit the three sections to what they hold.
  Ref<UIContentHeightFitter> attHeight, magicHeight, gemHeight;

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
};

/// The level-up page: this level against the next, the look of the next quality band, and the cost.
class EquipLvUpPanel : public Component {
  REFLECTED;

 public:
  Ref<EquipAbstractInfo> info;
  Ref<EquipCostContent> cost;
  Ref<Node> normal, maximum, arrow;
  Ref<Text> TipsTxt, curLv, nextLv;
  /// Rows of `UpStarAddAttr`: each attribute now and what the next level adds.
  Ref<UIGridCount> attGrid;
  Ref<EquipItemIconAndBG> curItem, nextItem;
  Ref<Node> raiseLook, stepLook;
  float EffectWaitTime = 1;

  void ShowData(const Ptr<ItemBase>& itemBase);
  Task<> EquipUpLevel(int oper);
  bool IsMax() const { return _max; }

 private:
  Ptr<ItemBase> currItem;
  bool _max = false;
};

/// Strengthening as stars: the lit ones over the dark row of the maximum.
class EquipStars : public Component {
  REFLECTED;

 public:
  /// Between two stars of either row.
  float spacing = 4;
  Ref<UIGridCount> lightCount, darkCount;
  bool showDarkStar = true;
  Ref<Row> light, dark;

  void ShowData(int count, int max, bool showDarkStar);
  void ShowData(int count, int max, float spacing, bool showDarkStar);
  void SetLightCount(int count);
  void SetDarkCount(int count);
  void SetSpacing(float spacing);
  void Clear();
  /// A preview with a random count.
  void Test();
};

/// The strengthening page: the stars now and next, what the next level adds, and its cost.
class EquipStengthenPanel : public Component {
  REFLECTED;

 public:
  Ref<EquipAbstractInfo> info;
  Ref<EquipCostContent> cost;
  Ref<Node> able, unable, arrow, ConsumObj;
  /// The step buttons: greyed and deaf at the top level. The template may carry one of them.
  Ref<ButtonEffect> leftBtn, rightBtn;
  Ref<Text> TipsTxtAll, TipsTxt;
  /// Rows of `UpStarAddAttr`: each attribute now and after the next level.
  Ref<UIGridCount> attGrid;
  Ref<EquipItemIconAndBG> curItem, nextItem;
  Ref<EquipStars> curStar, nextStar;
  float EffectWaitTime = 1;

  void ShowData(const Ptr<ItemBase>& itemBase);
  Task<> EquipQHUpLevel(int oper);

 private:
  Ptr<ItemBase> currItem;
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
  void DoDisactive() override;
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

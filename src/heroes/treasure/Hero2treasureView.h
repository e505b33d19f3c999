#pragma once

#include <memory>
#include <optional>

#include "common/Prelude.h"
#include "common/containers/OrderedMap.h"
#include "common/text/ParseExcelStringTool.h"
#include "config/Fwd.h"
#include "config/store/RowList.h"
#include "engine/anim/Curve.h"
#include "engine/scene/Component.h"
#include "protocol/Fwd.h"
#include "ui/lists/UIGridCount.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class EquipOnlyCatchData;
class Hero;
class HeroTreasureAddProps;
class IconAndText;
class ItemBase;
class ItemShowView;
class MaterialPool;
class ProgressBall;

/// One base attribute of a divine weapon as a gauge: the integer part of a position is the star, the fraction the
/// progress within it. Shown again for the same worn weapon, it runs from what it shows to the new value.
class Hero2treasureBasePrrop : public Component {
  REFLECTED;

 public:
  Ref<ProgressBall> ballView;
  Ref<Text> nameTxt, valTxt;
  /// Shown while a rise is drawn.
  Ref<Node> expAddEffect;
  /// Flies to `target` when the weapon rises a star.
  Ref<Node> expFlyEffect;
  Ref<Node> target;
  int key = 0;
  int oldVal = 10000;
  int oldStar = 0;
  int newVal = 0;
  int newStar = 0;
  float SliderVal = 0;
  bool isFull = false;
  float aniTime = 0.6f;
  Curve curve = Curve::Linear(0, 0, 1, 1);

  void Show(int propKey, Ptr<Hero> hero, Ptr<ItemBase> equip, Ptr<EquipOnlyCatchData> data, int val);
  Task<> ShowAdd(Ref<Hero2treasureBasePrrop> bar, int propKey, Ptr<Hero> hero, Ptr<ItemBase> equip,
                 Ptr<EquipOnlyCatchData> data, int val);
  void SetVal(float sliderVal, int val, int star);
  void ShowVallToTextAndBall(float sliderVal, int val, int star);
  void ShowValToBall(float val);
  Task<> PlayEffect();
  bool Animating() const { return _ani; }

 private:
  void OnUpdate() override;
  bool SameWornItem(const Ptr<Hero>& hero, const Ptr<ItemBase>& equip) const;

  Ptr<Hero> _hero;
  Ptr<ItemBase> _equip;
  float _oldSlidVal = 0;
  float _inShowSlideVal = 0;
  float _inShowTextVal = 0;
  int _inShowStar = 0;
  bool _ani = false;
  double _startTime = 0;
};

/// The hero window's page of the picked hero's divine weapon: its icon, name and stars, the five base attributes as
/// gauges within the star, the extra attributes, and forging, a star, a swap or making one. The server makes every
/// change; the page shows the outcome as a tip and is shown again when the changed weapon arrives.
///
/// Its static look-ups join the weapon table, the item rows of divine weapons and the owned items for every weapon
/// screen. What they derive from tables is kept for the run; what is owned and worn is read from the bag each time.
class Hero2treasureView : public Component {
  REFLECTED;

 public:
  /// The two numbers of a divine weapon's item data: the weapon, then the item of its next star.
  struct TreasureItemData {
    int id = 0;
    int nextStarItemId = 0;
  };

  Ref<HeroTreasureAddProps> addProps;
  List<Ref<Hero2treasureBasePrrop>> props;
  Ref<Image> treasureIcon;
  List<Ref<Node>> haveTreasureShowpObjs, haveNoTreasureShowpObjs;
  List<Ref<Node>> normalObj, maxPropObj, maxStarObj;
  Ref<ItemShowView> costItemMod;
  Ref<IconAndText> oneTimeConsume, tenTimeConsume;
  List<Ref<Node>> stars;
  Ref<Text> nameTxt;
  Curve starAnimCurve = Curve::Linear(0, 1, 1, 1);
  float starAnimTime = 0.3f;
  Ref<Node> upStarEffect;

  ~Hero2treasureView() override;

  void Show(Ptr<Hero> hero);
  void Reset();
  void ShowStars(int star);
  Task<bool> ShowStarAnim();

  void OnTreasureClicked();
  void OnGotoMakeClicked();
  Task<> OnStarUpClick();
  void OnUpClick(int num);
  Task<> EquipOnlyUp(int64_t id, int num);
  Task<> UpStarEffect();

  const Ptr<EquipOnlyCatchData>& ShownData() const { return _inShowData; }
  bool InStarUp() const { return _isInStarUp; }
  const List<Ref<ItemShowView>>& StarUpCostViews() const { return _costViews; }

  // Look-ups.
  static Ptr<EquipOnlyCatchData> GetData(int id, int star);
  static Ptr<EquipOnlyCatchData> GetData(const EquipOnlyDefine& def);
  /// The entry of the star the server reports for an owned weapon.
  static Ptr<EquipOnlyCatchData> GetData(const ItemBase& item);
  /// The entry of the star that an item row stands for, star 1 when no star of its quality is listed.
  static Ptr<EquipOnlyCatchData> GetData(const tables::ItemDefine& item);
  static Ptr<TreasureItemData> GetTreasureDataOfItem(const tables::ItemDefine& item);
  /// The weapon the hero wields, or none.
  static Ptr<ItemBase> GetTreasureOnHero(int heroId);
  /// The weapon that names the hero, or -1.
  static int GetDelfaultTreasureOfHero(int heroId);
  static const List<int>& GetHeroListOfTreasure(int treasureId);
  /// The five base attributes of every weapon, in the order every weapon screen shows them.
  static List<propKey> GetBaseProps();
  /// Every item row of divine weapons, by weapon, in table order.
  static const OrderedMap<int, RowList<tables::ItemDefine>>& AllTreasureItems();

 protected:
  void OnDisable() override;

 private:
  Ptr<ItemBase> WornTreasure() const;

  Ptr<Hero> _hero;
  std::unique_ptr<MaterialPool> _mPool;
  std::optional<GoPool<ItemShowView>> _costPool;
  List<Ref<ItemShowView>> _costViews;
  Ptr<EquipOnlyCatchData> _inShowData;
  bool _isInStarUp = false;
  List<ParseExcelStringTool::Paras> _starUpCost;
  List<ParseExcelStringTool::Paras> _propUpCost;
};

}  // namespace game

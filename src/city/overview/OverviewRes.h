#pragma once

#include <memory>

#include "common/Prelude.h"
#include "engine/scene/Component.h"
#include "protocol/Fwd.h"
#include "ui/lists/UIGridCount.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class ButtonEffect;

/// One resource: stock, storage, production after bonuses, upkeep, time until full, and the way to a boost.
class OverviewResItem : public Component {
  REFLECTED;

 public:
  Ref<Text> Name, MaxNum, CurrentNum, Protectednum, AddRate, LastTime, SoldierUse, Produce, FillTime;
  Ref<Image> Icon;
  Ref<ButtonEffect> AddRateBtnEffect;
  ItemResType ResType{};

  Ref<OverviewResItem> SetType(ItemResType resType);
  /// The production rate bonus, as a fraction: the resource's own and the general one.
  static float GetAddRate(ItemResType res);
  static int32_t GetAddValue(ItemResType res);
  /// Per hour, after bonuses and upkeep. A rate of -1 or less leaves no base production.
  static float GetResProduce(ItemResType res, int baseProduce);
  /// Hours until `capacity` at `produce` an hour: "12h" style for two hours or more, else hours and minutes; "--"
  /// when it never fills.
  static std::string FillTimeText(int32_t capacity, int32_t produce);
  /// The item ids of `ResBuffItem` for the resource; empty, and a logged error, when its text does not read.
  static List<int32_t> BoostItems(int32_t resId);

  void OnAddResBuff();
  void OnAddRes();
};

/// The resource tab of the overview.
class OverviewRes : public Component {
  REFLECTED;

 public:
  Ref<OverviewResItem> ResItemMod;
  List<ItemResType> ResTypeList;

  void Refresh();
  void OnResChange();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::unique_ptr<GoPool<OverviewResItem>> _pool;
};

}  // namespace game

#pragma once

#include "common/Prelude.h"
#include "common/containers/OrderedMap.h"
#include "config/Fwd.h"
#include "protocol/Fwd.h"

namespace engine {
class Sprite;
}

namespace proto {
enum class propKey : int32_t;
enum class ItemResType : int32_t;
}  // namespace proto

namespace game {

class SoldierCamp;

/// A number of soldiers of one kind (a row of the soldier table). With a count of 0 it is a plain handle on the kind,
/// such as each kind a training camp offers.
class Soldier : public Object {
 public:
  Soldier(int id, int count, Ref<SoldierCamp> soldierCamp = nullptr);

  /// None for the soldier lists and for handles.
  Ref<SoldierCamp> _soldierCamp;
  /// One soldier's attributes and costs, from the row's `Prop`, `MakeConsume` and `CureConsume`.
  OrderedMap<propKey, float> baseAttrProps;
  OrderedMap<ItemResType, float> trainCost;
  OrderedMap<ItemResType, float> cureCost;
  int soldierId = 0;
  int num = 0;

  void Init(int id, int count);
  /// Looked up until found; none for an id without a row.
  Maybe<const SoldierDefine> staticData();

  /// The camp of the kind's troop type has reached its unlock level.
  bool CanTraining();
  static bool CanSoldierTraining(Maybe<const SoldierDefine> row);
  static bool CanTraningCampLv(int campLv, int soldierId);
  /// (kind, trainable) for every kind that has a battle figure, in table order.
  static List<std::pair<int, bool>> GetSoldierUnlockState();
  /// A higher kind of the same type exists and can be trained.
  bool CanPromoted();
  /// Takes the player's training-cost bonus off every training cost.
  void AnalysisTrainCost();

  Ref<Sprite> HeadIcon();
  static Ref<Sprite> GetSoldierSpriteByType(int type);

 private:
  Maybe<const SoldierDefine> staticData_;
};

}  // namespace game

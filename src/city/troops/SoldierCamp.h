#pragma once

#include <functional>

#include "common/Prelude.h"
#include "common/containers/OrderedMap.h"
#include "config/Fwd.h"
#include "protocol/Fwd.h"

namespace proto {
enum class ItemResType : int32_t;
}

namespace game {

class Soldier;

/// One training camp of the city around the server's record of it. It trains while the record's end lies ahead of
/// the server clock; nothing else tells the client that a batch ended.
class SoldierCamp : public Object {
 public:
  explicit SoldierCamp(Ptr<TrainingCampData> data);

  Ptr<TrainingCampData> trainingCampData;
  /// The kinds on offer by troop type: every row of types 1 to 4, as handles of count 0.
  OrderedMap<int, List<Ptr<Soldier>>> soldierDic;

  void UpdateTrainingCampData(Ptr<TrainingCampData> data);
  /// A new handle on every read.
  Ptr<Soldier> CurrProductSoldier();
  Maybe<const SoldierDefine> CurrProductSoldierDefine() const;
  /// Seconds left of the batch, never below 0.
  int32_t TrainingTime() const;
  bool isTraining() const { return TrainingTime() > 0; }
  /// The level of the building on the camp's plot; 0 while the city does not know it.
  int32_t Level() const;

  /// Sorted in place by kind id; none for a type the camp does not offer.
  List<Ptr<Soldier>>* GetSoldierList(int type);
  static List<Ptr<Soldier>>& SortSoldierList(List<Ptr<Soldier>>& list);

  /// The rate and the flat value of the troop type's batch-limit bonus.
  static float GetSoldierNumBuf(int type);
  static float GetSoldierNumBufValue(int type);
  /// The rate and the flat value of the troop type's training-time bonus, and the rate of its cost bonus.
  static float GetSoldierTimeBuf(int type);
  static float GetSoldierTimeBufValue(int type);
  static float GetSoldierResVyff(int type);
  /// The largest batch a camp of that level may train.
  static int32_t TrainLimit(int soldierType, int lv);
  /// How much of a resource the player holds.
  using HeldResource = std::function<int64_t(ItemResType)>;
  /// The largest batch of the kind that the held resources pay for, within the limit.
  static int32_t UseResoureCurrMaxProductNum(const Ptr<Soldier>& soldier, int campLv, const HeldResource& held);

 private:
  void Init();
};

}  // namespace game

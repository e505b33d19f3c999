#pragma once

#include "common/containers/OrderedMap.h"
#include "network/BaseManager.h"
#include "protocol/Fwd.h"

namespace game {

class SoldierCamp;

/// The city's training camps by land id, kept in step with the server's camp records, and announces finished
/// batches. The server decides every start, end and speed-up.
class SoldierCampManager : public BaseManager {
 public:
  SoldierCampManager();

  /// The highest kind id of each troop type.
  OrderedMap<int, int> maxLevelTypeSoldierDic;
  /// In the order the camps were first reported; a camp is never removed.
  OrderedMap<int32_t, Ptr<SoldierCamp>> SoldierCampDic;

  Ptr<SoldierCamp> GetSoldierCamp(int32_t ID) const;
  /// Nothing for a land without a camp.
  void UpdateTrainData(const Ptr<TrainingCampData>& data);
  void UpdateTrainTime(int32_t pos, int64_t time);
  /// The highest camp that is idle, else the highest; none without camps.
  Ptr<SoldierCamp> IdleAndMaxLvCamp() const;
  /// The camp to show for a troop type, 0 meaning any.
  Ptr<SoldierCamp> GetTrainingAndMaxLvCamp(int type) const;
  /// A higher kind of the same type exists and can be trained.
  bool SoldierIsPromoted(int soldierId) const;

  void AllTrainCampInfo(const Ptr<SC_AllTrainCampInfo>& data);
  void TrainingResult(const Ptr<SC_TrainingResult>& data);

 protected:
  void AddListener(MessageDispatcher& d) override;

 private:
  /// Highest level first; equal levels in the order first reported.
  List<Ptr<SoldierCamp>> CampsByLevel() const;
};

}  // namespace game

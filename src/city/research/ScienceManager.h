#pragma once

#include "city/research/ScienceBlockData.h"
#include "common/containers/OrderedMap.h"
#include "network/BaseManager.h"
#include "protocol/Fwd.h"

namespace game {

/// The player's technologies, one item per row of the science table, with the levels, the running research and its
/// end as the server reports them. Requests report their outcome; tips belong to the callers.
class ScienceManager : public BaseManager {
 public:
  ScienceManager();

  /// In the order of the science table.
  OrderedMap<int32_t, Ptr<ScienceBlockData>> datas;
  /// The greatest column of each big type.
  OrderedMap<int32_t, float> maxWidth;
  /// The item whose detail the research window opened last.
  Ptr<ScienceBlockData> currentData;

  /// A research has finished (raised before `DataChange`).
  Event<> LearnComplete;
  Event<> DataChange;
  /// A speed-up was applied; twice for the client's own, once from the reply and once from the push.
  Event<> OnScienceSpeedUpChange;

  Ptr<ScienceBlockData> GetDataById(int32_t id) const;
  List<Ptr<BlockDataBase>> GetListByType(ScienceType type) const;
  /// Whether the item can be researched now.
  bool GetActivity(const Ptr<ScienceBlockData>& item) const;
  bool GetActivity(int32_t id) const;
  bool IsScienceArrivedLevel(int32_t id, int32_t level) const;
  static Maybe<const ScienceLevelDefine> GetScienceLevelDefine(int32_t id, int32_t level);
  /// The requirements of the next level, unfinished first.
  List<Ptr<ScienceScrollItemData>> GetItemDatas(const Ptr<ScienceBlockData>& item,
                                                Maybe<const ScienceLevelDefine> next);
  /// The research under way, or none.
  Ptr<ScienceBlockData> learningData();

  /// Mode 1 researches with resources, 2 finishes at once for gold, 3 cancels. True when the server carried it out.
  Task<bool> LearnScienceAsync(int32_t id, int32_t mode);
  /// Item 0 with count 0 is the free speed-up. None when refused or unanswered.
  Task<Ptr<SC_ScienceSpeedup>> ScienceSpeedUp(int32_t scienceId, int32_t itemId, int32_t count, int32_t lastLevel);
  Task<bool> ScienceGangHelp(int32_t id);

  void SC_CollegeInfo(const Ptr<proto::SC_CollegeInfo>& message);
  void SC_LearnScienceResult(const Ptr<proto::SC_LearnScienceResult>& message);
  void OnScienceSpeedUp(const Ptr<SC_ScienceSpeedup>& message);
  /// A research begun or finished at once, applied as it comes, even after its request's wait gave up.
  void OnLearnScience(const Ptr<SC_LearnScience>& message);

 protected:
  void AddListener(MessageDispatcher& d) override;

 private:
  void InitData();
  void AddConfigDataToDic();
  void InitMaxWidth(const ScienceBlockData& item);

  Ptr<ScienceBlockData> learning_;
};

}  // namespace game

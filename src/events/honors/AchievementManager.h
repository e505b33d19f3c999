#pragma once

#include "common/containers/OrderedMap.h"
#include "config/Fwd.h"
#include "network/BaseManager.h"

namespace proto {
struct SC_HonorOne;
struct SC_HonorList;
struct SC_GangHonorList;
}  // namespace proto

namespace game {

/// The honor window's tabs, numbered as the server's honor types.
enum class HonorType : int32_t { None = 0, Army = 1, Develop = 2, Assistant = 3 };

/// One honor: its row and the server's latest record, which starts empty.
class HonorData {
 public:
  HonorData() = default;
  explicit HonorData(Maybe<const HonorDefine> define);

  Maybe<const HonorDefine> honorDefine;
  Ptr<SC_HonorOne> honorOne;
};

/// The player's honors and the guild's daily ones, and which stages can be claimed.
class AchievementManager : public BaseManager {
 public:
  /// The guild's daily honors, which have no tab.
  static constexpr int32_t kGangDaily = 4;

  AchievementManager();

  Event<> OnHonorChange;

  void LoadConfig();
  void AddToDic(const Ptr<SC_HonorOne>& honorOne);
  Maybe<HonorData> GetHonorByID(int32_t id);
  /// In table order.
  List<Ptr<HonorData>> GetHonors(int32_t type) const;
  static bool IsHonorCanRecieved(const HonorData& data);
  bool GetHonorsRecievable(int32_t type) const;
  bool GetAllHonorsRecievable() const;
  /// Stages reached and not claimed, over the honors of a type.
  int Count(int32_t type) const;
  /// The first tab with something to claim; 1 when none has.
  int GetRedPointType() const;
  int GetRedpointIndexByType(int32_t type) const;

  Task<bool> HonorAward(int32_t id, int32_t value);
  /// False, with nothing changed, without an answer.
  Task<bool> GetGangHonor();

 protected:
  void AddListener(MessageDispatcher& d) override;

 private:
  void OnHonorListGet(const Ptr<SC_HonorList>& datas);
  void OnHonorOneGet(const Ptr<SC_HonorOne>& data);
  void OnGangHonorList(const Ptr<SC_GangHonorList>& datas);

  OrderedMap<int32_t, Ptr<HonorData>> _honorDataDic;
};

}  // namespace game

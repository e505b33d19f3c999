#pragma once

#include "common/containers/ListenersFacecade.h"
#include "common/containers/OrderedMap.h"
#include "config/Fwd.h"
#include "network/BaseManager.h"
#include "protocol/Fwd.h"

namespace game {

/// The category of one tab of the talent window, compared with the Talent row's `BigType`.
enum class TalentType { Default = 0, Army = 1, Assistant = 2, Develop = 3 };

/// A talent's row and its level rows; level 0 is the first level's row, so an unlearned talent shows what it gives.
class TalentStaticData {
 public:
  Maybe<const TalentDefine> TalentDefine;
  OrderedMap<int32_t, Ptr<const TalentLevelDefine>> TalentLevelDefines;
};

/// One talent page: its talents' levels, whether it is in use and its unspent points.
class TalentGropDynamicData {
 public:
  OrderedMap<int32_t, Ptr<TalentData>> TalentDatas;
  /// 1 marks the page in use.
  int32_t InUse = 0;
  int32_t Point = 0;

  /// Changing the copy leaves this page as it is.
  Ptr<TalentGropDynamicData> DeepCloneThis() const;
};

using TalentPages = OrderedMap<int32_t, Ptr<TalentGropDynamicData>>;

class ITalentDataListener : public IListener {
 public:
  virtual void OnAllDataGet() = 0;
  virtual void OnOneDataGet(const Ptr<SC_TalentData>& info) = 0;
  /// Not raised by the manager.
  virtual void OnOnGroupDataGet(int groupId) = 0;
};

/// The lord's talent pages as the server pushes them, and what the talent window asks of them. The window's unsaved
/// learns live in `AllData` until it saves them in one batch.
class TalantManager : public BaseManager {
 public:
  enum class TalentActiveState { Active = 0, MaxLevel = 1, PlayerLevel = 2, PreCondition = 3 };

  /// Throws for a repeated talent or level, or a level row of an unknown talent.
  TalantManager();

  /// By talent id, in the Talent table's order.
  OrderedMap<int32_t, Ptr<TalentStaticData>> TalentStaticData;
  /// The pages owned, in the server's order; empty until the first `SC_TalentsInfo`.
  TalentPages AllData;
  /// The last saved copy of `AllData`, which the talent window takes and puts back.
  TalentPages AllDataOrigin;
  Ptr<SC_TalentsInfo> Info;
  ListenersFacecade<ITalentDataListener> ListenersFacecade;

  /// None for a page not owned.
  Ptr<TalentGropDynamicData> GeTalentDatasByGroupId(int groupId) const;
  bool IsTalentGroupExist(int groupId) const;
  /// Level 0, not stored, for a page or talent without a record.
  Ptr<TalentData> GetTalentDataById(int groupId, int talentId) const;
  /// The pages the player's level and VIP level allow, in table order.
  List<int> GetActiveGroups() const;
  /// Open for learning as far as the tree goes when it holds `Active`; the player's level is told apart.
  List<TalentActiveState> GetIsActive(int groupId, int talentId) const;
  /// "12:5" gives (12, 5); none without a colon.
  static std::optional<std::pair<int, int>> GetSpitedTuple(std::string_view s);

  Task<bool> LearnTelent(int groupId, int talentId);
  Task<bool> ResetTanlent(int groupId);
  /// Puts the page in use.
  Task<bool> ToggleGroup(int groupId);
  TalentPages DeepCloneAllData() const;

  void OnAllInfoGet(const Ptr<SC_TalentsInfo>& info);
  void OnOneInfoGet(const Ptr<SC_TalentData>& data);
  /// Fills two pages with every talent at its test level.
  void TestDate();

 protected:
  void AddListener(MessageDispatcher& d) override;

 private:
  void OnAllInfoPush(const Ptr<SC_TalentsInfo>& info);
  void OnOneInfoPush(const Ptr<SC_TalentData>& data);
  void BuildStaticData();
  int PlayerLevel() const;
};

}  // namespace game

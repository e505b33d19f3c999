#pragma once

#include "common/containers/OrderedMap.h"
#include "config/Fwd.h"
#include "network/BaseManager.h"
#include "protocol/Fwd.h"

namespace proto {
class MessageView;
}

namespace game {

class RankRewards;

/// The player's guild as the server last told it, the other guilds seen in lists, and every guild request. Guild
/// windows read the members directly and listen to the events while they are shown.
class GangManager : public BaseManager {
 public:
  static constexpr int32_t kLeaderDuty = 1;
  static constexpr int32_t kMemberDuty = 8;

  GangManager();

  OrderedMap<int64_t, Ptr<GangBaseSideInfo>> gangSideDic;
  Ptr<SC_GangMain> mainData;
  List<Ptr<GangHistory>> historyList;
  Ptr<SC_GangJoinLimit> joinLimit;
  OrderedMap<int64_t, Ptr<GangApplyList>> applyList;
  OrderedMap<int64_t, Ptr<GangUnitMsg>> memberList;
  OrderedMap<int32_t, Ptr<GangScience>> gangScienceList;
  List<Ptr<GangHistory>> BossRecordList;
  Ptr<SC_GangHouse> gangHouseData;
  int32_t scienceDonateCur = 0;
  int32_t scienceDonateMax = 0;
  /// Server-clock milliseconds; only shown, requests are not held back on it.
  int64_t memberRefreshTime = 0;
  /// Stage -> science id -> row, built once.
  OrderedMap<int32_t, OrderedMap<int32_t, Maybe<const GangScienceDefine>>> scienceDefs;
  Ptr<SC_GangHelpInfo> helpInfo;
  int32_t gangHelpCount = 0;
  /// Own guild and duty as the server reported them; none without a guild.
  Ptr<SC_GangActiveInfo> activeInfo;
  /// The last page of the guild list.
  Ptr<SC_GangAllJoin> GangAllJoin;
  OrderedMap<int32_t, Ptr<RankRewards>> gangBossRewards;
  Ptr<SC_GangCastlePanel> gangFlagData;

  Event<> OnGangMainDataChange;
  Event<> OnGangChange;
  Event<> OnJoinSuccess;
  Event<> OnBeKick;
  Event<> OnJoinListChange;
  Event<> OnGangOtherLoad;
  Event<> OnApplyListChange;
  Event<> OnMemberChange;
  Event<> OnScienceChange;
  Event<> OnGangHouseChange;
  Event<> OnGangActiveInfoChange;
  Event<int32_t> OnGangHelpCountChange;
  Event<> OnGangHelpInfoChange;
  Event<> OnGangHelpInfoDirtyChange;
  Event<const Ptr<SC_GangBossInfo>&> OnGangBossCalled;
  Event<const Ptr<SC_GangCastlePanel>&> OnGangFlagPanelChange;
  Event<const Ptr<SC_GangCastleArmys>&> OnGangCastleArmyChange;

  // ---- Look-ups
  /// The player's guild name, or the "no guild" label.
  std::string GangName() const;
  /// 0 without a guild.
  int32_t GetGangDuty() const;
  /// A stage is locked until every science of the stage before it is at its top level.
  bool IsLock(int32_t kind) const;
  /// The members other than the player, as mail recipients.
  List<Ptr<MailPlayerInfo>> GetGangMailLists() const;
  /// Parsed once per boss; none for a boss without a row.
  Ptr<RankRewards> GetGangBossRewards(int32_t bossId);

  // ---- Entering the guild
  /// The guild window for a member, else the join window; each loads what it shows first and opens nothing without.
  void EnterGangWindow(bool joined);
  /// Asks for the guild's main data and shows it in the one guild window; tip 10458 without a reply. The join window
  /// replaces itself with it.
  Task<> ToGangMain(bool replaceTop = false);
  /// Loads the guild list and opens the join window; tip 10457 without its first page.
  Task<> ToGangJoin();

  // ---- State
  /// A research count-down ended: one level up.
  void SetScienceData(int32_t id);
  void AddToGangSideList(const Ptr<GangBaseSideInfo>& info);
  /// Raises nothing; callers do.
  void UpdateScienceOne(const SC_GangScienceOne& reply);
  /// After leaving the guild, by quitting or by being kicked.
  void QuitAndRelease();
  void ClearGangChat();
  void Init();
  void AnalysisScienceDefine();

  // ---- Requests. Without a reply they give false or none and change nothing.
  Task<bool> NormalRequest(MessageView message);
  Task<bool> CreateGang(Ptr<FlagData> flag, std::string name, std::string shortName, std::string content);
  /// Oper 1 applies, 2 withdraws.
  Task<bool> JoinGang(int64_t id, int32_t oper);
  Task<bool> ApplyOper(int64_t id, int32_t oper);
  Task<bool> GangQuit();
  Task<bool> GangMemberKick(int64_t id);
  /// Hands the leadership to a member.
  Task<bool> LeaveGang(int64_t id, std::string name);
  Task<bool> GangSetDuty(int64_t id, int32_t duty);
  Task<bool> ModifyFlag(Ptr<FlagData> flag);
  Task<bool> ModifyNotice(std::string notice);
  Task<bool> GetSalary();
  Task<bool> GangHelp(int32_t oper, int64_t playerId, int32_t type, int32_t id);
  Task<bool> OneKetRefuse();
  Task<bool> BuyGangFund(int32_t goodId);
  Task<bool> CallBoss(int32_t id);
  Task<bool> AddFlagExp();
  Task<bool> OpenShield();
  Task<bool> CreateCastle(int32_t x, int32_t y, int32_t isBuild);

  Task<Ptr<SC_GangMain>> GangMain();
  Task<Ptr<SC_GangMain>> GangLvUp();
  Task<Ptr<SC_GangApplyFast>> OneKeyJoinGang();
  /// Appends this page and every later one.
  Task<bool> GetHistory(int32_t index);
  /// (-1, 0, 0, "") reads the settings.
  Task<bool> GetJoinLimit(int32_t level, int32_t power, int32_t autoJoin, std::string content);
  Task<bool> GetApplyList();
  Task<bool> GetMemberList();
  Task<Ptr<SC_GangUnitInfo>> GetMemberInfo(int64_t id);
  /// True once this page came, whatever became of the later ones.
  Task<bool> GetGangLists(int32_t index);
  /// Resumes a guild list that stopped early; false when it is complete.
  Task<bool> GetGangListsOther();
  Task<bool> GetGangHouse();
  Task<bool> GetGangScienceList();
  Task<bool> Donate(int32_t id, int32_t type);
  Task<bool> Learn(int32_t id);
  Task<bool> GetHelpInfo();
  Task<Ptr<SC_GangBuyFundRecord>> GetShoppingRecord();
  Task<Ptr<SC_GangBossInfo>> GetGangBoss();
  Task<bool> GetBossRecord(int32_t index);
  /// 0 asks for the player's own guild, whose panel is kept.
  Task<Ptr<SC_GangCastlePanel>> GetGangFlagPanel(int64_t gangId);
  Task<Ptr<SC_GangCastleArmys>> GetCastleArmy();

 protected:
  void AddListener(MessageDispatcher& d) override;

 private:
  void OnGangMain(const Ptr<SC_GangMain>& message);
  void OnGangAllJoinOne(const Ptr<SC_GangAllJoinOne>& message);
  void OnGangJoinSuccess(const Ptr<SC_GangJoinSuccess>& message);
  void OnApplyList(const Ptr<SC_GangApplyList>& message);
  void OnGangUnitInfo(const Ptr<SC_GangUnitInfo>& message);
  void OnGangScienceOne(const Ptr<SC_GangScienceOne>& message);
  void OnGangBeKick(const Ptr<SC_GangBeKick>& message);
  void OnGangHouse(const Ptr<SC_GangHouse>& message);
  void OnGangHelpInfo(const Ptr<SC_GangHelpInfo>& message);
  void OnGangHelpCount(const Ptr<SC_GangHelpSize>& message);
  void OnGangActiveInfo(const Ptr<SC_GangActiveInfo>& message);
  void OnGangBossInfo(const Ptr<SC_GangBossInfo>& message);
  void OnGangFlagPanel(const Ptr<SC_GangCastlePanel>& message);
  void OnGangCastleArmy(const Ptr<SC_GangCastleArmys>& message);

  void StoreHelpInfo(const Ptr<SC_GangHelpInfo>& message);
  void StoreApplyList(const SC_GangApplyList& message);
  bool IsOwnGang(const SC_GangCastlePanel& panel) const;
};

/// The guild manager of the document in play, for the guild's windows.
GangManager& Guild();

}  // namespace game

#pragma once

#include "common/containers/OrderedMap.h"
#include "config/Fwd.h"
#include "network/BaseManager.h"
#include "protocol/Fwd.h"

namespace engine {
class Sprite;
}  // namespace engine

namespace proto {
struct SC_Dialog;
struct SC_LookBattleRecord;
enum class ItemResType : int32_t;
enum class KickoutEnum : int32_t;
}  // namespace proto

namespace game {

class Timer;

class GameEventMilestones;

/// The player's own state as the game server pushes it: the record, currencies and resources, troops, the VIP record,
/// the common buffs, map progress and the server's opening day. Rebuilt, empty, at every log-out.
class PlayerManager : public BaseManager {
 public:
  /// One resource or currency the player holds. A resource is backed by its `ResourceData`, a currency by `count`
  /// alone.
  struct ResourceInfoItem {
    explicit ResourceInfoItem(Ptr<ResourceData> record);
    ResourceInfoItem(ItemResType type, int32_t value);

    /// The resource's item row; none, with the item store's warning, for an id the table lacks.
    Maybe<const ItemDefine> itemDefine;
    Ptr<ResourceData> data;
    /// The resource's item id.
    int32_t configId = 0;
    /// The amount while no record is bound.
    int32_t count = 0;

    /// The record's amount when a record is bound, else `count`.
    int32_t Num() const;
    /// Stores into `count` only: with a record bound, `Num()` keeps giving the record's amount.
    void Num(int32_t value);
    Ref<engine::Sprite> sprite() const;
  };

  /// One troop type's counts across its states.
  struct TypedSoldier {
    int32_t SoldierId = 0;
    int32_t Injured = 0;
    int32_t Idle = 0;
    int32_t Deployed = 0;
  };

  /// What the battle result's experience bar draws.
  struct PlayerLevelCalculationOutput {
    int32_t StartLevel = 0;
    float StartPercent = 0;
    int32_t EndLevel = 0;
    float EndPercent = 0;

    std::string ToString() const;
    bool operator==(const PlayerLevelCalculationOutput&) const = default;
  };

  PlayerManager();

  // ---- State, each replaced wholesale by its message

  /// None until the first `SC_PlayerBaseInfo` that carried a record. A new record is a new object.
  Ptr<PlayerData> mPlayerData;
  Ptr<Currency> currency;
  Ptr<ResourceInfo> resource;
  /// One entry per resource type seen so far; entries are updated in place and never removed.
  OrderedMap<ItemResType, Ptr<ResourceInfoItem>> ResourceDataDic;
  Ptr<SC_SoldInfo> _soldInfo;
  List<Ptr<SoldBean>> idleSoldier, injuredSoldier;
  Ptr<SC_VipInfo> VipInfo;
  List<int32_t> monsterIds, cityIds;
  Ptr<SC_BossNum> BossNumMes;
  int32_t OpenServerTimeInDay = -1;
  int32_t CreateRoleTimeInDay = -1;
  double OpenTimeGetTime = 0;
  Ptr<SC_CommonBuffList> CommonBuffListMes;
  double LastBuffRefreshTime = 0;
  OrderedMap<int32_t, Ptr<CommonBuffData>> CommonBuffDataDic;
  /// Monster type → highest level killed; merged, never cleared.
  OrderedMap<int32_t, int32_t> killMonsterLv;

  // ---- Change events

  Event<Ptr<PlayerData>> playerDataEvent;
  Event<Ptr<Currency>> currencyEvent;
  Event<const OrderedMap<ItemResType, Ptr<ResourceInfoItem>>&> resourceEvent;
  /// After every `SC_PlayerBaseInfo`, last.
  Event<> OnPlayerOrSourceChange;
  Event<const List<Ptr<SoldBean>>&> soldierInfoEvent, injuredSoldierEvent;
  Event<Ptr<SC_VipInfo>> OnVipInfoRefresh;
  /// Before the connection closes.
  Event<KickoutEnum> OnKickOut;
  Event<> OnScBossNumChange;
  Event<> OnCommonBuffDataChange;
  /// The server's day has turned (at midnight UTC by the server's clock) while the lord is in the game. Raised before
  /// every open window reads what it shows again, so a manager that keeps a day's counts asks for them first.
  Event<> OnNewDay;

  // ---- Queries

  /// Logs and gives none before the first currency arrived.
  Ptr<Currency> mCurrency() const;
  /// 0 for a resource without an entry.
  int32_t ResourceNum(ItemResType type) const;
  /// Once the record and the server's opening time are in.
  bool InitCompleted() override;
  static bool IsServerDataInitComplete();
  /// Moves on at UTC midnight of the device clock. Meaningless before `SC_OpenServerTime`.
  int64_t GetOpenServerDays() const;
  /// The player's VIP level: the last VIP record's, and the player record's only until one has come.
  int32_t VipLevel() const;
  /// Some VIP level's free daily box waits.
  bool IsVipNew() const;
  /// The levels whose free daily box waits, in table order.
  List<int32_t> GetNewVipList() const;
  /// The first reward of that monster (or city) is still to come.
  bool IsFirstAward(int32_t id, bool monster) const;
  int32_t GetBossFightNum() const;
  int32_t GetBossFightBuyNum() const;
  /// Seconds left, negative once run out; false for a buff not held.
  std::pair<bool, double> GetBuffLastTime(int32_t id) const;
  /// The largest 32-bit value for a type never reported, so every level is allowed.
  int32_t GetMonsterKillLevel(int32_t bigType) const;
  bool CanAttackMonster(int32_t bigType, int32_t lv) const;
  /// From the soldier manager's lists, by troop id; a repeated id in one list counts its last entry.
  OrderedMap<int32_t, TypedSoldier> GetAllSoldier() const;
  /// Idle and deployed troops of that id; injured ones do not count.
  int32_t GetActiveSoldierNumById(int32_t id) const;

  static PlayerLevelCalculationOutput CalculatePlayerLevelOutput(int32_t startLevel, int64_t startExp, int64_t addExp);
  /// -1 without a row for the level.
  static int32_t GetLevelExp(int32_t level);

  // ---- Operations

  /// The building manager reports every building's level; only the main hall's counts for the milestones.
  void OnBuildLevelLevel(int32_t buildId, int32_t level);

  /// Tells the platform's SDK about the role, when the settings ask for it.
  void SubmitSDKData();
  static bool IsKorea() { return true; }

 protected:
  void AddListener(MessageDispatcher& d) override;

 private:
  void GetPlayerBaseInfo(const Ptr<SC_PlayerBaseInfo>& info);
  void SetResourceCount(ItemResType type, int32_t count);
  void GetPlayerPower(const Ptr<SC_PlayerPower>& message);
  void GetSoldInfo(const Ptr<SC_SoldInfo>& message);
  void OnVipInfo(const Ptr<SC_VipInfo>& message);
  void OnPlayerLevelChange(const Ptr<SC_PlayerLevelChange>& message);
  /// Opens the level-up window in the city or on the map, or keeps the level until the player is back on either's main
  /// screen.
  void ShowLevelUp(int32_t level);
  Task<> ShowLevelReachedAway();
  void OnCommonBuffData(const Ptr<SC_CommonBuffList>& message);
  void OnFirstAward(const Ptr<SC_MapFirstAward>& message);
  void OnOpenServerTime(const Ptr<SC_OpenServerTime>& message);
  /// Once a second: whether the server's day has turned since the last look.
  void WatchTheDay();
  /// A reply that came after its wait gave up has been dispatched: what is open shows it.
  void OnLateReply(int16_t msgId);
  void OnMonsterKill(const Ptr<SC_KillMonsterLv>& message);
  void OnSC_BossNum(const Ptr<SC_BossNum>& message);
  /// Another lord's card, asked for on the map or in chat, opens over what is shown.
  void PushPlayerInfo(const Ptr<SC_CheckPlayerInfo>& message);
  Task<> OnScKickout(Ptr<SC_Kickout> message);
  /// Plays the dialog the server asks for and answers with the index chosen.
  Task<> OnSCDialog(Ptr<SC_Dialog> message);
  Task<> OnScLookBattleRecord(Ptr<SC_LookBattleRecord> message);

  /// The analytics milestones of this player, made with the first record after log-in.
  GameEventMilestones& Milestones();

  bool _isServerDataInitComplete = false;
  int64_t serverDay_ = -1;  // the day the lord was last seen in, by the server's clock
  int64_t dayCount_ = -1;   // the server's count of that day (SC_OpenServerTime.Day)
  int64_t loggedInAt_ = 0;  // the server's time at the log-in that sent the last SC_OpenServerTime
  /// The day turns, by the watch or by the server's word, for every window and listener.
  void TurnTheDay(int64_t day, int64_t count);
  Ptr<Timer> dayWatch_;
  /// The highest level reached elsewhere (in a battle) whose window waits for the city or the map; 0 for none.
  int32_t levelReachedAway_ = 0;
  bool waitingForCity_ = false;
  Ptr<GameEventMilestones> _gameEventDataList;
};

}  // namespace game

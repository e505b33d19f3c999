#pragma once

#include <optional>

#include "common/Prelude.h"
#include "common/containers/OrderedMap.h"
#include "engine/scene/Component.h"
#include "network/BaseManager.h"
#include "protocol/Fwd.h"

namespace game {

/// One march coming at the city, as the server warned of it.
class WarningTowerData : public Object {
 public:
  explicit WarningTowerData(Ptr<WarningInfo> info);
  explicit WarningTowerData(const TowerInfo& tower);

  Ptr<WarningInfo> warningInfo;
  bool needHelp = false;
  /// Not yet reported through IsFirstWarning.
  bool isFirstWarning = true;
};

/// One group of the attacker's army; either part may be none.
struct WarningTowerEnemyInfoTeamData {
  int32_t uncertain = 0;
  Ptr<HeroInfoOne> hero;
  Ptr<GroupInfo> group;
};

/// The warnings of marches at the city, by id, and the guild-help requests about them. How much of the attacker a
/// warning reveals is the server's choice; missing details read "???".
class WarningTowerManager : public BaseManager {
 public:
  static constexpr int32_t BeAttack = 0;
  static constexpr std::string_view DefaultNull = "???";

  WarningTowerManager();

  OrderedMap<int64_t, Ptr<WarningTowerData>> datas;
  List<Ptr<MassUnitHall>> helpLists;
  /// The held set changed.
  Event<> updateData;
  Event<> needWarningAction;
  /// A change while the watchtower window is not shown.
  Event<> FirstWarningAction;
  List<WarningTowerEnemyInfoTeamData> teamDatas;

  bool NeedWarning() const { return !datas.empty(); }
  /// Whether any held warning is new, and marks them all as reported.
  bool IsFirstWarning();
  List<Ptr<WarningTowerData>> dataList() const;
  Ptr<WarningTowerData> GetDataByID(int64_t id) const;
  int64_t CurrentEnemyID() const { return _currentEnemyID; }
  void SetCurrentEnemyID(int64_t id);
  void AnalysisTeamDatas();

  static bool IsNullOrEmpty(const Ptr<WarningGroupInfo>& info);
  static std::string GetString(std::string_view str);
  static std::string GetInt(int64_t i);
  static std::string AskForHelpLabel();
  static std::string AskedForHelpLabel();

  Task<Ptr<SC_WarnHelp>> AskForHelp(int64_t id);
  Task<bool> GetHelpList();
  Task<Ptr<SC_WarnHelpInfoMore>> GetHelpInfo(int64_t playerId, int32_t armyId);
  Task<bool> Help(int64_t playerId, int32_t armyId, int32_t myArmyId);

  void SC_WaringInfoListener(const Ptr<SC_WarningInfo>& message);
  void SC_TowerInfoListener(const Ptr<SC_TowerInfo>& message);
  void SC_WarningRelease(const Ptr<proto::SC_WarningRelease>& message);
  void UpdateWarningWindow();
  void UpdateWarningBuild();
  void FirstWarning();

 protected:
  void AddListener(MessageDispatcher& d) override;

 private:
  void InitManager();
  /// Holds a warning: a held id keeps its place, a new one takes the place last freed, else the end.
  void Hold(int64_t id, Ptr<WarningTowerData> data);
  void Release(int64_t id);
  int64_t _currentEnemyID = -1;
  /// The places of the held warnings, in order; an empty place was freed by a removal.
  List<std::optional<int64_t>> places_;
  List<size_t> freedPlaces_;
};

/// The screen-wide alert that flashes while a new warning is fresh.
class WarningTowerMsg : public Component {
  REFLECTED;

 public:
  Ref<Node> warningEffect;
  float time = 5.0f;
  float currentTime = 0;
  float totalTime = 0;
  bool isStart = false;
  Action complete;

  /// The element of the interface; before one exists, a stand-in without an effect.
  static Ref<WarningTowerMsg> Instance();
  /// Restarts a running alert with the new values.
  void Show(float seconds, Action onComplete);
  /// Ends the alert without calling its completion.
  void Hide();

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnUpdate() override;
};

}  // namespace game

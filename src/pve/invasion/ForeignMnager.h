#pragma once

#include <map>

#include "common/containers/OrderedMap.h"
#include "config/Fwd.h"
#include "network/BaseManager.h"
#include "protocol/Fwd.h"
#include "pve/invasion/FamousData.h"

namespace proto {
class MessageView;
}

namespace game {

/// How the player sees a land of the counter-attack map.
enum class ForeignCityType : int32_t { Self = 0, UnSearch = 1, Searched = 2 };

/// One land of the counter-attack map: the server's state, its row and its point on the map.
class EnemyLandData {
 public:
  Ptr<WKLandInfo> landInfo;

  /// Looked up by the loaded event and the land's id when not set.
  Maybe<const WokouFGMapDefine> define();
  void SetDefine(Maybe<const WokouFGMapDefine> row) { define_ = row; }
  /// Looked up on every read.
  Ptr<FamousPointData> pointData();
  void SetLandInfo(Ptr<WKLandInfo> info) { landInfo = std::move(info); }

 private:
  Maybe<const WokouFGMapDefine> define_;
};

/// The records that the server pushed with one timestamp.
class ForeignRecordData {
 public:
  struct SCRecord {
    int32_t Id = 0;
    int64_t Time = 0;
    List<std::string> Parm;
  };

  ForeignRecordData() = default;
  explicit ForeignRecordData(const SC_WKFGRecord& message);
  void Add(const SC_WKFGRecord& message);

  List<SCRecord> datas;
  int64_t time = 0;
};

/// The foreign invasion event: its requests and pushes and the state of the counter-attack instance. A push of
/// SC_WKRepeat means the player is inside an instance, which entering the city reopens.
class ForeignMnager : public BaseManager {
 public:
  ForeignMnager();

  Event<const Ptr<SC_WKMainPanel>&> OnPanelChange;
  Event<> OnWKQuit;
  /// The event whose counter-attack map is loaded; 0 until set.
  int32_t wdID = 0;
  /// From a reconnect push until the scene flow reopens the counter-attack map.
  bool needReconnect = false;
  Ptr<SC_WKFGStopTime> stopTime;
  Event<> OnStopTimeChange;
  int32_t currentLandID = 0;
  Ptr<SC_WKFGins> ReInfos;
  Ptr<FamousData> enemyData;
  Event<> OnRecordChange;
  Event<const Ptr<EnemyLandData>&> OnLandChange;
  Event<> OnLandsChange;
  List<Ptr<ForeignRecordData>> records;
  OrderedMap<int32_t, Ptr<EnemyLandData>> landDatas;
  /// By (map id, point id).
  std::map<std::pair<int32_t, int32_t>, Ptr<FamousPointData>> pointDatas;

  // ---- Requests: false (or none) after a failure or a refusal.
  Task<Ptr<SC_WKMainPanel>> GetPanel();
  /// Types: 1 resources, 2 soldiers, 3 heroes, 4 items.
  Task<bool> Donate(int32_t id, int32_t type, List<Ptr<WKKeyValue>> datas);
  /// Loads the map's lands before asking, and keeps them whatever the answer.
  Task<bool> StartFG(int32_t id, int32_t armyId);
  Task<bool> FGMove(int32_t landid);
  Task<bool> Quit();
  Task<bool> NormalRequest(MessageView message);

  ForeignCityType GetType(EnemyLandData& land) const;
  static bool IsLandVisible(const EnemyLandData& land);
  bool InForeignReattack() const;

  /// Indexes the points of the data file; a repeated point id keeps the first and logs the second.
  void AddEnemyMapData(std::string_view text);
  void AnalysisLandDatas(int32_t mapId);

 protected:
  void AddListener(MessageDispatcher& d) override;

 private:
  void OnPanel(const Ptr<SC_WKMainPanel>& message);
  void OnRecord(const Ptr<SC_WKFGRecord>& message);
  void OnLandInfo(const Ptr<SC_WKFGLand>& message);
  void OnLandInfos(const Ptr<SC_WKFGins>& message);
  void OnReConnect(const Ptr<SC_WKRepeat>& message);
  void OnGMMsg(const Ptr<SC_GMmsg>& message);
  void OnQuit(const Ptr<SC_WKInsQuit>& message);
  void OnStopTime(const Ptr<SC_WKFGStopTime>& message);
};

}  // namespace game

#pragma once

#include "common/Prelude.h"
#include "engine/tasks/Task.h"
#include "network/BaseManager.h"

namespace proto {
struct SC_SeeCity;
struct SC_CityVieInfo;
struct SC_CityVieJL;
struct SC_CityScoreJL;
struct SC_ViewCity;
struct SC_CityVieReady;
struct SC_CityCallBattle;
}  // namespace proto

namespace proto {
class IMessage;
}  // namespace proto

namespace game {

/// The contest for the map's cities, and the look-ups of single and held cities that other windows share. Each query
/// keeps its last reply (none when the request ended without one); the windows draw from the change events, which
/// every such message raises, asked for or pushed.
class CityBetManager : public BaseManager {
 public:
  Ptr<SC_SeeCity> currentCityInfo;
  Ptr<SC_CityVieInfo> cityViewInfo;
  Ptr<SC_CityVieJL> cityViewRecord;
  Ptr<SC_CityScoreJL> cityScoreRecord;

  Event<const Ptr<SC_CityVieInfo>&> OnCityInfoChange;
  Event<const Ptr<SC_ViewCity>&> OnCityChange;
  Event<const Ptr<SC_CityCallBattle>&> OnMassBattleStart;

  Task<Ptr<SC_SeeCity>> CityInfo(int32_t cityId);
  Task<Ptr<SC_CityVieInfo>> CityViewInfo(int32_t cityId);
  Task<Ptr<SC_CityVieJL>> CityViewRecord(int32_t cityId);
  Task<Ptr<SC_CityScoreJL>> CityScoreRecord(int32_t cityId);
  /// Pledges `gold` in all for the city.
  Task<bool> CityView(int32_t cityId, int32_t gold);
  /// Oper 2 claims one city; city 0 with oper 0 or 1 claims every ready city of the personal or guild tab.
  Task<Ptr<SC_ViewCity>> GetCityAward(int32_t cityId, int32_t type);
  Task<Ptr<SC_ViewCity>> ViewCity();
  Task<bool> JoinCityBattle(int32_t sceneType, int32_t cityId, int32_t armId);
  Task<Ptr<SC_CityVieReady>> GetCityViewReady(int32_t cityId);
  /// Calls the guild to the city's battle; the call comes back to each member as SC_CityCallBattle.
  void MassBattle(int32_t cityId);
  Task<bool> SupportGang(int32_t cityId, int64_t gangId);
  /// True when a reply came and it reports success.
  Task<bool> NormalRequest(IMessage message);

  void OnCity(const Ptr<SC_ViewCity>& message);
  void OnCityView(const Ptr<SC_CityVieInfo>& message);
  void OnMassBattle(const Ptr<SC_CityCallBattle>& message);

 protected:
  void AddListener(MessageDispatcher& d) override;

 private:
  Task<> GoToCall(int32_t x, int32_t y);
};

}  // namespace game

#pragma once

#include "common/Prelude.h"
#include "engine/tasks/Task.h"
#include "network/BaseManager.h"

namespace proto {
struct CS_StartPersonEscort;
struct GangCar;
struct RobHallShowData;
struct SC_EscortCar;
struct SC_GangBeKick;
struct SC_GangCar;
struct SC_GangCarNum;
struct SC_GetRobHall;
struct SC_SelectOneCar;
struct SC_StartGangCar;
}  // namespace proto

namespace game {

/// What the guild caravan window is given after each list of the guild's cars: the cars by their number, highest
/// first, and where the player stands among them.
struct GangCarList {
  List<Ptr<GangCar>> cars;
  /// Position in `cars` of the car the player has joined; 0 when none.
  int joinedIndex = 0;
  int64_t joinCar = 0;
  int armyId = 0;
  /// The player's own member row in the joined car: 1 when ready, and 1 when leading it.
  int ready = 0;
  int role = 0;
};

/// The caravans of the map: the player's own cart (its offer, destination and start), the rob hall with the carts
/// of others, and the guild's shared carts. It keeps only the last rob hall; every push goes straight to the window
/// that shows it and is dropped while that window is closed.
class EscortManager : public BaseManager {
 public:
  /// The last rob hall answered; the rob window shows this very record.
  Ptr<SC_GetRobHall> robData;
  /// Whether the player leads the guild car on show. Only the guild caravan window sets and reads it.
  bool isLeader = false;

  // ---- The personal cart. The awaited requests are true when the server agreed; the cars arrive as a push.
  Task<bool> Send_RequestEscortData();
  /// The server decides whether a new offer costs anything.
  Task<bool> Send_RefreshEscortData();
  Task<> Send_SelectCar(int index);
  void Respond_SelectTarget(const Ptr<SC_SelectOneCar>& data);
  /// On success the escort window closes and says that the cart set out; a refusal changes nothing.
  Task<> Send_StartEscort(CS_StartPersonEscort sendData);

  // ---- The rob hall.
  /// Opens the rob window over the current one with the hall's carts and records.
  Task<> Send_GetRobHall();
  void EnterLobby();
  void RefreshLobby();
  /// Takes the map to the car of that owner.
  Task<> Send_GotoRob(int64_t playerId);
  /// Drops a car whose time ran out from the hall on show.
  void RobCarTimeOut(const Ptr<RobHallShowData>& data);

  // ---- The guild's carts, for the guild caravan window.
  /// Whether the player may open a guild car that a chat link names.
  Task<bool> Send_CheckJoin();
  /// The new car shows with the next list of cars.
  Task<> Send_CreateCar();
  /// The list arrives as the push of the guild's cars.
  Task<bool> Send_RequestGangData();
  /// The car's detail arrives as a push.
  Task<bool> Send_RequestGangCar(int64_t id);
  /// Joins the car with that army; army 0 leaves it.
  Task<bool> Send_SelectGangCar(int64_t carId, int armyId);
  Task<bool> Send_ChangeGangCarArmy(int armyId);
  /// Marks the player ready, or sets the car off when the player leads it.
  Task<bool> Send_StartGangCar();
  Task<bool> Send_KickPlayer(int64_t playerId);

  /// The guild's cars by number, highest first, and the player's place among them.
  static GangCarList SortGangCars(const SC_GangCarNum& data, int64_t selfId);

  // ---- Pushes.
  void Push_EscortData(const Ptr<SC_EscortCar>& data);
  void Push_GangCarNum(const Ptr<SC_GangCarNum>& data);
  void Push_GangCar(const Ptr<SC_GangCar>& data);
  void Push_StartGangCar(const Ptr<SC_StartGangCar>& data);
  void Push_BeKick(const Ptr<SC_GangBeKick>& data);

 protected:
  void AddListener(MessageDispatcher& d) override;
};

}  // namespace game

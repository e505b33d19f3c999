/*
 * Base fixture that logs in on construction and gives the troop tests short ways to reach the
 * managers, push bonuses straight into the client and read the server clock.
 */
#pragma once

#include "city/hud/BuffManager.h"
#include "city/troops/SoldierCampManager.h"
#include "city/troops/SoldierManager.h"
#include "network/connection/ServerTime.h"
#include "protocol/player/Privileges.h"
#include "tests/city/CityJourney.h"

namespace game {

/// Logged in with the sample role, whose city has all four camps.
class TroopsJourney : public CityJourney {
 protected:
  TroopsJourney() { LogIn(); }

  static SoldierManager& Troops() { return *GameDocument::Instance()->SoldierManager; }
  static SoldierCampManager& Camps() { return *GameDocument::Instance()->SoldierCampManager; }
  static void Buff(std::initializer_list<Additive> buffs) {
    auto message = New<SC_Additives>();
    for (const Additive& buff : buffs) message->All.push_back(New<Additive>(buff));
    GameDocument::Instance()->BuffManager->OnBuff(message);
  }
  // In milliseconds, the unit of a camp's NeedTime, so Now() + 1500 is an end one and a half
  // seconds away.
  static int64_t Now() { return ServerConnector::GameSvrTime().ClientTimeMillisecond(); }
};

}  // namespace game

/*
 * Both clicks only start work: one launches the task that opens the battle list, the other sends a
 * request and returns.
 */
#include "guild/mass/CityBuildMass.h"

#include "city/wall/WallManager.h"
#include "engine/scene/Reflect.h"
#include "guild/mass/GangBattleWindow.h"
#include "network/GameDocument.h"

namespace game {

COMPONENT(CityBuildMass, CityBuildBase);

void CityBuildMass::FunctionBtnClick_3() { GangBattleWindow::Open(); }

void CityBuildMass::FunctionBtnClick_4() { GameDocument::Instance()->WallManager->Send_RequestWallArmy(2, {}); }

}  // namespace game

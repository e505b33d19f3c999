/*
 * A click passes no ranking, so the board starts on the table's first row.
 */
#include "player/rankings/RankCityBuilding.h"

#include "engine/scene/Reflect.h"
#include "player/rankings/RankingBoard.h"

namespace game {

COMPONENT(RankCityBuilding, CityBuildBase);

void RankCityBuilding::BuildingClick() { RankingBoard::Open({}); }

}  // namespace game

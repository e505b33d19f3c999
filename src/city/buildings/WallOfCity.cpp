/*
 * Draws the back piece of the wall on top of what the base refresh does, finding the sprite by
 * level from the picture name in the building's table row. Its own function sends a request for
 * the wall data.
 */
#include "city/buildings/WallOfCity.h"

#include "city/buildings/CityBuilding.h"
#include "city/wall/WallManager.h"
#include "config/city/Buildings.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Reflect.h"
#include "network/GameDocument.h"
#include "protocol/city/Buildings.h"
#include "ui/helpers/Icons.h"

namespace game {

COMPONENT(WallOfCity, CityBuildBase, FIELDS(backPic));

void WallOfCity::Refresh() {
  CityBuildBase::Refresh();
  // Without a building or a table row the back sprite stays as it was.
  if (!cityBuilding) return;
  const auto row = cityBuilding->StaticData();
  if (!row) return;
  // A level without a back piece keeps the one shown.
  if (const auto back = UIUtils::SearchBuildingIcon(row->Pic + "_{0}_back", cityBuilding->buildingData->Level))
    backPic->sprite = back->first;
}

void WallOfCity::FunctionBtnClick_3() { GameDocument::Instance()->WallManager->Send_RequestData(); }

}  // namespace game

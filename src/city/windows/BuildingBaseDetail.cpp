/*
 * Supplies the header of a building window, with name, level and picture, and the shared lookup
 * maps over the building tables. An instance finds its building in the constructor and writes to
 * the caller's labels in showView; rawImg is set from outside between the two. The maps are
 * static, filled on first use and shared by all callers.
 */
#include "city/windows/BuildingBaseDetail.h"

#include <algorithm>

#include "assets/AC_Audio.h"
#include "assets/AudioManagerExtension.h"
#include "city/buildings/BuildingManager.h"
#include "city/buildings/CityBuildBase.h"
#include "city/scene/CitySceneManager.h"
#include "config/city/Buildings.h"
#include "config/store/TableLoader.h"
#include "engine/canvas/Image.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "protocol/city/Buildings.h"
#include "ui/helpers/Icons.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

constexpr TextId kNoBuilding{10887};
constexpr TextId kLevel{10460};

struct Maps {
  bool built = false;
  std::map<int32_t, Maybe<const BuildingConfigDefine>> BuidingMap;
  std::map<int32_t, List<Maybe<const BuildingTimeDefine>>> BuildingTimeListMap;
};
Resettable<Maps> maps;

const Maps& SharedMaps() {
  // A flag rather than a test for empty maps, so that empty tables are not read again on every
  // call.
  if (!maps->built) {
    // On a repeated Id, emplace keeps the first row. The level rows below are grouped by type in
    // table order, without sorting by level.
    for (const auto& row : TableLoader::Config().BuildingConfig()) maps->BuidingMap.emplace(row->Id, row);
    for (const auto& row : TableLoader::Config().BuildingTime()) maps->BuildingTimeListMap[row->Type].push_back(row);
    maps->built = true;
  }
  return *maps;
}

// Null when there is no city scene or it has no detail camera; CloseCam then does nothing.
Ref<Camera> DetailCamera() {
  const auto city = CitySceneManager::Instance();
  return city && city->BuildDetailCamera ? city->BuildDetailCamera->Get<Camera>() : nullptr;
}

}  // namespace

BuildingBaseDetail::BuildingBaseDetail(int32_t buildingID, Ref<Text> buildingName, Ref<Text> buildingLv)
    : viewBuildingName(std::move(buildingName)), viewBuildingLv(std::move(buildingLv)), BuildingID(buildingID) {
  cityBuilding = GameDocument::Instance()->BuildingManager->GetBuildingDataByLandId(buildingID);
  // Failing here lets showView use cityBuilding without a check.
  if (!cityBuilding) throw StateError(ToLanguage(kNoBuilding));
}

void BuildingBaseDetail::showView() {
  if (const auto row = cityBuilding->StaticData()) viewBuildingName->SetText(ToLanguage(row->NameId));
  viewBuildingLv->SetText(FormatText(kLevel, cityBuilding->buildingData->Level));
  // The kind's own art at its level, framed as a whole, rather than a view of the city around it.
  if (rawImg) {
    // Without an icon the picture's node is hidden, so no empty frame or earlier picture stays
    // visible.
    const auto icon = UIUtils::GetBuildingIcon(*cityBuilding->buildingData);
    rawImg->SetSprite(icon ? icon->first : Ref<Sprite>());
    rawImg->node->SetActive(icon.has_value());
  }
  AudioManagerExtension::PlaySound(AC_Audio::Items::jianzhu_shengji_tanchu);
}

void BuildingBaseDetail::CloseCam() {
  if (const auto camera = DetailCamera()) camera->SetEnabled(false);
}

const std::map<int32_t, Maybe<const BuildingConfigDefine>>& BuildingBaseDetail::GetBuidingMap() {
  return SharedMaps().BuidingMap;
}

const std::map<int32_t, List<Maybe<const BuildingTimeDefine>>>& BuildingBaseDetail::GetBuildingTimeListMap() {
  return SharedMaps().BuildingTimeListMap;
}

}  // namespace game

#include "city/windows/BuildingBaseDetail.h"

#include <algorithm>

#include "assets/AC_Audio.h"
#include "assets/AudioManagerExtension.h"
#include "city/buildings/BuildingManager.h"
#include "city/buildings/CityBuildBase.h"
#include "city/scene/CitySceneManager.h"
#include "config/city/Buildings.h"
#include "config/store/TableLoader.h"
#include "engine/anim/Tween.h"
#include "engine/canvas/Image.h"
#include "engine/input/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "protocol/city/Buildings.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

constexpr TextId kNoBuilding{10887};
constexpr TextId kLevel{10460};
constexpr float kSmallestView = 3.9f;
constexpr int kPreviewWidth = 640, kPreviewHeight = 480;

struct Maps {
  bool built = false;
  std::map<int32_t, Maybe<const BuildingConfigDefine>> buildings;
  std::map<int32_t, List<Maybe<const BuildingTimeDefine>>> levels;
};
Resettable<Maps> maps;
// The picture the detail camera draws, kept for the run.
Resettable<Ptr<RenderTexture>> preview;

const Maps& SharedMaps() {
  if (!maps->built) {
    for (const auto& row : TableLoader::Config().BuildingConfig()) maps->buildings.emplace(row->Id, row);
    for (const auto& row : TableLoader::Config().BuildingTime()) maps->levels[row->Type].push_back(row);
    maps->built = true;
  }
  return *maps;
}

Ref<Camera> DetailCamera() {
  const auto city = CitySceneManager::Instance();
  return city && city->BuildDetailCamera ? city->BuildDetailCamera->Get<Camera>() : nullptr;
}

}  // namespace

BuildingBaseDetail::BuildingBaseDetail(int32_t buildingID, Ref<Text> buildingName, Ref<Text> buildingLv)
    : viewBuildingName(std::move(buildingName)), viewBuildingLv(std::move(buildingLv)), BuildingID(buildingID) {
  cityBuilding = GameDocument::Instance()->BuildingManager->GetBuildingDataByLandId(buildingID);
  if (!cityBuilding) throw StateError(ToLanguage(kNoBuilding));
}

void BuildingBaseDetail::showView() {
  if (const auto row = cityBuilding->StaticData()) viewBuildingName->SetText(ToLanguage(row->NameId));
  viewBuildingLv->SetText(FormatText(kLevel, cityBuilding->buildingData->Level));
  const auto city = CitySceneManager::Instance();
  const auto camera = DetailCamera();
  if (camera) {
    // The texture first: without one the camera would draw over the screen.
    if (!*preview) *preview = RenderTexture::Create(kPreviewWidth, kPreviewHeight);
    camera->targetTexture = *preview;
    camera->node->SetActive(true);
    camera->SetEnabled(true);
    if (rawImg) rawImg->SetTexture(Ptr<Texture>(*preview));
    if (const auto build = city->GetCityBuildBase(BuildingID)) {
      float size = kSmallestView;
      if (const auto box = build->node->Get<BoxCollider>()) size = std::max({size, box->size.x, box->size.y});
      camera->orthographicSize = size;
      const Vec3 at = build->node->Position();
      const Vec3 from = camera->node->Position();
      Tweens::Move(camera->node, Vec3(at.x, at.y, from.z), 0.5f);
    }
  }
  AudioManagerExtension::PlaySound(AC_Audio::Items::jianzhu_shengji_tanchu);
}

void BuildingBaseDetail::CloseCam() {
  if (const auto camera = DetailCamera()) camera->SetEnabled(false);
}

const std::map<int32_t, Maybe<const BuildingConfigDefine>>& BuildingBaseDetail::GetBuidingMap() {
  return SharedMaps().buildings;
}

const std::map<int32_t, List<Maybe<const BuildingTimeDefine>>>& BuildingBaseDetail::GetBuildingTimeListMap() {
  return SharedMaps().levels;
}

}  // namespace game

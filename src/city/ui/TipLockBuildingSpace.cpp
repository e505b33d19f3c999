/*
 * Fills the note over a locked building space with its unlock condition from the global config:
 * space 2 names a rank, space 1 shows the configured limit. Other ids leave the text as it was.
 */
#include "city/ui/TipLockBuildingSpace.h"

#include "city/scene/BuildingLock.h"
#include "config/app/Global.h"
#include "config/court/Offices.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(TipLockBuildingSpace, TipUI, FIELDS(lockText));

namespace {

constexpr TextId kSpaceOneNote{11052};
constexpr TextId kSpaceTwoNote{11053};

}  // namespace

void TipLockBuildingSpace::Show(Ref<BuildingLock> buildingLock) {
  Init(buildingLock->node);
  const auto& global = TableLoader::GlobalConfig();
  if (buildingLock->spaceId == 2) {
    // The limit is an id to look up, not a number to show; without a row for it the sentence gets
    // an empty name.
    const auto rank = ToGuanZhiDefine(global.UnlockSpaceLimit2);
    lockText->SetText(FormatText(kSpaceTwoNote, rank ? ToLanguage(rank->NameId) : std::string()));
  } else if (buildingLock->spaceId == 1) {
    lockText->SetText(FormatText(kSpaceOneNote, global.UnlockSpaceLimit1));
  }
}

}  // namespace game

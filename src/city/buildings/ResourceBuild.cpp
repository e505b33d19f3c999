/*
 * Asks before tearing a resource building down: its own function opens a hint window with the fee
 * from the global config, and the action handed to that window sends the removal request for this
 * plot.
 */
#include "city/buildings/ResourceBuild.h"

#include "city/buildings/BuildingManager.h"
#include "config/app/Global.h"
#include "config/store/TableLoader.h"
#include "engine/scene/Reflect.h"
#include "network/GameDocument.h"
#include "ui/framework/UIManager.h"
#include "ui/items/SmallDialogs.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(ResourceBuild, CityBuildBase);

namespace {

constexpr TextId kAskRemove{11032};

}  // namespace

void ResourceBuild::FunctionBtnClick_3() {
  const auto box = UIManager::Instance().OpenWindowReturnWin<UseItemHint>(kPopUp);
  if (!box) return;
  const Ref<ResourceBuild> self = this;
  box->Init(ToLanguage(kAskRemove), TableLoader::GlobalConfig().RemoveBuildConsume,
            Action(this, [self] { self->Remove(); }), {});
}

// The manager updates the city from the reply; its result is not needed here.
Task<> ResourceBuild::Remove() {
  // Copied before the request is sent, so the coroutine works with its own plot number and need
  // not read the building again.
  const int32_t land = landId;
  co_await GameDocument::Instance()->BuildingManager->SendRemoveBuilding(land);
}

}  // namespace game

/*
 * Lets the speed-up window act on a building's upgrade. Times and names are read from the
 * building's record. Requests go to the server, and what comes back is handed to the building
 * manager. The window learns of a change by reading the remaining time again.
 */
#include "city/speedup/BuildingUpLevelSpeedUpMenu.h"

#include "city/buildings/BuildingManager.h"
#include "city/buildings/CityBuildBase.h"
#include "city/buildings/CityBuilding.h"
#include "city/speedup/SpeedUpWindow.h"
#include "config/city/Buildings.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "protocol/city/Buildings.h"
#include "protocol/city/Resources.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

namespace {

constexpr TextId kUpgradeSuffix{10719};

BuildingManager& Buildings() { return *GameDocument::Instance()->BuildingManager; }

}  // namespace

BuildingUpLevelSpeedUpMenu::BuildingUpLevelSpeedUpMenu(Ref<CityBuildBase> cityBuildBase)
    : cityBuildBase(std::move(cityBuildBase)) {}

void BuildingUpLevelSpeedUpMenu::OpenFor(Ref<CityBuildBase> building) {
  SpeedUpWindow::Open(New<BuildingUpLevelSpeedUpMenu>(std::move(building)));
}

// Needs both the scene object and its record; `RemainingTime` and `FuncitonID` are the calls that
// cope without them.
int32_t BuildingUpLevelSpeedUpMenu::BuildingId() const { return cityBuildBase->cityBuilding->buildingData->Id; }

float BuildingUpLevelSpeedUpMenu::TotalTime() {
  return static_cast<float>(cityBuildBase->cityBuilding->buildingData->TotalTime);
}

int32_t BuildingUpLevelSpeedUpMenu::RemainingTime() {
  // A building gone from the scene has nothing left to speed up.
  return cityBuildBase && cityBuildBase->cityBuilding ? cityBuildBase->cityBuilding->UpgradeTime() : 0;
}

// Without a table row the title is the suffix alone.
std::string BuildingUpLevelSpeedUpMenu::ProductName() {
  const auto row = cityBuildBase->cityBuilding->StaticData();
  return (row ? ToLanguage(row->NameId) : std::string()) + ToLanguage(kUpgradeSuffix);
}

// The building's state number doubles as the function id; 0 stands for no building.
int32_t BuildingUpLevelSpeedUpMenu::FuncitonID() {
  if (!cityBuildBase || !cityBuildBase->cityBuilding) return 0;
  return static_cast<int32_t>(cityBuildBase->cityBuilding->buildingState);
}

Task<bool> BuildingUpLevelSpeedUpMenu::SpeedUp(int32_t propId, int32_t num) {
  // Taken before the wait, since the building may have left the scene when the reply comes. After
  // the wait nothing of this object is read.
  const int32_t id = BuildingId();
  const auto reply =
      co_await ServerConnector::SendToGameSvr(CS_BuildingSpeedUp{.Id = id, .ItemId = propId, .ItemNum = num})
          .WithAwaiter<SC_BuildingSpeedUp>();
  if (!reply.IsSuccess() || reply.Result->RetCode != BuildingSpeedUpRet::BsuSuccess) co_return false;
  // Applied before returning true, so the caller finds the new end already in place. A refused or
  // failed request leaves the record alone.
  Buildings().SpeedUp(id, reply.Result->UpgradeTime);
  co_return true;
}

// The task is not awaited, so the caller goes on while the request is under way and gets no
// result.
void BuildingUpLevelSpeedUpMenu::FreeSpeedUp() { SendFreeSpeedUp(BuildingId()); }

Task<> BuildingUpLevelSpeedUpMenu::SendFreeSpeedUp(int32_t id) {
  // Neither item nor count: only the id goes on the wire.
  const auto reply =
      co_await ServerConnector::SendToGameSvr(CS_BuildingSpeedUp{.Id = id}).WithAwaiter<SC_BuildingSpeedUp>();
  // A refusal passes silently and leaves the upgrade running as before.
  if (reply.IsSuccess() && reply.Result->RetCode == BuildingSpeedUpRet::BsuSuccess) {
    Buildings().SpeedUp(id, reply.Result->UpgradeTime);
  }
}

Task<bool> BuildingUpLevelSpeedUpMenu::Cancel() {
  // Fixed before the wait, as in `SpeedUp`. False here means that no usable reply came, and the
  // record is then untouched.
  const int32_t id = BuildingId();
  const auto reply = co_await ServerConnector::SendToGameSvr(CS_CancelBuildingUpgrade{.Id = id})
                         .WithAwaiter<SC_CancelBuildingUpgrade>();
  if (!reply.IsSuccess()) co_return false;
  // The reply carries no code: whatever it brings is applied.
  Buildings().UpdateBuildingData(reply.Result->BuildingData, true);
  co_return true;
}

}  // namespace game

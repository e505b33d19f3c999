/*
 * Feeds the speed-up window with the figures of one camp's running batch and sends its two
 * requests, speeding up with an item and cancelling. The camp is looked up once, at construction,
 * while the figures come from its record at each call. Both requests wait for the server's reply,
 * and a success hands the reply's values to the camp manager, so no new end time is computed here.
 */
#include "city/troops/SoldierCampSpeedUpMenu.h"

#include "city/buildings/BuildingManager.h"
#include "city/speedup/SpeedUpWindow.h"
#include "city/troops/SoldierCamp.h"
#include "city/troops/SoldierCampManager.h"
#include "config/army/Armies.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "protocol/city/Buildings.h"
#include "protocol/city/Training.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

namespace {
constexpr TextId kInTraining{8363};
}

SoldierCampSpeedUpMenu::SoldierCampSpeedUpMenu(int32_t soldierCampId)
    : _soldierCamp(GameDocument::Instance()->SoldierCampManager->GetSoldierCamp(soldierCampId)) {
  // Without a camp, or with no kind in production, soldierName stays empty.
  if (const auto kind = _soldierCamp ? _soldierCamp->CurrProductSoldierDefine() : nullptr) {
    soldierName = ToLanguage(kind->NameId);
  }
}

void SoldierCampSpeedUpMenu::OpenFor(int32_t soldierCampId) {
  SpeedUpWindow::Open(New<SoldierCampSpeedUpMenu>(soldierCampId));
}

// Seconds for one soldier times the batch size: 30 s each for 200 soldiers gives 6000. Without a
// kind in production it is 0.
float SoldierCampSpeedUpMenu::TotalTime() {
  const auto kind = _soldierCamp->CurrProductSoldierDefine();
  if (!kind) return 0;
  return kind->MakeTime * static_cast<float>(_soldierCamp->trainingCampData->Produce);
}

int32_t SoldierCampSpeedUpMenu::RemainingTime() { return _soldierCamp->TrainingTime(); }

std::string SoldierCampSpeedUpMenu::ProductName() {
  const auto kind = _soldierCamp->CurrProductSoldierDefine();
  return (kind ? ToLanguage(kind->NameId) : std::string()) + ToLanguage(kInTraining);
}

std::string SoldierCampSpeedUpMenu::ProductNum() { return std::to_string(_soldierCamp->trainingCampData->Produce); }

Task<bool> SoldierCampSpeedUpMenu::SpeedUp(int32_t propId, int32_t count) {
  num = count;
  // Copied before the wait, so the request and the update after it name the same land.
  const int32_t position = _soldierCamp->trainingCampData->Position;
  const auto reply =
      co_await ServerConnector::SendToGameSvr(CS_TrainingSpeedUp{.Position = position, .ItemId = propId, .Num = count})
          .WithAwaiter<SC_TrainingSpeedUp>();
  // A code of 0 or below is a refusal and leaves the stored time as it was.
  if (!reply.IsSuccess() || reply.Result->RetCode <= 0) co_return false;
  GameDocument::Instance()->SoldierCampManager->UpdateTrainTime(position, reply.Result->UpgradeTime);
  co_return true;
}

Task<bool> SoldierCampSpeedUpMenu::Cancel() {
  const auto& camp = *_soldierCamp->trainingCampData;
  // Cancelling is an ordinary training order for the same land and kind with an amount of 0.
  const auto reply =
      co_await ServerConnector::SendToGameSvr(CS_Training{.Position = camp.Position, .Id = camp.SoldId, .Produce = 0})
          .WithAwaiter<SC_Training>();
  if (!reply.IsSuccess() || reply.Result->Result <= 0) co_return false;
  const auto document = GameDocument::Instance();
  // The building part of the reply is optional; the camp's own record is updated either way.
  if (reply.Result->BuildingData) document->BuildingManager->UpdateBuildingData(reply.Result->BuildingData, true);
  document->SoldierCampManager->UpdateTrainData(reply.Result->TrainData);
  co_return true;
}

}  // namespace game

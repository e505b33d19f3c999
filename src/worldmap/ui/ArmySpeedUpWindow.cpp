/*
 * Feeds one march to the shared speed-up window: its name, its time left, the kind of speed-up it
 * takes and the request that shortens it. The time is worked out from a private copy of the march
 * and the clock reading taken with it, so those two must change together. After an accepted
 * request SpeedUp refreshes both from the army queue, and the window class only adds the target's
 * texts.
 */
#include "worldmap/ui/ArmySpeedUpWindow.h"

#include "city/queues/FuncQueueManager.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "protocol/app/Session.h"
#include "protocol/city/Queues.h"
#include "protocol/worldmap/Marches.h"
#include "ui/helpers/Dialogs.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(ArmySpeedUpWindow, SpeedUpWindow, FIELDS(targetName, targetPos), OPTIONAL(fightVal),
          ACTIONS(OnClick_OpenDescription, OnClick_CloseWindow));

namespace {

constexpr TextId kMarching{8362}, kReturning{8364}, kTooLate{10716}, kRefused{10717}, kDescription{10718};
constexpr int kOwnCity = 10, kMapCityKind = 11, kBossKind = 12060;

// The shift groups kinds in blocks of 1024, so 11264 to 12287 count as a town. A negative kind
// turns into a huge unsigned number and matches nothing.
bool ToTown(int from, int to) { return from == kOwnCity && (static_cast<uint32_t>(to) >> 10) == kMapCityKind; }

}  // namespace

ArmySpeedUpMenu::ArmySpeedUpMenu(const SC_PushArmyOne& moveArmy)
    : armyData(New<SC_PushArmyOne>(moveArmy)), timeFlag(Time::RealNow()) {}

float ArmySpeedUpMenu::TotalTime() { return static_cast<float>(armyData->AllTime / 1000); }

int32_t ArmySpeedUpMenu::RemainingTime() {
  // Truncated once, from the milliseconds left: the whole seconds to the march's end, which the server's gold price
  // counts too. Whole seconds first would run up to a second behind it, and the button would show one price and the
  // finish take another.
  const double left = static_cast<double>(armyData->AllTime - armyData->Percent) / 1000 - (Time::RealNow() - timeFlag);
  // With AllTime 60000, Percent 15500 and 4 seconds gone, 40.5 becomes 40. Past the march's end
  // the result is not held at zero but turns negative.
  return static_cast<int32_t>(left);
}

std::string ArmySpeedUpMenu::ProductName() {
  return ToLanguage(armyData->State == static_cast<int>(ArmyState::GoBack) ? kReturning : kMarching);
}

int32_t ArmySpeedUpMenu::FuncitonID() {
  const int from = armyData->StartType, to = armyData->EndType;
  // The boss kind must be ruled out first: 12060 >> 10 is 11, so ToTown alone would take it for a
  // town. Both directions are tried, as a march home has its ends swapped.
  if (from != kBossKind && to != kBossKind && (ToTown(from, to) || ToTown(to, from))) return kTownFunction;
  return kMarchFunction;
}

Task<bool> ArmySpeedUpMenu::SpeedUp(int32_t propId, int32_t num) {
  // Checked again at the time of sending, since the time may have run down after the window
  // offered the speed-up.
  if (RemainingTime() < kLeastSeconds) {
    UIUtils::SimpleTips(ToLanguage(kTooLate));
    co_return false;
  }
  const auto reply = co_await ServerConnector::SendToGameSvr(
                         CS_ArmySpeedUp{.Type = 0, .ArmyId = armyData->ArmyId, .ItemId = propId, .Num = num}, true)
                         .WithAwaiter<SC_OperState>(true);
  if (!reply.IsSuccess() || !reply.Result || reply.Result->State != 1) {
    UIUtils::SimpleTips(ToLanguage(kRefused));
    co_return false;
  }
  const Ref<GameDocument> document = GameDocument::Instance();
  const Ptr<FunctionQueue> queue =
      document && document->FuncQueueManager ? document->FuncQueueManager->GetQtArmyOfId(armyData->ArmyId) : nullptr;
  const Ptr<ArmyQueueData> queued = queue && queue->data ? queue->data->ArmyQueueData : nullptr;
  // Without a queue entry the old copy and its clock reading stay, and the call still reports
  // success, because the server has already accepted.
  if (queued) {
    armyData->AllTime = queued->AllTime;
    armyData->Percent = queued->Percent;
    timeFlag = Time::RealNow();
  }
  co_return true;
}

// What `SpeedUp` would refuse the window does not offer.
bool ArmySpeedUpMenu::TakesSpeedUps() { return RemainingTime() >= kLeastSeconds; }

// Sends nothing and reports that nothing was cancelled.
Task<bool> ArmySpeedUpMenu::Cancel() { co_return false; }

void ArmySpeedUpWindow::Show(Ptr<ISpeedUpMenuLogic> menu, const std::string& target, const std::string& position,
                             const std::string& /*fight*/) {
  // The fight text is accepted but not shown.
  SpeedUpWindow::Show(std::move(menu));
  targetName->SetText(target);
  targetPos->SetText(position);
}

void ArmySpeedUpWindow::OnClick_OpenDescription() { UIUtils::SimpleTips(ToLanguage(kDescription)); }

void ArmySpeedUpWindow::OnClick_CloseWindow() { FinishWindow(); }

}  // namespace game

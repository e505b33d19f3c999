/*
 * Feeds the hospital's one healing countdown to two views, the speed-up window and the building's
 * progress tip. Both take their seconds from `SecondsLeft`, which reads the shared hospital record
 * anew at each call, so an accepted speed-up shows in both without either being told.
 */
#include "city/hospital/HealSpeedMenu.h"

#include <algorithm>
#include <limits>

#include "city/hospital/HospitalManager.h"
#include "city/speedup/SpeedUpWindow.h"
#include "network/GameDocument.h"
#include "protocol/city/Hospital.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

namespace {
constexpr TextId kHealing{11047};

Hospital& Ward() { return *GameDocument::Instance()->HospitalManager->Hospital; }

int32_t SecondsLeft() {
  const auto& ward = Ward();
  // An idle hospital's state carries no stored time to count from.
  if (!ward.nearlyMessage || !ward.inHeal()) return 0;
  // Clamped before the cast, since a count outside the 32-bit range would not survive it. Negative
  // counts within the range pass through: 3 seconds overdue reads -3.
  return static_cast<int32_t>(std::clamp<int64_t>(ward.healTimeLeft(), std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}
}  // namespace

void HealSpeedMenu::Open() { SpeedUpWindow::Open(New<HealSpeedMenu>()); }

float HealSpeedMenu::TotalTime() {
  const auto& state = Ward().nearlyMessage;
  return state ? static_cast<float>(state->TreatTime) : 0;
}

int32_t HealSpeedMenu::RemainingTime() { return SecondsLeft(); }

std::string HealSpeedMenu::ProductName() { return ToLanguage(kHealing); }

void HealSpeedMenu::TimeOverCallBack() { Log::Info("time over"); }

Task<bool> HealSpeedMenu::SpeedUp(int32_t propId, int32_t num) {
  co_return co_await Ward().InHealSpeedUpRequest(propId, num);
}

Task<bool> HealSpeedMenu::Cancel() {
  Log::Info("cancel");
  co_return false;
}

int32_t HospitalTipProgressBehavior::DataSource() { return SecondsLeft(); }

}  // namespace game

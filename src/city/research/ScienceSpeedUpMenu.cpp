/*
 * Adapts one running research to the interface of the speed-up window. Readings come from the item
 * held since construction, while SpeedUp fetches it again by id after the server's reply to learn
 * whether time has run out. Three paths report through the one completion callback, which is
 * emptied once it has told true.
 */
#include "city/research/ScienceSpeedUpMenu.h"

#include "city/research/ScienceManager.h"
#include "common/text/Format.h"
#include "config/city/Science.h"
#include "network/GameDocument.h"
#include "protocol/city/Science.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

namespace {
constexpr int32_t kCancel = 3;

ScienceManager& Research() { return *GameDocument::Instance()->ScienceManager; }
}  // namespace

// Members are initialised in their declared order, so scienceData already holds the item when the
// level lookup reads it; the parameter has been moved from by then.
ScienceSpeedUpMenu::ScienceSpeedUpMenu(Ptr<ScienceBlockData> item, Callback<void(bool)> complete)
    : scienceData(std::move(item)),
      nextLevelDefine(ScienceManager::GetScienceLevelDefine(scienceData->Id, scienceData->level() + 1)),
      complete(std::move(complete)) {}

float ScienceSpeedUpMenu::TotalTime() { return nextLevelDefine ? static_cast<float>(nextLevelDefine->NeedTime) : 0; }

int32_t ScienceSpeedUpMenu::RemainingTime() { return static_cast<int32_t>(std::max(0.0f, scienceData->needTime())); }

std::string ScienceSpeedUpMenu::ProductName() { return ToLanguage(scienceData->scienceDefine->DesId); }

std::string ScienceSpeedUpMenu::ProductNum() {
  return Format("{0}/{1}", scienceData->level(), scienceData->scienceDefine->MaxLevel);
}

void ScienceSpeedUpMenu::TimeOverCallBack() {
  if (!complete) return;
  // Emptied before the call, so anything the callback triggers finds no completion left to tell.
  const auto done = std::exchange(complete, {});
  done(true);
}

Task<bool> ScienceSpeedUpMenu::SpeedUp(int32_t propId, int32_t num) {
  const auto reply = co_await Research().ScienceSpeedUp(scienceData->Id, propId, num, scienceData->level());
  if (!reply) co_return false;
  const auto item = Research().GetDataById(scienceData->Id);
  const bool done = item && item->runOverNeedTime();
  if (complete) {
    // The copy keeps the callback alive when the member is cleared.
    const auto told = complete;
    // Done is told once.
    if (done) complete = {};
    told(done);
  }
  co_return true;
}

void ScienceSpeedUpMenu::FreeSpeedUp() { SpeedUp(0, 0); }

Task<bool> ScienceSpeedUpMenu::Cancel() {
  if (!co_await Research().LearnScienceAsync(scienceData->Id, kCancel)) co_return false;
  if (complete) complete(false);
  co_return true;
}

}  // namespace game

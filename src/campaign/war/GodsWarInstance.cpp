#include "campaign/war/GodsWarInstance.h"

#include "campaign/war/WarSelectManager.h"
#include "engine/core/Reset.h"

namespace game {
namespace {

// The war of one boot, with its own reset: a new boot starts with none.
Resettable<Ptr<GodsWarInstance>> current;

Ptr<GodsWarInstance>& Current() { return *current; }

}  // namespace

GodsWarInstance* GodsWarInstance::Instance() { return Current().Get(); }

GodsWarInstance& GodsWarInstance::Create() {
  auto instance = New<GodsWarInstance>();
  instance->DataManager = New<WarDataManager>();
  instance->MoveRange = New<WarRangeManager>(*instance->DataManager);
  instance->AttackRange = New<WarRangeManager>(*instance->DataManager);
  instance->SelectManager = New<WarSelectManager>();
  Current() = instance;
  return *instance;
}

void GodsWarInstance::Release() { Current() = nullptr; }

}  // namespace game

#include "campaign/war/GodsWarInstance.h"

#include "campaign/war/WarSelectManager.h"
#include "engine/core/Reset.h"

namespace game {
namespace {

Ptr<GodsWarInstance>& Current() {
  static Ptr<GodsWarInstance> current;
  return current;
}

}  // namespace

GodsWarInstance* GodsWarInstance::Instance() { return Current().Get(); }

GodsWarInstance& GodsWarInstance::Create() {
  auto instance = New<GodsWarInstance>();
  instance->DataManager = New<WarDataManager>();
  instance->MoveRange = New<WarRangeManager>(*instance->DataManager);
  instance->AttackRange = New<WarRangeManager>(*instance->DataManager);
  instance->SelectManager = New<WarSelectManager>();
  Current() = instance;
  // A reset runs once: each instance asks to be dropped with the boot that made it.
  OnReset([] { Current() = nullptr; });
  return *instance;
}

void GodsWarInstance::Release() { Current() = nullptr; }

}  // namespace game

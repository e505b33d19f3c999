/*
 * Copies a hidden template walker for each soldier sent, gives the copy its model and starts it on
 * its path. `count` and `executing` are shared between calls, so one loop does the sending.
 */
#include "city/scene/TrainSoldierGenerator.h"

#include "assets/AC_Audio.h"
#include "assets/AudioManagerExtension.h"
#include "city/scene/CitySoldier.h"
#include "engine/scene/Reflect.h"
#include "engine/tasks/Waits.h"
#include "ui/widgets/ModelContainers.h"

namespace game {

COMPONENT(TrainSoldierGenerator, Component, FIELDS(posId, citySoldier), OPTIONAL(time));

void TrainSoldierGenerator::OnCreate() {
  if (citySoldier) citySoldier->SetActive(false);
}

Task<> TrainSoldierGenerator::Generate(std::string soldierModelName) {
  // Added before the check, so a running loop picks it up: a second call after the first walker
  // leaves five to go, six in all.
  count += 3;
  if (executing) co_return;
  executing = true;
  while (count > 0) {
    SendOne(soldierModelName);
    co_await WaitSeconds(time, this);
    count -= 1;
  }
  executing = false;
}

void TrainSoldierGenerator::SendOne(const std::string& soldierModelName) {
  const Ref<Node> walker = citySoldier->Instantiate(citySoldier->Parent());
  walker->SetName("walker");
  // The model name is filled in before the walker is switched on.
  if (const auto holder = walker->GetInChildren<CharacterContainer>(true)) holder->ModelName = soldierModelName;
  walker->SetActive(true);
  AudioManagerExtension::PlaySound(AC_Audio::Items::zhaobing_chenggong);
  const auto soldier = walker->Get<CitySoldier>();
  if (!soldier) return;
  soldier->MoveToStartPoint();
  // The walker goes when it has walked its path.
  soldier->arriveCallback = Callback<void()>(this, [walker] {
    if (walker) walker->Destroy();
  });
}

}  // namespace game

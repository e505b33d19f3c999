/*
 * Keeps an unowned pointer to the settings beside its owner's lifetime; Value tests both on each
 * call, so it throws before SetSetting and after the owner is gone.
 */
#include "network/connection/GameNetworkSetting.h"

namespace game::GameNetworkSetting {
namespace {

struct Provider {
  const IGameNetworkSetting* setting = nullptr;
  Life life;
};
Resettable<Provider> provider;

}  // namespace

const IGameNetworkSetting& Value() {
  if (!provider->setting || !provider->life.Alive()) throw StateError("The network settings are not loaded.");
  return *provider->setting;
}

void SetSetting(const IGameNetworkSetting* setting, Owner owner) { *provider = {setting, owner.Lifetime()}; }

}  // namespace game::GameNetworkSetting

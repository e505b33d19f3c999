/*
 * Supplies the console's settings from the resource asset and falls back to one static,
 * default-constructed object when the load yields nothing.
 */
#include "devtools/DebugConsoleSettings.h"

#include "engine/bundle/Bundle.h"
#include "engine/scene/Reflect.h"

namespace game {

const DebugConsoleSettings& DebugConsoleSettings::Current() {
  static const DebugConsoleSettings defaults;
  const Ref<DebugConsoleSettings> loaded = engine::Resources::Load<DebugConsoleSettings>(kResPath);
  return loaded ? *loaded : defaults;
}

SETTINGS(DebugConsoleSettings, FIELDS(VipCode, TestUrl));

}  // namespace game

#pragma once

#include <string>

#include "common/Prelude.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Component.h"

namespace game {

/// The console's build settings, from the package's built-in resources. A build without the asset keeps the
/// defaults here.
class DebugConsoleSettings : public engine::Settings {
  REFLECTED;

  static constexpr std::string_view kResPath = "DebugConsoleSettings";
  static const DebugConsoleSettings& Current();

  /// What `vip` must be given.
  std::string VipCode = "907380";
  /// The page that `WebFull` opens.
  std::string TestUrl;
};

}  // namespace game

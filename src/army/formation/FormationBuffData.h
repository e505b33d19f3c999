#pragma once

#include "common/Prelude.h"

namespace game {

/// One bonus line of an army: its formation bonus or a trait that its heroes bring.
struct FormationBuffData {
  enum class BuffType { HeroType = 0, Formation = 1 };

  BuffType type = BuffType::HeroType;
  std::string icon;
  std::string name;
  std::string effect;
  /// 0 to 3: which of the four icon frames shows it; 0 for a formation bonus.
  int iconType = 0;
};

}  // namespace game

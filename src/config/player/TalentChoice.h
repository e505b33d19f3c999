#pragma once

#include <optional>
#include <string_view>
#include <utility>

#include "common/text/Parse.h"
#include "common/text/Strings.h"

// Whether a talent's next level can be learned, read by the talent panel's learn button and by the stand-in's gate
// alike: the lord at the level row's lord level, and the talents that it names ("id:level") all met (PreType 1) or one
// of them (PreType 2). An entry that does not read as "id:level" is never met.
namespace game::talent_choice {

inline std::optional<std::pair<int, int>> NeedOf(std::string_view entry) {
  const auto parts = Split(entry, ':');
  if (parts.size() < 2) return std::nullopt;
  const std::optional<int> id = TryParseInt(parts[0]), level = TryParseInt(parts[1]);
  if (!id || !level) return std::nullopt;
  return std::pair{*id, *level};
}

// `levelOf(id)` is the page's level of a talent, 0 for one not learned.
template <class LevelRow, class LevelOf>
bool NeedsMet(const LevelRow& next, const LevelOf& levelOf) {
  const auto met = [&](const auto& entry) {
    const auto need = NeedOf(entry);
    return need && levelOf(need->first) >= need->second;
  };
  if (next.PreType == 1) {
    for (const auto& entry : next.PreTalent) {
      if (!met(entry)) return false;
    }
    return true;
  }
  if (next.PreType == 2) {
    for (const auto& entry : next.PreTalent) {
      if (met(entry)) return true;
    }
    return false;
  }
  return true;
}

template <class LevelRow, class LevelOf>
bool Learnable(const LevelRow& next, int playerLevel, const LevelOf& levelOf) {
  return playerLevel >= next.Playerlevel && NeedsMet(next, levelOf);
}

}  // namespace game::talent_choice

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "engine/core/List.h"

// Whether a technology's next level is open, read by the research window and by the stand-in's gate alike: the
// college at the level's row level, and the earlier technologies that the row names, all of them or any one.
namespace game::science_choice {

// The earlier technologies that a level row names ("id:level"), in the row's order: a text that is not two parts is
// skipped, a part that is no number counts as 0, an id of 0 is skipped, and a later text of one id holds.
inline engine::List<std::pair<int32_t, int32_t>> NeedsOf(const engine::List<std::string>& texts) {
  engine::List<std::pair<int32_t, int32_t>> needs;
  for (const auto& text : texts) {
    const auto parts = Split(text, ':');
    if (parts.Count() != 2) continue;
    const int32_t id = TryParseInt(parts[0]).value_or(0);
    if (id == 0) continue;
    const int32_t level = TryParseInt(parts[1]).value_or(0);
    bool replaced = false;
    for (auto& need : needs) {
      if (need.first == id) need.second = level, replaced = true;
    }
    if (!replaced) needs.push_back({id, level});
  }
  return needs;
}

// Whether the needs are met, `levelOf(id)` being the lord's level of a technology, nullopt for one that the tables
// lack (which meets nothing and closes the level). None named is open.
template <class Needs, class LevelOf>
bool NeedsMet(const Needs& needs, bool allOf, const LevelOf& levelOf) {
  if (needs.empty()) return true;
  for (const auto& [id, level] : needs) {
    const std::optional<int32_t> held = levelOf(id);
    if (!held) return false;
    const bool met = *held >= level;
    if (allOf && !met) return false;
    if (!allOf && met) return true;
  }
  return allOf;
}

// Whether the college stands at the level that a level row asks for (0 for no college).
template <class LevelRow>
bool CollegeMet(const LevelRow& row, int32_t collegeLevel) {
  return row.Bdlevel <= 0 || collegeLevel >= row.Bdlevel;
}

}  // namespace game::science_choice

#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

// The hero party's recruitment, as its window offers it and the stand-in answers it: a hero of the party may be asked
// to join once his favour reaches kRecruitFrom, with the chance that the window's question shows, which is certain
// at his row's full favour.
namespace game::party {

inline constexpr int32_t kRecruitFrom = 500;

// The chance in percent that a hero at `feel` of `needFeel` joins: a fifth at kRecruitFrom, rising to all of it at
// full favour.
inline int RecruitChance(int feel, int needFeel) {
  if (needFeel <= kRecruitFrom || feel >= needFeel) return 100;
  const float span = static_cast<float>(needFeel - kRecruitFrom) / 0.8f;
  const float share = static_cast<float>(feel - kRecruitFrom) / span;
  return std::min(100, static_cast<int>(std::trunc(share * 100.f)) + 20);
}

}  // namespace game::party

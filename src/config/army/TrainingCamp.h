#pragma once

#include <cstdint>

// Which camp trains a soldier and how many a batch may hold, read by the camp's window and by the stand-in alike.
namespace game::training_camp {

// The camp building that trains a soldier type (the soldier table's Type: 1 blade, 2 spear, 3 bow, 4 horse).
inline constexpr int32_t CampOf(int troopType) {
  switch (troopType) {
    case 1: return 10022;
    case 2: return 10024;
    case 4: return 10023;
    default: return 10021;
  }
}

// A batch bonus: a share of the camp's limit and a number added.
struct BatchBonus {
  float rate = 0;
  int32_t flat = 0;
};

// The most soldiers of a kind that a batch trains, as the slider's top: the camp level row's limit (0 for a level the
// table lacks) raised by the bonuses of the kind's type and of all soldiers.
inline int32_t BatchLimit(int32_t rowLimit, BatchBonus ofType, BatchBonus ofAll) {
  const float rate = ofType.rate + 1.0f + ofAll.rate;
  return ofType.flat + ofAll.flat + static_cast<int32_t>(rate * static_cast<float>(rowLimit));
}

}  // namespace game::training_camp

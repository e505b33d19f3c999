#pragma once

#include "protocol/army/Armies.h"
#include "sandbox/Rules.h"

namespace sandbox {

// Adds (or, with a negative count, takes, never below 0) soldiers of a kind in the idle or the wounded list.
inline void ChangeTroops(RepeatedField<Ptr<SoldBean>>& beans, int kind, int count) {
  auto bean = beans.Find([&](const Ptr<SoldBean>& b) { return b->SoldId == kind; });
  if (!bean) {
    bean = New<SoldBean>(SoldBean{.SoldId = kind});
    beans.push_back(bean);
  }
  bean->SoldNum = std::max(0, bean->SoldNum + count);
}

// The camp's building type that trains a troop type, as its window lists them: blades (1) the Barracks', spears (2)
// and horse (4) their own, every other type the Archery Range's.
int CampTypeOf(int troopType);

// The most that any camp's slider offers, beyond every bonus.
inline constexpr int64_t kMostInABatch = 1'000'000;

inline int TroopCount(const RepeatedField<Ptr<SoldBean>>& beans, int kind) {
  const auto bean = beans.Find([&](const Ptr<SoldBean>& b) { return b->SoldId == kind; });
  return bean ? bean->SoldNum : 0;
}

}  // namespace sandbox

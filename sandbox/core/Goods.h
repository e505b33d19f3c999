#pragma once

#include "sandbox/core/Saved.h"

namespace sandbox {

// Currencies, resources and points are items too, with the ids of ItemResType.
inline constexpr int kGold = 10, kSilver = 11, kCopper = 12;
inline constexpr int kFood = 13, kWood = 14, kStone = 15, kIron = 16;
inline constexpr int kPlayerExp = 17, kStamina = 25, kEnergy = 26;

struct Amount {
  int item = 0;
  int64_t count = 0;
  SAVED(item, count);
};

// A price or a reward: `Goods{{kFood, 500}, {kWood, 200}}`, or a table cell such as "13:500,14:200".
class Goods : public List<Amount> {
 public:
  Goods() = default;
  Goods(std::initializer_list<Amount> amounts) : List(amounts) {}
  // ':' or '#' within a pair, ',' or ';' between pairs. Throws FormatError.
  Goods(const std::string& cell);

  // Each count that many times, at most the limits of int64_t.
  Goods operator*(int64_t times) const;
  Goods operator+(const Goods& more) const;
  // In the form of a table cell.
  std::string ToString() const;
};

// Waiting and resources, priced in gold as the client prices them: each second and each item at its worth, rounded up.
int64_t GoldWorth(int64_t seconds, const Goods& resources);

}  // namespace sandbox

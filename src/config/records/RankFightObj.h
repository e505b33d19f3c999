#pragma once

#include "common/text/ParseExcelStringTool.h"
#include "config/Fwd.h"

namespace game {

// The reward brackets of one rank race.
class RankFightObj {
 public:
  // Throws FormatError when a row's rewards are not "id#count;id#count".
  explicit RankFightObj(int type);

  // Item ids and counts for a place, counted from 1. Empty beyond the last bracket.
  engine::List<IntPair> GetReward(int index) const;
  // The last rewarded place.
  int GetMaxIndex() const;

  int Type = 0;

 private:
  struct Bracket {
    int lastPlace = 0;
    engine::List<IntPair> rewards;
  };

  engine::List<Bracket> defList_;  // By rising place.
};

}  // namespace game

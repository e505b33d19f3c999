#pragma once

#include "common/Prelude.h"
#include "common/text/ParseExcelStringTool.h"

namespace game {

/// One bracket of a ranking's rewards, from a text such as "4#10:500,13:200": the first rank, "#", the rewards.
class RankReward {
 public:
  explicit RankReward(std::string_view text);

  int32_t rank = 0;
  /// The pairs of item id and count as written, unknown items left out.
  List<IntPair> rewards;
  /// The items always given.
  List<IntPair> fixRewards;
  /// The items that may be given.
  List<IntPair> randomRewards;
};

/// The brackets of a ranking-reward text, "_" between them, by rising first rank.
class RankRewards {
 public:
  explicit RankRewards(std::string_view text);

  List<Ptr<RankReward>> rewards;

  /// The last bracket whose first rank is not above `rank`; none when the first starts below it.
  Ptr<RankReward> GetReward(int32_t rank) const;
};

}  // namespace game

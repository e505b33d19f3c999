/*
 * Gathers the reward brackets of one rank type and finds the rewards for a place. The constructor
 * parses and sorts the brackets, and both lookups rely on that order.
 */
#include "config/records/RankFightObj.h"

#include "common/containers/Sort.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/pve/Arena.h"
#include "config/store/TableLoader.h"

namespace game {
namespace {

engine::List<IntPair> ParseRewards(const tables::RankFightDefine& row) {
  engine::List<IntPair> rewards;
  for (const std::string& reward : Split(row.Rewards, ';')) {
    const auto parts = Split(reward, '#');
    const auto item = TryParseInt(parts[0]);
    const auto count = parts.Count() > 1 ? TryParseInt(parts[1]) : std::nullopt;
    // One bad entry rejects the whole row. Fields after the second are ignored, so "10#500#7"
    // reads as 500 of item 10.
    if (!item || !count)
      throw engine::FormatError(Concat("RankFight ", row.Id, " has malformed rewards: ", row.Rewards));
    rewards.push_back({*item, *count});
  }
  return rewards;
}

}  // namespace

RankFightObj::RankFightObj(int type) : Type(type) {
  for (const auto row : TableLoader::Config().RankFight()) {
    if (row->Ranktype == type) defList_.push_back({row->Index, ParseRewards(*row)});
  }
  // The table need not be sorted: this order makes the first bracket that reaches a place the
  // right one, and puts the last rewarded place at the back.
  SortBy(defList_, &Bracket::lastPlace);
}

engine::List<IntPair> RankFightObj::GetReward(int index) const {
  if (index <= 0) return {};
  // With last places 1, 3 and 10, place 2 falls to the bracket of 3, and place 11 finds none.
  return defList_.Find([&](const Bracket& bracket) { return bracket.lastPlace >= index; }).rewards;
}

int RankFightObj::GetMaxIndex() const { return defList_.empty() ? 0 : defList_.back().lastPlace; }

}  // namespace game

/*
 * Parses a ranking's reward text into brackets and finds the bracket for a rank. RankRewards
 * splits the text and each RankReward parses its own part, sorting the items into fixed and random
 * ones. Drop groups are looked up through the DropManager, so the GameDocument must exist by then.
 */
#include "player/rankings/RankRewards.h"

#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/items/Items.h"
#include "config/store/TableLoaderExtension.h"
#include "items/drops/DropManager.h"
#include "network/GameDocument.h"

namespace game {
namespace {

// An item of this kind stands for a drop group.
constexpr int32_t kDropGroupItemKind = 19;

}  // namespace

RankReward::RankReward(std::string_view text) {
  const List<std::string> parts = Split(text, '#');
  // A part without "#" keeps rank 0 and empty lists.
  if (parts.size() < 2) return;
  rank = ParseInt(parts[0]);
  const Ptr<List<IntPair>> pairs = ParseExcelStringTool::GetIntVec2(parts[1], ',', ':');
  if (!pairs) return;
  for (const IntPair& pair : *pairs) {
    const Maybe<const ItemDefine> item = ToItemDefine(pair.x);
    if (!item) {
      Log::Error("道具ID：{0}不存在！", pair.x);
      continue;
    }
    rewards.push_back(pair);
    if (item->Kind != kDropGroupItemKind) {
      fixRewards.push_back(pair);
      continue;
    }
    // A drop box opens into its group, the last "#" part of its Data.
    const int32_t group = ParseInt(Split(item->Data, '#').back());
    const DropManager& drops = *GameDocument::Instance()->DropManager;
    for (const IntPair& fixed : drops.GetFixedtems(group)) fixRewards.push_back(fixed);
    for (const IntPair& shown : drops.GetShowItems(group)) randomRewards.push_back(shown);
  }
}

RankRewards::RankRewards(std::string_view text) {
  for (const std::string& part : Split(text, '_')) rewards.push_back(New<RankReward>(part));
}

Ptr<RankReward> RankRewards::GetReward(int32_t rank) const {
  Ptr<RankReward> found;
  for (const auto& reward : rewards) {
    // The last match wins, so the brackets must rise: with first ranks 1, 4 and 11, rank 7 gets
    // the bracket of 4.
    if (reward->rank <= rank) found = reward;
  }
  return found;
}

}  // namespace game

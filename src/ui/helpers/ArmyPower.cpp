/*
 * Estimates army strength from the configuration tables and trims a player's army to what the
 * player has. A monster's power is the sum of its teams, a team's the sum of its hero slots, and a
 * slot's comes from one candidate, whose soldiers and hero attributes are valued apart and added.
 * The `max` flag travels down that path and picks the strongest or the weakest figure. Sums
 * saturate, so a huge army stays at the int limit instead of wrapping to a negative number.
 */
#include "ui/helpers/ArmyPower.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <unordered_map>

#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "common/value/Numbers.h"
#include "config/app/Global.h"
#include "config/army/Armies.h"
#include "config/army/TrainingCamp.h"
#include "config/player/Bonuses.h"
#include "config/records/ArmyStruct.h"
#include "config/store/RowList.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "config/worldmap/Map.h"
#include "engine/core/Reset.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroTrainManager.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/army/Armies.h"
#include "protocol/heroes/Heroes.h"
#include "ui/localisation/LanguageManager.h"

namespace game::UIUtils {
namespace {

// The word for a count that reaches or passes every threshold in the setting.
constexpr TextId kLargeArmy{10531};

// Parsed at the first call and kept; a later change of the setting is not seen.
Resettable<std::optional<List<IntPair>>> countDescriptions;

}  // namespace

// An unlisted id, 104 included, falls to `Qiangbing`, which the reverse lookup turns back into
// 104.
armType GetSoldierTypeByLandId(int landId) {
  switch (landId) {
    case 105: return armType::Gongbing;
    case 103: return armType::Daobing;
    case 102: return armType::Qibing;
    default: return armType::Qiangbing;
  }
}

int GetLandIdBySoldierType(armType type) {
  switch (type) {
    case armType::Gongbing: return 105;
    case armType::Daobing: return 103;
    case armType::Qibing: return 102;
    default: return 104;
  }
}

// The enumerator's number is what the camp lookup gets, so reordering `armType` would change the
// answer.
int GetBuildTypeByArmType(armType type) { return training_camp::CampOf(static_cast<int>(type)); }

Ptr<ArmyInfoOne> CheckArmy(Ptr<ArmyInfoOne> army) {
  const auto document = GameDocument::Instance();
  return CheckArmy(std::move(army), {.heroTroops = [document](int heroId) -> std::optional<int> {
                                       const auto hero = document->HeroTrainManager->GetHeroById(heroId);
                                       // None means the hero is lacking and drops the group; a
                                       // capacity of 0 would keep the group without soldiers.
                                       if (!hero) return std::nullopt;
                                       return hero->GetCurrAttrVal(propKey::Troops);
                                     },
                                     .activeSoldiers =
                                         [document](int soldierId) {
                                           return document->PlayerManager->GetActiveSoldierNumById(soldierId);
                                         }});
}

// Groups are served in list order, and earlier ones use up the soldiers of their kind. With 100
// soldiers of a kind and two groups that each ask for 80 under heroes who lead 90, the first keeps
// 80 and the second gets 20.
Ptr<ArmyInfoOne> CheckArmy(Ptr<ArmyInfoOne> army, const ArmyFacts& facts) {
  std::unordered_map<int, int> used;
  for (const Ptr<GroupInfo>& group : army->ArmyInfo) {
    if (!ToSoldierDefine(group->SoldId)) {
      group->SoldId = TableLoader::Config().Soldier().front()->Id;
      // With zero here the minimum below cannot give the replaced kind any troops.
      group->SoldNum = 0;
      Log::Error("{}", group->SoldId);
    }
    const std::optional<int> troops = facts.heroTroops(group->HeroId);
    if (!troops) {
      // Only marked here, since removing it would disturb the list being walked. Skipping the rest
      // also keeps its soldiers free for later groups.
      group->HeroId = 0;
      continue;
    }
    const int available = std::max(0, facts.activeSoldiers(group->SoldId) - used[group->SoldId]);
    group->SoldNum = std::min({available, *troops, group->SoldNum});
    used[group->SoldId] += group->SoldNum;
  }
  // Only the hero decides: a group left with no soldiers but with a hero the player has stays in
  // the army.
  army->ArmyInfo.RemoveWhere([](const Ptr<GroupInfo>& group) { return group->HeroId == 0; });
  return army;
}

int GetMonsterTeamPower(int monsterId, bool max) {
  const MonsterModelDefine& monster = *ToMonsterDefine(monsterId);
  int power = 0;
  // The offset grows with the place, starting at none: with `ArmyAble` 5, three armies get 0, 5
  // and 10.
  for (int i = 0; i < static_cast<int>(monster.Armys.size()); ++i) {
    power = SaturatingAdd(power, GetTeamPower(monster.Armys[i], monster.ArmyAble * i, max));
  }
  return power;
}

int GetTeamPower(int teamId, int able, bool max) {
  int total = 0;
  for (const ArmyHeroStruct& slot : GetArmyStructById(teamId)->Heros) {
    const int ability = slot.HeroAble + able;
    // Zero stands for no figure yet, so the first candidate is taken as it is even when the
    // weakest is sought. Figures of 300 and then 200 give 300 with `max` and 200 without. A slot
    // whose type has no candidates adds nothing.
    int best = 0;
    if (const auto candidates = ToArmyHeroTypeDefine(slot.HeroType)) {
      for (const auto h : *candidates) {
        const int f = SaturatingAdd(GetSoldPower(h.Get(), ability, max), GetHeroPower(h.Get(), ability, max));
        best = best == 0 ? f : (max ? std::max(best, f) : std::min(best, f));
      }
    }
    total = SaturatingAdd(total, best);
  }
  return total;
}

// An ability of 0 is worth nothing and is never looked up in the ability table.
int GetSoldPower(const ArmyHeroTypeDefine* h, int ability, bool max) {
  if (!h || ability == 0) return 0;
  // Multiplied in 64 bits and saturated to the int that callers take; below the int limits the result is the same.
  const int64_t product = int64_t{ToArmyHeroAbleDefine(ability)->Sold} * (max ? h->SoldMax : h->SoldMin);
  // The candidate's rate is in ten-thousandths: an ability's `Sold` of 500 at a rate of 12000
  // gives 600 soldiers. At a power of 7 each, they are worth 4200.
  const int64_t count = TruncateToInt(static_cast<float>(product) / 10000.0);
  const int64_t power = GetSoldPowerOne(List<int>(h->SoldId.begin(), h->SoldId.end()), max);
  return static_cast<int>(
      std::clamp<int64_t>(power * count, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Picks one kind to stand for all the soldiers, not an average. Comparison keeps the fractions and
// only the result is cut: 12.3 and 12.7 with `max` choose 12.7 and return 12. An empty list gives
// 0, which makes the whole soldier part 0.
int GetSoldPowerOne(const List<int>& ids, bool max) {
  float p = 0;
  for (const int id : ids) {
    const float power = ToSoldierDefine(id)->Power;
    if (p == 0 || (max && power > p) || (!max && power < p)) p = power;
  }
  return TruncateToInt(p);
}

// Both texts hold pairs split by commas, with a colon inside each pair: a property and its amount,
// or a property and its rate. The amounts lead, so a rate without a matching amount has no effect.
int GetHeroPower(const ArmyHeroTypeDefine* h, int ability, bool /*max*/) {
  if (!h || ability == 0) return 0;
  const auto values = ParseExcelStringTool::GetIntVec2(ToArmyHeroAbleDefine(ability)->Props, ',', ':');
  const auto rates = ParseExcelStringTool::GetIntVec2(h->PropsRate, ',', ':');
  float sum = 0;
  if (values) {
    for (const IntPair& value : *values) {
      std::optional<IntPair> rate;
      if (rates) {
        for (const IntPair& candidate : *rates) {
          if (candidate.x == value.x) {
            // The first rate for a property wins; later duplicates are ignored.
            rate = candidate;
            break;
          }
        }
      }
      sum += GetHeroPowerOne(value, rate);
    }
  }
  // Cut once, after summing: two properties worth 10.6 each give 21, not 20.
  return TruncateToInt(sum);
}

// A property without a rate counts in full. A rate of 5000 halves it: an amount of 200 with a
// `CombatRatio` of 1.5 is worth 150.
float GetHeroPowerOne(IntPair value, std::optional<IntPair> rate) {
  const float factor = rate ? static_cast<float>(rate->y) / 10000 : 1.f;
  return factor * static_cast<float>(value.y) * ToPropertyDefine(static_cast<propKey>(value.x))->CombatRatio;
}

std::string GetSoldierCountDecs(int count) {
  auto& table = *countDescriptions;
  if (!table) {
    table.emplace();
    for (const std::string& piece : Split(TableLoader::GlobalConfig().ArmyCountDescription, ',', EmptyPieces::Drop)) {
      const List<std::string> pair = Split(piece, ':');
      if (pair.Count() < 2) throw FormatError(Concat("A troop size needs a text and a threshold: ", piece));
      table->push_back({ParseInt(pair[0]), ParseInt(pair[1])});
    }
  }
  for (const IntPair& entry : *table) {
    // A threshold is the first count that no longer fits its word. With thresholds 100 and 500, a
    // count of 99 takes the first word, 100 the second and 500 the fallback. The first match wins,
    // so the setting's order matters.
    if (entry.y > count) return ToLanguage(entry.x);
  }
  return ToLanguage(kLargeArmy);
}

}  // namespace game::UIUtils

// Official ranks: the panel of the player's rank, its salary once a day and promotion when every target is met and
// the price is paid.

#include <algorithm>

#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/court/Offices.h"
#include "config/items/Items.h"
#include "protocol/city/Buildings.h"
#include "protocol/court/Offices.h"
#include "sandbox/Rules.h"
#include "sandbox/rules/Badges.h"

namespace sandbox {
namespace {

constexpr int32_t kFirstRank = 1;
constexpr int32_t kPlayerLevelTarget = 3, kBuildingLevelTarget = 2;

struct Office {
  int64_t salaryDay = -1;  // the day of the last salary, in whole days since 1970
  SAVED(salaryDay);
};

// A new lord holds no rank on record and counts as a clerk.
int32_t RankOf(Player& player) { return player.Data().TrueGuanzhi > 0 ? player.Data().TrueGuanzhi : kFirstRank; }

int32_t LastNumber(std::string_view cell) {
  const auto parts = game::Split(cell, ':');
  return parts.empty() ? 0 : game::TryParseInt(parts.back()).value_or(0);
}

// How far the player is toward one target: player level, or the level of a building ("type:level").
int32_t Progress(Player& player, const GuanZhiTargetDefine& target) {
  switch (target.Type) {
    case kPlayerLevelTarget: return player.Data().PlayerLevel;
    case kBuildingLevelTarget: {
      const int32_t type = game::TryParseInt(game::Split(target.Data, ':').front()).value_or(0);
      const auto building = player.State<SC_TerritoryInfo>().BuildingData.Find(
          [type](const Ptr<BuildingData>& b) { return b->BuildingType == type; });
      return building ? building->Level : 0;
    }
    default: return 0;
  }
}

List<Ptr<GuanZhiTargetInfo>> Targets(Player& player, const GuanZhiDefine& rank) {
  List<Ptr<GuanZhiTargetInfo>> targets;
  for (const auto& part : game::Split(rank.Targets, ',', game::EmptyPieces::Drop)) {
    const auto target = FindRow(&GuanZhiTargetDefine::Id, game::TryParseInt(game::Trim(part)).value_or(0));
    if (!target) continue;
    const int32_t need = LastNumber(target->Data);
    const int32_t cur = Progress(player, *target);
    targets.push_back(New<GuanZhiTargetInfo>(
        GuanZhiTargetInfo{.Id = target->Id, .State = cur >= need ? 1 : 0, .Cur = cur, .NeedValue = need}));
  }
  return targets;
}

// A promotion price: "id:count|id:count".
Goods Cost(const GuanZhiDefine& rank) {
  std::string cell = rank.Cost;
  std::ranges::replace(cell, '|', ',');
  return game::Trim(cell).empty() ? Goods{} : Goods(cell);
}

Office& OfficeOf(Player& player) { return player.State<Office>(); }

// Read only: a lord who never drew a salary has no record, which the first salary makes.
bool SalaryDrawnToday(Player& player) { return player.Has<Office>() && OfficeOf(player).salaryDay == Today(); }

SC_GuanZhiPanel Panel(Player& player, const CS_GuanZhiPanel&) {
  const int32_t id = RankOf(player);
  SC_GuanZhiPanel panel{.Info = New<GuanZhiInfo>(GuanZhiInfo{.Reward = SalaryDrawnToday(player) ? 1 : 0, .Id = id})};
  if (const auto rank = FindRow(&GuanZhiDefine::Id, id)) panel.Info->TargetInfo = Targets(player, *rank);
  return panel;
}

// The fixed items of the rank's drop team, once a day.
bool Salary(Player& player, const CS_GuanZhiSalary&) {
  Office& office = OfficeOf(player);
  const auto rank = FindRow(&GuanZhiDefine::Id, RankOf(player));
  if (!rank || office.salaryDay == Today()) return false;
  for (const auto& drop : Rows<DropGroupDefine>()) {
    if (drop->TeamId == rank->Salary && !game::Trim(drop->Items).empty()) player.Grant(Goods(drop->Items));
  }
  office.salaryDay = Today();
  return true;
}

bool Promote(Player& player, const CS_UpGuanZhi&) {
  const auto rank = FindRow(&GuanZhiDefine::Id, RankOf(player));
  const auto next = rank ? FindRow(&GuanZhiDefine::Id, rank->Id + 1) : nullptr;
  if (!rank || !next || rank->Max != 0) return false;
  for (const auto& target : Targets(player, *rank)) {
    if (target->State == 0) return false;
  }
  if (!player.Charge(Cost(*rank))) return false;
  // A court post stays what the player is called; a plain rank follows the promotion.
  if (player.Data().Guanzhi == player.Data().TrueGuanzhi || player.Data().Guanzhi == 0)
    player.Data().Guanzhi = next->Id;
  // The day's salary stays collected: the new rank's is paid from the next day on.
  player.Data().TrueGuanzhi = next->Id;
  return true;
}

// The office's two badges: the salary while today's waits (GUANZHI_FL), and the promotion while every target of the
// rank is met and its price is at hand (GUANZHI_UP), as the rank window offers them.
constexpr int kSalaryBadge = 3001, kPromotionBadge = 3002;

bool HasSalary(const GuanZhiDefine& rank) {
  return std::ranges::any_of(Rows<DropGroupDefine>(), [&](const auto& drop) {
    return drop->TeamId == rank.Salary && !game::Trim(drop->Items).empty();
  });
}

bool CanBePromoted(Player& player, const GuanZhiDefine& rank) {
  if (rank.Max != 0 || !FindRow(&GuanZhiDefine::Id, rank.Id + 1)) return false;
  const auto targets = Targets(player, rank);
  return std::ranges::all_of(targets, [](const auto& target) { return target->State == 1; }) &&
         player.CanAfford(Cost(rank));
}

void ReckonBadges(Player& player, const BadgesReckoned& badges) {
  const auto rank = FindRow(&GuanZhiDefine::Id, RankOf(player));
  badges.states[kSalaryBadge] = rank && HasSalary(*rank) && !SalaryDrawnToday(player) ? 1 : 0;
  badges.states[kPromotionBadge] = rank && CanBePromoted(player, *rank) ? 1 : 0;
}

// "rank ID": the player's official rank.
void SetRank(Player& player, const List<std::string>& arguments) {
  const int32_t id = arguments.empty() ? kFirstRank : game::TryParseInt(arguments[0]).value_or(kFirstRank);
  player.Data().TrueGuanzhi = id;
  player.Data().Guanzhi = id;
}

}  // namespace

SANDBOX_RULES(Offices) {
  rules.Reads<CS_GuanZhiPanel>();
  rules.On(Panel);
  rules.On(Salary);
  rules.On(Promote);
  rules.OnEvent(ReckonBadges);
  rules.OnCommand("rank", SetRank);
}

}  // namespace sandbox

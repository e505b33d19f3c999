// The college's research: one technology at a time, for resources and time, at once for gold, sped up by items, by
// gold or, within the player's free research time, for nothing; a cancel gives the resources back.
// "science 2001 3" sets a technology's level.

#include <cmath>

#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/app/Global.h"
#include "config/city/Science.h"
#include "config/city/ScienceChoice.h"
#include "config/items/Items.h"
#include "protocol/city/Buildings.h"
#include "protocol/city/Science.h"
#include "protocol/player/Privileges.h"
#include "sandbox/Rules.h"
#include "sandbox/rules/Bonuses.h"
#include "sandbox/rules/Fields.h"
#include "sandbox/rules/Levels.h"
#include "sandbox/rules/Power.h"
#include "sandbox/rules/Queues.h"

namespace sandbox {
namespace {

constexpr const char* kResearchJob = "research";
constexpr int kCollegeType = 1003;
constexpr int kCarriedOut = 2;
constexpr int kLearn = 1, kBuy = 2, kCancel = 3;
constexpr int kFreeResearchTime = 4;  // the buff that gives free research seconds

struct College {
  std::map<int, int> levels;
  int learning = 0;  // the technology under way, 0 for none
  int64_t endsAt = 0;
  bool helped = false;
  std::string charged;  // what the research under way was charged, as a table cell
  SAVED(levels, learning, endsAt, helped, charged);
};

College& Of(Player& player) { return player.State<College>(); }

Ptr<BuildingData> CollegeBuilding(Player& player) {
  return player.State<SC_TerritoryInfo>().BuildingData.Find(
      [](const Ptr<BuildingData>& b) { return b->BuildingType == kCollegeType; });
}

Ptr<ScienceLevelDefine> LevelRow(int science, int level) {
  return FindRow<ScienceLevelDefine>(
      [&](const ScienceLevelDefine& row) { return row.ScienceId == science && row.Level == level; });
}

Ptr<ScienceData> Record(Player& player, int science) {
  const College& college = Of(player);
  const auto level = college.levels.find(science);
  const bool learning = college.learning == science;
  return New<ScienceData>(ScienceData{.ScienceId = science,
                                      .Level = level == college.levels.end() ? 0 : level->second,
                                      .Learning = learning ? 1 : 0,
                                      .NeedTime = learning ? college.endsAt : 0,
                                      .Help = learning && college.helped ? 1 : 0});
}

SC_CollegeInfo Info(Player& player) {
  SC_CollegeInfo info{.LearningId = Of(player).learning};
  for (const auto& row : Rows<ScienceDefine>()) info.ScienceData.push_back(Record(player, row->Id));
  return info;
}

// The college shows that it researches.
void MarkLearning(Player& player, bool learning) {
  const auto building = CollegeBuilding(player);
  if (!building) return;
  const int at = building->State.IndexOf(BuildingState::BdstLearn);
  if (learning == (at >= 0)) return;
  if (learning) {
    building->State.push_back(BuildingState::BdstLearn);
  } else {
    building->State.RemoveAt(at);
  }
  player.Send(SC_RefreshOneBuild{.Build = building});
  player.Send(Queues(player));
}

// The window's own reading of a level row: the college's level and the earlier technologies, a technology that the
// tables lack meeting nothing.
bool Prerequisites(Player& player, const ScienceLevelDefine& row) {
  const auto building = CollegeBuilding(player);
  if (!game::science_choice::CollegeMet(row, building ? building->Level : 0)) return false;
  return game::science_choice::NeedsMet(game::science_choice::NeedsOf(row.PreScience), row.PreType == 1,
                                        [&](int32_t id) -> std::optional<int32_t> {
                                          if (!FindRow(&ScienceDefine::Id, id)) return std::nullopt;
                                          const auto held = Of(player).levels.find(id);
                                          return held == Of(player).levels.end() ? 0 : held->second;
                                        });
}

float Worth(int item) {
  const auto row = FindRow(&ItemDefine::Id, item);
  return row ? row->Cost : 0;
}

constexpr int kCollegeLand = 106;

// A level's resources less the player's research-cost bonus, as the research window asks for them.
Goods NeedsOf(Player& player, const ScienceLevelDefine& row) {
  Goods needs;
  for (const Amount& need : Goods(row.Consume)) {
    needs.push_back({need.item, LessBonus(player, static_cast<int32_t>(need.count), bonus::kResearchCost)});
  }
  return needs;
}

// A level's time less the research-speed bonus and the share of the hero posted in the college.
int64_t ResearchSeconds(Player& player, const ScienceLevelDefine& row) {
  const float land = std::abs(LandBonus(player, kCollegeLand));
  const float rate = std::abs(BonusOf(player, bonus::kResearchTime).rate);
  return static_cast<int64_t>(static_cast<float>(row.NeedTime) / (1 + land + rate));
}

// What finishing at once costs, as the research window prices it: the missing resources and the time, in gold, in
// single precision and rounded down.
int64_t GoldFor(Player& player, const Goods& needs, int64_t seconds) {
  float worth = 0;
  for (const auto& need : needs) {
    worth += Worth(need.item) * static_cast<float>(std::max<int64_t>(0, need.count - player.Count(need.item)));
  }
  worth += OnlyRow<GlobalConfigDefine>().TimeToWorth * static_cast<float>(seconds);
  const float gold = Worth(kGold);
  return gold > 0 ? static_cast<int64_t>(std::floor(worth / gold)) : 0;
}

// Each technology's level gives the bonus of its level row (the rows hold the whole bonus of their level).
void ApplyResearchBonuses(Player& player) {
  BonusSet wanted;
  for (const auto& [science, level] : Of(player).levels) {
    if (const auto row = level > 0 ? LevelRow(science, level) : nullptr) AddAdditiveRow(wanted, row->Additiveid);
  }
  SetBonusesOf(player, "research", wanted);
}

// A level is done: the profile counts it, the lord gains its experience, its power and its bonus.
void Completed(Player& player, int science, int level) {
  ApplyResearchBonuses(player);
  int researched = 0;
  for (const auto& [id, held] : Of(player).levels) researched += held;
  player.Data().ScienceNum = researched;
  if (const auto row = LevelRow(science, level); row && row->Exp > 0) player.Grant(kPlayerExp, row->Exp);
  SendPower(player);
  player.Did(Deed::Kind::ScienceLevel, science, level);
  player.Did(Deed::Kind::ResearchCompleted, science);
}

SC_LearnScience Learn(Player& player, const CS_LearnScience& request) {
  College& college = Of(player);
  const auto science = FindRow(&ScienceDefine::Id, request.ScienceId);
  if (!science) return {};
  const int level = college.levels[request.ScienceId];
  if (request.Mode == kCancel) {
    if (college.learning != request.ScienceId) return {};
    // What the research was charged comes back; one begun before its charge was kept gives back its price now.
    if (!college.charged.empty()) {
      player.Grant(Goods(college.charged));
    } else if (const auto row = LevelRow(request.ScienceId, level + 1)) {
      player.Grant(NeedsOf(player, *row));
    }
    college.charged.clear();
    college.learning = 0;
    college.endsAt = 0;
    college.helped = false;
    player.CancelTimer(kResearchJob, 0);
    MarkLearning(player, false);
    return {.RetCode = kCarriedOut, .ScienceData = Record(player, request.ScienceId)};
  }
  const auto row = LevelRow(request.ScienceId, level + 1);
  // The research window offers its buttons on a locked technology too; the refusal is its answer (its tip).
  if (!row || college.learning != 0 || !Prerequisites(player, *row)) return {};
  const Goods needs = NeedsOf(player, *row);
  if (request.Mode == kLearn) {
    if (!player.Charge(needs)) return {};
    college.charged = needs.ToString();
    college.learning = request.ScienceId;
    college.endsAt = Now() + ResearchSeconds(player, *row) * kSecond;
    college.helped = false;
    player.StartTimer(kResearchJob, 0, college.endsAt);
    MarkLearning(player, true);
  } else if (request.Mode == kBuy) {
    if (!player.Charge(kGold, GoldFor(player, needs, ResearchSeconds(player, *row)))) return {};
    // What is held of each resource goes too; gold paid for the rest.
    Goods held;
    for (const auto& need : needs) held.push_back({need.item, std::min(need.count, player.Count(need.item))});
    if (!player.Charge(held)) return {};
    college.levels[request.ScienceId] = level + 1;
    Completed(player, request.ScienceId, level + 1);
  } else {
    return {};
  }
  return {.RetCode = kCarriedOut, .ScienceData = Record(player, request.ScienceId)};
}

void Finish(Player& player, int64_t) {
  College& college = Of(player);
  const int science = college.learning;
  if (science == 0) return;
  college.levels[science] += 1;
  college.learning = 0;
  college.charged.clear();
  college.endsAt = 0;
  college.helped = false;
  MarkLearning(player, false);
  player.Send(SC_LearnScienceResult{.ScienceData = Record(player, science)});
  Completed(player, science, college.levels[science]);
}

// Item 0 is the free speed-up, item 10 finishes for gold, a speed-up item takes off its seconds per piece.
SC_ScienceSpeedup SpeedUp(Player& player, const CS_ScienceSpeedup& request) {
  College& college = Of(player);
  if (college.learning == 0 || college.learning != request.ScienceId) return {};
  const int64_t left = std::max<int64_t>(0, college.endsAt - Now());
  if (request.ItemId == 0) {
    const auto& buffs = player.State<SC_Additives>().All;
    const auto free = buffs.Find([](const Ptr<Additive>& buff) { return buff->Type == kFreeResearchTime; });
    if (!free || left > free->Value * kSecond) return {};
    college.endsAt = Now();
  } else if (request.ItemId == kGold) {
    // The speed-up window prices the whole seconds left, rounded up.
    if (!player.Charge(kGold, GoldForTime(static_cast<float>(left / kSecond)))) return {};
    college.endsAt = Now();
  } else {
    const auto item = FindRow(&ItemDefine::Id, request.ItemId);
    const auto parts = item ? game::Split(item->Data, ',') : List<std::string>{};
    const int seconds = parts.Count() >= 2 ? game::TryParseInt(parts[1]).value_or(0) : 0;
    if (seconds <= 0 || request.Num <= 0 || !player.Charge(request.ItemId, request.Num)) return {};
    college.endsAt = std::max(Now(), college.endsAt - static_cast<int64_t>(seconds) * request.Num * kSecond);
  }
  player.StartTimer(kResearchJob, 0, college.endsAt);
  player.Send(Queues(player));
  return {.Result = kCarriedOut, .NeedTime = college.endsAt, .ScienceId = request.ScienceId};
}

// A technology that the window offers: a row whose next level exists, short of its top. Its buttons stay on while
// it is locked, so a locked one passes here and the rule refuses it. A cancel names the one under way.
Verdict Offered(Player& player, const CS_LearnScience& request, int64_t id) {
  const auto science = FindRow(&ScienceDefine::Id, static_cast<int>(id));
  if (!science) return Refuse("no such technology");
  if (request.Mode == kCancel) return Unless(Of(player).learning == id, "a technology not under way");
  const int level = Of(player).levels[science->Id];
  const auto row = LevelRow(science->Id, level + 1);
  return Unless(row && level < science->MaxLevel, "a technology at its top");
}

// Its speed-up menu lists the research's items and gold; 0 is the free speed-up's button, which sends no count.
constexpr int kResearchFunction = 5;
Verdict ListedForResearch(Player& player, const CS_ScienceSpeedup&, int64_t item) {
  if (item == 0) return Pass();
  if (!ListedToSpeedUp(kResearchFunction, item)) return Refuse("an item that the research's speed-up does not list");
  return Unless(item == kGold || player.Count(static_cast<int>(item)) >= 1, "an item not held");
}
int64_t ResearchItemsToSpend(Player& player, const CS_ScienceSpeedup& request) {
  if (request.ItemId == 0) return 0;
  return request.ItemId == kGold ? 1 : player.Count(request.ItemId);
}
bool UnderWay(Player& player, int64_t science) { return science != 0 && Of(player).learning == science; }

// The guild's members answer a call for help at once: each help takes the settings' seconds off the research, five
// helps of a minute where the settings name none.
bool Help(Player& player, const CS_ScienceGangHelp& request) {
  College& college = Of(player);
  if (player.Data().GangId < 1 || college.learning != request.ScienceId || college.helped) return false;
  const GlobalConfigDefine& global = OnlyRow<GlobalConfigDefine>();
  const int64_t helps = global.GangHelpKJnum > 0 ? global.GangHelpKJnum : 5;
  const int64_t seconds = global.GangHelpKJTime > 0 ? global.GangHelpKJTime : 60;
  college.helped = true;
  college.endsAt = std::max(Now(), college.endsAt - helps * seconds * kSecond);
  player.StartTimer(kResearchJob, 0, college.endsAt);
  player.Send(Info(player));
  player.Send(Queues(player));
  return true;
}

// "science <id> <level>"
void SetLevel(Player& player, const List<std::string>& arguments) {
  Of(player).levels[game::ParseInt(arguments.at(0))] = game::ParseInt(arguments.at(1));
  ApplyResearchBonuses(player);
  player.Send(Info(player));
}

}  // namespace

int ScienceLevel(Player& player, int science) {
  int highest = 0;
  for (const auto& [held, level] : Of(player).levels) {
    if (science == 0 || held == science) highest = std::max(highest, level);
  }
  return highest;
}

int64_t ResearchPower(Player& player) {
  int64_t power = 0;
  for (const auto& [science, level] : Of(player).levels) {
    for (int at = 1; at <= level; ++at) {
      if (const auto row = LevelRow(science, at)) power += row->Power;
    }
  }
  return power;
}

Ptr<Queue> ResearchQueue(Player& player) {
  const College& college = Of(player);
  if (college.learning == 0) return nullptr;
  const auto level = college.levels.find(college.learning);
  const auto row = LevelRow(college.learning, (level == college.levels.end() ? 0 : level->second) + 1);
  return New<Queue>(Queue{.State = QueueState::QsLearn,
                          .TypeId = college.learning,
                          .Time = college.endsAt,
                          .Type = QueueType::QtScience,
                          .TotalTime = row ? static_cast<int32_t>(ResearchSeconds(player, *row)) : 0});
}

SANDBOX_RULES(Research) {
  rules.On(Learn, Fields<CS_LearnScience>{
                      {"Mode", kind::OneOf({kLearn, kBuy, kCancel})},
                      {"ScienceId", kind::Choice(Offered, 1, kInt32Top)},
                  });
  rules.On(SpeedUp, Fields<CS_ScienceSpeedup>{
                        {"ScienceId", kind::Choice(UnderWay, 1, kInt32Top)},
                        {"ItemId", kind::Choice(ListedForResearch, 0, kInt32Top).Named("item")},
                        {"Num", kind::Count(0, kInt32Top, ResearchItemsToSpend)},
                    });
  rules.On(Help, Fields<CS_ScienceGangHelp>{{"ScienceId", kind::Choice(UnderWay, 1, kInt32Top)}});
  rules.OnTimer(kResearchJob, Finish);
  rules.OnLogin([](Player& player) {
    ApplyResearchBonuses(player);
    player.Send(Info(player));
  });
  rules.OnCommand("science", SetLevel);
}

}  // namespace sandbox

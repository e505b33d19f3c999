// The stand-in's fights take the bonuses that the windows promise: each source is set up by the player's own requests,
// and the same army fights the same stage before and after; the battle's figures tell the difference.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "network/SendMessageExtension.h"
#include "protocol/battle/LiveBattle.h"
#include "protocol/battle/Results.h"
#include "protocol/battle/Ticks.h"
#include "protocol/city/Science.h"
#include "protocol/court/Offices.h"
#include "protocol/items/Items.h"
#include "protocol/player/Talents.h"
#include "protocol/pve/Challenge.h"
#include "tests/sandbox/SandboxTest.h"

namespace {

using namespace proto;
using engine::List;
using engine::New;
using engine::Ptr;

// A stage far enough up the first difficulty's ladder that its bandits stand long enough to strike and be struck.
constexpr int32_t kStage = 13;
// Two of the lord's heroes, each grown to lead the groups' soldiers, as the one-fight picker puts them at their head.
constexpr int32_t kHeroes[] = {10054, 10072};
constexpr int32_t kGroupSize = 2000, kLeadingLevel = 30;
constexpr int32_t kBlades = 1001, kSpears = 2001, kBows = 3001, kHorse = 4001;
constexpr int32_t kWarHorn = 124;

// What a striker's blows weigh at its full strength: the simulator scales a blow by the share of the striker's health
// left (from three tenths up), which the ticks tell, and rounds it down; each blow narrows the weight to [low, high).
struct Weight {
  float low = 0, high = 1e9f;
  bool Known() const { return low > 0; }
  void Add(int blow, float strength) {
    low = std::max(low, static_cast<float>(blow) / strength);
    high = std::min(high, static_cast<float>(blow + 1) / strength);
  }
  // Whether this weight may be `other`'s times `factor`.
  bool Is(const Weight& other, float factor) const {
    return low <= other.high * factor + 0.01f && other.low * factor <= high + 0.01f;
  }
};

// What one fight showed of the player's formations, by soldier type: the weight of their blows, that of each of the
// foe's formations (by actor) on them, and their health.
struct Figures {
  std::map<int, Weight> dealt;
  std::map<std::pair<int, int>, Weight> taken;  // by the foe's actor and the soldier type struck
  std::map<int, float> health;
};

Figures Read(const BattleRecord& record, int64_t own) {
  std::map<int, int> hp, maxHp, type;
  std::map<int, bool> mine;
  Figures figures;
  for (const auto& actor : record.InitData->ActorDatas) {
    const int id = actor->FormationActorId;
    hp[id] = actor->SquareHp;
    maxHp[id] = actor->SquareMaxHp;
    type[id] = actor->SoldierConfigId / 1000;
    mine[id] = actor->MasterId == own;
    if (mine[id]) figures.health[type[id]] = static_cast<float>(actor->SquareMaxHp);
  }
  for (const auto& tick : record.Ticks) {
    for (const auto& event : tick->TickEvents) {
      if (event->Heal) {
        const int id = event->Heal->ActorId;
        hp[id] = std::min(maxHp[id], hp[id] + event->Heal->Num);
      }
      if (!event->Damage) continue;
      const RaiseDamageEvent& blow = *event->Damage;
      if (blow.Type == DamageEnum::Att && maxHp[blow.UseId] > 0) {
        const float strength =
            std::clamp(static_cast<float>(hp[blow.UseId]) / static_cast<float>(maxHp[blow.UseId]), 0.3f, 1.f);
        Weight& into =
            mine[blow.UseId] ? figures.dealt[type[blow.UseId]] : figures.taken[{blow.UseId, type[blow.ActorId]}];
        into.Add(blow.Num + blow.HudunNum, strength);
      }
      hp[blow.ActorId] = std::max(0, hp[blow.ActorId] - blow.Num);
    }
  }
  return figures;
}

struct Source {
  const char* name;
  List<int32_t> army;                                      // soldier ids, a group of each, of equal size
  std::function<void(class FightBonusTest&)> setUp;        // the player's requests that earn the bonus
  std::map<int, float> attack, defence, health;            // what each soldier type gains, as fractions
  List<int32_t> armyAfter = {};                            // the army that fights with the bonus, when another
  std::function<void(class FightBonusTest&)> before = {};  // what comes ahead of the fight without the bonus
};

class FightBonusTest : public test::SandboxTest, public testing::WithParamInterface<Source> {
 public:
  FightBonusTest() {
    LogIn();
    server->RunCommand("grant 10:100000,11:1000000,12:1000000,13:1000000,14:1000000,15:1000000,16:1000000,25:50");
    server->RunCommand("stage 0 12");
    server->RunCommand("addsold " + std::to_string(kGroupSize));
    for (const int32_t hero : kHeroes) {
      server->RunCommand("herogrow " + std::to_string(hero) + " " + std::to_string(kLeadingLevel));
    }
    Keep({SC_ReadyJoinBattle::kMsgId, SC_ItemAddUpdate::kMsgId});
    Frame();
  }

  // Fights the stage with a large group of each soldier, a hero at the head of each, and reads the battle from its
  // record.
  Figures Fight(const List<int32_t>& army) {
    List<Ptr<ChallengeArmy>> groups;
    int32_t pos = 1001;
    for (int i = 0; i < army.Count() && i < std::ssize(kHeroes); ++i) {
      groups.push_back(New<ChallengeArmy>(
          ChallengeArmy{.HeroId = kHeroes[i], .SoldId = army[i], .SoldNum = kGroupSize, .Pos = pos}));
      pos += 3;
    }
    EXPECT_TRUE(Await(game::SendOperation(CS_Challenge{.Id = kStage, .Army = groups})));
    Frame();
    const auto ready = Last<SC_ReadyJoinBattle>();
    if (!ready) return {};
    game::ServerConnector::SendToGameSvr(CS_ReadyJoinBattle{.Id = ready->Id});
    Frame();
    server->RunCommand("battle end");
    const auto record =
        Ask<SC_GetBattleRecord>(CS_GetBattleRecord{.RecordName = "battle_" + std::to_string(ready->Id)});
    if (!record || !record->Record || !record->Record->InitData) return {};
    return Read(*record->Record, server->CurrentPlayer().Data().Id);
  }

  void Command(const std::string& line) { server->RunCommand(line); }
  void Operate(const auto& request) { EXPECT_TRUE(Await(game::SendOperation(request))); }
  template <class Reply>
  void Expect(const auto& request) {
    EXPECT_TRUE(Ask<Reply>(request));
  }
  void UseItem(int32_t item) {
    server->RunCommand("additem " + std::to_string(item) + " 1");
    Frame();
    const auto stack = Last<SC_ItemAddUpdate>();
    ASSERT_TRUE(stack && stack->ModelId == item);
    Operate(CS_UseItem{.Id = stack->Id, .Num = 1});
  }
};

template <class Key, class Value>
Value Of(const std::map<Key, Value>& map, const Key& key) {
  const auto found = map.find(key);
  return found == map.end() ? Value{} : found->second;
}

void PrintTo(const Source& source, std::ostream* out) { *out << source.name; }

TEST_P(FightBonusTest, TheFightTakesTheBonusThatItsWindowNames) {
  const Source& source = GetParam();
  if (source.before) source.before(*this);
  const Figures before = Fight(source.army);
  source.setUp(*this);
  const List<int32_t>& armyAfter = source.armyAfter.empty() ? source.army : source.armyAfter;
  const Figures after = Fight(armyAfter);
  ASSERT_EQ(source.army.Count(), armyAfter.Count());
  int defended = 0;
  for (int i = 0; i < armyAfter.Count(); ++i) {
    // Groups of one size strike alike without bonuses, whatever their soldiers.
    const int was = source.army[i] / 1000, type = armyAfter[i] / 1000;
    SCOPED_TRACE(testing::Message() << source.name << ", soldier type " << type);
    ASSERT_TRUE(Of(before.dealt, was).Known() && Of(after.dealt, type).Known()) << "no blow to weigh";
    EXPECT_TRUE(Of(after.dealt, type).Is(Of(before.dealt, was), 1 + Of(source.attack, type)))
        << Of(after.dealt, type).low << " against " << Of(before.dealt, was).low;
    // Each of the foe's formations that struck this type in both fights, as strong then as now.
    for (const auto& [key, struck] : after.taken) {
      const auto& [foe, on] = key;
      const Weight earlier = Of(before.taken, std::pair{foe, was});
      if (on != type || !earlier.Known()) continue;
      if (Of(source.defence, type) != 0) ++defended;
      EXPECT_TRUE(struck.Is(earlier, 1 / (1 + Of(source.defence, type))))
          << "foe " << foe << ": " << struck.low << " against " << earlier.low;
    }
    EXPECT_NEAR(Of(after.health, type) / Of(before.health, was), 1 + Of(source.health, type), 0.001);
  }
  if (!source.defence.empty()) EXPECT_GT(defended, 0) << "the foe struck no blow to weigh";
}

// What a bonus adds to blows that already had `had`: bonuses add up before they scale a blow.
float Over(float had, float added) { return (1 + had + added) / (1 + had) - 1; }

// Blades and horse earn no formation together, so only the source's bonus tells them apart.
const List<int32_t> kMixed = {kBlades, kHorse};

INSTANTIATE_TEST_SUITE_P(
    Sources, FightBonusTest,
    testing::Values(
        // "Infantry attack +3%": the blades strike harder, the horse as before.
        Source{"research",
               kMixed,
               [](FightBonusTest& t) { t.Expect<SC_LearnScience>(CS_LearnScience{.ScienceId = 2001, .Mode = 2}); },
               {{1, 0.03f}}},
        // "Infantry defence +4%", after the technology before it.
        // The foe makes for the second group, here the blades.
        Source{"defence research",
               {kHorse, kBlades},
               [](FightBonusTest& t) {
                 t.Expect<SC_LearnScience>(CS_LearnScience{.ScienceId = 2001, .Mode = 2});
                 t.Expect<SC_LearnScience>(CS_LearnScience{.ScienceId = 2003, .Mode = 2});
               },
               {{1, 0.03f}},
               {{1, 0.04f}}},
        // "Troop attack +5%" and "Troop defence +3%" for every soldier.
        Source{"talents",
               kMixed,
               [](FightBonusTest& t) {
                 t.Operate(CS_LearnTalent{.GroupId = 1, .TalentId = 101});
                 t.Operate(CS_LearnTalent{.GroupId = 1, .TalentId = 102});
               },
               {{1, 0.05f}, {4, 0.05f}},
               {{1, 0.03f}, {4, 0.03f}}},
        // War Drums, past the talents before it (Sharp Blades among them): "Every army's attack rises by a tenth in
        // battle."
        Source{"war drums",
               kMixed,
               [](FightBonusTest& t) { t.Operate(CS_LearnTalent{.GroupId = 1, .TalentId = 104}); },
               {{1, Over(0.05f, 0.1f)}, {4, Over(0.05f, 0.1f)}},
               {},
               {},
               {},
               [](FightBonusTest& t) {
                 t.Command("grant 17:20000");
                 t.Operate(CS_LearnMoreTalent{.GroupId = 1, .TalentId = {101, 102, 102, 103}});
               }},
        // A fortress's boost: "Fortress: troop health".
        Source{"fortress boost",
               kMixed,
               [](FightBonusTest& t) { t.Command("commonbuff 3103 3600"); },
               {},
               {},
               {{1, 0.1f}, {4, 0.1f}}},
        // The War Horn: "Troop attack +10% in battle for 8 hours."
        Source{"boost item", kMixed, [](FightBonusTest& t) { t.UseItem(kWarHorn); }, {{1, 0.1f}, {4, 0.1f}}},
        // "Archers behind the pikes: attack +5% for bows": spears with horse earn no formation, spears with bows do,
        // and the bows strike harder than the horse did while the spears strike as before.
        Source{"formation", {kSpears, kHorse}, [](FightBonusTest&) {}, {{3, 0.05f}}, {}, {}, {kSpears, kBows}},
        // A magistrate promoted to prefect gains the prefect's "Troop attack +8%", which the magistrate's bonuses lack.
        Source{"office",
               kMixed,
               [](FightBonusTest& t) { t.Operate(CS_UpGuanZhi{}); },
               {{1, 0.08f}, {4, 0.08f}},
               {},
               {},
               {},
               [](FightBonusTest& t) {
                 t.Command("rank 3");
                 t.Command("grant 17:50000");
                 t.Command("buildlv 1001 8");
               }},
        // "Attack +5% in this stage's battles."
        Source{"stage inspiration",
               kMixed,
               [](FightBonusTest& t) { t.Operate(CS_ChallengeInspire{.Level = kStage}); },
               {{1, 0.05f}, {4, 0.05f}}}),
    [](const testing::TestParamInfo<Source>& info) {
      std::string name = info.param.name;
      std::ranges::replace(name, ' ', '_');
      return name;
    });

}  // namespace

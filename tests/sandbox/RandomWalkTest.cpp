// Two accounts play the stand-in in any order: guild mates, then rivals, with the clock and stops between. Each step
// is a request that one of the two lords' windows offers at that moment, read from what the client is sent (the army
// editor offers an army at home and heroes that no other army holds, the map a march for an army at home, the march
// list a recall for a march on its way, the seven days' page today's gift), chosen at random from a seed. After each
// step: no army or hero in two jobs and the ledger agrees with the march list; gold and the bag change only by what
// the step names; what was offered was taken.
//
// The suite walks a fixed seed. Any other seed and length, from a command line:
//   RANDOM_WALK_SEED=7 RANDOM_WALK_STEPS=5000 build/test/bin/sandbox_tests --gtest_filter='RandomWalk*'

#include <cstdlib>
#include <map>
#include <random>
#include <set>

#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/events/SignIn.h"
#include "config/player/Player.h"
#include "config/pve/Arena.h"
#include "config/worldmap/Map.h"
#include "network/SendMessageExtension.h"
#include "protocol/army/Armies.h"
#include "protocol/events/SignIn.h"
#include "protocol/guild/Membership.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/worldmap/Marches.h"
#include "protocol/worldmap/View.h"
#include "sandbox/core/Tables.h"
#include "sandbox/rules/Fields.h"
#include "sandbox/rules/Heroes.h"
#include "sandbox/rules/Ledger.h"
#include "sandbox/rules/Queues.h"
#include "sandbox/rules/WorldMap.h"
#include "tests/sandbox/SandboxTest.h"
#include "tests/support/TwinKeep.h"

namespace sandbox {
namespace {

using game::SendOperation;
using namespace std::chrono_literals;

constexpr int kSwordsman = 1001, kResourceScene = 13, kArmies = 2;

int64_t FromEnvironment(const char* name, int64_t fallback) {
  const char* value = std::getenv(name);
  return value && *value ? game::ParseInt(value) : fallback;
}

class RandomWalkTest : public test::SandboxTest {
 protected:
  RandomWalkTest() {
    LogIn();  // Ann, over the client's socket
    Frame();
    ann_ = &server->CurrentPlayer();
    server->RunCommand("addsold 20000");
    server->RunCommand("grant 10:100000");
    SignInBob();
    server->RunCommand("addsold 20000");
    server->RunCommand("grant 10:100000");
  }

  // Bob, away: he stays the current lord, so that what he sends goes into his account as his client's would.
  void SignInBob() {
    server->AutoRoleName = "Bob2";
    bob_ = &server->SignInAway("bob");
  }
  Player& Ann() { return *ann_; }
  Player& Bob() { return *bob_; }
  Player* ann_ = nullptr;
  Player* bob_ = nullptr;

  // ---- What the windows offer, each lord's as his own records show them.

  struct Step {
    std::string what;
    std::function<bool()> take;  // sends the request; whether it was taken, as its window reads it
    std::function<int64_t()> goldChange = [] { return 0; };  // what the step names as its price in gold
  };

  // A request of the lord's, as his client sends it: Ann's over her socket, Bob's into his account.
  template <class Request>
  void Send(bool ann, const Request& request) {
    if (ann) {
      game::ServerConnector::SendToGameSvr(request);
      Frame(3);
    } else {
      server->Receive(New<Request>(request));
      Frame();
    }
  }

  int QueueRows(Player& lord, int army) {
    return static_cast<int>(std::ranges::count_if(Queues(lord).Queues, [&](const Ptr<Queue>& queue) {
      return queue->Type == QueueType::QtArmy && queue->TypeId == army;
    }));
  }
  static Ptr<ArmyInfoOne> ArmyOf(Player& lord, int army) {
    return lord.State<SC_ArmyInfo>().ArmyAll.Find([&](const auto& team) { return team && team->TeamId == army; });
  }
  static int Idle(Player& lord, int soldier) {
    int idle = 0;
    for (const auto& bean : lord.State<SC_SoldInfo>().SoldInfo) {
      if (bean && bean->SoldId == soldier) idle += bean->SoldNum;
    }
    return idle;
  }
  static Ptr<SC_PushArmyOne> MarchOf(Player& lord, int army) {
    return Marches(lord).Armys.Find([&](const auto& march) { return march && march->ArmyId == army; });
  }
  // What the lord's map shows nearest his city, of his view around (x, y) (his own city's by default), as the view
  // that his client is sent builds it.
  Ptr<SC_ViewMoveOne> Nearest(Player& lord, const std::function<bool(const SC_ViewMoveOne&)>& is,
                              std::optional<std::pair<int, int>> around = std::nullopt) {
    constexpr int kReach = 15;  // as far as a view reaches
    const PlayerData& data = lord.Data();
    const auto [cx, cy] = around.value_or(std::pair{data.X, data.Y});
    Ptr<SC_ViewMoveOne> nearest;
    for (int x = cx - kReach; x <= cx + kReach; ++x) {
      for (int y = cy - kReach; y <= cy + kReach; ++y) {
        const auto object = x >= 0 && y >= 0 ? ObjectAt(lord, x, y) : nullptr;
        if (!object || !is(*object)) continue;
        if (!nearest ||
            std::hypot(object->X - data.X, object->Y - data.Y) < std::hypot(nearest->X - data.X, nearest->Y - data.Y))
          nearest = object;
      }
    }
    return nearest;
  }

  std::vector<Step> Offers(bool ann, std::mt19937& random) {
    Player& lord = ann ? Ann() : Bob();
    Player& other = ann ? Bob() : Ann();
    const std::string who = ann ? "Ann" : "Bob";
    std::vector<Step> offers;
    for (int army = 1; army <= kArmies; ++army) {
      const bool home = ArmyHeldBy(lord, army).empty();
      const auto held = ArmyOf(lord, army);
      const bool soldiers = held && std::ranges::any_of(held->ArmyInfo, [](const auto& g) { return g->SoldNum > 0; });
      // The army editor: a hero that no other army and no job holds, at the head of idle swordsmen.
      if (home) {
        std::vector<int> heroes;
        for (const auto& hero : lord.State<SC_HerosInfo>().Props) {
          if (!hero) continue;
          const int in = ArmyOfHero(lord, hero->HeroId);
          const std::string_view job = HeroHeldBy(lord, hero->HeroId);
          if ((in == 0 && job.empty()) || in == army) heroes.push_back(hero->HeroId);
        }
        const int inArmy = held && !held->ArmyInfo.empty() ? held->ArmyInfo[0]->SoldNum : 0;
        const int most = std::min(Idle(lord, kSwordsman) + inArmy, 500);
        if (!heroes.empty() && most > 0) {
          const int hero = heroes[random() % heroes.size()];
          const int count = 1 + static_cast<int>(random() % static_cast<unsigned>(most));
          offers.push_back(
              {fmt::format("{} saves army {}: hero {} with {} swordsmen", who, army, hero, count),
               [this, ann, army, hero, count] {
                 Send(ann, CS_ArmyConf{.TeamId = army,
                                       .ArmyConf = {New<GroupInfo>(GroupInfo{
                                           .Pos = 2003, .HeroId = hero, .SoldId = kSwordsman, .SoldNum = count})}});
                 Player& again = ann ? Ann() : Bob();
                 const auto saved = ArmyOf(again, army);
                 return saved && saved->ArmyInfo.size() == 1 && saved->ArmyInfo[0]->HeroId == hero &&
                        saved->ArmyInfo[0]->SoldNum == count;
               }});
        }
      }
      // The map: a march for an army at home with soldiers, to gather or, between rivals, on the other's city.
      if (home && soldiers) {
        const auto point = Nearest(lord, [&](const SC_ViewMoveOne& one) {
          // A point that no army holds: one that an army gathers at offers its recall or an attack instead.
          if (one.SceneType != kResourceScene || !one.Gather || one.Gather->PlayerId != 0) return false;
          const auto row = FindRow(&ResourcesModelDefine::Id, one.ModelId);
          return !row || row->Condition <= lord.Data().Guanzhi;
        });
        if (point) {
          offers.push_back(
              {fmt::format("{} sends army {} to gather at {},{}", who, army, point->X, point->Y),
               [this, ann, army, x = point->X, y = point->Y] {
                 Send(ann, CS_GotoBattle{
                               .Posx = x, .Posy = y, .ArmyId = army, .GotoType = static_cast<int>(GotoType::GotoAtt)});
                 return QueueRows(ann ? Ann() : Bob(), army) == 1;
               }});
        }
        const bool rivals = lord.Data().GangId == 0 || lord.Data().GangId != other.Data().GangId;
        // The other's city, found where it stands, as the map's search for his name finds it.
        const auto city = Nearest(
            lord,
            [&](const SC_ViewMoveOne& one) {
              return one.SceneType == kPlayerCityScene && one.Id == other.Data().Id && one.ProState != 1;
            },
            std::pair{other.Data().X, other.Data().Y});
        if (rivals && city) {
          offers.push_back({fmt::format("{} sends army {} on the other's city", who, army),
                            [this, ann, army, x = city->X, y = city->Y, id = city->Id] {
                              Send(ann, CS_GotoBattle{.Posx = x,
                                                      .Posy = y,
                                                      .SceneType = kPlayerCityScene,
                                                      .Id = id,
                                                      .ArmyId = army,
                                                      .GotoType = static_cast<int>(GotoType::GotoAtt)});
                              return QueueRows(ann ? Ann() : Bob(), army) == 1;
                            }});
        }
      }
      // The march list: a recall for a march on its way out or gathering.
      if (const auto march = MarchOf(lord, army);
          march && (march->State == static_cast<int>(ArmyState::GoOut) ||
                    march->State == static_cast<int>(ArmyState::GatherOccupy))) {
        offers.push_back({fmt::format("{} recalls army {}", who, army), [this, ann, army] {
                            Send(ann, CS_ArmyRecall{.ArmyId = army});
                            const auto after = MarchOf(ann ? Ann() : Bob(), army);
                            return !after || (after->State != static_cast<int>(ArmyState::GoOut) &&
                                              after->State != static_cast<int>(ArmyState::GatherOccupy));
                          }});
      }
    }
    // The seven days' page: today's gift, while it is on sale, for its price and the gold it holds.
    if (ann) {
      const auto days = Ask<SC_GetSevenDayInfo>(CS_GetSevenDayInfo{});
      for (const auto& day : days ? days->EachDay : List<Ptr<SevenDayEachDayInfo>>{}) {
        if (!day || day->GiftState != 0 || days->EndTime <= 0) continue;
        const Ptr<SevenDayConfigDefine> row = FindRow(&SevenDayConfigDefine::Id, day->DayId);
        if (!row || lord.Count(kGold) < row->Consume) continue;
        int64_t back = 0;
        for (const auto& part : game::Split(row->Reward, ',', game::EmptyPieces::Drop)) {
          const auto fields = game::Split(part, ':');
          if (fields.size() == 2 && game::ParseInt(fields[0]) == kGold) back += game::ParseInt(fields[1]);
        }
        const int dayId = day->DayId;
        offers.push_back({fmt::format("Ann buys day {}'s gift", dayId),
                          [this, dayId] {
                            const auto bought = Ask<SC_BuySevenDayGift>(CS_BuySevenDayGift{.Day = dayId});
                            return bought && bought->Result == 1;
                          },
                          [price = row->Consume, back] { return back - price; }});
      }
    }
    // The clock, and the stand-in stopped and started.
    const auto minutes = std::array{1, 7, 45, 300}[random() % 4];
    offers.push_back({fmt::format("{} minutes pass", minutes), [this, minutes] {
                        for (int left = minutes; left > 0; left -= 20) {
                          engine::Clock::Advance(std::chrono::minutes(std::min(left, 20)));
                          Frame(2);
                        }
                        return true;
                      }});
    if (random() % 8 == 0) {
      offers.push_back({"the stand-in stops and starts", [this] {
                          Await(Connection().Close());
                          StartServer();
                          LogIn();
                          Frame(3);
                          ann_ = &server->CurrentPlayer();
                          SignInBob();
                          return true;
                        }});
    }
    return offers;
  }

  // ---- What holds after every step.

  // The bag's stacks by item, and the gold.
  static std::map<int, int64_t> Bag(Player& lord) {
    std::map<int, int64_t> bag;
    for (const auto& stack : lord.Stacks()) {
      if (stack) bag[stack->ModelId] += stack->Count;
    }
    bag[kGold] = lord.Count(kGold);
    return bag;
  }

  // What the levels that the lord reached pay, as far as the bag and the gold count it: a march home with its load
  // brings the lord experience, and a level reached brings its row's goods.
  static void AddLevelsReached(std::map<int, int64_t>& bag, int from, int to) {
    for (int level = from + 1; level <= to; ++level) {
      const Ptr<PlayerLevelDefine> row = FindRow(&PlayerLevelDefine::Level, level);
      for (const Amount& each : row ? Goods(row->Item) : Goods{}) {
        if (each.item == kGold || each.item >= 1000) bag[each.item] += each.count;
      }
    }
  }

  // The gold that the rank races pay at their end, by race: a place's bracket, "10#500;12#30000".
  static std::set<int64_t> RacePays() {
    std::set<int64_t> pays;
    for (const auto& row : Rows<RankFightDefine>()) {
      for (const auto& pair : game::Split(row->Rewards, ';')) {
        const auto parts = game::Split(pair, '#');
        if (parts.size() == 2 && game::ParseInt(parts[0]) == kGold) pays.insert(game::ParseInt(parts[1]));
      }
    }
    return pays;
  }

  // Empty when all holds; else what does not.
  std::string Faults(Player& lord, const std::string& who) {
    std::string faults;
    for (int army = 1; army <= kArmies; ++army) {
      const int rows = QueueRows(lord, army);
      const std::string_view job = ArmyHeldBy(lord, army);
      if (rows > 1) faults += fmt::format("{}'s army {} has {} rows in the march list. ", who, army, rows);
      if (job == "march" && rows != 1) faults += fmt::format("{}'s army {} marches unlisted. ", who, army);
      if (job.empty() && rows != 0) faults += fmt::format("{}'s army {} is listed but held by no job. ", who, army);
    }
    std::set<int> heroes;
    for (const auto& army : lord.State<SC_ArmyInfo>().ArmyAll) {
      for (const auto& group : army ? army->ArmyInfo : List<Ptr<GroupInfo>>{}) {
        if (group && group->HeroId != 0 && !heroes.insert(group->HeroId).second)
          faults += fmt::format("{}'s hero {} stands in two armies. ", who, group->HeroId);
      }
    }
    return faults;
  }
};

TEST_F(RandomWalkTest, TwoAccountsPlayTheirWindowsOffersInAnyOrderAndEveryGoodHasItsCause) {
  const auto seed = static_cast<uint32_t>(FromEnvironment("RANDOM_WALK_SEED", 20270102));
  const int64_t steps = FromEnvironment("RANDOM_WALK_STEPS", 400);
  std::mt19937 random(seed);
  // Guild mates first: Bob founds a guild that admits at once, and Ann joins it.
  ASSERT_TRUE(test::FoundTwinKeep(*server));
  ASSERT_TRUE(Await(SendOperation(CS_GangApplyJoin{.GangId = Bob().Data().GangId, .Oper = 1})));
  Frame(3);

  std::vector<std::string> played;
  const auto told = [&] {
    std::string all = fmt::format("seed {} (RANDOM_WALK_SEED={}), the steps that show it:\n", seed, seed);
    for (size_t i = 0; i < played.size(); ++i) all += fmt::format("  {}. {}\n", i + 1, played[i]);
    return all;
  };
  std::map<std::string, int> taken;
  bool annRacePaid = false, bobRacePaid = false;
  for (int64_t step = 0; step < steps; ++step) {
    // Rivals for the second half: Ann leaves the guild.
    if (step == steps / 2) {
      played.push_back("Ann leaves the guild");
      ASSERT_TRUE(Await(SendOperation(CS_GangQuit{}))) << told();
    }
    const bool ann = random() % 2 == 0;
    std::vector<Step> offers = Offers(ann, random);
    ASSERT_FALSE(offers.empty());
    Step chosen = std::move(offers[random() % offers.size()]);
    played.push_back(chosen.what);
    std::map<int, int64_t> annBefore = Bag(Ann()), bobBefore = Bag(Bob());
    const int annLevel = Ann().Data().PlayerLevel, bobLevel = Bob().Data().PlayerLevel;
    const int64_t price = chosen.goldChange();
    ASSERT_TRUE(chosen.take()) << "offered and refused: " << chosen.what << "\n" << told();
    std::string kind = chosen.what;
    std::erase_if(kind, [](char c) { return (c >= '0' && c <= '9') || c == ','; });
    ++taken[kind];
    std::map<int, int64_t> annAfter = Bag(Ann()), bobAfter = Bag(Bob());
    // The step's own gold; the rest of the bag as it was (a stop keeps it too).
    (ann ? annAfter : bobAfter)[kGold] -= price;
    // The clock's own cause: the rank races end once, and each lord is paid his place's bracket, once.
    if (chosen.what.ends_with("minutes pass")) {
      for (const auto& [after, before, paid] :
           {std::tuple{&annAfter, &annBefore, &annRacePaid}, std::tuple{&bobAfter, &bobBefore, &bobRacePaid}}) {
        const int64_t change = (*after)[kGold] - (*before)[kGold];
        if (change != 0 && !*paid && RacePays().contains(change)) {
          *paid = true;
          (*after)[kGold] -= change;
        }
      }
    }
    AddLevelsReached(annBefore, annLevel, Ann().Data().PlayerLevel);
    AddLevelsReached(bobBefore, bobLevel, Bob().Data().PlayerLevel);
    std::erase_if(annBefore, [](const auto& entry) { return entry.second == 0; });
    std::erase_if(bobBefore, [](const auto& entry) { return entry.second == 0; });
    std::erase_if(annAfter, [](const auto& entry) { return entry.second == 0; });
    std::erase_if(bobAfter, [](const auto& entry) { return entry.second == 0; });
    ASSERT_EQ(annAfter, annBefore) << "Ann's bag and gold changed beyond " << chosen.what << "\n" << told();
    ASSERT_EQ(bobAfter, bobBefore) << "Bob's bag and gold changed beyond " << chosen.what << "\n" << told();
    const std::string faults = Faults(Ann(), "Ann") + Faults(Bob(), "Bob");
    ASSERT_TRUE(faults.empty()) << faults << "\n" << told();
  }
  std::cout << "Walked " << steps << " steps of seed " << seed << ":";
  for (const auto& [what, count] : taken) std::cout << "\n  " << count << " × " << what;
  std::cout << "\n";
}

}  // namespace
}  // namespace sandbox

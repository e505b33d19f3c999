// Each army and hero of the lord's is in one job at a time: over every pair of the jobs that take one, an army or hero
// that the first holds is refused by the second's start (with the army picker's tip where the picker shows one) and
// nothing is taken for it, and once the first has ended the second takes it. The stand-in's allies and monsters lead
// none of the player's heroes, and a battle's experience goes only to the heroes that he sent.

#include <gmock/gmock.h>

#include <functional>

#include "config/city/Buildings.h"
#include "config/worldmap/Map.h"
#include "network/SendMessageExtension.h"
#include "protocol/MsgIdEnum.h"
#include "protocol/app/Session.h"
#include "protocol/army/Armies.h"
#include "protocol/city/Buildings.h"
#include "protocol/city/Captives.h"
#include "protocol/city/Resources.h"
#include "protocol/events/Invasion.h"
#include "protocol/guild/Carts.h"
#include "protocol/guild/Membership.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/worldmap/Escort.h"
#include "protocol/worldmap/Marches.h"
#include "protocol/worldmap/Rallies.h"
#include "protocol/worldmap/Relics.h"
#include "protocol/worldmap/SystemArmies.h"
#include "protocol/worldmap/Teams.h"
#include "protocol/worldmap/View.h"
#include "sandbox/core/Tables.h"
#include "sandbox/rules/Battle.h"
#include "sandbox/rules/Fields.h"
#include "sandbox/rules/Heroes.h"
#include "sandbox/rules/Ledger.h"
#include "sandbox/rules/Queues.h"
#include "tests/sandbox/SandboxTest.h"

namespace sandbox {
namespace {

using game::SendOperation;
using game::ServerConnector;
using namespace std::chrono_literals;

constexpr int kResourceScene = 13, kRuinsScene = 14, kSwordsman = 1001;
constexpr int32_t kAdmitsAtOnce = 101, kFirstHero = 10027, kSecondHero = 10054;
// A county of the map, which the lord is made to hold for its garrison.
constexpr int32_t kCounty = 4;

class OneJobAtATimeTest : public test::SandboxTest {
 protected:
  OneJobAtATimeTest() {
    Keep({SC_TipMsg::kMsgId, SC_GangCarNum::kMsgId});
    LogIn();
    server->RunCommand("addsold 5000");
    server->RunCommand("grant 10:100000");
    Frame();
  }

  Player& Me() { return server->CurrentPlayer(); }

  void Pass(std::chrono::milliseconds span) {
    Clock::Advance(span);
    Frame(3);
  }
  void Send(const auto& request) {
    ServerConnector::SendToGameSvr(request);
    Frame(3);
  }

  // The army as the formation screen saves it: a hero at the head of a hundred swordsmen.
  void Muster(int army, int hero) {
    ASSERT_TRUE(Await(SendOperation(CS_ArmyConf{
        .TeamId = army,
        .ArmyConf = {New<GroupInfo>(GroupInfo{.Pos = 2003, .HeroId = hero, .SoldId = kSwordsman, .SoldNum = 100})}})));
  }

  Ptr<SC_ViewMoveOne> Nearest(int scene) {
    const PlayerData& data = Me().Data();
    const auto view = Ask<SC_ViewMove>(CS_ViewMove{.Oper = ViewMoveOper::OperMove, .Posx = data.X, .Posy = data.Y});
    Ptr<SC_ViewMoveOne> nearest;
    for (const auto& object : view ? view->Infos : List<Ptr<SC_ViewMoveOne>>{}) {
      if (object->SceneType != scene || (scene == kResourceScene && !object->Gather)) continue;
      if (scene == kResourceScene) {
        const auto row = FindRow(&ResourcesModelDefine::Id, object->ModelId);
        if (row && row->Condition > data.Guanzhi) continue;
      }
      if (!nearest ||
          std::hypot(object->X - data.X, object->Y - data.Y) < std::hypot(nearest->X - data.X, nearest->Y - data.Y))
        nearest = object;
    }
    return nearest;
  }

  // What a refused start may not change: the lord's goods and bag.
  std::string Goods() {
    std::string goods;
    for (int item = 1; item < 100; ++item) goods += fmt::format("{}:{},", item, Me().Count(item));
    for (const auto& stack : Me().Stacks()) goods += fmt::format("{}#{},", stack->ModelId, stack->Count);
    return goods;
  }

  // The rows of the march list that name the army: one for each job that the client sees holding it.
  int Rows(int army) {
    return static_cast<int>(std::ranges::count_if(Queues(Me()).Queues, [&](const Ptr<Queue>& queue) {
      return queue->Type == QueueType::QtArmy && queue->TypeId == army;
    }));
  }
  // What the hero window and the formation screen show of a hero: his state, and the army he stands in.
  std::pair<HeroState, int> Shown(int hero) {
    const auto held = OwnedHero(Me(), hero);
    return {held ? held->State : HeroState::Idle, ArmyOfHero(Me(), hero)};
  }

  int LastTip() {
    const auto tip = Last<SC_TipMsg>();
    return tip ? tip->MsgId : 0;
  }
  void ForgetTips() { last.erase(SC_TipMsg::kMsgId); }

  // ---- The jobs that take an army: each starts with the army given and ends by its own end, recall or leave.
  struct Job {
    std::string_view name;  // as the ledger names it
    std::function<void(int army)> start;
    std::function<void(int army)> end;
    int rows = 1;                 // the march list's rows for it: the counter-attack's army is inside its own screen
    std::string_view label = {};  // where the ledger's name covers several kinds of job
  };

  Ptr<TeamListInfo> standInTeam;
  Ptr<GangCar> caravan;

  std::vector<Job> ArmyJobs() {
    return {
        {"march",
         [this](int army) {
           const auto point = Nearest(kResourceScene);
           ASSERT_TRUE(point);
           Send(CS_GotoBattle{
               .Posx = point->X, .Posy = point->Y, .ArmyId = army, .GotoType = static_cast<int>(GotoType::GotoAtt)});
         },
         [this](int army) {
           Send(CS_ArmyRecall{.ArmyId = army});
           Pass(1h);
         }},
        {"march",
         [this](int army) {
           const auto rallies = Ask<SC_MassList>(CS_MassList{});
           ASSERT_TRUE(rallies);
           const auto open = rallies->Att.Find(
               [&](const auto& rally) { return rally->IsCanJion == 1 && rally->PlayerId != Me().Data().Id; });
           ASSERT_TRUE(open) << "a mate's rally to join";
           Send(CS_MassApply{
               .MyArmyId = army, .TarPlayerId = open->PlayerId, .TarArmyId = open->ArmyId, .MassId = open->MassId});
         },
         [this](int army) {
           Send(CS_ArmyRecall{.ArmyId = army});
           Pass(1h);
         },
         1, "a mate's rally"},
        {"cart escort", [this](int army) { Send(CS_StartPersonEscort{.Index = 0, .CityId = 1001, .ArmyId = army}); },
         [this](int) { Pass(3h); }},
        {"ruins",
         [this](int army) {
           const auto site = Nearest(kRuinsScene);
           ASSERT_TRUE(site);
           Send(CS_StartYiJi{.SpriteId = site->Id, .TargetId = 1, .ArmyId = army, .X = site->X, .Y = site->Y});
         },
         [this](int) {
           Send(CS_HalfEndYiJi{});
           Pass(1h);
         }},
        {"guild caravan",
         [this](int army) {
           Send(CS_GangCarNum{});
           const auto cars = Last<SC_GangCarNum>();
           ASSERT_TRUE(cars && !cars->Info.empty());
           caravan = cars->Info[0];
           Send(CS_JoinGangCar{.Id = caravan->Id, .ArmyId = army});
           Send(CS_StartGangCar{});
           Pass(21s);
         },
         [this](int) { Pass(std::chrono::seconds(caravan->NeedTime + 1)); }},
        {"boss team",
         [this](int army) {
           const auto teams = Ask<SC_TeamListInfo>(CS_TeamListInfo{});
           ASSERT_TRUE(teams && !teams->Info.empty());
           standInTeam = teams->Info[0];
           Send(CS_TeamJion{.MyArmyId = army,
                            .TarPlayerId = standInTeam->PlayerId,
                            .TarArmyId = standInTeam->ArmyId,
                            .TeamId = standInTeam->TeamId});
         },
         // The lord leaves the team while it waits; once it has set out, its fight ends it.
         [this](int army) {
           Send(CS_TeamQuit{.TeamId = standInTeam->TeamId, .ArmyId = army});
           Pass(2min);
         }},
        {"counter-attack",
         [this](int army) {
           server->RunCommand("invasion stage 4");
           const auto panel = Ask<SC_WKMainPanel>(CS_WKMainPanel{});
           ASSERT_TRUE(panel);
           Send(CS_WKFG{.WaidiId = panel->WaidiId, .ArmyId = army});
         },
         [this](int) { Send(CS_WKInsQuit{}); }, 0},
    };
  }

  // ---- The jobs that take a hero.
  struct HeroJob {
    std::string_view name;
    std::function<void(int hero)> start;
    std::function<void(int hero)> end;
  };

  // A building of the city that the dispatch window posts a hero to.
  int32_t PostOfHeroes() {
    for (const auto& building : Me().State<SC_TerritoryInfo>().BuildingData) {
      const auto row = FindRow(&BuildingConfigDefine::Id, building->BuildingType);
      if (row && row->BigType != 0) return building->Id;
    }
    return 0;
  }

  std::vector<HeroJob> HeroJobs() {
    return {
        {"army",
         [this](int hero) {
           Send(CS_ArmyConf{.TeamId = 2,
                            .ArmyConf = {New<GroupInfo>(
                                GroupInfo{.Pos = 2003, .HeroId = hero, .SoldId = kSwordsman, .SoldNum = 10})}});
         },
         [this](int) { Send(CS_ArmyConf{.TeamId = 2}); }},
        {"building post", [this](int hero) { Send(CS_HeroDispatch{.Id = PostOfHeroes(), .HeroId = hero}); },
         [this](int) { Send(CS_HeroDispatch{.Id = PostOfHeroes(), .HeroId = 0}); }},
        {"wall watch",
         [this](int hero) {
           const auto panel = Ask<SC_WKMainPanel>(CS_WKMainPanel{});
           ASSERT_TRUE(panel);
           Send(CS_WKjx{
               .WaidiId = panel->WaidiId, .JxType = 3, .Data = {New<WKKeyValue>(WKKeyValue{.Id = hero, .Num = 1})}});
         },
         [this](int) { Pass(49h); }},
        // A captor takes the hero, or an enemy exiles it: no start of the lord's, but a job that holds it all the same.
        {"captivity", [this](int hero) { server->RunCommand(fmt::format("captive {} 1000 0", hero)); },
         [this](int hero) { Send(CS_Revenge{.HeroId = hero, .ArmyId = 1}); }},
        {"exile", [this](int hero) { server->RunCommand(fmt::format("lose {} exile", hero)); },
         [this](int hero) { Send(CS_HeroBack{.HeroId = hero}); }},
        // The garrison window of a county that the lord holds composes its first slot: the hero, his troop and level
        // from his card, and idle swordsmen; an empty slot recalls it.
        {"county garrison",
         [this](int hero) {
           server->RunCommand(fmt::format("hold {}", kCounty));
           const auto held = OwnedHero(Me(), hero);
           ASSERT_TRUE(held);
           Send(CS_DispatchArmyMake{.Cityid = kCounty,
                                    .ArmyId = 1,
                                    .ArmyDispatch = {New<SysArmyGroupInfo>(SysArmyGroupInfo{.HeroId = hero,
                                                                                            .SoldId = kSwordsman,
                                                                                            .SoldNum = 10,
                                                                                            .SoldNumMax = held->Troop,
                                                                                            .Level = held->Level})}});
         },
         [this](int) { Send(CS_DispatchArmyMake{.Cityid = kCounty, .ArmyId = 1}); }},
    };
  }
};

// Army 1 in each job in turn: every other job's start is refused while it holds the army, with the picker's tip and
// nothing taken, and takes it once the job has ended.
class ArmyPairs : public OneJobAtATimeTest, public testing::WithParamInterface<int> {};

TEST_P(ArmyPairs, AnArmyThatAJobHoldsIsRefusedByEveryOtherStartAndTakenOnceItEnds) {
  ASSERT_TRUE(Await(SendOperation(CS_GangApplyJoin{.GangId = kAdmitsAtOnce, .Oper = 1})));
  Muster(1, kFirstHero);
  const std::vector<Job> jobs = ArmyJobs();
  const Job& first = jobs[static_cast<size_t>(GetParam())];
  SCOPED_TRACE(first.label.empty() ? first.name : first.label);
  first.start(1);
  EXPECT_EQ(ArmyHeldBy(Me(), 1), first.name);
  ASSERT_EQ(Rows(1), first.rows);
  for (const Job& second : jobs) {
    if (&second == &first) continue;
    SCOPED_TRACE(second.label.empty() ? second.name : second.label);
    ForgetTips();
    const std::string goods = Goods();
    second.start(1);
    EXPECT_EQ(ArmyHeldBy(Me(), 1), first.name) << "still the first job's";
    EXPECT_EQ(Rows(1), first.rows) << "in one job";
    EXPECT_EQ(LastTip(), kArmyAwayTip) << "the picker's tip";
    EXPECT_EQ(Goods(), goods) << "nothing taken for a start refused";
  }
  first.end(1);
  EXPECT_EQ(ArmyHeldBy(Me(), 1), "") << "the first job gave the army back";
  ASSERT_EQ(Rows(1), 0);
  for (const Job& second : jobs) {
    if (&second == &first) continue;
    SCOPED_TRACE(second.label.empty() ? second.name : second.label);
    // Home from a fight, the army is filled up again.
    Muster(1, kFirstHero);
    second.start(1);
    EXPECT_EQ(ArmyHeldBy(Me(), 1), second.name) << "taken once the first has ended";
    EXPECT_EQ(Rows(1), second.rows);
    second.end(1);
    EXPECT_EQ(ArmyHeldBy(Me(), 1), "");
    EXPECT_EQ(Rows(1), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(EachJobFirst, ArmyPairs, testing::Range(0, 7));

// The same for a hero: while a job holds him, no other start takes him, nothing is taken for it, and once the job has
// ended each start takes him in turn. Captivity and exile come upon a hero; the lord starts neither.
class HeroPairs : public OneJobAtATimeTest, public testing::WithParamInterface<int> {};

TEST_P(HeroPairs, AHeroThatAJobHoldsIsRefusedByEveryOtherStartAndTakenOnceItEnds) {
  Muster(1, kFirstHero);
  const std::vector<HeroJob> jobs = HeroJobs();
  const HeroJob& first = jobs[static_cast<size_t>(GetParam())];
  SCOPED_TRACE(first.name);
  const auto startedByTheLord = [](const HeroJob& job) { return job.name != "captivity" && job.name != "exile"; };
  first.start(kSecondHero);
  EXPECT_EQ(HeroHeldBy(Me(), kSecondHero), first.name);
  const auto shown = Shown(kSecondHero);
  ASSERT_NE(shown, std::pair(HeroState::Idle, 0));
  for (const HeroJob& second : jobs) {
    if (second.name == first.name || !startedByTheLord(second)) continue;
    SCOPED_TRACE(second.name);
    const std::string goods = Goods();
    second.start(kSecondHero);
    EXPECT_EQ(HeroHeldBy(Me(), kSecondHero), first.name) << "still the first job's";
    EXPECT_EQ(Shown(kSecondHero), shown) << "in one job";
    EXPECT_EQ(Goods(), goods) << "nothing taken for a start refused";
  }
  first.end(kSecondHero);
  EXPECT_EQ(HeroHeldBy(Me(), kSecondHero), "") << "the first job gave the hero back";
  ASSERT_EQ(Shown(kSecondHero), std::pair(HeroState::Idle, 0));
  // The wall's watch, which only its two days end, goes last.
  std::vector<const HeroJob*> seconds;
  for (const HeroJob& second : jobs) {
    if (second.name != first.name && startedByTheLord(second) && second.name != "wall watch")
      seconds.push_back(&second);
  }
  if (first.name != "wall watch") seconds.push_back(&jobs[2]);
  for (const HeroJob* second : seconds) {
    SCOPED_TRACE(second->name);
    second->start(kSecondHero);
    EXPECT_EQ(HeroHeldBy(Me(), kSecondHero), second->name) << "taken once the first has ended";
    EXPECT_NE(Shown(kSecondHero), std::pair(HeroState::Idle, 0));
    if (second->name == "wall watch") break;
    second->end(kSecondHero);
    EXPECT_EQ(Shown(kSecondHero), std::pair(HeroState::Idle, 0));
  }
}

INSTANTIATE_TEST_SUITE_P(EachJobFirst, HeroPairs, testing::Range(0, 6));

// The counter-attack's army has no row in the march list, which lists marches and the jobs on the map: the client
// shows it on the counter-attack's own map, which opens at the start and, while the army is inside, again at every
// log-in (the instance's push at the current land), and which the player leaves only by leaving the instance. Once
// he has left, a log-in names no instance and the army is home.
TEST_F(OneJobAtATimeTest, TheCounterAttacksArmyIsShownOnItsOwnMapAtEveryLogIn) {
  Keep({SC_WKRepeat::kMsgId, SC_WKFGins::kMsgId});
  Muster(1, kFirstHero);
  server->RunCommand("invasion stage 4");
  const auto panel = Ask<SC_WKMainPanel>(CS_WKMainPanel{});
  ASSERT_TRUE(panel);
  ASSERT_TRUE(Await(SendOperation(CS_WKFG{.WaidiId = panel->WaidiId, .ArmyId = 1})));
  Frame(3);
  EXPECT_EQ(ArmyHeldBy(Me(), 1), "counter-attack");
  EXPECT_EQ(Rows(1), 0) << "no row in the march list";
  ASSERT_TRUE(Last<SC_WKFGins>()) << "the counter-attack's map is told where the army stands";
  EXPECT_FALSE(Last<SC_WKFGins>()->Lands.empty());

  last.clear();
  ServerConnector::Close();
  Frame(3);
  ASSERT_TRUE(LogIn().IsSuccess());
  Frame(3);
  ASSERT_TRUE(Last<SC_WKRepeat>()) << "a log-in sends the player back into the instance, where his army is";
  EXPECT_EQ(Last<SC_WKRepeat>()->InsId, panel->WaidiId);
  EXPECT_TRUE(Last<SC_WKFGins>()) << "with the map's state";
  EXPECT_EQ(ArmyHeldBy(Me(), 1), "counter-attack");

  ASSERT_TRUE(Await(SendOperation(CS_WKInsQuit{})));
  EXPECT_EQ(ArmyHeldBy(Me(), 1), "");
  last.clear();
  ServerConnector::Close();
  Frame(3);
  ASSERT_TRUE(LogIn().IsSuccess());
  Frame(3);
  EXPECT_FALSE(Last<SC_WKRepeat>()) << "out of the instance, no log-in sends him back";
}

// A stand-in captain's team fights the boss with the player's army and the stand-ins' beside it: the stand-ins lead
// heroes that the player holds too, and the boss one that he holds, yet only the hero that he sent learns from the
// fight.
TEST_F(OneJobAtATimeTest, OnlyTheHeroesThatThePlayerSentLearnFromATeamsFight) {
  Muster(1, kFirstHero);
  const auto teams = Ask<SC_TeamListInfo>(CS_TeamListInfo{});
  ASSERT_TRUE(teams && !teams->Info.empty());
  const Ptr<TeamListInfo> team = teams->Info[0];
  const auto details = Ask<SC_TeamInfo>(CS_TeamInfo{.TeamId = team->TeamId});
  ASSERT_TRUE(details && details->TeamInfo);
  List<int32_t> theirs;
  for (const auto& unit : details->TeamInfo->Units) {
    for (const auto& group : unit->ArmyInfo ? unit->ArmyInfo->ArmyInfo : List<Ptr<GroupInfo>>{}) {
      if (group->HeroId == 0 || theirs.Contains(group->HeroId) || group->HeroId == kFirstHero) continue;
      theirs.push_back(group->HeroId);
      server->RunCommand(fmt::format("hero {}", group->HeroId));
    }
  }
  ASSERT_FALSE(theirs.empty());
  ASSERT_TRUE(Await(SendOperation(
      CS_TeamJion{.MyArmyId = 1, .TarPlayerId = team->PlayerId, .TarArmyId = team->ArmyId, .TeamId = team->TeamId})));
  std::map<int32_t, int32_t> levels;
  for (const auto& hero : Me().State<SC_HerosInfo>().Props) levels[hero->HeroId] = hero->Level;
  Pass(2min);
  EXPECT_GT(HeroExpGained(Me(), kFirstHero), 0) << "the hero sent";
  for (const int32_t hero : theirs) EXPECT_EQ(HeroExpGained(Me(), hero), 0) << hero << " was never sent";
  EXPECT_EQ(HeroExpGained(Me(), kSecondHero), 0) << "the boss's hero is not the player's";
  for (const auto& hero : Me().State<SC_HerosInfo>().Props) {
    if (hero->HeroId != kFirstHero) EXPECT_EQ(hero->Level, levels[hero->HeroId]) << hero->HeroId;
  }
}

}  // namespace
}  // namespace sandbox

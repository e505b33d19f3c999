// Each army and hero of the lord's is in one job at a time: over every pair of the jobs that take one, an army or hero
// that the first holds is refused by the second's start (with the army picker's tip where the picker shows one) and
// nothing is taken for it, and once the first has ended the second takes it. The stand-in's allies and monsters lead
// none of the player's heroes, and a battle's experience goes only to the heroes that he sent.

#include <gmock/gmock.h>

#include <functional>

#include "config/app/Global.h"
#include "config/app/Notices.h"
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
#include "protocol/items/Equipment.h"
#include "protocol/items/Items.h"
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
// A sword and boots for the equipment window, and a skill book that a one-star hero learns into his open slot.
constexpr int32_t kIronSword = 3101001, kRidingBoots = 3105001, kBook = 3012001, kBooksSkill = 22001;
// The windows' tips for an edit of what a job holds: the army editor's, the equipment window's for a wear and a
// take-off, the one-key dress's and the skills page's.
constexpr int kArmyAway = 11082, kCannotChange = 11284, kCannotTakeOff = 11286, kBusyHero = 11400, kCannotLearn = 11251;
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

  // ---- The edits that the windows offer while a job stands: each names its window's tip for a refusal.
  struct EditOf {
    std::string_view name;
    int tip;
    std::function<void(int hero)> send;
  };

  int64_t StackOf(int item) {
    const auto stack = Me().Stacks().Find([&](const auto& each) { return each->ModelId == item && each->Count > 0; });
    return stack ? stack->Id : 0;
  }

  // The hero at one star, with the boots on, a sword and a skill book in the bag.
  void Outfit(int hero) {
    server->RunCommand(fmt::format("herogrow {} 1 1", hero));
    server->RunCommand(fmt::format("grant {}:1,{}:1,{}:1", kIronSword, kRidingBoots, kBook));
    ASSERT_TRUE(Await(SendOperation(CS_ItemDress{.Id = StackOf(kRidingBoots), .HeroId = hero})));
  }

  // What the hero's edits change: the skills he has learnt and the pieces he wears.
  std::string Carried(int hero) {
    std::string carried;
    const auto held = OwnedHero(Me(), hero);
    for (const auto& slot : held ? held->Skills : List<Ptr<HeroSkill>>{}) carried += fmt::format("s{},", slot->SkillId);
    for (const auto& stack : Me().Stacks()) {
      if (stack->HeroId == hero) carried += fmt::format("w{},", stack->ModelId);
    }
    return carried;
  }
  // The army's groups as the job holds them.
  std::string Groups(int army) {
    std::string groups;
    for (const auto& team : Me().State<SC_ArmyInfo>().ArmyAll) {
      if (team->TeamId != army) continue;
      for (const auto& group : team->ArmyInfo)
        groups += fmt::format("{}@{}:{}x{},", group->HeroId, group->Pos, group->SoldId, group->SoldNum);
    }
    return groups;
  }

  // The equipment window's take-off and wear, the one-key dress and undress, and the skills page's learn.
  std::vector<EditOf> HeroEdits() {
    return {
        {"take off", kCannotTakeOff, [this](int) { Send(CS_ItemDress{.Id = StackOf(kRidingBoots), .HeroId = 0}); }},
        {"one-key undress", kBusyHero,
         [this](int) { Send(CS_ItemDressAll{.Ids = {StackOf(kRidingBoots)}, .HeroId = 0}); }},
        {"wear", kCannotChange, [this](int hero) { Send(CS_ItemDress{.Id = StackOf(kIronSword), .HeroId = hero}); }},
        {"one-key dress", kBusyHero,
         [this](int hero) { Send(CS_ItemDressAll{.Ids = {StackOf(kIronSword)}, .HeroId = hero}); }},
        {"learn", kCannotLearn,
         [this](int hero) { Send(CS_HeroLearnSkill{.HeroId = hero, .ItemId = StackOf(kBook)}); }},
    };
  }
  // The army editor's save, Refill and disband.
  std::vector<EditOf> ArmyEdits() {
    const auto group = [](int pos, int hero, int count) {
      return New<GroupInfo>(GroupInfo{.Pos = pos, .HeroId = hero, .SoldId = kSwordsman, .SoldNum = count});
    };
    return {
        {"save", kArmyAway,
         [group](int hero) {
           ServerConnector::SendToGameSvr(CS_ArmyConf{.TeamId = 1, .ArmyConf = {group(2003, hero, 50)}});
         }},
        {"Refill", kArmyAway, [](int) { ServerConnector::SendToGameSvr(CS_AutoAddSold{.ArmyId = 1}); }},
        {"disband", kArmyAway, [](int) { ServerConnector::SendToGameSvr(CS_ArmyConf{.TeamId = 1}); }},
    };
  }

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

// While a job holds army 1, every edit that the army editor, the equipment window and the skills page offer for it or
// its hero is refused with that window's tip, and neither the army nor what its hero carries changes; only a boss
// team that waits takes the army saved again or refilled (its window's Set team saves it), and its place in the team
// is the army so changed. The barracks' dismissal of idle soldiers, which the army does not hold, is taken and leaves
// the army as it is. Once the job has ended, the same edits are taken.
class ArmyEditPairs : public OneJobAtATimeTest, public testing::WithParamInterface<int> {};

TEST_P(ArmyEditPairs, NoWindowChangesAnArmyThatAJobHoldsOrWhatItsHeroCarries) {
  ASSERT_TRUE(Await(SendOperation(CS_GangApplyJoin{.GangId = kAdmitsAtOnce, .Oper = 1})));
  Muster(1, kFirstHero);
  Outfit(kFirstHero);
  const std::vector<Job> jobs = ArmyJobs();
  const Job& job = jobs[static_cast<size_t>(GetParam())];
  SCOPED_TRACE(job.label.empty() ? job.name : job.label);
  job.start(1);
  ASSERT_EQ(ArmyHeldBy(Me(), 1), job.name);
  std::vector<EditOf> edits = ArmyEdits();
  for (EditOf& edit : HeroEdits()) edits.push_back(std::move(edit));
  // The lord's place in the stand-in's team, as its window shows it.
  const auto inTheTeam = [this] {
    const auto shown = Ask<SC_TeamInfo>(CS_TeamInfo{.TeamId = standInTeam->TeamId});
    const auto own =
        shown && shown->TeamInfo
            ? shown->TeamInfo->Units.Find([&](const auto& unit) { return unit->PlayerId == Me().Data().Id; })
            : nullptr;
    std::string groups;
    for (const auto& group : own && own->ArmyInfo ? own->ArmyInfo->ArmyInfo : List<Ptr<GroupInfo>>{})
      groups += fmt::format("{}@{}:{}x{},", group->HeroId, group->Pos, group->SoldId, group->SoldNum);
    return groups;
  };
  for (const EditOf& edit : edits) {
    SCOPED_TRACE(edit.name);
    ForgetTips();
    const std::string groups = Groups(1), carried = Carried(kFirstHero), goods = Goods();
    edit.send(kFirstHero);
    Frame(3);
    if (job.name == "boss team" && (edit.name == "save" || edit.name == "Refill")) {
      EXPECT_NE(Groups(1), groups) << "taken while the team waits";
      EXPECT_EQ(inTheTeam(), Groups(1)) << "the team's place is the army so changed";
      EXPECT_EQ(ArmyHeldBy(Me(), 1), job.name);
      continue;
    }
    EXPECT_EQ(LastTip(), edit.tip) << "the window's tip";
    EXPECT_TRUE(FindRow(&TipMsgDefine::Id, edit.tip)) << "the client's tip table words it";
    EXPECT_EQ(Groups(1), groups) << "the army as the job holds it";
    EXPECT_EQ(Carried(kFirstHero), carried);
    EXPECT_EQ(Goods(), goods) << "nothing taken";
    EXPECT_EQ(ArmyHeldBy(Me(), 1), job.name);
  }
  const std::string groups = Groups(1);
  const int64_t idle = IdleSoldiers(Me(), kSwordsman);
  ASSERT_TRUE(
      Await(SendOperation(CS_SoldCastOff{.CastOff = {New<SoldBean>(SoldBean{.SoldId = kSwordsman, .SoldNum = 10})}})));
  EXPECT_EQ(IdleSoldiers(Me(), kSwordsman), idle - 10) << "the idle soldiers are dismissed";
  EXPECT_EQ(Groups(1), groups) << "the army's are not";

  job.end(1);
  ASSERT_EQ(ArmyHeldBy(Me(), 1), "");
  Muster(1, kFirstHero);
  for (const EditOf& edit : HeroEdits()) {
    SCOPED_TRACE(edit.name);
    if (edit.name.starts_with("one-key")) continue;  // the single take-off and wear have moved the pieces
    const std::string carried = Carried(kFirstHero);
    edit.send(kFirstHero);
    EXPECT_NE(Carried(kFirstHero), carried) << "taken at home";
  }
  EXPECT_THAT(Carried(kFirstHero), testing::HasSubstr(fmt::format("s{},", kBooksSkill)));
  ASSERT_TRUE(Await(SendOperation(CS_ArmyConf{.TeamId = 1})));
  EXPECT_EQ(Groups(1), "") << "disbanded at home";
}

INSTANTIATE_TEST_SUITE_P(EachJob, ArmyEditPairs, testing::Range(0, 7));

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

// While a job holds the second hero, the equipment window and the skills page change him only where the hero window
// lets him grow or dress: in an army at home he dresses and learns; posted to a building or on the wall's watch he
// learns, where he serves, and the job holds the hero so changed; held by a captor, exiled or in a county's garrison
// he does neither. A refusal gives the window's tip and changes nothing.
class HeroEditPairs : public OneJobAtATimeTest, public testing::WithParamInterface<int> {};

TEST_P(HeroEditPairs, AHeroThatAJobHoldsChangesOnlyWhereHisWindowsLetHim) {
  Muster(1, kFirstHero);
  Outfit(kSecondHero);
  const std::vector<HeroJob> jobs = HeroJobs();
  const HeroJob& job = jobs[static_cast<size_t>(GetParam())];
  SCOPED_TRACE(job.name);
  job.start(kSecondHero);
  ASSERT_EQ(HeroHeldBy(Me(), kSecondHero), job.name);
  const bool dresses = job.name == "army";
  const bool learns = dresses || job.name == "building post" || job.name == "wall watch";
  for (const EditOf& edit : HeroEdits()) {
    SCOPED_TRACE(edit.name);
    const bool taken = edit.name == "learn" ? learns : dresses;
    if (taken && edit.name.starts_with("one-key")) continue;  // the single take-off and wear have moved the pieces
    ForgetTips();
    const std::string carried = Carried(kSecondHero), goods = Goods();
    edit.send(kSecondHero);
    EXPECT_EQ(HeroHeldBy(Me(), kSecondHero), job.name) << "the job holds him still";
    if (taken) {
      EXPECT_NE(Carried(kSecondHero), carried) << "taken, and the job's hero is the one changed";
      continue;
    }
    EXPECT_EQ(LastTip(), edit.tip) << "the window's tip";
    EXPECT_TRUE(FindRow(&TipMsgDefine::Id, edit.tip)) << "the client's tip table words it";
    EXPECT_EQ(Carried(kSecondHero), carried);
    EXPECT_EQ(Goods(), goods) << "nothing taken";
  }
  EXPECT_EQ(Carried(kSecondHero).find(fmt::format("s{},", kBooksSkill)) != std::string::npos, learns);
}

INSTANTIATE_TEST_SUITE_P(EachJob, HeroEditPairs, testing::Range(0, 6));

// A hero held for ransom stays the captor's when the army editor saves his army again, with him or without him:
// after a new log-in he is still held, and the ransom window's payment brings him home for its price.
TEST_F(OneJobAtATimeTest, SavingAgainTheArmyOfAHeroHeldForRansomLeavesHimHeld) {
  const int32_t ransom = OnlyRow<GlobalConfigDefine>().CaptiveRansomId;
  server->RunCommand(fmt::format("grant {}:5000", ransom));
  Muster(1, kFirstHero);
  Muster(2, kSecondHero);
  server->RunCommand(fmt::format("captive {} 1000 0", kFirstHero));
  server->RunCommand(fmt::format("captive {} 1200 0", kSecondHero));
  ASSERT_EQ(Shown(kFirstHero).first, HeroState::Ransom);
  Muster(1, kFirstHero);                                        // saved again as it stands
  ASSERT_TRUE(Await(SendOperation(CS_ArmyConf{.TeamId = 2})));  // saved without him
  EXPECT_EQ(Shown(kFirstHero), std::pair(HeroState::Ransom, 1));
  EXPECT_EQ(Shown(kSecondHero), std::pair(HeroState::Ransom, 0));

  ServerConnector::Close();
  Frame(3);
  ASSERT_TRUE(LogIn().IsSuccess());
  Frame(3);
  for (const auto& [hero, price] : {std::pair{kFirstHero, 1000}, {kSecondHero, 1200}}) {
    SCOPED_TRACE(hero);
    EXPECT_EQ(Shown(hero).first, HeroState::Ransom) << "still the captor's";
    const int64_t before = Me().Count(ransom);
    ASSERT_TRUE(Await(SendOperation(CS_PayRansom{.HeroId = hero})));
    EXPECT_EQ(Me().Count(ransom), before - price) << "the ransom is paid";
    EXPECT_EQ(Shown(hero).first, HeroState::Idle) << "home";
  }
}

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

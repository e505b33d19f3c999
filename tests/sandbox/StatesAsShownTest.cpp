// The stand-in keeps each state as its window shows it, played with the player's own requests on the virtual clock:
// an army sent to defend the guild's fortress stays there until recalled and the fortress lists it; a stand-in
// captain's team counts down to its setting out in the march list, and its fight is one of the day's boss fights; a
// hero's loyalty grows each day up to its top; and a worn piece's base attributes move the combat figures at once.

#include <gmock/gmock.h>

#include <array>
#include <cmath>
#include <map>

#include "config/app/Global.h"
#include "config/events/Activities.h"
#include "config/player/Bonuses.h"
#include "network/SendMessageExtension.h"
#include "protocol/MsgIdEnum.h"
#include "protocol/army/Armies.h"
#include "protocol/city/Queues.h"
#include "protocol/guild/Fortress.h"
#include "protocol/guild/Membership.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/items/Items.h"
#include "protocol/worldmap/CityContest.h"
#include "protocol/worldmap/Marches.h"
#include "protocol/worldmap/Teams.h"
#include "protocol/worldmap/View.h"
#include "sandbox/core/Saved.h"
#include "sandbox/core/Tables.h"
#include "sandbox/rules/Badges.h"
#include "sandbox/rules/Queues.h"
#include "sandbox/rules/WorldMap.h"
#include "tests/sandbox/SandboxTest.h"

namespace sandbox {
namespace {

using game::SendOperation;
using game::ServerConnector;

constexpr int kBossScene = 19, kFortressScene = 18;
constexpr int32_t kSecondHero = 10054;

class StatesAsShownTest : public test::SandboxTest {
 protected:
  StatesAsShownTest() {
    Keep({SC_BossNum::kMsgId, SC_HeroInfoOne::kMsgId});
    LogIn();
    Frame();
  }

  Player& Me() { return server->CurrentPlayer(); }

  void Pass(std::chrono::milliseconds span) {
    Clock::Advance(span);
    Frame(3);
  }

  // Where the army is as the map's go-to finds it: its march, or none at home.
  Ptr<SC_PushArmyOne> MarchOf(int army) {
    const auto where = Ask<SC_GotoWorldArmy>(CS_GotoWorldArmy{.ArmyId = army});
    return where && where->State == 1 ? where->Army : nullptr;
  }

  // The army's row in the march list.
  Ptr<Queue> RowOf(int army) {
    return Queues(Me()).Queues.Find(
        [&](const Ptr<Queue>& queue) { return queue->Type == QueueType::QtArmy && queue->TypeId == army; });
  }

  // The day's boss fights left, as the boss window's counter last heard them.
  int32_t FightsLeft() {
    Frame();
    const auto counter = Last<SC_BossNum>();
    return counter ? counter->Num : -1;
  }

  // The world boss of the stand-in captain's team, and another one near the city, each as the map shows it.
  Ptr<SC_ViewMoveOne> BossAt(int x, int y) {
    const auto view = Ask<SC_ViewMove>(CS_ViewMove{.Oper = ViewMoveOper::OperMove, .Posx = x, .Posy = y});
    return view ? view->Infos.Find([&](const auto& object) {
      return object->SceneType == kBossScene && object->X == x && object->Y == y;
    })
                : nullptr;
  }
  Ptr<SC_ViewMoveOne> AnotherBoss(int notX, int notY) {
    const PlayerData& data = Me().Data();
    for (int ring = 1; ring < 80; ++ring) {
      for (int dx = -ring; dx <= ring; ++dx) {
        for (int dy = -ring; dy <= ring; ++dy) {
          const int x = data.X + dx, y = data.Y + dy;
          if (std::max(std::abs(dx), std::abs(dy)) != ring || (x == notX && y == notY) || !WorldBossAt(x, y)) continue;
          if (auto boss = BossAt(x, y)) return boss;
        }
      }
    }
    return nullptr;
  }

  float Prop(int heroId, propKey key) {
    const auto hero = Me().State<SC_HerosInfo>().Props.Find([&](const auto& each) { return each->HeroId == heroId; });
    const auto prop =
        hero ? hero->Props.Find([&](const auto& each) { return each->Key == static_cast<int>(key); }) : nullptr;
    return prop ? prop->Value : -1;
  }
};

// The guild's fortress defended from its garrison window: the army marches there and stays, the fortress lists it
// among its defenders, and only a recall brings it home.
TEST_F(StatesAsShownTest, AnArmySentToDefendTheFortressStaysUntilRecalled) {
  server->RunCommand("grant 10:500");
  ASSERT_TRUE(
      Await(SendOperation(CS_GangCreate{.Flag = New<FlagData>(FlagData{.Colour = 1001, .Picture = 2001, .Style = 3001}),
                                        .Name = "Oak Shield",
                                        .NameSimple = "OAK",
                                        .NoticeSide = "All welcome."})));
  const int x = Me().Data().X + 6, y = Me().Data().Y;
  ASSERT_TRUE(Await(SendOperation(CS_GangCastleBuild{.Posx = x, .Posy = y, .IsBuild = 0})));
  const auto fortress = ObjectAt(Me(), x, y);
  ASSERT_TRUE(fortress && fortress->SceneType == kFortressScene);
  const auto defenders = [&] {
    const auto armies = Ask<SC_GangCastleArmys>(CS_GangCastleArmys{});
    return armies ? std::ranges::count_if(armies->Armys,
                                          [&](const auto& army) { return army->PlayerId == Me().Data().Id; })
                  : -1;
  };
  ASSERT_EQ(defenders(), 0);

  ServerConnector::SendToGameSvr(CS_GotoBattle{.Posx = x,
                                               .Posy = y,
                                               .SceneType = fortress->SceneTypeSub,
                                               .Id = fortress->Id,
                                               .ArmyId = 1,
                                               .GotoType = static_cast<int>(GotoType::GotoDef)});
  Frame(3);
  const auto out = MarchOf(1);
  ASSERT_TRUE(out);
  Pass(std::chrono::milliseconds(out->AllTime + kSecond));
  Pass(std::chrono::hours(2));
  const auto there = MarchOf(1);
  ASSERT_TRUE(there) << "still at the fortress";
  EXPECT_EQ(there->State, static_cast<int>(ArmyState::Defend));
  EXPECT_EQ(defenders(), 1) << "the fortress lists its defender";
  EXPECT_FALSE(ArmyAtHome(Me(), 1));

  ServerConnector::SendToGameSvr(CS_ArmyRecall{.ArmyId = 1});
  Frame(3);
  const auto home = MarchOf(1);
  ASSERT_TRUE(home);
  EXPECT_EQ(home->State, static_cast<int>(ArmyState::GoBack));
  Pass(std::chrono::milliseconds(home->AllTime + kSecond));
  EXPECT_FALSE(MarchOf(1));
  EXPECT_TRUE(ArmyAtHome(Me(), 1));
  EXPECT_EQ(defenders(), 0);
}

// A stand-in captain gives the order some seconds after the player's army fills his team: the army's row counts down
// to it, the fight is one of the day's boss fights, and with none left the lord joins no such team.
TEST_F(StatesAsShownTest, AStandInCaptainsTeamCountsDownToItsOrderAndTakesOneOfTheDaysFights) {
  ASSERT_TRUE(Await(SendOperation(CS_ArmyConf{
      .TeamId = 2,
      .ArmyConf = {New<GroupInfo>(GroupInfo{.Pos = 2003, .HeroId = kSecondHero, .SoldId = 1001, .SoldNum = 50})}})));
  const auto teams = Ask<SC_TeamListInfo>(CS_TeamListInfo{});
  ASSERT_TRUE(teams && !teams->Info.empty());
  const Ptr<TeamListInfo> team = teams->Info[0];
  ASSERT_NE(team->PlayerId, Me().Data().Id);
  const auto join = [&](int army) {
    return Await(SendOperation(CS_TeamJion{
        .MyArmyId = army, .TarPlayerId = team->PlayerId, .TarArmyId = team->ArmyId, .TeamId = team->TeamId}));
  };
  const int32_t fights = FightsLeft();
  ASSERT_GT(fights, 1);

  ASSERT_TRUE(join(1));
  const auto row = RowOf(1);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->State, QueueState::QsTeam);
  ASSERT_GT(row->TotalTime, 0) << "the row counts down to the order";
  EXPECT_NEAR(row->Time - Now(), int64_t{row->TotalTime} * kSecond, kSecond);
  Pass(std::chrono::seconds(row->TotalTime - 1));
  EXPECT_EQ(FightsLeft(), fights) << "not out yet";
  EXPECT_GT(RowOf(1)->Time, Now());
  Pass(std::chrono::seconds(2));
  EXPECT_EQ(FightsLeft(), fights - 1) << "the team's fight is one of the day's";
  Pass(std::chrono::seconds(31));

  // The lord's own team against another boss spends the rest.
  const auto other = AnotherBoss(team->Def->Posx, team->Def->Posy);
  ASSERT_TRUE(other);
  ASSERT_TRUE(Await(SendOperation(CS_TeamCrate{.SceneType = kBossScene,
                                               .SceneTypeSub = other->SceneTypeSub,
                                               .ArmyId = 1,
                                               .Id = other->Id,
                                               .Posx = other->X,
                                               .Posy = other->Y})));
  const auto own = Ask<SC_TeamListInfo>(CS_TeamListInfo{})->Info.Find([&](const auto& each) {
    return each->PlayerId == Me().Data().Id;
  });
  ASSERT_TRUE(own);
  for (int32_t left = FightsLeft(); left > 0; --left) {
    ASSERT_TRUE(Await(SendOperation(CS_TeamGo{.TeamId = own->TeamId})));
    Pass(std::chrono::seconds(31));
  }
  ASSERT_EQ(FightsLeft(), 0);
  const int64_t gold = Me().Count(10);
  EXPECT_FALSE(join(2)) << "no fight left for the stand-in's team";
  Pass(std::chrono::minutes(2));
  EXPECT_EQ(Me().Count(10), gold) << "nothing paid";
}

// Each midnight adds the day's loyalty that the hero window names to every hero, and none past the top.
TEST_F(StatesAsShownTest, AHerosLoyaltyGrowsEachDayUpToItsTop) {
  const float per = static_cast<float>(OnlyRow<GlobalConfigDefine>().HeroOn24HourLoyal);
  const auto top = static_cast<float>(FindRow(&PropertyDefine::Id, static_cast<int>(propKey::Loyalty))->HeroMax);
  const float first = Prop(kSecondHero, propKey::Loyalty);
  ASSERT_GT(per, 0);
  ASSERT_LT(first + per, top);
  const auto pastMidnight = [&] { Pass(std::chrono::milliseconds(kDay - Now() % kDay + kSecond)); };

  pastMidnight();
  EXPECT_EQ(Prop(kSecondHero, propKey::Loyalty), first + per);
  ASSERT_TRUE(Last<SC_HeroInfoOne>()) << "the hero's record is pushed";
  for (int day = 0; day < 10; ++day) pastMidnight();
  EXPECT_EQ(Prop(kSecondHero, propKey::Loyalty), top);
  // Days away count as well.
  Me().State<SC_HerosInfo>()
      .Props.Find([](const auto& each) { return each->HeroId == kSecondHero; })
      ->Props.Find([](const auto& each) { return each->Key == static_cast<int>(propKey::Loyalty); })
      ->Value = first;
  Await(Connection().Close());
  Clock::Advance(std::chrono::hours(49));
  ASSERT_TRUE(LogIn().IsSuccess());
  Frame(3);
  EXPECT_EQ(Prop(kSecondHero, propKey::Loyalty), std::min(top, first + 2 * per));
}

// A piece that raises strength raises the attack at once, and one that raises leadership the attack speed, by the
// stand-in's rule for the combat figures; taken off, both are as they were.
TEST_F(StatesAsShownTest, APieceWornOrTakenOffMovesTheFiguresOfItsBaseAttributesAtOnce) {
  constexpr int kIronSword = 3101001, kRidingBoots = 3105001;
  const auto figures = [&] {
    return std::array{Prop(kSecondHero, propKey::Strength), Prop(kSecondHero, propKey::Attack),
                      Prop(kSecondHero, propKey::Leader), Prop(kSecondHero, propKey::AttackSpeed)};
  };
  const auto before = figures();
  server->RunCommand(fmt::format("grant {}:1,{}:1", kIronSword, kRidingBoots));
  for (const int piece : {kIronSword, kRidingBoots}) {
    const auto stack = Me().Stacks().Find([&](const auto& each) { return each->ModelId == piece; });
    ASSERT_TRUE(stack);
    ASSERT_TRUE(Await(SendOperation(CS_ItemDress{.Id = stack->Id, .HeroId = kSecondHero})));
  }
  const auto worn = figures();
  ASSERT_GT(worn[0], before[0]) << "the sword gives strength";
  ASSERT_GT(worn[2], before[2]) << "the boots give leadership";
  EXPECT_EQ(worn[1], std::floor(2 * worn[0]));
  EXPECT_EQ(worn[3], std::floor(100 + worn[2] / 10));
  EXPECT_GT(worn[3], before[3]);

  for (const int piece : {kIronSword, kRidingBoots}) {
    const auto stack = Me().Stacks().Find([&](const auto& each) { return each->ModelId == piece; });
    ASSERT_TRUE(Await(SendOperation(CS_ItemDress{.Id = stack->Id, .HeroId = 0})));
  }
  EXPECT_EQ(figures(), before);
}

}  // namespace
// The contest's pages only read: its schedule stands from the lord's entry, so that asking for the siege tasks writes
// nothing, the first time too.
TEST_F(StatesAsShownTest, TheContestsSiegeTasksAreReadWithoutWritingTheServersState) {
  ASSERT_TRUE(LogIn().IsSuccess());
  for (const int32_t cityType : {11003, 11004}) {
    const std::string before = server->CurrentPlayerSaved();
    const int64_t from = Now();
    ASSERT_NE(Ask<proto::SC_CityAwardAct>(proto::CS_CityAwardAct{.CityType = cityType}), nullptr) << cityType;
    EXPECT_EQ(saving::StateChangeBeyondNewRecords(before, server->CurrentPlayerSaved(), from, Now()), "") << cityType;
  }
}

// Every tab of the activity windows whose page has a badge (its row's Redpoint) is told by the stand-in whether
// something on that page waits to be claimed, whichever feature keeps the page: none is left to read as nothing.
TEST_F(StatesAsShownTest, EveryActivityTabsBadgeIsReckonedFromItsPage) {
  std::map<int, int> states;
  Me().Raise(BadgesReckoned{states});
  int tabs = 0;
  for (const auto& row : Rows<ActivityDefine>()) {
    if ((row->PanelType != 1 && row->PanelType != 2) || row->Redpoint <= 0) continue;
    ++tabs;
    EXPECT_TRUE(states.contains(row->Redpoint))
        << row->WindowName << " (activity " << row->Id << ", badge " << row->Redpoint << ") has no reckoned badge";
  }
  EXPECT_GE(tabs, 5);
}

}  // namespace sandbox

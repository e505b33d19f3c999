// A team that the lord leads against the world boss: each fight takes a third of the boss's health and pays the part
// that the boss's window lists, the third fight fells it and pays the kill once, and each fight's report in the
// rallies' box says which of the two happened. A team's fight fields every group of every army that joined it. A team
// that another account's lord captains is his guild mates' to join, and its fight is each lord's own.

#include <array>

#include <fmt/format.h>

#include "network/SendMessageExtension.h"
#include "network/connection/ProtobufMessageExtension.h"
#include "protocol/MsgIdEnum.h"
#include "protocol/app/Session.h"
#include "protocol/army/Armies.h"
#include "protocol/battle/LiveBattle.h"
#include "protocol/guild/Membership.h"
#include "protocol/social/Mail.h"
#include "protocol/social/Reports.h"
#include "protocol/worldmap/Teams.h"
#include "protocol/worldmap/View.h"
#include "sandbox/rules/Battle.h"
#include "sandbox/rules/Ledger.h"
#include "sandbox/rules/WorldMap.h"
#include "tests/sandbox/SandboxTest.h"
#include "tests/support/TwinKeep.h"

namespace sandbox {
namespace {

using game::SendOperation;
using game::ServerConnector;

constexpr int kBossScene = 19, kGold = 10, kFood = 13;

class BossTeamTest : public test::SandboxTest {
 protected:
  BossTeamTest() {
    LogIn();
    Frame();
  }

  // The lord's own team against the boss that the stand-in's open team names, filled by the two stand-ins who join.
  int64_t OwnTeam() {
    const auto teams = Ask<SC_TeamListInfo>(CS_TeamListInfo{});
    if (!teams || teams->Info.empty()) return 0;
    const auto view = Ask<SC_ViewMove>(CS_ViewMove{
        .Oper = ViewMoveOper::OperMove, .Posx = teams->Info[0]->Def->Posx, .Posy = teams->Info[0]->Def->Posy});
    const auto boss =
        view ? view->Infos.Find([](const auto& object) { return object->SceneType == kBossScene; }) : nullptr;
    if (!boss || !Await(SendOperation(CS_TeamCrate{.SceneType = kBossScene,
                                                   .SceneTypeSub = boss->SceneTypeSub,
                                                   .ArmyId = 1,
                                                   .Id = boss->Id,
                                                   .Posx = boss->X,
                                                   .Posy = boss->Y})))
      return 0;
    for (int joined = 0; joined < 2; ++joined) {
      engine::Clock::Advance(std::chrono::seconds(6));
      Frame(3);
    }
    const int64_t own = server->CurrentPlayer().Data().Id;
    const auto mine = Ask<SC_TeamListInfo>(CS_TeamListInfo{});
    const auto team = mine ? mine->Info.Find([&](const auto& each) { return each->PlayerId == own; }) : nullptr;
    return team && team->CurrNum == 3 ? team->TeamId : 0;
  }

  // The soldiers in the player's army 1, and those waiting in the hospital.
  int InArmy() {
    const auto army =
        server->CurrentPlayer().State<SC_ArmyInfo>().ArmyAll.Find([](const auto& each) { return each->TeamId == 1; });
    int all = 0;
    for (const auto& group : army ? army->ArmyInfo : List<Ptr<GroupInfo>>{}) all += group->SoldNum;
    return all;
  }
  int Wounded() {
    int all = 0;
    for (const auto& bean : server->CurrentPlayer().State<SC_SoldInfo>().SoldInjured) all += bean->SoldNum;
    return all;
  }
  // The last rally report's squares of the player's army, the team's first: the soldiers it went in with and those
  // that it counts as wounded.
  std::pair<int, int> OwnRows(int groups) {
    const auto& mails = server->CurrentPlayer().State<SC_MailList>().Mails;
    const auto report = mails.empty() ? nullptr : mails.back();
    if (!report || report->MailType != MailType::Group) return {};
    const auto special = SpecialMail::Parser.ParseFrom(report->Special);
    if (!special || !special->FightMass || special->FightMass->ArmyFightInfo.empty()) return {};
    const auto& squares = special->FightMass->ArmyFightInfo[0]->SquareInfoOne;
    int all = 0, hurt = 0;
    for (int i = 0; i < groups && i < squares.Count(); ++i) {
      all += squares[i]->AllSold;
      hurt += squares[i]->HurtSold;
    }
    return {all, hurt};
  }
  void Fight(int64_t team) {
    ASSERT_TRUE(Await(SendOperation(CS_TeamGo{.TeamId = team})));
    engine::Clock::Advance(std::chrono::seconds(31));
    Frame(3);
  }

  List<std::string> titles;
};

TEST_F(BossTeamTest, EachFightPaysItsPartTheThirdFellsTheBossAndPaysTheKillOnceAndTheReportsSayWhich) {
  ServerConnector::MsgDispatcher().On<SC_MailAdd>(kNoOwner, [&](const Ptr<SC_MailAdd>& added) {
    for (const auto& mail : added->Mails) titles.push_back(mail->Title);
  });
  const int64_t team = OwnTeam();
  ASSERT_NE(team, 0);
  List<int64_t> paid;
  for (int fight = 0; fight < 3; ++fight) {
    const int64_t before = server->CurrentPlayer().Count(kGold);
    ASSERT_TRUE(Await(SendOperation(CS_TeamGo{.TeamId = team}))) << fight;
    engine::Clock::Advance(std::chrono::seconds(31));
    Frame(3);
    paid.push_back(server->CurrentPlayer().Count(kGold) - before);
  }
  ASSERT_EQ(paid.size(), 3u);
  EXPECT_GT(paid[0], 0) << "the part";
  EXPECT_EQ(paid[1], paid[0]);
  EXPECT_GT(paid[2], paid[0]) << "the part and the kill";
  EXPECT_EQ(titles, (List<std::string>{"The rally struck The Ashen Tyrant", "The rally struck The Ashen Tyrant",
                                       "The rally took The Ashen Tyrant"}));
}

// The soldiers that a fight's report counts as wounded leave the player's army for the hospital, which takes them in up
// to its room; the next fight starts with those left.
TEST_F(BossTeamTest, TheWoundedThatAFightsReportCountsLeaveTheArmyForTheHospital) {
  const int64_t team = OwnTeam();
  ASSERT_NE(team, 0);
  const int groups = server->CurrentPlayer()
                         .State<SC_ArmyInfo>()
                         .ArmyAll.Find([](const auto& each) { return each->TeamId == 1; })
                         ->ArmyInfo.Count();
  // Room for all but a hundred.
  server->RunCommand("addsold 2000");
  server->RunCommand("wound 1001 1900");
  const int army = InArmy(), wounded = Wounded();
  ASSERT_GT(army, 0);
  Fight(team);
  const auto [went, hurt] = OwnRows(groups);
  EXPECT_EQ(went, army);
  ASSERT_GT(hurt, 0) << "the boss wounds some";
  EXPECT_EQ(InArmy(), army - hurt);
  EXPECT_EQ(Wounded(), wounded + std::min(hurt, 2000 - wounded));
  // The team's own copy of the army goes on without them too.
  const auto shown = Ask<SC_TeamInfo>(CS_TeamInfo{.TeamId = team});
  ASSERT_TRUE(shown && shown->TeamInfo);
  const auto own = shown->TeamInfo->Units.Find(
      [&](const auto& unit) { return unit->PlayerId == server->CurrentPlayer().Data().Id; });
  ASSERT_TRUE(own && own->ArmyInfo);
  int inTeam = 0;
  for (const auto& group : own->ArmyInfo->ArmyInfo) inTeam += group->SoldNum;
  EXPECT_EQ(inTeam, army - hurt);

  Fight(team);
  EXPECT_EQ(OwnRows(groups).first, army - hurt) << "the next fight starts with those left";
}

// The lord's place in his own team fights with his army as it stands when the team sets out, not with the team's copy
// of it: an army that an older file left smaller than the team's copy (before every edit asked the ledger) goes into
// the fight with what it holds, and its losses are what the report counts.
TEST_F(BossTeamTest, ATeamsPlaceFightsWithTheArmyAsItStandsAndItsLossesStay) {
  const int64_t team = OwnTeam();
  ASSERT_NE(team, 0);
  auto& groups = server->CurrentPlayer()
                     .State<SC_ArmyInfo>()
                     .ArmyAll.Find([](const auto& each) { return each->TeamId == 1; })
                     ->ArmyInfo;
  ASSERT_EQ(groups.Count(), 1);
  groups[0]->SoldNum = 40;
  ASSERT_TRUE(Await(SendOperation(CS_TeamGo{.TeamId = team})));
  // Once the team has set out, the army is the fight's: the editor's save is refused.
  EXPECT_FALSE(Await(
      SendOperation(CS_ArmyConf{.TeamId = 1,
                                .ArmyConf = {New<GroupInfo>(GroupInfo{
                                    .Pos = 2003, .HeroId = groups[0]->HeroId, .SoldId = 1001, .SoldNum = 20})}})));
  engine::Clock::Advance(std::chrono::seconds(31));
  Frame(3);
  const auto [went, hurt] = OwnRows(1);
  EXPECT_EQ(went, 40) << "the army as it stands";
  EXPECT_EQ(InArmy(), 40 - hurt) << "its losses stay";
}

// A lord brings an army of four heroes to a stand-in's team of two lords with two heroes each: all eight groups fight
// as the team's window shows them, and each of the lord's four heroes learns from the fight, loses to it what its
// report's row says and is paid for taking part once. The army is the team's until the fight and home after it.
TEST_F(BossTeamTest, AFourHeroArmyFightsWholeBesideTwoStandInsArmies) {
  Keep({SC_ReadyJoinBattle::kMsgId});
  server->RunCommand("addsold 5000");
  const std::array<int32_t, 4> mine{10027, 10041, 10048, 10063};
  List<Ptr<GroupInfo>> groups;
  for (size_t i = 0; i < mine.size(); ++i) {
    if (mine[i] != 10027) server->RunCommand(fmt::format("hero {}", mine[i]));
    groups.push_back(New<GroupInfo>(GroupInfo{
        .Pos = 2001 + 2 * static_cast<int>(i), .HeroId = mine[i], .SoldId = 1001, .SoldNum = 100 + 10 * int(i)}));
  }
  Frame(3);
  ASSERT_TRUE(Await(SendOperation(CS_ArmyConf{.TeamId = 1, .ArmyConf = groups})));
  Player& me = server->CurrentPlayer();
  const auto teams = Ask<SC_TeamListInfo>(CS_TeamListInfo{});
  ASSERT_TRUE(teams && !teams->Info.empty());
  const Ptr<TeamListInfo> team = teams->Info[0];
  ASSERT_NE(team->PlayerId, me.Data().Id);
  ASSERT_EQ(team->CurrNum, 2);
  ASSERT_TRUE(Await(SendOperation(
      CS_TeamJion{.MyArmyId = 1, .TarPlayerId = team->PlayerId, .TarArmyId = team->ArmyId, .TeamId = team->TeamId})));
  // The team's window shows the three armies, the lord's whole among them.
  const auto shown = Ask<SC_TeamInfo>(CS_TeamInfo{.TeamId = team->TeamId});
  ASSERT_TRUE(shown && shown->TeamInfo);
  List<int32_t> window;
  for (const auto& unit : shown->TeamInfo->Units) {
    for (const auto& group : unit->ArmyInfo->ArmyInfo) window.push_back(group->HeroId);
  }
  ASSERT_EQ(window.Count(), 8);
  for (const int32_t hero : mine) EXPECT_TRUE(window.Contains(hero)) << hero;
  EXPECT_EQ(ArmyHeldBy(me, 1), "boss team");
  for (const int32_t hero : mine) EXPECT_EQ(HeroHeldBy(me, hero), "army") << hero;

  const int64_t gold = me.Count(kGold), food = me.Count(kFood);
  const int army = InArmy();
  engine::Clock::Advance(std::chrono::minutes(2));
  Frame(3);

  // The battle's team side: a formation for each group the window showed, led by those heroes.
  const auto battle = Last<SC_ReadyJoinBattle>();
  ASSERT_TRUE(battle && battle->Preview);
  EXPECT_EQ(HealthLost(me, 0).size(), window.size()) << "formations of the team's side";
  for (const int32_t hero : window) EXPECT_TRUE(battle->Preview->Heroes.Contains(hero)) << hero << " did not fight";
  for (const int32_t hero : mine) EXPECT_GT(HeroExpGained(me, hero), 0) << hero << " learnt nothing";

  // The report lists the eight, each of the lord's heroes with the experience it gained, and its wounded are what the
  // army lost.
  const auto& mails = me.State<SC_MailList>().Mails;
  ASSERT_FALSE(mails.empty());
  const auto special = SpecialMail::Parser.ParseFrom(mails.back()->Special);
  ASSERT_TRUE(special && special->FightMass && !special->FightMass->ArmyFightInfo.empty());
  const auto& squares = special->FightMass->ArmyFightInfo[0]->SquareInfoOne;
  ASSERT_EQ(squares.Count(), 8);
  int hurt = 0;
  for (const auto& group : groups) {
    const auto row = squares.Find([&](const auto& square) { return square->HeroConfigId == group->HeroId; });
    ASSERT_TRUE(row) << group->HeroId;
    EXPECT_EQ(row->AddExp, HeroExpGained(me, group->HeroId));
    EXPECT_EQ(row->AllSold, group->SoldNum);
    const auto now = me.State<SC_ArmyInfo>()
                         .ArmyAll.Find([](const auto& each) { return each->TeamId == 1; })
                         ->ArmyInfo.Find([&](const auto& each) { return each->HeroId == group->HeroId; });
    ASSERT_TRUE(now) << group->HeroId;
    EXPECT_EQ(now->SoldNum, group->SoldNum - row->HurtSold) << group->HeroId;
    hurt += row->HurtSold;
  }
  EXPECT_EQ(InArmy(), army - hurt);
  EXPECT_EQ(me.Count(kGold), gold + 50) << "the taking part, once";
  EXPECT_EQ(me.Count(kFood), food + 20'000);

  // Home once: the army is out of the team and free, its heroes in it; nothing more comes later.
  EXPECT_EQ(ArmyHeldBy(me, 1), "");
  for (const int32_t hero : mine) EXPECT_EQ(HeroHeldBy(me, hero), "army") << hero;
  const auto after = Ask<SC_TeamInfo>(CS_TeamInfo{.TeamId = team->TeamId});
  ASSERT_TRUE(after && after->TeamInfo);
  EXPECT_FALSE(after->TeamInfo->Units.Find([&](const auto& unit) { return unit->PlayerId == me.Data().Id; }));
  const size_t reports = mails.size();
  engine::Clock::Advance(std::chrono::minutes(5));
  Frame(3);
  EXPECT_EQ(me.Count(kGold), gold + 50);
  EXPECT_EQ(me.State<SC_MailList>().Mails.size(), reports);
}

// A boss that falls ends every team against it: a stand-in captain's leaves the list at once, the lord's own stays on
// his list marked fallen until he disbands it, and a join of an ended team from a list shown before is told why.
TEST_F(BossTeamTest, ATeamThatReachesABossFelledOnItsWayFightsNothingAndGetsItsFightBack) {
  Keep({SC_TipMsg::kMsgId, SC_BossNum::kMsgId});
  Player& lord = server->CurrentPlayer();
  const auto first = Ask<SC_TeamListInfo>(CS_TeamListInfo{});
  ASSERT_TRUE(first && !first->Info.empty());
  const Ptr<TeamListInfo> theirs = first->Info[0];
  const int64_t team = OwnTeam();
  ASSERT_NE(team, 0);
  Fight(team);
  Fight(team);  // a third of its health left
  // A second army joins the stand-in's team, and a fight is bought for the lord's own.
  server->RunCommand("hero 10072");
  server->RunCommand("addsold 500");
  lord.Grant(kGold, 100);
  ASSERT_TRUE(Await(SendOperation(CS_ArmyConf{
      .TeamId = 2,
      .ArmyConf = {New<GroupInfo>(GroupInfo{.Pos = 2003, .HeroId = 10072, .SoldId = 1001, .SoldNum = 100})}})));
  ServerConnector::SendToGameSvr(CS_BossNumBuy{});
  Frame(3);
  ASSERT_TRUE(Await(SendOperation(CS_TeamJion{
      .MyArmyId = 2, .TarPlayerId = theirs->PlayerId, .TarArmyId = theirs->ArmyId, .TeamId = theirs->TeamId})));
  // The stand-in's team sets out first, and the lord's own right after it: the first to get there fells the boss.
  const int wait = theirs->CurrNum + 1 >= theirs->MaxNum ? 20 : 60;
  engine::Clock::Advance(std::chrono::seconds(wait + 1));
  Frame(3);
  ASSERT_TRUE(Last<SC_BossNum>());
  ASSERT_EQ(Last<SC_BossNum>()->Num, 1) << "the stand-in's team set out with one of the day's fights";
  ASSERT_TRUE(Await(SendOperation(CS_TeamGo{.TeamId = team})));
  ASSERT_EQ(Last<SC_BossNum>()->Num, 0);
  titles.clear();
  ServerConnector::MsgDispatcher().On<SC_MailAdd>(kNoOwner, [&](const Ptr<SC_MailAdd>& added) {
    for (const auto& mail : added->Mails) titles.push_back(mail->Title);
  });
  engine::Clock::Advance(std::chrono::seconds(20));
  Frame(3);
  engine::Clock::Advance(std::chrono::seconds(20));
  Frame(3);

  EXPECT_EQ(titles, List<std::string>{"The rally took The Ashen Tyrant"}) << "one fight, the one that felled it";
  ASSERT_TRUE(Last<SC_TipMsg>());
  EXPECT_EQ(Last<SC_TipMsg>()->MsgId, 13248) << "the late team's lord is told why, in the team window's words";
  EXPECT_EQ(Last<SC_BossNum>()->Num, 1) << "its fight given back";
  const auto after = Ask<SC_TeamListInfo>(CS_TeamListInfo{});
  ASSERT_TRUE(after && after->Info.size() == 1u);
  EXPECT_EQ(after->Info[0]->TeamId, team) << "home, marked fallen, with its Disband";
  EXPECT_EQ(after->Info[0]->TarDie, 1);
  EXPECT_EQ(ArmyHeldBy(lord, 2), "") << "the army that rode with the stand-in is home";
}

TEST_F(BossTeamTest, ATeamWhoseBossFellLeavesTheListButItsCaptainsAndAJoinOfItIsToldWhy) {
  Keep({SC_TipMsg::kMsgId});
  const auto first = Ask<SC_TeamListInfo>(CS_TeamListInfo{});
  ASSERT_TRUE(first && !first->Info.empty());
  const Ptr<TeamListInfo> theirs = first->Info[0];
  ASSERT_NE(theirs->PlayerId, server->CurrentPlayer().Data().Id) << "a stand-in captains it";
  const int64_t team = OwnTeam();
  ASSERT_NE(team, 0);
  for (int fight = 0; fight < 3; ++fight) Fight(team);

  const auto after = Ask<SC_TeamListInfo>(CS_TeamListInfo{});
  ASSERT_TRUE(after);
  ASSERT_EQ(after->Info.size(), 1u) << "the stand-in's ended team is off the list";
  EXPECT_EQ(after->Info[0]->TeamId, team);
  EXPECT_EQ(after->Info[0]->TarDie, 1) << "the captain's own, marked fallen";

  // The join that the earlier list offered is refused with the team window's own words.
  ServerConnector::SendToGameSvr(CS_TeamJion{
      .MyArmyId = 2, .TarPlayerId = theirs->PlayerId, .TarArmyId = theirs->ArmyId, .TeamId = theirs->TeamId});
  Frame(3);
  ASSERT_TRUE(Last<SC_TipMsg>());
  EXPECT_EQ(Last<SC_TipMsg>()->MsgId, 13248);
  EXPECT_TRUE(Await(SendOperation(CS_TeamCancel{.TeamId = team}))) << "its captain disbands it";
  const auto none = Ask<SC_TeamListInfo>(CS_TeamListInfo{});
  EXPECT_TRUE(none && none->Info.empty());
}

// Two accounts of one guild, Ann over the client's socket and Bob without one: what the stand-in sends Bob is kept.
class MatesBossTeamTest : public BossTeamTest {
 protected:
  MatesBossTeamTest() : ann(ArmedAnn()), bob(SignInBob()) {
    Keep({SC_BossNum::kMsgId, SC_TeamListInfo::kMsgId});
    server->RunCommand("addsold 20000");
    EXPECT_TRUE(test::FoundTwinKeep(*server));
    EXPECT_TRUE(Await(SendOperation(CS_GangApplyJoin{.GangId = bob.Data().GangId, .Oper = 1})));
    Frame(3);
  }
  Player& ArmedAnn() {
    server->RunCommand("addsold 20000");
    return server->CurrentPlayer();
  }
  // Each lord's army 1 saved again in the army editor: its first hero at the head of 500 swordsmen.
  void Refill() {
    const auto save = [](Player& lord) {
      const auto army = lord.State<SC_ArmyInfo>().ArmyAll.Find([](const auto& each) { return each->TeamId == 1; });
      const int hero = army && !army->ArmyInfo.empty() ? army->ArmyInfo[0]->HeroId : 0;
      return CS_ArmyConf{
          .TeamId = 1,
          .ArmyConf = {New<GroupInfo>(GroupInfo{.Pos = 2003, .HeroId = hero, .SoldId = 1001, .SoldNum = 500})}};
    };
    EXPECT_TRUE(Await(SendOperation(save(ann))));
    server->Receive(New<CS_ArmyConf>(save(bob)));
    Frame(3);
    EXPECT_EQ(Soldiers(ann), 500);
    EXPECT_EQ(Soldiers(bob), 500);
  }
  Player& SignInBob() {
    server->OnSentAway = [this](Player& lord, ByteView frame) {
      const auto [id, message] = game::ProtobufMessageExtension::ReadMessage(frame.subspan(4));
      if (lord.Data().Name == "Bob2") toBob[id] = message;
    };
    server->AutoRoleName = "Bob2";
    return server->SignInAway("bob");
  }
  template <class Pushed>
  Ptr<Pushed> BobWasTold() {
    return toBob.contains(Pushed::kMsgId) ? toBob.at(Pushed::kMsgId).template As<Pushed>() : nullptr;
  }
  // A request of Bob's window, and what his client is told of it.
  template <class Reply>
  Ptr<Reply> BobAsks(const auto& request) {
    toBob.erase(Reply::kMsgId);
    server->Receive(New<std::decay_t<decltype(request)>>(request));
    Frame();
    return toBob.contains(Reply::kMsgId) ? toBob.at(Reply::kMsgId).template As<Reply>() : nullptr;
  }
  // The team that the lord's list shows with that captain.
  static Ptr<TeamListInfo> Captained(const Ptr<SC_TeamListInfo>& list, const Player& captain) {
    const int64_t id = const_cast<Player&>(captain).Data().Id;
    return list ? list->Info.Find([&](const auto& team) { return team->PlayerId == id; }) : nullptr;
  }
  // A team formed against the boss that the stand-ins' first team names, with army 1.
  static CS_TeamCrate Against(Player& lord, const TeamListInfo& named) {
    const auto boss = ObjectAt(lord, named.Def->Posx, named.Def->Posy);
    return {.SceneType = kBossScene,
            .SceneTypeSub = boss ? boss->SceneTypeSub : 0,
            .ArmyId = 1,
            .Id = boss ? boss->Id : 0,
            .Posx = named.Def->Posx,
            .Posy = named.Def->Posy};
  }
  static int Soldiers(Player& lord) {
    const auto army = lord.State<SC_ArmyInfo>().ArmyAll.Find([](const auto& each) { return each->TeamId == 1; });
    int all = 0;
    for (const auto& group : army ? army->ArmyInfo : List<Ptr<GroupInfo>>{}) all += group->SoldNum;
    return all;
  }
  // The soldiers that the last report in the lord's box counts as wounded, in all the team's squares.
  static int HurtInLastReport(Player& lord, size_t before) {
    const auto& mails = lord.State<SC_MailList>().Mails;
    if (mails.size() != before + 1 || mails.back()->MailType != MailType::Group) return -1;
    const auto special = SpecialMail::Parser.ParseFrom(mails.back()->Special);
    return special && special->FightMass ? special->FightMass->HurtSold : -1;
  }

  std::map<int16_t, IMessage> toBob;
  Player& ann;
  Player& bob;
};

// The mate who is an account sees the team in his list and joins it; the captain gives the order, and the fight is
// each lord's: both sent its report and paid its part, each army losing its own wounded, the mate's home and out of
// the team, one fight of the day less for each. The same holds the other way round.
TEST_F(MatesBossTeamTest, AnAccountsTeamIsListedToHisMateWhoJoinsItAndItsFightIsEachLordsOwn) {
  for (const bool bobLeads : {true, false}) {
    SCOPED_TRACE(bobLeads ? "Bob leads" : "Ann leads");
    Refill();
    Player& captain = bobLeads ? bob : ann;
    Player& mate = bobLeads ? ann : bob;
    const auto bobsList = BobAsks<SC_TeamListInfo>(CS_TeamListInfo{});
    ASSERT_TRUE(bobsList && !bobsList->Info.empty());
    const Ptr<TeamListInfo> named = bobsList->Info[0];
    if (bobLeads) {
      server->Receive(New<CS_TeamCrate>(Against(bob, *named)));
      Frame();
    } else {
      ASSERT_TRUE(Await(SendOperation(Against(ann, *named))));
      Frame(3);
    }
    // The mate's list is shown the new team as it forms, before he asks.
    EXPECT_TRUE(Captained(bobLeads ? Last<SC_TeamListInfo>() : BobWasTold<SC_TeamListInfo>(), captain));
    const auto listed = Captained(
        bobLeads ? Ask<SC_TeamListInfo>(CS_TeamListInfo{}) : BobAsks<SC_TeamListInfo>(CS_TeamListInfo{}), captain);
    ASSERT_TRUE(listed) << "the mate's list shows the captain's team";
    const CS_TeamJion join{
        .MyArmyId = 1, .TarPlayerId = captain.Data().Id, .TarArmyId = listed->ArmyId, .TeamId = listed->TeamId};
    if (bobLeads) {
      ASSERT_TRUE(Await(SendOperation(join)));
      Frame(3);
    } else {
      server->Receive(New<CS_TeamJion>(join));
      Frame();
    }
    EXPECT_EQ(ArmyHeldBy(mate, 1), "boss team");
    const auto shown = bobLeads ? BobAsks<SC_TeamInfo>(CS_TeamInfo{.TeamId = listed->TeamId})
                                : Ask<SC_TeamInfo>(CS_TeamInfo{.TeamId = listed->TeamId});
    ASSERT_TRUE(shown && shown->TeamInfo);
    EXPECT_TRUE(shown->TeamInfo->Units.Find([&](const auto& unit) { return unit->PlayerId == mate.Data().Id; }))
        << "the captain's window lists the mate";

    std::array<int64_t, 2> gold{}, soldiers{}, wounded{};
    std::array<size_t, 2> mails{};
    const auto count = [&](Player& lord, size_t i) {
      gold[i] = lord.Count(kGold);
      soldiers[i] = Soldiers(lord);
      mails[i] = lord.State<SC_MailList>().Mails.size();
      wounded[i] = 0;
      for (const auto& bean : lord.State<SC_SoldInfo>().SoldInjured) wounded[i] += bean->SoldNum;
    };
    const auto fightsLeft = [&](bool ofBob) {
      const auto left = ofBob ? BobWasTold<SC_BossNum>() : Last<SC_BossNum>();
      return left ? left->Num : -1;
    };
    count(ann, 0);
    count(bob, 1);
    if (bobLeads) {
      server->Receive(New<CS_TeamGo>(CS_TeamGo{.TeamId = listed->TeamId}));
    } else {
      ASSERT_TRUE(Await(SendOperation(CS_TeamGo{.TeamId = listed->TeamId})));
    }
    engine::Clock::Advance(std::chrono::seconds(31));
    Frame(3);
    server->Receive(New<CS_TeamListInfo>(CS_TeamListInfo{}));
    Frame(3);
    for (const auto& [lord, i] : {std::pair<Player*, size_t>{&ann, 0}, {&bob, 1}}) {
      SCOPED_TRACE(lord == &ann ? "Ann" : "Bob");
      const int hurt = HurtInLastReport(*lord, mails[i]);
      EXPECT_GE(hurt, 0) << "the fight's report reached the lord's box";
      EXPECT_GT(lord->Count(kGold), gold[i]) << "the part is paid";
      int nowWounded = 0;
      for (const auto& bean : lord->State<SC_SoldInfo>().SoldInjured) nowWounded += bean->SoldNum;
      EXPECT_LE(soldiers[i] - Soldiers(*lord), hurt) << "the army loses what the report counts";
      EXPECT_EQ(soldiers[i] - Soldiers(*lord) > 0, nowWounded > wounded[i]) << "the lord's own hospital takes them";
    }
    // Three a day, one taken by each round.
    EXPECT_EQ(fightsLeft(false), bobLeads ? 2 : 1);
    EXPECT_EQ(fightsLeft(true), bobLeads ? 2 : 1);
    EXPECT_EQ(ArmyHeldBy(mate, 1), "") << "home from the captain's fight";
    EXPECT_EQ(ArmyHeldBy(captain, 1), "boss team") << "the captain's team stands until he disbands it";
    // The captain disbands it, and his army is home for the other way round.
    if (bobLeads) {
      server->Receive(New<CS_TeamCancel>(CS_TeamCancel{.TeamId = listed->TeamId}));
    } else {
      ASSERT_TRUE(Await(SendOperation(CS_TeamCancel{.TeamId = listed->TeamId})));
    }
    Frame(3);
    EXPECT_EQ(ArmyHeldBy(captain, 1), "");
  }
}

}  // namespace
}  // namespace sandbox

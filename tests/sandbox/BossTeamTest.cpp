// A team that the lord leads against the world boss: each fight takes a third of the boss's health and pays the part
// that the boss's window lists, the third fight fells it and pays the kill once, and each fight's report in the
// rallies' box says which of the two happened.

#include "network/SendMessageExtension.h"
#include "protocol/MsgIdEnum.h"
#include "protocol/army/Armies.h"
#include "protocol/social/Mail.h"
#include "protocol/social/Reports.h"
#include "protocol/worldmap/Teams.h"
#include "protocol/worldmap/View.h"
#include "tests/sandbox/SandboxTest.h"

namespace sandbox {
namespace {

using game::SendOperation;
using game::ServerConnector;

constexpr int kBossScene = 19, kGold = 10;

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

}  // namespace
}  // namespace sandbox

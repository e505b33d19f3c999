// A team that the lord leads against the world boss: each fight takes a third of the boss's health and pays the part
// that the boss's window lists, the third fight fells it and pays the kill once, and each fight's report in the
// rallies' box says which of the two happened.

#include "network/SendMessageExtension.h"
#include "protocol/MsgIdEnum.h"
#include "protocol/social/Mail.h"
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
    if (!boss || !Await(SendOperation(CS_TeamCrate{.SceneType = kBossScene, .ArmyId = 1, .Id = boss->Id}))) return 0;
    for (int joined = 0; joined < 2; ++joined) {
      engine::Clock::Advance(std::chrono::seconds(6));
      Frame(3);
    }
    const int64_t own = server->CurrentPlayer().Data().Id;
    const auto mine = Ask<SC_TeamListInfo>(CS_TeamListInfo{});
    const auto team = mine ? mine->Info.Find([&](const auto& each) { return each->PlayerId == own; }) : nullptr;
    return team && team->CurrNum == 3 ? team->TeamId : 0;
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

}  // namespace
}  // namespace sandbox

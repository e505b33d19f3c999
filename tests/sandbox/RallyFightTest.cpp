// A rally's fight fields every group of every army that joined it, as the rally's window shows them and in the order
// of its report; only the lord's own formations are his, and his army is the rally's until it is home, once.

#include <array>

#include <fmt/format.h>

#include "config/worldmap/Map.h"
#include "network/SendMessageExtension.h"
#include "protocol/MsgIdEnum.h"
#include "protocol/app/Session.h"
#include "protocol/army/Armies.h"
#include "protocol/battle/LiveBattle.h"
#include "protocol/battle/Results.h"
#include "protocol/guild/Membership.h"
#include "protocol/social/Mail.h"
#include "protocol/social/Reports.h"
#include "protocol/worldmap/Marches.h"
#include "protocol/worldmap/Rallies.h"
#include "protocol/worldmap/View.h"
#include "sandbox/core/Tables.h"
#include "sandbox/rules/Battle.h"
#include "sandbox/rules/Ledger.h"
#include "sandbox/rules/WorldMap.h"
#include "tests/sandbox/SandboxTest.h"

namespace sandbox {
namespace {

using game::SendOperation;
using namespace std::chrono_literals;

constexpr int kMonsterScene = 12, kSwordsman = 1001;
// A guild that takes whoever asks at once, with stand-in members.
constexpr int32_t kAdmitsAtOnce = 101;

class RallyFightTest : public test::SandboxTest {
 protected:
  RallyFightTest() {
    Keep({SC_ReadyJoinBattle::kMsgId});
    LogIn();
    server->RunCommand("addsold 5000");
    Frame();
  }

  Player& Me() { return server->CurrentPlayer(); }

  void Pass(std::chrono::milliseconds span) {
    engine::Clock::Advance(span);
    Frame(3);
  }

  // The warcamp in view of the city that only a rally may take.
  Ptr<SC_ViewMoveOne> Warcamp() {
    const PlayerData& data = Me().Data();
    const auto view = Ask<SC_ViewMove>(CS_ViewMove{.Oper = ViewMoveOper::OperMove, .Posx = data.X, .Posy = data.Y});
    if (!view) return nullptr;
    return view->Infos.Find([](const auto& object) {
      if (object->SceneType != kMonsterScene) return false;
      const auto row = FindRow(&MonsterModelDefine::Id, object->ModelId);
      return row && row->Canmass == 1;
    });
  }

  // The soldiers in the lord's army 1 by hero, -1 for a hero not in it.
  int InArmy(int32_t hero) {
    const auto army = Me().State<SC_ArmyInfo>().ArmyAll.Find([](const auto& each) { return each->TeamId == 1; });
    const auto group = army ? army->ArmyInfo.Find([&](const auto& each) { return each->HeroId == hero; }) : nullptr;
    return group ? group->SoldNum : -1;
  }
  int Wounded() {
    int all = 0;
    for (const auto& bean : Me().State<SC_SoldInfo>().SoldInjured) all += bean->SoldNum;
    return all;
  }
};

// The lord leads a rally on a warcamp with an army of five heroes, among them the heroes that his two answering guild
// mates lead: the rally's window shows seven groups, and all seven fight, in the window's order, which is the order
// of the report's rows. Only the lord's five formations are his in the battle; each of his heroes learns from it and
// loses to it what its row says, the mates' rows are theirs, and the wounded go to his hospital. His army is the
// rally's until it is home, once, with one report.
TEST_F(RallyFightTest, AFiveHeroArmyAndTwoMatesArmiesAllFightAsTheRallysWindowShowsThem) {
  ASSERT_TRUE(Await(SendOperation(CS_GangApplyJoin{.GangId = kAdmitsAtOnce, .Oper = 1})));
  // The mates' own heroes are 10041, 10048, 10063 and 10079: the lord holds them too.
  const std::array<int32_t, 5> mine{10027, 10041, 10048, 10063, 10079};
  const std::array<int32_t, 5> places{2001, 2003, 2005, 2007, 4001};
  List<Ptr<GroupInfo>> groups;
  for (size_t i = 0; i < mine.size(); ++i) {
    if (mine[i] != 10027) server->RunCommand(fmt::format("hero {}", mine[i]));
    groups.push_back(New<GroupInfo>(GroupInfo{
        .Pos = places[i], .HeroId = mine[i], .SoldId = kSwordsman, .SoldNum = 100 + 10 * static_cast<int>(i)}));
  }
  Frame(3);
  ASSERT_TRUE(Await(SendOperation(CS_ArmyConf{.TeamId = 1, .ArmyConf = groups})));

  const Ptr<SC_ViewMoveOne> camp = Warcamp();
  ASSERT_TRUE(camp) << "a warcamp in view of the city";
  const auto opened = Ask<SC_MassInfo>(CS_MassSend{
      .Posx = camp->X, .Posy = camp->Y, .SceneType = camp->SceneTypeSub, .Id = camp->Id, .ArmyId = 1, .Time = 5});
  ASSERT_TRUE(opened && opened->PlayerId == Me().Data().Id);
  EXPECT_EQ(ArmyHeldBy(Me(), 1), "march");
  for (const int32_t hero : mine) EXPECT_EQ(HeroHeldBy(Me(), hero), "army") << hero;

  // The rally's window: the lord's five groups, then a group for each of the two mates.
  const auto shown =
      Ask<SC_MassInfo>(CS_MassInfo{.PlayerId = opened->PlayerId, .ArmyId = opened->ArmyId, .MassId = opened->MassId});
  ASSERT_TRUE(shown);
  ASSERT_EQ(shown->Units.Count(), 3);
  List<int32_t> window;
  List<int64_t> lords;
  for (const auto& unit : shown->Units) {
    ASSERT_TRUE(unit->ArmyInfo) << unit->Name;
    for (const auto& group : unit->ArmyInfo->ArmyInfo) {
      window.push_back(group->HeroId);
      lords.push_back(unit->PlayerId);
    }
  }
  ASSERT_EQ(window.Count(), 7) << "more groups than six";
  for (size_t i = 0; i < mine.size(); ++i) EXPECT_EQ(window[static_cast<int>(i)], mine[i]);
  for (int i = 5; i < 7; ++i) {
    EXPECT_NE(lords[i], Me().Data().Id);
    EXPECT_FALSE(std::ranges::count(mine, window[i])) << "a mate leads none of the lord's heroes";
  }

  const int woundedBefore = Wounded();
  server->RunCommand("rally end");
  Pass(30min);
  const auto battle = Last<SC_ReadyJoinBattle>();
  ASSERT_TRUE(battle && battle->Preview) << "the rally fought";

  // The battle's rally side: a formation for each group the window showed, in its order; the lord's five are his and
  // each mate's is the mate's.
  const auto& mails = Me().State<SC_MailList>().Mails;
  ASSERT_FALSE(mails.empty());
  ASSERT_EQ(mails.back()->MailType, MailType::Group);
  const auto special = SpecialMail::Parser.ParseFrom(mails.back()->Special);
  ASSERT_TRUE(special && special->FightMass && !special->FightMass->ArmyFightInfo.empty());
  const ArmyFightInfo& fight = *special->FightMass->ArmyFightInfo[0];
  const auto kept = Ask<SC_GetBattleRecord>(CS_GetBattleRecord{.RecordName = fight.FightLog});
  ASSERT_TRUE(kept && kept->Record && kept->Record->InitData);
  List<Ptr<ActorData>> side;
  for (const auto& actor : kept->Record->InitData->ActorDatas) {
    if (actor->Group == 0) side.push_back(actor);
  }
  ASSERT_EQ(side.Count(), window.Count()) << "formations of the rally's side";
  for (int i = 0; i < side.Count(); ++i) {
    EXPECT_EQ(side[i]->HeroConfigId, window[i]) << "formation " << i;
    EXPECT_EQ(side[i]->MasterId, lords[i]) << "formation " << i << " led by hero " << window[i];
  }

  // The report lists the seven in that order, each with what the battle cost it; the lord's heroes with what they
  // learnt, and his army holds those that it does not count as wounded.
  const auto& rows = fight.SquareInfoOne;
  ASSERT_EQ(rows.Count(), window.Count());
  const std::vector<int64_t> lost = HealthLost(Me(), 0);
  ASSERT_EQ(lost.size(), static_cast<size_t>(rows.Count()));
  int hurt = 0, all = 0;
  for (int i = 0; i < rows.Count(); ++i) {
    EXPECT_EQ(rows[i]->HeroConfigId, window[i]) << "row " << i;
    EXPECT_EQ(rows[i]->HurtSold, std::min<int64_t>(rows[i]->AllSold, lost[static_cast<size_t>(i)] / 3))
        << "row " << i << " counts what its formation lost";
    all += rows[i]->HurtSold;
    if (i >= 5) {
      EXPECT_EQ(rows[i]->AddExp, 0) << "a mate's hero learns nothing of the lord's";
      continue;
    }
    const Ptr<GroupInfo>& group = groups[i];
    EXPECT_EQ(rows[i]->AllSold, group->SoldNum);
    EXPECT_GT(rows[i]->AddExp, 0) << group->HeroId << " learnt nothing";
    EXPECT_EQ(rows[i]->AddExp, HeroExpGained(Me(), group->HeroId));
    EXPECT_EQ(InArmy(group->HeroId), group->SoldNum - rows[i]->HurtSold) << group->HeroId;
    hurt += rows[i]->HurtSold;
  }
  EXPECT_GT(all - hurt, 0) << "the mates' groups fought and lost soldiers too";
  EXPECT_EQ(special->FightMass->HurtSold, all);
  EXPECT_EQ(Wounded() - woundedBefore, hurt) << "the lord's wounded, none of the mates'";

  // Home once: the army is free and its heroes in it, and nothing more comes later.
  Pass(2h);
  EXPECT_EQ(ArmyHeldBy(Me(), 1), "");
  for (const int32_t hero : mine) EXPECT_EQ(HeroHeldBy(Me(), hero), "army") << hero;
  const size_t reports = mails.size();
  Pass(2h);
  EXPECT_EQ(mails.size(), reports);
  EXPECT_EQ(Wounded() - woundedBefore, hurt);
  for (size_t i = 0; i < mine.size(); ++i) {
    EXPECT_EQ(InArmy(mine[i]), groups[i]->SoldNum - rows[static_cast<int>(i)]->HurtSold) << mine[i];
  }
}

// A rally whose camp another took on the way fights nothing there: its armies come home and its leader is told why.
TEST_F(RallyFightTest, ARallyWhoseCampIsGoneWhenItArrivesComesHomeAndSaysWhy) {
  Keep({SC_TipMsg::kMsgId});
  ASSERT_TRUE(Await(SendOperation(CS_GangApplyJoin{.GangId = kAdmitsAtOnce, .Oper = 1})));
  ASSERT_TRUE(Await(SendOperation(CS_ArmyConf{
      .TeamId = 1,
      .ArmyConf = {New<GroupInfo>(GroupInfo{.Pos = 2003, .HeroId = 10027, .SoldId = kSwordsman, .SoldNum = 200})}})));
  const Ptr<SC_ViewMoveOne> camp = Warcamp();
  ASSERT_TRUE(camp);
  ASSERT_TRUE(Ask<SC_MassInfo>(CS_MassSend{
      .Posx = camp->X, .Posy = camp->Y, .SceneType = camp->SceneTypeSub, .Id = camp->Id, .ArmyId = 1, .Time = 5}));
  server->RunCommand("rally end");
  Pass(5s);
  ClearCamp(Me(), camp->X, camp->Y);
  const size_t mails = Me().State<SC_MailList>().Mails.size();
  Pass(30min);
  ASSERT_TRUE(Last<SC_TipMsg>());
  EXPECT_EQ(Last<SC_TipMsg>()->MsgId, 10470) << "The target is gone.";
  EXPECT_FALSE(Last<SC_ReadyJoinBattle>()) << "no battle";
  EXPECT_EQ(Me().State<SC_MailList>().Mails.size(), mails) << "no report";
  EXPECT_EQ(ArmyHeldBy(Me(), 1), "") << "home";
  EXPECT_EQ(InArmy(10027), 200) << "whole";
}

// A guild mate's rally in the battle list names his city's place: the map draws his city there, by his name, on a
// tile of open land that nothing else stands on, and his march sets out from it.
TEST_F(RallyFightTest, AMatesRallyGathersAtHisCityWhereTheMapDrawsIt) {
  ASSERT_TRUE(Await(SendOperation(CS_GangApplyJoin{.GangId = kAdmitsAtOnce, .Oper = 1})));
  Frame(3);
  const auto list = Ask<SC_MassList>(CS_MassList{});
  ASSERT_TRUE(list);
  const auto mates = list->Att.Find([&](const auto& rally) { return rally && rally->PlayerId != Me().Data().Id; });
  ASSERT_TRUE(mates && mates->AttInfo) << "a mate's rally to join";
  const int x = mates->AttInfo->Posx, y = mates->AttInfo->Posy;
  const auto view = Ask<SC_ViewMove>(CS_ViewMove{.Oper = ViewMoveOper::OperMove, .Posx = x, .Posy = y});
  ASSERT_TRUE(view);
  const auto city = view->Infos.Find([&](const auto& object) { return object->X == x && object->Y == y; });
  ASSERT_TRUE(city) << "the map draws something where the list places the mate";
  EXPECT_EQ(city->SceneType, 10) << "a city";
  EXPECT_EQ(city->Name, mates->AttInfo->Name);
  EXPECT_EQ(city->Id, mates->PlayerId);
  EXPECT_EQ(std::ranges::count_if(view->Infos, [&](const auto& object) { return object->X == x && object->Y == y; }),
            1);
}

// A mate's city stands on the map while the rally that gathers there is under way. Once the rally, with an army of the
// lord's in it, has fought, the city is gone, and the army that reinforced it comes home whole and says why.
TEST_F(RallyFightTest, AnArmyThatReinforcesAMatesCityComesHomeOnceTheRallyThatItGathersHasFought) {
  Keep({SC_TipMsg::kMsgId});
  ASSERT_TRUE(Await(SendOperation(CS_GangApplyJoin{.GangId = kAdmitsAtOnce, .Oper = 1})));
  server->RunCommand("hero 10041");
  Frame(3);
  ASSERT_TRUE(Await(SendOperation(CS_ArmyConf{
      .TeamId = 2,
      .ArmyConf = {New<GroupInfo>(GroupInfo{.Pos = 2001, .HeroId = 10041, .SoldId = kSwordsman, .SoldNum = 300})}})));
  const auto list = Ask<SC_MassList>(CS_MassList{});
  ASSERT_TRUE(list);
  const auto mates = list->Att.Find([&](const auto& rally) { return rally && rally->PlayerId != Me().Data().Id; });
  ASSERT_TRUE(mates && mates->AttInfo);
  const int x = mates->AttInfo->Posx, y = mates->AttInfo->Posy;
  ASSERT_TRUE(Await(SendOperation(CS_MassApply{
      .MyArmyId = 1, .TarPlayerId = mates->PlayerId, .TarArmyId = mates->ArmyId, .MassId = mates->MassId})));
  const auto help = Ask<SC_PushArmyOne>(CS_GotoBattle{.Posx = x,
                                                      .Posy = y,
                                                      .SceneType = 10,
                                                      .Id = mates->PlayerId,
                                                      .ArmyId = 2,
                                                      .GotoType = static_cast<int>(GotoType::GotoPy)});
  ASSERT_TRUE(help);
  Pass(std::chrono::milliseconds(help->AllTime) + 2s);
  const auto standing = [&] {
    const auto line = Marches(Me()).Armys.Find([](const auto& march) { return march && march->ArmyId == 2; });
    return line && line->State == static_cast<int>(ArmyState::Help);
  };
  ASSERT_TRUE(standing()) << "army 2 stands at the mate's city";

  // The gathering ends: the rally marches on the warcamp with army 1 and fights; army 2 stays until then.
  server->RunCommand("rally end");
  Frame(3);
  EXPECT_TRUE(standing()) << "the rally marches from the mate's city, which still stands";
  for (int step = 0; step < 120 && ArmyHeldBy(Me(), 1) == "march" && standing(); ++step) Pass(5s);
  EXPECT_FALSE(standing()) << "the rally has fought: its leader's city is gone, and army 2 turns home";
  const auto told = Last<SC_TipMsg>();
  ASSERT_TRUE(told);
  EXPECT_EQ(told->MsgId, 10470) << "The target is gone.";
  Pass(10min);
  EXPECT_EQ(ArmyHeldBy(Me(), 2), "");
  const auto army = Me().State<SC_ArmyInfo>().ArmyAll.Find([](const auto& each) { return each->TeamId == 2; });
  ASSERT_TRUE(army && !army->ArmyInfo.empty());
  EXPECT_EQ(army->ArmyInfo[0]->SoldNum, 300) << "home whole";
}

}  // namespace
}  // namespace sandbox

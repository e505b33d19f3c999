// Two accounts signed in to one stand-in are two lords of one world: a mail from one reaches the other's box, online,
// away or only saved, once; a line on the world's channel reaches the other lord's chat; and the card that a tap on
// the line's name asks for is the other lord's own, while he is online and once he is only saved. A guild that one
// founds is on the other's join list; the other's application waits on the leader's list, online or saved, and his
// admission makes him a member on both sides, once. From then on the guild is one for both: what one member does
// (a notice, a donation, a research, the fund, the log, handing over the lead) the other sees at once, or at his
// next log-in; an older save, in which each kept a copy, loads into the one guild without losing either's part.

#include <gmock/gmock.h>

#include <filesystem>
#include <set>

#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/worldmap/Map.h"
#include "engine/io/Files.h"
#include "network/ProtobufLocalDoc.h"
#include "network/SendMessageExtension.h"
#include "protocol/MsgIdEnum.h"
#include "protocol/army/Armies.h"
#include "protocol/battle/Results.h"
#include "protocol/city/Buildings.h"
#include "protocol/city/Warnings.h"
#include "protocol/guild/Activities.h"
#include "protocol/guild/Carts.h"
#include "protocol/guild/Fortress.h"
#include "protocol/guild/Membership.h"
#include "protocol/guild/Records.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/player/Privileges.h"
#include "protocol/social/Chat.h"
#include "protocol/social/Mail.h"
#include "protocol/social/Reports.h"
#include "protocol/worldmap/CityContest.h"
#include "protocol/worldmap/Marches.h"
#include "protocol/worldmap/Relics.h"
#include "protocol/worldmap/Scouting.h"
#include "protocol/worldmap/View.h"
#include "sandbox/rules/CommonBuffs.h"
#include "sandbox/rules/GuildFund.h"
#include "sandbox/rules/Heroes.h"
#include "sandbox/rules/Ledger.h"
#include "sandbox/rules/WorldMap.h"
#include "tests/sandbox/SandboxTest.h"

namespace sandbox {
namespace {

using game::ServerConnector;

class TwoLordsTest : public test::SandboxTest {
 protected:
  TwoLordsTest() {
    Keep({SC_MailAdd::kMsgId, SC_ChatMsgNotice::kMsgId});
    LogIn();  // Ann, over the client's socket
    Frame();
  }

  // Bob2, the second account, signed in without a socket; he becomes the current player.
  Player& Bob() {
    server->AutoRoleName = "Bob2";
    return server->SignInAway("bob");
  }

  // The mails in a lord's box from that sender.
  static List<Ptr<MailInfo>> MailsFrom(Player& lord, std::string_view sender) {
    List<Ptr<MailInfo>> found;
    for (const auto& mail : lord.State<SC_MailList>().Mails) {
      if (mail->From == sender) found.push_back(mail);
    }
    return found;
  }

  // The current lord founds "Twin Keep" for its price.
  bool FoundTwinKeep() {
    server->RunCommand("grant 10:500");
    server->RunCommand("buildlv 1001 5");
    return server->Receive(New<CS_GangCreate>(
        CS_GangCreate{.Flag = New<FlagData>(FlagData{.Colour = 1001, .Picture = 2001, .Style = 3001}),
                      .Name = "Twin Keep",
                      .NameSimple = "TWK",
                      .NoticeSide = "Brothers in arms."}));
  }

  // Bob founds a guild that admits at once, and Ann, online, joins it.
  int64_t FoundAndJoin(Player& bob) {
    EXPECT_TRUE(FoundTwinKeep());
    EXPECT_TRUE(
        server->Receive(New<CS_GangJoinLimit>(CS_GangJoinLimit{.Level = 1, .AutoJion = 1, .NoticeSide = "Come in."})));
    const int64_t keep = bob.Data().GangId;
    EXPECT_TRUE(Await(game::SendOperation(CS_GangApplyJoin{.GangId = keep, .Oper = 1})));
    Frame(3);
    return keep;
  }

  static CS_MailSend Letter(std::string to, std::string title) {
    return CS_MailSend{
        .Title = std::move(title), .Content = "Well met.", .MailType = MailType::Message, .PlayerNames = {to}};
  }
};

TEST_F(TwoLordsTest, AMailFromOneAccountReachesTheOthersBoxOnlineAwayOrSaved) {
  Player& bob = Bob();
  // Ann writes from her client: the page names nobody it did not reach.
  const auto sent = Ask<SC_MailSend>(Letter("Bob2", "From Ann"));
  ASSERT_TRUE(sent);
  EXPECT_THAT(sent->PlayerNames, testing::IsEmpty()) << "the mail reached Bob2";
  ASSERT_EQ(MailsFrom(bob, "Ann").size(), 1u);
  EXPECT_EQ(MailsFrom(bob, "Ann")[0]->Title, "From Ann");

  // Bob answers while Ann is online: her client is told at once, and her box keeps it.
  ASSERT_TRUE(server->Receive(New<CS_MailSend>(Letter("Ann", "From Bob"))));
  Frame(3);
  const auto added = Last<SC_MailAdd>();
  ASSERT_TRUE(added && added->Mails.size() == 1u);
  EXPECT_EQ(added->Mails[0]->From, "Bob2");
  EXPECT_EQ(MailsFrom(bob, "Ann").size(), 1u) << "Bob's answer is not his own";

  // A stand-in started again has Ann only on disk: Bob's mail goes to her saved account, and she finds it there.
  Await(Connection().Close());
  StartServer();
  Bob();
  ASSERT_TRUE(server->Receive(New<CS_MailSend>(Letter("Ann", "While you were away"))));
  StartServer();
  LogIn();
  Frame(3);
  const auto& annBox = server->CurrentPlayer().State<SC_MailList>().Mails;
  EXPECT_EQ(std::ranges::count_if(annBox, [](const auto& mail) { return mail->Title == "While you were away"; }), 1);
  EXPECT_EQ(std::ranges::count_if(annBox, [](const auto& mail) { return mail->Title == "From Bob"; }), 1);
}

TEST_F(TwoLordsTest, ALineOnTheWorldsChannelReachesTheOtherLord) {
  Player& bob = Bob();
  server->RunCommand("buildlv 1001 5");  // Bob's hall opens the world's channel.
  ASSERT_TRUE(
      server->Receive(New<CS_PlayerChat>(CS_PlayerChat{.Msg = "Hail, Ann!", .Chanel = ChatChanel::WorldChanel})));
  Frame(3);
  const auto heard = Last<SC_ChatMsgNotice>();
  ASSERT_TRUE(heard && heard->Msg && heard->Msg->Player);
  EXPECT_EQ(heard->Msg->Msg, "Hail, Ann!");
  EXPECT_EQ(heard->Msg->Player->Name, "Bob2");
  EXPECT_EQ(heard->Msg->Player->PlayerId, bob.Data().Id);
}

TEST_F(TwoLordsTest, TheCardOfTheOtherLordIsHisOwnOnlineOrSaved) {
  Player& bob = Bob();
  server->RunCommand("buildlv 1001 5");
  bob.Data().GangName = "Bob's Band";
  ASSERT_TRUE(
      server->Receive(New<CS_PlayerChat>(CS_PlayerChat{.Msg = "Look me up.", .Chanel = ChatChanel::WorldChanel})));
  Frame(3);
  const auto heard = Last<SC_ChatMsgNotice>();
  ASSERT_TRUE(heard && heard->Msg && heard->Msg->Player);
  const int64_t bobId = heard->Msg->Player->PlayerId;
  ASSERT_EQ(bobId, bob.Data().Id);

  // Ann taps Bob's name on the line, as the chat's row asks.
  const int64_t bobsPower = bob.Data().Power;
  ASSERT_GT(bobsPower, 0);
  const auto expectBobsCard = [&](const char* when) {
    const auto card = Ask<SC_CheckPlayerInfo>(CS_CheckPlayerInfo{.SceneType = 10, .Id = bobId});
    ASSERT_TRUE(card) << when;
    EXPECT_EQ(card->Name, "Bob2") << when;
    EXPECT_EQ(card->Id, bobId) << when;
    EXPECT_EQ(card->Power, bobsPower) << when;
    EXPECT_EQ(card->Gang, "Bob's Band") << when;
    EXPECT_FALSE(card->Icon.empty()) << when;
  };
  expectBobsCard("Bob online");
  const int32_t bobsLevel = bob.Data().PlayerLevel;

  // Started again, the stand-in has Bob only on disk.
  Await(Connection().Close());
  StartServer();
  LogIn();
  Frame(3);
  expectBobsCard("Bob saved");
  const auto card = Ask<SC_CheckPlayerInfo>(CS_CheckPlayerInfo{.SceneType = 10, .Id = bobId});
  ASSERT_TRUE(card);
  EXPECT_EQ(card->CityLv, bobsLevel);
  EXPECT_EQ(server->CurrentPlayer().Data().Name, "Ann") << "the card did not sign Bob in in Ann's place";
}

TEST_F(TwoLordsTest, AGuildOfOneAccountAdmitsTheOtherOnBothSidesOnce) {
  // Bob founds a guild for its price.
  Bob();
  ASSERT_TRUE(FoundTwinKeep());
  const int64_t keep = server->CurrentPlayer().Data().GangId;
  ASSERT_GT(keep, 0);

  // Ann pages through the join list to Bob's guild, as its leader's data stands.
  const auto findKeep = [&]() -> Ptr<GangBaseSideInfo> {
    for (int idx = 0, pages = 0; pages < 20; ++pages) {
      const auto page = Ask<SC_GangAllJoin>(CS_GangAllJoin{.Idx = idx});
      if (!page) return nullptr;
      for (const auto& gang : page->Gangs) {
        if (gang && gang->GangId == keep) return gang;
      }
      if (page->End == 1) return nullptr;
      idx = page->LastIdx;
    }
    return nullptr;
  };
  const auto listed = findKeep();
  ASSERT_TRUE(listed) << "Bob's guild is on Ann's join list";
  EXPECT_EQ(listed->Name, "Twin Keep");
  EXPECT_EQ(listed->HeadName, "Bob2");
  EXPECT_EQ(listed->State, 0);

  // Her application waits on his list; withdrawn, it is gone.
  const auto applied = Ask<SC_GangAllJoinOne>(CS_GangApplyJoin{.GangId = keep, .Oper = 1});
  ASSERT_TRUE(applied && applied->Gang);
  EXPECT_EQ(applied->Gang->State, 1);
  const auto onBobsList = [](Player& bob) {
    return std::ranges::count_if(GuildApplicants(bob).Infos,
                                 [](const auto& entry) { return entry && entry->Name == "Ann"; });
  };
  EXPECT_EQ(onBobsList(server->CurrentPlayer()), 1);
  ASSERT_TRUE(Await(game::SendOperation(CS_GangApplyJoin{.GangId = keep, .Oper = 2})));
  EXPECT_EQ(onBobsList(server->CurrentPlayer()), 0);

  // Started again, Bob is only saved: Ann's application reaches his saved account.
  Await(Connection().Close());
  StartServer();
  LogIn();
  Frame(3);
  ASSERT_TRUE(findKeep()) << "a saved leader's guild is listed";
  ASSERT_TRUE(Ask<SC_GangAllJoinOne>(CS_GangApplyJoin{.GangId = keep, .Oper = 1}));
  const auto waiting = Ask<SC_GangMain>(CS_GangMain{});
  EXPECT_TRUE(!waiting || !waiting->Gang) << "an application is no membership";

  // Ann online, Bob signs in and admits her.
  Await(Connection().Close());
  StartServer();
  LogIn();
  Frame(3);
  Player& ann = server->CurrentPlayer();
  const int64_t annsGold = ann.Count(10);
  Player& bob = Bob();
  ASSERT_EQ(onBobsList(bob), 1) << "the application was kept in Bob's account";
  const int64_t annsId = ann.Data().Id;
  ASSERT_TRUE(server->Receive(New<CS_GangApplyOper>(CS_GangApplyOper{.PlayerId = annsId, .Oper = 2})));
  Frame(3);
  // A second admission finds no application.
  server->Receive(New<CS_GangApplyOper>(CS_GangApplyOper{.PlayerId = annsId, .Oper = 2}));
  Frame(3);

  const auto named = [](const auto& units, std::string_view name) {
    return std::ranges::count_if(units, [&](const auto& unit) { return unit && unit->Name == name; });
  };
  EXPECT_EQ(named(GuildMembers(bob).Units, "Ann"), 1) << "Ann is on Bob's member list once";
  EXPECT_EQ(onBobsList(bob), 0);
  const auto main = Ask<SC_GangMain>(CS_GangMain{});
  ASSERT_TRUE(main && main->Gang) << "Ann's own guild record";
  EXPECT_EQ(main->Gang->GangId, keep);
  EXPECT_EQ(main->Gang->Name, "Twin Keep");
  EXPECT_EQ(main->Gang->HeadName, "Bob2");
  EXPECT_EQ(main->Gang->UnitCurr, GuildMain(bob).Gang->UnitCurr);
  const auto units = Ask<SC_GangUnits>(CS_GangUnits{});
  ASSERT_TRUE(units);
  EXPECT_EQ(named(units->Units, "Ann"), 1);
  EXPECT_EQ(named(units->Units, "Bob2"), 1);
  EXPECT_EQ(units->Units.size(), GuildMembers(bob).Units.size());
  EXPECT_EQ(Ask<SC_GangMain>(CS_GangMain{})->Duty, 8) << "a member";
  const auto bobsCard = Ask<SC_GangUnitInfo>(CS_GangUnitInfo{.PlayerId = bob.Data().Id});
  ASSERT_TRUE(bobsCard && bobsCard->Usal);
  EXPECT_EQ(bobsCard->Usal->Name, "Bob2");
  EXPECT_EQ(bobsCard->HallLv, 5) << "his member card shows his own hall";
  EXPECT_EQ(ann.Data().GangId, keep);
  EXPECT_EQ(ann.Count(10), annsGold) << "joining costs nothing";

  // Leaving takes her off his list; admitted again and put out by him, she is out on her side too.
  ASSERT_TRUE(Await(game::SendOperation(CS_GangQuit{})));
  EXPECT_EQ(ann.Data().GangId, 0);
  EXPECT_EQ(named(GuildMembers(bob).Units, "Ann"), 0);
  EXPECT_EQ(GuildMain(bob).Gang->UnitCurr, std::ssize(GuildMembers(bob).Units));
  // The one-key application reaches his list as well.
  ASSERT_TRUE(Ask<SC_GangApplyFast>(CS_GangApplyFast{}));
  ASSERT_EQ(onBobsList(bob), 1);
  ASSERT_TRUE(server->Receive(New<CS_GangApplyOper>(CS_GangApplyOper{.PlayerId = annsId, .Oper = 2})));
  Frame(3);
  ASSERT_EQ(ann.Data().GangId, keep);
  ASSERT_TRUE(server->Receive(New<CS_GangKick>(CS_GangKick{.PlayerId = annsId})));
  Frame(3);
  EXPECT_EQ(named(GuildMembers(bob).Units, "Ann"), 0);
  EXPECT_EQ(ann.Data().GangId, 0);
  const auto after = Ask<SC_GangMain>(CS_GangMain{});
  EXPECT_TRUE(!after || !after->Gang) << "Ann is in no guild";

  // Applied, then gone to a guild that admits at once: his admission finds her taken, and she stays where she is.
  ASSERT_TRUE(Ask<SC_GangAllJoinOne>(CS_GangApplyJoin{.GangId = keep, .Oper = 1}));
  constexpr int64_t kOakAndEmber = 101;
  ASSERT_TRUE(Await(game::SendOperation(CS_GangApplyJoin{.GangId = kOakAndEmber, .Oper = 1})));
  ASSERT_EQ(ann.Data().GangId, kOakAndEmber);
  server->Receive(New<CS_GangApplyOper>(CS_GangApplyOper{.PlayerId = annsId, .Oper = 2}));
  Frame(3);
  EXPECT_EQ(ann.Data().GangId, kOakAndEmber);
  EXPECT_EQ(named(GuildMembers(bob).Units, "Ann"), 0);
  EXPECT_EQ(onBobsList(bob), 0);
}

TEST_F(TwoLordsTest, OneGuildBetweenTwoAccountsEachSeesWhatTheOtherDoesOnlineOrAfterHisNextLogIn) {
  Keep({SC_GangMain::kMsgId, SC_GangScienceOne::kMsgId, SC_GangActiveInfo::kMsgId});
  Player& ann = server->CurrentPlayer();
  Player& bob = Bob();
  const int64_t keep = FoundAndJoin(bob);
  ASSERT_EQ(ann.Data().GangId, keep);
  ASSERT_TRUE(Last<SC_GangActiveInfo>());
  EXPECT_EQ(Last<SC_GangActiveInfo>()->Duty, 8) << "a member";
  // The guild's windows send her to Bob's city where it stands: his member card, the minimap's guild cities.
  const auto card = Ask<SC_GangUnitInfo>(CS_GangUnitInfo{.PlayerId = bob.Data().Id});
  ASSERT_TRUE(card);
  EXPECT_EQ(std::pair(card->X, card->Y), std::pair(bob.Data().X, bob.Data().Y));
  const auto cities = Ask<SC_WorldGangInfo>(CS_WorldGangInfo{});
  ASSERT_TRUE(cities);
  EXPECT_TRUE(cities->Infos.Find([&](const auto& city) {
    return city && city->PlayerId == bob.Data().Id && city->X == bob.Data().X && city->Y == bob.Data().Y;
  })) << "Bob's city among the guild's on the minimap";

  // Bob's notice reaches Ann's client at once, and her guild's own page.
  ASSERT_TRUE(server->Receive(New<CS_GangModifyNotice>(CS_GangModifyNotice{.Notice = "Muster at dawn."})));
  Frame(3);
  ASSERT_TRUE(Last<SC_GangMain>() && Last<SC_GangMain>()->Gang);
  EXPECT_EQ(Last<SC_GangMain>()->Gang->Notice, "Muster at dawn.");
  EXPECT_EQ(Ask<SC_GangMain>(CS_GangMain{})->Gang->Notice, "Muster at dawn.");

  // A donation of each goes to the one science: Ann is told of Bob's as it comes.
  constexpr int32_t kFarming = 1;
  server->RunCommand("grant 13:5000");
  ann.Grant(13, 5000);
  ASSERT_TRUE(server->Receive(New<CS_GangScienceJx>(CS_GangScienceJx{.Id = kFarming, .Type = 1})));
  Frame(3);
  ASSERT_TRUE(Last<SC_GangScienceOne>() && Last<SC_GangScienceOne>()->Science);
  EXPECT_EQ(Last<SC_GangScienceOne>()->Science->CurrJifen, 100) << "Bob's donation, pushed to Ann";
  const auto mine = Ask<SC_GangScienceOne>(CS_GangScienceJx{.Id = kFarming, .Type = 1});
  ASSERT_TRUE(mine && mine->Science);
  EXPECT_EQ(mine->Science->CurrJifen, 200);
  EXPECT_EQ(mine->JxNum, 1) << "donations are each lord's own";

  // The fund is one purse; the log holds what both did.
  server->RunCommand("grant 21:300");
  EXPECT_EQ(GuildFund(ann), 300);
  EXPECT_EQ(GuildFund(bob), 300);
  const auto log = Ask<SC_GangHistory>(CS_GangHistory{.Idx = 0});
  ASSERT_TRUE(log);
  EXPECT_TRUE(std::ranges::any_of(log->History, [](const auto& line) {
    return line && line->Id == 20301 && !line->Parm.empty() && line->Parm[0] == "Ann";
  })) << "Ann's joining, in the log she reads";

  // Bob's research, begun as the leader, ends for Ann while Bob is away: his timer is not what ends it.
  ASSERT_TRUE(server->Receive(New<CS_GangScienceLearn>(CS_GangScienceLearn{.Id = kFarming})));
  Frame(3);
  ASSERT_TRUE(Last<SC_GangScienceOne>() && Last<SC_GangScienceOne>()->Science);
  EXPECT_GT(Last<SC_GangScienceOne>()->Science->EndTime, 0) << "the research that Bob began, pushed to Ann";
  Advance(std::chrono::seconds(601));
  const auto sciences = Ask<SC_GangScience>(CS_GangScience{});
  ASSERT_TRUE(sciences);
  const auto farming = sciences->Sciences.Find([](const auto& science) { return science && science->Id == kFarming; });
  ASSERT_TRUE(farming);
  EXPECT_EQ(farming->Lv, 1);
  EXPECT_EQ(farming->CurrJifen, 100) << "the level took its 100 points, once";
  EXPECT_EQ(farming->EndTime, 0);

  // Bob hands Ann the lead: she is told at once, and he is a member with no leader's right.
  ASSERT_TRUE(server->Receive(New<CS_GangLeaveWork>(CS_GangLeaveWork{.PlayerId = ann.Data().Id})));
  Frame(3);
  EXPECT_EQ(Last<SC_GangActiveInfo>()->Duty, 1);
  EXPECT_EQ(Last<SC_GangMain>()->Duty, 1);
  EXPECT_EQ(Last<SC_GangMain>()->Gang->HeadName, "Ann");
  EXPECT_EQ(GuildMain(bob).Duty, 8);
  EXPECT_EQ(GuildMain(bob).Gang->HeadName, "Ann");
  server->Receive(New<CS_GangModifyNotice>(CS_GangModifyNotice{.Notice = "Bob's word."}));
  EXPECT_EQ(GuildMain(bob).Gang->Notice, "Muster at dawn.") << "Bob no longer holds the notice's right";
  ASSERT_TRUE(Await(game::SendOperation(CS_GangModifyNotice{.Notice = "Ann's word."})));
  EXPECT_EQ(GuildMain(bob).Gang->Notice, "Ann's word.");

  // Started again, both are saved: Bob donates while Ann is away, and her next log-in shows it.
  Await(Connection().Close());
  StartServer();
  Bob();
  ASSERT_TRUE(server->Receive(New<CS_GangScienceJx>(CS_GangScienceJx{.Id = kFarming, .Type = 1})));
  StartServer();
  LogIn();
  Frame(3);
  const auto main = Ask<SC_GangMain>(CS_GangMain{});
  ASSERT_TRUE(main && main->Gang);
  EXPECT_EQ(main->Gang->Notice, "Ann's word.");
  EXPECT_EQ(main->Duty, 1);
  EXPECT_EQ(main->Gang->UnitCurr, 6) << "Bob, Ann and the four who came with the founding";
  const auto later = Ask<SC_GangScience>(CS_GangScience{});
  ASSERT_TRUE(later);
  const auto again = later->Sciences.Find([](const auto& science) { return science && science->Id == kFarming; });
  ASSERT_TRUE(again);
  EXPECT_EQ(again->CurrJifen, 200);
  EXPECT_EQ(GuildFund(server->CurrentPlayer()), 300);
}

// Bob raises his hall and calls the guild's help: Ann, online, sees one more call in her help count, and her help
// window lists his call as it is (his Town Hall, its next level), where no call names him that he did not make. Her
// help speeds his upgrade and leaves her list; a second help of it is refused.
TEST_F(TwoLordsTest, AnAccountsCallForHelpIsHisOwnInTheMatesWindowAndTheirHelpSpeedsHisUpgrade) {
  Keep({SC_GangHelpSize::kMsgId});
  constexpr int32_t kTownHall = 101;
  Player& bob = Bob();
  ASSERT_GT(FoundAndJoin(bob), 0);
  const auto callsOfBob = [&] {
    const auto help = Ask<SC_GangHelpInfo>(CS_GangHelpInfo{});
    List<Ptr<GangHelpBeInfo>> calls;
    for (const auto& call : help ? help->OtherInfo : List<Ptr<GangHelpBeInfo>>{}) {
      if (call->PlayerId == bob.Data().Id) calls.push_back(call);
    }
    return calls;
  };
  EXPECT_TRUE(callsOfBob().empty()) << "Bob has called for nothing";

  server->RunCommand("buildlv 0 8");
  server->RunCommand("grant 13:100000000,14:100000000,15:100000000,16:100000000");
  ASSERT_TRUE(server->Receive(New<CS_BuildingUpgrade>(CS_BuildingUpgrade{.Id = kTownHall, .Mode = 1})));
  const auto hall =
      bob.State<SC_TerritoryInfo>().BuildingData.Find([](const auto& each) { return each->Id == kTownHall; });
  ASSERT_TRUE(hall && hall->State.Contains(BuildingState::BdstUpgrade));
  const int before = std::ranges::count(pushed, SC_GangHelpSize::kMsgId);
  const int shown = Last<SC_GangHelpSize>() ? Last<SC_GangHelpSize>()->Num : 0;
  ASSERT_TRUE(server->Receive(New<CS_BuildGangHelp>(CS_BuildGangHelp{.Postion = kTownHall})));
  Frame(3);
  ASSERT_GT(std::ranges::count(pushed, SC_GangHelpSize::kMsgId), before) << "Ann is told of his call";
  EXPECT_EQ(Last<SC_GangHelpSize>()->Num, shown + 1);
  const auto calls = callsOfBob();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0]->Id, kTownHall);
  EXPECT_EQ(calls[0]->Level, hall->Level + 1);
  EXPECT_EQ(calls[0]->Name, "Town Hall");
  EXPECT_EQ(calls[0]->PlayerName, "Bob2");

  const int64_t end = hall->NeedTime;
  ASSERT_TRUE(
      Await(game::SendOperation(CS_GangHelp{.Oper = 3, .PlayerId = bob.Data().Id, .Type = 1, .Id = kTownHall})));
  EXPECT_LT(hall->NeedTime, end) << "his upgrade is sped";
  EXPECT_TRUE(callsOfBob().empty()) << "helped once by her";
  EXPECT_FALSE(
      Await(game::SendOperation(CS_GangHelp{.Oper = 3, .PlayerId = bob.Data().Id, .Type = 1, .Id = kTownHall})));
}

TEST_F(TwoLordsTest, AnOlderSaveInWhichEachKeptACopyLoadsIntoTheOneGuild) {
  Player& ann = server->CurrentPlayer();
  Player& bob = Bob();
  const int64_t keep = FoundAndJoin(bob);
  ASSERT_EQ(ann.Data().GangId, keep);
  const SC_GangMain main = GuildMain(bob);
  const SC_GangUnits units = GuildMembers(bob);
  // As an older stand-in kept it: each account with its own copy, which went apart after the admission.
  const auto copyInto = [&](Player& lord, int32_t duty, std::string notice, int32_t points, std::string line) {
    const int64_t id = lord.Data().GangId;
    lord.Data().GangId = 0;  // his copies, not the guild's
    lord.State<SC_GangMain>() = main;
    lord.State<SC_GangMain>().Gang = New<GangBaseInfo>(*main.Gang);
    lord.State<SC_GangMain>().Gang->Notice = std::move(notice);
    lord.State<SC_GangMain>().Duty = duty;
    lord.State<SC_GangUnits>() = units;
    lord.State<SC_GangScience>().Sciences = {New<GangScience>(GangScience{.Id = 2, .CurrJifen = points})};
    lord.State<SC_GangHistory>().History = {
        New<GangHistory>(GangHistory{.Id = 20306, .Time = Now() + points, .Parm = {std::move(line)}})};
    lord.Data().GangId = id;
  };
  copyInto(bob, 1, "Bob's copy.", 300, "Bob's line");
  copyInto(ann, 8, "Ann's copy.", 100, "Ann's line");
  Await(Connection().Close());
  StartServer();
  // The record kept so far goes, as if it had never been written.
  std::filesystem::remove_all(Folder() / "accounts" / "shared");
  StartServer();
  LogIn();
  Frame(3);
  const auto loaded = Ask<SC_GangMain>(CS_GangMain{});
  ASSERT_TRUE(loaded && loaded->Gang) << "Ann is still in the guild";
  EXPECT_EQ(loaded->Gang->Notice, "Bob's copy.") << "the leader's copy holds the guild's data";
  EXPECT_EQ(loaded->Duty, 8);
  const auto log = Ask<SC_GangHistory>(CS_GangHistory{.Idx = 0});
  ASSERT_TRUE(log);
  const auto hasLine = [&](std::string_view text) {
    return std::ranges::any_of(log->History,
                               [&](const auto& line) { return line && !line->Parm.empty() && line->Parm[0] == text; });
  };
  EXPECT_TRUE(hasLine("Bob's line"));
  EXPECT_TRUE(hasLine("Ann's line"));
  const auto sciences = Ask<SC_GangScience>(CS_GangScience{});
  ASSERT_TRUE(sciences);
  const auto kept = sciences->Sciences.Find([](const auto& science) { return science && science->Id == 2; });
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->CurrJifen, 300) << "the science as far as either copy had it";
  Player& bobAgain = Bob();
  EXPECT_EQ(GuildMain(bobAgain).Duty, 1);
  EXPECT_EQ(GuildMain(bobAgain).Gang->Notice, "Bob's copy.");
  EXPECT_EQ(bobAgain.State<SC_GangMain>().Gang, nullptr) << "his own copy went into the guild";
}

// A guild whose leader's older file still keeps it (no record of the guild written yet) is on another lord's join list
// as that copy stands, and the list's look moves nothing: his copy goes into the guild's record at his own log-in.
TEST_F(TwoLordsTest, TheJoinListReadsAGuildThatAnOlderFileKeepsInItsLeadersAccount) {
  Player& bob = Bob();
  ASSERT_TRUE(FoundTwinKeep());
  const int64_t keep = bob.Data().GangId;
  const SC_GangMain main = GuildMain(bob);
  const SC_GangUnits units = GuildMembers(bob);
  bob.Data().GangId = 0;  // his copies, not the guild's
  bob.State<SC_GangMain>() = main;
  bob.State<SC_GangUnits>() = units;
  bob.State<SC_GangJoinLimit>() = {.Level = 1, .NoticeSide = "Brothers in arms."};
  bob.Data().GangId = keep;
  StartServer();
  std::filesystem::remove_all(Folder() / "accounts" / "shared");
  StartServer();
  LogIn();
  Frame(3);

  // Every page of the list, each judged, to Bob's guild.
  const auto listed = [&]() -> Ptr<GangBaseSideInfo> {
    for (int idx = 0, pages = 0; pages < 20; ++pages) {
      server->Judge(CS_GangAllJoin::kMsgId, "the join list");
      const auto page = Ask<SC_GangAllJoin>(CS_GangAllJoin{.Idx = idx});
      EXPECT_THAT(server->TakeJudged(), testing::IsEmpty());
      if (!page) return nullptr;
      if (const auto gang = page->Gangs.Find([&](const auto& gang) { return gang && gang->GangId == keep; }))
        return gang;
      if (page->End == 1) return nullptr;
      idx = page->LastIdx;
    }
    return nullptr;
  };
  const auto fromHisCopy = listed();
  ASSERT_TRUE(fromHisCopy) << "Bob's guild is listed";
  EXPECT_EQ(fromHisCopy->HeadName, "Bob2");
  EXPECT_EQ(fromHisCopy->NoticeSide, "Brothers in arms.");

  Player& bobAgain = Bob();
  EXPECT_EQ(bobAgain.State<SC_GangMain>().Gang, nullptr) << "his copy went into the guild at his log-in";
  LogIn();
  Frame(3);
  EXPECT_TRUE(listed()) << "listed from the guild's record";
}

TEST_F(TwoLordsTest, AWorldLineReachesAnAccountThatIsOnlySavedAtHisNextLogIn) {
  Await(Connection().Close());
  StartServer();
  Bob();
  server->RunCommand("buildlv 1001 5");
  ASSERT_TRUE(
      server->Receive(New<CS_PlayerChat>(CS_PlayerChat{.Msg = "Anyone awake?", .Chanel = ChatChanel::WorldChanel})));
  StartServer();
  LogIn();
  Frame(3);
  const auto& history = server->CurrentPlayer().State<SC_ChatMsgRecord>().Msg;
  EXPECT_EQ(std::ranges::count_if(history,
                                  [](const auto& line) {
                                    return line && line->Msg == "Anyone awake?" && line->Player &&
                                           line->Player->Name == "Bob2";
                                  }),
            1);
}

// A line on the guild's channel reaches the other account in the guild.
TEST_F(TwoLordsTest, ALineOnTheGuildsChannelReachesTheOtherMember) {
  Player& ann = server->CurrentPlayer();
  const auto heard = [](Player& lord, std::string_view text) {
    return std::ranges::count_if(lord.State<SC_ChatMsgRecord>().Msg, [&](const auto& line) {
      return line && line->Msg == text && line->Chanel == ChatChanel::GangChanel;
    });
  };
  Player& bob = Bob();
  ASSERT_GT(FoundAndJoin(bob), 0);
  ASSERT_TRUE(
      server->Receive(New<CS_PlayerChat>(CS_PlayerChat{.Msg = "Muster at dawn.", .Chanel = ChatChanel::GangChanel})));
  Frame(3);
  EXPECT_EQ(heard(ann, "Muster at dawn."), 1);
  EXPECT_EQ(heard(bob, "Muster at dawn."), 1) << "his own line, once";
}

TEST_F(TwoLordsTest, TheOtherAccountsCityStandsOnTheMapAndItsScoutingTellsBothSides) {
  Player& ann = server->CurrentPlayer();
  Player& bob = Bob();
  server->RunCommand("grant 13:7777");
  bob.Data().GangName = "Bob's Band";
  const int64_t bobId = bob.Data().Id;
  const auto bobsCity = [&](const char* when) -> Ptr<SC_ViewMoveOne> {
    const auto view =
        Ask<SC_ViewMove>(CS_ViewMove{.Oper = ViewMoveOper::OperMove, .Posx = bob.Data().X, .Posy = bob.Data().Y});
    EXPECT_TRUE(view) << when;
    if (!view) return nullptr;
    const auto city = view->Infos.Find([&](const auto& one) { return one && one->Id == bobId; });
    EXPECT_TRUE(city) << "Bob's city is on Ann's map, " << when;
    if (!city) return nullptr;
    EXPECT_EQ(city->SceneType, 10) << when;
    EXPECT_EQ(city->X, bob.Data().X) << when;
    EXPECT_EQ(city->Y, bob.Data().Y) << when;
    EXPECT_EQ(city->Name, "Bob2") << when;
    EXPECT_EQ(city->Level, bob.Data().PlayerLevel) << when;
    EXPECT_TRUE(city->Player && city->Player->GangName == "Bob's Band") << when;
    return city;
  };
  ASSERT_TRUE(bobsCity("Bob online"));

  // Ann scouts it: she pays once, her report reads Bob's own stores, and Bob is told.
  const auto offer = Ask<SC_SpyOn>(CS_SpyOn{.SceneType = 10, .Id = bobId});
  ASSERT_TRUE(offer);
  EXPECT_EQ(offer->TargetName, "Bob2");
  EXPECT_EQ(offer->PosX, bob.Data().X);
  const auto card = Ask<SC_CheckPlayerInfo>(CS_CheckPlayerInfo{.SceneType = 10, .Id = bobId});
  ASSERT_TRUE(card);
  EXPECT_EQ(offer->IconName, card->Icon) << "his own portrait, as his card shows it";
  ann.Grant(13, 10000);
  ann.Grant(12, 10000);
  const int64_t food = ann.Count(13), copper = ann.Count(12), bobsFood = bob.Count(13);
  ASSERT_TRUE(Await(game::SendOperation(CS_SpyOnEnter{.SceneType = 10, .Id = bobId})));
  EXPECT_EQ(ann.Count(13), food - 500);
  EXPECT_EQ(ann.Count(12), copper - 200);
  engine::Clock::Advance(std::chrono::seconds(offer->Time + 5));
  Frame(3);
  const auto reports = [](Player& lord, int type) {
    List<Ptr<SpecialMail>> found;
    for (const auto& mail : lord.State<SC_MailList>().Mails) {
      if (mail->MailType != MailType::Report) continue;
      const auto special = SpecialMail::Parser.ParseFrom(mail->Special);
      if (special && special->Type == type) found.push_back(special);
    }
    return found;
  };
  const auto scouted = reports(ann, static_cast<int>(SpecialMailType::Zhencha));
  ASSERT_EQ(scouted.size(), 1u);
  ASSERT_TRUE(scouted[0]->Zhencha);
  EXPECT_EQ(scouted[0]->Zhencha->TarName, "Bob2");
  EXPECT_EQ(scouted[0]->Zhencha->GangName, "Bob's Band");
  EXPECT_EQ(scouted[0]->Zhencha->Food, bobsFood);
  EXPECT_EQ(scouted[0]->Zhencha->Head, card->Icon);
  EXPECT_EQ(bob.Count(13), bobsFood) << "scouting takes nothing of Bob's";
  const auto told = reports(bob, static_cast<int>(SpecialMailType::BeiZhencha));
  ASSERT_EQ(told.size(), 1u) << "Bob is told, once";
  ASSERT_TRUE(told[0]->Bezhencha);
  EXPECT_EQ(told[0]->Bezhencha->TarName, "Ann");
  EXPECT_EQ(told[0]->Bezhencha->Posx, ann.Data().X);

  // Bob moves his city: Ann's map shows it at its new place, and nothing at the old.
  const int fromX = bob.Data().X, fromY = bob.Data().Y;
  server->RunCommand("grant 10:100000");
  for (int step = 1; step <= 40 && bob.Data().X == fromX && bob.Data().Y == fromY; ++step) {
    server->Receive(New<CS_Migrate>(CS_Migrate{.Posx = fromX + step % 8 + 4, .Posy = fromY + step / 8 + 4}));
  }
  ASSERT_NE(std::pair(bob.Data().X, bob.Data().Y), std::pair(fromX, fromY)) << "Bob's city moved";
  const auto old = Ask<SC_ViewMove>(CS_ViewMove{.Oper = ViewMoveOper::OperMove, .Posx = fromX, .Posy = fromY});
  ASSERT_TRUE(old);
  const auto there = old->Infos.Find([&](const auto& one) { return one && one->Id == bobId; });
  ASSERT_TRUE(there) << "the view around his old place reaches his new one";
  EXPECT_EQ(std::pair(there->X, there->Y), std::pair(bob.Data().X, bob.Data().Y));
  EXPECT_FALSE(old->Infos.Find([&](const auto& one) { return one && one->X == fromX && one->Y == fromY; }))
      << "nothing stands where his city stood";

  // Started again, Bob is only saved: his city still stands on Ann's map.
  const int bobX = bob.Data().X, bobY = bob.Data().Y;
  Await(Connection().Close());
  StartServer();
  LogIn();
  Frame(3);
  const auto view = Ask<SC_ViewMove>(CS_ViewMove{.Oper = ViewMoveOper::OperMove, .Posx = bobX, .Posy = bobY});
  ASSERT_TRUE(view);
  const auto saved = view->Infos.Find([&](const auto& one) { return one && one->Id == bobId; });
  ASSERT_TRUE(saved) << "Bob's city, Bob saved";
  EXPECT_EQ(saved->Name, "Bob2");
  EXPECT_EQ(std::pair(saved->X, saved->Y), std::pair(bobX, bobY));
  EXPECT_EQ(server->CurrentPlayer().Data().Name, "Ann");
}

// ---- An attack between two accounts: a battle against the city's armies at home, a report on each side, the goods
// carried off once, and each side's wounded in its own hospital.

class TwoLordsAttackTest : public TwoLordsTest {
 protected:
  static constexpr int kSwordsman = 1001, kHero = 10027, kOtherHero = 10072;

  // The lord's first army as the formation screen saves it, for the lord who is current.
  static CS_ArmyConf Army(int soldiers) {
    return CS_ArmyConf{.TeamId = 1,
                       .ArmyConf = {New<GroupInfo>(
                           GroupInfo{.Pos = 2003, .HeroId = kHero, .SoldId = kSwordsman, .SoldNum = soldiers})}};
  }
  static int InArmy(Player& lord) {
    const auto army = lord.State<SC_ArmyInfo>().ArmyAll.Find([](const auto& team) { return team->TeamId == 1; });
    int soldiers = 0;
    for (const auto& group : army ? army->ArmyInfo : List<Ptr<GroupInfo>>{}) soldiers += group->SoldNum;
    return soldiers;
  }
  static int Wounded(Player& lord) {
    int soldiers = 0;
    for (const auto& bean : lord.State<SC_SoldInfo>().SoldInjured) soldiers += bean->SoldNum;
    return soldiers;
  }
  static int64_t Stores(Player& lord) {
    int64_t all = 0;
    for (int item = 13; item <= 16; ++item) all += lord.Count(item);
    return all;
  }
  // The lord's battle reports of the city fight, with their mails.
  static List<std::pair<Ptr<MailInfo>, Ptr<FightMailInfo>>> CityReports(Player& lord) {
    List<std::pair<Ptr<MailInfo>, Ptr<FightMailInfo>>> found;
    for (const auto& mail : lord.State<SC_MailList>().Mails) {
      if (mail->MailType != MailType::Fight) continue;
      const auto special = SpecialMail::Parser.ParseFrom(mail->Special);
      if (special && special->FightMailInfo && special->FightMailInfo->ScType / 1000 == 10)
        found.push_back({mail, special->FightMailInfo});
    }
    return found;
  }
  // The goods of a report's line, "13#500;14#-20", summed.
  static int64_t Listed(const std::string& items) {
    int64_t all = 0;
    for (const auto& pair : game::Split(items, ';')) {
      const auto parts = game::Split(pair, '#');
      if (parts.size() == 2) all += game::ParseInt(parts[1]);
    }
    return all;
  }
  Ptr<SC_PushArmyOne> Attack(Player& bob) {
    return Ask<SC_PushArmyOne>(CS_GotoBattle{.Posx = bob.Data().X,
                                             .Posy = bob.Data().Y,
                                             .SceneType = 10,
                                             .Id = bob.Data().Id,
                                             .ArmyId = 1,
                                             .GotoType = static_cast<int>(GotoType::GotoAtt)});
  }
  void Pass(std::chrono::milliseconds span) {
    for (auto left = span; left > std::chrono::milliseconds(0); left -= std::chrono::seconds(20)) {
      engine::Clock::Advance(std::min<std::chrono::milliseconds>(left, std::chrono::seconds(20)));
      Frame(2);
    }
  }
};

TEST_F(TwoLordsAttackTest, AnAttackOnTheOtherAccountsCityIsABattleThatBothAreToldOfAndItsGoodsMoveOnce) {
  Player& ann = server->CurrentPlayer();
  server->RunCommand("addsold 5000");
  ASSERT_TRUE(Await(game::SendOperation(Army(300))));
  Player& bob = Bob();
  server->RunCommand("addsold 2000");
  ASSERT_TRUE(server->Receive(New<CS_ArmyConf>(Army(60))));
  server->RunCommand("grant 13:600000");
  server->RunCommand("grant 14:260000");
  ASSERT_EQ(InArmy(bob), 60);
  const int64_t protectedFood = bob.Resource(13).Capacity;
  ASSERT_GT(protectedFood, 0) << "the warehouse window shows a protected amount";
  const int64_t annsStores = Stores(ann), bobsStores = Stores(bob);
  const int bobsWounded = Wounded(bob), annsWounded = Wounded(ann);

  const auto march = Attack(bob);
  ASSERT_TRUE(march) << "the attack marches";
  EXPECT_EQ(march->TroopType, static_cast<int>(TroopType::ToPlayer));
  Pass(std::chrono::milliseconds(march->AllTime) + std::chrono::seconds(2));

  // At his city: one battle, and one report on each side.
  const auto mine = CityReports(ann);
  const auto his = CityReports(bob);
  ASSERT_EQ(mine.size(), 1u) << "Ann's report";
  ASSERT_EQ(his.size(), 1u) << "Bob's report";
  const auto& [myMail, myFight] = mine[0];
  const auto& [hisMail, hisFight] = his[0];
  EXPECT_EQ(myMail->Title, "Victory at Bob2's city");
  EXPECT_EQ(hisMail->Title, "Your city was attacked by Ann");
  ASSERT_EQ(myFight->Infos.size(), 2u);
  EXPECT_EQ(myFight->Infos[0]->Name, "Ann");
  EXPECT_EQ(myFight->Infos[0]->AttOrdef, 1);
  EXPECT_TRUE(myFight->Infos[0]->Win);
  EXPECT_EQ(myFight->Infos[1]->Name, "Bob2");
  EXPECT_EQ(hisFight->Infos[0]->Name, "Bob2");
  EXPECT_EQ(hisFight->Infos[0]->AttOrdef, 0) << "he defended";
  EXPECT_FALSE(hisFight->Infos[0]->Win);
  EXPECT_EQ(std::pair(hisFight->Posx, hisFight->Posy), std::pair(bob.Data().X, bob.Data().Y));
  EXPECT_EQ(hisFight->AllSold, 60) << "his army at home defended the city";
  EXPECT_EQ(myFight->OtherAllSold, 60);

  // His losses: his army goes on without them, the wounded in his hospital; hers in hers.
  const int hisTaken = hisFight->HurtSold + hisFight->DieSold;
  EXPECT_GT(hisTaken, 0) << "the battle cost the defenders";
  EXPECT_EQ(InArmy(bob), 60 - hisTaken);
  EXPECT_EQ(Wounded(bob), bobsWounded + hisFight->HurtSold);
  EXPECT_EQ(InArmy(ann), 300 - myFight->HurtSold - myFight->DieSold);
  EXPECT_EQ(Wounded(ann), annsWounded + myFight->HurtSold);

  // The goods: taken from his stores at once, beyond what his warehouse protects; on her way home they are not hers.
  const int64_t carried = Listed(myMail->Items);
  EXPECT_GT(carried, 0);
  EXPECT_EQ(Listed(hisMail->Items), -carried) << "his report lists what he lost";
  EXPECT_EQ(myMail->Receive, 1) << "her report offers nothing to collect";
  EXPECT_EQ(Stores(bob), bobsStores - carried);
  EXPECT_GE(bob.Count(13), protectedFood);
  EXPECT_EQ(Stores(ann), annsStores);
  Await(game::SendOperation(CS_MailReceive{.MailIds = {myMail->Eid}}));
  EXPECT_EQ(Stores(ann), annsStores) << "collecting the report pays nothing";

  // A stop and start of the stand-in on the way home keeps the load; home, it is hers, once.
  Await(Connection().Close());
  StartServer();
  LogIn();
  Frame(3);
  Player& annAgain = server->CurrentPlayer();
  Pass(std::chrono::minutes(10));
  EXPECT_EQ(Stores(annAgain), annsStores + carried);
  EXPECT_FALSE(ArmyAway(annAgain, 1)) << "the army is home";
  Pass(std::chrono::minutes(10));
  EXPECT_EQ(Stores(annAgain), annsStores + carried) << "paid once";
  Player& bobAgain = Bob();
  EXPECT_EQ(Stores(bobAgain), bobsStores - carried);
  EXPECT_EQ(CityReports(bobAgain).size(), 1u) << "his report was kept";
}

// A stand-in lord's city, offered Attack by its tile's ring, fights back as an account's does: his card's army meets
// the attack in a battle, the report shows both sides, the attacker's losses leave her army, and a won attack brings
// home what the army carries from his stores, which a scout then finds the less by.
TEST_F(TwoLordsAttackTest, AStandInLordsCityFightsBackWithHisCardsArmyAndPaysWhatIsCarriedOff) {
  Player& ann = server->CurrentPlayer();
  constexpr int kTopLevel = 100, kLeads = 500 + 50 * kTopLevel;
  server->RunCommand("addsold " + std::to_string(3 * kLeads));
  CS_ArmyConf army{.TeamId = 1};
  int pos = 1001;
  for (const int hero : {10027, 10054, 10072}) {
    server->RunCommand("herogrow " + std::to_string(hero) + " " + std::to_string(kTopLevel));
    army.ArmyConf.push_back(
        New<GroupInfo>(GroupInfo{.Pos = pos, .HeroId = hero, .SoldId = kSwordsman, .SoldNum = kLeads}));
    pos += 3;
  }
  ASSERT_TRUE(Await(game::SendOperation(army)));
  const auto view =
      Ask<SC_ViewMove>(CS_ViewMove{.Oper = ViewMoveOper::OperMove, .Posx = ann.Data().X, .Posy = ann.Data().Y});
  ASSERT_TRUE(view);
  const auto city = view->Infos.Find([](const auto& one) { return one && StandInLordOf(one->Id).has_value(); });
  ASSERT_TRUE(city) << "a stand-in lord's city near hers";
  const StandInLord lord = *StandInLordOf(city->Id);
  for (int item = 13; item <= 16; ++item) server->RunCommand(fmt::format("set {} 1000", item));
  const int64_t stores = Stores(ann);
  const auto scouted = [&]() -> Ptr<SpecialMailZhencha> {
    const auto offer = Ask<SC_SpyOn>(CS_SpyOn{.SceneType = 10, .Id = city->Id});
    ann.Grant(13, 10000);
    ann.Grant(12, 10000);
    if (!offer || !Await(game::SendOperation(CS_SpyOnEnter{.SceneType = 10, .Id = city->Id}))) return nullptr;
    Pass(std::chrono::seconds(offer->Time + 5));
    Ptr<SpecialMailZhencha> last;
    for (const auto& mail : ann.State<SC_MailList>().Mails) {
      const auto special = mail->MailType == MailType::Report ? SpecialMail::Parser.ParseFrom(mail->Special) : nullptr;
      if (special && special->Type == static_cast<int>(SpecialMailType::Zhencha) && special->Zhencha && !last)
        last = special->Zhencha;
    }
    return last;
  };

  const auto march = Ask<SC_PushArmyOne>(CS_GotoBattle{.Posx = city->X,
                                                       .Posy = city->Y,
                                                       .SceneType = 10,
                                                       .Id = city->Id,
                                                       .ArmyId = 1,
                                                       .GotoType = static_cast<int>(GotoType::GotoAtt)});
  ASSERT_TRUE(march) << "the attack marches";
  Pass(std::chrono::milliseconds(march->AllTime) + std::chrono::seconds(2));
  const auto reports = CityReports(ann);
  ASSERT_EQ(reports.size(), 1u) << "one battle, and its report";
  const auto& [mail, fight] = reports[0];
  ASSERT_EQ(fight->Infos.size(), 2u);
  EXPECT_EQ(fight->Infos[1]->Name, lord.name);
  EXPECT_EQ(fight->Infos[1]->AttOrdef, 0) << "he defended";
  EXPECT_EQ(fight->Infos[1]->Power, lord.power) << "with his card's power";
  EXPECT_GT(fight->OtherAllSold, 0) << "his army fought";
  EXPECT_GT(fight->OtherDieSold, 0) << "and the battle cost it";
  const int taken = fight->HurtSold + fight->DieSold;
  EXPECT_GT(taken, 0) << "the battle cost her";
  EXPECT_EQ(InArmy(ann), 3 * kLeads - taken);
  ASSERT_TRUE(fight->Infos[0]->Win) << "three heroes at their top level beat a lord of the map";
  EXPECT_EQ(mail->Title, "Victory at " + lord.name + "'s city");
  const int64_t carried = Listed(mail->Items);
  EXPECT_GT(carried, 0) << "the army carries off his goods";
  EXPECT_EQ(Stores(ann), stores) << "on the way home they are not hers";
  Pass(std::chrono::minutes(10));
  EXPECT_FALSE(ArmyAway(ann, 1)) << "the army is home";
  EXPECT_EQ(Stores(ann), stores + carried) << "home, they are";

  // A scout finds his stores the less by what was carried off, the same day.
  const auto report = scouted();
  ASSERT_TRUE(report);
  EXPECT_EQ(int64_t{report->Food} + report->Wood + report->Stone + report->Iron + 500,
            4 * 25'000 * std::max(1, lord.cityLevel) - carried + 500);
  EXPECT_EQ(report->TarName, lord.name);
}

TEST_F(TwoLordsAttackTest, AShieldedCityIsNotAttackedAndAGuildMatesCityIsReinforcedNotAttacked) {
  Keep({SC_PushArmyOne::kMsgId});
  Player& ann = server->CurrentPlayer();
  server->RunCommand("addsold 2000");
  ASSERT_TRUE(Await(game::SendOperation(Army(300))));
  Player& bob = Bob();
  // Under his protection: the map shows the shield, and the attack is refused with nothing sent.
  server->RunCommand("commonbuff 1013 3600");
  const auto view =
      Ask<SC_ViewMove>(CS_ViewMove{.Oper = ViewMoveOper::OperMove, .Posx = bob.Data().X, .Posy = bob.Data().Y});
  ASSERT_TRUE(view);
  const auto city = view->Infos.Find([&](const auto& one) { return one && one->Id == bob.Data().Id; });
  ASSERT_TRUE(city);
  EXPECT_EQ(city->ProState, 1);
  EXPECT_FALSE(Attack(bob));
  const int64_t food = ann.Count(13);
  ann.Grant(12, 1000);
  ann.Grant(13, 1000);
  ServerConnector::SendToGameSvr(CS_SpyOnEnter{.SceneType = 10, .Id = bob.Data().Id});
  Frame(3);
  EXPECT_EQ(ann.Count(13), food + 1000) << "no scouts go to a shielded city";
  EXPECT_EQ(InArmy(ann), 300);
  EXPECT_TRUE(CityReports(bob).empty());

  // Shielded while her army marches on it: at his city it turns home with nothing fought or taken.
  server->RunCommand("commonbuff 1013 0");
  const int64_t bobsFood = bob.Count(13);
  const auto march = Attack(bob);
  ASSERT_TRUE(march);
  server->RunCommand("commonbuff 1013 3600");
  Pass(std::chrono::milliseconds(march->AllTime) * 2 + std::chrono::seconds(5));
  EXPECT_FALSE(ArmyAway(ann, 1));
  EXPECT_TRUE(CityReports(bob).empty() && CityReports(ann).empty());
  EXPECT_EQ(InArmy(ann), 300);
  EXPECT_EQ(bob.Count(13), bobsFood);

  // In one guild, her army reinforces his city and stays until called back; an attack on it is refused.
  server->RunCommand("commonbuff 1013 0");
  ASSERT_GT(FoundAndJoin(bob), 0);
  EXPECT_FALSE(Attack(bob)) << "a guild mate's city is not attacked";
  const auto help = Ask<SC_PushArmyOne>(CS_GotoBattle{.Posx = bob.Data().X,
                                                      .Posy = bob.Data().Y,
                                                      .SceneType = 10,
                                                      .Id = bob.Data().Id,
                                                      .ArmyId = 1,
                                                      .GotoType = static_cast<int>(GotoType::GotoPy)});
  ASSERT_TRUE(help);
  Pass(std::chrono::milliseconds(help->AllTime) + std::chrono::seconds(2));
  const auto line = Last<SC_PushArmyOne>();
  ASSERT_TRUE(line && line->ArmyId == 1);
  EXPECT_EQ(line->State, static_cast<int>(ArmyState::Help)) << "it stays at his city";
  EXPECT_TRUE(CityReports(bob).empty() && CityReports(ann).empty()) << "no battle";
  ServerConnector::SendToGameSvr(CS_ArmyRecall{.ArmyId = 1});
  Frame(3);
  Pass(std::chrono::minutes(10));
  EXPECT_EQ(InArmy(ann), 300) << "back whole";
}

TEST_F(TwoLordsAttackTest, TheWallsGarrisonDefendsTheCityWithTheArmiesAtHome) {
  server->RunCommand("addsold 1000");
  ASSERT_TRUE(Await(game::SendOperation(Army(300))));
  Player& bob = Bob();
  server->RunCommand("addsold 1000");
  ASSERT_TRUE(server->Receive(New<CS_ArmyConf>(Army(60))));
  ASSERT_TRUE(server->Receive(New<CS_WallArmyConf>(CS_WallArmyConf{
      .TeamId = 11,
      .ArmyConf = {
          New<GroupInfo>(GroupInfo{.Pos = 2003, .HeroId = kOtherHero, .SoldId = kSwordsman, .SoldNum = 5})}})));
  const auto march = Attack(bob);
  ASSERT_TRUE(march);
  Pass(std::chrono::milliseconds(march->AllTime) + std::chrono::seconds(2));
  const auto his = CityReports(bob);
  ASSERT_EQ(his.size(), 1u);
  const auto& fight = *his[0].second;
  EXPECT_EQ(fight.AllSold, 65) << "the garrison and the army at home";
  ASSERT_EQ(fight.ArmyFightInfo.size(), 1u);
  EXPECT_EQ(fight.ArmyFightInfo[0]->SquareInfoOne.size(), 2u);
  const auto garrison = bob.State<SC_WallArmyInfo>().ArmyWall.Find([](const auto& team) { return team->TeamId == 11; });
  ASSERT_TRUE(garrison && garrison->ArmyInfo.size() == 1u);
  EXPECT_EQ(InArmy(bob) + garrison->ArmyInfo[0]->SoldNum, 65 - fight.HurtSold - fight.DieSold)
      << "each goes on without its casualties";
}

// Both accounts hold the same hero: at his city each leads his own, the reports and the replay name the same heroes,
// and only the attacker's hero learns from the fight, on her account; his report shows nothing learnt, whatever his
// own last battle gave him.
TEST_F(TwoLordsAttackTest, EachSideFightsWithItsOwnHeroesAndOnlyTheAttackersLearnFromIt) {
  Player& ann = server->CurrentPlayer();
  server->RunCommand("addsold 1000");
  ASSERT_TRUE(Await(game::SendOperation(Army(300))));
  Player& bob = Bob();
  server->RunCommand("addsold 1000");
  ASSERT_TRUE(server->Receive(New<CS_ArmyConf>(Army(60))));
  // His wall's garrison is led by a hero that she holds too and did not send.
  ASSERT_TRUE(server->Receive(New<CS_WallArmyConf>(CS_WallArmyConf{
      .TeamId = 11,
      .ArmyConf = {
          New<GroupInfo>(GroupInfo{.Pos = 2003, .HeroId = kOtherHero, .SoldId = kSwordsman, .SoldNum = 5})}})));
  // A battle of his own, watched to its end, in which his hero learns.
  server->RunCommand("battle");
  server->RunCommand("battle end");
  const auto heroOf = [](Player& lord, int id = kHero) {
    const auto hero = OwnedHero(lord, id);
    return hero ? hero->ToByteArray() : engine::Bytes{};
  };
  const auto hisHero = heroOf(bob), herHero = heroOf(ann), herOther = heroOf(ann, kOtherHero);
  ASSERT_FALSE(hisHero.empty() || herHero.empty() || herOther.empty()) << "both hold the heroes";

  const auto march = Attack(bob);
  ASSERT_TRUE(march);
  Pass(std::chrono::milliseconds(march->AllTime) + std::chrono::seconds(2));
  const auto mine = CityReports(ann), his = CityReports(bob);
  ASSERT_EQ(mine.size(), 1u);
  ASSERT_EQ(his.size(), 1u);
  ASSERT_EQ(mine[0].second->ArmyFightInfo.size(), 1u);
  ASSERT_EQ(his[0].second->ArmyFightInfo.size(), 1u);
  const auto& myRows = *mine[0].second->ArmyFightInfo[0];
  const auto& hisRows = *his[0].second->ArmyFightInfo[0];
  const auto heroes = [](const List<Ptr<SquareFightInfo>>& rows) {
    std::multiset<int> found;
    for (const auto& row : rows) found.insert(row->HeroConfigId);
    return found;
  };
  const std::multiset<int> one{kHero}, defence{kHero, kOtherHero};
  EXPECT_EQ(heroes(myRows.SquareInfoOne), one);
  EXPECT_EQ(heroes(myRows.SquareInfoTwo), defence) << "his heroes as her report lists them";
  EXPECT_EQ(heroes(hisRows.SquareInfoOne), defence);
  EXPECT_EQ(heroes(hisRows.SquareInfoTwo), one);

  // The replay that her report keeps fields those heroes, each on its lord's side.
  const auto kept = Ask<SC_GetBattleRecord>(CS_GetBattleRecord{.RecordName = myRows.FightLog});
  ASSERT_TRUE(kept && kept->Record && kept->Record->InitData);
  std::multiset<int> hers, theirs;
  for (const auto& actor : kept->Record->InitData->ActorDatas) {
    if (actor->HeroConfigId == 0) continue;
    (actor->MasterId == ann.Data().Id ? hers : theirs).insert(actor->HeroConfigId);
  }
  EXPECT_EQ(hers, one);
  EXPECT_EQ(theirs, defence) << "his heroes lead his groups in the replay";

  // Her hero learnt, on her account; his is as his own battle left it, and his report says he learnt nothing.
  ASSERT_EQ(myRows.SquareInfoOne.size(), 1u);
  EXPECT_GT(myRows.SquareInfoOne[0]->AddExp, 0);
  EXPECT_NE(heroOf(ann), herHero);
  EXPECT_EQ(heroOf(ann, kOtherHero), herOther) << "her hero that his garrison's leader shares stays as it was";
  EXPECT_EQ(heroOf(bob), hisHero) << "his hero gains nothing from her battle";
  for (const auto& row : hisRows.SquareInfoOne)
    EXPECT_EQ(row->AddExp, 0) << "his report reads this battle, not his last";
  for (const auto& row : myRows.SquareInfoTwo) EXPECT_EQ(row->AddExp, 0);
}

TEST_F(TwoLordsAttackTest, AnAttackUnderWayWhenTheStandInStopsLandsOnHisSavedCityOnce) {
  server->RunCommand("addsold 1000");
  ASSERT_TRUE(Await(game::SendOperation(Army(300))));
  const int64_t annsStores = Stores(server->CurrentPlayer());
  Player& bob = Bob();
  server->RunCommand("addsold 1000");
  ASSERT_TRUE(server->Receive(New<CS_ArmyConf>(Army(60))));
  server->RunCommand("grant 13:600000");
  const int64_t bobsStores = Stores(bob);
  const auto march = Attack(bob);
  ASSERT_TRUE(march);

  // Stopped on the way out; started again, Bob is only saved while Ann's army marches on.
  Await(Connection().Close());
  StartServer();
  LogIn();
  Frame(3);
  Player& ann = server->CurrentPlayer();
  Pass(std::chrono::milliseconds(march->AllTime) + std::chrono::seconds(2));
  ASSERT_EQ(CityReports(ann).size(), 1u) << "the battle at his city";
  const int64_t carried = Listed(CityReports(ann)[0].first->Items);
  EXPECT_GT(carried, 0);
  Pass(std::chrono::minutes(10));
  EXPECT_FALSE(ArmyAway(ann, 1));
  EXPECT_EQ(Stores(ann), annsStores + carried);

  // His saved account lost the goods and holds the report, once, at his next log-in.
  StartServer();
  Player& saved = Bob();
  EXPECT_EQ(Stores(saved), bobsStores - carried);
  ASSERT_EQ(CityReports(saved).size(), 1u);
  EXPECT_EQ(CityReports(saved)[0].first->Title, "Your city was attacked by Ann");
}

// ---- The guild's beasts, caravans and fund shop's log, one for the guild's accounts

constexpr int32_t kTroll = 5001;
constexpr int kFood = 13, kWood = 14, kGold = 10;

Ptr<GangBossInfoMsg> Troll(const SC_GangBossInfo& list) {
  return list.Info.Find([](const auto& beast) { return beast && beast->ModelId == kTroll; });
}

// As the guild's accounts kept these parts before they were the guild's: each lord his own copy.
struct OldBeasts {
  SC_GangBossInfo list;
  List<Ptr<GangHistory>> lines;
  List<int64_t> paid;
  SAVED(list, lines, paid);
};
struct OldBeastsOfGuilds {
  std::map<int64_t, OldBeasts> guilds;
  SAVED(guilds);
};
struct OldCaravanYard {
  std::map<int64_t, SC_GangCarNum> guilds;
  std::set<int64_t> seededGuilds;
  SAVED(guilds, seededGuilds);
};
struct OldFundShop {
  std::map<int64_t, List<Ptr<GangBuyFundRecord>>> logs;
  SAVED(logs);
};

class TwoLordsGuildPartsTest : public TwoLordsTest {
 protected:
  // Bob's fortress, raised beside his city, and the fund for a call of the troll.
  void ReadyToCall(Player& bob) {
    ASSERT_TRUE(server->Receive(New<CS_GangCastleBuild>(
        CS_GangCastleBuild{.Posx = bob.Data().X + 12, .Posy = bob.Data().Y + 12, .IsBuild = 0})));
    server->RunCommand("grant 21:500");
  }

  // Ann, online, asks for the caravans as their window does: the list that she is pushed.
  Ptr<SC_GangCarNum> AnnsCaravans() {
    if (!Await(game::SendOperation(CS_GangCarNum{}))) return nullptr;
    Frame(3);
    return Last<SC_GangCarNum>();
  }

  // Ann sends her army to the nearest resource point that she may gather, as the map's menu does.
  void AnnGathersWith(Player& ann, int army) {
    const PlayerData& data = ann.Data();
    const auto view = Ask<SC_ViewMove>(CS_ViewMove{.Oper = ViewMoveOper::OperMove, .Posx = data.X, .Posy = data.Y});
    ASSERT_TRUE(view);
    const auto point = view->Infos.Find([&](const auto& object) {
      if (!object || object->SceneType != kResourceScene || !object->Gather) return false;
      const auto row = FindRow(&ResourcesModelDefine::Id, object->ModelId);
      return !row || row->Condition <= data.Guanzhi;
    });
    ASSERT_TRUE(point);
    ServerConnector::SendToGameSvr(CS_GotoBattle{
        .Posx = point->X, .Posy = point->Y, .ArmyId = army, .GotoType = static_cast<int>(GotoType::GotoAtt)});
    Frame(3);
  }

  // Puts a part of a lord's saved account as an older stand-in wrote it.
  template <class Part>
  void WriteOldPart(std::string_view userId, std::string_view name, const Part& part) {
    const std::string path = (Folder() / "accounts" / (game::EscapeFileName(userId) + ".json")).string();
    SavedValue saved = SavedValue::FromJson(engine::Files::ReadAllText(path));
    std::erase_if(saved.children, [&](const SavedValue& child) { return child.name == name; });
    saving::Write(saved.Add(name), part);
    engine::Files::WriteAllText(path, saved.ToJson());
  }

  // The guild's record as it was before these parts were the guild's.
  void DropSharedParts() {
    for (const auto& entry : std::filesystem::directory_iterator(Folder() / "accounts" / "shared")) {
      SavedValue saved = SavedValue::FromJson(engine::Files::ReadAllText(entry.path().string()));
      std::erase_if(saved.children, [](const SavedValue& child) {
        return child.name == "SharedBeasts" || child.name == "SharedCaravans" || child.name == "SharedFundLog";
      });
      engine::Files::WriteAllText(entry.path().string(), saved.ToJson());
    }
  }
};

TEST_F(TwoLordsGuildPartsTest, TheGuildsBeastsAreOneForBothAccountsAndAFallPaysEachOnce) {
  Keep({SC_GangBossInfo::kMsgId});
  Player& ann = server->CurrentPlayer();
  Player& bob = Bob();
  ASSERT_GT(FoundAndJoin(bob), 0);
  ReadyToCall(bob);

  // Bob calls the troll for the guild's fund: Ann's window is pushed the call at once, and reads it.
  ASSERT_TRUE(server->Receive(New<CS_GangCallBoss>(CS_GangCallBoss{.ModelId = kTroll})));
  Frame(3);
  ASSERT_TRUE(Last<SC_GangBossInfo>() && Troll(*Last<SC_GangBossInfo>()));
  EXPECT_EQ(Troll(*Last<SC_GangBossInfo>())->CanCall, 0) << "Bob's call, pushed to Ann";
  const auto annsList = Ask<SC_GangBossInfo>(CS_GangBossInfo{});
  ASSERT_TRUE(annsList && Troll(*annsList));
  const GangBossInfoMsg called = *Troll(*annsList);
  EXPECT_EQ(called.CanCall, 0);
  EXPECT_GT(called.BossId, 0);
  EXPECT_EQ(GuildFund(ann), 0) << "the call paid from the one purse";
  ASSERT_TRUE(GuildBeastAt(ann, called.X, called.Y)) << "the troll stands on Ann's map where Bob called it";

  // Ann's army fights it, and then Bob's: Bob's map shows her damage, and Ann is pushed his.
  StrikeGuildBeast(ann, kTroll, 100'000);
  Frame(3);
  const auto onBobsMap = GuildBeastAt(bob, called.X, called.Y);
  ASSERT_TRUE(onBobsMap && onBobsMap->Monster);
  EXPECT_EQ(onBobsMap->Monster->CurrHp, called.HpCurr - 100'000);
  StrikeGuildBeast(bob, kTroll, 20'000);
  Frame(3);
  EXPECT_EQ(Troll(*Last<SC_GangBossInfo>())->HpCurr, called.HpCurr - 120'000) << "Bob's fight, pushed to Ann";
  const auto records = Ask<SC_GangBossRecord>(CS_GangBossRecord{.Idx = 0});
  ASSERT_TRUE(records);
  const auto recorded = [&](std::string_view who) {
    return std::ranges::count_if(records->History,
                                 [&](const auto& line) { return line && !line->Parm.empty() && line->Parm[0] == who; });
  };
  EXPECT_EQ(recorded("Bob2"), 2) << "Bob's call and strike";
  EXPECT_EQ(recorded("Ann"), 1) << "Ann's strike";
  const int64_t annsFood = ann.Count(kFood), annsGold = ann.Count(kGold);

  // Ann away, a mate brings it down: each member is paid the guild's reward once, and his own place's; Ann at her
  // next log-in.
  Await(Connection().Close());
  StartServer();
  Player& bobAway = Bob();
  const int64_t bobsFood = bobAway.Count(kFood), bobsGold = bobAway.Count(kGold);
  server->RunCommand("beaststrike 5001 400000");
  server->RunCommand("beaststrike 5001 1");
  EXPECT_EQ(bobAway.Count(kFood), bobsFood + 50'000) << "the guild's reward, once";
  EXPECT_EQ(bobAway.Count(kGold), bobsGold + 100) << "the reward of his fifth place";
  StartServer();
  LogIn();
  Frame(3);
  Player& annAgain = server->CurrentPlayer();
  EXPECT_EQ(annAgain.Count(kFood), annsFood + 50'000) << "the guild's reward, once";
  EXPECT_EQ(annAgain.Count(kGold), annsGold + 300) << "the reward of her second place";
  const auto fallen = Ask<SC_GangBossInfo>(CS_GangBossInfo{});
  ASSERT_TRUE(fallen && Troll(*fallen));
  EXPECT_EQ(Troll(*fallen)->HpCurr, 0);
  EXPECT_EQ(Troll(*fallen)->BossId, called.BossId);
}

// An army sent at the guild's beast that a mate brings down on the way comes home with the item its attack cost.
TEST_F(TwoLordsGuildPartsTest, AnAttackOnABeastThatFellOnTheWayComesHomeWithItsItem) {
  Keep({SC_TipMsg::kMsgId});
  Player& ann = server->CurrentPlayer();
  server->RunCommand("addsold 1000");
  ASSERT_TRUE(Await(game::SendOperation(CS_ArmyConf{
      .TeamId = 1,
      .ArmyConf = {New<GroupInfo>(GroupInfo{.Pos = 2003, .HeroId = 10027, .SoldId = 1001, .SoldNum = 100})}})));
  Player& bob = Bob();
  ASSERT_GT(FoundAndJoin(bob), 0);
  ReadyToCall(bob);
  ASSERT_TRUE(server->Receive(New<CS_GangCallBoss>(CS_GangCallBoss{.ModelId = kTroll})));
  const auto list = Ask<SC_GangBossInfo>(CS_GangBossInfo{});
  ASSERT_TRUE(list && Troll(*list));
  const GangBossInfoMsg called = *Troll(*list);
  const std::optional<Goods> price = BeastAttackPrice(kTroll);
  ASSERT_TRUE(price && !price->empty()) << "an attack on the troll costs an item";
  ann.Grant(*price);
  const int item = (*price)[0].item;
  const int64_t held = ann.Count(item);

  const auto march = Ask<SC_PushArmyOne>(CS_GotoBattle{
      .Posx = called.X, .Posy = called.Y, .ArmyId = 1, .GotoType = static_cast<int>(GotoType::GotoGangboss)});
  ASSERT_TRUE(march);
  EXPECT_EQ(ann.Count(item), held - (*price)[0].count) << "paid as it set out";
  server->RunCommand("beaststrike 5001 100000000");
  ASSERT_FALSE(GuildBeastAt(ann, called.X, called.Y)) << "the troll fell";
  engine::Clock::Advance(std::chrono::milliseconds(march->AllTime) + std::chrono::seconds(2));
  Frame(3);
  ASSERT_TRUE(Last<SC_TipMsg>());
  EXPECT_EQ(Last<SC_TipMsg>()->MsgId, 10470);
  EXPECT_EQ(ann.Count(item), held) << "given back";
  engine::Clock::Advance(std::chrono::milliseconds(march->AllTime) + std::chrono::seconds(2));
  Frame(3);
  EXPECT_FALSE(ArmyAway(ann, 1));
}

TEST_F(TwoLordsGuildPartsTest, ACaravanOfOneAccountTakesTheOthersArmyAndPaysEachHisGoodsOnce) {
  Keep({SC_GangCarNum::kMsgId, SC_StartGangCar::kMsgId});
  Player& ann = server->CurrentPlayer();
  Player& bob = Bob();
  ASSERT_GT(FoundAndJoin(bob), 0);
  const auto first = AnnsCaravans();
  ASSERT_TRUE(first);
  ASSERT_EQ(first->Info.size(), 1u) << "the stand-ins' caravan";
  const int64_t standIns = first->Info[0]->Id;

  // Bob forms a caravan for the guild's fund: Ann's list shows it at once.
  server->RunCommand("grant 21:1000");
  ASSERT_TRUE(server->Receive(New<CS_MakeOneGangCar>(CS_MakeOneGangCar{})));
  Frame(3);
  ASSERT_EQ(Last<SC_GangCarNum>()->Info.size(), 2u) << "Bob's caravan, pushed to Ann";
  const auto bobs = Last<SC_GangCarNum>()->Info.Find([&](const auto& car) { return car->Id != standIns; });
  ASSERT_TRUE(bobs);
  EXPECT_EQ(bobs->Member[0]->Name, "Bob2");
  EXPECT_EQ(GuildFund(ann), 0);

  // Ann joins it with her first army and marks herself ready; Bob names his own first army and sets out.
  ASSERT_TRUE(Await(game::SendOperation(CS_JoinGangCar{.Id = bobs->Id, .ArmyId = 1})));
  const auto detail = Ask<SC_GangCar>(CS_GangCar{.Id = bobs->Id});
  ASSERT_TRUE(detail && detail->Car);
  EXPECT_EQ(detail->Car->Member.size(), 3u) << "Bob, his stand-in and Ann";
  EXPECT_EQ(Last<SC_GangCarNum>()->JoinCar, bobs->Id) << "the one that Ann rides in";
  ASSERT_TRUE(Await(game::SendOperation(CS_StartGangCar{})));
  ASSERT_TRUE(server->Receive(New<CS_GangCarArmy>(CS_GangCarArmy{.ArmyId = 1})));
  ASSERT_TRUE(server->Receive(New<CS_StartGangCar>(CS_StartGangCar{})));
  Frame(3);
  ASSERT_TRUE(Last<SC_StartGangCar>());
  EXPECT_EQ(Last<SC_StartGangCar>()->State, 1) << "Ann's window is told that her caravan set out";
  EXPECT_EQ(ArmyHeldBy(ann, 1), "guild caravan");
  EXPECT_EQ(ArmyHeldBy(bob, 1), "guild caravan");
  EXPECT_EQ(Last<SC_GangCarNum>()->Info.size(), 1u) << "gone from the list of those waiting";
  // Her army is in one job: the stand-ins' caravan cannot take it.
  EXPECT_FALSE(Await(game::SendOperation(CS_JoinGangCar{.Id = standIns, .ArmyId = 1})));

  // Home at the end of the road, each is paid the caravan's goods once: Ann online, Bob at his next log-in.
  const int64_t annsWood = ann.Count(kWood), bobsWood = bob.Count(kWood);
  const int64_t wood = bobs->Reward[0]->ItemNum;
  Advance(std::chrono::seconds(bobs->NeedTime + 5));
  EXPECT_EQ(ann.Count(kWood), annsWood + wood);
  EXPECT_EQ(ArmyHeldBy(ann, 1), "");
  Await(Connection().Close());
  StartServer();
  Player& bobAgain = Bob();
  EXPECT_EQ(bobAgain.Count(kWood), bobsWood + wood);
  EXPECT_EQ(ArmyHeldBy(bobAgain, 1), "");
  StartServer();
  EXPECT_EQ(Bob().Count(kWood), bobsWood + wood) << "once";
}

TEST_F(TwoLordsGuildPartsTest, AMemberWhoseArmyLeftHomeHoldsBackTheCaravanAndAKickFreesHim) {
  Keep({SC_GangCarNum::kMsgId});
  Player& ann = server->CurrentPlayer();
  Player& bob = Bob();
  ASSERT_GT(FoundAndJoin(bob), 0);
  ASSERT_TRUE(AnnsCaravans());
  server->RunCommand("grant 21:1000");
  ASSERT_TRUE(server->Receive(New<CS_MakeOneGangCar>(CS_MakeOneGangCar{})));
  ASSERT_TRUE(server->Receive(New<CS_GangCarArmy>(CS_GangCarArmy{.ArmyId = 1})));
  Frame(3);
  const auto bobsCar = Last<SC_GangCarNum>()->Info.Find([&](const auto& car) { return car->Index == 2; });
  ASSERT_TRUE(bobsCar);
  const int64_t bobs = bobsCar->Id;
  ASSERT_TRUE(Await(game::SendOperation(CS_JoinGangCar{.Id = bobs, .ArmyId = 1})));
  ASSERT_TRUE(Await(game::SendOperation(CS_StartGangCar{})));

  // Ann's army goes gathering after she marked herself ready: Bob's order is refused, and she is ready no more.
  AnnGathersWith(ann, 1);
  ASSERT_EQ(ArmyHeldBy(ann, 1), "march");
  server->Receive(New<CS_StartGangCar>(CS_StartGangCar{}));
  Frame(3);
  EXPECT_EQ(ArmyHeldBy(bob, 1), "") << "the caravan did not set out";
  EXPECT_EQ(ArmyHeldBy(ann, 1), "march") << "her army stays in its one job";
  const auto detail = Ask<SC_GangCar>(CS_GangCar{.Id = bobs});
  ASSERT_TRUE(detail && detail->Car);
  const auto annIn = detail->Car->Member.Find([&](const auto& one) { return one->PlayerId == ann.Data().Id; });
  ASSERT_TRUE(annIn);
  EXPECT_EQ(annIn->Ready, 0);

  // Bob puts her out: her list shows her in no caravan.
  ASSERT_TRUE(server->Receive(New<CS_KickCarMember>(CS_KickCarMember{.MemberId = ann.Data().Id})));
  Frame(3);
  EXPECT_EQ(Last<SC_GangCarNum>()->JoinCar, 0);
  EXPECT_EQ(Last<SC_GangCarNum>()->ArmyId, 0);
}

TEST_F(TwoLordsGuildPartsTest, ALordWhoLeavesTheGuildLeavesItsCaravans) {
  Keep({SC_GangCarNum::kMsgId});
  Player& ann = server->CurrentPlayer();
  Player& bob = Bob();
  const int64_t keep = FoundAndJoin(bob);
  ASSERT_TRUE(AnnsCaravans());
  server->RunCommand("grant 21:1000");
  ASSERT_TRUE(server->Receive(New<CS_MakeOneGangCar>(CS_MakeOneGangCar{})));
  Frame(3);
  const auto bobsCar = Last<SC_GangCarNum>()->Info.Find([](const auto& car) { return car->Index == 2; });
  ASSERT_TRUE(bobsCar);
  ASSERT_TRUE(Await(game::SendOperation(CS_JoinGangCar{.Id = bobsCar->Id, .ArmyId = 1})));

  // Ann leaves the guild and comes back: her place went with her.
  ASSERT_TRUE(Await(game::SendOperation(CS_GangQuit{})));
  ASSERT_TRUE(Await(game::SendOperation(CS_GangApplyJoin{.GangId = keep, .Oper = 1})));
  Frame(3);
  ASSERT_EQ(ann.Data().GangId, keep);
  const auto cars = AnnsCaravans();
  ASSERT_TRUE(cars);
  EXPECT_EQ(cars->JoinCar, 0);
  const auto again = cars->Info.Find([&](const auto& car) { return car->Id == bobsCar->Id; });
  ASSERT_TRUE(again);
  EXPECT_EQ(again->Member.size(), 2u) << "Bob and his stand-in";
}

// A leader who hands on the guild's lead and leaves it leaves the caravan that he led whole: its next rider leads it,
// the rider online is shown it at once, and with every rider ready its stand-in leader sets it out.
TEST_F(TwoLordsGuildPartsTest, ALeaderWhoLeavesTheGuildLeavesHisCaravanToTheNextRiderWhoSetsItOut) {
  Keep({SC_GangCarNum::kMsgId, SC_StartGangCar::kMsgId});
  Player& ann = server->CurrentPlayer();
  Player& bob = Bob();
  ASSERT_GT(FoundAndJoin(bob), 0);
  ASSERT_TRUE(AnnsCaravans());
  server->RunCommand("grant 21:1000");
  ASSERT_TRUE(server->Receive(New<CS_MakeOneGangCar>(CS_MakeOneGangCar{})));
  Frame(3);
  const auto bobs = Last<SC_GangCarNum>()->Info.Find([](const auto& car) { return car->Index == 2; });
  ASSERT_TRUE(bobs);
  ASSERT_TRUE(Await(game::SendOperation(CS_JoinGangCar{.Id = bobs->Id, .ArmyId = 1})));
  ASSERT_TRUE(Await(game::SendOperation(CS_StartGangCar{})));
  Frame(3);

  ASSERT_TRUE(server->Receive(New<CS_GangLeaveWork>(CS_GangLeaveWork{.PlayerId = ann.Data().Id})));
  ASSERT_TRUE(server->Receive(New<CS_GangQuit>(CS_GangQuit{})));
  ASSERT_EQ(bob.Data().GangId, 0);
  Frame(3);
  ASSERT_TRUE(Last<SC_StartGangCar>() && Last<SC_StartGangCar>()->Car);
  const auto& riders = Last<SC_StartGangCar>()->Car->Member;
  ASSERT_EQ(riders.size(), 2u) << "his stand-in and Ann";
  EXPECT_NE(riders[0]->PlayerId, bob.Data().Id);
  EXPECT_EQ(riders[0]->Role, 1) << "the next rider leads it";
  EXPECT_EQ(Last<SC_StartGangCar>()->State, 0) << "shown to Ann as it changed";
  const auto listed = Last<SC_GangCarNum>()->Info.Find([&](const auto& car) { return car->Id == bobs->Id; });
  ASSERT_TRUE(listed);
  EXPECT_FALSE(listed->Member.Find([&](const auto& one) { return one->PlayerId == bob.Data().Id; }));

  Advance(std::chrono::seconds(25));
  Frame(3);
  EXPECT_EQ(Last<SC_StartGangCar>()->State, 1) << "set out by its stand-in leader";
  EXPECT_EQ(ArmyHeldBy(ann, 1), "guild caravan");
  EXPECT_EQ(ArmyHeldBy(bob, 1), "") << "his army stayed at home";
}

// A new member is called to the caravan that waits by its stand-in leader, never in the name of a lord who said
// nothing.
TEST_F(TwoLordsGuildPartsTest, ANewMemberIsCalledToACaravanOnlyByAStandInLeader) {
  Player& ann = server->CurrentPlayer();
  Player& bob = Bob();
  ASSERT_TRUE(FoundTwinKeep());
  ASSERT_TRUE(
      server->Receive(New<CS_GangJoinLimit>(CS_GangJoinLimit{.Level = 1, .AutoJion = 1, .NoticeSide = "Come in."})));
  // Bob rides out with the stand-ins' caravan, and forms one of his own, which waits.
  ASSERT_TRUE(server->Receive(New<CS_GangCarNum>(CS_GangCarNum{})));
  // The guild's first caravan, under the guild's own id.
  const int64_t standIns = bob.Data().GangId * 1'000'000 + 1;
  ASSERT_TRUE(server->Receive(New<CS_JoinGangCar>(CS_JoinGangCar{.Id = standIns, .ArmyId = 1})));
  ASSERT_TRUE(server->Receive(New<CS_StartGangCar>(CS_StartGangCar{})));
  Advance(std::chrono::seconds(25));
  ASSERT_TRUE(server->Receive(New<CS_GangCarNum>(CS_GangCarNum{})));
  ASSERT_EQ(ArmyHeldBy(bob, 1), "guild caravan") << "the stand-ins' caravan set out with Bob";
  server->RunCommand("grant 21:1000");
  ASSERT_TRUE(server->Receive(New<CS_MakeOneGangCar>(CS_MakeOneGangCar{})));

  ASSERT_TRUE(Await(game::SendOperation(CS_GangApplyJoin{.GangId = bob.Data().GangId, .Oper = 1})));
  Frame(3);
  ASSERT_EQ(ann.Data().GangId, bob.Data().GangId);
  EXPECT_EQ(std::ranges::count_if(ann.State<SC_ChatMsgRecord>().Msg,
                                  [](const auto& line) {
                                    return line && line->Chanel == ChatChanel::GangChanel && line->Player &&
                                           line->Player->Name == "Bob2";
                                  }),
            0)
      << "no line in Bob's name";
}

TEST_F(TwoLordsGuildPartsTest, APurchaseInTheFundShopIsALineInEveryMembersLogOnce) {
  Player& ann = server->CurrentPlayer();
  Player& bob = Bob();
  ASSERT_GT(FoundAndJoin(bob), 0);
  server->RunCommand("grant 21:400");
  const int64_t bobsFood = bob.Count(kFood), annsFood = ann.Count(kFood);
  ASSERT_TRUE(server->Receive(New<CS_GangBuyFund>(CS_GangBuyFund{.GoodsId = 1001})));
  ASSERT_TRUE(Await(game::SendOperation(CS_GangBuyFund{.GoodsId = 1001})));
  EXPECT_EQ(bob.Count(kFood), bobsFood + 20'000);
  EXPECT_EQ(ann.Count(kFood), annsFood + 20'000);
  EXPECT_EQ(GuildFund(bob), 0) << "both paid from the one purse";
  const auto log = Ask<SC_GangBuyFundRecord>(CS_GangBuyFundRecord{});
  ASSERT_TRUE(log);
  ASSERT_EQ(log->Info.size(), 2u);
  EXPECT_EQ(log->Info[0]->Name, "Ann") << "newest first";
  EXPECT_EQ(log->Info[0]->Duty, 8);
  EXPECT_EQ(log->Info[1]->Name, "Bob2");
  EXPECT_EQ(log->Info[1]->Duty, 1);
}

// A stand-in's guild is each lord's own copy, as before: what Bob does there is not in Ann's.
TEST_F(TwoLordsGuildPartsTest, InAStandInsGuildEachLordKeepsHisOwnCaravansAndLog) {
  constexpr int64_t kOakAndEmber = 101;
  Keep({SC_GangCarNum::kMsgId});
  Player& bob = Bob();
  ASSERT_TRUE(server->Receive(New<CS_GangApplyJoin>(CS_GangApplyJoin{.GangId = kOakAndEmber, .Oper = 1})));
  ASSERT_EQ(bob.Data().GangId, kOakAndEmber);
  server->RunCommand("grant 21:200");
  ASSERT_TRUE(server->Receive(New<CS_GangBuyFund>(CS_GangBuyFund{.GoodsId = 1001})));
  ASSERT_TRUE(server->Receive(New<CS_GangCarNum>(CS_GangCarNum{})));
  ASSERT_TRUE(server->Receive(New<CS_JoinGangCar>(CS_JoinGangCar{.Id = 5001, .ArmyId = 1})));

  ASSERT_TRUE(Await(game::SendOperation(CS_GangApplyJoin{.GangId = kOakAndEmber, .Oper = 1})));
  const auto log = Ask<SC_GangBuyFundRecord>(CS_GangBuyFundRecord{});
  ASSERT_TRUE(log);
  EXPECT_TRUE(log->Info.empty());
  const auto cars = AnnsCaravans();
  ASSERT_TRUE(cars);
  ASSERT_EQ(cars->Info.size(), 1u);
  EXPECT_EQ(cars->Info[0]->Member.size(), 2u) << "the stand-ins' caravan, without Bob";
}

// A caravan's riders are members of its guild, as its member list names them; one put out of the guild rides no more.
TEST_F(TwoLordsGuildPartsTest, ACaravansRidersAreMembersOfItsGuildAndOnePutOutRidesNoMore) {
  constexpr int64_t kOakAndEmber = 101;
  Keep({SC_GangCarNum::kMsgId});
  Player& ann = server->CurrentPlayer();
  const auto ridersAreMembers = [&](Player& lord, const Ptr<SC_GangCarNum>& cars) {
    ASSERT_TRUE(cars && !cars->Info.empty());
    for (const auto& car : cars->Info) {
      for (const auto& rider : car->Member) {
        const auto unit =
            GuildMembers(lord).Units.Find([&](const auto& one) { return one->PlayerId == rider->PlayerId; });
        ASSERT_TRUE(unit) << rider->Name << " (" << rider->PlayerId << ") rides in " << car->Name;
        EXPECT_EQ(unit->Name, rider->Name);
      }
    }
  };
  ASSERT_TRUE(Await(game::SendOperation(CS_GangApplyJoin{.GangId = kOakAndEmber, .Oper = 1})));
  ASSERT_EQ(ann.Data().GangId, kOakAndEmber);
  ridersAreMembers(ann, AnnsCaravans());
  ASSERT_TRUE(Await(game::SendOperation(CS_GangQuit{})));

  // In a guild that Bob founded, he puts out the stand-in who leads its caravan: the next rider leads it.
  Player& bob = Bob();
  FoundAndJoin(bob);
  const auto cars = AnnsCaravans();
  ridersAreMembers(ann, cars);
  const auto first = cars->Info[0];
  ASSERT_GE(first->Member.size(), 2u);
  const int64_t leader = first->Member[0]->PlayerId, next = first->Member[1]->PlayerId;
  ASSERT_TRUE(server->Receive(New<CS_GangKick>(CS_GangKick{.PlayerId = leader})));
  const auto after = AnnsCaravans();
  ridersAreMembers(ann, after);
  const auto car = after->Info.Find([&](const auto& one) { return one->Id == first->Id; });
  ASSERT_TRUE(car);
  EXPECT_EQ(car->Member[0]->PlayerId, next);
  EXPECT_EQ(car->Member[0]->Role, 1) << "who leads it now";
}

TEST_F(TwoLordsGuildPartsTest, AnOlderSaveWhoseBeastsCaravansAndLogEachKeptLoadsIntoTheOneGuild) {
  Player& ann = server->CurrentPlayer();
  Player& bob = Bob();
  const int64_t keep = FoundAndJoin(bob);
  ASSERT_GT(keep, 0);
  const int64_t annsId = ann.Data().Id, bobsId = bob.Data().Id;
  Await(Connection().Close());
  StartServer();

  // Bob's copy: the troll that he called, half down, and its line; Ann's: the troll not called, her own paid call.
  const auto troll = [](int32_t canCall, int64_t bossId, int64_t health) {
    return New<GangBossInfoMsg>(
        GangBossInfoMsg{.CanCall = canCall, .ModelId = kTroll, .BossId = bossId, .HpMax = 400'000, .HpCurr = health});
  };
  OldBeastsOfGuilds bobsBeasts, annsBeasts;
  bobsBeasts.guilds[keep] = {.list = {.Info = {troll(0, 77, 200'000)}},
                             .lines = {New<GangHistory>(GangHistory{.Id = 8170001, .Time = 2000, .Parm = {"Bob2"}})}};
  annsBeasts.guilds[keep] = {.list = {.Info = {troll(1, 0, 400'000)}},
                             .lines = {New<GangHistory>(GangHistory{.Id = 8170002, .Time = 1000, .Parm = {"Ann"}})},
                             .paid = {55}};
  // Each kept the stand-ins' caravan and formed one of his own, under the same id; Ann rides in hers with her second
  // army.
  const auto member = [](int64_t id, std::string name, int32_t role, int32_t ready) {
    return New<CarMember>(CarMember{.PlayerId = id, .Ready = ready, .Role = role, .Name = std::move(name)});
  };
  const auto car = [](int64_t id, std::string name, List<Ptr<CarMember>> members) {
    return New<GangCar>(GangCar{.Name = std::move(name), .NeedTime = 1800, .Id = id, .Member = std::move(members)});
  };
  OldCaravanYard bobsYard, annsYard;
  bobsYard.guilds[keep] = {
      .Info = {car(5001, "Thornbury Market", {member(7001, "Aldric Vane", 1, 0), member(7003, "Cedric Marsh", 0, 1)}),
               car(5002, "Ashford Cross", {member(bobsId, "Bob2", 1, 0), member(7002, "Brenna Holt", 0, 1)})}};
  bobsYard.seededGuilds = {keep};
  annsYard.guilds[keep] = {
      .Info = {car(5001, "Thornbury Market", {member(7001, "Aldric Vane", 1, 0), member(7003, "Cedric Marsh", 0, 1)}),
               car(5002, "Ashford Cross", {member(annsId, "Ann", 1, 0), member(7002, "Brenna Holt", 0, 1)})},
      .JoinCar = 5002,
      .ArmyId = 2};
  annsYard.seededGuilds = {keep};
  OldFundShop bobsShop, annsShop;
  const auto bought = [](std::string name, int64_t time) {
    return New<GangBuyFundRecord>(GangBuyFundRecord{.GoodsId = 1001, .Name = std::move(name), .Time = time});
  };
  bobsShop.logs[keep] = {bought("Bob2", 3000)};
  annsShop.logs[keep] = {bought("Ann", 4000)};
  server.reset();
  WriteOldPart("bob", "BeastsOfGuilds", bobsBeasts);
  WriteOldPart("../ann", "BeastsOfGuilds", annsBeasts);
  WriteOldPart("bob", "GuildCaravanYard", bobsYard);
  WriteOldPart("../ann", "GuildCaravanYard", annsYard);
  WriteOldPart("bob", "FundShop", bobsShop);
  WriteOldPart("../ann", "FundShop", annsShop);
  DropSharedParts();

  // Ann's first look finds Bob's call, both lines, every caravan once, and both purchases.
  StartServer();
  LogIn();
  Frame(3);
  const auto beasts = Ask<SC_GangBossInfo>(CS_GangBossInfo{});
  ASSERT_TRUE(beasts && Troll(*beasts));
  EXPECT_EQ(Troll(*beasts)->BossId, 77) << "the call, as far as any copy had it";
  EXPECT_EQ(Troll(*beasts)->HpCurr, 200'000);
  const auto lines = Ask<SC_GangBossRecord>(CS_GangBossRecord{.Idx = 0});
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->History.size(), 2u);
  EXPECT_EQ(lines->History[0]->Parm[0], "Bob2") << "newest first";
  Keep({SC_GangCarNum::kMsgId});
  const auto cars = AnnsCaravans();
  ASSERT_TRUE(cars);
  EXPECT_EQ(cars->Info.size(), 3u) << "the stand-ins' caravan once, Ann's and Bob's";
  std::set<int64_t> ids;
  for (const auto& each : cars->Info) ids.insert(each->Id);
  EXPECT_EQ(ids.size(), 3u) << "each under an id of its own";
  const auto rides = cars->Info.Find([&](const auto& each) { return each->Id == cars->JoinCar; });
  ASSERT_TRUE(rides) << "Ann still rides in hers";
  EXPECT_EQ(rides->Member[0]->PlayerId, annsId);
  EXPECT_EQ(cars->ArmyId, 2) << "with her own army";
  EXPECT_TRUE(cars->Info.Find([&](const auto& each) { return each->Member[0]->PlayerId == bobsId; }));
  const auto log = Ask<SC_GangBuyFundRecord>(CS_GangBuyFundRecord{});
  ASSERT_TRUE(log);
  ASSERT_EQ(log->Info.size(), 2u);
  EXPECT_EQ(log->Info[0]->Name, "Ann");
  EXPECT_EQ(log->Info[1]->Name, "Bob2");

  // Bob's first look after hers, and every one after, reads the same: nothing moved in twice.
  Await(Connection().Close());
  StartServer();
  Bob();
  ASSERT_TRUE(server->Receive(New<CS_GangCarNum>(CS_GangCarNum{})));
  StartServer();
  LogIn();
  Frame(3);
  const auto again = AnnsCaravans();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->Info.size(), 3u);
  const auto logAgain = Ask<SC_GangBuyFundRecord>(CS_GangBuyFundRecord{});
  ASSERT_TRUE(logAgain);
  EXPECT_EQ(logAgain->Info.size(), 2u);
}

// ---- The guild's pledges, its fortress and its research, one for the accounts that serve it

constexpr int32_t kNorthSeat = 2, kSouthSeat = 3, kWestmarch = 4;
constexpr int kFortressScene = 18;

// A city's pledge as the contest's windows show it to the lord: the guild's total on the contest's list, what the
// pledge's terms name as the pledge to beat, and the record's rows of the guild.
struct PledgeSeen {
  int32_t listed = 0;
  int32_t last = 0;
  std::vector<int32_t> rows;
};

// A pledge as the contest kept it in a lord's own account.
struct OlderPledge {
  int32_t gold = 0;
  int64_t at = 0;
  SAVED(gold, at);
};

class TwoLordsGuildTest : public TwoLordsTest {
 protected:
  PledgeSeen Seen(int32_t city, int64_t guild) {
    PledgeSeen seen;
    const auto contest = Ask<SC_CityVieInfo>(CS_CityVieInfo{.CityId = city});
    EXPECT_TRUE(contest);
    if (contest) {
      if (const auto ours = contest->Gangs.Find([&](const auto& gang) { return gang && gang->GangId == guild; }))
        seen.listed = ours->Gold;
    }
    const auto terms = Ask<SC_CityVieReady>(CS_CityVieReady{.CityId = city});
    EXPECT_TRUE(terms);
    if (terms) seen.last = terms->LastVie;
    const auto records = Ask<SC_CityVieJL>(CS_CityVieJL{.CityId = city});
    EXPECT_TRUE(records);
    if (records) {
      for (const auto& row : records->Jilu) {
        if (row && row->GangName == "Twin Keep") seen.rows.push_back(row->Gold);
      }
    }
    return seen;
  }
};

TEST_F(TwoLordsGuildTest, TheGuildsPledgeIsOneEachMembersGoldTakenOnceAndSeenOnlineOrAtTheNextLook) {
  Keep({SC_CityVieInfo::kMsgId});
  Player& ann = server->CurrentPlayer();
  Player& bob = Bob();
  const int64_t keep = FoundAndJoin(bob);
  ASSERT_EQ(ann.Data().GangId, keep);
  server->RunCommand("grant 10:5000");
  ann.Grant(10, 5000);
  const int64_t annsGold = ann.Count(10), bobsGold = bob.Count(10);

  // Bob pledges 600 for the northern seat: his gold pays, and Ann's contest window is shown the guild's pledge.
  ASSERT_TRUE(server->Receive(New<CS_CityVie>(CS_CityVie{.CityId = kNorthSeat, .Gold = 600})));
  Frame(3);
  EXPECT_EQ(bob.Count(10), bobsGold - 600);
  EXPECT_EQ(ann.Count(10), annsGold) << "Bob's pledge is paid by Bob";
  const auto pushed = Last<SC_CityVieInfo>();
  ASSERT_TRUE(pushed);
  const auto listed = pushed->Gangs.Find([&](const auto& gang) { return gang && gang->GangId == keep; });
  ASSERT_TRUE(listed) << "the guild's pledge, pushed to Ann";
  EXPECT_EQ(listed->Gold, 600);

  // Ann raises the guild's pledge to 1000: she pays the 400 above it, once; each member's part is a row.
  PledgeSeen seen = Seen(kNorthSeat, keep);
  EXPECT_EQ(seen.last, 600) << "the pledge to beat is the guild's";
  ASSERT_TRUE(Await(game::SendOperation(CS_CityVie{.CityId = kNorthSeat, .Gold = 1000})));
  EXPECT_EQ(ann.Count(10), annsGold - 400);
  EXPECT_EQ(bob.Count(10), bobsGold - 600);
  seen = Seen(kNorthSeat, keep);
  EXPECT_EQ(seen.listed, 1000);
  EXPECT_EQ(seen.last, 1000);
  EXPECT_EQ(seen.rows, (std::vector<int32_t>{600, 400}));
  // A pledge that does not beat the guild's, and one for a city that no contest is fought for, take nothing.
  const auto refused = {CS_CityVie{.CityId = kNorthSeat, .Gold = 900}, CS_CityVie{.CityId = kWestmarch, .Gold = 800}};
  for (const CS_CityVie& pledge : refused) {
    ASSERT_TRUE(server->Receive(New<CS_CityVie>(pledge)));
    EXPECT_EQ(bob.Count(10), bobsGold - 600) << "city " << pledge.CityId << ", " << pledge.Gold;
  }
  EXPECT_EQ(Seen(kWestmarch, keep).last, 0);
  EXPECT_EQ(Seen(kNorthSeat, keep).last, 1000);

  // Started again, both saved: Bob pledges for the southern seat while Ann is away, and her next look shows it.
  Await(Connection().Close());
  StartServer();
  Bob();
  ASSERT_TRUE(server->Receive(New<CS_CityVie>(CS_CityVie{.CityId = kSouthSeat, .Gold = 700})));
  StartServer();
  LogIn();
  Frame(3);
  seen = Seen(kSouthSeat, keep);
  EXPECT_EQ(seen.listed, 700);
  EXPECT_EQ(seen.last, 700);
  EXPECT_EQ(seen.rows, (std::vector<int32_t>{700}));
  EXPECT_EQ(Seen(kNorthSeat, keep).rows, (std::vector<int32_t>{600, 400}));
}

TEST_F(TwoLordsGuildTest, TheGuildsFortressStandsAtOnePlaceForBothAndEachDefendsItWithHisOwnArmy) {
  Keep({SC_GangCastlePanel::kMsgId, SC_ViewMoveOne::kMsgId, SC_ViewMoveDel::kMsgId});
  Player& ann = server->CurrentPlayer();
  Player& bob = Bob();
  const int64_t keep = FoundAndJoin(bob);
  ASSERT_EQ(ann.Data().GangId, keep);

  // The leader places it: Ann's client is shown the panel and the tile, and both maps hold it at one place.
  const int x = bob.Data().X + 6, y = bob.Data().Y;
  ASSERT_TRUE(server->Receive(New<CS_GangCastleBuild>(CS_GangCastleBuild{.Posx = x, .Posy = y, .IsBuild = 0})));
  Frame(3);
  ASSERT_TRUE(Last<SC_GangCastlePanel>() && Last<SC_GangCastlePanel>()->Base);
  EXPECT_EQ(Last<SC_GangCastlePanel>()->Base->Level, 1);
  EXPECT_EQ(std::pair(Last<SC_GangCastlePanel>()->Base->PosX, Last<SC_GangCastlePanel>()->Base->PosY), std::pair(x, y));
  ASSERT_TRUE(Last<SC_ViewMoveOne>());
  EXPECT_EQ(Last<SC_ViewMoveOne>()->SceneType, kFortressScene);
  const auto annsPanel = Ask<SC_GangCastlePanel>(CS_GangCastlePanel{.GangId = keep});
  ASSERT_TRUE(annsPanel && annsPanel->Base);
  EXPECT_EQ(std::pair(annsPanel->Base->PosX, annsPanel->Base->PosY), std::pair(x, y));
  for (Player* lord : {&ann, &bob}) {
    const auto fortress = ObjectAt(*lord, x, y);
    ASSERT_TRUE(fortress && fortress->SceneType == kFortressScene) << lord->Data().Name;
    ASSERT_TRUE(fortress->Castle);
    EXPECT_EQ(fortress->Castle->GangId, keep);
  }
  // The garrison lists the stand-in who keeps it, and Bob only for an army that he sent.
  const auto garrison = [&] { return Ask<SC_GangCastleArmys>(CS_GangCastleArmys{}); };
  const auto entriesOf = [](const Ptr<SC_GangCastleArmys>& armies, int64_t id) {
    return armies ? std::ranges::count_if(armies->Armys, [&](const auto& army) { return army->PlayerId == id; }) : -1;
  };
  const int64_t annId = ann.Data().Id, bobId = bob.Data().Id;
  auto armies = garrison();
  ASSERT_TRUE(armies);
  EXPECT_EQ(entriesOf(armies, bobId), 0) << "Bob is no stand-in that keeps the fortress";
  EXPECT_EQ(armies->Armys.size(), 1u) << "the stand-in's army";

  // Each sends his army 1 to defend it: each is his own, in that one job.
  const auto fortress = ObjectAt(ann, x, y);
  const CS_GotoBattle defend{.Posx = x,
                             .Posy = y,
                             .SceneType = fortress->SceneTypeSub,
                             .Id = fortress->Id,
                             .ArmyId = 1,
                             .GotoType = static_cast<int>(GotoType::GotoDef)};
  ASSERT_TRUE(server->Receive(New<CS_GotoBattle>(defend)));
  ASSERT_FALSE(ArmyAtHome(bob, 1));
  EXPECT_TRUE(ArmyAtHome(ann, 1)) << "Bob's march is not Ann's";
  game::ServerConnector::SendToGameSvr(defend);
  Frame(3);
  ASSERT_FALSE(ArmyAtHome(ann, 1));
  Advance(std::chrono::minutes(30));
  server->Receive(New<CS_GangCastlePanel>(CS_GangCastlePanel{.GangId = keep}));  // Bob's own jobs end as he acts
  armies = garrison();
  EXPECT_EQ(entriesOf(armies, annId), 1);
  EXPECT_EQ(entriesOf(armies, bobId), 1) << "Bob's army, as he sent it";
  const auto bobs = armies->Armys.Find([&](const auto& army) { return army->PlayerId == bobId; });
  ASSERT_TRUE(bobs && bobs->ArmyInfoOne);
  EXPECT_EQ(bobs->ArmyInfoOne->TeamId, 1);
  // His army in the defence is in no second job.
  server->Receive(New<CS_GotoBattle>(defend));
  server->Receive(New<CS_GangCastlePanel>(CS_GangCastlePanel{.GangId = keep}));
  EXPECT_EQ(entriesOf(garrison(), bobId), 1);

  // The leader moves it for the fund and shields it: Ann sees the tile go and come, and the shield.
  server->RunCommand("grant 21:100000");
  const int nx = x + 2, ny = y + 5;
  ASSERT_TRUE(server->Receive(New<CS_GangCastleBuild>(CS_GangCastleBuild{.Posx = nx, .Posy = ny, .IsBuild = 1})));
  Frame(3);
  ASSERT_TRUE(Last<SC_ViewMoveDel>());
  EXPECT_EQ(std::pair(Last<SC_ViewMoveDel>()->X, Last<SC_ViewMoveDel>()->Y), std::pair(x, y));
  ASSERT_TRUE(Last<SC_ViewMoveOne>());
  EXPECT_EQ(std::pair(Last<SC_ViewMoveOne>()->X, Last<SC_ViewMoveOne>()->Y), std::pair(nx, ny));
  EXPECT_FALSE(ObjectAt(ann, x, y) && ObjectAt(ann, x, y)->SceneType == kFortressScene);
  ASSERT_TRUE(ObjectAt(ann, nx, ny));
  ASSERT_TRUE(server->Receive(New<CS_GangCastleOpenShield>(CS_GangCastleOpenShield{})));
  Frame(3);
  ASSERT_TRUE(Last<SC_GangCastlePanel>());
  EXPECT_GT(Last<SC_GangCastlePanel>()->ShieldLastTime, Now()) << "the shield, shown to Ann";

  // Started again, Ann alone: the fortress stands where Bob moved it, shielded.
  Await(Connection().Close());
  StartServer();
  LogIn();
  Frame(3);
  const auto later = Ask<SC_GangCastlePanel>(CS_GangCastlePanel{.GangId = keep});
  ASSERT_TRUE(later && later->Base);
  EXPECT_EQ(std::pair(later->Base->PosX, later->Base->PosY), std::pair(nx, ny));
  EXPECT_GT(later->ShieldLastTime, Now());
}

TEST_F(TwoLordsGuildTest, AResearchThatEndsWhileTheLeaderIsAwayIsToldToTheMemberOnline) {
  Keep({SC_GangScienceOne::kMsgId});
  Player& bob = Bob();
  ASSERT_GT(FoundAndJoin(bob), 0);
  server->RunCommand("grant 13:5000");
  const auto told = [&](int32_t id) -> Ptr<GangScience> {
    const auto last = Last<SC_GangScienceOne>();
    return last && last->Science && last->Science->Id == id ? last->Science : nullptr;
  };

  // Bob, away, begins it; Ann, online, is told when it ends without a look.
  constexpr int32_t kFarming = 1, kSecond = 2;
  ASSERT_TRUE(server->Receive(New<CS_GangScienceJx>(CS_GangScienceJx{.Id = kFarming, .Type = 1})));
  ASSERT_TRUE(server->Receive(New<CS_GangScienceLearn>(CS_GangScienceLearn{.Id = kFarming})));
  Frame(3);
  ASSERT_TRUE(told(kFarming));
  const int64_t end = told(kFarming)->EndTime;
  ASSERT_GT(end, Now());
  Advance(std::chrono::milliseconds(end - Now() + 1500));
  ASSERT_TRUE(told(kFarming));
  EXPECT_EQ(told(kFarming)->Lv, 1) << "the end, pushed to Ann";
  EXPECT_EQ(told(kFarming)->EndTime, 0);
  EXPECT_EQ(GuildSciences(bob).Sciences.Find([](const auto& one) { return one && one->Id == kFarming; })->Lv, 1);

  // Begun while Ann was away, it is told to her if it ends while she is online.
  ASSERT_TRUE(server->Receive(New<CS_GangScienceJx>(CS_GangScienceJx{.Id = kSecond, .Type = 1})));
  Await(Connection().Close());
  StartServer();
  Bob();
  ASSERT_TRUE(server->Receive(New<CS_GangScienceLearn>(CS_GangScienceLearn{.Id = kSecond})));
  const auto running =
      GuildSciences(server->CurrentPlayer()).Sciences.Find([](const auto& one) { return one && one->Id == kSecond; });
  ASSERT_TRUE(running && running->EndTime > Now()) << "the second research runs";
  const int64_t secondEnd = running->EndTime;
  StartServer();
  LogIn();
  Frame(3);
  Advance(std::chrono::milliseconds(secondEnd - Now() + 1500));
  ASSERT_TRUE(told(kSecond)) << "the end of a research begun while she was away, pushed";
  EXPECT_EQ(told(kSecond)->Lv, 1);
  EXPECT_EQ(server->CurrentPlayer().Data().Name, "Ann");

  // Begun while she was out of the guild, it is told to her once she is back in it.
  constexpr int32_t kThird = 3;
  ASSERT_TRUE(Await(game::SendOperation(CS_GangQuit{})));
  Player& leader = Bob();
  server->RunCommand("grant 13:5000");
  server->RunCommand("grant 10:5000");
  for (int gift = 0; gift < 3; ++gift)
    ASSERT_TRUE(server->Receive(New<CS_GangScienceJx>(CS_GangScienceJx{.Id = kThird, .Type = 2})));
  ASSERT_TRUE(server->Receive(New<CS_GangScienceLearn>(CS_GangScienceLearn{.Id = kThird})));
  const auto third = GuildSciences(leader).Sciences.Find([](const auto& one) { return one && one->Id == kThird; });
  ASSERT_TRUE(third && third->EndTime > Now()) << "the third research runs";
  const int64_t thirdEnd = third->EndTime;
  ASSERT_TRUE(Await(game::SendOperation(CS_GangApplyJoin{.GangId = leader.Data().GangId, .Oper = 1})));
  Advance(std::chrono::milliseconds(thirdEnd - Now() + 1500));
  ASSERT_TRUE(told(kThird)) << "the end of a research begun before she joined, pushed";
  EXPECT_EQ(told(kThird)->Lv, 1);
}

TEST_F(TwoLordsGuildTest, AnOlderSavesPledgesAndFortressLoadIntoTheOneGuildAndAStandInGuildsStayTheLords) {
  Player& ann = server->CurrentPlayer();
  Player& bob = Bob();
  const int64_t keep = FoundAndJoin(bob);
  ASSERT_EQ(ann.Data().GangId, keep);
  const SC_GangMain main = GuildMain(bob);
  const SC_GangUnits units = GuildMembers(bob);
  const int x = bob.Data().X + 6, y = bob.Data().Y;
  // As an older stand-in kept it: each account with its own copy of the guild and of its fortress.
  const auto copyInto = [&](Player& lord, int32_t duty, int32_t level, int px) {
    const int64_t id = lord.Data().GangId;
    lord.Data().GangId = 0;
    lord.State<SC_GangMain>() = main;
    lord.State<SC_GangMain>().Gang = New<GangBaseInfo>(*main.Gang);
    lord.State<SC_GangMain>().Duty = duty;
    lord.State<SC_GangUnits>() = units;
    lord.State<SC_GangCastlePanel>() = SC_GangCastlePanel{
        .Base = New<GangCantleBase>(GangCantleBase{.Level = level, .GangId = id, .PosX = px, .PosY = y})};
    lord.Data().GangId = id;
  };
  copyInto(bob, 1, 1, x);
  copyInto(ann, 8, 2, x + 4);
  Await(Connection().Close());
  StartServer();
  std::filesystem::remove_all(Folder() / "accounts" / "shared");
  // Each copy's pledges, by the guild that made them, as the contest kept them in the lord's own account: Ann's of
  // a stand-in's guild that she served before stay hers.
  const auto pledgesInto = [&](const std::string& file, std::map<int64_t, std::map<int32_t, OlderPledge>> pledges) {
    const auto path = Folder() / "accounts" / file;
    SavedValue account = SavedValue::FromJson(engine::Files::ReadAllText(path.string()));
    SavedValue* contest = nullptr;
    for (SavedValue& part : account.children) {
      if (part.name == "Contest") contest = &part;
    }
    if (!contest) contest = &account.Add("Contest");
    std::erase_if(contest->children, [](const SavedValue& field) { return field.name == "pledges"; });
    saving::Write(contest->Add("pledges"), pledges);
    engine::Files::WriteAllText(path.string(), account.ToJson());
  };
  const int64_t at = Now();
  pledgesInto("bob.json", {{keep, {{kNorthSeat, {.gold = 600, .at = at}}}}});
  std::string annsFile;
  for (const auto& entry : std::filesystem::directory_iterator(Folder() / "accounts")) {
    if (entry.path().extension() == ".json" && entry.path().filename() != "bob.json")
      annsFile = entry.path().filename().string();
  }
  ASSERT_FALSE(annsFile.empty());
  pledgesInto(annsFile, {{keep, {{kNorthSeat, {.gold = 500, .at = at + 1000}}, {kSouthSeat, {.gold = 800, .at = at}}}},
                         {101, {{kNorthSeat, {.gold = 900, .at = at}}}}});
  StartServer();
  LogIn();
  Frame(3);

  // Both copies' gold is the guild's pledge, each a row; the stand-in's guild's is no part of it.
  PledgeSeen seen = Seen(kNorthSeat, keep);
  EXPECT_EQ(seen.last, 1100);
  EXPECT_EQ(seen.listed, 1100);
  EXPECT_EQ(seen.rows, (std::vector<int32_t>{600, 500}));
  EXPECT_EQ(Seen(kSouthSeat, keep).last, 800);
  // The leader's fortress is the guild's, where he placed it, and Ann's copy is gone from the map.
  const auto panel = Ask<SC_GangCastlePanel>(CS_GangCastlePanel{.GangId = keep});
  ASSERT_TRUE(panel && panel->Base);
  EXPECT_EQ(std::pair(panel->Base->PosX, panel->Base->PosY), std::pair(x, y));
  EXPECT_EQ(panel->Base->Level, 1);
  Player& annAgain = server->CurrentPlayer();
  EXPECT_FALSE(ObjectAt(annAgain, x + 4, y) && ObjectAt(annAgain, x + 4, y)->SceneType == kFortressScene);
  Player& bobAgain = Bob();
  ASSERT_TRUE(ObjectAt(bobAgain, x, y));
  EXPECT_EQ(ObjectAt(bobAgain, x, y)->SceneType, kFortressScene);

  // Out of the one guild and back in the stand-in's, Ann finds her own pledge there as she left it.
  ASSERT_TRUE(Await(game::SendOperation(CS_GangQuit{})));
  ASSERT_TRUE(Await(game::SendOperation(CS_GangApplyJoin{.GangId = 101, .Oper = 1})));
  ASSERT_EQ(annAgain.Data().GangId, 101);
  EXPECT_EQ(Seen(kNorthSeat, 101).last, 900);
}

// ---- Between two accounts, a lord's protection ends as he acts against another lord, and an account away has his
// jobs end at their time.

class TwoLordsShieldTest : public TwoLordsAttackTest {
 protected:
  TwoLordsShieldTest() { Keep({SC_CommonBuffList::kMsgId}); }

  // Whether the client's last list of buffs has the protection in it.
  bool ClientShielded() {
    Frame(2);
    const auto list = Last<SC_CommonBuffList>();
    return list && list->BuffData.Find([](const auto& buff) { return buff && buff->BuffId == kProtectionBuff; });
  }
  // The nearest object of that kind on the lord's map that `fits`.
  Ptr<SC_ViewMoveOne> Nearest(Player& lord, int sceneType, const std::function<bool(const SC_ViewMoveOne&)>& fits) {
    const PlayerData& data = lord.Data();
    const auto view = Ask<SC_ViewMove>(CS_ViewMove{.Oper = ViewMoveOper::OperMove, .Posx = data.X, .Posy = data.Y});
    Ptr<SC_ViewMoveOne> nearest;
    const auto away = [&](const auto& one) { return std::hypot(one->X - data.X, one->Y - data.Y); };
    for (const auto& one : view ? view->Infos : List<Ptr<SC_ViewMoveOne>>{}) {
      if (one && one->SceneType == sceneType && fits(*one) && (!nearest || away(one) < away(nearest))) nearest = one;
    }
    return nearest;
  }
  // Sends army 1 to the tile for that purpose, and waits until it is home again.
  void MarchAndBack(Player& lord, int x, int y) {
    ServerConnector::SendToGameSvr(
        CS_GotoBattle{.Posx = x, .Posy = y, .ArmyId = 1, .GotoType = static_cast<int>(GotoType::GotoAtt)});
    Frame(3);
    ASSERT_TRUE(ArmyAway(lord, 1)) << "the army marched";
    ServerConnector::SendToGameSvr(CS_ArmyRecall{.ArmyId = 1});
    Frame(3);
    Pass(std::chrono::minutes(30));
    ASSERT_FALSE(ArmyAway(lord, 1)) << "the army is home";
  }
};

TEST_F(TwoLordsShieldTest, AScoutOrAnAttackOnAnotherLordsCityEndsOnesProtectionAndNothingElseDoes) {
  Player& ann = server->CurrentPlayer();
  server->RunCommand("addsold 2000");
  ASSERT_TRUE(Await(game::SendOperation(Army(300))));
  const int64_t annId = ann.Data().Id;
  Player& bob = Bob();
  const auto shield = [&] {
    GiveCommonBuff(ann, kProtectionBuff, 86400);
    ASSERT_TRUE(CommonBuffRunning(ann, kProtectionBuff));
    ASSERT_TRUE(ClientShielded());
  };

  // A gathering and a fight with raiders are no act against a lord.
  shield();
  const auto point = Nearest(ann, kResourceScene, [&](const SC_ViewMoveOne& one) {
    const auto row = FindRow(&ResourcesModelDefine::Id, one.ModelId);
    return one.Gather && one.Gather->PlayerId == 0 && (!row || row->Condition <= ann.Data().Guanzhi);
  });
  ASSERT_TRUE(point);
  MarchAndBack(ann, point->X, point->Y);
  // A band that the monster window offers a lord who has beaten none.
  const auto raiders =
      Nearest(ann, kMonsterScene, [](const SC_ViewMoveOne& one) { return one.ProState != 1 && one.Level == 1; });
  ASSERT_TRUE(raiders);
  MarchAndBack(ann, raiders->X, raiders->Y);
  EXPECT_TRUE(CommonBuffRunning(ann, kProtectionBuff));
  EXPECT_TRUE(ClientShielded()) << "the client still shows the protection";

  // An attack on the other account's city: taken, and her protection ends on both sides.
  const auto attack = Attack(bob);
  ASSERT_TRUE(attack) << "the attack marches";
  EXPECT_FALSE(CommonBuffRunning(ann, kProtectionBuff));
  EXPECT_FALSE(ClientShielded()) << "the client is told";
  EXPECT_FALSE(CommonBuffRunning(bob, kProtectionBuff)) << "his own is not touched";
  ServerConnector::SendToGameSvr(CS_ArmyRecall{.ArmyId = 1});
  Frame(3);
  Pass(std::chrono::minutes(30));

  // Scouts sent to a stand-in lord's city end it as well; a shield on her city no longer shows on his map.
  shield();
  const auto lord = Nearest(ann, kPlayerCityScene, [&](const SC_ViewMoveOne& one) {
    return one.ProState != 1 && one.Id != annId && one.Id != bob.Data().Id;
  });
  ASSERT_TRUE(lord) << "a stand-in lord's city near hers";
  ann.Grant(13, 1000);
  ann.Grant(12, 1000);
  ASSERT_TRUE(Await(game::SendOperation(CS_SpyOnEnter{.SceneType = kPlayerCityScene, .Id = lord->Id})));
  EXPECT_FALSE(CommonBuffRunning(ann, kProtectionBuff));
  EXPECT_FALSE(ClientShielded());
  const auto hers = Nearest(ann, kPlayerCityScene, [&](const SC_ViewMoveOne& one) { return one.Id == annId; });
  ASSERT_TRUE(hers);
  EXPECT_NE(hers->ProState, 1) << "her city shows no shield";
}

TEST_F(TwoLordsShieldTest, AnAttackOfAnAccountAwayLandsAtItsEndAndHeFindsItHomeOnceAtHisNextLogIn) {
  Player& ann = server->CurrentPlayer();
  server->RunCommand("addsold 1000");
  ASSERT_TRUE(Await(game::SendOperation(Army(60))));
  server->RunCommand("grant 13:600000");
  server->RunCommand("grant 14:260000");
  const int64_t annsStores = Stores(ann);
  Player& bob = Bob();
  server->RunCommand("addsold 2000");
  ASSERT_TRUE(server->Receive(New<CS_ArmyConf>(Army(300))));
  const int64_t bobsStores = Stores(bob);
  const CS_GotoBattle attack{.Posx = ann.Data().X,
                             .Posy = ann.Data().Y,
                             .SceneType = kPlayerCityScene,
                             .Id = ann.Data().Id,
                             .ArmyId = 1,
                             .GotoType = static_cast<int>(GotoType::GotoAtt)};
  ASSERT_TRUE(server->Receive(New<CS_GotoBattle>(attack)));
  const auto out = Marches(bob).Armys.Find([](const auto& one) { return one && one->ArmyId == 1; });
  ASSERT_TRUE(out) << "his attack marches";
  ASSERT_EQ(out->TroopType, static_cast<int>(TroopType::ToPlayer));
  const auto lands = std::chrono::milliseconds(out->AllTime);

  // Bob is away; Ann, online, is attacked at the march's end, with nothing asked of his.
  Pass(lands + std::chrono::seconds(2));
  const auto hers = CityReports(ann);
  ASSERT_EQ(hers.size(), 1u) << "her report, at the march's end";
  EXPECT_EQ(hers[0].first->Title, "Your city was attacked by Bob2");
  const int64_t carried = -Listed(hers[0].first->Items);
  EXPECT_GT(carried, 0);
  EXPECT_EQ(Stores(ann), annsStores - carried) << "taken from her stores at the battle";

  // Home while he is away; at his next log-in the army is home and the load his, once.
  Pass(lands + std::chrono::minutes(10));
  EXPECT_FALSE(ArmyAway(bob, 1));
  Player& back = Bob();
  EXPECT_FALSE(ArmyAway(back, 1)) << "the march is home";
  EXPECT_EQ(Stores(back), bobsStores + carried) << "the loot, once";
  ASSERT_EQ(CityReports(back).size(), 1u);
  EXPECT_EQ(CityReports(back)[0].first->Title, "Victory at Ann's city");
  Pass(std::chrono::minutes(10));
  EXPECT_EQ(Stores(Bob()), bobsStores + carried) << "paid once";
  EXPECT_EQ(CityReports(ann).size(), 1u) << "one battle";

  // Sent again just before midnight, his attack lands after it while he is away; a midnight passed away is no
  // visit of his, and his day turns at his log-in, once.
  const auto days = [](Player& lord) { return lord.State<SC_VipInfo>().VipInfo->LoginDays; };
  const int bobsDays = days(bob), annsDays = days(ann);
  engine::Clock::Advance(std::chrono::milliseconds((Today() + 1) * kDay - Now()) - lands / 2);
  Frame(3);
  ASSERT_TRUE(server->Receive(New<CS_GotoBattle>(attack)));
  ASSERT_TRUE(ArmyAway(bob, 1));
  Pass(lands + std::chrono::seconds(2));
  EXPECT_EQ(CityReports(ann).size(), 2u) << "his second attack landed after midnight";
  EXPECT_EQ(days(ann), annsDays + 1) << "online across midnight";
  EXPECT_EQ(days(bob), bobsDays) << "away across it";
  EXPECT_EQ(days(Bob()), bobsDays + 1) << "at his log-in";
  Frame(3);
  EXPECT_EQ(days(Bob()), bobsDays + 1) << "once";
}

// A march is checked when it sets out, and the world changes while it is on the way: each job reads its target again
// when it gets there, and one whose reason is gone comes home with what it was charged for, its lord told why. The
// lord it marches on is told of it as of any lord's march, and a lord put out of his guild by another is told so.
class TwoLordsArrivalTest : public TwoLordsAttackTest {
 protected:
  static constexpr int kTargetGone = 10470, kUnderProtection = 1000001;

  TwoLordsArrivalTest() {
    Keep({SC_TipMsg::kMsgId, SC_WarningInfo::kMsgId, SC_WarningRelease::kMsgId, SC_PushArmyOne::kMsgId,
          SC_GangBeKick::kMsgId});
  }

  bool Told(int tip) {
    Frame(2);
    return Last<SC_TipMsg>() && Last<SC_TipMsg>()->MsgId == tip;
  }
  // The current lord moves his city onto the first free place east of it, for gold; false when none was free.
  bool Relocate(Player& lord) {
    server->RunCommand("grant 10:100000");
    for (int dx = 12; dx < 80; dx += 3) {
      const int x = lord.Data().X + dx, y = lord.Data().Y;
      const auto moved = server->Receive(New<CS_Migrate>(CS_Migrate{.Posx = x, .Posy = y}));
      if (moved && lord.Data().X == x) return true;
    }
    return false;
  }
  CS_GotoBattle At(Player& lord, GotoType how) {
    return CS_GotoBattle{.Posx = lord.Data().X,
                         .Posy = lord.Data().Y,
                         .SceneType = kPlayerCityScene,
                         .Id = lord.Data().Id,
                         .ArmyId = 1,
                         .GotoType = static_cast<int>(how)};
  }
  // Ann's army 1 on its way or standing: its state as the map last drew it.
  int ArmyState1() {
    Frame(2);
    const auto line = Last<SC_PushArmyOne>();
    return line && line->ArmyId == 1 ? line->State : -1;
  }
};

TEST_F(TwoLordsArrivalTest, AnAccountsAttackIsWarnedInTheTowerOfTheLordItMarchesOnUntilItLandsOrTurnsBack) {
  Player& ann = server->CurrentPlayer();
  server->RunCommand("addsold 1000");
  ASSERT_TRUE(Await(game::SendOperation(Army(60))));
  Player& bob = Bob();
  server->RunCommand("addsold 2000");
  ASSERT_TRUE(server->Receive(New<CS_ArmyConf>(Army(300))));
  const auto tower = [&] { return ann.State<SC_TowerInfo>().TowerInfo.Count(); };

  // His attack sets out: her tower shows it at once, as it shows a stand-in lord's, with his army and its arrival.
  ASSERT_TRUE(server->Receive(New<CS_GotoBattle>(At(ann, GotoType::GotoAtt))));
  const int64_t sentAt = Now();
  const auto out = Marches(bob).Armys.Find([](const auto& one) { return one && one->ArmyId == 1; });
  ASSERT_TRUE(out);
  Frame(3);
  const auto warning = Last<SC_WarningInfo>();
  ASSERT_TRUE(warning && warning->WarningInfo) << "the watchtower's warning";
  const WarningInfo& info = *warning->WarningInfo;
  ASSERT_TRUE(info.Enemy && info.ToPos && info.FromPos);
  EXPECT_EQ(info.Enemy->PlayerId, bob.Data().Id);
  EXPECT_EQ(info.Enemy->Name, "Bob2");
  EXPECT_EQ(std::pair(info.ToPos->X, info.ToPos->Y), std::pair(ann.Data().X, ann.Data().Y));
  EXPECT_EQ(std::pair(info.FromPos->X, info.FromPos->Y), std::pair(bob.Data().X, bob.Data().Y));
  EXPECT_EQ(info.ArriveTime, sentAt + out->AllTime) << "its arrival";
  EXPECT_EQ(info.TotalSoldNum, 300);
  EXPECT_EQ(info.HeroNum, 1);
  EXPECT_EQ(tower(), 1);

  // Called back, it leaves her tower; sent again, it is warned again and leaves the tower when it lands.
  ASSERT_TRUE(server->Receive(New<CS_ArmyRecall>(CS_ArmyRecall{.ArmyId = 1})));
  Frame(3);
  ASSERT_TRUE(Last<SC_WarningRelease>());
  EXPECT_EQ(Last<SC_WarningRelease>()->Id, info.Id);
  EXPECT_EQ(tower(), 0);
  Pass(std::chrono::minutes(20));
  ASSERT_FALSE(ArmyAway(bob, 1));
  ASSERT_TRUE(server->Receive(New<CS_GotoBattle>(At(ann, GotoType::GotoAtt))));
  EXPECT_EQ(tower(), 1);
  Pass(std::chrono::milliseconds(out->AllTime) + std::chrono::seconds(2));
  EXPECT_EQ(tower(), 0) << "landed";
  EXPECT_EQ(CityReports(ann).size(), 1u);
}

TEST_F(TwoLordsArrivalTest, AnAttackOnALordWhoJoinedTheAttackersGuildOnTheWayTakesNothingAndComesHomeTold) {
  Player& ann = server->CurrentPlayer();
  server->RunCommand("addsold 2000");
  ASSERT_TRUE(Await(game::SendOperation(Army(300))));
  Player& bob = Bob();
  server->RunCommand("addsold 1000");
  ASSERT_TRUE(server->Receive(New<CS_ArmyConf>(Army(60))));
  server->RunCommand("grant 13:600000");
  const int64_t bobsStores = Stores(bob), annsStores = Stores(ann);

  const auto march = Attack(bob);
  ASSERT_TRUE(march);
  // On the way, Bob founds a guild and Ann joins it: his city is a mate's when her army gets there.
  ASSERT_GT(FoundAndJoin(bob), 0);
  Pass(std::chrono::milliseconds(march->AllTime) + std::chrono::seconds(2));
  EXPECT_TRUE(Told(kTargetGone)) << "her army's reason is gone, in the client's words";
  EXPECT_TRUE(CityReports(ann).empty() && CityReports(bob).empty()) << "no battle";
  EXPECT_EQ(InArmy(bob), 60);
  Pass(std::chrono::milliseconds(march->AllTime) + std::chrono::seconds(2));
  EXPECT_FALSE(ArmyAway(ann, 1)) << "home";
  EXPECT_EQ(InArmy(ann), 300) << "whole";
  EXPECT_EQ(Stores(bob), bobsStores) << "nothing looted";
  EXPECT_EQ(Stores(ann), annsStores) << "nothing carried off";
}

TEST_F(TwoLordsArrivalTest, AMarchOnACityThatMovedOrWentUnderProtectionOnTheWayComesHomeAndScoutsAreRepaid) {
  Player& ann = server->CurrentPlayer();
  server->RunCommand("addsold 2000");
  ASSERT_TRUE(Await(game::SendOperation(Army(300))));
  Player& bob = Bob();

  // The city moved: the army finds the tile empty.
  auto march = Attack(bob);
  ASSERT_TRUE(march);
  ASSERT_TRUE(Relocate(bob));
  Pass(std::chrono::milliseconds(march->AllTime) + std::chrono::seconds(2));
  EXPECT_TRUE(Told(kTargetGone));
  EXPECT_EQ(ArmyState1(), static_cast<int>(ArmyState::GoBack));
  Pass(std::chrono::minutes(20));
  EXPECT_FALSE(ArmyAway(ann, 1));
  EXPECT_TRUE(CityReports(bob).empty());

  // Under protection by the time it gets there: it is told so.
  march = Attack(bob);
  ASSERT_TRUE(march);
  server->RunCommand("commonbuff 1013 3600");
  Pass(std::chrono::milliseconds(march->AllTime) + std::chrono::seconds(2));
  EXPECT_TRUE(Told(kUnderProtection));
  Pass(std::chrono::minutes(20));
  EXPECT_FALSE(ArmyAway(ann, 1));
  EXPECT_EQ(InArmy(ann), 300);
  server->RunCommand("commonbuff 1013 0");

  // Scouts whose city moved come home with the food and copper that they cost, and no report.
  ann.Grant(12, 1000);
  ann.Grant(13, 1000);
  const int64_t food = ann.Count(13), copper = ann.Count(12);
  const size_t mails = ann.State<SC_MailList>().Mails.size();
  ServerConnector::SendToGameSvr(CS_SpyOnEnter{.SceneType = kPlayerCityScene, .Id = bob.Data().Id});
  Frame(3);
  ASSERT_EQ(ann.Count(13), food - kScoutFood) << "the scouts were paid for";
  ASSERT_TRUE(Relocate(bob));
  Pass(std::chrono::minutes(20));
  EXPECT_TRUE(Told(kTargetGone));
  EXPECT_EQ(ann.Count(13), food);
  EXPECT_EQ(ann.Count(12), copper);
  EXPECT_EQ(ann.State<SC_MailList>().Mails.size(), mails) << "no scouts' report";
}

TEST_F(TwoLordsArrivalTest, AnArmyStandingAtAMatesPlaceComesHomeWhenThePlaceMovesOrTheGuildIsLeft) {
  Player& ann = server->CurrentPlayer();
  server->RunCommand("addsold 2000");
  ASSERT_TRUE(Await(game::SendOperation(Army(300))));
  Player& bob = Bob();
  ASSERT_GT(FoundAndJoin(bob), 0);

  // Reinforcing his city: it moves, and her army comes home from the empty tile.
  const auto help = Ask<SC_PushArmyOne>(At(bob, GotoType::GotoPy));
  ASSERT_TRUE(help);
  Pass(std::chrono::milliseconds(help->AllTime) + std::chrono::seconds(2));
  ASSERT_EQ(ArmyState1(), static_cast<int>(ArmyState::Help));
  ASSERT_TRUE(Relocate(bob));
  EXPECT_EQ(ArmyState1(), static_cast<int>(ArmyState::GoBack)) << "off the tile that the city left";
  EXPECT_TRUE(Told(kTargetGone));
  Pass(std::chrono::minutes(20));
  EXPECT_FALSE(ArmyAway(ann, 1));

  // Defending the guild's fortress: the leader moves it, and her army comes home.
  server->RunCommand("grant 21:100000");
  const int x = bob.Data().X + 6, y = bob.Data().Y;
  ASSERT_TRUE(server->Receive(New<CS_GangCastleBuild>(CS_GangCastleBuild{.Posx = x, .Posy = y, .IsBuild = 0})));
  const auto fortress = ObjectAt(ann, x, y);
  ASSERT_TRUE(fortress);
  const auto defend = Ask<SC_PushArmyOne>(CS_GotoBattle{.Posx = x,
                                                        .Posy = y,
                                                        .SceneType = fortress->SceneTypeSub,
                                                        .Id = fortress->Id,
                                                        .ArmyId = 1,
                                                        .GotoType = static_cast<int>(GotoType::GotoDef)});
  ASSERT_TRUE(defend);
  Pass(std::chrono::milliseconds(defend->AllTime) + std::chrono::seconds(2));
  ASSERT_EQ(ArmyState1(), static_cast<int>(ArmyState::Defend));
  ASSERT_TRUE(server->Receive(New<CS_GangCastleBuild>(CS_GangCastleBuild{.Posx = x + 2, .Posy = y + 5, .IsBuild = 1})));
  EXPECT_EQ(ArmyState1(), static_cast<int>(ArmyState::GoBack)) << "off the tile that the fortress left";
  Pass(std::chrono::minutes(20));
  EXPECT_FALSE(ArmyAway(ann, 1));

  // Reinforcing his city again: he leaves the guild, and hers is a mate's city no more.
  const auto again = Ask<SC_PushArmyOne>(At(bob, GotoType::GotoPy));
  ASSERT_TRUE(again);
  Pass(std::chrono::milliseconds(again->AllTime) + std::chrono::seconds(2));
  ASSERT_EQ(ArmyState1(), static_cast<int>(ArmyState::Help));
  ServerConnector::SendToGameSvr(CS_GangQuit{});
  Frame(3);
  EXPECT_EQ(ann.Data().GangId, 0);
  EXPECT_EQ(ArmyState1(), static_cast<int>(ArmyState::GoBack)) << "a stranger's city is reinforced no more";
  Pass(std::chrono::minutes(20));
  EXPECT_FALSE(ArmyAway(ann, 1));
  EXPECT_EQ(InArmy(ann), 300);
}

TEST_F(TwoLordsArrivalTest, AnArmyInAGreatCitysBattleForTheGuildItsLordLeftComesHomeOnTheWayOrFromTheBattle) {
  Player& ann = server->CurrentPlayer();
  server->RunCommand("addsold 2000");
  ASSERT_TRUE(Await(game::SendOperation(Army(300))));
  Player& bob = Bob();
  const int64_t keep = FoundAndJoin(bob);
  ASSERT_GT(keep, 0);
  // Her guild pledges for the North Seat; once its pledging is over she supports her guild in its battle.
  constexpr int kNorthSeat = 2;
  const auto& seat = RowById<MapCityDefine>(kNorthSeat);
  ann.Grant(10, 1000);
  ASSERT_TRUE(Await(game::SendOperation(CS_CityVie{.CityId = kNorthSeat, .Gold = 500})));
  server->RunCommand("clock 1d");
  Frame(3);
  ASSERT_TRUE(Await(game::SendOperation(CS_CitySupportGang{.CityID = kNorthSeat, .GangId = keep})))
      << "her own guild, which the page lists";
  const auto join = [&] {
    return Ask<SC_PushArmyOne>(CS_GotoBattleCity{.SceneType = seat.Type, .Id = kNorthSeat, .ArmyId = 1});
  };

  // In the battle when she leaves the guild: her army comes home, told why.
  auto march = join();
  ASSERT_TRUE(march);
  Pass(std::chrono::milliseconds(march->AllTime) + std::chrono::seconds(2));
  ASSERT_EQ(ArmyState1(), static_cast<int>(ArmyState::BigcityWait));
  ServerConnector::SendToGameSvr(CS_GangQuit{});
  Frame(3);
  ASSERT_EQ(ann.Data().GangId, 0);
  EXPECT_EQ(ArmyState1(), static_cast<int>(ArmyState::GoBack)) << "the guild it fought for is hers no more";
  EXPECT_TRUE(Told(kTargetGone));
  Pass(std::chrono::milliseconds(march->AllTime) + std::chrono::seconds(2));
  EXPECT_FALSE(ArmyAway(ann, 1));
  EXPECT_FALSE(Await(game::SendOperation(CS_GotoBattleCity{.SceneType = seat.Type, .Id = kNorthSeat, .ArmyId = 1})))
      << "nor does a join set out for it";

  // Back in the guild she sends it again, and leaves while it is on the way: it turns home when it gets there.
  ASSERT_TRUE(Await(game::SendOperation(CS_GangApplyJoin{.GangId = keep, .Oper = 1})));
  Frame(3);
  ASSERT_EQ(ann.Data().GangId, keep);
  march = join();
  ASSERT_TRUE(march);
  ServerConnector::SendToGameSvr(CS_GangQuit{});
  Frame(3);
  Pass(std::chrono::milliseconds(march->AllTime) + std::chrono::seconds(2));
  EXPECT_TRUE(Told(kTargetGone));
  EXPECT_EQ(ArmyState1(), static_cast<int>(ArmyState::GoBack));
  Pass(std::chrono::milliseconds(march->AllTime) + std::chrono::seconds(2));
  EXPECT_FALSE(ArmyAway(ann, 1));
  EXPECT_EQ(InArmy(ann), 300) << "whole";
}

TEST_F(TwoLordsArrivalTest, RuinsLeftBehindByACityThatMovedBringNothingHomeAndSayWhy) {
  Player& ann = server->CurrentPlayer();
  server->RunCommand("addsold 2000");
  ASSERT_TRUE(Await(game::SendOperation(Army(300))));
  const auto site = [&] {
    for (int dx = 0; dx < 16; ++dx) {
      for (int dy = -3; dy <= 3; ++dy) {
        if (auto found = RuinsAt(ann, ann.Data().X + dx, ann.Data().Y + dy)) return found;
      }
    }
    return Ptr<SC_ViewMoveOne>();
  };
  const auto explore = [&] {
    const auto ruins = site();
    return ruins && Ask<SC_StartYiJi>(
                        CS_StartYiJi{.SpriteId = ruins->Id, .TargetId = 1, .ArmyId = 1, .X = ruins->X, .Y = ruins->Y})
                            ->Result == 1;
  };
  // Explored where they stand, they pay their finds.
  int64_t copper = ann.Count(12);
  ASSERT_TRUE(explore());
  Pass(std::chrono::minutes(11));
  ASSERT_GT(ann.Count(12), copper) << "the finds";

  // The city moves while its army explores: the site it was sent to is gone with it.
  ASSERT_TRUE(explore());
  ASSERT_TRUE(Relocate(ann));
  copper = ann.Count(12);
  const int64_t food = ann.Count(13);
  Pass(std::chrono::minutes(11));
  EXPECT_TRUE(Told(kTargetGone));
  EXPECT_EQ(ann.Count(12), copper) << "no finds";
  EXPECT_EQ(ann.Count(13), food);
  EXPECT_TRUE(explore()) << "the army is free, and the ruins by the new city stand";
}

TEST_F(TwoLordsArrivalTest, AMemberPutOutByALeaderWhoIsAnAccountIsToldAsByAStandIn) {
  Player& ann = server->CurrentPlayer();
  Player& bob = Bob();
  ASSERT_GT(FoundAndJoin(bob), 0);
  ASSERT_FALSE(Last<SC_GangBeKick>());
  ASSERT_TRUE(server->Receive(New<CS_GangKick>(CS_GangKick{.PlayerId = ann.Data().Id})));
  Frame(3);
  EXPECT_TRUE(Last<SC_GangBeKick>()) << "the push that shows tip 10456";
  EXPECT_EQ(ann.Data().GangId, 0);
}

// The guild's windows that a member opens read the guild as its other members left it.
TEST_F(TwoLordsTest, TheGuildsWindowsReadTheGuildThatAnotherAccountFounded) {
  Player& bob = Bob();
  ASSERT_GT(FoundAndJoin(bob), 0);
  const auto judged = [this]<class Reply>(const char* what, const auto& request) {
    server->Judge(std::remove_cvref_t<decltype(request)>::kMsgId, what);
    const Ptr<Reply> reply = Ask<Reply>(request);
    EXPECT_TRUE(reply) << what;
    EXPECT_THAT(server->TakeJudged(), testing::IsEmpty());
    return reply;
  };
  judged.operator()<SC_GangHelpInfo>("the mates' calls", CS_GangHelpInfo{});
  judged.operator()<SC_GangAllJoin>("the guilds' list", CS_GangAllJoin{});
}

}  // namespace
}  // namespace sandbox

// Two accounts signed in to one stand-in are two lords of one world: a mail from one reaches the other's box, online,
// away or only saved, once; a line on the world's channel reaches the other lord's chat; and the card that a tap on
// the line's name asks for is the other lord's own, while he is online and once he is only saved. A guild that one
// founds is on the other's join list; the other's application waits on the leader's list, online or saved, and his
// admission makes him a member on both sides, once.

#include <gmock/gmock.h>

#include "network/SendMessageExtension.h"
#include "protocol/MsgIdEnum.h"
#include "protocol/guild/Membership.h"
#include "protocol/social/Chat.h"
#include "protocol/social/Mail.h"
#include "protocol/worldmap/Scouting.h"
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
  server->RunCommand("grant 10:500");
  server->RunCommand("buildlv 1001 5");
  ASSERT_TRUE(server->Receive(
      New<CS_GangCreate>(CS_GangCreate{.Flag = New<FlagData>(FlagData{.Colour = 1001, .Picture = 2001, .Style = 3001}),
                                       .Name = "Twin Keep",
                                       .NameSimple = "TWK",
                                       .NoticeSide = "Brothers in arms."})));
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
    return std::ranges::count_if(bob.State<SC_GangApplyList>().Infos,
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
  EXPECT_EQ(named(bob.State<SC_GangUnits>().Units, "Ann"), 1) << "Ann is on Bob's member list once";
  EXPECT_EQ(onBobsList(bob), 0);
  const auto main = Ask<SC_GangMain>(CS_GangMain{});
  ASSERT_TRUE(main && main->Gang) << "Ann's own guild record";
  EXPECT_EQ(main->Gang->GangId, keep);
  EXPECT_EQ(main->Gang->Name, "Twin Keep");
  EXPECT_EQ(main->Gang->HeadName, "Bob2");
  EXPECT_EQ(main->Gang->UnitCurr, bob.State<SC_GangMain>().Gang->UnitCurr);
  const auto units = Ask<SC_GangUnits>(CS_GangUnits{});
  ASSERT_TRUE(units);
  EXPECT_EQ(named(units->Units, "Ann"), 1);
  EXPECT_EQ(named(units->Units, "Bob2"), 1);
  EXPECT_EQ(units->Units.size(), bob.State<SC_GangUnits>().Units.size());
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
  EXPECT_EQ(named(bob.State<SC_GangUnits>().Units, "Ann"), 0);
  EXPECT_EQ(bob.State<SC_GangMain>().Gang->UnitCurr, std::ssize(bob.State<SC_GangUnits>().Units));
  // The one-key application reaches his list as well.
  ASSERT_TRUE(Ask<SC_GangApplyFast>(CS_GangApplyFast{}));
  ASSERT_EQ(onBobsList(bob), 1);
  ASSERT_TRUE(server->Receive(New<CS_GangApplyOper>(CS_GangApplyOper{.PlayerId = annsId, .Oper = 2})));
  Frame(3);
  ASSERT_EQ(ann.Data().GangId, keep);
  ASSERT_TRUE(server->Receive(New<CS_GangKick>(CS_GangKick{.PlayerId = annsId})));
  Frame(3);
  EXPECT_EQ(named(bob.State<SC_GangUnits>().Units, "Ann"), 0);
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
  EXPECT_EQ(named(bob.State<SC_GangUnits>().Units, "Ann"), 0);
  EXPECT_EQ(onBobsList(bob), 0);
}

}  // namespace
}  // namespace sandbox

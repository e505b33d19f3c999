// Two accounts signed in to one stand-in are two lords of one world: a mail from one reaches the other's box, online,
// away or only saved, once; a line on the world's channel reaches the other lord's chat; and the card that a tap on
// the line's name asks for is the other lord's own, while he is online and once he is only saved.

#include <gmock/gmock.h>

#include "network/SendMessageExtension.h"
#include "protocol/MsgIdEnum.h"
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

}  // namespace
}  // namespace sandbox

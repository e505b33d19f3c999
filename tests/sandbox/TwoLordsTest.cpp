// Two accounts signed in to one stand-in are two lords of one world: a mail from one reaches the other's box, online,
// away or only saved, once; and a line on the world's channel reaches the other lord's chat.

#include <gmock/gmock.h>

#include "network/SendMessageExtension.h"
#include "protocol/MsgIdEnum.h"
#include "protocol/social/Chat.h"
#include "protocol/social/Mail.h"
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

}  // namespace
}  // namespace sandbox

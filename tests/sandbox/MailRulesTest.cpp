// A mail that the stand-in refuses reached none of its receivers, and its reply names them as the writing page typed
// them; a request that no page sends (thousands of names, names longer than the field) cannot make that reply longer
// than a frame holds. A box that has outgrown a frame still comes whole at log-in.

#include <gmock/gmock.h>

#include "network/transport/TCPSocketBuffer.h"
#include "protocol/social/Mail.h"
#include "tests/sandbox/SandboxTest.h"

namespace sandbox {
namespace {

class MailRulesTest : public test::SandboxTest {
 protected:
  MailRulesTest() {
    LogIn();
    Frame();
  }
};

TEST_F(MailRulesTest, ARefusedMailNamesItsReceiversAsThePageHoldsThem) {
  // Refused for its empty title: the page's three names come back, all of them unreached.
  const auto untitled = Ask<SC_MailSend>(CS_MailSend{
      .Title = "", .Content = "Well met.", .MailType = MailType::Message, .PlayerNames = {"Aldric", "Nobody", "Ann"}});
  ASSERT_TRUE(untitled);
  EXPECT_EQ(untitled->PlayerNames, (List<std::string>{"Aldric", "Nobody", "Ann"}));

  // Thousands of names of a hundred and fifty wide letters each: what comes back is what the field could have held.
  std::string wide;
  for (int i = 0; i < 150; ++i) wide += "\xF0\x9F\x98\x80";
  CS_MailSend flood{.Title = "Hi", .Content = "Well met.", .MailType = MailType::Message};
  for (int i = 0; i < 100; ++i) flood.PlayerNames.push_back(wide);
  for (int i = 0; i < 2'000; ++i) flood.PlayerNames.push_back(fmt::format("Lord{}", i));
  ASSERT_LT(flood.CalculateSize(), game::TCPSocketBuffer::MaxBufferSize);
  const auto flooded = Ask<SC_MailSend>(flood);
  ASSERT_TRUE(flooded) << "the reply did not come";
  EXPECT_EQ(flooded->PlayerNames.size(), 60u);
  EXPECT_EQ(flooded->PlayerNames.front(), "Lord0") << "a name longer than the field is no name the page typed";
  EXPECT_LT(flooded->CalculateSize(), game::TCPSocketBuffer::MaxBufferSize / 2);
}

// Letters from a neighbour, far more than one frame holds: at her next log-in her client is sent each mail of her box,
// once, in lists that each fit a frame.
TEST_F(MailRulesTest, ABoxLargerThanAFrameComesWholeAtTheNextLogIn) {
  Player& ann = server->CurrentPlayer();
  server->AutoRoleName = "Bob2";
  server->SignInAway("bob");
  const std::string body(100, 'w');
  for (int i = 0; i < 900; ++i) {
    ASSERT_TRUE(server->Receive(New<CS_MailSend>(CS_MailSend{.Title = fmt::format("Letter {}", i),
                                                             .Content = body,
                                                             .MailType = MailType::Message,
                                                             .PlayerNames = {"Ann"}})));
  }
  const auto& box = ann.State<SC_MailList>().Mails;
  ASSERT_GT(SC_MailList{.Mails = box}.CalculateSize(), game::TCPSocketBuffer::MaxBufferSize);

  Await(Connection().Close());
  std::map<int64_t, int> received;
  int lists = 0;
  game::ServerConnector::MsgDispatcher().On(MsgIdEnum{SC_MailList::kMsgId},
                                            {engine::kNoOwner, [&](proto::IMessage message) {
                                               ++lists;
                                               for (const auto& mail : message.As<SC_MailList>()->Mails)
                                                 ++received[mail->Eid];
                                             }});
  ASSERT_TRUE(LogIn().IsSuccess());
  Frame(3);
  EXPECT_GT(lists, 1);
  ASSERT_EQ(received.size(), box.size()) << "every mail of the box";
  EXPECT_TRUE(std::ranges::all_of(received, [](const auto& each) { return each.second == 1; })) << "each once";
}

// A box kept before every mail counted on the main screen holds reports marked not to: at the next log-in each mail of
// it is listed as one that counts, as a new one is.
TEST_F(MailRulesTest, AnOlderBoxsReportsCountOnTheMainScreenFromTheNextLogIn) {
  server->RunCommand("samplereports");
  Player& ann = server->CurrentPlayer();
  for (const auto& mail : ann.State<SC_MailList>().Mails) mail->ShowMail = 0;
  Await(Connection().Close());
  List<Ptr<MailInfo>> listed;
  game::ServerConnector::MsgDispatcher().On(MsgIdEnum{SC_MailList::kMsgId},
                                            {engine::kNoOwner, [&](proto::IMessage message) {
                                               for (const auto& mail : message.As<SC_MailList>()->Mails)
                                                 listed.push_back(mail);
                                             }});
  ASSERT_TRUE(LogIn().IsSuccess());
  Frame(3);
  ASSERT_GT(listed.size(), 1u);
  EXPECT_TRUE(std::ranges::all_of(listed, [](const auto& mail) { return mail->ShowMail == 1; }));
}

}  // namespace
}  // namespace sandbox

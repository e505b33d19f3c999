// A mail that the stand-in refuses reached none of its receivers, and its reply names them as the writing page typed
// them; a request that no page sends (thousands of names, names longer than the field) cannot make that reply longer
// than a frame holds.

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

}  // namespace
}  // namespace sandbox

// The stand-in holds in memory only the accounts that someone needs: those signed in since it started. A lord that a
// rule looks up among the saved accounts is opened for the request that asked, and saved and closed once it ends,
// with whatever the request changed in him kept in his file.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/io/Files.h"
#include "network/SendMessageExtension.h"
#include "protocol/social/Chat.h"
#include "protocol/social/Mail.h"
#include "tests/sandbox/SandboxTest.h"

namespace sandbox {
namespace {

class OpenAccountsTest : public test::SandboxTest {
 protected:
  static constexpr int kSaved = 12;

  // Accounts "lord0" to "lord11" (Lord0 to Lord11), saved by a stand-in that has stopped; a new one is started.
  void SaveLords() {
    for (int i = 0; i < kSaved; ++i) {
      server->AutoRoleName = fmt::format("Lord{}", i);
      server->SignInAway(fmt::format("lord{}", i));
    }
    StartServer();
  }

  static int LinesSaying(Player& lord, std::string_view text) {
    const auto& history = lord.State<SC_ChatMsgRecord>().Msg;
    return static_cast<int>(
        std::ranges::count_if(history, [&](const auto& line) { return line && line->Msg == text; }));
  }
};

// Ann, online, speaks on the world's channel, which reaches every other account: each saved lord is opened to take
// the line and closed after, and only Ann and Bob, who signed in without a client, stay open. Each saved lord finds
// the line once when he signs in.
TEST_F(OpenAccountsTest, AQuestionOverSavedAccountsClosesThemAfterAndKeepsWhatItChanged) {
  SaveLords();
  ASSERT_TRUE(LogIn().IsSuccess());
  Frame();
  server->RunCommand("buildlv 1001 5");  // Ann's hall opens the world's channel.
  server->AutoRoleName = "Bob2";
  server->SignInAway("bob");
  ASSERT_EQ(server->OpenAccounts(), 2u);

  ASSERT_TRUE(Await(game::SendOperation(CS_PlayerChat{.Msg = "Hail, all!", .Chanel = ChatChanel::WorldChanel})));
  Frame(3);
  EXPECT_EQ(server->OpenAccounts(), 2u) << "the saved lords that took the line were closed after it";
  EXPECT_EQ(LinesSaying(server->SignInAway("bob"), "Hail, all!"), 1);

  for (int i = 0; i < kSaved; ++i) {
    Player& lord = server->SignInAway(fmt::format("lord{}", i));
    EXPECT_EQ(lord.Data().Name, fmt::format("Lord{}", i));
    EXPECT_EQ(LinesSaying(lord, "Hail, all!"), 1) << "Lord" << i << " keeps the line";
  }
  EXPECT_EQ(server->OpenAccounts(), 2u + kSaved) << "each lord signed in stays open";
}

// A letter finds a saved lord by the name his file gives him, as the file stands at the time: his file written again
// behind the stand-in's back, under a new name, he is found by it and no longer by his old one.
TEST_F(OpenAccountsTest, ALetterFindsASavedLordByTheNameHisFileGivesNow) {
  SaveLords();
  const auto bob = [&] {
    server->AutoRoleName = "Bob2";
    server->SignInAway("bob");
  };
  const auto letter = [&](std::string to) {
    server->Receive(New<CS_MailSend>(
        CS_MailSend{.Title = "To " + to, .Content = "Well met.", .MailType = MailType::Message, .PlayerNames = {to}}));
  };
  bob();
  letter("Lord7");
  ASSERT_EQ(server->OpenAccounts(), 1u) << "Lord7 was opened for the letter and closed after it";

  // Another lord's state is written into his file, as an older server or a hand edit would leave it.
  server->AutoRoleName = "Ghost";
  Player& ghost = server->SignInAway("ghost");
  const PlayerData own = ghost.Data();
  ghost.Data().Id = 987'654'321;
  ghost.Data().Name = "Edric";
  Files::WriteAllText(server->AccountFile("lord7"), server->CurrentPlayerSaved());
  ghost.Data() = own;

  bob();
  letter("Edric");
  letter("Lord7");
  Player& edric = server->SignInAway("lord7");
  EXPECT_EQ(edric.Data().Name, "Edric");
  List<std::string> titles;
  for (const auto& mail : edric.State<SC_MailList>().Mails) {
    if (mail->From == "Bob2") titles.push_back(mail->Title);
  }
  EXPECT_EQ(titles, List<std::string>{"To Edric"}) << "the letter to his new name, and not the one to his old";
}

}  // namespace
}  // namespace sandbox

// A guild mate's city is attacked on the clock: a quarter of an hour after the lord joins, then an hour after each
// march has landed. Each call is told in the guild's chat and listed on the help page until its march lands; a lord
// back after a night away hears no call whose march landed meanwhile, and the history keeps one line of the calls.

#include "network/SendMessageExtension.h"
#include "protocol/city/Warnings.h"
#include "protocol/guild/Membership.h"
#include "protocol/social/Chat.h"
#include "tests/sandbox/SandboxTest.h"

namespace sandbox {
namespace {

using game::SendOperation;
using namespace std::chrono_literals;

// A guild that takes whoever asks at once, with stand-in members; the attacker whose march names a mate's call.
constexpr int32_t kAdmitsAtOnce = 101;
constexpr int64_t kMatesAttacker = 9002;

class MatesCallTest : public test::SandboxTest {
 protected:
  MatesCallTest() { LogIn(); }

  Player& Me() { return server->CurrentPlayer(); }
  void Pass(std::chrono::milliseconds span) {
    engine::Clock::Advance(span);
    Frame(3);
  }
  // The calls on the guild's help page.
  size_t Listed() {
    const auto list = Ask<SC_WarnHelpInfo>(CS_WarnHelpInfo{});
    return list ? list->Att.size() : 0;
  }
  // The help links in the chat's history, as a log-in sends it.
  std::vector<std::string> CallLines() {
    std::vector<std::string> lines;
    for (const auto& line : Me().State<SC_ChatMsgRecord>().Msg) {
      if (line && line->Msg.starts_with("{a href=help|")) lines.push_back(line->Msg);
    }
    return lines;
  }
};

TEST_F(MatesCallTest, AMatesCallComesOnTheClockIsToldInTheGuildsChatAndGoesWhenItsMarchLands) {
  ASSERT_TRUE(Await(SendOperation(CS_GangApplyJoin{.GangId = kAdmitsAtOnce, .Oper = 1})));
  Frame(3);
  Pass(14min);
  EXPECT_EQ(Listed(), 0u);
  EXPECT_TRUE(CallLines().empty());

  Pass(1min);
  ASSERT_EQ(Listed(), 1u);
  ASSERT_EQ(CallLines().size(), 1u);
  const std::string first = CallLines()[0];
  EXPECT_TRUE(first.starts_with("{a href=help|" + std::to_string(kMatesAttacker) + ":1:")) << first;
  EXPECT_NE(first.find("_i10677_"), std::string::npos) << "in the words of the call: " << first;
  const auto spoken = Me().State<SC_ChatMsgRecord>().Msg.back();
  EXPECT_EQ(spoken->Chanel, ChatChanel::GangChanel);
  ASSERT_TRUE(spoken->Player);
  EXPECT_NE(spoken->Player->PlayerId, kMatesAttacker) << "the mate under attack speaks, not his attacker";

  // The march lands five minutes on; the next sets out an hour later, and its line takes the place of the last.
  Pass(5min + 1s);
  EXPECT_EQ(Listed(), 0u);
  Pass(59min);
  EXPECT_EQ(Listed(), 0u);
  Pass(1min);
  EXPECT_EQ(Listed(), 1u);
  ASSERT_EQ(CallLines().size(), 1u);
  EXPECT_NE(CallLines()[0], first);

  // A night away: the calls whose marches landed meanwhile are not heard at the log-in.
  const std::vector<std::string> before = CallLines();
  Await(Connection().Close());
  engine::Clock::Advance(30h);
  LogIn();
  Frame(3);
  EXPECT_EQ(Listed(), 0u);
  EXPECT_EQ(CallLines(), before);
}

}  // namespace
}  // namespace sandbox

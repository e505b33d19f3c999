/*
 * Registers a small rule set, the bakery, with the sandbox server and uses it to test the core:
 * charging, timers, events, log-in, saving and refusals. A request pays its price through Bake,
 * which stores the goods under a new id and starts a timer with the same id; the timer's rule
 * later grants them. Tests reach the rules over the client's socket with LogIn and Order, or
 * without one through SignInAway and Receive. What the server sends gathers in pushed_ in order of
 * arrival, and TakePushed empties it, so each check covers what came since the last.
 */
#include "sandbox/Rules.h"

#include "config/items/Items.h"
#include "config/player/Player.h"
#include "engine/io/Files.h"
#include "network/SendMessageExtension.h"
#include "protocol/MsgIdEnum.h"
#include "protocol/guide/Progress.h"
#include "protocol/player/Player.h"
#include "tests/sandbox/SandboxTest.h"

namespace sandbox {
namespace {

// The prices and commands below spell these ids out as text, so the numbers must change there too.
constexpr int kLoaf = 990001, kSword = 990002;

struct Bakery {
  std::map<int64_t, Goods> ovens;
  std::set<Deed::Kind> seen;
  // Null until a test sets it, and then the log-in rule sends nothing.
  Ptr<SC_Tips> sign;
  // The restart test relies on ovens and sign being named here.
  SAVED(ovens, seen, sign);
};

// Borrows a request that the client never sends: Key is the price, Cmd what comes out a minute later.
bool Bake(Player& player, const InnerStopGame& request) {
  // Must come first: a refused charge takes nothing, so no oven or timer is left to undo. An empty
  // price is accepted.
  if (!player.Charge(request.Key)) return false;
  const int64_t oven = player.NewId();
  player.State<Bakery>().ovens[oven] = request.Cmd;
  // Carries the oven's id, by which the timer's rule finds the goods again. The name must match
  // the one given to OnTimer.
  player.StartTimer("bake", oven, Now() + kMinute);
  return true;
}

}  // namespace

SANDBOX_RULES(Bakery) {
  rules.On(Bake, Fields<InnerStopGame>{{"Key", kind::Unchecked("the price, a cell of goods")},
                                       {"Cmd", kind::Unchecked("what comes out, a cell of goods")}});
  rules.OnTimer("bake", [](Player& player, int64_t oven) { player.Grant(player.State<Bakery>().ovens.at(oven)); });
  rules.OnEvent([](Player& player, const Deed& deed) { player.State<Bakery>().seen.insert(deed.kind); });
  rules.OnLogin([](Player& player) {
    if (const auto sign = player.State<Bakery>().sign) player.Send(sign);
  });
}

namespace {

using game::ServerConnector;
using testing::ElementsAre;

// The base constructor has already started the server and the client's network layer when this one
// adds rows and handlers.
class RulesTest : public test::SandboxTest {
 protected:
  RulesTest() {
    AddRows();
    // Only what the core and the bakery send, so that other features' rules do not matter here.
    for (const int16_t id :
         {SC_Login::kMsgId, SC_CreateRole::kMsgId, SC_PlayerBaseInfo::kMsgId, SC_ItemBagInfo::kMsgId, SC_Tips::kMsgId,
          SC_OpenServerTime::kMsgId, SC_OperState::kMsgId, SC_ItemAddUpdate::kMsgId, SC_ItemUpdateNum::kMsgId,
          SC_ItemDelete::kMsgId, SC_Kickout::kMsgId, SC_SaveMustNewPlayer::kMsgId}) {
      // One list for all these types keeps their order across types, which the ElementsAre checks
      // compare.
      ServerConnector::MsgDispatcher().On(MsgIdEnum{id},
                                          {kNoOwner, [this](IMessage message) { pushed_.push_back(message); }});
    }
  }

  static void AddRows() {
    Rows<ItemDefine>().push_back(New<ItemDefine>(ItemDefine{.Id = kLoaf}));
    // At 2.5 gold each, kMost swords cost more than an int64_t holds, which the arithmetic test
    // needs.
    Rows<ItemDefine>().push_back(New<ItemDefine>(ItemDefine{.Id = kSword, .Kind = 3, .Gold = 2.5f}));
  }

  // Runs a frame first, so that messages still on their way are counted.
  List<std::string> TakePushed() {
    Frame();
    List<std::string> names;
    for (const IMessage& message : std::exchange(pushed_, {})) names.emplace_back(message.Type().name);
    return names;
  }

  // True when the server accepted the request. Changes are pushed before the reply, so pushed_
  // already holds them on return.
  bool Order(std::string price, std::string product = "") {
    return Await(game::SendOperation(InnerStopGame{.Key = std::move(price), .Cmd = std::move(product)}));
  }

  // Looked up afresh each time: SignInAway changes the current player, and StartServer destroys
  // the old server, so keep no reference across them.
  Player& Me() { return server->CurrentPlayer(); }

  List<IMessage> pushed_;
};

TEST_F(RulesTest, ANewAccountCreatesItsRoleAndIsLetIn) {
  // With the fixture's "Ann" left here, the log-in would create the role by itself.
  server->AutoRoleName = "";
  server->OnNewRole = [](Player& player) { player.State<Bakery>().sign = New<SC_Tips>(); };
  EXPECT_EQ(LogIn().Result->RetCode, LoginRetcodeEnum::ScreNoRole);
  auto create = [&](std::string name) {
    return Await(ServerConnector::SendToGameSvr(CS_CreateRole{.Name = name}).WithAwaiter<SC_CreateRole>()).Result->Info;
  };
  EXPECT_EQ(create(" "), CreateRetCodeEnum::CtrNamenull);
  // Drops the refused attempt's reply, so that index 1 below counts from the successful one.
  TakePushed();
  EXPECT_EQ(create("Bea"), CreateRetCodeEnum::CtrSuccess);
  EXPECT_EQ(pushed_[1].As<SC_PlayerBaseInfo>()->PlayerData->Name, "Bea");
  // The last two let the client in, and a progress past the first tutorial steps takes it to the city.
  Frame();
  EXPECT_GE(pushed_.back().As<SC_SaveMustNewPlayer>()->Schedule, 10903);
  EXPECT_THAT(TakePushed(), ElementsAre("SC_CreateRole", "SC_PlayerBaseInfo", "SC_ItemBagInfo", "SC_Tips",
                                        "SC_OpenServerTime", "SC_SaveMustNewPlayer"));
}

TEST_F(RulesTest, ANameNamesOneLordOfTheWholeWorld) {
  LogIn();  // Ann
  Await(Connection().Close());
  StartServer();  // Ann is now only on disk
  // StartServer has set the name to "Ann" again.
  server->AutoRoleName = "";
  Connection().SetConnectInfo("127.0.0.1", server->Port(), {.UserId = "bea", .Token = "hush"}, {});
  ASSERT_EQ(Await(Connection().StartConnect()).Result->RetCode, LoginRetcodeEnum::ScreNoRole);
  auto create = [&](std::string name) {
    return Await(ServerConnector::SendToGameSvr(CS_CreateRole{.Name = name}).WithAwaiter<SC_CreateRole>()).Result->Info;
  };
  EXPECT_EQ(create("Ann"), CreateRetCodeEnum::CtrNameUsed);
  EXPECT_EQ(create(" Ann "), CreateRetCodeEnum::CtrNameUsed);
  // A name has one to seven characters, as the window's tip says, counted as characters and not as bytes.
  EXPECT_EQ(create("Eightchr"), CreateRetCodeEnum::CtrLong);
  EXPECT_EQ(create("Bea"), CreateRetCodeEnum::CtrSuccess);
  auto rename = [&](std::string name) {
    return Await(ServerConnector::SendToGameSvr(CS_ChangeName{.NewName = name}).WithAwaiter<SC_ChangeName>())
        .Result->Result;
  };
  // The answers are 2 for a taken name, 3 for one too long and 1 for success.
  EXPECT_EQ(rename("Ann"), 2);
  EXPECT_EQ(rename("Eightchr"), 3);
  EXPECT_EQ(Me().Data().Name, "Bea");
  // Seven characters of three bytes each, 21 bytes in all.
  const std::string sevenHangul =
      "\xea\xb0\x80\xea\xb0\x80\xea\xb0\x80\xea\xb0\x80\xea\xb0\x80\xea\xb0\x80\xea\xb0\x80";
  EXPECT_EQ(rename(sevenHangul), 1);
  EXPECT_EQ(Me().Data().Name, sevenHangul);
}

TEST_F(RulesTest, ChargesAllOrNothingAndPushesChangesBeforeTheReply) {
  LogIn();
  server->RunCommand("set 10 100");
  server->RunCommand("grant 990001:3");
  TakePushed();

  // Two entries that fit singly but total 120 of 100 gold; enough gold but four loaves of three; a
  // negative amount.
  for (const char* price : {"10:60,10:60", "10:1,990001:4", "10:-5"}) {
    EXPECT_FALSE(Order(price));
    EXPECT_THAT(TakePushed(), ElementsAre("SC_OperState")) << price;
  }
  EXPECT_TRUE(Order("10:60,990001:1"));
  EXPECT_EQ(pushed_[0].As<SC_PlayerBaseInfo>()->Currency->Gold, 40);
  EXPECT_THAT(TakePushed(), ElementsAre("SC_PlayerBaseInfo", "SC_ItemUpdateNum", "SC_OperState"));
  // Spends the last two loaves, so the stack is deleted rather than updated, and no gold changes.
  EXPECT_TRUE(Order("990001:2", "990002:2"));
  EXPECT_THAT(TakePushed(), ElementsAre("SC_ItemDelete", "SC_OperState"));

  Advance(59s);
  EXPECT_EQ(Me().Count(kSword), 0);
  Advance(2s);
  // The two swords arrive as two separate additions.
  EXPECT_EQ(std::ranges::count(TakePushed(), "SC_ItemAddUpdate"), 2);
  EXPECT_TRUE(Me().State<Bakery>().seen.contains(Deed::Kind::ItemSpent));
}

TEST_F(RulesTest, ExperienceRaisesTheLevelUpToTheLast) {
  LogIn();
  Rows<PlayerLevelDefine>().clear();
  for (const int level : {1, 2, 3})
    Rows<PlayerLevelDefine>().push_back(New<PlayerLevelDefine>(PlayerLevelDefine{.Level = level, .Exp = 10}));
  Me().Data().PlayerLevel = 1;
  Me().Data().Experience = 0;
  // From level 1, 10 points lead to level 2 and 10 more to level 3. The last level keeps the other
  // 25, though that exceeds its 10.
  Me().Grant(kPlayerExp, 45);
  EXPECT_EQ(Me().Data().PlayerLevel, 3);
  EXPECT_EQ(Me().Data().Experience, 25);
}

// Without a socket, as the fuzz target drives the rules: a request runs its rule behind the guard, after the lord's
// due jobs, as over a connection.
TEST_F(RulesTest, ARequestReceivedWithoutASocketRunsItsRuleBehindTheGuard) {
  Player& lord = server->SignInAway("../bob");
  EXPECT_EQ(&Me(), &lord);
  server->RunCommand("set 10 100");
  EXPECT_TRUE(server->Receive(New<InnerStopGame>(InnerStopGame{.Key = "10:1", .Cmd = "990001:5"})));
  EXPECT_EQ(lord.Count(kGold), 99);

  ExpectError("The sandbox rule for InnerStopGame");
  EXPECT_FALSE(server->Receive(New<InnerStopGame>(InnerStopGame{.Key = "not goods"})));
  EXPECT_EQ(lord.Count(kGold), 99);

  // Moves only the clock: the job is due but waits for the next request, so the count is still 0.
  Clock::Advance(2min);
  EXPECT_EQ(lord.Count(kLoaf), 0);
  EXPECT_TRUE(server->Receive(New<InnerStopGame>(InnerStopGame{.Key = "10:1"})));
  EXPECT_EQ(lord.Count(kLoaf), 5) << "the oven's job ended first";
  EXPECT_EQ(lord.Count(kGold), 98);
}

// A count or price scaled past the limits stops at them, and such a price is refused with nothing taken.
TEST_F(RulesTest, GoodsArithmeticStopsAtItsLimits) {
  constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
  LogIn();
  server->RunCommand("set 10 100");
  // Twice the maximum stops at the maximum, minus three times it at the minimum, and zero stays
  // zero.
  const Goods scaled = Goods{{kGold, 2}, {kFood, -3}, {kWood, 0}} * kMost;
  EXPECT_EQ(scaled.ToString(), fmt::format("10:{},13:{},14:0", kMost, std::numeric_limits<int64_t>::min()));
  EXPECT_FALSE(Me().Charge(Goods{{kGold, 1}} * kMost));
  EXPECT_FALSE(Me().BuyWithGold(kSword, kMost));
  EXPECT_EQ(Me().Count(kGold), 100);
  EXPECT_EQ(Me().Count(kSword), 0);
  EXPECT_EQ(GoldWorth(kMost, Goods{{kFood, kMost}, {kGold, kMost}}), kMost);
}

TEST_F(RulesTest, AnAccountAndItsJobsOutliveTheServer) {
  LogIn();
  server->RunCommand("set 10 100");
  Me().State<Bakery>().sign = New<SC_Tips>(SC_Tips{.TipsContent = "Open"});
  EXPECT_TRUE(Order("10:1", "990001:5"));
  Await(Connection().Close());

  StartServer();
  AddRows();
  Clock::Advance(1h);
  // Empties the list, so that index 2 below counts from the new log-in.
  TakePushed();
  LogIn();
  EXPECT_EQ(Me().Count(kGold), 99);
  EXPECT_EQ(Me().State<Bakery>().sign->TipsContent, "Open");
  // The bag already holds the loaves when first sent, so the overdue job ran before it.
  EXPECT_EQ(pushed_[2].As<SC_ItemBagInfo>()->Bags.back()->Count, 5);
}

// A damaged file, and one that holds no lord (as another version or a hand edit leaves it: the lord's record gone or
// emptied): the log-in and a purchase are refused, and the file is left as it was.
TEST_F(RulesTest, ADamagedAccountOrOneWithoutALordIsRefusedAndLeftAlone) {
  // The slash of the user id "../ann" is escaped, which keeps the file inside the accounts folder.
  const std::string path = Folder() / "accounts/..%2Fann.json";
  const std::pair<std::string, std::string> files[] = {
      {R"({"Role": )", "not a JSON object"},
      {R"({"Bakery": {"seen": ["3"]}})", "holds no lord"},
      {R"({"Role": {}, "Bakery": {}})", "holds no lord"},
      {R"({"Role": {"data": "", "lastId": "7"}})", "holds no lord"},
  };
  for (const auto& [file, error] : files) {
    Files::WriteAllText(path, file);
    ExpectError(error);
    // The fixture's ToLanguage turns a text id into its digits, so this is the id of the message
    // shown.
    EXPECT_EQ(LogIn().Info, "14449") << file;
    EXPECT_FALSE(server->GrantPurchase("../ann", "GOOGLE", "gold_60", "GPA.1")) << file;
    // Stopping the server before the file is read also shows that the stop does not write over it.
    StartServer();
    EXPECT_EQ(Files::ReadAllText(path), file);
  }
}

TEST_F(RulesTest, SwitchesReplaceRulesAndAMissingRuleIsAnError) {
  LogIn();
  server->Refuse<InnerStopGame>();
  // The same empty order succeeds once the rule is restored, so the refusal comes from the switch
  // and not the price.
  EXPECT_FALSE(Order(""));
  server->Restore<InnerStopGame>();
  EXPECT_TRUE(Order(""));

  ExpectError("The sandbox has no rule for SC_Ping");
  ServerConnector::SendToGameSvr(SC_Ping{});
  TakePushed();
  EXPECT_THROW(server->Push(SC_Tips{.TipsContent = std::string(102'400, 'x')}), ArgumentError);
  server->Kick(KickoutEnum::KoeCloseServer);
  // Only the kick arrives: the oversized tip threw before anything was sent.
  EXPECT_THAT(TakePushed(), ElementsAre("SC_Kickout"));
}

}  // namespace
}  // namespace sandbox

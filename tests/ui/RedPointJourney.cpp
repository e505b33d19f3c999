#include "config/guild/Guild.h"
#include "engine/scene/Template.h"
#include "guild/GangManager.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "network/connection/GameNetworkSetting.h"
#include "player/PlayerManager.h"
#include "protocol/events/Lottery.h"
#include "protocol/guild/Membership.h"
#include "protocol/player/Player.h"
#include "protocol/player/Privileges.h"
#include "sandbox/GameServer.h"
#include "support/NetworkTest.h"
#include "support/journey/ClientTest.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/framework/UIManager.h"
#include "ui/reddot/RedPointItem.h"
#include "ui/reddot/RedPointManager.h"
#include "ui/reddot/RedPointTypeUtils.h"

namespace game {
namespace {

namespace T = RedPointTypeUtils;

// Three buttons with badges: a server type, its parent, and a second view of the server type that ignores clicks.
constexpr std::string_view kButtons = R"(
  <Dialog name="Badges" title="Badges" onClose="">
    <Row gap="24" justify="center">
      <Button name="sign" text="Sign in" onClick="dot:Click">
        <Dot name="dot" component="RedPointItem" redObj="." redType="2001"/>
      </Button>
      <Button name="daily" text="Daily events"><Dot name="dot" component="RedPointItem" redObj="." redType="31200"/></Button>
      <Button name="again" text="Sign in again">
        <Dot name="dot" component="RedPointItem" redObj="." redType="2001" clickDisapear="false"/>
      </Button>
    </Row>
  </Dialog>)";

class RedPointJourney : public test::ClientTest {
 protected:
  RedPointJourney() {
    GameNetworkSetting::SetSetting(&settings, kNoOwner);
    server.emplace(sandbox::GameServer::Options{.accountsFolder = Folder() / "accounts"});
    server->AutoRoleName = "Ann";
    ServerConnector::Init({.ToLanguage = [](int id) { return std::to_string(id); }});
    GameDocument::Init();
  }
  ~RedPointJourney() override { GameDocument::Init(); }

  void LogIn() {
    auto& connection = ServerConnector::GameSvrConnector();
    connection.SetConnectInfo("127.0.0.1", server->Port(), {.UserId = "ann", .Token = "hush"}, {});
    const auto connecting = connection.StartConnect();
    RunUntil([&] { return !connecting.IsPending(); });
  }

  static RedPointManager& Store() { return *GameDocument::Instance()->RedPointManager; }

  void Step(float seconds) override {
    server->Settle();
    ClientTest::Step(seconds);
  }

  test::NetworkSettings settings;
  std::optional<sandbox::GameServer> server;
};

TEST_F(RedPointJourney, AfterLogInItAsksForEveryBadgeAndLightsTheViews) {
  InstantiateXml(kButtons, UIManager::Instance().root);
  LogIn();
  Frame(3);
  EXPECT_EQ(server->Received<CS_PrayInfo>().Count(), 1);
  EXPECT_EQ(server->Received<CS_PlayerTitlePanel>().Count(), 1);
  ASSERT_EQ(server->Received<CS_getRedPointState>().Count(), 1);
  EXPECT_EQ(server->Received<CS_getRedPointState>()[0]->RedPointType, List<int32_t>{T::None});
  // A new lord's first day waits to be signed.
  EXPECT_TRUE(IsShown("Badges/sign/dot"));
  server->RunCommand("badge 2001 0");
  Frame(2);
  EXPECT_FALSE(IsShown("Badges/sign/dot"));

  server->RunCommand("badge 2001 1");
  Frame(2);
  EXPECT_TRUE(IsShown("Badges/sign/dot"));
  EXPECT_TRUE(IsShown("Badges/again/dot"));
  EXPECT_TRUE(IsShown("Badges/daily/dot"));  // the sign-in is an open page of the daily activities
  Picture("TestRedPoints");

  // A click dismisses it where clicks count, until the server sends it again.
  Tap("Badges/sign");
  EXPECT_FALSE(IsShown("Badges/sign/dot"));
  EXPECT_TRUE(IsShown("Badges/again/dot"));
  Find("Badges/sign")->SetActive(false);
  Find("Badges")->FindDeep("sign")->SetActive(true);
  EXPECT_FALSE(IsShown("Badges/sign/dot"));
  server->RunCommand("badge 2001 1");
  Frame(2);
  EXPECT_TRUE(IsShown("Badges/sign/dot"));
}

TEST_F(RedPointJourney, TheBadgeRequestGoesOutEvenWhenTheFirstTwoTimeOut) {
  server->Withhold<CS_PrayInfo>();
  server->Withhold<CS_PlayerTitlePanel>();
  AllowError("");  // the time-outs are logged
  LogIn();
  Frame(3);
  EXPECT_TRUE(server->Received<CS_getRedPointState>().empty());
  Advance(12s);
  EXPECT_EQ(server->Received<CS_getRedPointState>().Count(), 1);
}

TEST_F(RedPointJourney, ReceivedStatesAnnounceTheirParents) {
  List<int32_t> heard;
  Store().OnPointChange.Add(kNoOwner, [&](int32_t type) { heard.push_back(type); });
  const auto receive = [&](int32_t type, int32_t state) {
    heard.clear();
    auto message = New<SC_getRedPointState>();
    message->States.push_back(New<RedPointState>(RedPointState{.RedPointType = type, .State = state}));
    Store().OnRedPoints(message);
    return heard;
  };
  EXPECT_EQ(receive(2001, 1), (List<int32_t>{2001, 31200, 2001}));
  EXPECT_EQ(receive(2, 1), (List<int32_t>{2, 31000, 31100, 33001, 2}));
  for (const int32_t orphan : {105, 1007, 2013}) EXPECT_EQ(receive(orphan, 1), (List<int32_t>{orphan, orphan}));
  EXPECT_EQ(receive(1003, 0), (List<int32_t>{1003, 30400, 1003}));
  EXPECT_EQ(receive(4001, 1), (List<int32_t>{4001, 33002, 4001}));
  // A badge that a row of the daily or festival pages names also announces that window's button: welfare's, a daily
  // page, beside the festivals that the list above gives it, and the drills', a festival page that the list leaves out.
  EXPECT_EQ(receive(T::WELLBEING, 1), (List<int32_t>{2010, 31300, 31200, 2010}));
  EXPECT_EQ(receive(2015, 1), (List<int32_t>{2015, 31300, 2015}));
  heard.clear();
  Store().OnRedPoints(New<SC_getRedPointState>());
  Store().SetPointClick(777, true, true);  // no record: nothing
  EXPECT_TRUE(heard.empty());
  EXPECT_FALSE(Store().GetPointData(777));
}

TEST_F(RedPointJourney, ParentsReadClicksAndClicksLastWhileTheBadgeStaysOn) {
  RedPointManager& store = Store();
  store.SetPoint(T::GUANZHI_FL, 1, false);
  EXPECT_EQ(store.GetOrCreatePointData(T::GUANZHI_BTN).state, 1);
  store.SetPointClick(T::GUANZHI_FL, true, true);
  EXPECT_EQ(store.GetOrCreatePointData(T::GUANZHI_BTN).state, 0);
  store.SetPoint(T::GUANZHI_UP, 1, false);
  EXPECT_EQ(store.GetOrCreatePointData(T::GUANZHI_BTN).state, 1);

  // A computed type keeps its click while it is on, and forgets it once it is stored as off.
  store.SetPointClick(T::GUANZHI_BTN, true, true);
  EXPECT_TRUE(store.GetOrCreatePointData(T::GUANZHI_BTN).clicked);
  store.SetPoint(T::GUANZHI_UP, 0, false);
  EXPECT_EQ(store.GetOrCreatePointData(T::GUANZHI_BTN).state, 0);
  store.SetPoint(T::GUANZHI_UP, 1, false);
  EXPECT_EQ(store.GetOrCreatePointData(T::GUANZHI_BTN).state, 1);
  EXPECT_FALSE(store.GetPointData(T::GUANZHI_BTN)->clicked);
}

TEST_F(RedPointJourney, AViewOfTypeZeroNeverTouchesItsDot) {
  const Ref<Node> badge = InstantiateXml(
      R"(<Node name="badge" size="44" component="RedPointItem" redObj="dot"><Image name="dot" sprite="RedDot"/></Node>)",
      UIManager::Instance().root);
  const Ref<RedPointItem> view = badge->Get<RedPointItem>();
  const Ref<Node> dot = badge->Find("dot");
  Frame();
  EXPECT_TRUE(dot->ActiveSelf());
  EXPECT_FALSE(Store().GetPointData(T::None));

  // A hidden view that re-checks itself each second catches a state stored behind its back.
  view->UpdateEverySecond = true;
  view->SetRedPointType(T::WF_CHALLENGE, true);
  EXPECT_FALSE(dot->ActiveSelf());
  Store().SetPoint(T::WF_CHALLENGE, 1, false);
  Advance(1.2s);
  EXPECT_TRUE(dot->ActiveSelf());
}

// A feature's change redraws the views of the types it names; the guild button's view waits for its store's word.
TEST_F(RedPointJourney, AGuildChangeRedrawsOnlyTheTypesItNames) {
  const auto badge = [](int32_t type) {
    const Ref<Node> node = InstantiateXml(
        R"(<Node name="badge" size="44" component="RedPointItem" redObj="dot"><Image name="dot" sprite="RedDot"/></Node>)",
        UIManager::Instance().root);
    node->Get<RedPointItem>()->SetRedPointType(type, true);
    return node->Find("dot");
  };
  const Ref<Node> salary = badge(T::GANG_SALRY);
  const Ref<Node> guild = badge(T::GangMainBtn);
  Frame();
  EXPECT_FALSE(salary->ActiveSelf());
  EXPECT_FALSE(guild->ActiveSelf());

  GangManager& gang = *GameDocument::Instance()->GangManager;
  gang.gangHouseData = New<SC_GangHouse>(SC_GangHouse{.Salary = 1});
  gang.OnGangHouseChange.Raise();
  EXPECT_TRUE(salary->ActiveSelf());
  EXPECT_FALSE(guild->ActiveSelf());
}

class GuildBadgeJourney : public test::SandboxClientTest {};

TEST_F(GuildBadgeJourney, TheGuildsBadgesLightOnlyForAMember) {
  UseRows<GangDutyDefine>("GangDuty", {{.Id = 1, .Join = 1}});
  GameDocument& document = *GameDocument::Instance();
  RedPointManager& store = *document.RedPointManager;
  document.GangManager->activeInfo = New<SC_GangActiveInfo>(SC_GangActiveInfo{.GangId = 7, .Duty = 1});
  store.SetPoint(T::GANG_APPLY, 1, false);
  store.SetPoint(T::GANG_SALRY, 1, false);

  // Before the player's record arrives the guild button follows its children; applications need a member.
  EXPECT_TRUE(store.GetRedPointEnable(T::GangMainBtn));
  EXPECT_FALSE(store.GetRedPointEnable(T::GANG_APPLY));

  document.PlayerManager->mPlayerData = New<PlayerData>();
  for (const int64_t gang : {0, -1}) {
    document.PlayerManager->mPlayerData->GangId = gang;
    EXPECT_FALSE(store.GetRedPointEnable(T::GangMainBtn)) << gang;
    EXPECT_FALSE(store.GetRedPointEnable(T::GANG_APPLY)) << gang;
  }
  document.PlayerManager->mPlayerData->GangId = 7;
  EXPECT_TRUE(store.GetRedPointEnable(T::GangMainBtn));
  EXPECT_TRUE(store.GetRedPointEnable(T::GANG_APPLY));
}

}  // namespace
}  // namespace game

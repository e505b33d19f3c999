/*
 * Runs developer console lines against a sandbox client and server, then checks the effect in the
 * log, on screen, in the client's own data and in the messages the server received. One fixture
 * sets the console up directly and logs in; the other lets a log listener on a local socket open
 * it. A typical test executes a line, runs frames until a log count or a received message shows
 * that the answer is there, and only then compares state. Errors that a line will log are
 * announced before that line runs. Counts taken before a command serve as the base for what it
 * adds.
 */
#include <mutex>
#include <thread>

#include <gmock/gmock.h>

#include "app/AppSettings.h"
#include "city/buildings/BuildingManager.h"
#include "city/buildings/CityBuilding.h"
#include "common/device/BuildConfig.h"
#include "config/city/Buildings.h"
#include "config/guide/Guide.h"
#include "config/heroes/Heroes.h"
#include "config/items/Items.h"
#include "config/store/TableLoader.h"
#include "devtools/BloomDebugWindow.h"
#include "devtools/DebugConsole.h"
#include "devtools/DebugConsoleRemote.h"
#include "devtools/DebugConsoleSetup.h"
#include "devtools/DebugConsoleView.h"
#include "devtools/ServerStateDisplay.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "engine/text/InputField.h"
#include "heroes/model/HeroTrainManager.h"
#include "player/PlayerManager.h"
#include "protocol/app/Session.h"
#include "protocol/army/Armies.h"
#include "protocol/city/Buildings.h"
#include "protocol/guide/Progress.h"
#include "protocol/player/Player.h"
#include "protocol/pve/Arena.h"
#include "sandbox/core/Tables.h"
#include "sandbox/log/LogListener.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/framework/UIManager.h"

namespace game {
namespace {

using QxCommon::DebugConsole;

// Fixture for the tests that need an open console and a signed-in player but no remote link. The
// console is ready before the first line of each test body.
class GameConsoleJourney : public test::SandboxClientTest {
 protected:
  GameConsoleJourney() {
    // The order matters: Init hands over the callback that registers the game's commands,
    // SetupConsole then sets the console up, and the login comes last with the console already in
    // place. This callback adds commands only, so a test that wants extra panels adds them itself.
    DebugConsole::Init([](DebugConsole& console) { console.RegisterCommands(DebugConsoleSetup::Commands()); }, {});
    DebugConsole::GetInstance().SetupConsole();
    LogIn();
  }
};

// The game registers every one of its commands, once and in the order of its preset buttons.
TEST(GameConsoleCommands, AreTheGamesEightyTwoInOrder) {
  // Reads the command table without a fixture, so this check needs neither a console nor a login.
  std::vector<std::string> names;
  for (const auto& command : DebugConsoleSetup::Commands()) names.push_back(command.name);
  // Names are compared exactly, letter case included, so odd spellings such as
  // COmpleteCurrentQuests are part of the expectation. Adding, removing, renaming or moving a
  // command means making the same change here.
  static const char* const kNames[] = {"UserId",
                                       "HighFPS",
                                       "store",
                                       "TestHotConfig",
                                       "TestHotMessage",
                                       "TestHotShowUI",
                                       "TestHotFinishUI",
                                       "PrintNotInitCompleted",
                                       "TestBake",
                                       "DeleteSettingData",
                                       "UninstallConsole",
                                       "pending_version",
                                       "ab",
                                       "br",
                                       "bl",
                                       "ccp",
                                       "sd",
                                       "netclose",
                                       "netconnect",
                                       "resetcg",
                                       "dialog",
                                       "inter",
                                       "korean",
                                       "exter",
                                       "extertest",
                                       "exterHK",
                                       "changep",
                                       "bconf",
                                       "svr",
                                       "device",
                                       "gm",
                                       "hot",
                                       "scene",
                                       "gameplay1",
                                       "gameplay2",
                                       "gameplay3",
                                       "loadbr",
                                       "resetb",
                                       "guide",
                                       "vip",
                                       "addres",
                                       "blogin",
                                       "build",
                                       "shake",
                                       "bloom",
                                       "scd",
                                       "bw",
                                       "hfr",
                                       "weather",
                                       "hvb",
                                       "mvb",
                                       "lvb",
                                       "bt",
                                       "bt1",
                                       "bt2",
                                       "bt4",
                                       "scrt",
                                       "scrt2",
                                       "scopyd",
                                       "WebFull",
                                       "BuildLv10",
                                       "AddSold10000",
                                       "AddAllHero",
                                       "WarTowerAutoFight",
                                       "WarTowerAutoFightAndAddSoldier",
                                       "JumpGuide",
                                       "COmpleteCurrentQuests",
                                       "BuildTreasure",
                                       "EnterGuideScene",
                                       "OpenGoogleAchievements",
                                       "OpenGoogleLeaderboards",
                                       "openfunc",
                                       "openguide",
                                       "openguideid",
                                       "pvprank",
                                       "servertime",
                                       "GetAntiInfo",
                                       "closefunc",
                                       "startguidestep",
                                       "startguide",
                                       "shengzhi",
                                       "UnlockBuildTest"};
  // ElementsAreArray compares length, content and order together, so a duplicate or an extra name
  // at the end fails as well.
  EXPECT_THAT(names, testing::ElementsAreArray(kNames));
}

TEST_F(GameConsoleJourney, GmLinesReachTheServerAndItsAnswerIsLogged) {
  // The answer arrives some frames after the line is executed, so the log is polled through
  // RunUntil instead of being read at once.
  DebugConsole::ExecuteCommand("gm addres 10 5");
  EXPECT_TRUE(RunUntil([&] { return Logged("gm addres 10 5: ok") == 1; }));
  // The server's own refusal comes back as the answer text.
  DebugConsole::ExecuteCommand("gm nosuch 1");
  EXPECT_TRUE(RunUntil([&] { return Logged("gm nosuch 1: The commands are:") == 1; }));
  // Seven resource lines in one frame: each later request takes over the wait of the one before.
  DebugConsole::ExecuteCommand("addres");
  // Only the last of the seven requests keeps its wait, so its answer is the one to look for. The
  // six before it each end as overridden, which is the 7 - 1 = 6 counted below.
  EXPECT_TRUE(RunUntil([&] { return Logged("gm addres 16 10000000: ok") == 1; }));
  EXPECT_EQ(Logged("failed: OperationOverride"), 6);
}

TEST_F(GameConsoleJourney, PresetCommandsRunAndBadInputRunsNothing) {
  DebugConsole::ExecuteCommand("HighFPS");
  EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
  // The expectation stands before the command because the error is logged while the line runs.
  ExpectError("\"x\" is not an integer");
  DebugConsole::ExecuteCommand("changep x");
  ExpectError("输入正确功能Id");
  DebugConsole::ExecuteCommand("openfunc 0");
  DebugConsole::ExecuteCommand("closefunc 64");
  // At least two entries are asked for, not exactly two, so further entries with the same text do
  // no harm.
  EXPECT_TRUE(RunUntil([&] { return Logged("eventId = ") >= 2; }));
  // This has to be the last command of the test: afterwards the console no longer asks for log
  // output.
  DebugConsole::ExecuteCommand("UninstallConsole");
  EXPECT_FALSE(DebugConsole::NeedToLog());
}

TEST_F(GameConsoleJourney, ThePlatformCommandsEachPutTheirSetInForceAndInterAndExterBothTakeTheFirst) {
  const Ref<AppSettings> settings = AppSettings::Value();
  ASSERT_TRUE(settings);
  // Stops the test before the loop indexes the list, since the indices below run up to 4.
  ASSERT_EQ(settings->AllPlatforms.Count(), 5);
  // The order makes every line change the set in force: 2, 0, 3, 0, 4, 1. With inter and exter
  // next to each other, the second could do nothing and still pass, so exterHK moves the set to 3
  // between them. Together the lines reach all five sets.
  for (const auto& [line, index] : std::initializer_list<std::pair<std::string_view, int>>{
           {"extertest", 2}, {"inter", 0}, {"exterHK", 3}, {"exter", 0}, {"korean", 4}, {"changep 1", 1}}) {
    DebugConsole::ExecuteCommand(std::string(line));
    EXPECT_EQ(settings->CurrentPlatform.Descript, settings->AllPlatforms[index].Descript) << line;
  }
}

TEST_F(GameConsoleJourney, TheOverlayShowsTheRateAndTheMenuOfPresetButtons) {
  // The fixture registers commands only, so both panels are added by hand here.
  // DebugConsoleSetup::Init brings them along in the listener test.
  DebugConsole::GetInstance().AddConsoleComponent(std::make_shared<ServerStateDisplay>());
  DebugConsole::GetInstance().AddConsoleComponent(std::make_shared<QxCommon::AssetSourceIndicator>());
  // Rebuilds the area of the menu trigger from the console's own layout constants, at half the
  // button width, so the tap follows when those constants change.
  const engine::Rect trigger = QxCommon::GUIHelper::RatioRect(DebugConsole::RSpacing, DebugConsole::BtnRTopY,
                                                              DebugConsole::BtnRWidth * 0.5f, DebugConsole::BtnRHeight);
  Advance(1s);
  // The rectangle measures y from the top of the screen while Tap measures it from the bottom,
  // hence the flip: on a screen 1000 high, a centre at y = 30 is tapped at 970.
  Tap(engine::Vec2(trigger.Center().x, static_cast<float>(engine::Screen::Height()) - trigger.Center().y));
  // An ASSERT, since the picture below is meant to show the open menu.
  ASSERT_TRUE(DebugConsole::GetInstance().GetConsoleComponent<QxCommon::MainMenuTrigger>()->ShowMenu);
  EXPECT_THAT(DebugConsole::GetInstance().GetConsoleComponent<QxCommon::FpsDetector>()->Label(),
              testing::StartsWith("FPS: 30.0 / "));
  // No server was chosen from a list here; the link is up.
  EXPECT_THAT(ServerStateDisplay::Text(), testing::HasSubstr(" 服务器:null Verified "));
  Picture("DebugConsoleMenu");
}

TEST_F(GameConsoleJourney, TheLogViewRunsWhatIsTypedAndListsTheCommands) {
  const Ref<QxCommon::DebugConsoleView> view = DebugConsole::GetInstance().View();
  ASSERT_TRUE(view);
  EXPECT_FALSE(view->IsOpen());
  Tap(view->node->Find("badge"));
  ASSERT_TRUE(view->IsOpen());

  Type(view->input->node, "gm addres 10 5");
  Key(engine::Key::Enter);
  EXPECT_TRUE(RunUntil([&] { return Logged("gm addres 10 5: ok") == 1; }));
  // The leading "gm " is the console's part of the line; the server receives only what follows it.
  EXPECT_EQ(server->Received<proto::CS_GmCommand>().back()->Cmd, "addres 10 5");
  // Running a line empties the field, so the next one can be typed straight away.
  EXPECT_EQ(view->input->Text(), "");
  Frame(2);
  EXPECT_TRUE(Shows("gm addres 10 5: ok"));
  // A blank line runs nothing; a bad one is an error line of the list.
  Type(view->input->node, "   ");
  Key(engine::Key::Enter);
  ExpectError("no command \"nosuch\"");
  Type(view->input->node, "nosuch 1");
  // The Run button is used here where the earlier lines used Enter, so both ways of submitting a
  // line are covered.
  Tap(view->node->Find("panel/inputLine/run"));
  Frame(2);
  EXPECT_EQ(view->Entries().back().level, engine::LogLevel::Error);
  // Rows and entries share their index, and the newest entry is the last row: with 12 entries it
  // is row 11.
  const Ref<engine::Node> lastRow = view->logList->ContentAt(static_cast<int>(view->Entries().size()) - 1);
  ASSERT_TRUE(lastRow);
  Tap(lastRow);
  // Tapping a row puts its entry into the detail text, which starts with the level in brackets.
  EXPECT_THAT(view->detailText->Value(), testing::StartsWith("[Error] "));
  Picture("DebugConsoleView");

  Tap(view->node->Find("panel/tabs/commandTab"));
  EXPECT_TRUE(Shows("sysinfo"));
  EXPECT_TRUE(Shows("60帧"));
  Picture("DebugConsoleCommands");
  // A row of the table starts the line with its name.
  Tap(view->commandList->ContentAt(0));
  // The name is filled in with a trailing space, ready for arguments. Nothing runs until Enter is
  // pressed, and the space left at the end does not keep the command from being found.
  EXPECT_EQ(view->input->Text(), "sysinfo ");
  Key(engine::Key::Enter);
  EXPECT_EQ(Logged("sysinfo\nDevice: "), 1);

  Tap(view->node->Find("panel/tabs/close"));
  EXPECT_FALSE(view->IsOpen());
  // The single error is the unknown command from above. The blank line added none, and closing the
  // view does not reset the count.
  EXPECT_THAT(view->badgeText->Value(), testing::HasSubstr("Errors 1"));
}

TEST_F(GameConsoleJourney, GmCommandsRaiseTheCityTheTroopsAndTheHeroesAndThePushesFollow) {
  // Taken before the three commands, as the base that the later comparison must exceed.
  const int64_t power = GameDocument::Instance()->PlayerManager->mPlayerData->Power;
  DebugConsole::ExecuteCommand("BuildLv10");
  DebugConsole::ExecuteCommand("AddSold10000");
  DebugConsole::ExecuteCommand("AddAllHero");
  // The answer to "gm autoteam 1" marks the point from which the results of the three commands are
  // compared. The two frames after it leave the client time to take in what the server pushed.
  EXPECT_TRUE(RunUntil([&] { return Logged("gm autoteam 1: ok") == 1; }));
  Frame(2);
  const auto& buildings = server->CurrentPlayer().State<proto::SC_TerritoryInfo>().BuildingData;
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(buildings.empty());
  for (const auto& building : buildings) {
    const auto config = sandbox::FindRow(&tables::BuildingConfigDefine::Id, building->BuildingType);
    // A building stops at its own maximum: with Maxlevel 5 the expected level is 5, with Maxlevel
    // 30 it is 10. A type without a configuration row is expected at 10.
    EXPECT_EQ(building->Level, config ? std::min(10, config->Maxlevel) : 10) << building->BuildingType;
    // The client's copy is looked up by land id, which is what the server's building carries as
    // Id. It must show the same level as the server's.
    EXPECT_EQ(GameDocument::Instance()->BuildingManager->GetBuildingDataByLandId(building->Id)->buildingData->Level,
              building->Level);
  }
  // The lord's power grows with the buildings at once, as the server counts it.
  EXPECT_GT(GameDocument::Instance()->PlayerManager->mPlayerData->Power, power);
  // Growth alone could come from a wrong sum on the client, so the value must also equal the
  // server's.
  EXPECT_EQ(GameDocument::Instance()->PlayerManager->mPlayerData->Power, server->CurrentPlayer().Data().Power);
  for (const auto& soldier : server->CurrentPlayer().State<proto::SC_SoldInfo>().SoldInfo) {
    // A lower bound, because troops the player had before the command may come on top of the
    // 10000.
    EXPECT_GE(soldier->SoldNum, 10000) << soldier->SoldId;
  }
  for (const auto& hero : sandbox::Rows<tables::HeroDefine>()) {
    EXPECT_TRUE(GameDocument::Instance()->HeroTrainManager->GetHeroById(hero->Id)) << hero->Id;
  }
  // The forging materials, one command a frame.
  DebugConsole::ExecuteCommand("BuildTreasure");
  // Waits for this item because the commands go out over several frames; the counts below are read
  // once its answer is in.
  EXPECT_TRUE(RunUntil([&] { return Logged("gm additem 4006509 100000: ok") == 1; }));
  // Exact counts, so they hold only because the player had none of these items before.
  EXPECT_EQ(server->CurrentPlayer().Count(4006401), 10);
  EXPECT_EQ(server->CurrentPlayer().Count(4006463), 10);
  EXPECT_EQ(server->CurrentPlayer().Count(4006501), 100000);
  // A level below 1 is the server's refusal, told as the answer.
  DebugConsole::ExecuteCommand("build 0");
  // The console turns "build 0" into "buildlv 0 0" for the server, and the log names the line as
  // it was sent, not as it was typed.
  EXPECT_TRUE(RunUntil([&] { return Logged("gm buildlv 0 0: A level starts at 1.") == 1; }));
}

TEST_F(GameConsoleJourney, VipWantsItsCodeAndGrantsEveryItemTenCommandsAFrame) {
  DebugConsole::ExecuteCommand("vip 123456");
  Frame();
  EXPECT_TRUE(Shows("还想用vip,想得美!"));
  // Settles the server before counting, so that earlier commands still under way are not taken for
  // ones sent by vip.
  server->Settle();
  const std::size_t before = server->Received<proto::CS_GmCommand>().size();
  // Gives the number of GM commands received since the base count. It settles the server each
  // time, so the figure covers what has been sent up to this moment.
  const auto sentSince = [&] {
    server->Settle();
    return server->Received<proto::CS_GmCommand>().size() - before;
  };
  EXPECT_EQ(sentSince(), 0u);

  DebugConsole::ExecuteCommand("vip 907380");
  // The first ten commands leave while the line itself is executed, before another frame has run.
  // The single step below brings the next ten, which pins the limit to the frame and not to
  // elapsed time.
  EXPECT_EQ(sentSince(), 10u);
  ClientTest::Step(0.05f);
  EXPECT_EQ(sentSince(), 20u);
  const std::size_t items = TableLoader::Config().Item().size();
  EXPECT_TRUE(RunUntil([&] { return Logged("gm addres 16 10000: ok") == 1; }));
  // One command per item and seven more after them, of which "addres 16 10000" is the one waited
  // for above. With 1000 items that makes 1007 commands, spread over 101 batches of at most ten.
  EXPECT_EQ(sentSince(), items + 7);
  // Since before is the old length of the list, it is also the index of the first command that vip
  // sent.
  const auto first = server->Received<proto::CS_GmCommand>()[before];
  const auto row = *TableLoader::Config().Item().begin();
  // The amount is AddedMax only when that is above 500: 999 gives 999, while exactly 500 gives 10,
  // as does 0.
  EXPECT_EQ(first->Cmd, fmt::format("additem {} {}", row->Id, row->AddedMax > 500 ? row->AddedMax : 10));
}

TEST_F(GameConsoleJourney, CommandsWithoutTheirTargetLogAndTheGameGoesOn) {
  ExpectError("TestHotFinishUI failed: TestWindow is not open");
  DebugConsole::ExecuteCommand("TestHotFinishUI");
  // Only the start of the message is expected, which leaves the reason after the colon free to
  // change.
  ExpectError("TestHotConfig failed: ");
  DebugConsole::ExecuteCommand("TestHotConfig");
  ExpectError("\"99x\" is not an integer");
  DebugConsole::ExecuteCommand("startguide 99x");
  ExpectError("changep failed: ");
  // 99 is a valid number, so it passes the integer check that "x" fails elsewhere and reaches the
  // platform list, which has only five entries.
  DebugConsole::ExecuteCommand("changep 99");
  // Each blank splits the dialog ids, so two blanks in a row leave an empty piece, which is no number.
  ExpectError("dialog failed: ");
  DebugConsole::ExecuteCommand("dialog 3121  3122");
  // The patch tests' window shows what it was given, and closes again.
  DebugConsole::ExecuteCommand("TestHotShowUI");
  Frame(2);
  ASSERT_TRUE(UIManager::Instance().FindWindow("TestWindow"));
  EXPECT_TRUE(Shows("234\nsad"));
  Picture("TestWindow");
  // The same command that failed at the start of the test now succeeds, because the window is open
  // this time.
  DebugConsole::ExecuteCommand("TestHotFinishUI");
  Frame(2);
  EXPECT_FALSE(UIManager::Instance().FindWindow("TestWindow"));
  // The event mask goes to the server without the bit, and comes back.
  DebugConsole::ExecuteCommand("closefunc 1");
  EXPECT_TRUE(RunUntil([&] { return !server->Received<proto::CS_SaveEventNewPlayer>().empty(); }));
  // Function 1 belongs to bit 1 of the mask, so the value to test is 1 << 1 = 2. The latest
  // message is read, as it carries the mask after the change.
  EXPECT_EQ(server->Received<proto::CS_SaveEventNewPlayer>().back()->Schedule & 2, 0);
  // hfr takes no argument and switches between two rates, so it is called twice to see both of
  // them.
  DebugConsole::ExecuteCommand("hfr");
  EXPECT_EQ(engine::Time::TargetFrameRate(), 30);
  DebugConsole::ExecuteCommand("hfr");
  EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
}

TEST_F(GameConsoleJourney, TheServerBundleBakeAndBuildCommandsDoTheirWork) {
  // The server's state names its addresses, never the platform's secrets.
  const int links = Logged("gameSvr ");
  DebugConsole::ExecuteCommand("svr");
  EXPECT_EQ(Logged("LoginServer = "), 1);
  EXPECT_EQ(Logged("gameSvr "), links + 1);
  EXPECT_EQ(Logged("sandbox-secret-4f7a"), 0);
  DebugConsole::ExecuteCommand("ab nosuchbundle");
  EXPECT_EQ(Logged("nosuchbundle: Unloaded"), 1);
  // Outside a battle the shake has no camera and does nothing more.
  DebugConsole::ExecuteCommand("shake");
  EXPECT_EQ(Logged("ShakeC"), 1);

  // A new bake leaves the rows that the game already holds whole.
  const auto held = TableLoader::Config().BuildingSpaceConfig();
  ASSERT_FALSE(held.empty());
  const auto first = held.front();
  const int32_t id = first->Id;
  DebugConsole::ExecuteCommand("TestBake");
  EXPECT_EQ(Logged("Bake took "), 1);
  EXPECT_EQ(first->Id, id);
  EXPECT_GT(first->CanBuildID.Count(), 0);

  // Four farms and mills on the plots outside the walls, one request after the other.
  DebugConsole::ExecuteCommand("UnlockBuildTest");
  // The requests follow one another, so the count climbs to 4 over several frames and has to be
  // waited for.
  EXPECT_TRUE(RunUntil([&] { return server->Received<proto::CS_Build>().size() == 4; }));
  EXPECT_EQ(server->Received<proto::CS_Build>().front()->BuildingType, 1016);
}

TEST_F(GameConsoleJourney, NetcloseDropsTheLineAndNetconnectSignsInAgain) {
  // The fixture has signed in already, so the new login is recognised by the count going up by
  // one.
  const auto logins = server->Received<proto::CS_Login>().size();
  DebugConsole::ExecuteCommand("netclose");
  // The close must be seen before netconnect is issued; otherwise the new connection could start
  // while the old one is still up.
  EXPECT_TRUE(RunUntil([&] { return Logged("gameSvr Close()") == 1; }));
  DebugConsole::ExecuteCommand("netconnect");
  EXPECT_TRUE(RunUntil([&] { return server->Received<proto::CS_Login>().size() == logins + 1; }));
  // A command that is answered shows that the new connection carries traffic, beyond the login
  // having been received.
  DebugConsole::ExecuteCommand("gm addres 10 5");
  EXPECT_TRUE(RunUntil([&] { return Logged("gm addres 10 5: ok") == 1; }));
}

TEST_F(GameConsoleJourney, JumpGuideRecordsTheLastTutorialGroupAndLogsOut) {
  // Without the game's scenes here, the log-out stops once the line is closed, before the log-in screen.
  AllowError("task: used something that is none or was destroyed");
  DebugConsole::ExecuteCommand("JumpGuide");
  EXPECT_TRUE(RunUntil([&] { return Shows("你已永远跳过了新手引导！重新启动生效。"); }));
  // Must stop the test when nothing was sent, since calling back() on an empty list is undefined.
  ASSERT_FALSE(server->Received<proto::CS_SaveMustNewPlayer>().empty());
  int32_t last = 0;
  // Takes the highest id instead of the last row, so the order of the table does not matter: ids
  // 12, 30, 7 give 30.
  for (const auto row : TableLoader::Config().GuideGroup()) last = std::max(last, row->Id);
  EXPECT_EQ(server->Received<proto::CS_SaveMustNewPlayer>().back()->Schedule, last);
  // The server keeps it: the next log-in brings the tutorial back as skipped.
  EXPECT_EQ(server->CurrentPlayer().State<proto::SC_SaveMustNewPlayer>().Schedule, last);
  EXPECT_TRUE(RunUntil([&] { return Logged("gameSvr Close()") >= 1; }));
}

TEST_F(GameConsoleJourney, PvprankAsksForOpponentsUntilTheRankComesAtMost199TimesInARow) {
  const auto asked = [&] { return server->Received<proto::CS_OpenPvpPanel>().size(); };
  ExpectError("输入正确名次");
  // Rank 0 is refused before any request goes out, which is why the count of 3 below includes
  // nothing from this line.
  DebugConsole::ExecuteCommand("pvprank 0");
  // The stand-in arena offers a newcomer at rank 500 its nearest challenger on rank 497 at its third drawing (499,
  // then 492, before it).
  DebugConsole::ExecuteCommand("pvprank 497");
  EXPECT_TRUE(RunUntil([&] { return asked() == 3; }));
  // The wait above ends as soon as the third request is in. Five more frames show that the series
  // has really stopped there and was not just passing through 3.
  Frame(5);
  EXPECT_EQ(asked(), 3u);
  // Ranks below the player's never come: the series stops at 199 requests.
  DebugConsole::ExecuteCommand("pvprank 600");
  // The total carries on from the first series: 3 + 199 = 202.
  EXPECT_TRUE(RunUntil([&] { return asked() == 3 + 199; }));
  Frame(5);
  EXPECT_EQ(asked(), 3u + 199);
  // The next call starts a new series.
  DebugConsole::ExecuteCommand("pvprank 600");
  // 203 is reached with the first request of the new series. This holds only if the count of tries
  // starts again with each call; a count left at 199 would send nothing.
  EXPECT_TRUE(RunUntil([&] { return asked() == 3 + 200; }));
}

TEST_F(GameConsoleJourney, BwOpensTheBloomWindowWhoseControlsTuneTheProfile) {
  DebugConsole::ExecuteCommand("bw");
  Frame(2);
  const auto window = UIManager::Instance().FindWindow<BloomDebugWindow>();
  ASSERT_TRUE(window);
  // The checks below read this profile object directly, so they see what the window's controls
  // write into it.
  const auto profile = window->Profile.Resolve();
  ASSERT_TRUE(profile);
  // The old values are kept so the profile can be put back at the end of the test.
  const float size = profile->BloomSize, threshold = profile->LightThreshold;
  const int downSamples = profile->DownSampleNum;
  // The texts show floats with two decimals, so 2.5 reads "2.50", while whole numbers are shown
  // without any.
  EXPECT_EQ(window->BloomQTest->Value(), fmt::format("{:.2f}", profile->LightQ));
  EXPECT_EQ(window->InterNumTest->Value(), std::to_string(profile->InterNum));
  // Setting a slider from code has the same effect as dragging it: the profile and the text beside
  // the slider follow at once, without a frame in between.
  window->BloomSize->SetValue(2.5f);
  EXPECT_FLOAT_EQ(profile->BloomSize, 2.5f);
  EXPECT_EQ(window->BloomSizeTest->Value(), "2.50");
  // The names differ here: the BloomMax slider sets the profile's LightThreshold.
  window->BloomMax->SetValue(0.4f);
  EXPECT_FLOAT_EQ(profile->LightThreshold, 0.4f);
  window->DownSimplNum->SetValue(3);
  EXPECT_EQ(profile->DownSampleNum, 3);
  EXPECT_EQ(window->DownSimplNumTest->Value(), "3");
  // The toggle has two states: the first tap selects Star and the second goes back to Glow, so the
  // style needs no restoring below.
  Tap(window->IsSizeStar->node);
  EXPECT_EQ(profile->Style, engine::BloomStyle::Star);
  Picture("BloomDebugWindow");
  Tap(window->IsSizeStar->node);
  EXPECT_EQ(profile->Style, engine::BloomStyle::Glow);
  // The global switch turns every bloom off and on again.
  const auto effect = engine::Node::Create("camera")->Add<engine::Bloom>();
  effect->Profile = profile;
  EXPECT_TRUE(effect->IsWanted());
  DebugConsole::ExecuteCommand("bloom");
  EXPECT_FALSE(effect->IsWanted());
  DebugConsole::ExecuteCommand("bloom");
  EXPECT_TRUE(effect->IsWanted());

  // Puts back what the sliders changed. Only EXPECTs stand between the changes and these lines, so
  // a failed check still gets here; an ASSERT added in between would leave the test early and skip
  // them.
  profile->BloomSize = size;
  profile->LightThreshold = threshold;
  profile->DownSampleNum = downSamples;
}

// As `./run --console` starts: the sandbox's listener lets the client in, which sets the console up with the game's
// commands and panels.
class ListenedConsoleJourney : public test::SandboxClientTest {
 protected:
  // Both ends of the link are built from this one constant, so they cannot drift apart.
  static constexpr std::string_view kShared = "c2FuZGJveCBsb2cgbGlzdGVuZXIgc2hhcmVkIHRleHQgZm9yIHRoZSBqb3VybmV5";

  // Members are constructed before this body runs, so the listener already exists and can tell its
  // real port.
  ListenedConsoleJourney() {
    QxCommon::DebugConsoleRemote::Configure(
        {"127.0.0.1", std::string(kShared), static_cast<std::uint16_t>(listener.Port())});
  }
  ~ListenedConsoleJourney() override {
    // The destructor body runs before the members are destroyed, so the link is taken down while
    // the listener still exists. The empty configuration then keeps these settings from reaching
    // the next test.
    QxCommon::DebugConsoleRemote::Uninstall();
    QxCommon::DebugConsoleRemote::Configure({});
  }

  // The link runs on real sockets; the frames wait for it.
  bool WaitFor(const std::function<bool()>& condition) {
    for (int i = 0; i < 200 && !condition(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      Frame();
    }
    return condition();
  }

  bool Printed(std::string_view text) {
    // The listener's callback appends to the same list under this lock, so reading without it
    // could meet the list halfway through a change.
    const std::scoped_lock lock(mutex);
    return std::ranges::any_of(printed, [&](const std::string& line) { return line.contains(text); });
  }

  // The mutex and the list must stay declared above the listener, whose callback uses both.
  // Members are destroyed in reverse order, so the listener goes first and cannot call into
  // members that are gone.
  std::mutex mutex;
  List<std::string> printed;
  // Port 0 lets the system pick a free port, so test runs side by side do not collide; the
  // constructor reads the actual number. The callback stores each line as a string of its own,
  // because a string_view does not keep its text alive.
  sandbox::LogListener listener{{.sharedText = std::string(kShared), .port = 0, .print = [this](std::string_view line) {
                                   const std::scoped_lock lock(mutex);
                                   printed.emplace_back(line);
                                 }}};
};

TEST_F(ListenedConsoleJourney, TheListenerOpensTheConsoleAndItsLogReachesTheTerminal) {
  DebugConsoleSetup::Init();
  // Init alone leaves the console closed. It opens only once the listener has let the client in,
  // which takes real time over the socket.
  EXPECT_FALSE(DebugConsole::NeedToLog());
  ASSERT_TRUE(WaitFor([] { return DebugConsole::NeedToLog(); }));
  LogIn();
  DebugConsole& console = DebugConsole::GetInstance();
  EXPECT_TRUE(console.GetConsoleComponent<ServerStateDisplay>());
  EXPECT_TRUE(console.GetConsoleComponent<QxCommon::AssetSourceIndicator>());
  // Each set-up names the build it runs in.
  const Ref<BuildConfig> build = BuildConfig::LoadCurrentBuildConfig();
  const std::string summary = build ? build->ToString() : "No build configuration";
  EXPECT_EQ(Logged(summary), 1);
  // sysinfo is the console's own command and comes ahead of the game's, whereas the preset buttons
  // begin with the game's first command.
  EXPECT_EQ(console.CommandNames().front(), "sysinfo");
  EXPECT_EQ(console.GetMainMenu()->GetConsoleComponent<QxCommon::CommandButtonPanel>()->Presets().front().first,
            "UserId");

  const Ref<QxCommon::DebugConsoleView> view = console.View();
  Tap(view->node->Find("badge"));
  Type(view->input->node, "gm addres 10 5");
  Key(engine::Key::Enter);
  EXPECT_TRUE(RunUntil([&] { return Logged("gm addres 10 5: ok") == 1; }));
  // Two stages: the answer first appears in the client's log, and then has to cross the socket
  // before the listener prints it.
  EXPECT_TRUE(WaitFor([&] { return Printed("gm addres 10 5: ok"); }));
  Picture("ListenedConsoleLog");
  Tap(view->node->Find("panel/tabs/close"));

  const engine::Rect trigger = QxCommon::GUIHelper::RatioRect(DebugConsole::RSpacing, DebugConsole::BtnRTopY,
                                                              DebugConsole::BtnRWidth * 0.5f, DebugConsole::BtnRHeight);
  Tap(engine::Vec2(trigger.Center().x, static_cast<float>(engine::Screen::Height()) - trigger.Center().y));
  Picture("ListenedConsoleMenu");

  // Closing the console closes the link and silences the log.
  DebugConsole::ExecuteCommand("UninstallConsole");
  EXPECT_FALSE(QxCommon::DebugConsoleRemote::Enabled());
  EXPECT_FALSE(console.View());
  engine::Log::Info("after the console closed");
  // Gives a line that was wrongly sent some frames to leave the client before its absence is
  // checked.
  Frame(5);
  EXPECT_FALSE(Printed("after the console closed"));

  // A new login sets it up again, with a view and commands of its own.
  QxCommon::DebugConsoleRemote::Connect("127.0.0.1", DebugConsoleSetup::kAppName);
  ASSERT_TRUE(WaitFor([] { return DebugConsole::NeedToLog(); }));
  EXPECT_TRUE(console.View());
  EXPECT_EQ(Logged(summary), 2);
  // The extra one is sysinfo. A set-up that added the game's commands to those of the first would
  // give a larger number, so this also shows that the old ones were dropped.
  EXPECT_EQ(console.CommandNames().size(), DebugConsoleSetup::Commands().size() + 1);
  engine::Log::Info("back again");
  EXPECT_TRUE(WaitFor([&] { return Printed("back again"); }));
}

}  // namespace
}  // namespace game

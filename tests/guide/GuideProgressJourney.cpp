/*
 * Checks the tutorial's saved progress and the guide chains that depend on it, by steering the
 * sandbox server and reading the client's guide state. The server's Schedule arrives in mustId,
 * and the progress queries and the main chain's start follow from that number. Pushed messages
 * take effect only once frames have run, so the checks come after Frame, RunUntil or Await. The
 * chain tests install their own group rows before starting a chain, and reset the shared
 * controller on both sides of a test so that no running group carries over.
 */
#include "config/ConfigInitRuntime.h"
#include "config/guide/Guide.h"
#include "config/player/Quests.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "guide/controller/GuideController.h"
#include "guide/controller/GuideGroup.h"
#include "guide/controller/GuideLog.h"
#include "guide/events/GlobalEventDispatcher.h"
#include "guide/progress/GuideManager.h"
#include "guide/utils/GuideUtils.h"
#include "network/transport/NetworkLogger.h"
#include "protocol/app/Session.h"
#include "protocol/city/Buildings.h"
#include "protocol/guide/Progress.h"
#include "protocol/player/Privileges.h"
#include "protocol/wire/ConfDefine.h"
#include "sandbox/core/Tables.h"
#include "support/journey/SandboxClientTest.h"

namespace game {
namespace {

class GuideProgressJourney : public test::SandboxClientTest {
 protected:
  static GuideManager& Guide() { return *GameDocument::Instance()->GuideManager; }
};

TEST_F(GuideProgressJourney, ANewRoleEntersPastTheTutorial) {
  // Before login no progress has arrived, and the queries answer as for a player at the very
  // start.
  EXPECT_FALSE(Guide().InitCompleted());
  EXPECT_TRUE(Guide().ToBattleScence());
  EXPECT_FALSE(Guide().IsGuideEnd());
  EXPECT_TRUE(Guide().IsFirstSearch());
  LogIn();
  EXPECT_TRUE(Guide().InitCompleted());
  EXPECT_EQ(Guide().mustId, 20111);
  EXPECT_TRUE(Guide().IsGuideEnd());
  EXPECT_FALSE(Guide().IsFirstSearch());
  EXPECT_TRUE(GameDocument::AllManagerInitCompleted());
}

// Without the tutorial, the main chain's last group is saved at once, and the player stands past it.
TEST_F(GuideProgressJourney, WithoutTheTutorialTheLastGroupIsSavedAtOnce) {
  LogIn();
  // A new role enters at 20111, so its progress is first put back to 0; otherwise the jump could
  // not be told from the starting state.
  server->Push(SC_SaveMustNewPlayer{.Schedule = 0});
  Frame(2);
  ASSERT_EQ(Guide().mustId, 0);
  GuideController::Instance()->JumpToLast();
  EXPECT_TRUE(RunUntil([&] { return Guide().mustId == 20111; }));
  // One save carrying 20111 shows that the groups in between are not saved one by one.
  ASSERT_EQ(server->Received<CS_SaveMustNewPlayer>().Count(), 1);
  EXPECT_EQ(server->Received<CS_SaveMustNewPlayer>()[0]->Schedule, 20111);
  EXPECT_TRUE(Guide().IsGuideEnd());
  // This fixture does not reset the controller itself, so the test drops the one it used.
  GuideController::Reset();
}

TEST_F(GuideProgressJourney, TheProgressLimitsDecideScenesLocksAndTheEnd) {
  LogIn();
  struct Case {
    int32_t progress;
    bool battle, guideScene, monsterHide, buildUnlock, end;
  };
  // The rows sit close to the limits: the battle ends between 10900 and 10901, the guide scene is
  // still due at 10901 but not at 10903, building unlocks after 20107 and by 20110, and only 20111
  // counts as the end.
  for (const Case& c : {Case{0, true, true, false, false, false}, Case{10900, true, true, false, false, false},
                        Case{10901, false, true, false, false, false}, Case{10903, false, false, false, false, false},
                        Case{20107, false, false, true, false, false}, Case{20110, false, false, true, true, false},
                        Case{20111, false, false, true, true, true}}) {
    server->Push(SC_SaveMustNewPlayer{.Schedule = c.progress});
    Frame(2);
    SCOPED_TRACE(c.progress);
    EXPECT_EQ(Guide().ToBattleScence(), c.battle);
    EXPECT_EQ(Guide().ToGuideScence(), c.guideScene);
    EXPECT_EQ(Guide().IsGuideMonsterHide(), c.monsterHide);
    EXPECT_EQ(Guide().IsGuideBuildUnlock(), c.buildUnlock);
    EXPECT_EQ(Guide().IsGuideEnd(), c.end);
  }
}

TEST_F(GuideProgressJourney, ASaveKeepsWhatTheServerStoredAndAnUnansweredOneChangesNothing) {
  LogIn();
  int mustChanges = 0, changes = 0;
  Guide().OnMustGuideChange.Add(kNoOwner, [&] { ++mustChanges; });
  Guide().OnGuideChange.Add(kNoOwner, [&] { ++changes; });
  // The answer differs from the request on purpose: 20104 is sent and 20105 comes back, so mustId
  // shows which of the two the client keeps.
  server->Answer<CS_SaveMustNewPlayer>(SC_SaveMustNewPlayer{.Schedule = 20105});
  EXPECT_TRUE(Await(Guide().MustGuide(20104)));
  EXPECT_EQ(Guide().mustId, 20105);
  EXPECT_EQ(mustChanges, 1);
  // One save raises OnGuideChange twice but OnMustGuideChange once, so a handler of the former
  // must bear being called again for the same progress.
  EXPECT_EQ(changes, 2);

  // With the answer held back the save reports false, and mustId stays at 20105 rather than
  // running ahead to 20106.
  server->Withhold<CS_SaveMustNewPlayer>();
  EXPECT_FALSE(Await(Guide().MustGuide(20106)));
  EXPECT_EQ(Guide().mustId, 20105);
}

TEST_F(GuideProgressJourney, AFunctionReportCountsOnlyWhenTheServerAnswered) {
  LogIn();
  EXPECT_FALSE(Guide().IsInUnlockData(7));
  EXPECT_TRUE(Await(Guide().EventGuide(7)));
  EXPECT_TRUE(Guide().IsInUnlockData(7));
  EXPECT_TRUE(Guide().CompleteEvent(7));

  server->Withhold<CS_FunctionUnlock>();
  EXPECT_FALSE(Await(Guide().EventGuide(8)));
  EXPECT_FALSE(Guide().IsInUnlockData(8));

  // A later list replaces the earlier one.
  server->Push(SC_FunctionUnlock{.Ids = {9}});
  Frame(2);
  EXPECT_FALSE(Guide().IsInUnlockData(7));
  EXPECT_TRUE(Guide().IsInUnlockData(9));
}

TEST_F(GuideProgressJourney, EventsCountByTheirBitOfTheMaskAndBit63NeverDoes) {
  LogIn();
  // Zero and negative ids count as completed whatever the mask holds, while 62 needs its bit.
  EXPECT_TRUE(Guide().CompleteEvent(0));
  EXPECT_TRUE(Guide().CompleteEvent(-5));
  EXPECT_FALSE(Guide().CompleteEvent(62));
  // Starts at 1 so that reading 0 later proves the handler ran and saw the old mask.
  int64_t seenBefore = 1;
  Guide().OnEventGuideChange.Add(kNoOwner, [&] { seenBefore = Guide().eventId; });
  server->RunCommand("guide mask -1");
  Frame(2);
  EXPECT_EQ(seenBefore, 0);  // the handlers hear of a new mask before it is stored
  // The mask -1 has all 64 bits set, yet 63 is still refused.
  EXPECT_FALSE(Guide().CompleteEvent(63));
  EXPECT_TRUE(Guide().CompleteEvent(62));

  server->RunCommand("guide mask 2");
  Frame(2);
  // Mask 2 sets bit 1 only, and ids wrap at 64: 65 falls on bit 1 and counts, 64 falls on bit 0
  // and does not. Id 64 also shows that the rule for zero looks at the id, not at the wrapped bit.
  EXPECT_TRUE(Guide().CompleteEvent(65));
  EXPECT_FALSE(Guide().CompleteEvent(64));
  EXPECT_TRUE(Guide().CompleteEvent(1));
}

TEST_F(GuideProgressJourney, TheNewPlayerRewardIsGivenOnce) {
  LogIn();
  EXPECT_TRUE(Await(Guide().GetGuideReward()));
  EXPECT_FALSE(Await(Guide().GetGuideReward()));
}

TEST_F(GuideProgressJourney, GlobalEventsFollowTheirMessagesAndTheNewestListenerHearsThem) {
  GlobalEventDispatcher::Init(true);
  EXPECT_TRUE(GlobalEventDispatcher::CheckMsgRelationship(GlobalEventType::ScBuild, 3009));
  EXPECT_FALSE(GlobalEventDispatcher::CheckMsgRelationship(GlobalEventType::ScBuild, 3006));
  // The whole string must be an event's name; one with an argument attached parses as None.
  EXPECT_EQ(ParseGlobalEventType("ScBuild:1001"), GlobalEventType::None);
  LogIn();
  std::string first, second;
  // Builds a listener that appends "name=argument " to the given string, with -1 standing for an
  // argument that is not an int32_t. It keeps a reference, so the string must outlive the
  // listener.
  const auto hear = [](std::string& into) {
    return GlobalEventDispatcher::Listener(kNoOwner, [&into](GlobalEventType type, const GlobalEventArg& argument) {
      into += fmt::format("{}={} ", NameOf(type),
                          std::holds_alternative<int32_t>(argument) ? std::get<int32_t>(argument) : -1);
    });
  };
  GlobalEventDispatcher::OnGlobalEvent().Set(hear(first));
  // State 0 raises no success event; only the second message, with State 1, reaches the listener.
  server->Push(SC_OperState{.MsgId = 3005, .State = 0});
  server->Push(SC_OperState{.MsgId = 3005, .State = 1});
  Frame(3);
  // Set replaces the listener, so "first" hears nothing of the upgrades below. The frames before
  // it let the earlier messages arrive while "first" was still listening.
  GlobalEventDispatcher::OnGlobalEvent().Set(hear(second));
  server->Push(SC_BuildingUpgrade{.RetCode = BuildingUpgradeRetCode::UpTopLevel, .BuildingData = New<BuildingData>()});
  // Only the successful upgrade raises an event, with the building's type as its argument; the
  // top-level reply above raises none.
  server->Push(SC_BuildingUpgrade{.RetCode = BuildingUpgradeRetCode::UpSuceess,
                                  .BuildingData = New<BuildingData>(BuildingData{.BuildingType = 1001})});
  Frame(3);
  EXPECT_EQ(first, "ScOperStateSuccess=3005 ");
  EXPECT_EQ(second, "ScBuildingUpgrade=1001 ");
  // Removed before the strings it writes to go out of scope.
  GlobalEventDispatcher::OnGlobalEvent().Set({});
}

TEST_F(GuideProgressJourney, TheConditionTraceWaitsForTheConsoleAndWritesEachResultOnce) {
  const GuideGroupDefine group{.Id = 20106, .Desc = "Raise the town hall"};
  const GuideConditionDefine condition{.Id = 2, .Desc = "Nothing over the city's HUD"};
  const Ref<GuideLog> trace = GuideLog::Instance();
  // Nothing is written, but the result is remembered, which is why the same "true" stays silent
  // further down.
  trace->Log(group, condition, true);
  EXPECT_EQ(Logged("GroupName:20106"), 0) << "nothing is written without the console";

  NetworkLogger::NeedToLog() = [] { return true; };
  trace->Log(group, condition, false);
  trace->Log(group, condition, false);
  trace->Log(group, condition, true);  // already traced while the console was away
  NetworkLogger::NeedToLog() = {};
  EXPECT_EQ(Logged("GroupName:20106"), 1);
  EXPECT_EQ(Logged("GroupName:20106 Guide <color=#00FF00FF>Condition</color> false  ID【2】  Desc:Nothing over the "
                   "city's HUD 【<color=#C3362FFF>False</color>】"),
            1);
  // One condition with two results makes two entries, so a change of result is traced while a
  // repeat is not.
  EXPECT_EQ(GuideLog::Instance()->conditions.size(), 2u);
  trace->node->Destroy();
}

// The guide chains read their rows from a table of the test's own.
class GuideChainJourney : public GuideProgressJourney {
 protected:
  GuideChainJourney() { GuideController::Reset(); }
  ~GuideChainJourney() override { GuideController::Reset(); }

  // Call this before starting a chain, so that the controller finds these rows.
  void UseGroups(std::initializer_list<GuideGroupDefine> rows) { UseRows("GuideGroup", rows); }

  static Ref<GuideController> Controller() { return GuideController::Instance(); }
  // Gives 0 when no group runs or the group has no row, so rows used with it need a type other
  // than 0.
  static int32_t CurrentType() {
    const auto& group = Controller()->group;
    return group && group->define ? group->define->Type : 0;
  }
};

// 99999 names no condition, so it never holds.
const GuideGroupDefine kLastOfMain{.Id = 20111,
                                   .Desc = "the end",
                                   .Type = 1,
                                   .Special = 3,
                                   .SaveToServer = 1,
                                   .AndConditionPre = {99999},
                                   .AndInvalid = {99999}};
// With 99999 in all three lists this group neither starts, lapses nor stops by itself. It stays
// the current group, where a test can observe it.
const GuideGroupDefine kAfterMain{
    .Id = 60101, .Desc = "after", .Type = 601, .AndConditionPre = {99999}, .AndInvalid = {99999}, .AndStop = {99999}};

// Login leaves the progress at 20111, the id of the only main group here, so nothing is left to
// run or save.
TEST_F(GuideChainJourney, AMainChainThatIsNotDueStartsNothing) {
  UseGroups({kLastOfMain, kAfterMain});
  LogIn();
  Controller()->StartGuide();
  Frame(10);
  EXPECT_EQ(CurrentType(), 0);
  EXPECT_TRUE(server->Received<CS_SaveMustNewPlayer>().empty());
}

TEST_F(GuideChainJourney, AMainChainStoppedByLogOutStartsNoChainAfterIt) {
  UseGroups({kLastOfMain, kAfterMain});
  // Set before login, so that the new role enters at 20110 with group 20111 still to come.
  server->OnNewRole = [](sandbox::Player& player) { player.State<SC_SaveMustNewPlayer>().Schedule = 20110; };
  LogIn();
  Controller()->StartGuide();
  Frame(10);
  EXPECT_EQ(CurrentType(), 1);  // waiting for its start

  Controller()->Logout();
  LogOut();
  Frame(10);
  // Type 0 rather than 601: a main chain that was stopped does not count as finished, so the chain
  // after it must not start.
  EXPECT_EQ(CurrentType(), 0);
  EXPECT_FALSE(Controller()->group);

  LogIn();
  // Logging in again starts no chain by itself; StartGuide has to be called.
  EXPECT_EQ(CurrentType(), 0);
  Controller()->StartGuide();
  Frame(10);
  EXPECT_EQ(CurrentType(), 1);
}

TEST_F(GuideChainJourney, AGroupNoLongerNeededIsSavedAndTheChainAfterTheMainOneStarts) {
  GuideGroupDefine skipped = kLastOfMain;
  skipped.AndInvalid.clear();  // both invalid lists empty: never needed
  UseGroups({skipped, kAfterMain});
  server->OnNewRole = [](sandbox::Player& player) { player.State<SC_SaveMustNewPlayer>().Schedule = 20110; };
  LogIn();
  Controller()->StartGuide();
  RunUntil([] { return CurrentType() == 601; });
  ASSERT_EQ(server->Received<CS_SaveMustNewPlayer>().Count(), 1);
  EXPECT_EQ(server->Received<CS_SaveMustNewPlayer>()[0]->Schedule, 20111);
  EXPECT_EQ(Guide().mustId, 20111);

  // The chain that runs already is not started again; another type takes the runner over.
  const Ptr<GuideGroup> running = Controller()->group;
  // The same pointer afterwards proves that the group was kept, not replaced by an equal one.
  Controller()->StartGuideByType(601);
  Frame(3);
  EXPECT_EQ(Controller()->group, running);
  // No row has type 5, so the running group is stopped and none takes its place. The pointer held
  // in "running" lets its stop flag be read after the controller has let go.
  Controller()->StartGuideByType(5);
  Frame(3);
  EXPECT_FALSE(Controller()->group);
  EXPECT_TRUE(running->stop);
}

TEST_F(GuideChainJourney, AChapterQuestStartsItsGuideWhereItsEntryPoints) {
  // Both groups wait without end, so whichever one is started remains current long enough for its
  // id to be read.
  const GuideGroupDefine waiting{.Type = 12, .AndConditionPre = {99999}, .AndInvalid = {99999}, .AndStop = {99999}};
  GuideGroupDefine first = waiting, second = waiting;
  first.Id = 30101;
  second.Id = 30105;
  UseGroups({first, second});
  // The first entry, "5:12", names the chain's type; a later "8" entry names a window and may add
  // the group to start at, and a "7" entry names a building type.
  UseRows<QuestsDefine>("Quests", {{.Id = 1001, .Type = 1, .QuickOpen = {"5:12", "8:BuildLevelUpWindow:30105", "7:11"}},
                                   {.Id = 1002, .Type = 1, .QuickOpen = {"", "8:TrainWindow"}},
                                   {.Id = 1003, .Type = 1, .QuickOpen = {"5:12"}}});
  LogIn();
  // Reads which group was started, 0 for none, and stops it so that the next case begins with an
  // idle controller.
  const auto startedAt = [&] {
    Frame(4);
    const int32_t id = Controller()->group && Controller()->group->define ? Controller()->group->define->Id : 0;
    Controller()->Stop();
    return id;
  };
  GuideUtils::CheckCHapterGuideWithWindow("TrainWindow");  // an empty first entry starts nothing
  EXPECT_EQ(startedAt(), 0);
  GuideUtils::CheckCHapterGuideWithWindow("BuildLevelUp");  // part of a listed name is enough
  // "BuildLevelUp" matches within "BuildLevelUpWindow", and the entry's last part moves the start
  // to 30105.
  EXPECT_EQ(startedAt(), 30105);
  GuideUtils::CheckChapterGuideWithBuild(1);  // and of a listed type
  // The 1 matches within "7:11"; that entry names no group, so chain 12 starts at its first,
  // 30101.
  EXPECT_EQ(startedAt(), 30101);
  GuideUtils::OpenChapterQuickGuideWithStepId({"5:12"}, "30102");
  // No group has the id 30102, so the start falls on the next one in the chain, 30105.
  EXPECT_EQ(startedAt(), 30105);
  EXPECT_FALSE(GuideUtils::GetGuideDataByType(*ToQuestsDefine(1003), "8"));
  // Any other jump of a chapter quest runs as the quests' own do.
  GuideUtils::OpenChapterQuickGuide({"6:NoticeBoardWindow:The gates open at dawn."});
  EXPECT_TRUE(Shows("The gates open at dawn."));
  // Showing a message is not a guide jump, so no group was started.
  EXPECT_EQ(startedAt(), 0);
}

}  // namespace
}  // namespace game

#include "config/city/Buildings.h"
#include "config/player/Quests.h"
#include "config/records/CityBtnUnlockData.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/scene/Template.h"
#include "events/quests/QuestsManager.h"
#include "protocol/app/Session.h"
#include "protocol/player/Quests.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/framework/UIManager.h"

namespace game {
namespace {

constexpr int32_t kRaiseHall = 1001, kTrainTroops = 1002, kResearch = 1003, kFarm = 1004, kLordLevel = 1005;
constexpr int32_t kDailyVisit = 2001;

class QuestsJourney : public test::SandboxClientTest {
 protected:
  static QuestsManager& Quests() { return *GameDocument::Instance()->QuestsManager; }

  static List<int32_t> Ids(const List<Ptr<QuestsData>>& quests) {
    List<int32_t> ids;
    for (const auto& quest : quests) ids.push_back(quest->questsDefine->Id);
    return ids;
  }

  static std::pair<int, int> Pair(IntPair pair) { return {pair.x, pair.y}; }

  static SC_QuestsOne Quest(int32_t id, QuestsState state, int32_t level = 1) {
    return {.QuestsId = id, .State = static_cast<int32_t>(state), .Level = level, .CurrVal = 0, .MaxVal = 1};
  }
};

TEST_F(QuestsJourney, TheFirstChapterAdvancesAsThePlayerBuildsTrainsAndResearches) {
  LogIn();
  EXPECT_EQ(Quests().chapterId, 1);
  EXPECT_EQ(Quests().chapterQuestIds, (List<int32_t>{kRaiseHall, kTrainTroops, kResearch, kFarm, kLordLevel}));
  EXPECT_EQ(Pair(Quests().GetCurrentCompleteGuideQuest()), std::pair(0, 5));
  EXPECT_EQ(Quests().GetCurrentGuideQuest()->questsDefine->Id, kRaiseHall);
  EXPECT_EQ(Quests().NewMainCount(), 1);  // the daily visit, done by logging in

  int changes = 0;
  Quests().OnChange.Add(kNoOwner, [&] { ++changes; });
  server->RunCommand("deed building 1001 2");
  server->RunCommand("deed train 3 15");
  server->RunCommand("deed science 7 1");
  Frame(3);
  EXPECT_EQ(changes, 4);  // the training counts for a daily quest too
  EXPECT_EQ(Quests().GetQuestsById(kTrainTroops)->currentValue, 15);
  EXPECT_EQ(Quests().GetQuestsById(kRaiseHall)->state, static_cast<int32_t>(QuestsState::Finished));
  EXPECT_EQ(Quests().GetQuestsById(kResearch)->state, static_cast<int32_t>(QuestsState::Finished));
  EXPECT_EQ(Quests().NewCount(QuestsType::Main), 2);
  EXPECT_EQ(Ids(Quests().AnalysisQuests(QuestsType::Main)),
            (List<int32_t>{kRaiseHall, kResearch, kTrainTroops, kFarm, kLordLevel}));

  // A claim is answered once its quest is stored and heard of.
  int changesAtClaim = -1;
  const Task<bool> claim = Quests().QuestsAward(kRaiseHall);
  Quests().OnChange.Add(kNoOwner, [&] { changesAtClaim = changes; });
  EXPECT_TRUE(Await(claim));
  EXPECT_GE(changesAtClaim, 4);
  EXPECT_EQ(Quests().GetQuestsById(kRaiseHall)->state, static_cast<int32_t>(QuestsState::Delivered));
  EXPECT_EQ(Quests().finishQuests, List<int32_t>{kRaiseHall});
  EXPECT_EQ(Ids(Quests().AnalysisQuests(QuestsType::Main)),
            (List<int32_t>{kResearch, kTrainTroops, kFarm, kLordLevel}));
  EXPECT_EQ(Pair(Quests().GetCurrentCompleteGuideQuest()), std::pair(2, 5));
  EXPECT_FALSE(Await(Quests().GetChapterReward(1)));

  for (const char* deed : {"deed train 0 5", "deed building 1016 2", "deed level 0 3"}) server->RunCommand(deed);
  Frame(3);
  EXPECT_TRUE(Await(Quests().GetChapterReward(1)));
  // The chapter's reward paid its quests still unclaimed: none of them offers its claim again, and a claim is refused.
  EXPECT_FALSE(Await(Quests().QuestsAward(List<int32_t>{kTrainTroops, kResearch, kFarm, kLordLevel})));
  Frame(2);
  EXPECT_EQ(Quests().chapterId, 2);
  EXPECT_EQ(Quests().GetChapterIdByQuestsId(1102), 2);
  EXPECT_TRUE(Quests().IsChapterQuestsComplete(kFarm));
  EXPECT_EQ(Quests().GetCurrentGuideQuest()->questsDefine->Id, 1101);
}

// A chapter that asks for a level counts from the level that stands: a hall already at 2 is 2 of the 3 asked.
TEST_F(QuestsJourney, AChaptersLevelQuestStartsFromTheLevelAlreadyReached) {
  LogIn();
  server->RunCommand("buildlv 1001 2");
  server->RunCommand("chapter 2");
  Frame(3);
  ASSERT_EQ(Quests().chapterId, 2);
  const auto hall = Quests().GetQuestsById(1101);  // the town hall to level 3
  ASSERT_TRUE(hall);
  EXPECT_EQ(hall->currentValue, 2);
  EXPECT_EQ(hall->state, static_cast<int32_t>(QuestsState::Unfinished));
  // One more level finishes it, as the upgrade's own deed says.
  server->RunCommand("buildlv 1001 3");
  Frame(3);
  EXPECT_EQ(Quests().GetQuestsById(1101)->currentValue, 3);
  EXPECT_EQ(Quests().GetQuestsById(1101)->state, static_cast<int32_t>(QuestsState::Finished));
}

TEST_F(QuestsJourney, TheDailyScoreStoresItsRewardsBeforeItTellsOfTheChange) {
  LogIn();
  int claimableSeen = -1;
  Quests().OnDailyValueChange.Add(kNoOwner, [&] { claimableSeen = Quests().NewCount(QuestsType::Daily); });
  SC_QuestsDaily daily{.Fenshu = 30, .RefTime = 5};
  daily.Gear.push_back(New<QuestsDaily>(QuestsDaily{.Score = 25, .DropId = 1}));
  daily.Gear.push_back(New<QuestsDaily>(QuestsDaily{.Score = 120, .DropId = 2}));
  server->Push(daily);
  Frame(2);
  // The visit's quest, the reward of score 20 from log-in and the new one of 25.
  EXPECT_EQ(claimableSeen, 3);
  EXPECT_EQ(Quests().maxDailyValue, 120);
  EXPECT_FLOAT_EQ(Quests().progress(), 0.25f);

  // The same score again tells nobody, even with new rewards.
  claimableSeen = -1;
  daily.Gear = {New<QuestsDaily>(QuestsDaily{.Score = 10})};
  server->Push(daily);
  Frame(2);
  EXPECT_EQ(claimableSeen, -1);
  EXPECT_EQ(Quests().NewCount(QuestsType::Daily), 4);
}

TEST_F(QuestsJourney, ADailyRewardIsMarkedTakenOnlyWhenTheServerAgrees) {
  LogIn();
  ASSERT_TRUE(Await(Quests().QuestsAward(kDailyVisit)));
  Frame(2);
  EXPECT_EQ(Quests().currentDailyValue(), 20);
  EXPECT_TRUE(Await(Quests().QuestDailyAward(20)));
  EXPECT_EQ(Quests().dailys.at(20)->State, 1);
  EXPECT_FALSE(Await(Quests().QuestDailyAward(40)));
  EXPECT_EQ(Quests().dailys.at(40)->State, 0);
  // A claim unanswered past its time-out is not told refused: the server may still pay it, and its answer, late,
  // tells that it did.
  server->RunCommand("deed train 0 20");
  server->Withhold<CS_QuestsAward>();
  const Task<bool> late = Quests().QuestsAward(kTrainTroops);
  Advance(8s);
  EXPECT_TRUE(late.IsPending());
  server->Restore<CS_QuestsAward>();
  ASSERT_TRUE(server->Receive(server->LastReceived("CS_QuestsAward")));
  EXPECT_TRUE(Await(late));
  EXPECT_EQ(Quests().GetQuestsById(kTrainTroops)->state, static_cast<int32_t>(QuestsState::Delivered));
}

// The server answers a claim of quests the lord does not hold with a quest of id 0: a refusal, which stores nothing.
TEST_F(QuestsJourney, AClaimAnsweredWithQuestZeroIsRefusedAndStoresNothing) {
  LogIn();
  EXPECT_FALSE(Await(Quests().QuestsAward(987654)));
  EXPECT_FALSE(Quests().GetQuestsById(0));
}

TEST_F(QuestsJourney, ListsSortClaimableFirstAndEveryStateInOneOrder) {
  LogIn();
  SC_QuestsList list;
  for (const auto& [id, state] : {std::pair{kRaiseHall, QuestsState::Going},
                                  {kTrainTroops, QuestsState::Unreceived},
                                  {kResearch, QuestsState::Finished},
                                  {kFarm, QuestsState::Unfinished},
                                  {kLordLevel, QuestsState::Delivered}}) {
    list.QuestsAll.push_back(New<SC_QuestsOne>(Quest(id, state)));
  }
  const Maybe<QuestsData> before = Quests().GetQuestsById(kRaiseHall);
  server->Push(list);
  Frame(2);
  EXPECT_EQ(Quests().GetQuestsById(kRaiseHall), before);  // refreshed in place
  EXPECT_EQ(Ids(Quests().AnalysisQuests(QuestsType::Main)),
            (List<int32_t>{kResearch, kFarm, kRaiseHall, kTrainTroops}));
  // The order does not depend on where the records stand.
  std::swap(list.QuestsAll[0], list.QuestsAll[1]);
  server->Push(SC_QuestsDel{.Ids = {kRaiseHall, kTrainTroops, 424242}});
  Frame(2);
  EXPECT_FALSE(Quests().GetQuestsById(kRaiseHall));
  server->Push(list);
  Frame(2);
  EXPECT_EQ(Ids(Quests().AnalysisQuests(QuestsType::Main)),
            (List<int32_t>{kResearch, kFarm, kRaiseHall, kTrainTroops}));

  // Daily lists keep delivered quests, last.
  server->Push(Quest(kDailyVisit, QuestsState::Delivered));
  Frame(2);
  EXPECT_EQ(Ids(Quests().AnalysisQuests(QuestsType::Daily)).back(), kDailyVisit);
}

TEST_F(QuestsJourney, ChaptersAndQuickGuides) {
  LogIn();
  EXPECT_FALSE(Quests().IsChapterComplete(QuestsManager::kRandomQuestsChapter));
  for (const auto& [chapter, seventhDone, end] : {std::tuple{7, false, false}, {8, true, false}, {-1, true, true}}) {
    server->Push(SC_QuestChapterInfo{.ChapterId = chapter});
    Frame(2);
    EXPECT_EQ(Quests().IsChapterComplete(7), seventhDone) << chapter;
    EXPECT_EQ(Quests().IsChapterEnd(), end) << chapter;
  }
  EXPECT_EQ(Quests().GetChapterIdByQuestsId(12), 0);
  // A city feature gated by a chapter quest reads that quest's chapter from the quests.
  tables::CityBtnUnlockDefine gated;
  gated.ChapterCon = "1101:2";
  EXPECT_EQ(CityBtnUnlockData(&gated).ChapterNum(), 2);
  EXPECT_EQ(CityBtnUnlockData(TableLoaderExtension::ToCityBtnUnlockDefine(1)).ChapterNum(), 0);  // no condition

  // A guide is looked for among the chapter's unfinished quests; done ones met on the way are forgotten.
  server->Push(SC_QuestChapterInfo{.ChapterId = 1});
  server->Push(Quest(kRaiseHall, QuestsState::Delivered));
  Frame(2);
  EXPECT_FALSE(Quests().GetCurrentChapterByGuideInfo("8", "BuildLevelUpWindow"));
  EXPECT_EQ(Quests().chapterQuestIds, (List<int32_t>{kTrainTroops, kResearch, kFarm, kLordLevel}));
}

TEST_F(QuestsJourney, ALevelZeroQuestUsesTheRowOfLevelOne) {
  LogIn();
  server->Push(Quest(kFarm, QuestsState::Unfinished, 0));
  Frame(2);
  EXPECT_EQ(Quests().GetQuestsById(kFarm)->level, 0);
}

TEST_F(QuestsJourney, TheQuestBadgeLightsWhileAMainQuestCanBeClaimed) {
  InstantiateXml(R"(
    <Dialog name="Quests" title="Quests" onClose="">
      <Button name="main" text="Story quests"><Dot name="dot" component="RedPointItem" redObj="." redType="30601"/></Button>
    </Dialog>)",
                 UIManager::Instance().root);
  LogIn();
  EXPECT_FALSE(IsShown("Quests/main/dot"));
  server->RunCommand("deed building 1001 2");
  Frame(3);
  EXPECT_TRUE(IsShown("Quests/main/dot"));
  Picture("QuestBadge");
  ASSERT_TRUE(Await(Quests().QuestsAward(kRaiseHall)));
  Frame(2);
  EXPECT_FALSE(IsShown("Quests/main/dot"));
}

TEST_F(QuestsJourney, ALogOutWithClaimsUnderWayIsSafe) {
  LogIn();
  server->Withhold<CS_QuestsDaily>();
  server->Withhold<CS_QuestsAward>();
  const Task<bool> daily = Quests().QuestDailyAward(20);
  const Task<bool> claim = Quests().QuestsAward(kDailyVisit);
  Frame(2);
  LogOut();
  EXPECT_FALSE(Await(daily));
  EXPECT_FALSE(Await(claim));
  LogIn();
  EXPECT_EQ(Quests().chapterId, 1);
}

}  // namespace
}  // namespace game

#include "config/heroes/Heroes.h"
#include "engine/io/Preferences.h"
#include "guild/OwnPlayer.h"
#include "network/GameDocument.h"
#include "network/ProtobufLocalDoc.h"
#include "platform/analytics/Leaderboard.h"
#include "platform/services/LocalServices.h"
#include "protocol/army/Armies.h"
#include "protocol/pve/Challenge.h"
#include "pve/stages/BreakThroughManager.h"
#include "pve/stages/BreakThroughWindow.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/framework/UIManager.h"

namespace game {
namespace {

constexpr int32_t kSpearmen = 91001;

class StagesJourney : public test::SandboxClientTest {
 protected:
  static BreakThroughManager& Stages() { return *GameDocument::Instance()->BreakThroughManager; }

  static Ptr<GroupInfo> Group(int32_t pos, int32_t hero, int32_t soldier = kSpearmen) {
    return New<GroupInfo>(GroupInfo{.Pos = pos, .HeroId = hero, .SoldId = soldier, .SoldNum = 100, .Power = 50});
  }

  static List<int32_t> Heroes(const ArmyInfoOne& army) {
    List<int32_t> heroes;
    for (const auto& group : army.ArmyInfo) heroes.push_back(group->HeroId);
    return heroes;
  }

  void UseHeroes() {
    UseRows<HeroDefine>("Hero", {HeroDefine{.Id = 101}, HeroDefine{.Id = 103}});
    // The sandbox still serves the pack's starting heroes, whom this table lacks: the roster turns them away.
    AllowError("has no row; the record is skipped");
  }
};

TEST_F(StagesJourney, ProgressFollowsThePushesPerDifficulty) {
  LogIn();
  AllowError("Init Leaderboard");  // the games service's sign-in is logged as an error on purpose
  AllowError("current Logged");
  const Task<> signIn = Leaderboard::Instance().InitGooglePlayService();
  RunUntil([&] { return signIn.IsDone(); });
  EXPECT_FALSE(Stages().IsChallengeComplete(1));
  EXPECT_TRUE(Stages().IsChallengeComplete(2000));  // stage number 0
  server->RunCommand("stage 0 1");
  Frame(2);
  EXPECT_TRUE(Stages().IsChallengeComplete(1));
  EXPECT_FALSE(Stages().IsChallengeComplete(2));

  SC_ChallengeProgress push;
  for (const auto& [difficulty, level] : {std::pair{0, 4}, {1, 3}, {0, 12}}) {
    push.Progress.push_back(
        New<proto::ChallengeProgress>(proto::ChallengeProgress{.Nandu = difficulty, .Level = level}));
  }
  server->Push(push);
  server->Push(SC_ChallengeProgress{});  // leaves what it does not name
  Frame(2);
  EXPECT_EQ(Stages().GetChallengeProgress(0), 12);
  EXPECT_EQ(Stages().GetChallengeProgress(1), 3);
  EXPECT_TRUE(Stages().IsChallengeComplete(1003));
  EXPECT_FALSE(Stages().IsChallengeComplete(1004));
  // The games service hears the stages passed after each of the two pushes; 15 is one of its milestones.
  const std::string fifteen =
      "score 5 " + Leaderboard::Instance().Config()->GetEventData(LeaderboardEventEnum::ClearedScenario15)->eventValue;
  EXPECT_EQ(std::ranges::count(OutsideServices::Local().games.reports, fifteen), 2);

  // The next log-in brings it again.
  LogOut();
  EXPECT_EQ(Stages().GetChallengeProgress(0), 0);
  LogIn();
  EXPECT_EQ(Stages().GetChallengeProgress(0), 1);
}

TEST_F(StagesJourney, TheStoredArmyLosesGroupsWhoseHeroIsGone) {
  UseHeroes();
  LogIn();
  Stages().Load();  // nothing stored, no progress: a new player's empty army
  ASSERT_TRUE(Stages().Army());
  EXPECT_TRUE(Stages().Army()->ArmyInfo.empty());

  ArmyInfoOne stored;
  stored.ArmyInfo = {Group(1, 101), Group(2, 102), Group(3, 103), Group(4, 101, 424242)};
  const std::string json = BreakThroughManager::ArmyToJson(stored);
  EXPECT_TRUE(
      json.starts_with(R"({"armyInfo":[{"pos":1,"heroId":101,"soldId":91001,"soldNum":100,"power":50,"level":0})"));
  Preferences::SetString(BreakThroughManager::GetBreakThroughSaveKey(), json);
  Stages().Load();
  EXPECT_EQ(Heroes(*Stages().Army()), (List<int32_t>{101, 103}));
  EXPECT_EQ(Stages().Army()->ArmyInfo[1]->Pos, 3);
}

TEST_F(StagesJourney, AnUnreadableStoredArmyIsLoggedAndTreatedAsAbsent) {
  UseHeroes();
  LogIn();
  for (const char* text : {"{not json", R"({"armyInfo":[{"heroId":"a"}]})", "[1,2]"}) {
    ExpectError("The stored stage army is unreadable");
    Preferences::SetString(BreakThroughManager::GetBreakThroughSaveKey(), text);
    Stages().Load();
    ASSERT_TRUE(Stages().Army()) << text;
    EXPECT_TRUE(Stages().Army()->ArmyInfo.empty()) << text;
  }
  // With progress in the first difficulty the device's document stands in.
  server->RunCommand("stage 0 2");
  Frame(2);
  ProtobufLocalDoc::Save(ArmyInfoOne{.ArmyInfo = {Group(5, 103)}});
  Stages().Load();
  EXPECT_EQ(Heroes(*Stages().Army()), List<int32_t>{103});
}

// Cached stage windows are destroyed after log-out has made a new manager, which loaded nothing.
TEST_F(StagesJourney, OnlyALoadedArmyOfALoggedInPlayerIsSaved) {
  UseHeroes();
  LogIn();
  const std::string key = BreakThroughManager::GetBreakThroughSaveKey();
  const std::string kept = BreakThroughManager::ArmyToJson(ArmyInfoOne{.ArmyInfo = {Group(1, 101)}});
  Preferences::SetString(key, kept);
  Stages().Save();
  EXPECT_EQ(Preferences::GetString(key), kept);

  Stages().Load();
  Stages().Army()->ArmyInfo.push_back(Group(2, 103));
  LogOut();
  Stages().Save();  // the new manager has no army
  EXPECT_EQ(Preferences::GetString(key), kept);

  LogIn();
  Stages().SetArmy(New<ArmyInfoOne>(ArmyInfoOne{.ArmyInfo = {Group(2, 103)}}));
  Stages().Save();
  EXPECT_EQ(Preferences::GetString(key), BreakThroughManager::ArmyToJson(*Stages().Army()));
  EXPECT_TRUE(key.starts_with("BreakThrough_") && key.size() > 13);
}

TEST_F(StagesJourney, DialogsSeenAndTheReturnFromABattle) {
  LogIn();
  Preferences::SetString(BreakThroughManager::GetDialogPassedSaveKey(), "3,x,5");
  EXPECT_EQ(Stages().DialogPassed(), (std::set<int32_t>{3, 5}));
  Stages().DialogPassed().insert(1);
  Stages().SaveDialogPassed();
  EXPECT_EQ(Preferences::GetString(BreakThroughManager::GetDialogPassedSaveKey()), "1,3,5");
  // The key keeps its spelling, so that what earlier versions stored is still read.
  EXPECT_TRUE(BreakThroughManager::GetDialogPassedSaveKey().starts_with("BreackThrough_passDialog_"));

  Stages().shouldOpen = true;
  const Task<> first = Stages().OnSceneIn(false);
  EXPECT_FALSE(Stages().shouldOpen);
  Frame(5);
  EXPECT_FALSE(first.IsPending());
  EXPECT_TRUE(UIManager::Instance().FindWindow<BreakThroughWindow>());
  EXPECT_FALSE(Stages().OnSceneIn(false).IsPending());  // the second return opens nothing
  Stages().shouldOpen = true;
  EXPECT_FALSE(Stages().OnSceneIn(true).IsPending());
  EXPECT_FALSE(Stages().shouldOpen);
}

}  // namespace
}  // namespace game

#include "config/player/Talents.h"
#include "player/PlayerManager.h"
#include "player/talents/TalantManager.h"
#include "protocol/player/Player.h"
#include "protocol/player/Privileges.h"
#include "protocol/player/Talents.h"
#include "sandbox/core/Tables.h"
#include "support/journey/SandboxClientTest.h"

namespace game {
namespace {

using State = TalantManager::TalentActiveState;

// Talent 1 opens the tree; 2 needs 1 at level 1 (all of), 3 needs 1:2 or 2:1 (any of), 4 needs player level 5.
// A talent that the stand-in knows: its level rows come from the sample, which the rows below do not replace there.
constexpr int32_t kSampleTalent = 101;

class TalentsJourney : public test::SandboxClientTest {
 protected:
  TalentsJourney() {
    const List<Ptr<TalentDefine>> talents{New<TalentDefine>(TalentDefine{.Id = 1, .MaxLevel = 2}),
                                          New<TalentDefine>(TalentDefine{.Id = 2, .MaxLevel = 1}),
                                          New<TalentDefine>(TalentDefine{.Id = 3, .MaxLevel = 1}),
                                          New<TalentDefine>(TalentDefine{.Id = 4, .MaxLevel = 1}),
                                          // The sample's first talent, whose levels the stand-in reads from the sample.
                                          New<TalentDefine>(TalentDefine{.Id = kSampleTalent, .MaxLevel = 3})};
    UseRows<TalentDefine>("Talent", {*talents[0], *talents[1], *talents[2], *talents[3]});
    UseRows<TalentLevelDefine>("TalentLevel",
                               {{.TalentId = 1, .Level = 1, .Power = 10, .TotalPower = 10},
                                {.TalentId = 1, .Level = 2, .TotalPower = 30},
                                {.TalentId = 2, .Level = 1, .PreType = 1, .PreTalent = {"1:1", ""}},
                                {.TalentId = 3, .Level = 1, .PreType = 2, .PreTalent = {"1:2", "", "2:1"}},
                                {.TalentId = 4, .Level = 1, .Playerlevel = 5}});
    UseRows<TalentGroupDefine>("TalentGroup", {{.Id = 1}, {.Id = 2, .PlayerLevel = 1}, {.Id = 3, .VipLevel = 1}});
    sandbox::Rows<TalentDefine>() = talents;
    sandbox::Rows<TalentGroupDefine>() = {New<TalentGroupDefine>(TalentGroupDefine{.Id = 1}),
                                          New<TalentGroupDefine>(TalentGroupDefine{.Id = 2, .PlayerLevel = 1})};
    GameDocument::Init();
  }
  static TalantManager& Talents() { return *GameDocument::Instance()->TalantManager; }
  static PlayerManager& Player() { return *GameDocument::Instance()->PlayerManager; }
  void Push(int group, int talent, int level, int points) {
    server->Push(SC_TalentData{.TalentData = New<TalentData>(TalentData{.TalentId = talent, .Level = level}),
                               .GroupId = group,
                               .TalentPoint = points});
    Frame(2);
  }
};

TEST_F(TalentsJourney, LevelZeroIsTheFirstLevelWithoutItsPower) {
  const auto& levels = Talents().TalentStaticData.at(1)->TalentLevelDefines;
  EXPECT_EQ(levels.Keys(), (List<int32_t>{1, 2, 0}));
  EXPECT_EQ(levels.at(0)->Level, 0);
  EXPECT_EQ(levels.at(0)->TotalPower, 0);
  EXPECT_EQ(levels.at(0)->Power, 10);
  EXPECT_EQ(levels.at(1)->Level, 1);
  EXPECT_EQ(levels.at(1)->TotalPower, 10);
}

TEST_F(TalentsJourney, PrerequisitesAndThePlayersLevelDecideWhatIsOpen) {
  LogIn();  // level 1, page 1 with one point
  const auto states = [](int talent) { return Talents().GetIsActive(1, talent); };
  EXPECT_EQ(states(1), (List<State>{State::Active}));
  EXPECT_EQ(states(2), (List<State>{State::PreCondition}));
  EXPECT_EQ(states(3), (List<State>{State::PreCondition}));
  EXPECT_EQ(states(4), (List<State>{State::PlayerLevel}));
  // A talent that the tables do not know is closed, rather than read from a row that is not there.
  ExpectError("Talent 999 has no row in the Talent table.");
  EXPECT_EQ(states(999), (List<State>{State::PreCondition}));

  Push(1, 1, 1, 0);
  EXPECT_EQ(states(2), (List<State>{State::Active}));
  EXPECT_EQ(states(3), (List<State>{State::PreCondition}));
  Push(1, 2, 1, 0);
  EXPECT_EQ(states(2), (List<State>{State::MaxLevel, State::Active, State::PreCondition, State::PlayerLevel}));
  EXPECT_EQ(states(3), (List<State>{State::Active}));
  // Another page has its own levels, and an unknown talent reads as level 0 without being stored.
  EXPECT_EQ(Talents().GetTalentDataById(7, 2)->Level, 0);
  EXPECT_FALSE(Talents().GeTalentDatasByGroupId(1)->TalentDatas.contains(4));
  EXPECT_EQ(Talents().GetTalentDataById(1, 4)->Level, 0);
  EXPECT_FALSE(Talents().GeTalentDatasByGroupId(1)->TalentDatas.contains(4));
}

TEST_F(TalentsJourney, PrerequisiteEntriesReadAsIdAndLevel) {
  using Pair = std::optional<std::pair<int, int>>;
  EXPECT_EQ(TalantManager::GetSpitedTuple("12:5"), (Pair{{12, 5}}));
  EXPECT_EQ(TalantManager::GetSpitedTuple("1:2:3"), (Pair{{1, 2}}));
  EXPECT_EQ(TalantManager::GetSpitedTuple("7"), Pair{});
  EXPECT_EQ(TalantManager::GetSpitedTuple(""), Pair{});
  EXPECT_EQ(TalantManager::GetSpitedTuple("a:1"), Pair{});
}

TEST_F(TalentsJourney, PagesOpenByLevelAndVipAndTheRecordStandsInForAMissingVipRecord) {
  LogIn();
  EXPECT_EQ(Talents().GetActiveGroups(), (List<int>{1, 2}));
  Player().VipInfo = nullptr;
  Player().mPlayerData->VipLv = 1;
  EXPECT_EQ(Talents().GetActiveGroups(), (List<int>{1, 2, 3}));
}

TEST_F(TalentsJourney, TheSandboxsPushesAreWhatChangesThePages) {
  LogIn();
  ASSERT_TRUE(Talents().IsTalentGroupExist(1));
  EXPECT_EQ(Talents().AllData.at(1)->Point, 1);
  ASSERT_TRUE(Await(Talents().LearnTelent(1, kSampleTalent)));
  EXPECT_EQ(Talents().GetTalentDataById(1, kSampleTalent)->Level, 1);
  EXPECT_EQ(Talents().AllData.at(1)->Point, 0);
  EXPECT_FALSE(Await(Talents().LearnTelent(1, kSampleTalent)));  // no point left

  const TalentPages saved = Talents().DeepCloneAllData();
  ASSERT_TRUE(Await(Talents().ResetTanlent(1)));
  EXPECT_EQ(Talents().GetTalentDataById(1, kSampleTalent)->Level, 0);
  EXPECT_EQ(Talents().AllData.at(1)->Point, 1);
  EXPECT_EQ(saved.at(1)->TalentDatas.at(kSampleTalent)->Level, 1);  // the copy kept its own records

  ASSERT_TRUE(Await(Talents().ToggleGroup(2)));
  EXPECT_EQ(Talents().AllData.Keys(), (List<int32_t>{1, 2}));
  EXPECT_EQ(Talents().AllData.at(2)->InUse, 1);
  EXPECT_EQ(Talents().AllData.at(1)->InUse, 0);
  EXPECT_FALSE(Await(Talents().ToggleGroup(3)));  // not in the sandbox's table
}

TEST_F(TalentsJourney, AnUpdateForAPageNotOwnedIsLoggedAndDropped) {
  LogIn();
  AllowError("天赋页");
  Push(5, 1, 1, 3);
  EXPECT_EQ(Logged("天赋页"), 1);
  EXPECT_FALSE(Talents().IsTalentGroupExist(5));
  Push(1, 1, 2, 0);
  EXPECT_EQ(Talents().GetTalentDataById(1, 1)->Level, 2);

  server->Push(SC_TalentsInfo{.Group = {New<TalentGroupData>(TalentGroupData{.GroupId = 2, .Use = 1})}});
  Frame(2);
  EXPECT_EQ(Talents().AllData.Keys(), (List<int32_t>{2}));
}

TEST_F(TalentsJourney, PushesReachTheSavedCopyAndLocalLearnsDoNot) {
  LogIn();
  Talents().AllDataOrigin = Talents().DeepCloneAllData();  // as the talent window takes it when shown
  // A local learn, then the server's word on another talent.
  Talents().OnOneInfoGet(New<SC_TalentData>(
      SC_TalentData{.TalentData = New<TalentData>(TalentData{.TalentId = 1, .Level = 1}), .GroupId = 1}));
  Push(1, 4, 1, 0);
  const auto saved = Talents().AllDataOrigin.at(1);
  EXPECT_EQ(saved->TalentDatas.at(4)->Level, 1);
  EXPECT_FALSE(saved->TalentDatas.contains(1));
  EXPECT_EQ(saved->Point, 0);
  // Closing puts the saved copy back: the push stays, the learn that was never sent goes.
  Talents().AllData = Talents().AllDataOrigin;
  EXPECT_EQ(Talents().GetTalentDataById(1, 4)->Level, 1);
  EXPECT_EQ(Talents().GetTalentDataById(1, 1)->Level, 0);
  // A page not owned is logged and changes nothing.
  ExpectError("网络数据 正在刷新玩家未拥有的天赋页的天赋");
  Push(9, 1, 1, 0);
  EXPECT_FALSE(Talents().AllDataOrigin.contains(9));
}

}  // namespace
}  // namespace game

// What the guild's windows say that a request pays or costs is what the stand-in pays or charges, once: the help
// window's honour, the fund of the level-up and of the fortress's move and experience, and a science's donation and its
// research.

#include "config/guild/Guild.h"
#include "config/store/TableLoaderExtension.h"
#include "guild/GangManager.h"
#include "network/GameDocument.h"
#include "protocol/guild/Activities.h"
#include "protocol/guild/Fortress.h"
#include "protocol/guild/Membership.h"
#include "sandbox/rules/GuildFund.h"
#include "sandbox/rules/GuildWar.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/helpers/ItemCounts.h"

namespace game {
namespace {

constexpr int kGold = 10, kFood = 13, kFund = 21, kHonour = 23;
constexpr int64_t kAdmitsAtOnce = 101;

class GuildGoodsTest : public test::SandboxClientTest {
 protected:
  GuildGoodsTest() {
    LogIn();
    server->RunCommand("grant 10:1000,13:100000");
  }

  static GangManager& Guild() { return *GameDocument::Instance()->GangManager; }
  sandbox::Player& Me() { return server->CurrentPlayer(); }

  void Found() {
    ASSERT_TRUE(Await(Guild().CreateGang(New<FlagData>(FlagData{.Colour = 1001, .Picture = 2001, .Style = 3001}),
                                         "Oak Shield", "OAK", "All welcome.")));
    Frame(2);
  }
  // The count as the stand-in keeps it (the fund in the guild's purse) and, but for the fund (whose item the client
  // reads as experience), as the client shows it, which must agree.
  int64_t Held(int item) {
    Frame(2);
    if (item == kFund) return sandbox::GuildFund(Me());
    EXPECT_EQ(UIUtils::GetItemNumByConfigId(item), Me().Count(item)) << item;
    return Me().Count(item);
  }
  int32_t WindowHonour() {
    EXPECT_TRUE(Await(Guild().GetHelpInfo()));
    return Guild().helpInfo ? Guild().helpInfo->CurrHonor : -1;
  }
};

TEST_F(GuildGoodsTest, HelpPaysTheHonourThatTheHelpWindowCountsUpToItsCap) {
  Found();
  server->RunCommand("helpasks 3");
  EXPECT_EQ(WindowHonour(), 0);
  const int64_t honour = Held(kHonour);
  // Help all, as the window's button sends it; then once more, with none left to help.
  EXPECT_TRUE(Await(Guild().GangHelp(2, 0, 0, 0)));
  EXPECT_EQ(WindowHonour(), 30);
  EXPECT_EQ(Held(kHonour), honour + 30);
  EXPECT_FALSE(Await(Guild().GangHelp(2, 0, 0, 0)));
  EXPECT_EQ(Held(kHonour), honour + 30);

  // One named request, then more than the cap leaves room for: the window's count and the honour stop together.
  server->RunCommand("helpasks 60");
  ASSERT_TRUE(Guild().helpInfo);
  EXPECT_TRUE(Await(Guild().GetHelpInfo()));
  ASSERT_FALSE(Guild().helpInfo->OtherInfo.empty());
  const auto& one = *Guild().helpInfo->OtherInfo[0];
  EXPECT_TRUE(Await(Guild().GangHelp(3, one.PlayerId, one.Type, one.Id)));
  EXPECT_EQ(Held(kHonour), honour + 40);
  EXPECT_TRUE(Await(Guild().GangHelp(2, 0, 0, 0)));
  EXPECT_EQ(WindowHonour(), Guild().helpInfo->MaxHonor);
  EXPECT_EQ(Held(kHonour), honour + Guild().helpInfo->MaxHonor);
}

// Mates ask for help on the day that the lord joins and on each day after, once a day; helping them pays the honour
// that the help window counts.
TEST_F(GuildGoodsTest, MatesAskForHelpTheDayTheLordJoinsAndEachDayAfter) {
  ASSERT_TRUE(Await(Guild().JoinGang(kAdmitsAtOnce, 1)));
  Frame(2);
  EXPECT_EQ(Guild().gangHelpCount, 3);
  ASSERT_TRUE(Await(Guild().GetHelpInfo()));
  ASSERT_EQ(Guild().helpInfo->OtherInfo.size(), 3u);
  const int64_t honour = Held(kHonour);
  EXPECT_TRUE(Await(Guild().GangHelp(2, 0, 0, 0)));
  EXPECT_EQ(Held(kHonour), honour + 30);
  EXPECT_EQ(Guild().gangHelpCount, 0);
  // Signing in again the same day brings nobody new; the next day does, for a lord online across its midnight.
  LogOut();
  LogIn();
  Frame(2);
  EXPECT_EQ(Guild().gangHelpCount, 0);
  PlayOnToMidnight();
  Frame(2);
  EXPECT_EQ(Guild().gangHelpCount, 3);
  ASSERT_TRUE(Await(Guild().GetHelpInfo()));
  for (const auto& ask : Guild().helpInfo->OtherInfo) EXPECT_LT(ask->CurrNum, ask->MaxNum);
  EXPECT_TRUE(Await(Guild().GangHelp(2, 0, 0, 0)));
  EXPECT_EQ(Held(kHonour), honour + 60);
  // Asks left unhelped lapse with their day: two midnights later only the day's three stand.
  PlayOnToMidnight();
  PlayOnToMidnight();
  Frame(2);
  EXPECT_EQ(Guild().gangHelpCount, 3);
  ASSERT_TRUE(Await(Guild().GetHelpInfo()));
  EXPECT_EQ(Guild().helpInfo->OtherInfo.size(), 3u);
}

TEST_F(GuildGoodsTest, TheLevelUpAndTheFortressChargeTheFundThatTheirQuestionsName) {
  Found();
  const int32_t upFund = ToGangLvDefine(1)->UpFund;
  server->RunCommand("guildexp 1200");
  Frame(2);
  // Without the fund the guild stays as it was, and nothing is charged.
  ASSERT_EQ(Held(kFund), 0);
  const auto refused = Await(Guild().GangLvUp());
  ASSERT_TRUE(refused && refused->Gang);
  EXPECT_EQ(refused->Gang->Level, 1);
  server->RunCommand(fmt::format("grant 21:{}", upFund + 500));
  const auto raised = Await(Guild().GangLvUp());
  ASSERT_TRUE(raised && raised->Gang);
  EXPECT_EQ(raised->Gang->Level, 2);
  EXPECT_EQ(Held(kFund), 500);
  const auto again = Await(Guild().GangLvUp());
  EXPECT_EQ(again->Gang->Level, 2) << "the experience went with the first";
  EXPECT_EQ(Held(kFund), 500);

  // The fortress is founded, then moved at the price that the move's question reads from its level.
  ASSERT_TRUE(Await(Guild().CreateCastle(120, 140, 0)));
  Await(Guild().GetGangFlagPanel(0));
  ASSERT_TRUE(Guild().gangFlagData && Guild().gangFlagData->Base);
  const int32_t moveFund = ToGangCastleDefine(Guild().gangFlagData->Base->Level)->MovePosFund;
  EXPECT_FALSE(Await(Guild().CreateCastle(130, 150, 1))) << "500 is less than the move's fund";
  EXPECT_EQ(Held(kFund), 500);
  server->RunCommand(fmt::format("grant 21:{}", moveFund));
  EXPECT_TRUE(Await(Guild().CreateCastle(130, 150, 1)));
  EXPECT_EQ(Held(kFund), 500);
  EXPECT_EQ(sandbox::GuildFortress(Me()).Base->PosX, 130);

  // Its experience, for the fund that the add-experience question names; too little fund adds none.
  const GangCastleDefine& level = *ToGangCastleDefine(sandbox::GuildFortress(Me()).Base->Level);
  ASSERT_TRUE(sandbox::ChargeGuildFund(Me(), Held(kFund)));
  EXPECT_FALSE(Await(Guild().AddFlagExp()));
  EXPECT_EQ(sandbox::GuildFortress(Me()).Base->Exp, 0);
  server->RunCommand(fmt::format("grant 21:{}", level.UpLvFund));
  EXPECT_TRUE(Await(Guild().AddFlagExp()));
  EXPECT_EQ(Held(kFund), 0);
  EXPECT_EQ(sandbox::GuildFortress(Me()).Base->Exp, level.ExpOnce);
}

// In a guild that a stand-in leads, the leader begins a science's research once a donation fills its level, so that
// the day's donations go on; a donation pays both of its listed rewards.
TEST_F(GuildGoodsTest, AStandInLeaderBeginsTheResearchThatADonationFills) {
  ASSERT_TRUE(Await(Guild().JoinGang(kAdmitsAtOnce, 1)));
  Frame(2);
  ASSERT_TRUE(Await(Guild().GetGangScienceList()));
  const GangScienceDefine& row = *ToGangScienceDefine(1);
  const auto needed = ToGangScienceLvDefine(1, 1);
  ASSERT_TRUE(needed);
  const int64_t gold = Held(kGold), honour = Held(kHonour), food = Held(kFood);
  EXPECT_EQ(row.Award, "10:5,23:10");

  ASSERT_TRUE(Await(Guild().Donate(1, 1)));
  EXPECT_EQ(Held(kGold), gold + 5);
  EXPECT_EQ(Held(kHonour), honour + 10);
  EXPECT_EQ(Held(kFood), food - 1000);
  const Ptr<GangScience> science = *Guild().gangScienceList.Find(1);
  ASSERT_TRUE(science);
  EXPECT_GT(science->EndTime, 0) << "the leader began the research of level 1";
  EXPECT_EQ(science->CurrJifen, 100) << "the points read what was given while the level is researched";

  Advance(std::chrono::seconds(needed->NeedTime + 1));
  ASSERT_TRUE(Await(Guild().GetGangScienceList()));
  const Ptr<GangScience> learnt = *Guild().gangScienceList.Find(1);
  EXPECT_EQ(learnt->Lv, 1);
  EXPECT_EQ(learnt->EndTime, 0);
  EXPECT_EQ(learnt->CurrJifen, 100 - needed->NeedJifen) << "the level spent its points when it came";
  // The next level takes donations again.
  ASSERT_TRUE(Await(Guild().Donate(1, 2)));
  EXPECT_EQ(Held(kGold), gold + 5 - 20 + 10);
  EXPECT_EQ(Held(kHonour), honour + 10 + 30);
  EXPECT_EQ(Guild().scienceDonateCur, 2);
}

// A research belongs to the guild that began it: one left behind running ends in no guild that the lord joins or
// founds next.
TEST_F(GuildGoodsTest, AResearchRunningInAGuildLeftDoesNotEndInTheNextOne) {
  ASSERT_TRUE(Await(Guild().JoinGang(kAdmitsAtOnce, 1)));
  Frame(2);
  ASSERT_TRUE(Await(Guild().GetGangScienceList()));
  ASSERT_TRUE(Await(Guild().Donate(2, 1)));
  ASSERT_GT((*Guild().gangScienceList.Find(2))->EndTime, 0) << "the leader began the research of level 1";
  ASSERT_TRUE(Await(Guild().GangQuit()));
  Frame(2);
  Found();
  const auto needed = ToGangScienceLvDefine(2, 1);
  ASSERT_TRUE(needed);
  Advance(std::chrono::seconds(needed->NeedTime + 1));
  ASSERT_TRUE(Await(Guild().GetGangScienceList()));
  const Ptr<GangScience> science = *Guild().gangScienceList.Find(2);
  ASSERT_TRUE(science);
  EXPECT_EQ(science->Lv, 0);
  EXPECT_EQ(science->EndTime, 0);
}

// The hall's count of cities is the cities held with the guild, which the treasury lists and pays.
TEST_F(GuildGoodsTest, TheHallCountsTheCitiesThatTheTreasuryLists) {
  ASSERT_TRUE(Await(Guild().JoinGang(kAdmitsAtOnce, 1)));
  const auto before = Await(Guild().GangMain());
  ASSERT_TRUE(before);
  EXPECT_EQ(before->CityNum, 0);
  server->RunCommand("hold 4 6");  // a county seat with the guild, a stronghold alone
  const auto after = Await(Guild().GangMain());
  ASSERT_TRUE(after);
  EXPECT_EQ(after->CityNum, 1);
  ASSERT_TRUE(Await(Guild().GetGangHouse()));
  ASSERT_EQ(Guild().gangHouseData->Citys.size(), 1u);
  EXPECT_EQ(Guild().gangHouseData->Citys[0]->Cityid, 4);
}

}  // namespace
}  // namespace game

// Every daily limit of the stand-in starts again at midnight: for a lord online across it, who is sent the new counts
// where the client shows them, and for one who comes back on a later day. Each limit is spent by the player's own
// requests and read back as its window asks for it. What the clock does (a limit's new day, a bounty run out, a
// market's goods drawn anew) is done as time passes, so that a window reading again writes nothing.

#include <gmock/gmock.h>

#include "config/campaign/GodsWar.h"
#include "config/guild/Guild.h"
#include "config/shop/Market.h"
#include "engine/io/Files.h"
#include "network/ProtobufLocalDoc.h"
#include "network/SendMessageExtension.h"
#include "protocol/MsgIdEnum.h"
#include "protocol/army/Armies.h"
#include "protocol/campaign/GodsWar.h"
#include "protocol/city/Buildings.h"
#include "protocol/city/Party.h"
#include "protocol/court/Offices.h"
#include "protocol/events/Bounties.h"
#include "protocol/events/Invasion.h"
#include "protocol/events/Lottery.h"
#include "protocol/events/SignIn.h"
#include "protocol/guild/Activities.h"
#include "protocol/guild/Carts.h"
#include "protocol/guild/Membership.h"
#include "protocol/heroes/Recruiting.h"
#include "protocol/player/Privileges.h"
#include "protocol/pve/Arena.h"
#include "protocol/pve/Challenge.h"
#include "protocol/shop/Funds.h"
#include "protocol/shop/Market.h"
#include "protocol/shop/Recharge.h"
#include "protocol/worldmap/CityContest.h"
#include "protocol/worldmap/Escort.h"
#include "protocol/worldmap/Teams.h"
#include "protocol/worldmap/View.h"
#include "sandbox/core/Saved.h"
#include "sandbox/core/Tables.h"
#include "tests/sandbox/SandboxTest.h"

namespace sandbox {
namespace {

using game::SendOperation;
using game::ServerConnector;

constexpr int32_t kInstance = 101, kStage = 1, kAdmitsAtOnce = 101, kKingsSeat = 32;

class DailyLimitsTest : public test::SandboxTest {
 protected:
  DailyLimitsTest() {
    LogIn();
    server->RunCommand(
        "grant 10:100000,11:1000000,12:1000000,13:1000000,14:1000000,15:1000000,16:1000000,25:500,5001003:50");
    server->RunCommand("addsold 1000");
    Keep({SC_OpenPvpPanel::kMsgId, SC_RefreshChallengeInfo::kMsgId, SC_GodsWarJindu::kMsgId, SC_EscortCar::kMsgId,
          SC_PartyInfo::kMsgId, SC_GangScienceOne::kMsgId, SC_BossNum::kMsgId, SC_GangHelpInfo::kMsgId});
    Frame();
  }

  // The answer to a request that the stand-in judges: it must leave the lord's state as it found it.
  template <class Reply, class Request>
  Ptr<Reply> Judged(const char* what, const Request& request) {
    server->Judge(Request::kMsgId, what);
    const Ptr<Reply> reply = Ask<Reply>(request);
    EXPECT_TRUE(reply) << what;
    EXPECT_THAT(server->TakeJudged(), testing::IsEmpty());
    return reply;
  }

  // A request whose answer is an operation state, with the message that it pushes first.
  template <class Pushed>
  Ptr<Pushed> AskPushed(const auto& request) {
    last.erase(Pushed::kMsgId);
    EXPECT_TRUE(Await(SendOperation(request)));
    Frame();
    return last.contains(Pushed::kMsgId) ? last.at(Pushed::kMsgId).template As<Pushed>() : nullptr;
  }

  static void PastMidnight() { Clock::Advance(std::chrono::milliseconds(kDay - Now() % kDay + kSecond)); }

  Ptr<SC_OpenPvpPanel> Arena() { return Ask<SC_OpenPvpPanel>(CS_OpenPvpPanel{}); }
  void Attack() {
    const auto panel = Arena();
    ASSERT_TRUE(panel && !panel->Targets.empty());
    const auto army = New<ArmyInfoOne>(ArmyInfoOne{
        .ArmyInfo = {New<GroupInfo>(GroupInfo{.Pos = 2003, .HeroId = 10054, .SoldId = 1001, .SoldNum = 100})}});
    EXPECT_TRUE(Await(SendOperation(CS_PvpStart{.ArmyInfo = army, .Id = panel->Targets[0]->Id})));
  }
  Ptr<ChallengeLevelData> Stage() {
    const auto details = AskPushed<SC_RefreshChallengeInfo>(CS_GetChallengeInfo{.Id = kStage});
    return details ? details->Data : nullptr;
  }
  Ptr<GodsWarJindu> Instance() {
    const auto records = Ask<SC_GodsWarJindu>(CS_GodsWarJindu{});
    return records ? records->Data.Find([](const auto& one) { return one->InsId == kInstance; }) : nullptr;
  }
  Ptr<SC_EscortCar> Yard() { return AskPushed<SC_EscortCar>(CS_EscortCar{}); }
  Ptr<SC_GetRobHall> Hall() { return Ask<SC_GetRobHall>(CS_GetRobHall{}); }
  Ptr<SC_PartyInfo> Party() { return Ask<SC_PartyInfo>(CS_Party{}); }
  // A recruit turned down spends one of the hero's offers; one who joins keeps none, so the next hero is asked.
  void RecruitTurnedDown() {
    for (const auto& hero : Party()->Info) {
      if (hero->CostTime <= 0) continue;
      server->RunCommand(fmt::format("partyfavour {} 500", hero->HeroId));
      if (!Await(SendOperation(CS_GetPartyHero{.HeroId = hero->HeroId}))) return;
    }
    ADD_FAILURE() << "every hero of the party joined";
  }
  static int32_t OffersLeft(const SC_PartyInfo& party) {
    int32_t left = 0;
    for (const auto& hero : party.Info) left += std::max(0, hero->CostTime);
    return left;
  }
  static int32_t MarketType() {
    const auto row = FindRow<MarketDefine>([](const MarketDefine& market) {
      return market.Refresh > 0 && FindRow<MarketRefreshDefine>([&](const auto& refresh) {
               return refresh.MarketType == market.Id && refresh.Time == 1;
             });
    });
    return row ? row->Id : 0;
  }
  int32_t MarketRefreshesLeft() {
    const auto info =
        Ask<SC_NewMarketInfo>(CS_NewMarketInfo{.MarketType = static_cast<proto::MarketType>(MarketType())});
    return info && info->MarketData ? info->MarketData->HandTime : -1;
  }
  int32_t Donated() {
    const auto sciences = Ask<SC_GangScience>(CS_GangScience{});
    return sciences ? sciences->JxNum : -1;
  }
  // To a science whose research is not running: a stand-in leader begins it as soon as a donation fills its level.
  void Donate() {
    const auto sciences = Ask<SC_GangScience>(CS_GangScience{});
    ASSERT_TRUE(sciences);
    const auto open = sciences->Sciences.Find([](const auto& science) { return science && science->EndTime == 0; });
    ASSERT_TRUE(open);
    Ask<SC_GangScienceOne>(CS_GangScienceJx{.Id = open->Id, .Type = 1});
  }
  // The boss's counter as the client last heard it.
  Ptr<SC_BossNum> BossCounter() {
    Frame();
    return last.contains(SC_BossNum::kMsgId) ? last.at(SC_BossNum::kMsgId).As<SC_BossNum>() : New<SC_BossNum>();
  }
  // The lord's own team against the world boss nearest the city sets out; the team is made first if there is none.
  void FightTheBoss() {
    const int64_t own = server->CurrentPlayer().Data().Id;
    const auto ownTeam = [&]() -> Ptr<TeamListInfo> {
      const auto teams = Ask<SC_TeamListInfo>(CS_TeamListInfo{});
      return teams ? teams->Info.Find([&](const auto& team) { return team->PlayerId == own; }) : nullptr;
    };
    if (!ownTeam()) {
      const auto teams = Ask<SC_TeamListInfo>(CS_TeamListInfo{});
      ASSERT_TRUE(teams && !teams->Info.empty());
      const auto view = Ask<SC_ViewMove>(CS_ViewMove{
          .Oper = ViewMoveOper::OperMove, .Posx = teams->Info[0]->Def->Posx, .Posy = teams->Info[0]->Def->Posy});
      ASSERT_TRUE(view);
      const auto boss = view->Infos.Find([](const auto& object) { return object->SceneType == 19; });
      ASSERT_TRUE(boss);
      ASSERT_TRUE(Await(SendOperation(CS_TeamCrate{.SceneType = 19,
                                                   .SceneTypeSub = boss->SceneTypeSub,
                                                   .ArmyId = 1,
                                                   .Id = boss->Id,
                                                   .Posx = boss->X,
                                                   .Posy = boss->Y})));
    }
    const auto team = ownTeam();
    ASSERT_TRUE(team);
    EXPECT_TRUE(Await(SendOperation(CS_TeamGo{.TeamId = team->TeamId})));
  }
};

struct Limit {
  const char* name;
  std::function<void()> spend;
  std::function<int32_t()> left;  // as the window reads it
  int16_t pushed;                 // at midnight; 0 where the window asks each time it opens
};

TEST_F(DailyLimitsTest, EachDailyLimitStartsAgainAtMidnightOnlineAndAtALogInOnALaterDay) {
  // What the limits need before the first day: a stage passed, an instance won with the full score, a guild.
  server->RunCommand("stage 0 1");
  server->RunCommand(fmt::format("campaign {} 3 {}", kInstance, RowById<GodsWarDefine>(kInstance).DayNum));
  ASSERT_TRUE(Await(SendOperation(CS_GangApplyJoin{.GangId = kAdmitsAtOnce, .Oper = 1})));
  ASSERT_NE(MarketType(), 0);
  server->RunCommand("buildlv 1001 3");  // the city's market opens with the third level of the hall

  const Limit limits[] = {
      {"arena attacks", [this] { Attack(); }, [this] { return Arena()->PvpNum; }, SC_OpenPvpPanel::kMsgId},
      {"arena purchases",
       [this] {
         Attack();
         Ask<SC_buyPvpNum>(CS_buyPvpNum{});
       },
       [this] { return Arena()->CanBuyNum; }, SC_OpenPvpPanel::kMsgId},
      {"worships",
       [this] {
         const auto panel = Ask<SC_GetMobaiPanel>(CS_GetMobaiPanel{});
         Ask<SC_Mobai>(CS_Mobai{.Rank = 1, .Id = panel->Infos[0]->Id});
       },
       [this] { return Ask<SC_GetMobaiPanel>(CS_GetMobaiPanel{})->CanMobaiNum; }, 0},
      {"ladder fights",
       [this] {
         const auto army =
             New<ChallengeArmy>(ChallengeArmy{.HeroId = 10054, .SoldId = 1001, .SoldNum = 100, .Pos = 2003});
         EXPECT_TRUE(Await(SendOperation(CS_Challenge{.Id = kStage, .Army = {army}})));
       },
       [this] { return Stage()->FightTime; }, SC_RefreshChallengeInfo::kMsgId},
      {"ladder purchases", [this] { EXPECT_TRUE(Await(SendOperation(CS_BuyChallengeTime{.Level = kStage}))); },
       [this] { return Stage()->CanBuyTime; }, SC_RefreshChallengeInfo::kMsgId},
      {"campaign attempts", [this] { Ask<SC_GodsWarClear>(CS_GodsWarClear{.InsId = kInstance, .Num = 1}); },
       [this] { return Instance()->SurplusNum; }, SC_GodsWarJindu::kMsgId},
      {"campaign purchases",
       [this] {
         Ask<SC_GodsWarClear>(CS_GodsWarClear{.InsId = kInstance, .Num = 1});
         EXPECT_TRUE(Await(SendOperation(CS_GodsWarBuy{.InsId = kInstance})));
       },
       [this] { return Instance()->BuyNumMax - Instance()->BuyNum; }, SC_GodsWarJindu::kMsgId},
      {"escorts", [this] { Ask<SC_StartPersonEscort>(CS_StartPersonEscort{.Index = 0, .CityId = 1001, .ArmyId = 1}); },
       [this] { return -Yard()->EscortTime; }, SC_EscortCar::kMsgId},
      {"robberies",
       [this] {
         const auto hall = Hall();
         ASSERT_FALSE(hall->Show.empty());
         // The second army robs, with soldiers of its own, while the first escorts.
         Await(SendOperation(CS_ArmyConf{
             .TeamId = 2,
             .ArmyConf = {New<GroupInfo>(GroupInfo{.Pos = 2003, .HeroId = 10054, .SoldId = 2001, .SoldNum = 100})}}));
         // Gone to from the hall, the cart's march shows on the map, where it is robbed.
         Ask<SC_GetRobCarPos>(CS_GetRobCarPos{.PlayerId = hall->Show[0]->CarPlayer});
         Ask<SC_Rob>(CS_Rob{.MyArmyId = 2, .PlayerId = hall->Show[0]->CarPlayer, .ArmyId = 1});
       },
       [this] { return Hall()->TotalRobtime - Hall()->Robtime; }, SC_EscortCar::kMsgId},
      {"party offers", [this] { RecruitTurnedDown(); }, [this] { return OffersLeft(*Party()); }, SC_PartyInfo::kMsgId},
      {"market refreshes", [this] { Ask<SC_RefreshMarket>(CS_RefreshMarket{.Type = MarketType()}); },
       [this] { return MarketRefreshesLeft(); }, 0},
      {"guild donations", [this] { Donate(); }, [this] { return -Donated(); }, SC_GangScienceOne::kMsgId},
      // The help window's "Honour from helping" counts to a day's cap, as the mates ask anew each day.
      {"honour from helping",
       [this] {
         server->RunCommand("helpasks 3");
         EXPECT_TRUE(Await(SendOperation(CS_GangHelp{.Oper = 2})));
       },
       [this] { return -Ask<SC_GangHelpInfo>(CS_GangHelpInfo{})->CurrHonor; }, SC_GangHelpInfo::kMsgId},
      {"tavern's free draws",
       [this] {
         // The tavern shows its cards once the muster is taken.
         Ask<SC_TiggerHeroRoll>(CS_TiggerHeroRoll{});
         Await(SendOperation(CS_GetAllTiggerHero{}));
         Ask<SC_RollCard>(CS_RollCard{.Type = 1, .Ten = 0});
       },
       [this] { return Ask<SC_RollCardInfo>(CS_RollCardInfo{})->Info[0]->FreeTime; }, 0},
      {"boss fights", [this] { FightTheBoss(); }, [this] { return BossCounter()->Num; }, SC_BossNum::kMsgId},
      {"boss purchases",
       [this] {
         ServerConnector::SendToGameSvr(CS_BossNumBuy{});
         Frame(3);
       },
       [this] { return BossCounter()->Buynum; }, SC_BossNum::kMsgId},
  };
  for (const Limit& limit : limits) {
    SCOPED_TRACE(limit.name);
    const int32_t full = limit.left();
    limit.spend();
    ASSERT_NE(limit.left(), full);

    pushed.clear();
    PastMidnight();
    Frame(3);
    if (limit.pushed != 0) EXPECT_THAT(pushed, testing::Contains(limit.pushed));
    EXPECT_EQ(limit.left(), full) << "online across midnight";

    limit.spend();
    ASSERT_NE(limit.left(), full);
    Await(Connection().Close());
    Clock::Advance(std::chrono::hours(30));
    LogIn();
    Frame();
    EXPECT_EQ(limit.left(), full) << "back on a later day";
  }
}

// What the clock does is done where time passes, not by the read after it: each read that a window sends to show
// itself again writes nothing, after an expiry, across midnight online and on a later day's return, and what it shows
// is what the clock left (the run-out bounties gone, the spent attempts back).
TEST_F(DailyLimitsTest, WhatAWindowReadsAgainAfterTheClockPassedWritesNothing) {
  // Three hours to play in before the next midnight.
  PastMidnight();
  Frame(3);
  server->RunCommand("stage 0 1");
  server->RunCommand(fmt::format("campaign {} 3 {}", kInstance, RowById<GodsWarDefine>(kInstance).DayNum));
  ASSERT_TRUE(Await(SendOperation(CS_GangApplyJoin{.GangId = kAdmitsAtOnce, .Oper = 1})));
  server->RunCommand("buildlv 1001 3");
  Ask<SC_TiggerHeroRoll>(CS_TiggerHeroRoll{});
  Await(SendOperation(CS_GetAllTiggerHero{}));
  const auto market = static_cast<proto::MarketType>(MarketType());

  struct Read {
    const char* name;
    int16_t id;
    std::function<bool()> ask;  // whether it was answered
  };
  const auto asked = [this]<class Reply>(const auto& request) { return Ask<Reply>(request) != nullptr; };
  const Read reads[] = {
      {"bounty board", CS_XSPanelLB::kMsgId, [&] { return asked.operator()<SC_XSTaskList>(CS_XSPanelLB{.Idx = 0}); }},
      {"bounty release", CS_XSPanelFB::kMsgId, [&] { return asked.operator()<SC_XSReleaseInfo>(CS_XSPanelFB{}); }},
      {"campaign", CS_GodsWarJindu::kMsgId, [&] { return asked.operator()<SC_GodsWarJindu>(CS_GodsWarJindu{}); }},
      {"market", CS_NewMarketInfo::kMsgId,
       [&] { return asked.operator()<SC_NewMarketInfo>(CS_NewMarketInfo{.MarketType = market}); }},
      {"party", CS_Party::kMsgId, [&] { return asked.operator()<SC_PartyInfo>(CS_Party{}); }},
      {"tavern", CS_RollCardInfo::kMsgId, [&] { return asked.operator()<SC_RollCardInfo>(CS_RollCardInfo{}); }},
      {"prayers", CS_PrayInfo::kMsgId, [&] { return asked.operator()<SC_PrayInfo>(CS_PrayInfo{}); }},
      {"month card", CS_MonthCardInfo::kMsgId,
       [&] { return asked.operator()<SC_FreshMonthCardInfo>(CS_MonthCardInfo{}); }},
      {"guild sciences", CS_GangScience::kMsgId, [&] { return asked.operator()<SC_GangScience>(CS_GangScience{}); }},
      {"guild help", CS_GangHelpInfo::kMsgId, [&] { return asked.operator()<SC_GangHelpInfo>(CS_GangHelpInfo{}); }},
      {"worship", CS_GetMobaiPanel::kMsgId, [&] { return asked.operator()<SC_GetMobaiPanel>(CS_GetMobaiPanel{}); }},
      {"robbers' hall", CS_GetRobHall::kMsgId, [&] { return asked.operator()<SC_GetRobHall>(CS_GetRobHall{}); }},
      {"cart yard", CS_EscortCar::kMsgId, [&] { return Yard() != nullptr; }},
      {"ladder stage", CS_GetChallengeInfo::kMsgId, [&] { return Stage() != nullptr; }},
      {"sign-in", CS_GetLoginRwInfo::kMsgId, [&] { return asked.operator()<SC_GetLoginRwInfo>(CS_GetLoginRwInfo{}); }},
  };
  const auto readAgain = [&](const char* when) {
    for (const Read& read : reads) {
      server->Judge(read.id, fmt::format("{} {}", read.name, when));
      EXPECT_TRUE(read.ask()) << read.name << " " << when;
    }
    EXPECT_THAT(server->TakeJudged(), testing::IsEmpty());
  };
  // Each window first opened, and the day's limits spent.
  for (const Read& read : reads) ASSERT_TRUE(read.ask()) << read.name;
  Ask<SC_GodsWarClear>(CS_GodsWarClear{.InsId = kInstance, .Num = 1});
  Ask<SC_RefreshMarket>(CS_RefreshMarket{.Type = MarketType()});
  Ask<SC_RollCard>(CS_RollCard{.Type = 1, .Ten = 0});
  Attack();
  const int32_t attempts = Instance()->SurplusNum;
  ASSERT_LT(attempts, RowById<GodsWarDefine>(kInstance).DayNum);
  Frame();

  // The board's bounties and the market's draw run out within three hours of the day.
  Clock::Advance(std::chrono::hours(3));
  Frame(3);
  readAgain("three hours on");
  const auto board = Ask<SC_XSTaskList>(CS_XSPanelLB{.Idx = 0});
  ASSERT_TRUE(board);
  EXPECT_THAT(board->Alllist, testing::Each(testing::Truly([](const auto& task) { return task->EndTime > Now(); })));
  EXPECT_EQ(Instance()->SurplusNum, attempts) << "the day's spent attempts stay spent";

  // A slow line holds a read back until just past midnight: the day turns before it is answered.
  constexpr std::chrono::milliseconds kLate(4000);
  Clock::Advance(std::chrono::milliseconds(kDay - Now() % kDay) - 2 * kLate);
  Frame(3);
  Clock::Advance(std::chrono::milliseconds(kDay - Now() % kDay + 1) - kLate);
  server->SetMood(GameServer::Mood::Late, kLate);
  server->Judge(CS_GodsWarJindu::kMsgId, "campaign answered late across midnight");
  const auto late = Instance();
  server->SetMood(GameServer::Mood::Normal);
  ASSERT_TRUE(late);
  EXPECT_EQ(late->SurplusNum, RowById<GodsWarDefine>(kInstance).DayNum);
  EXPECT_THAT(server->TakeJudged(), testing::IsEmpty());
  readAgain("after midnight");

  // Away for a week: the sign-in's cycle turns too.
  Ask<SC_GodsWarClear>(CS_GodsWarClear{.InsId = kInstance, .Num = 1});
  Await(Connection().Close());
  Clock::Advance(std::chrono::days(7));
  LogIn();
  Frame();
  readAgain("back a week later");
  EXPECT_EQ(Instance()->SurplusNum, RowById<GodsWarDefine>(kInstance).DayNum);
}

// The panels whose rules drew or turned what they show in the read: each is read in the state where it did, and
// writes nothing; what it shows is what the clock and the lord's own requests left.
TEST_F(DailyLimitsTest, APanelReadWhereItsRuleOnceDrewOrTurnedWhatItShowsWritesNothing) {
  // A party never asked for: the lord found it drawn.
  const auto party = Judged<SC_PartyInfo>("a party never drawn", CS_Party{});
  ASSERT_TRUE(party);
  EXPECT_FALSE(party->Info.empty());
  EXPECT_EQ(Ask<SC_PartyInfo>(CS_Party{})->Info.size(), party->Info.size());

  // A contest looked at by a member of a stand-in's guild that never pledged.
  ASSERT_TRUE(Await(SendOperation(CS_GangApplyJoin{.GangId = kAdmitsAtOnce, .Oper = 1})));
  const auto contest = Judged<SC_CityVieInfo>("a contest never pledged", CS_CityVieInfo{.CityId = 1});
  ASSERT_TRUE(contest);
  EXPECT_EQ(contest->OpenState, 1);

  // The court's gifts of a day gone, and the week's spending of a week gone.
  Ask<SC_HuangGong>(CS_HuangGong{});
  ASSERT_TRUE(Ask<SC_SayGuan>(CS_SayGuan{.Id = kKingsSeat}));
  EXPECT_THAT(Ask<SC_HuangGong>(CS_HuangGong{})->GiftTime, testing::ElementsAre(2, 3, 3));
  const auto week = Ask<SC_GetWeekCostPanel>(CS_GetWeekCostPanel{});
  ASSERT_TRUE(week);
  PastMidnight();
  Frame(3);
  Judged<SC_HuangGongVisitPanel>("the court's visitors on a new day", CS_HuangGongVisitPanel{});
  EXPECT_THAT(Ask<SC_HuangGong>(CS_HuangGong{})->GiftTime, testing::ElementsAre(3, 3, 3));
  Await(Connection().Close());
  Clock::Advance(std::chrono::days(7));
  LogIn();
  Frame();
  const auto next = Judged<SC_GetWeekCostPanel>("the week's costs in a new week", CS_GetWeekCostPanel{});
  ASSERT_TRUE(next);
  EXPECT_EQ(next->Num, 0);
  EXPECT_GT(next->Time, 0);
  EXPECT_LE(next->Time, 7 * 24 * 3600);
  EXPECT_NE(next->Time, week->Time);
}

// The panels whose rules began their record at the lord's first look find it begun: at his first entry, as he is first
// in a guild, or (for a lord whose older file lacks it) at his next log-in; no look writes, and each shows its list.
TEST_F(DailyLimitsTest, APanelsFirstLookFindsItsRecordBegunAndWritesNothing) {
  server->RunCommand("buildlv 1001 3");  // the city's market open
  ASSERT_TRUE(Await(SendOperation(CS_GangApplyJoin{.GangId = kAdmitsAtOnce, .Oper = 1})));
  Frame();
  const auto market = static_cast<proto::MarketType>(MarketType());
  const auto looks = [&](const char* when) {
    SCOPED_TRACE(when);
    const auto goods = Judged<SC_NewMarketInfo>("the market", CS_NewMarketInfo{.MarketType = market});
    ASSERT_TRUE(goods && goods->MarketData);
    EXPECT_FALSE(goods->MarketData->GoodsData.empty());
    const auto board = Judged<SC_XSTaskList>("the bounty board", CS_XSPanelLB{.Idx = 0});
    ASSERT_TRUE(board);
    EXPECT_FALSE(board->Alllist.empty());
    const auto release = Judged<SC_XSReleaseInfo>("the bounties' release", CS_XSPanelFB{});
    ASSERT_TRUE(release);
    EXPECT_EQ(release->FreeNum, 1);
    const auto worship = Judged<SC_GetMobaiPanel>("the worship list", CS_GetMobaiPanel{});
    ASSERT_TRUE(worship);
    EXPECT_FALSE(worship->Infos.empty());
    EXPECT_GT(worship->Infos[0]->Num, 0) << "a stand-in champion's count as the ladder found it";
    const auto beasts = Judged<SC_GangBossInfo>("the guild's beasts", CS_GangBossInfo{});
    ASSERT_TRUE(beasts);
    EXPECT_EQ(beasts->Info.size(), Rows<GangBossDefine>().size());
    server->Judge(CS_GangCarNum::kMsgId, "the guild's caravans");
    EXPECT_TRUE(Await(SendOperation(CS_GangCarNum{})));
    EXPECT_THAT(server->TakeJudged(), testing::IsEmpty());
    Judged<SC_getRedPointState>("the badges", CS_getRedPointState{.RedPointType = {0}});
    Judged<SC_TeamListInfo>("the teams", CS_TeamListInfo{});
  };
  looks("a new lord");

  // As an older file keeps him: none of those records written.
  Await(Connection().Close());
  server.reset();
  const std::string file = (Folder() / "accounts" / (game::EscapeFileName("../ann") + ".json")).string();
  SavedValue saved = SavedValue::FromJson(engine::Files::ReadAllText(file));
  for (const std::string_view record :
       {"Markets", "Bounties", "ArenaStanding", "ArenaDay>", "BeastsOfGuilds", "GuildCaravanYard"}) {
    EXPECT_EQ(std::erase_if(saved.children, [&](const SavedValue& part) { return part.name == record; }), 1u) << record;
  }
  engine::Files::WriteAllText(file, saved.ToJson());
  StartServer();
  LogIn();
  Frame();
  looks("an older file");
}

// The schedules that a panel once began at its first look begin where the lord's record does: the invasion's dates
// and the pot's last minute are there before either page is opened, and opening it writes nothing.
TEST_F(DailyLimitsTest, ASchedulesPanelReadsTheDatesThatTheLogInBegan) {
  const auto invasion = Judged<SC_WKMainPanel>("the invasion at its first look", CS_WKMainPanel{});
  ASSERT_TRUE(invasion);
  EXPECT_EQ(invasion->Stage, 1);
  EXPECT_GT(invasion->StageEndTime, Now());
  const auto pot = Judged<SC_GemBoxPanel>("the pot at its first look", CS_GemBoxPanel{});
  ASSERT_TRUE(pot);
  EXPECT_GT(pot->EndTime, Now());

  // A day on, in a new session: the dates are those of the first log-in, and the pot is still read alone.
  Await(Connection().Close());
  Clock::Advance(std::chrono::days(1));
  LogIn();
  Frame();
  const auto later = Judged<SC_WKMainPanel>("the invasion a day on", CS_WKMainPanel{});
  ASSERT_TRUE(later);
  EXPECT_EQ(later->StageEndTime, invasion->StageEndTime);
  Judged<SC_GemBoxPanel>("the pot a day on", CS_GemBoxPanel{});

  // A role whose pot closes sooner than the last log-in found it (an older role's file): the pot's last minute is
  // armed anew before the page is read, not by it.
  server->CurrentPlayer().Data().CreateTime -= 29 * kDay;
  const auto closing = Judged<SC_GemBoxPanel>("the pot of an older role", CS_GemBoxPanel{});
  ASSERT_TRUE(closing);
  EXPECT_LT(closing->EndTime, Now() + 2 * kDay);
}

// The day's donations are the lord's: leaving the guild and joining another gives none back.
TEST_F(DailyLimitsTest, DonationsSpentStaySpentAcrossALeavingAndAJoining) {
  ASSERT_TRUE(Await(SendOperation(CS_GangApplyJoin{.GangId = kAdmitsAtOnce, .Oper = 1})));
  Donate();
  Donate();
  ASSERT_EQ(Donated(), 2);
  ASSERT_TRUE(Await(SendOperation(CS_GangQuit{})));
  ASSERT_TRUE(Await(SendOperation(CS_GangApplyJoin{.GangId = kAdmitsAtOnce, .Oper = 1})));
  EXPECT_EQ(Donated(), 2);
}

// The console's clock moves the stand-in's days: a midnight passed starts the limits again and pushes them.
TEST_F(DailyLimitsTest, TheConsolesClockCarriesTheStandInOverMidnight) {
  Attack();
  const int32_t spent = Arena()->PvpNum;
  const int64_t before = Now();
  pushed.clear();
  server->RunCommand("clock 1d");
  Frame(3);
  EXPECT_GE(Now() - before, kDay);
  EXPECT_THAT(pushed, testing::Contains(SC_OpenPvpPanel::kMsgId));
  EXPECT_EQ(Arena()->PvpNum, spent + 1);
  EXPECT_THROW(server->RunCommand("clock -1h"), ArgumentError);
}

// The office panel read on a lord who never drew a salary, as its window reads it at opening and again, writes
// nothing: the salary's record is made by the first salary.
TEST_F(DailyLimitsTest, TheOfficePanelReadOnANewLordWritesNothing) {
  for (const char* when : {"opened", "read again"}) {
    server->Judge(CS_GuanZhiPanel::kMsgId, fmt::format("office panel {}", when));
    const auto panel = Ask<SC_GuanZhiPanel>(CS_GuanZhiPanel{});
    ASSERT_TRUE(panel && panel->Info) << when;
    EXPECT_EQ(panel->Info->Reward, 0) << when;
  }
  EXPECT_THAT(server->TakeJudged(), testing::IsEmpty());
  ASSERT_TRUE(Await(SendOperation(CS_GuanZhiSalary{})));
  const auto paid = Ask<SC_GuanZhiPanel>(CS_GuanZhiPanel{});
  ASSERT_TRUE(paid && paid->Info);
  EXPECT_EQ(paid->Info->Reward, 1) << "the day's salary collected";
}

// A call for the guild's help ends with the upgrade it asked for: the help window read after the upgrade ended (the
// lord away meanwhile) shows no call and writes nothing, the ended call having gone where the time passed.
TEST_F(DailyLimitsTest, TheHelpWindowReadAfterTheUpgradeItsCallAskedForEndedWritesNothing) {
  constexpr int32_t kMainHall = 101;
  ASSERT_TRUE(Await(SendOperation(CS_GangApplyJoin{.GangId = kAdmitsAtOnce, .Oper = 1})));
  ASSERT_TRUE(Ask<SC_BuildingUpgrade>(CS_BuildingUpgrade{.Id = kMainHall, .Mode = 1}));
  ASSERT_TRUE(Await(SendOperation(CS_BuildGangHelp{.Postion = kMainHall})));
  ASSERT_EQ(Ask<SC_GangHelpInfo>(CS_GangHelpInfo{})->MyInfo.size(), 1u) << "the call while the upgrade runs";
  Await(Connection().Close());
  Clock::Advance(std::chrono::days(1));
  LogIn();
  Frame();
  const auto help = Judged<SC_GangHelpInfo>("the help window after the upgrade ended", CS_GangHelpInfo{});
  ASSERT_TRUE(help);
  EXPECT_THAT(help->MyInfo, testing::IsEmpty());
}

}  // namespace
}  // namespace sandbox

// The guild, as its windows send it: founding, the sciences, help, the salary and the fortress.

#include "common/text/ParseExcelStringTool.h"
#include "config/app/Global.h"
#include "config/guild/Guild.h"
#include "config/store/TableLoader.h"
#include "guild/GangManager.h"
#include "network/GameDocument.h"
#include "protocol/guild/Activities.h"
#include "protocol/guild/Fortress.h"
#include "protocol/guild/Membership.h"
#include "walk/RequestWalk.h"

namespace test::walk {
namespace {

constexpr int kHonour = 23;
constexpr int32_t kHonourPerHelp = 10;  // what the help window's count rises by for each request helped
constexpr int64_t kAdmitsAtOnce = 101;
constexpr int32_t kFoodScience = 1;

game::GangManager& Guild() { return *game::GameDocument::Instance()->GangManager; }

// A cell such as "13:1000,10:5" as the window that names it reads it, each count taken `sign` times.
// The founding page's request, as its Create button sends it.
void Create(Walk& w) {
  w.Await(
      Guild().CreateGang(engine::New<game::FlagData>(game::FlagData{.Colour = 1001, .Picture = 2001, .Style = 3001}),
                         "Oak Shield", "OAK", "All welcome."));
  w.Frame(2);
}

void Found(Walk& w) {
  w.Command("grant 10:500");
  Create(w);
}

void JoinAStandInsGuild(Walk& w) {
  w.Await(Guild().JoinGang(kAdmitsAtOnce, 1));
  w.Frame(2);
}

void FoundWithAFortress(Walk& w) {
  Found(w);
  w.Await(Guild().CreateCastle(120, 140, 0));
  w.Await(Guild().GetGangFlagPanel(0));
}

const game::GangCantleBase& Fortress(Walk& w) { return *w.Me().State<game::SC_GangCastlePanel>().Base; }

engine::Ptr<game::GangScience> FoodScience() {
  const auto held = Guild().gangScienceList.Find(kFoodScience);
  return held ? *held : nullptr;
}

}  // namespace
}  // namespace test::walk

using namespace test::walk;

WALK_ROWS(Guild) {
  return {
      Row{.request = "CS_GangCreate",
          .what = "founds a guild from the join window, at the price that its founding page names",
          .shown = [](Walk&) { return Cost(game::TableLoader::GlobalConfig().CreateGang); },
          .send = Create,
          .again = Again::Refused,
          .check = [](Walk& w) { EXPECT_GT(w.Me().Data().GangId, 0); }},
      Row{.request = "CS_GangScienceJx",
          .what = "donates to the food science of a stand-in's guild, as its question's price and two rewards "
                  "say; the donation fills level 1, whose research the leader begins, so its Donate buttons go",
          .prepare =
              [](Walk& w) {
                JoinAStandInsGuild(w);
                w.Await(Guild().GetGangScienceList());
              },
          .shown =
              [](Walk&) {
                const auto row = game::ToGangScienceDefine(kFoodScience);
                return row ? Cost(row->Donate) + Gain(row->Award) : Goods{};
              },
          .send = [](Walk& w) { w.Await(Guild().Donate(kFoodScience, 1)); },
          .again = Again::None,
          .check =
              [](Walk&) {
                ASSERT_TRUE(FoodScience());
                EXPECT_GT(FoodScience()->EndTime, 0) << "the stand-in leader began the research";
                EXPECT_EQ(Guild().scienceDonateCur, 1);
              }},
      Row{.request = "CS_GangScienceLearn",
          .what = "the founder begins the research of a science whose points a donation filled",
          .prepare =
              [](Walk& w) {
                Found(w);
                w.Command("grant 13:1000");
                w.Await(Guild().Donate(kFoodScience, 1));
              },
          .send = [](Walk& w) { w.Await(Guild().Learn(kFoodScience)); },
          .again = Again::Refused,
          .check =
              [](Walk&) {
                ASSERT_TRUE(FoodScience());
                EXPECT_GT(FoodScience()->EndTime, 0);
                EXPECT_EQ(FoodScience()->CurrJifen, 0);
              }},
      Row{.request = "CS_GangHelp",
          .what = "helps every guild mate's request from the help window, which counts the honour it earns",
          .prepare =
              [](Walk& w) {
                Found(w);
                w.Command("helpasks 3");
                w.Await(Guild().GetHelpInfo());
              },
          .shown =
              [](Walk&) {
                const auto& info = *Guild().helpInfo;
                const int64_t room = std::max(0, info.MaxHonor - info.CurrHonor);
                return Goods{{kHonour, std::min(room, int64_t{kHonourPerHelp} * info.OtherInfo.Count())}};
              },
          .send = [](Walk& w) { w.Await(Guild().GangHelp(2, 0, 0, 0)); },
          .again = Again::Refused,
          .check =
              [](Walk& w) {
                w.Await(Guild().GetHelpInfo());
                EXPECT_EQ(Guild().helpInfo->CurrHonor, 3 * kHonourPerHelp);
                EXPECT_TRUE(Guild().helpInfo->OtherInfo.empty());
              }},
      Row{.request = "CS_GangSalary",
          .what = "collects the salary that the treasury lists for the founder's duty",
          .prepare =
              [](Walk& w) {
                Found(w);
                w.Await(Guild().GetGangHouse());
              },
          .shown =
              [](Walk&) {
                Goods goods;
                for (const auto& res : Guild().gangHouseData->DutyRes) goods[res->ItemId] += res->ItemNum;
                return goods;
              },
          .send = [](Walk& w) { w.Await(Guild().GetSalary()); },
          .again = Again::Refused},
      Row{.request = "CS_GangCastleBuild",
          .what = "founds the guild's fortress on the map, which costs nothing",
          .prepare = [](Walk& w) { Found(w); },
          .send = [](Walk& w) { w.Await(Guild().CreateCastle(120, 140, 0)); },
          .again = Again::Refused,
          .check = [](Walk& w) { EXPECT_EQ(Fortress(w).Level, 1); }},
      Row{.request = "CS_GangCastleOpenShield",
          .what = "raises the fortress's shield, which then cools down",
          .prepare = [](Walk& w) { FoundWithAFortress(w); },
          .send = [](Walk& w) { w.Await(Guild().OpenShield()); },
          .again = Again::Refused,
          .check = [](Walk& w) { EXPECT_GT(w.Me().State<game::SC_GangCastlePanel>().ShieldLastTime, 0); }},
  };
}

WALK_QUIET(Guild) {
  return {
      Quiet{"CS_GangAllJoin", "asks for a page of the guilds on offer"},
      Quiet{"CS_GangApplyJoin", "applies to a guild, or joins one that admits at once: membership, no goods"},
      Quiet{"CS_GangApplyFast", "applies to every guild with room: membership, no goods"},
      Quiet{"CS_GangMain", "asks for the guild's main data"},
      Quiet{"CS_GangUnits", "asks for the member list"},
      Quiet{"CS_GangUnitInfo", "asks for a member's card"},
      Quiet{"CS_GangHistory", "asks for a page of the guild's log"},
      Quiet{"CS_GangApplyList", "asks for the applications"},
      Quiet{"CS_GangApplyOper", "admits or turns away an applicant: membership, no goods"},
      Quiet{"CS_GangAgreeFast", "turns every applicant away"},
      Quiet{"CS_GangJoinLimit", "sets or asks the join settings"},
      Quiet{"CS_GangModifyFalg", "changes the guild's flag"},
      Quiet{"CS_GangModifyNotice", "changes the guild's notice"},
      Quiet{"CS_GangDutyGive", "gives a member a duty"},
      Quiet{"CS_GangLeaveWork", "hands the lead to a member"},
      Quiet{"CS_GangKick", "removes a member"},
      Quiet{"CS_GangQuit", "leaves the guild; the day's donations stay spent (DailyLimitsTest)"},
      Quiet{"CS_GangHouse", "asks for the treasury"},
      Quiet{"CS_GangScience", "asks for the sciences and the day's donations"},
      Quiet{"CS_GangHelpInfo", "asks for the help requests and the honour counted"},
      Quiet{"CS_GangBossInfo", "asks for the guild's beasts"},
      Quiet{"CS_GangBossRecord", "asks for a page of the beasts' calls"},
      Quiet{"CS_GangBuyFundRecord", "asks for the fund shop's log"},
      Quiet{"CS_GangCastlePanel", "asks for a fortress's panel"},
      Quiet{"CS_GangCastleArmys", "asks for the fortress's garrison"},
      Quiet{"CS_CheckJoinCar", "asks whether the caravans may be joined"},
      Quiet{"CS_GangCarNum", "asks for the caravans waiting"},
      Quiet{"CS_GangCar", "asks for a caravan's detail"},
      Quiet{"CS_JoinGangCar", "joins or leaves a caravan with an army, which stays the player's"},
      Quiet{"CS_GangCarArmy", "changes the army that rides with the caravan"},
      Quiet{"CS_KickCarMember", "the caravan's leader removes a member"},
      Quiet{"CS_SeeGangCar", "asks for a caravan on the map, of which the stand-in shows none"},
      Quiet{"CS_RobGangCar", "the stand-in's map holds no guild caravan to rob, and it answers so"},
  };
}

WALK_LEFT_OUT(Guild) {
  return {
      LeftOut{"CS_GangLvUp",
              "charges the guild fund (item 21), which the client holds in the treasury's list, sent when the "
              "treasury is asked for and not with the charge, so the walk's client side cannot follow it; GuildGoods"
              "Test.TheLevelUpAndTheFortressChargeTheFundThatTheirQuestionsName checks the fund before and after, a "
              "refusal without it and a second level-up that charges nothing"},
      LeftOut{"CS_GangBuyFund",
              "pays with the guild fund (item 21), which the client holds in the treasury's list, not with the "
              "charge; GuildWarJourney.TheFundShopSellsForGuildFundAndLogsThePurchase checks the fund and the two "
              "goods before and after, and a refusal for want of fund"},
      LeftOut{"CS_GangCallBoss",
              "pays with the guild fund (item 21), which the client holds in the treasury's list, not with the "
              "charge; GuildBossJourney checks the fund that the question names before and after, and a refusal "
              "for want of it"},
      LeftOut{"CS_MakeOneGangCar",
              "pays with the guild fund (item 21), which the client holds in the treasury's list, not with the "
              "charge; GuildCaravanJourney checks the fund that the box names before and after"},
      LeftOut{"CS_GangCastleAddExp",
              "pays with the guild fund (item 21), which the client holds in the treasury's list, not with the "
              "charge; GuildGoodsTest.TheLevelUpAndTheFortressChargeTheFundThatTheirQuestionsName checks the fund "
              "and the experience before and after, and too little fund adding none"},
      LeftOut{"CS_StartGangCar",
              "the caravan's rewards come home at the road's end, half an hour after the order; GuildCaravanJourney "
              "plays two caravans on the road and each one's writ, wood and food before and after, paid once"},
  };
}

// The guild, as its windows send it: founding, the sciences, help, the salary and the fortress.

#include <optional>

#include "common/text/ParseExcelStringTool.h"
#include "config/app/Global.h"
#include "config/guild/Guild.h"
#include "config/store/TableLoader.h"
#include "guild/GangManager.h"
#include "network/GameDocument.h"
#include "protocol/army/Armies.h"
#include "protocol/guild/Activities.h"
#include "protocol/guild/Carts.h"
#include "protocol/guild/Fortress.h"
#include "protocol/guild/Membership.h"
#include "sandbox/core/Tables.h"
#include "sandbox/rules/GuildFund.h"
#include "sandbox/rules/GuildWar.h"
#include "ui/helpers/ItemCounts.h"
#include "walk/RequestWalk.h"
#include "worldmap/escort/EscortManager.h"

namespace test::walk {
namespace {

// The id that honour has among the goods; the help count and the donation's award are both read
// under it.
constexpr int kHonour = 23;
// Three requests helped therefore count 30, unless less room than that is left under the window's
// maximum.
constexpr int32_t kHonourPerHelp = 10;  // what the help window's count rises by for each request helped
// The guild that JoinAStandInsGuild applies to. The walks that use it need membership straight
// after the application, so a guild that keeps applicants waiting would not do here.
constexpr int64_t kAdmitsAtOnce = 101;
// Serves both as the row's id in the science tables and as the key in the client's list of
// sciences.
constexpr int32_t kFoodScience = 1;

// Looks the manager up at each call, so no walk holds on to a reference of its own. The document
// has to exist by then, as neither pointer is tested.
game::GangManager& Guild() { return *game::GameDocument::Instance()->GangManager; }

// A cell such as "13:1000,10:5" as the window that names it reads it, each count taken `sign` times.
// The founding page's request, as its Create button sends it.
void Create(Walk& w) {
  // Waits for the founding's answer. The price is not granted here, so a caller that needs the
  // founding to succeed sees to the gold first, as Found does.
  w.Await(
      Guild().CreateGang(engine::New<game::FlagData>(game::FlagData{.Colour = 1001, .Picture = 2001, .Style = 3001}),
                         "Oak Shield", "OAK", "All welcome."));
  // Lets two more frames run before the caller goes on, as the helpers that leave and join a guild
  // do too.
  w.Frame(2);
}

// Out of the guild that the lord serves, as the members window lets him leave: a leader hands the lead to the first
// mate of the member list from the member card first. The quiet requests of a walk follow one another in one account.
void LeaveAnyGuild(Walk& w) {
  // Without a guild nothing is sent, so a walk may call this whatever the walk before it left
  // behind.
  if (w.Me().Data().GangId <= 0) return;
  // Duty 1 is the leader, whom the server is expected to refuse when he quits; any other duty goes
  // straight to the quitting below.
  if (sandbox::GuildMain(w.Me()).Duty == 1) {
    w.Await(Guild().GetMemberList());
    // Empty entries and the lord himself are skipped. The loop stops at the first mate, since
    // after one hand-over the lord no longer has the lead to give.
    for (const auto& unit : sandbox::GuildMembers(w.Me()).Units) {
      if (unit && unit->PlayerId != w.Me().Data().Id) {
        w.Await(Guild().LeaveGang(unit->PlayerId, unit->Name));
        break;
      }
    }
  }
  // Comes after the hand-over, by which time a former leader quits as an ordinary member.
  w.Await(Guild().GangQuit());
  w.Frame(2);
}

// Leaves the lord leading a new guild, whichever he served before. Leaving has to come first,
// because a founding from inside a guild is expected to be refused, and the grant has to come
// before the founding that spends it.
void Found(Walk& w) {
  LeaveAnyGuild(w);
  // Gold, for the founding's price.
  w.Command("grant 10:500");
  Create(w);
}

void JoinAStandInsGuild(Walk& w) {
  LeaveAnyGuild(w);
  // Applies to guild 101, which takes him in with the same request, so no leader has to admit him.
  w.Await(Guild().JoinGang(kAdmitsAtOnce, 1));
  w.Frame(2);
}

// Only a guild can build, so the founding comes first. The panel is asked for last, when there is
// a fortress for it to show.
void FoundWithAFortress(Walk& w) {
  Found(w);
  // The final 0 founds a fortress; the walk that moves one passes 1 with another place.
  w.Await(Guild().CreateCastle(120, 140, 0));
  w.Await(Guild().GetGangFlagPanel(0));
}

// The duty called elder in the walk below that tries to give it; its row opens at a higher guild
// level than a new guild has.
constexpr int32_t kOfficer = 3;

// The first of the guild's members who is not the player, as the member list shows them.
int64_t FirstMate(Walk& w) {
  // Reads the server's member list directly, so the client need not have asked for it.
  for (const auto& unit : sandbox::GuildMembers(w.Me()).Units) {
    if (unit && unit->PlayerId != w.Me().Data().Id) return unit->PlayerId;
  }
  // With no mate the id is 0, and callers send it on as it stands.
  return 0;
}

// A plain member of a guild with a fortress and applicants waiting: the founder who built it handed the lead to a mate
// from the member card, as it offers, and serves on with the members' duty.
void AMemberOfAGuildWithAFortress(Walk& w) {
  // The lord has to be the leader while the fortress is built and the lead is given away; his
  // rights are gone after that.
  FoundWithAFortress(w);
  w.Await(Guild().GetMemberList());
  // Gives the lead to the first mate without leaving the guild, so the lord stays beside the
  // fortress he built.
  w.Await(Guild().LeaveGang(FirstMate(w), ""));
  w.Frame(2);
  // An ASSERT in a helper ends the helper alone: the walk that called it goes on, with the failure
  // recorded.
  ASSERT_EQ(sandbox::GuildMain(w.Me()).Duty, 8) << "a plain member now";
  const auto duty = game::ToGangDutyDefine(8);
  ASSERT_TRUE(duty);
  // The four rights are added up, so a single one granted makes the sum differ from 0. The walks
  // that start here expect a refusal for want of exactly these rights.
  EXPECT_EQ(duty->TwonFlagPro + duty->TwonFlagBuil + duty->ModifyNotice + duty->Join, 0) << "whose duty grants none";
  // Without an applicant, admitting one or turning all away could fail for lack of anybody to act
  // on, and would say nothing about the duty.
  EXPECT_FALSE(sandbox::GuildApplicants(w.Me()).Infos.empty()) << "with applicants waiting";
}

// Gives 0 when nobody has applied. AMemberOfAGuildWithAFortress checks that somebody has, so the
// walk that uses it names a real applicant.
int64_t FirstApplicant(Walk& w) {
  const auto& infos = sandbox::GuildApplicants(w.Me()).Infos;
  return infos.empty() ? 0 : infos[0]->PlayerId;
}

// The first caravan waiting, as the caravans' window lists them, or none.
int64_t FirstCaravan(Walk& w) {
  // Asks the server anew at each call, so the answer takes in caravans formed or gone since the
  // last one.
  const auto cars = w.Ask<game::SC_GangCarNum>(game::CS_GangCarNum{});
  return cars.Info.empty() ? 0 : cars.Info[0]->Id;
}

// Needs a fortress that has been founded, as the base is dereferenced untested. It reads the
// server's state, so level and experience are current without asking for the panel.
const game::GangCantleBase& Fortress(Walk& w) { return *sandbox::GuildFortress(w.Me()).Base; }

// Reads the client's own list, not the server's, so it shows a change only once an answer has
// brought it. Null when the list lacks the science; callers test for that before they read it.
engine::Ptr<game::GangScience> FoodScience() {
  const auto held = Guild().gangScienceList.Find(kFoodScience);
  return held ? *held : nullptr;
}

// The guild fund, which the client holds in the treasury's list.
constexpr int kFund = game::UIUtils::GangFundId;
// A new guild with a fortress can call the troll, while the wyrm is locked at its level; the walks
// use one for the call that succeeds and the other for the refusal.
constexpr int32_t kFirstFundGood = 1001, kTroll = 5001, kWyrm = 5002;

// The treasury asked for, as its window does when it opens, so that the client holds the fund as it stands.
void AskTheTreasury(Walk& w) {
  // Walks that spend the fund call this after the spending as well, or the client's count would
  // still be the one from before.
  w.Await(Guild().GetGangHouse());
  w.Frame(2);
}

// The fund granted to the guild, and the treasury asked for.
void WithFund(Walk& w, int64_t fund) {
  // For a fund of 500 the command reads "grant <kFund>:500". The lord has to be in a guild by
  // then, since the fund belongs to the guild and not to him.
  w.Command(fmt::format("grant {}:{}", kFund, fund));
  AskTheTreasury(w);
}

// Founded, with the experience that the first level asks to rise and the fund of two level-ups.
void FoundReadyToRise(Walk& w) {
  Found(w);
  // A guild just founded stands at level 1, so this row names what the first rise asks for.
  const auto level = game::ToGangLvDefine(1);
  ASSERT_TRUE(level);
  w.Command(fmt::format("guildexp {}", level->UpExp));
  // Fund for two rises with experience for one: the second attempt then fails for the experience
  // and not for the fund. Widening before the doubling keeps the product out of 32 bits.
  WithFund(w, 2 * int64_t{level->UpFund});
  // Asked for last, because LevelUpFund takes the guild's level from this answer.
  w.Await(Guild().GangMain());
}

// The fund that the level-up's question names: that of the level the guild stands at.
Goods LevelUpFund(Walk&) {
  // Has to be read before the rise: after it the client may hold level 2, and the price would come
  // from the next row. Missing data or a missing row gives empty goods.
  const auto& main = Guild().mainData;
  // The conditions run in order, so the guild is looked at only when the main data is there.
  const auto level = main && main->Gang ? game::ToGangLvDefine(main->Gang->Level) : nullptr;
  return level ? Goods{{kFund, -int64_t{level->UpFund}}} : Goods{};
}

// What the fund shop's good shows on its card: the two goods it gives and its price.
Goods FundGood(int32_t id) {
  // Gains are positive and prices negative. A card that asks 100 of the fund holds -100 under
  // kFund, which is why its buyer's preparation multiplies by -2 to get a grant of 200. An unknown
  // id gives empty goods.
  const auto row = game::ToGangFundShopDefine(id);
  return row ? Gain(row->Give) + Cost(row->Cost) : Goods{};
}

// With a fortress and the fund that the beast's call names, the beasts asked for as their window does.
void ReadyToCall(Walk& w) {
  FoundWithAFortress(w);
  // The price of one call and no more. The founding comes before it, as there is no guild to hold
  // the fund until then.
  WithFund(w, game::ToGangBossDefine(kTroll)->CostFund);
  w.Await(Guild().GetGangBoss());
}

// With a fortress and the fund that the add-experience question names, its panel asked for.
void ReadyToAddExperience(Walk& w) {
  FoundWithAFortress(w);
  // The price depends on the fortress's level, so the fortress has to stand before this line reads
  // it.
  WithFund(w, game::ToGangCastleDefine(Fortress(w).Level)->UpLvFund);
  w.Await(Guild().GetGangFlagPanel(0));
}

game::EscortManager& Caravans() { return *game::GameDocument::Instance()->EscortManager; }

// The caravan that the lord rides in, as the caravans' list shows it; none when he rides in none.
std::optional<game::GangCar> Riding(Walk& w) {
  const auto cars = w.Ask<game::SC_GangCarNum>(game::CS_GangCarNum{});
  // JoinCar is the id of the caravan he rides in; the list also holds caravans of others, so the
  // id has to match.
  const auto car = cars.Info.Find([&](const auto& one) { return one && one->Id == cars.JoinCar; });
  // An id of 0 means that he rides in none. A caravan that has left the list counts as none too,
  // even if its id is still given.
  if (cars.JoinCar == 0 || !car) return std::nullopt;
  // Handed back by value, since the answer that it was found in ends with this call.
  return *car;
}

// The founder's caravan formed, its stand-in rider ready, with the first army chosen to ride with it.
void CaravanReady(Walk& w) {
  Found(w);
  // Cost is negative, so the minus turns the price into the amount to grant, enough for one
  // caravan.
  WithFund(w, -Cost(game::TableLoader::GlobalConfig().MakeGangCarConsume)[kFund]);
  // Forming the caravan puts the lord in it, and only then is there a ride whose army can be
  // changed.
  w.Await(Caravans().Send_CreateCar());
  // Without this choice the order to set out is expected to be refused, as the walk that skips it
  // shows.
  w.Await(Caravans().Send_ChangeGangCarArmy(1));
  w.Frame(2);
}

}  // namespace
}  // namespace test::walk

using namespace test::walk;

// In each row the preparation brings the account and the client to where the window would stand,
// and the goods shown are worked out from the tables or from data the client holds. Where they
// come from held data, as for the help, the salary and the level-up, the preparation has to have
// asked for it first.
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
                // Fills the client's list of sciences, which FoodScience reads.
                w.Await(Guild().GetGangScienceList());
              },
          .shown =
              [](Walk&) {
                const auto row = game::ToGangScienceDefine(kFoodScience);
                // The price comes in as negative and the award as positive, both in one set of
                // goods.
                return row ? Cost(row->Donate) + Gain(row->Award) : Goods{};
              },
          .send = [](Walk& w) { w.Await(Guild().Donate(kFoodScience, 1)); },
          .again = Again::None,
          .check =
              [](Walk& w) {
                ASSERT_TRUE(FoodScience());
                // An end time above 0 marks a research under way; the lord sent nothing to begin
                // it.
                EXPECT_GT(FoodScience()->EndTime, 0) << "the stand-in leader began the research";
                // One donation counted for the day, so the account must not have donated earlier
                // that day.
                EXPECT_EQ(Guild().scienceDonateCur, 1);
                // The member list counts the honour that the donation gave as the lord's this week.
                ASSERT_TRUE(w.Await(Guild().GetMemberList()));
                // The list is keyed by player id. The lookup is asserted before it is dereferenced
                // below.
                const auto own = Guild().memberList.Find(w.Me().Data().Id);
                ASSERT_TRUE(own);
                // An exact match, so the donation has to be the first thing to earn him honour
                // this week.
                EXPECT_EQ((*own)->WeekHonor, Gain(game::ToGangScienceDefine(kFoodScience)->Award)[kHonour]);
              }},
      Row{.request = "CS_GangScienceLearn",
          .what = "the founder begins the research of a science whose points a donation filled",
          .prepare =
              [](Walk& w) {
                // As the founder he leads the guild himself, so nobody begins the research for him
                // and the step is left to be sent.
                Found(w);
                // Pays for the donation that follows.
                w.Command("grant 13:1000");
                // One donation fills level 1, at 100 points as the check below has it; with fewer
                // points there would be nothing to begin.
                w.Await(Guild().Donate(kFoodScience, 1));
              },
          .send = [](Walk& w) { w.Await(Guild().Learn(kFoodScience)); },
          .again = Again::Refused,

          .check =
              [](Walk&) {
                ASSERT_TRUE(FoodScience());
                EXPECT_GT(FoodScience()->EndTime, 0);
                // Beginning the research does not spend the points: the 100 from the donation are
                // still there while it runs.
                EXPECT_EQ(FoodScience()->CurrJifen, 100) << "the points given stay until the level comes";
              },
          // The research's time, as its level's row gives the science window's count-down; its level comes then.
          .lasts =
              [](Walk&) {
                for (const auto& level : sandbox::Rows<game::GangScienceLvDefine>()) {
                  // The rows are told apart by science and level together, so neither alone would
                  // find the right time.
                  if (level->Id == kFoodScience && level->Lv == 1) return int64_t{level->NeedTime};
                }
                // No row for level 1 gives no time to wait.
                return int64_t{0};
              },
          .done =
              [](Walk& w) {
                // The client learns of the new level by asking; its list would otherwise still
                // show the research under way.
                w.Await(Guild().GetGangScienceList());
                return FoodScience() && FoodScience()->Lv == 1;
              }},
      Row{.request = "CS_GangHelp",
          .what = "helps every guild mate's request from the help window, which counts the honour it earns",
          .prepare =
              [](Walk& w) {
                Found(w);
                // Puts three mates' requests in the list, which the check below counts on.
                w.Command("helpasks 3");
                // The goods shown are worked out from this answer, which is dereferenced there
                // without a test.
                w.Await(Guild().GetHelpInfo());
              },
          .shown =
              [](Walk&) {
                const auto& info = *Guild().helpInfo;
                // What can still be earned under the maximum, held at 0 when the count has reached
                // or passed it.
                const int64_t room = std::max(0, info.MaxHonor - info.CurrHonor);
                // The smaller of the room and 10 for each request: three requests give 30 with
                // room for 30 or more, and 20 when only 20 is left.
                return Goods{{kHonour, std::min(room, int64_t{kHonourPerHelp} * info.OtherInfo.Count())}};
              },
          .send = [](Walk& w) { w.Await(Guild().GangHelp(2, 0, 0, 0)); },
          .again = Again::Refused,
          .check =
              [](Walk& w) {
                w.Await(Guild().GetHelpInfo());
                // Expects 3 * 10 = 30, so the count has to start at 0 and its maximum must not lie
                // below 30.
                EXPECT_EQ(Guild().helpInfo->CurrHonor, 3 * kHonourPerHelp);
                // One request helps them all, so none is left for a second.
                EXPECT_TRUE(Guild().helpInfo->OtherInfo.empty());
              }},
      Row{.request = "CS_GangSalary",
          .what = "collects the salary that the treasury lists for the founder's duty",
          .prepare =
              [](Walk& w) {
                Found(w);
                // Brings the list of what the duty is paid, from which the goods shown are added
                // up.
                w.Await(Guild().GetGangHouse());
              },
          .shown =
              [](Walk&) {
                Goods goods;
                // Added rather than assigned, so an item listed twice, at 100 each, counts as 200.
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
      Row{.request = "CS_GangLvUp",
          .what = "the founder raises the guild a level for the fund that the level-up's question names, the treasury "
                  "asked for before and after; the experience went with it, so a second is refused",
          .prepare = FoundReadyToRise,
          .shown = LevelUpFund,
          .send =
              [](Walk& w) {
                w.Await(Guild().GangLvUp());
                // The fund is the guild's and the client sees it in the treasury's list, so the
                // spending shows once this is asked.
                AskTheTreasury(w);
              },
          .check = [](Walk& w) { EXPECT_EQ(sandbox::GuildMain(w.Me()).Gang->Level, 2); }},
      Row{.request = "CS_GangBuyFund",
          .what = "buys the fund shop's first good for the fund on its card, the treasury asked for before and after; "
                  "again while the fund lasts",
          .prepare =
              [](Walk& w) {
                Found(w);
                // Fund for two purchases, because this request is to succeed when it is repeated;
                // with the price of one, the repeat would fail.
                WithFund(w, -2 * FundGood(kFirstFundGood)[kFund]);
              },
          .shown = [](Walk&) { return FundGood(kFirstFundGood); },
          .send =
              [](Walk& w) {
                w.Await(Guild().BuyGangFund(kFirstFundGood));
                // Brings the lowered fund to the client, for the price on the card to be matched
                // against.
                AskTheTreasury(w);
              },
          .again = Again::Repeats},
      Row{.request = "CS_GangCallBoss",
          .what = "calls the troll for the fund that the call's question names, the treasury asked for before and "
                  "after; called, it is not called again",
          .prepare = ReadyToCall,
          .shown = [](Walk&) { return Goods{{kFund, -int64_t{game::ToGangBossDefine(kTroll)->CostFund}}}; },
          .send =
              [](Walk& w) {
                w.Await(Guild().CallBoss(kTroll));
                AskTheTreasury(w);
              },
          .check =
              [](Walk& w) {
                // Asked again after the call, since the beasts' list from the preparation still
                // has the troll as it was before.
                const auto beasts = w.Await(Guild().GetGangBoss());
                ASSERT_TRUE(beasts);
                const auto troll = beasts->Info.Find([](const auto& one) { return one->ModelId == kTroll; });
                ASSERT_TRUE(troll);
                // 0 means that the troll cannot be called now, which is what refuses the second
                // call.
                EXPECT_EQ(troll->CanCall, 0);
              }},
      Row{.request = "CS_MakeOneGangCar",
          .what = "the founder forms a caravan for the fund that the caravan window's question names, the treasury "
                  "asked for before and after; leading one, a second is refused",
          .prepare =
              [](Walk& w) {
                Found(w);
                // Fund for two caravans although one is formed: the second is then refused because
                // he leads one already, and not for want of fund.
                WithFund(w, -2 * Cost(game::TableLoader::GlobalConfig().MakeGangCarConsume)[kFund]);
              },
          .shown = [](Walk&) { return Cost(game::TableLoader::GlobalConfig().MakeGangCarConsume); },
          .send =
              [](Walk& w) {
                w.Await(Caravans().Send_CreateCar());
                AskTheTreasury(w);
              }},
      Row{.request = "CS_StartGangCar",
          .what = "the founder orders his caravan out, its rider ready and the first army chosen: the road's time "
                  "that the caravan window shows passes, and the rewards it lists come home",
          .prepare = CaravanReady,
          .send = [](Walk& w) { w.Await(Caravans().Send_StartGangCar()); },
          .check = [](Walk& w) { EXPECT_FALSE(Riding(w)) << "the caravan is on the road"; },
          .lasts =
              [](Walk& w) {
                // The time comes from the caravan he rides in, so it can be read only while Riding
                // still finds it. The check expects Riding to be empty after the order; from then
                // on this gives 0.
                const auto car = Riding(w);
                return car ? int64_t{car->NeedTime} : int64_t{0};
              },
          .arrives =
              [](Walk& w) {
                Goods goods;
                // The rewards are on the caravan as well, and once it is no longer his ride the
                // goods come out empty.
                if (const auto car = Riding(w)) {
                  // Summed by item, so a reward listed in several parts counts in full.
                  for (const auto& reward : car->Reward) goods[reward->ItemModelId] += reward->ItemNum;
                }
                return goods;
              }},
      Row{.request = "CS_GangCastleAddExp",
          .what = "adds to the fortress's experience for the fund that its question names, the treasury asked for "
                  "before and after; cooling down, a second is refused",
          .prepare = ReadyToAddExperience,
          .shown =
              [](Walk& w) { return Goods{{kFund, -int64_t{game::ToGangCastleDefine(Fortress(w).Level)->UpLvFund}}}; },
          .send =
              [](Walk& w) {
                w.Await(Guild().AddFlagExp());
                // Shows the client the fund after the spending, as with the other requests that
                // the fund pays for.
                AskTheTreasury(w);
              },
          .check = [](Walk& w) { EXPECT_EQ(Fortress(w).Exp, game::ToGangCastleDefine(Fortress(w).Level)->ExpOnce); }},
      Row{.request = "CS_GangCastleOpenShield",
          .what = "raises the fortress's shield, which then cools down",
          .prepare = [](Walk& w) { FoundWithAFortress(w); },
          .send = [](Walk& w) { w.Await(Guild().OpenShield()); },
          .again = Again::Refused,
          .check = [](Walk& w) { EXPECT_GT(sandbox::GuildFortress(w.Me()).ShieldLastTime, 0); }},
  };
}

// These requests run one after another in one account, so each that needs a guild prepares its
// own: Found and JoinAStandInsGuild leave the old one first, and LeaveAnyGuild gives a lord
// without one. A walk put in here must not count on the guild of its neighbour.
WALK_QUIET(Guild) {
  return {
      Quiet{"CS_GangAllJoin",
            "asks for the first page of the guilds on offer",
            {},
            [](Walk& w) { w.Await(Guild().GetGangLists(0)); }},
      Quiet{"CS_GangApplyJoin",
            "joins a guild that admits at once from its row: membership, no goods",
            {},
            JoinAStandInsGuild},
      Quiet{"CS_GangApplyFast",
            "applies to every guild with room, from the join window of a lord without one: membership, no goods",
            LeaveAnyGuild, [](Walk& w) { w.Await(Guild().OneKeyJoinGang()); }},
      Quiet{"CS_GangMain", "asks for the guild's main data", Found, [](Walk& w) { w.Await(Guild().GangMain()); }},
      Quiet{"CS_GangUnits", "asks for the member list", Found, [](Walk& w) { w.Await(Guild().GetMemberList()); }},
      Quiet{"CS_GangUnitInfo", "asks for a mate's card from the member list", Found,
            [](Walk& w) { w.Await(Guild().GetMemberInfo(FirstMate(w))); }},
      Quiet{"CS_GangHistory", "asks for the first page of the guild's log", Found,
            [](Walk& w) { w.Await(Guild().GetHistory(0)); }},
      Quiet{"CS_GangApplyList", "asks for the applications", Found, [](Walk& w) { w.Await(Guild().GetApplyList()); }},
      Quiet{"CS_GangApplyOper", "admits the first applicant: membership, no goods", Found,
            [](Walk& w) {
              // A new guild comes with applicants; should there be none, the id sent is 0.
              const auto& infos = sandbox::GuildApplicants(w.Me()).Infos;
              // The 2 admits the applicant.
              w.Await(Guild().ApplyOper(infos.empty() ? 0 : infos[0]->PlayerId, 2));
            }},
      Quiet{"CS_GangAgreeFast", "turns every applicant away", Found, [](Walk& w) { w.Await(Guild().OneKetRefuse()); }},
      Quiet{"CS_GangJoinLimit", "sets the join settings from their window", Found,
            [](Walk& w) { w.Await(Guild().GetJoinLimit(5, 1000, 0, "Hold the line.")); }},
      Quiet{"CS_GangModifyFalg", "changes the guild's flag", Found,
            [](Walk& w) {
              // Colour, picture and style each differ from those that Create founds with, so the
              // request is a real change in all three.
              w.Await(Guild().ModifyFlag(
                  engine::New<game::FlagData>(game::FlagData{.Colour = 1002, .Picture = 2002, .Style = 3002})));
            }},
      Quiet{"CS_GangModifyNotice", "changes the guild's notice", Found,
            [](Walk& w) { w.Await(Guild().ModifyNotice("Muster at dawn.")); }},
      Quiet{"CS_GangDutyGive", "gives a mate of the members' duty the deputy's, which a new guild opens, from the card",
            Found,
            [](Walk& w) {
              const auto& units = sandbox::GuildMembers(w.Me()).Units;
              // Duty 8 is the plain member's, so the mate found holds no higher duty already.
              const auto member = units.Find([](const auto& unit) { return unit && unit->Duty == 8; });
              // Leaves the walk before anything is sent when there is no such mate, since the next
              // line reads his id.
              ASSERT_TRUE(member);
              // The 2 is the deputy's duty. It is open to a new guild, unlike kOfficer, which is
              // refused at that level.
              w.Await(Guild().GangSetDuty(member->PlayerId, 2));
            }},
      Quiet{"CS_GangLeaveWork", "hands the lead to a mate from the member card", Found,
            [](Walk& w) { w.Await(Guild().LeaveGang(FirstMate(w), "")); }},
      Quiet{"CS_GangKick", "the founder removes a mate from the member card", Found,
            [](Walk& w) { w.Await(Guild().GangMemberKick(FirstMate(w))); }, true},
      Quiet{"CS_GangQuit", "leaves the guild; the day's donations stay spent (DailyLimitsTest)", JoinAStandInsGuild,
            [](Walk& w) { w.Await(Guild().GangQuit()); }},
      Quiet{"CS_GangHouse", "asks for the treasury", Found, [](Walk& w) { w.Await(Guild().GetGangHouse()); }},
      Quiet{"CS_GangScience", "asks for the sciences and the day's donations", Found,
            [](Walk& w) { w.Await(Guild().GetGangScienceList()); }},
      Quiet{"CS_GangHelpInfo", "asks for the help requests and the honour counted", Found,
            [](Walk& w) { w.Await(Guild().GetHelpInfo()); }},
      Quiet{"CS_GangBossInfo", "asks for the guild's beasts", Found, [](Walk& w) { w.Await(Guild().GetGangBoss()); }},
      Quiet{"CS_GangBossRecord", "asks for the first page of the beasts' calls", Found,
            [](Walk& w) { w.Await(Guild().GetBossRecord(0)); }},
      Quiet{"CS_GangBuyFundRecord", "asks for the fund shop's log", Found,
            [](Walk& w) { w.Await(Guild().GetShoppingRecord()); }},
      Quiet{"CS_GangCastlePanel", "asks for the guild's fortress's panel", FoundWithAFortress,
            [](Walk& w) { w.Await(Guild().GetGangFlagPanel(w.Me().Data().GangId)); }},
      Quiet{"CS_GangCastleArmys", "asks for the fortress's garrison", FoundWithAFortress,
            [](Walk& w) { w.Await(Guild().GetCastleArmy()); }},
      Quiet{"CS_CheckJoinCar", "asks whether the caravans may be joined", Found},
      Quiet{"CS_GangCarNum", "asks for the caravans waiting", Found},
      Quiet{"CS_GangCar", "asks for the first caravan's detail", Found,
            [](Walk& w) { w.Post(game::CS_GangCar{.Id = FirstCaravan(w)}); }},
      Quiet{"CS_JoinGangCar", "joins the first caravan with the first army, which stays the player's", Found,
            [](Walk& w) { w.Post(game::CS_JoinGangCar{.Id = FirstCaravan(w), .ArmyId = 1}); }, true},
      Quiet{"CS_GangCarArmy",
            "changes the army that rides with the caravan joined to the second, the window naming no caravan",
            [](Walk& w) {
              Found(w);
              // Gives the lord a second army, one group under one hero, before he rides; the
              // change that is sent names army 2, which has to exist by then.
              w.Operate(game::CS_ArmyConf{.TeamId = 2,
                                          .ArmyConf = {engine::New<game::GroupInfo>(game::GroupInfo{
                                              .Pos = 2003, .HeroId = 10054, .SoldId = 1001, .SoldNum = 50})}});
              // Rides with army 1 first, so that the request that follows has a caravan to act on
              // and changes the army in fact.
              w.Post(game::CS_JoinGangCar{.Id = FirstCaravan(w), .ArmyId = 1});
            },
            [](Walk& w) { w.Post(game::CS_GangCarArmy{.ArmyId = 2}); }, true},
      Quiet{"CS_KickCarMember", "the leader of the caravan that he formed removes the mate riding with him",
            CaravanReady,
            [](Walk& w) {
              const auto car = Riding(w);
              // CaravanReady should have left him riding; if not, the walk ends before the caravan
              // is read.
              ASSERT_TRUE(car);
              const auto mate =
                  car->Member.Find([&](const auto& one) { return one && one->PlayerId != w.Me().Data().Id; });
              ASSERT_TRUE(mate);
              // The rider is named by his player id, the same id that the member list uses.
              w.Post(game::CS_KickCarMember{.MemberId = mate->PlayerId});
            }},
  };
}

// Each request here goes past what the windows offer, and each send tells whether it was taken: by
// the answer itself, or by looking at the state afterwards where the answer does not say enough.
// The preparations supply whatever else the request needs, such as gold, fund or a fortress, so
// that the refusal can come only from the reason in the words.
WALK_UNTAPPED(Guild) {
  return {
      Untapped{.request = "CS_GangCreate",
               .what = "founds a guild without a name, which the founding page does not send",
               .prepare = [](Walk& w) { w.Command("grant 10:500"); },
               .send =
                   [](Walk& w) {
                     // Everything but the name is as a proper founding has it, and the gold is
                     // granted, which leaves the empty name as the reason to refuse.
                     return w.Await(Guild().CreateGang(
                         engine::New<game::FlagData>(game::FlagData{.Colour = 1001, .Picture = 2001, .Style = 3001}),
                         "", "OAK", "All welcome."));
                   }},
      Untapped{.request = "CS_GangCreate",
               .what = "founds a second guild from inside the first",
               .prepare =
                   [](Walk& w) {
                     Found(w);
                     // A second price, as the first founding spent from the grant before it;
                     // without this a shortage of gold could hide the rule about the second guild.
                     w.Command("grant 10:500");
                   },
               .send =
                   [](Walk& w) {
                     // Another name and tag than the first guild's, so that a refusal does not
                     // come from names already taken.
                     return w.Await(Guild().CreateGang(
                         engine::New<game::FlagData>(game::FlagData{.Colour = 1001, .Picture = 2001, .Style = 3001}),
                         "Elm Shield", "ELM", "All welcome."));
                   }},
      Untapped{.request = "CS_GangApplyJoin",
               .what = "applies to the first guild on offer, whose card asks for a city level and a power that a "
                       "new lord lacks; the join list shows no application",
               .prepare = [](Walk& w) { w.Await(Guild().GetGangLists(0)); },
               .send =
                   [](Walk& w) {
                     // Another guild than kAdmitsAtOnce, with demands on its applicants.
                     constexpr int64_t kIronWardens = 100;
                     const auto card = Guild().gangSideDic.Find(kIronWardens);
                     // Guards the walk's premise: were the card's level 1 or lower, or its power
                     // within the lord's reach, a refusal would not be due.
                     EXPECT_TRUE(card && (*card)->LimitLv > 1 && (*card)->LimitPower > w.Me().Data().Power);
                     const bool taken = w.Await(Guild().JoinGang(kIronWardens, 1));
                     // The state on the card comes from the list, so it is asked for again after
                     // the application.
                     w.Await(Guild().GetGangLists(0));
                     const auto after = Guild().gangSideDic.Find(kIronWardens);
                     // Counts as taken if either the answer says so or the card now shows state 1,
                     // an application made. A card missing from the new list counts as none.
                     return taken || (after && (*after)->State == 1);
                   }},
      Untapped{.request = "CS_GangScienceJx",
               .what = "donates to a science that the sciences' list does not have",
               .prepare =
                   [](Walk& w) {
                     JoinAStandInsGuild(w);
                     // Grants several goods in plenty, so the donation does not fail for its
                     // price.
                     w.Command("grant 13:1000,14:1000,10:100");
                   },
               .send =
                   [](Walk& w) {
                     w.Await(Guild().Donate(999, 1));
                     // Looks in the server's own sciences for the unknown id, so an entry made by
                     // the donation is caught whatever the answer was.
                     return sandbox::GuildSciences(w.Me()).Sciences.Find(
                                [](const auto& one) { return one && one->Id == 999; }) != nullptr;
                   }},
      Untapped{.request = "CS_GangScienceLearn",
               .what = "a plain member of a stand-in's guild begins a research, which only the leaders' duties may",
               .prepare =
                   [](Walk& w) {
                     JoinAStandInsGuild(w);
                     // FoodScience reads the client's list, which has to be filled before the
                     // result can be judged.
                     w.Await(Guild().GetGangScienceList());
                   },
               .send =
                   [](Walk& w) {
                     w.Await(Guild().Learn(kFoodScience));
                     // A running research would count as taken, so this walk needs the food
                     // science idle beforehand; it donates nothing itself.
                     return FoodScience() && FoodScience()->EndTime > 0;
                   }},
      Untapped{.request = "CS_GangLvUp",
               .what = "raises the guild with its experience short of the level's, which the window answers itself",
               .prepare =
                   [](Walk& w) {
                     Found(w);
                     // The fund is there in full and no experience is granted, so the experience
                     // alone is short.
                     WithFund(w, game::ToGangLvDefine(1)->UpFund);
                   },
               .send =
                   [](Walk& w) {
                     const auto main = w.Await(Guild().GangLvUp());
                     AskTheTreasury(w);
                     // No answer, or one without a guild, counts as refused; a founder's guild
                     // starts at 1, so anything above it is a rise.
                     return main && main->Gang && main->Gang->Level > 1;
                   }},
      Untapped{.request = "CS_GangLvUp",
               .what = "a plain member of a stand-in's guild raises it, which only the leaders' duties may",
               .prepare =
                   [](Walk& w) {
                     JoinAStandInsGuild(w);
                     // Experience and fund are both granted in plenty, which leaves the member's
                     // duty as the reason.
                     w.Command("guildexp 100000");
                     WithFund(w, 100000);
                   },
               .send =
                   [](Walk& w) {
                     const int32_t level = sandbox::GuildMain(w.Me()).Gang->Level;
                     w.Await(Guild().GangLvUp());
                     AskTheTreasury(w);
                     return sandbox::GuildMain(w.Me()).Gang->Level > level;
                   }},
      Untapped{.request = "CS_GangBuyFund",
               .what = "buys a good that the fund shop does not have",
               .prepare =
                   [](Walk& w) {
                     Found(w);
                     // More fund than the walk has use for, so the unknown good is what refuses
                     // the purchase.
                     WithFund(w, 100000);
                   },
               .send =
                   [](Walk& w) {
                     const bool bought = w.Await(Guild().BuyGangFund(9999));
                     // Asked for after a refusal too, so that a fund taken by mistake would reach
                     // the client's count.
                     AskTheTreasury(w);
                     return bought;
                   }},
      Untapped{.request = "CS_GangCallBoss",
               .what = "calls the wyrm, which the beasts' window shows locked below the guild's level",
               .prepare =
                   [](Walk& w) {
                     FoundWithAFortress(w);
                     // The wyrm's whole price, with the fortress already built: the guild's level
                     // is all that is missing.
                     WithFund(w, game::ToGangBossDefine(kWyrm)->CostFund);
                     w.Await(Guild().GetGangBoss());
                   },
               .send =
                   [](Walk& w) {
                     const bool called = w.Await(Guild().CallBoss(kWyrm));
                     AskTheTreasury(w);
                     return called;
                   }},
      Untapped{.request = "CS_MakeOneGangCar",
               .what = "a plain member of a stand-in's guild forms a caravan, which the window does not offer",
               .prepare =
                   [](Walk& w) {
                     JoinAStandInsGuild(w);
                     WithFund(w, 100000);
                   },
               .send =
                   [](Walk& w) {
                     w.Await(Caravans().Send_CreateCar());
                     AskTheTreasury(w);
                     // He rode in none before, so any id here would mean that the caravan was
                     // formed after all.
                     return w.Ask<game::SC_GangCarNum>(game::CS_GangCarNum{}).JoinCar != 0;
                   }},
      Untapped{.request = "CS_StartGangCar",
               .what = "orders the caravan out with no army chosen, when its window keeps the order locked",
               .prepare =
                   [](Walk& w) {
                     Found(w);
                     // The same steps as CaravanReady up to the choice of the army, which is left
                     // out on purpose of the walk.
                     WithFund(w, -Cost(game::TableLoader::GlobalConfig().MakeGangCarConsume)[kFund]);
                     w.Await(Caravans().Send_CreateCar());
                   },
               .send =
                   [](Walk& w) {
                     const bool started = w.Await(Caravans().Send_StartGangCar());
                     // Lets an hour pass after the answer is noted, so that a caravan that had set
                     // out in spite of it could bring its rewards home within the walk.
                     w.Command("clock 1h");
                     return started;
                   }},
      Untapped{.request = "CS_StartGangCar",
               .what = "orders a caravan out while riding in none",
               .prepare = Found,
               .send =
                   [](Walk& w) {
                     const bool started = w.Await(Caravans().Send_StartGangCar());
                     // The hour passes here as well; with no caravan nothing should come home in
                     // it.
                     w.Command("clock 1h");
                     return started;
                   }},
      Untapped{.request = "CS_GangCastleAddExp",
               .what = "adds to the experience of a fortress that the guild has not founded",
               .prepare =
                   [](Walk& w) {
                     Found(w);
                     // The fund is at hand, so the fortress that was never founded is the one
                     // thing lacking.
                     WithFund(w, 100000);
                   },
               .send =
                   [](Walk& w) {
                     const bool added = w.Await(Guild().AddFlagExp());
                     AskTheTreasury(w);
                     return added;
                   }},
      Untapped{.request = "CS_GangHelp",
               .what = "helps outside any guild",
               .send = [](Walk& w) { return w.Await(Guild().GangHelp(2, 0, 0, 0)); }},
      Untapped{.request = "CS_GangSalary",
               .what = "collects a guild salary outside any guild",
               .send = [](Walk& w) { return w.Await(Guild().GetSalary()); }},
      Untapped{.request = "CS_GangCastleBuild",
               .what = "founds a fortress outside any guild",
               .send = [](Walk& w) { return w.Await(Guild().CreateCastle(120, 140, 0)); }},
      Untapped{.request = "CS_GangCastleOpenShield",
               .what = "raises the shield of a guild that has no fortress",
               .prepare = Found,
               .send = [](Walk& w) { return w.Await(Guild().OpenShield()); }},
      Untapped{.request = "CS_GangKick",
               .what = "a plain member of a stand-in's guild removes its leader, which the member card does not offer",
               .prepare = JoinAStandInsGuild,
               .send =
                   [](Walk& w) {
                     const auto& units = sandbox::GuildMembers(w.Me()).Units;
                     const auto head = units.Find([](const auto& unit) { return unit && unit->Duty == 1; });
                     // Without a leader in the list nothing is sent and the walk reports a
                     // refusal.
                     return head && w.Await(Guild().GangMemberKick(head->PlayerId));
                   }},
      // A plain member's windows hide or refuse what only the duties of the duty table's rights may do.
      Untapped{.request = "CS_GangCastleOpenShield",
               .what = "a plain member raises the fortress's shield, which the fortress window refuses his duty",
               .prepare = AMemberOfAGuildWithAFortress,
               .send = [](Walk& w) { return w.Await(Guild().OpenShield()); }},
      Untapped{.request = "CS_GangCastleBuild",
               .what = "a plain member moves the fortress for the fund, whose relocation button his duty hides",
               .prepare =
                   [](Walk& w) {
                     AMemberOfAGuildWithAFortress(w);
                     // Granted after the lead was handed over; the fund is the guild's, so it
                     // still pays for what a member asks.
                     WithFund(w, 100000);
                   },
               .send =
                   [](Walk& w) {
                     // Another place and a final 1, which moves the standing fortress instead of
                     // founding one.
                     const bool moved = w.Await(Guild().CreateCastle(130, 150, 1));
                     AskTheTreasury(w);
                     return moved;
                   }},
      Untapped{.request = "CS_GangModifyNotice",
               .what = "a plain member rewrites the guild's notice, whose edit button his duty hides",
               .prepare = AMemberOfAGuildWithAFortress,
               .send = [](Walk& w) { return w.Await(Guild().ModifyNotice("Muster at dawn.")); }},
      Untapped{.request = "CS_GangModifyFalg",
               .what = "a plain member changes the guild's flag, whose edit button his duty hides",
               .prepare = AMemberOfAGuildWithAFortress,
               .send =
                   [](Walk& w) {
                     // The same flag that the founder's own request changes to among the quiet
                     // ones, so only the duty differs between the two.
                     return w.Await(Guild().ModifyFlag(
                         engine::New<game::FlagData>(game::FlagData{.Colour = 1002, .Picture = 2002, .Style = 3002})));
                   }},
      Untapped{.request = "CS_GangApplyOper",
               .what = "a plain member admits an applicant, whose applications button his duty hides",
               .prepare = AMemberOfAGuildWithAFortress,
               .send = [](Walk& w) { return w.Await(Guild().ApplyOper(FirstApplicant(w), 2)); }},
      Untapped{.request = "CS_GangAgreeFast",
               .what = "a plain member turns every applicant away, whose applications button his duty hides",
               .prepare = AMemberOfAGuildWithAFortress,
               .send = [](Walk& w) { return w.Await(Guild().OneKetRefuse()); }},
      Untapped{.request = "CS_GangJoinLimit",
               .what = "a plain member lets every applicant in at once from the join settings, which only the "
                       "applications view shows",
               .prepare = AMemberOfAGuildWithAFortress,
               .send =
                   [](Walk& w) {
                     w.Await(Guild().GetJoinLimit(1, 0, 1, "All welcome."));
                     // Judged by the settings that the server holds rather than by the answer: 1
                     // would mean that applicants are now let in at once.
                     return sandbox::GuildJoinSettings(w.Me()).AutoJion == 1;
                   }},
      Untapped{.request = "CS_GangQuit",
               .what = "the founder leaves the guild that he leads, which the members window refuses its leader",
               .prepare = Found,
               .send = [](Walk& w) { return w.Await(Guild().GangQuit()); }},
      Untapped{.request = "CS_GangModifyNotice",
               .what = "the founder writes a notice of 51 letters, one past what the notice editor takes",
               .prepare = Found,
               .send = [](Walk& w) { return w.Await(Guild().ModifyNotice(std::string(51, 'a'))); }},
      Untapped{.request = "CS_GangDutyGive",
               .what = "the founder makes a mate an elder, a duty that the duty window shows locked below level 3",
               .prepare =
                   [](Walk& w) {
                     Found(w);
                     // Guards the premise that the duty is still locked. If the table opened it at
                     // the new guild's level, giving it would be allowed and the refusal expected
                     // here would be wrong.
                     EXPECT_LT(sandbox::GuildMain(w.Me()).Gang->Level, game::ToGangDutyDefine(kOfficer)->OpenLv);
                   },
               .send = [](Walk& w) { return w.Await(Guild().GangSetDuty(FirstMate(w), kOfficer)); }},
      Untapped{.request = "CS_JoinGangCar",
               .what = "joins a caravan with an army that the lord does not have",
               .prepare = Found,
               .send = [](Walk& w) { return w.Operate(game::CS_JoinGangCar{.Id = FirstCaravan(w), .ArmyId = 9}); }},
      Untapped{.request = "CS_GangCarArmy",
               .what = "rides with a caravan with an army that the lord does not have",
               .prepare = Found,
               .send = [](Walk& w) { return w.Operate(game::CS_GangCarArmy{.Id = FirstCaravan(w), .ArmyId = 9}); }},
  };
}

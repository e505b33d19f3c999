// The lord's profile, quests, honours, talents, titles and badges, as their windows send them.

#include <cmath>

#include "config/items/Items.h"
#include "config/player/Player.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "events/quests/QuestsManager.h"
#include "network/GameDocument.h"
#include "protocol/player/Player.h"
#include "protocol/player/Privileges.h"
#include "protocol/player/Quests.h"
#include "protocol/player/Talents.h"
#include "walk/RequestWalk.h"

namespace test::walk {
namespace {

// The rename card that the profile's rename sells for gold when the bag has none.
constexpr int kRenameCard = 5001001;
constexpr int kGold = 10;
// A new role's VIP level, whose boxes its page offers.
constexpr int32_t kNewRoleVip = 0;

// The talent tree's first talent, on the page every role has, where a new role has its level's one point.
constexpr int32_t kFirstPage = 1, kFirstTalent = 101;
// What the talent window's questions name as the price of a reset and of a switch with no free one left, in gold.
constexpr int kTalentPrice = 100;
// The second page, which level 15 opens.
constexpr int32_t kSecondPage = 2, kSecondPageLevel = 15;
// The sample's gift code and the gold that it brings once per account.
constexpr int kWelcomeGold = 500;

// The talent page as the stand-in keeps it.
game::TalentGroupData Page(Walk& w) {
  const auto page =
      w.Me().State<game::SC_TalentsInfo>().Group.Find([](const auto& one) { return one->GroupId == kFirstPage; });
  return page ? *page : game::TalentGroupData{};
}

int32_t LevelOfFirstTalent(Walk& w) {
  const auto talent = Page(w).TalentData.Find([](const auto& one) { return one->TalentId == kFirstTalent; });
  return talent ? talent->Level : 0;
}

// The VIP level's row, as the VIP page reads it.
template <class Read>
Goods FromVipRow(Read read) {
  for (const auto row : game::TableLoader::Config().Vip()) {
    if (row->Level == kNewRoleVip) return read(*row);
  }
  return {};
}

}  // namespace
}  // namespace test::walk

using namespace test::walk;

WALK_ROWS(Player) {
  return {
      Row{.request = "CS_ChangeName",
          .what = "renames the lord from the profile, paying the rename card's gold as its question says",
          .shown =
              [](Walk&) {
                if (Walk::Shown(kRenameCard) > 0) return Goods{{kRenameCard, -1}};
                const auto card = game::TableLoaderExtension::ToItemDefine(kRenameCard);
                return card ? Goods{{kGold, -static_cast<int64_t>(std::ceil(card->Gold))}} : Goods{};
              },
          .send =
              [](Walk& w) {
                w.Ask<game::SC_ChangeName>(game::CS_ChangeName{.NewName = "Lord" + std::to_string(w.Round())});
              },
          .again = Again::Repeats,
          .check = [](Walk& w) { EXPECT_EQ(w.Me().Data().Name, "Lord1"); }},
      Row{.request = "CS_DailyReward",
          .what = "claims the VIP level's free box from the VIP page, once a day",
          .shown = [](Walk&) { return FromVipRow([](const auto& row) { return Gain(row.FreeBoxItems); }); },
          .send = [](Walk& w) { w.Operate(game::CS_DailyReward{.Level = kNewRoleVip}); },
          .daily = true},
      Row{.request = "CS_BuyReward",
          .what = "buys the VIP level's box at the price the VIP page shows, once",
          .shown =
              [](Walk&) {
                return FromVipRow([](const auto& row) {
                  Goods goods = Gain(row.VBoxItems);
                  goods[kGold] -= row.VBoxItemsValue2;
                  return goods;
                });
              },
          .send = [](Walk& w) { w.Operate(game::CS_BuyReward{.Level = kNewRoleVip}); }},
      Row{.request = "CS_QuestsSuijiRef",
          .what = "redraws the random quests, the day's free redraws spent, at the gold its question names; the free "
                  "ones come back at midnight",
          .prepare =
              [](Walk& w) {
                w.Command("chapter 8");
                for (int free = 0; free < 3; ++free) w.Operate(game::CS_QuestsSuijiRef{});
              },
          .shown =
              [](Walk&) {
                return Goods{{kGold, -int64_t{game::GameDocument::Instance()->QuestsManager->refreshGold}}};
              },
          .send = [](Walk& w) { w.Operate(game::CS_QuestsSuijiRef{}); },
          .again = Again::Repeats,
          .daily = true,
          .check = [](Walk& w) { EXPECT_TRUE(w.Replied()); }},
      Row{.request = "CS_ChangeTalentGroup",
          .what = "switches to the second talent page, no free switch left, at the gold its question names; the page "
                  "in use is not switched to again",
          .prepare = [](Walk& w) { w.Me().Data().PlayerLevel = kSecondPageLevel; },
          .shown = [](Walk&) { return Goods{{kGold, -kTalentPrice}}; },
          .send = [](Walk& w) { w.Operate(game::CS_ChangeTalentGroup{.GroupId = kSecondPage}); },
          .check =
              [](Walk& w) {
                EXPECT_TRUE(w.Replied());
                const auto page = w.Me().State<game::SC_TalentsInfo>().Group.Find(
                    [](const auto& one) { return one->GroupId == kSecondPage; });
                ASSERT_TRUE(page);
                EXPECT_EQ(page->Use, 1);
              }},
      Row{.request = "CS_LearnTalent",
          .what = "learns the first talent with the page's one point; with none left the second is refused",
          .send = [](Walk& w) { w.Operate(game::CS_LearnTalent{.GroupId = kFirstPage, .TalentId = kFirstTalent}); },
          .check =
              [](Walk& w) {
                EXPECT_EQ(Page(w).TalentPoint, 0);
                EXPECT_EQ(LevelOfFirstTalent(w), 1);
              }},
      Row{.request = "CS_LearnMoreTalent",
          .what = "saves the page's learns in one batch, the one point spent; with none left the second is refused",
          .send =
              [](Walk& w) { w.Operate(game::CS_LearnMoreTalent{.GroupId = kFirstPage, .TalentId = {kFirstTalent}}); },
          .check =
              [](Walk& w) {
                EXPECT_EQ(Page(w).TalentPoint, 0);
                EXPECT_EQ(LevelOfFirstTalent(w), 1);
              }},
      Row{.request = "CS_ResetTalent",
          .what = "resets the page at the price its question names; the point comes back, and a reset again "
                  "charges again",
          .prepare = [](Walk& w) { w.Operate(game::CS_LearnTalent{.GroupId = kFirstPage, .TalentId = kFirstTalent}); },
          .shown = [](Walk&) { return Goods{{kGold, -kTalentPrice}}; },
          .send = [](Walk& w) { w.Operate(game::CS_ResetTalent{.GroupId = kFirstPage}); },
          .again = Again::Repeats,
          .check =
              [](Walk& w) {
                EXPECT_EQ(Page(w).TalentPoint, 1);
                EXPECT_EQ(LevelOfFirstTalent(w), 0);
              }},
      Row{.request = "CS_LibaoNumber",
          .what = "redeems the sample's gift code from the settings; a second time it is used already",
          .shown = [](Walk&) { return Goods{{kGold, kWelcomeGold}}; },
          .send = [](Walk& w) { w.Ask<game::SC_LibaoNumber>(game::CS_LibaoNumber{.Number = "WELCOME"}); },
          .check =
              [](Walk& w) {
                EXPECT_EQ(w.Ask<game::SC_LibaoNumber>(game::CS_LibaoNumber{.Number = "WELCOME"}).Result, 2) << "used";
              }},
  };
}

WALK_QUIET(Player) {
  return {
      Quiet{"CS_ChangeAvatar", "changes the lord's portrait"},
      Quiet{"CS_ChangeSign", "changes the lord's signature"},
      Quiet{"CS_FunctionUnlock", "records the features whose unlock the player has seen"},
      Quiet{"CS_GangHonorList", "asks for the guild's honours"},
      Quiet{"CS_PlayerTitlePanel", "asks for the titles held"},
      Quiet{"CS_SearchNamePlayer", "looks a lord up by name"},
      Quiet{"CS_UsePlayerTitle", "wears a title held, or none"},
      Quiet{"CS_getRedPointState", "asks for the badges"},
  };
}

WALK_LEFT_OUT(Player) {
  return {
      LeftOut{"CS_GangJlxz",
              "a guild quest done by sending an idle hero pays nothing until it is claimed; "
              "GuildWarJourney.AGuildHonourStageIsClaimedAndAGuildQuestsResourcesAreListed sends one"},
      LeftOut{"CS_GangWzjx",
              "a guild quest needs a guild; PlayedGoalsJourney.AGuildQuestComesWithTheGuildAndIsDoneByHandingIn hands "
              "one in, the food and wood before and after"},
      LeftOut{"CS_HonorAward",
              "needs an honour's stage reached; TableWalkJourney.EveryRewardSourcePaysOnceAndRefusesASecondClaim "
              "claims every stage reached, paid once and refused again"},
      LeftOut{"CS_QuestChapterAward",
              "needs a chapter's quests done; TableWalkJourney.EveryRewardSourcePaysOnceAndRefusesASecondClaim claims "
              "the first chapter, paid once and refused again"},
      LeftOut{"CS_QuestsAward",
              "needs a quest done; TableWalkJourney.EveryRewardSourcePaysOnceAndRefusesASecondClaim claims each quest "
              "done, paid once and refused again"},
      LeftOut{"CS_QuestsDaily",
              "needs the daily score; TableWalkJourney.EveryRewardSourcePaysOnceAndRefusesASecondClaim claims the "
              "score's 20 and 40, paid once and refused again"},
  };
}

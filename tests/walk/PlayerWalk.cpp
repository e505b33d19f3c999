// The lord's profile, quests, honours, talents, titles and badges, as their windows send them.

#include <cmath>

#include "common/text/ParseExcelStringTool.h"
#include "config/items/Items.h"
#include "config/player/Player.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "protocol/player/Player.h"
#include "protocol/player/Privileges.h"
#include "walk/RequestWalk.h"

namespace test::walk {
namespace {

// The rename card that the profile's rename sells for gold when the bag has none.
constexpr int kRenameCard = 5001001;
constexpr int kGold = 10;
// A new role's VIP level, whose boxes its page offers.
constexpr int32_t kNewRoleVip = 0;

// "item:count,..." as the VIP page lists a box.
Goods Pairs(const std::string& text) {
  Goods goods;
  if (const auto pairs = game::ParseExcelStringTool::GetIntVec2(text, ',', ':')) {
    for (const auto& pair : *pairs) goods[pair.x] += pair.y;
  }
  return goods;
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
          .shown = [](Walk&) { return FromVipRow([](const auto& row) { return Pairs(row.FreeBoxItems); }); },
          .send = [](Walk& w) { w.Operate(game::CS_DailyReward{.Level = kNewRoleVip}); },
          .daily = true},
      Row{.request = "CS_BuyReward",
          .what = "buys the VIP level's box at the price the VIP page shows, once",
          .shown =
              [](Walk&) {
                return FromVipRow([](const auto& row) {
                  Goods goods = Pairs(row.VBoxItems);
                  goods[kGold] -= row.VBoxItemsValue2;
                  return goods;
                });
              },
          .send = [](Walk& w) { w.Operate(game::CS_BuyReward{.Level = kNewRoleVip}); }},
  };
}

WALK_QUIET(Player) {
  return {
      Quiet{"CS_ChangeAvatar", "changes the lord's portrait"},
      Quiet{"CS_ChangeSign", "changes the lord's signature"},
      Quiet{"CS_ChangeTalentGroup", "switches the talent page in use"},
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
      LeftOut{"CS_GangJlxz", "a guild quest needs a guild; GuildWarJourney sends a hero to one"},
      LeftOut{"CS_GangWzjx", "a guild quest needs a guild; PlayedGoalsJourney and GuildWarJourney hand one in"},
      LeftOut{"CS_HonorAward", "needs an honour's stage reached; AchievementJourney and TableWalkJourney claim once"},
      LeftOut{"CS_LearnMoreTalent", "TalentWindowJourney learns several levels with the points shown"},
      LeftOut{"CS_LearnTalent", "TalentsJourney and TalentWindowJourney learn a talent with the points shown"},
      LeftOut{"CS_LibaoNumber", "a gift code that the stand-in knows; SettingsJourney redeems one once"},
      LeftOut{"CS_QuestChapterAward", "needs a chapter's quests done; QuestsWindowJourney and MainChainJourney"},
      LeftOut{"CS_QuestsAward", "needs a quest done; QuestsJourney and TableWalkJourney claim each source once"},
      LeftOut{"CS_QuestsDaily", "needs the daily score; QuestsWindowJourney claims the score's rewards"},
      LeftOut{"CS_QuestsSuijiRef", "random quests come after the seventh chapter; QuestsWindowJourney refreshes them"},
      LeftOut{"CS_ResetTalent", "TalentWindowJourney resets a page and gets its points back"},
  };
}

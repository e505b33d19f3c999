// The lord's profile, quests, honours, talents, titles and badges, as their windows send them.

#include <cmath>

#include "common/text/Parse.h"
#include "config/app/Global.h"
#include "config/items/Items.h"
#include "config/player/Player.h"
#include "config/player/Quests.h"
#include "config/player/Talents.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "events/honors/AchievementManager.h"
#include "events/quests/QuestsManager.h"
#include "guild/GangManager.h"
#include "guild/quests/GangQuestsWindow.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "player/profile/PlayerChangeShowWindow.h"
#include "protocol/player/Player.h"
#include "protocol/player/Privileges.h"
#include "protocol/player/Quests.h"
#include "protocol/player/Talents.h"
#include "sandbox/core/Tables.h"
#include "ui/framework/UIManager.h"
#include "walk/RequestWalk.h"

namespace test::walk {
namespace {

using namespace std::chrono_literals;

// The rename card that the profile's rename sells for gold when the bag has none.
constexpr int kRenameCard = 5001001;
// The item id that keys gold in Goods. The grant commands below write the same id out as text, as
// in "10:1000", so a change here has to be made there too.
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
  // The page is found by its GroupId, not by its place in the list, so the order in which the
  // pages are stored does not matter.
  const auto page =
      w.Me().State<game::SC_TalentsInfo>().Group.Find([](const auto& one) { return one->GroupId == kFirstPage; });
  // A missing page comes back as a default TalentGroupData, so callers can read its fields without
  // a null test, and a check on them fails by value.
  return page ? *page : game::TalentGroupData{};
}

int32_t LevelOfFirstTalent(Walk& w) {
  // Level 0 stands for three cases alike: no page, no entry for the talent, and an entry at level
  // 0. The reset's check relies on this, since it holds whether a reset drops the entry or only
  // zeroes it.
  const auto talent = Page(w).TalentData.Find([](const auto& one) { return one->TalentId == kFirstTalent; });
  return talent ? talent->Level : 0;
}

// The VIP level's row, as the VIP page reads it.
template <class Read>
Goods FromVipRow(Read read) {
  // The first row at kNewRoleVip is handed to read, whose result becomes the Goods. With no such
  // row the result is empty, which reads the same as a box that holds nothing.
  for (const auto row : game::TableLoader::Config().Vip()) {
    if (row->Level == kNewRoleVip) return read(*row);
  }
  return {};
}

// A talent that the talent window shows locked on a fresh page: its first level names a talent to learn first.
int32_t LockedTalent() {
  // Returns the first talent in table order that has such a row, or 0 when the tree has none. A
  // caller that needs a real talent has to rule out the 0 first.
  for (const auto& row : sandbox::Rows<game::TalentLevelDefine>()) {
    // The order of the tests matters: front() on an empty list is undefined, so PreTalent.empty()
    // has to be asked before the first entry is looked at.
    if (row->Level == 1 && (row->PreType == 1 || row->PreType == 2) && !row->PreTalent.empty() &&
        !row->PreTalent.front().empty())
      return row->TalentId;
  }
  return 0;
}

// The look window as the profile's change button opens it.
game::PlayerChangeShowWindow& LookWindow(Walk& w) {
  // The window is opened only when none is up, so LookPrice and ChangeLook can both call this and
  // work on the same one. The second of walk time passes before the window is looked up again, and
  // the return relies on its being there by then.
  if (!game::UIManager::Instance().FindWindow<game::PlayerChangeShowWindow>()) {
    game::UIManager::Instance().OpenWindow<game::PlayerChangeShowWindow>(game::kPopUp);
    w.Advance(1s);
  }
  return *game::UIManager::Instance().FindWindow<game::PlayerChangeShowWindow>();
}

// The price under the look window's strip: the amount it shows, in the item of its icon (the change's price cell).
Goods LookPrice(Walk& w) {
  // Called only for its effect: the price label read below belongs to the look window, so that has
  // to be open first.
  LookWindow(w);
  const auto cost = Cost(game::TableLoader::GlobalConfig().ChangeAvatarConsume);
  // The label shows one amount, so it can stand in for the configured price only when that names
  // exactly one item. Otherwise the configured cost is returned as it is.
  if (cost.size() != 1) return cost;
  // The configuration gives the item and the window gives the amount, so the result follows what
  // the player sees. If the item is 10 and the label reads 200, the result is {10: -200}.
  const int64_t amount = game::ParseInt(w.TextOf("PlayerChangeShowWindow/mainRoot/body/price/cost/amount"));
  // A price of 0 becomes empty Goods and not an entry of zero, so a free change lists no item at
  // all.
  return amount == 0 ? Goods{} : Goods{{cost.begin()->first, -amount}};
}

// A look other than the one worn, chosen on the strip with its arrows, then confirmed.
void ChangeLook(Walk& w) {
  // The call makes sure that the window is open, which the taps below need when no price was read
  // before them. The reference itself is not used further.
  const auto& window = LookWindow(w);
  const std::string strip = "PlayerChangeShowWindow/mainRoot/body/strip/";
  // The left arrow is taken when the strip shows it and the right one otherwise, so there is a
  // step to take even from the strip's first look. The second that follows lets the strip move
  // before the choice is confirmed.
  w.Tap(w.IsShown(strip + "back/left") ? strip + "back/left" : strip + "forward/right");
  w.Advance(1s);
  (void)window;
  w.Tap("PlayerChangeShowWindow/mainRoot/body/footer/confirm");
  w.Frame(3);
}

// The item id under which a drop group lists the lord's experience. QuestReward writes the same 17
// out, so the two have to stay equal.
constexpr int kPlayerExp = 17;
// The first two are neighbouring story quests: the hall at level 2 finishes 1001 and leaves 1002
// open, which the early claim in the untapped rows depends on.
constexpr int32_t kFirstQuest = 1001, kUnfinishedQuest = 1002, kFirstDaily = 2001;
// Scores of the daily gears. The same number finds the gear's row in DailyGear and goes out as the
// argument of QuestDailyAward, so it has to match the table's text exactly.
constexpr int32_t kFirstGear = 20, kSecondGear = 40;

// The manager is fetched from GameDocument at each call and not kept. It is dereferenced at once,
// so the document and its manager have to exist before a row uses this.
game::QuestsManager& Quests() { return *game::GameDocument::Instance()->QuestsManager; }

// The daily quests done, and the first of them claimed for the day's first score.
void FirstDailyClaimed(Walk& w) {
  // The command comes first because the claim needs a finished quest. The frames after it let the
  // claim's effects settle before a gear is asked for. The untapped claim of the second gear uses
  // this same state, with the score enough for the first gear only.
  w.Command("quests");
  w.Await(Quests().QuestsAward(kFirstDaily));
  w.Frame(2);
}

// What a gear of the daily score pays, as its reward box lists it.
Goods DailyGear(int32_t score) {
  for (const auto& row : game::TableLoader::Config().DropGroup()) {
    // FZ1 holds the score as text, so it is parsed before it is compared. For the first gear the
    // match is the row of Type 2 whose FZ1 parses to 20, and that row's TeamId names the drop
    // group that is paid.
    if (row->Type == 2 && game::TryParseInt(row->FZ1) == score) return DropOf(row->TeamId);
  }
  // ADD_FAILURE records the failure without leaving the function, so empty Goods still have to be
  // returned. The same holds at the end of QuestReward.
  ADD_FAILURE() << "no gear at " << score;
  return {};
}

// What the quest's reward pays as its row shows it: its drop group, the lord's experience as the lord takes it.
Goods QuestReward(int32_t id) {
  for (const auto& row : game::TableLoader::Config().Quests()) {
    if (row->Id != id) continue;
    Goods goods = DropOf(row->Reward);
    // Reading with [] adds a zero entry when the drop has no experience, and the erase below
    // removes the key in both cases. A drop of {10: 50, 17: 200} becomes {10: 50} plus whatever
    // LordGains makes of 200.
    const int64_t experience = goods[17];
    goods.erase(17);
    return goods + Walk::LordGains(experience);
  }
  ADD_FAILURE() << "no quest " << id;
  return {};
}

// The story's first chapter, which a new role is in.
constexpr int32_t kFirstChapter = 1;

// Returns a reference to the table's own row. A reference has no empty value to fall back on, so
// an unknown id throws here, where the reward helpers record a failure and return empty Goods.
const game::QuestsChapterDefine& Chapter(int32_t id) {
  for (const auto& row : game::TableLoader::Config().QuestsChapter()) {
    if (row->Id == id) return *row;
  }
  throw std::runtime_error("no chapter " + std::to_string(id));
}

// The first chapter's quests done, and each claimed from its row, as the chapter window shows them one by one.
void FirstChapterClaimed(Walk& w) {
  w.Command("quests");
  // The ids come from the chapter's own row, so a change to the chapter's quests in the table
  // needs no change here.
  for (const int32_t id : game::ChapterQuestIds(Chapter(kFirstChapter))) {
    w.Await(Quests().QuestsAward(id));
    w.Frame(2);
    // Each quest is checked right after its claim, so a failed preparation is reported with the
    // quest's id and does not surface later as a refused chapter reward. EXPECT lets the loop go
    // on to the remaining quests.
    const auto quest = Quests().GetQuestsById(id);
    EXPECT_TRUE(quest && quest->state == static_cast<int32_t>(game::QuestsState::Delivered))
        << "quest " << id << " is claimed";
  }
}

// What the chapter window's reward pays as it shows it: the chapter's drop group, the lord's experience as the lord
// takes it.
Goods ChapterReward(int32_t id) {
  // Experience is taken out and converted as in QuestReward, but the drop group comes from the
  // chapter's Awards. An unknown id does not give empty Goods here, because Chapter throws.
  Goods goods = DropOf(Chapter(id).Awards);
  const int64_t experience = goods[kPlayerExp];
  goods.erase(kPlayerExp);
  return goods + Walk::LordGains(experience);
}

// The hall's honour, whose first stage is the hall at level 2, and its last stage, far off for a new role.
constexpr int32_t kHallHonour = 201, kHallFirstStage = 2, kHallLastStage = 10;

game::AchievementManager& Honours() { return *game::GameDocument::Instance()->AchievementManager; }

// What the honour's stage pays as its reward box lists it: the stage's drop group, as the client holds the record.
Goods HonourStage(int32_t honour, int32_t target) {
  // Both the record and its honorOne can be null, and either one gives empty Goods. The row's
  // check that the stage pays turns such an empty result into a failure.
  const auto data = Honours().GetHonorByID(honour);
  if (!data || !data->honorOne) return {};
  // The target has to equal a stage's TarVal; a value between two stages finds nothing and is not
  // rounded to the nearer one.
  const auto stage = data->honorOne->Awards.Find([&](const auto& one) { return one->TarVal == target; });
  return stage ? DropOf(stage->Award) : Goods{};
}

// The guild's city quest, which asks for food and wood to be handed in, the one that an idle hero serves, and a
// stand-in's guild that admits at once.
constexpr int32_t kGuildQuest = 9501, kGuildHeroQuest = 9502;
constexpr int32_t kStartingHero = 10054;
constexpr int64_t kAdmitsAtOnce = 101;

void InAStandInsGuild(Walk& w) {
  // The join has to be answered before a guild quest is touched. Rows that also need goods call
  // this first and grant afterwards; the hero rows use it as their whole preparation.
  w.Await(game::GameDocument::Instance()->GangManager->JoinGang(kAdmitsAtOnce, 1));
  w.Frame(2);
}

// What the hand-in window lists for the quest, each taken.
Goods HandIn(int32_t quest) {
  // An id without a quest row gives empty Goods, so nothing would be listed as handed in.
  const auto row = game::ToQuestsDefine(quest);
  Goods goods;
  if (!row) return goods;
  // The quest's Data is parsed with the hand-in window's own function, so both read the list
  // alike. Amounts are subtracted from entries that start at 0: a pair (13, 500) gives -500, and
  // an item listed twice adds up.
  for (const auto& [item, amount] : game::GangResourceWindow::ParseResources(row->Data)) goods[item] -= amount;
  return goods;
}

}  // namespace
}  // namespace test::walk

using namespace test::walk;

// In shown, gains are positive and prices negative, and a row where no goods move leaves it out.
// Rows marked Again::Repeats can be sent twice and charge both times; for the others the text in
// what says why a second send gets nothing.
WALK_ROWS(Player) {
  return {
      Row{.request = "CS_QuestsAward",
          .what = "claims the first story quest, the hall at level 2, from its row for the reward its row shows; "
                  "claimed, it is not paid again",
          .prepare = [](Walk& w) { w.Command("buildlv 1001 2"); },
          .shown = [](Walk&) { return QuestReward(kFirstQuest); },
          .send = [](Walk& w) { w.Await(Quests().QuestsAward(kFirstQuest)); },
          .check =
              [](Walk&) {
                // A claimed quest may have left the list or may stay in it under another state, so
                // both are accepted. Only Finished, the state of a quest that waits for its claim,
                // fails.
                const auto quest = Quests().GetQuestsById(kFirstQuest);
                EXPECT_TRUE(!quest || quest->state != static_cast<int32_t>(game::QuestsState::Finished))
                    << "the quest is no longer waiting to be claimed";
              }},
      Row{.request = "CS_QuestsDaily",
          .what = "claims the daily score's first gear, a daily quest claimed, for what its reward box lists; once",
          .prepare = FirstDailyClaimed,
          .shown = [](Walk&) { return DailyGear(kFirstGear); },
          .send = [](Walk& w) { w.Await(Quests().QuestDailyAward(kFirstGear)); },
          .check = [](Walk&) { EXPECT_FALSE(DailyGear(kFirstGear).empty()) << "the gear pays something"; }},
      Row{.request = "CS_ChangeName",
          .what = "renames the lord from the profile, paying the rename card's gold as its question says",
          .shown =
              [](Walk&) {
                // A card in the bag is spent before gold is, so the expected price depends on what
                // the bag holds when this runs.
                if (Walk::Shown(kRenameCard) > 0) return Goods{{kRenameCard, -1}};
                const auto card = game::TableLoaderExtension::ToItemDefine(kRenameCard);
                // The card's Gold can have a fraction and is rounded up before it is negated: 99.5
                // is charged as 100 and listed as -100. With no item row for the card the expected
                // price is empty.
                return card ? Goods{{kGold, -static_cast<int64_t>(std::ceil(card->Gold))}} : Goods{};
              },
          .send =
              [](Walk& w) {
                // The round's number gives each repeat a new name. A fixed name would ask the
                // second time for the name already worn, which one of the untapped rows sends as a
                // request to be refused.
                w.Ask<game::SC_ChangeName>(game::CS_ChangeName{.NewName = "Lord" + std::to_string(w.Round())});
              },
          .again = Again::Repeats,
          .check = [](Walk& w) { EXPECT_EQ(w.Me().Data().Name, "Lord1"); }},
      Row{.request = "CS_ChangeAvatar",
          .what = "changes the lord's look on the look window's strip for the price it shows under the strip; again "
                  "for another look",
          .prepare = [](Walk& w) { w.Command("grant 10:1000"); },
          .shown = LookPrice,
          .send = ChangeLook,
          .again = Again::Repeats,
          .check =
              [](Walk& w) {
                EXPECT_FALSE(w.IsShown("PlayerChangeShowWindow")) << "the window goes";
                EXPECT_EQ(w.Me().Data().Avatar, game::GameDocument::Instance()->PlayerManager->mPlayerData->Avatar);
              }},
      Row{.request = "CS_QuestChapterAward",
          .what = "claims the first chapter's reward from its window, its quests done and claimed, for the reward it "
                  "shows; the story moves on, so it is not paid again",
          .prepare = FirstChapterClaimed,
          .shown = [](Walk&) { return ChapterReward(kFirstChapter); },
          .send = [](Walk& w) { w.Await(Quests().GetChapterReward(kFirstChapter)); },
          .check =
              [](Walk&) { EXPECT_EQ(Quests().chapterId, Chapter(kFirstChapter).NextId) << "the next chapter opens"; }},
      Row{.request = "CS_HonorAward",
          .what = "claims the hall's honour at its first stage, the hall at level 2, for what its reward box lists; "
                  "claimed, it is not paid again",
          .prepare = [](Walk& w) { w.Command("buildlv 1001 2"); },
          .shown = [](Walk&) { return HonourStage(kHallHonour, kHallFirstStage); },
          .send = [](Walk& w) { w.Await(Honours().HonorAward(kHallHonour, kHallFirstStage)); },
          .check = [](Walk&) { EXPECT_FALSE(HonourStage(kHallHonour, kHallFirstStage).empty()) << "the stage pays"; }},
      Row{.request = "CS_GangWzjx",
          .what = "hands the food and wood that the guild quest's window lists in, in a stand-in's guild; the quest "
                  "is done, so it is not handed in again",
          .prepare =
              [](Walk& w) {
                // The guild comes before the goods because the quest belongs to a guild; an
                // untapped row sends the same hand-in with the same goods and no guild.
                InAStandInsGuild(w);
                // Item 13 is the food and 14 the wood. The amounts have to cover what the quest's
                // window lists, or the hand-in falls short as in the untapped row.
                w.Command("grant 13:10000,14:10000");
              },
          .shown = [](Walk&) { return HandIn(kGuildQuest); },
          .send = [](Walk& w) { w.Await(Quests().GangDonateRecource(kGuildQuest)); },
          .check =
              [](Walk&) {
                // Handing in moves the quest to Finished, not to Delivered: its own reward is a
                // separate claim, which this row does not make.
                const auto quest = Quests().GetQuestsById(kGuildQuest);
                EXPECT_TRUE(quest && quest->state == static_cast<int32_t>(game::QuestsState::Finished))
                    << "the quest waits to be claimed";
              }},
      Row{.request = "CS_GangJlxz",
          .what =
              "sends the idle hero whom the guild quest's picker chooses first, in a stand-in's guild, no goods; the "
              "quest is done, so no hero is sent again",
          .prepare = InAStandInsGuild,
          .send = [](Walk& w) { w.Await(Quests().GangHeroHelp(kGuildHeroQuest, kStartingHero)); },
          .check =
              [](Walk&) {
                // As with the hand-in, sending the hero only finishes the quest and leaves its
                // reward unclaimed.
                const auto quest = Quests().GetQuestsById(kGuildHeroQuest);
                EXPECT_TRUE(quest && quest->state == static_cast<int32_t>(game::QuestsState::Finished))
                    << "the quest waits to be claimed";
              }},
      Row{.request = "CS_DailyReward",
          .what = "claims the VIP level's free box from the VIP page, once a day",
          .shown = [](Walk&) { return FromVipRow([](const auto& row) { return Gain(row.FreeBoxItems); }); },
          .send = [](Walk& w) { w.Operate(game::CS_DailyReward{.Level = kNewRoleVip}); },
          .daily = true},
      Row{.request = "CS_BuyReward",
          .what = "buys the VIP level's box at the price the VIP page shows, once",
          .shown =
              [](Walk&) {
                // Contents and price share one map, so gold inside the box is set against its
                // price: a box with 100 gold sold for 300 gives -200 under gold, the net change.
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
                // The random quests open with a later chapter than the one a new role is in, so
                // the story is moved on before any redraw is sent.
                w.Command("chapter 8");
                // These three sends use up the day's free redraws, so that the row's own send is
                // the first to cost gold. The count has to equal the number of free ones.
                for (int free = 0; free < 3; ++free) w.Operate(game::CS_QuestsSuijiRef{});
              },
          .shown =
              [](Walk&) {
                // The price is read from the manager when the row asks for it, not fixed here, so
                // it follows what the client would name in its question.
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
                // Page() looks only for the first page, so the second is searched for here.
                const auto page = w.Me().State<game::SC_TalentsInfo>().Group.Find(
                    [](const auto& one) { return one->GroupId == kSecondPage; });
                // ASSERT leaves the check at once when the page is missing, which keeps the next
                // line from dereferencing null.
                ASSERT_TRUE(page);
                EXPECT_EQ(page->Use, 1);
              }},
      Row{.request = "CS_LearnTalent",
          .what = "learns the first talent with the page's one point; with none left the second is refused",
          .send = [](Walk& w) { w.Operate(game::CS_LearnTalent{.GroupId = kFirstPage, .TalentId = kFirstTalent}); },
          .check =
              [](Walk& w) {
                // Both sides of the trade are checked: the page's one point is gone and the talent
                // has gained one level.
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
                // The exact reverse of a learn: the preparation left 0 points and level 1, and the
                // reset turns that into 1 and 0. A repeated reset finds nothing learned and still
                // costs the price.
                EXPECT_EQ(Page(w).TalentPoint, 1);
                EXPECT_EQ(LevelOfFirstTalent(w), 0);
              }},
      Row{.request = "CS_LibaoNumber",
          .what = "redeems the sample's gift code from the settings; a second time it is used already",
          .shown = [](Walk&) { return Goods{{kGold, kWelcomeGold}}; },
          .send = [](Walk& w) { w.Ask<game::SC_LibaoNumber>(game::CS_LibaoNumber{.Number = "WELCOME"}); },
          .check =
              [](Walk& w) {
                // The check sends the code a second time itself and expects result 2, used
                // already. This differs from 0, which the untapped row takes to mean that a code
                // was accepted.
                EXPECT_EQ(w.Ask<game::SC_LibaoNumber>(game::CS_LibaoNumber{.Number = "WELCOME"}).Result, 2) << "used";
              }},
  };
}

// The third field is the preparation and the fourth the send, as the title's entry shows. Empty
// braces mean that nothing has to be prepared, and an entry may stop after its description.
WALK_QUIET(Player) {
  return {
      Quiet{"CS_ChangeSign",
            "changes the lord's signature",
            {},
            [](Walk& w) { w.Ask<game::SC_ChangeSign>(game::CS_ChangeSign{.Sign = "Hold the pass."}); }},
      Quiet{"CS_FunctionUnlock",
            "records a feature whose unlock the player has seen, one at a time as the guide reports them",
            {},
            [](Walk& w) { w.Post(game::CS_FunctionUnlock{.Ids = {1}}); }},
      Quiet{"CS_GangHonorList", "asks for the guild's honours"},
      Quiet{"CS_PlayerTitlePanel", "asks for the titles held"},
      Quiet{"CS_SearchNamePlayer",
            "looks a lord up by name",
            {},
            [](Walk& w) { w.Post(game::CS_SearchNamePlayer{.Name = w.Me().Data().Name}); }},
      Quiet{"CS_UsePlayerTitle", "wears a title held, or none", [](Walk& w) { w.Command("title 3"); },
            [](Walk& w) { w.Operate(game::CS_UsePlayerTitle{.Id = 3}); }, true},
      Quiet{"CS_getRedPointState",
            "asks for the badges",
            {},
            [](Walk& w) { w.Post(game::CS_getRedPointState{.RedPointType = {1, 2, 2001}}); }},
  };
}

// Here send returns whether the request got through, so true means that something was accepted
// which the client's windows would not have offered. Preparations grant what the request would
// cost, so that the rule under test decides the answer and not an empty purse.
WALK_UNTAPPED(Player) {
  return {
      Untapped{.request = "CS_QuestsAward",
               .what = "claims the second story quest before it is done, and a quest the lord does not have",
               .prepare = [](Walk& w) { w.Command("buildlv 1001 2"); },
               .send =
                   [](Walk& w) {
                     // The stand-in answers either with the quest as it stands: what it holds then tells.
                     w.Await(Quests().QuestsAward(kUnfinishedQuest));
                     w.Await(Quests().QuestsAward(999999));
                     w.Frame(2);
                     // The quest has to be in the list for its state to prove anything, hence the
                     // EXPECT: a missing quest would otherwise pass for a refused claim.
                     const auto early = Quests().GetQuestsById(kUnfinishedQuest);
                     EXPECT_TRUE(early) << "the second quest is listed";
                     const bool claimed = early && early->state == static_cast<int32_t>(game::QuestsState::Delivered);
                     // True if either claim worked: the early quest counts as delivered, or the
                     // unknown id has turned up in the list.
                     return claimed || Quests().GetQuestsById(999999);
                   }},
      Untapped{.request = "CS_QuestChapterAward",
               .what = "claims the first chapter's reward with its quests not yet done, which its window shows locked",
               .send = [](Walk& w) { return w.Await(Quests().GetChapterReward(kFirstChapter)); }},
      Untapped{.request = "CS_QuestChapterAward",
               .what = "claims the second chapter's reward while the first is open",
               .prepare = [](Walk& w) { w.Command("quests"); },
               .send = [](Walk& w) { return w.Await(Quests().GetChapterReward(Chapter(kFirstChapter).NextId)); }},
      Untapped{.request = "CS_HonorAward",
               .what = "claims the hall's honour at its last stage, far above the hall's level, and at a target it "
                       "does not have",
               .prepare = [](Walk& w) { w.Command("buildlv 1001 2"); },
               .send =
                   [](Walk& w) {
                     // The first answer is kept and joined only after the second call, so both
                     // claims are sent. With the first call on the left of ||, its success would
                     // skip the second.
                     const bool last = w.Await(Honours().HonorAward(kHallHonour, kHallLastStage));
                     // Target 3 lies just past the first stage at 2 and is no stage of its own, so
                     // it tests that a target has to match and not merely be near.
                     return w.Await(Honours().HonorAward(kHallHonour, kHallFirstStage + 1)) || last;
                   }},
      Untapped{.request = "CS_GangWzjx",
               .what = "hands the guild quest in with less wood than its window lists, which it shows short",
               .prepare =
                   [](Walk& w) {
                     InAStandInsGuild(w);
                     w.Command("grant 13:10000");
                     // Food is plentiful and wood is set to 100, so wood is the only thing short
                     // and a refusal cannot come from the food.
                     w.Command("set 14 100");
                   },
               .send = [](Walk& w) { return w.Await(Quests().GangDonateRecource(kGuildQuest)); }},
      Untapped{
          .request = "CS_GangJlxz",
          .what = "sends to the guild's hero quest a hero whom the lord does not have, whom its picker never lists",
          .prepare = InAStandInsGuild,
          .send = [](Walk& w) { return w.Await(Quests().GangHeroHelp(kGuildHeroQuest, 1)); }},
      Untapped{.request = "CS_GangWzjx",
               .what = "hands in a guild quest with no guild, whose window the lord cannot open",
               .prepare = [](Walk& w) { w.Command("grant 13:10000,14:10000"); },
               .send = [](Walk& w) { return w.Await(Quests().GangDonateRecource(kGuildQuest)); }},
      Untapped{.request = "CS_QuestsDaily",
               .what = "claims the daily score's second gear with the score at the first",
               .prepare = FirstDailyClaimed,
               .send = [](Walk& w) { return w.Await(Quests().QuestDailyAward(kSecondGear)); }},
      Untapped{.request = "CS_ChangeName",
               .what = "renames the lord to the name worn now, which the rename window does not send",
               .prepare = [](Walk& w) { w.Command("grant 10:1000"); },
               .send =
                   [](Walk& w) {
                     return w.Ask<game::SC_ChangeName>(game::CS_ChangeName{.NewName = w.Me().Data().Name}).Result == 1;
                   }},
      Untapped{
          .request = "CS_ChangeAvatar",
          .what = "changes to the look worn, which the look window answers itself without sending",
          .prepare = [](Walk& w) { w.Command("grant 10:1000"); },
          .send =
              [](Walk& w) {
                return w.Ask<game::SC_ChangeAvatar>(game::CS_ChangeAvatar{.Avatar = w.Me().Data().Avatar}).Result == 1;
              }},
      Untapped{.request = "CS_ChangeAvatar",
               .what = "changes to a look that the strip does not offer",
               .prepare = [](Walk& w) { w.Command("grant 10:1000"); },
               .send =
                   [](Walk& w) {
                     return w.Ask<game::SC_ChangeAvatar>(game::CS_ChangeAvatar{.Avatar = "NoSuchLook"}).Result == 1;
                   }},
      Untapped{.request = "CS_DailyReward",
               .what = "claims the free box of a VIP level above the lord's, which the VIP page shows locked",
               .send = [](Walk& w) { return w.Operate(game::CS_DailyReward{.Level = kNewRoleVip + 1}); }},
      Untapped{.request = "CS_BuyReward",
               .what = "buys the box of a VIP level above the lord's, which the VIP page shows locked",
               .prepare = [](Walk& w) { w.Command("grant 10:100000"); },
               .send = [](Walk& w) { return w.Operate(game::CS_BuyReward{.Level = kNewRoleVip + 1}); }},
      Untapped{.request = "CS_QuestsSuijiRef",
               .what = "redraws the random quests before the chapter that opens them",
               .prepare = [](Walk& w) { w.Command("grant 10:1000"); },
               .send = [](Walk& w) { return w.Operate(game::CS_QuestsSuijiRef{}); }},
      Untapped{.request = "CS_ChangeTalentGroup",
               .what = "switches to the second talent page below the level that opens it",
               .prepare = [](Walk& w) { w.Command("grant 10:1000"); },
               .send = [](Walk& w) { return w.Operate(game::CS_ChangeTalentGroup{.GroupId = kSecondPage}); }},
      Untapped{.request = "CS_LearnTalent",
               .what = "learns a talent that the tree shows locked behind another",
               .send =
                   [](Walk& w) {
                     // Without a locked talent the request would carry id 0 and be refused for
                     // another reason, so the row would pass without testing the lock.
                     EXPECT_NE(LockedTalent(), 0) << "the tree has a talent behind another";
                     return w.Operate(game::CS_LearnTalent{.GroupId = kFirstPage, .TalentId = LockedTalent()});
                   }},
      Untapped{.request = "CS_LearnMoreTalent",
               .what = "saves a batch with the first talent twice, for the page's one point",
               .send =
                   [](Walk& w) {
                     // Two learns need two points and the page has one. Each entry alone could be
                     // paid from the starting point, so the batch has to be counted as a whole.
                     return w.Operate(
                         game::CS_LearnMoreTalent{.GroupId = kFirstPage, .TalentId = {kFirstTalent, kFirstTalent}});
                   }},
      Untapped{
          .request = "CS_LearnMoreTalent",
          .what = "saves a batch on the first page with the second in use: the panel learns only on the page in use",
          .prepare =
              [](Walk& w) {
                // The level opens the second page and the grant covers the switch's price of 100
                // gold; both have to be in place before the switch is sent.
                w.Me().Data().PlayerLevel = kSecondPageLevel;
                w.Command("grant 10:1000");
                // If the switch failed, the first page would still be in use and the batch below
                // would be a proper learn, so the preparation insists on it.
                ASSERT_TRUE(w.Operate(game::CS_ChangeTalentGroup{.GroupId = kSecondPage}));
              },
          .send =
              [](Walk& w) {
                // The same batch succeeds in the walk's own row; only the page in use differs
                // here.
                return w.Operate(game::CS_LearnMoreTalent{.GroupId = kFirstPage, .TalentId = {kFirstTalent}});
              }},
      Untapped{.request = "CS_LearnMoreTalent",
               .what = "saves a batch with a talent that the tree shows locked",
               .send =
                   [](Walk& w) {
                     return w.Operate(game::CS_LearnMoreTalent{.GroupId = kFirstPage, .TalentId = {LockedTalent()}});
                   }},
      Untapped{.request = "CS_ResetTalent",
               .what = "resets the second page, which the lord does not have yet",
               .prepare = [](Walk& w) { w.Command("grant 10:1000"); },
               .send = [](Walk& w) { return w.Operate(game::CS_ResetTalent{.GroupId = kSecondPage}); }},
      Untapped{.request = "CS_UsePlayerTitle",
               .what = "wears a title that the lord does not hold",
               .send = [](Walk& w) { return w.Operate(game::CS_UsePlayerTitle{.Id = 3}); }},
      Untapped{.request = "CS_LibaoNumber",
               .what = "redeems a code that the sample does not have",
               .send =
                   [](Walk& w) {
                     // Codes report success as 0, unlike the name and look answers above, where 1
                     // is success.
                     return w.Ask<game::SC_LibaoNumber>(game::CS_LibaoNumber{.Number = "NOSUCHCODE"}).Result == 0;
                   }},
  };
}

// The list is empty: no player request is set aside here.
WALK_LEFT_OUT(Player) { return {}; }

// The heroes' requests: growth, skills and the tavern, as their windows send them.

#include <set>

#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/app/Global.h"
#include "config/heroes/Heroes.h"
#include "config/heroes/Muster.h"
#include "config/heroes/Recruiting.h"
#include "config/heroes/Skills.h"
#include "config/items/Items.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroTrainManager.h"
#include "items/drops/DropManager.h"
#include "network/GameDocument.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/heroes/Recruiting.h"
#include "sandbox/core/Tables.h"
#include "walk/RequestWalk.h"

namespace test::walk {
namespace {

// Builds three tables for the hero, skill and tavern requests: full rows that ready a role, name
// the goods that should change hands, send and check; quiet requests; and sends that the windows
// do not offer. The helpers work out the expected goods from the config rows and panel replies
// that the windows show, as maps of item to count with costs negative and gains positive. Replies
// needed by a later callback are kept in gDrawn, gDealt and gBound, so the prepare or send that
// fills one has to run before the shown, check or won that reads it.
constexpr int kFirstHero = 10027, kTome = 3003001, kTomes = 3, kBook = 3012001;

// Returns a copy, so it shows the hero as he was at the call; callers ask again after a request to
// see its effect. A role without the hero yields a default record instead of a null to guard
// against.
game::HeroInfoOne FirstHero(Walk& w) {
  const auto hero =
      w.Me().State<game::SC_HerosInfo>().Props.Find([](const auto& each) { return each->HeroId == kFirstHero; });
  return hero ? *hero : game::HeroInfoOne{};
}

// The price of the hero's next star as the star page reads its row.
std::string StarPrice(int star) {
  // The row of the present star holds the price of leaving it: a hero at star 0 pays the Star 0
  // row's Consume to reach star 1.
  for (const auto& row : game::TableLoader::Config().HeroUp()) {
    if (row->Id == kFirstHero && row->Star == star) return row->Consume;
  }
  // Empty text means that the table has no row for this star.
  return {};
}

// The price of the next level of the hero's own skill, as the skill page reads its present level's row.
std::string SkillPrice(Walk& w) {
  const auto hero = FirstHero(w);
  // Position 0 holds the hero's own skill; learnt skills sit in positions above 0, as the
  // CS_HeroLearnSkill check relies on.
  const auto main = hero.Skills.Find([](const auto& slot) { return slot->Pos == 0; });
  for (const auto& row : game::TableLoader::Config().SkillConifg()) {
    // A skill's row id stands for the skill at one level, so matching the id alone also picks the
    // level.
    if (main && row->Id == main->SkillId) return row->LvCost;
  }
  // Empty when the hero has no own skill as well as when its row is not found. The CS_SkillUpLevel
  // row asserts against this before it grants anything.
  return {};
}

// What raising the hero's own skill from its present level to `top` costs: each level's row price, summed.
std::string SkillPricesTo(Walk& w, int top) {
  const auto main = FirstHero(w).Skills.Find([](const auto& slot) { return slot->Pos == 0; });
  const auto& rows = game::TableLoader::Config().SkillConifg();
  // The present level's row is needed for its Groupid, which ties together the rows of one skill
  // across its levels.
  const auto now = main ? rows.Find([&](const auto& row) { return row->Id == main->SkillId; }) : nullptr;
  std::string cells;
  for (const auto& row : rows) {
    // The present level counts and the top does not, since each row prices the step out of its
    // level: from level 1 to a top of 4, rows 1, 2 and 3 are taken. Without a present row
    // everything is skipped and the result is empty.
    if (!now || row->Groupid != now->Groupid || row->Skilllevel < now->Skilllevel || row->Skilllevel >= top) continue;
    // A level with no price is left out so that the joined list gets no empty cell between commas.
    if (row->LvCost.empty()) continue;
    cells += (cells.empty() ? "" : ",") + row->LvCost;
  }
  return cells;
}

// What the reset window lists as coming back (its preview) and what it costs (the hero row's price).
Goods ResetShown(Walk& w) {
  // IsView 0 asks for the preview here, while the CS_HeroRsest row sends IsView 1 to reset for
  // real; swapping them would reset the hero while only reading the window.
  const auto view = w.Ask<game::SC_HeroRsestView>(game::CS_HeroRsest{.IsView = 0, .HeroId = kFirstHero});
  Goods goods;
  // Returns are added up per key, so an item listed twice is counted in full.
  for (const auto& item : view.Items) goods[item->Key] += static_cast<int64_t>(item->Value);
  for (const auto& row : game::TableLoader::Config().Hero()) {
    // The price comes in as negative counts beside the positive returns. An item on both sides
    // ends as one net figure: 500 back and 200 paid is 300.
    if (row->Id == kFirstHero) goods = goods + Cost(row->Rsest);
  }
  return goods;
}

// Sends a panel request on each call and so gives the stage of that moment, not a remembered one.
int Stage(Walk& w) { return w.Ask<game::SC_TiggerHeroPanel>(game::CS_TiggerHeroPanel{}).Id; }

// The stage's finishers as the rank window asks for them, and the reward of the role's own place in its table.
game::TiggerHeroFinish Finish(Walk& w) {
  const auto reply = w.Ask<game::SC_TiggerHeroFinishRank>(game::CS_TiggerHeroFinishRank{.Level = Stage(w)});
  // Only the first entry is read, as the request names a single stage. With no entries a default
  // record stands in.
  return reply.Rank.empty() ? game::TiggerHeroFinish{} : *reply.Rank[0];
}

// Combines two sources: the role's place comes from the live rank reply, the goods from the config
// row for that stage and place.
Goods RankReward(Walk& w) {
  const auto finish = Finish(w);
  // A negative Myrank means the role has no place, hence no reward.
  if (finish.Myrank < 0) return {};
  for (const auto& row : game::TableLoader::Config().TiggerHeroRankReward()) {
    // Myrank counts from 0 and the table's Rank from 1, so a role with Myrank 0 gets the row of
    // Rank 1. Dropping the + 1 would leave the first place without a match.
    if (row->Level == finish.Level && row->Rank == finish.Myrank + 1) return Gain(row->RankReward);
  }
  return {};
}

// The row id in the target table, and also the ConId that the claim sends, so the expected reward
// and the request speak of the same target.
constexpr int kRosterTarget = 103;

// The regulars' reward as their page lists it: the first row of its drop group.
Goods VisitReward(Walk&) {
  const auto rows = game::TableLoaderExtension::ToDropGroupDefine(game::TableLoader::GlobalConfig().VisitReward);
  // A missing group and an empty one both give no goods; the CS_GetVisitReward row expects a
  // non-empty result before it claims.
  return rows && !rows->empty() ? Gain((*rows)[0]->Items) : Goods{};
}

// A target's reward as the event window names it when it is claimed: its drop group's fixed items.
Goods TargetReward(Walk&) {
  Goods goods;
  for (const auto& row : game::TableLoader::Config().TiggerHeroTarget()) {
    if (row->Id != kRosterTarget) continue;
    for (const auto& item : game::GameDocument::Instance()->DropManager->GetFixedtems(row->Reward)) {
      // In a fixed item x is the item's id and y its count; repeated ids add up.
      goods[item.x] += item.y;
    }
  }
  return goods;
}

// Takes the table's front row as the first stage, or 0 for an empty table. CS_TiggerHeroReward
// claims this id while StageReward prices the panel's stage, so the two agree only while the role
// stands at the first stage.
int FirstStage() {
  const auto& rows = game::TableLoader::Config().TiggerHero();
  return rows.empty() ? 0 : rows.front()->Id;
}

// What claiming the stage pays, as the event window names it: the stage's drop and that of each target met and not yet
// claimed, their fixed items.
Goods StageReward(Walk& w) {
  // One reply supplies both the stage and the target states, so the sum is taken from a single
  // moment.
  const auto panel = w.Ask<game::SC_TiggerHeroPanel>(game::CS_TiggerHeroPanel{});
  // Turns a drop group into goods; the stage row and the target rows both name their reward as
  // such a group.
  const auto fixed = [](int32_t group) {
    Goods goods;
    for (const auto& item : game::GameDocument::Instance()->DropManager->GetFixedtems(group)) goods[item.x] += item.y;
    return goods;
  };
  Goods goods;
  for (const auto& row : game::TableLoader::Config().TiggerHero()) {
    if (row->Id == panel.Id) goods = goods + fixed(row->Reward);
  }
  for (const auto& target : panel.TargetInfo) {
    // State 1 is a target met and still unclaimed; any other state adds nothing. With two targets
    // in state 1 the result is the stage's drop plus two target drops.
    if (target->State != 1) continue;
    for (const auto& row : game::TableLoader::Config().TiggerHeroTarget()) {
      if (row->Id == target->Id) goods = goods + fixed(row->Reward);
    }
  }
  return goods;
}

// The slider's top on the level-up panel with tomes enough: the count that takes the first hero to the level cap.
int TomesToCap() {
  // Reads the hero from the game's own model, not from the role's received state as FirstHero
  // does, because the count is worked out by a method of that model.
  const auto hero = game::GameDocument::Instance()->HeroTrainManager->GetHeroById(kFirstHero);
  // With no hero the top is 0, and the level-up row then names and sends 0 tomes.
  if (!hero || !hero->dynamicData()) return 0;
  const auto tome = sandbox::FindRow(&game::ItemDefine::Id, kTome);
  // The tome's Data is text that holds its worth as a number; a missing row or unreadable text
  // counts as 0.
  const float worth = tome ? game::TryParseFloat(tome->Data).value_or(0.f) : 0.f;
  // Starts from the present level and the experience already gathered in it, so the answer changes
  // once tomes have been fed and has to be asked anew for each send.
  return hero->HeroUpLevelToTargetLevelNeedItemNum(hero->dynamicData()->Level, game::Hero::ToCanLevelUpMaxLevel(),
                                                   static_cast<float>(hero->GetCurrAttrVal(game::propKey::CurrExp)),
                                                   worth);
}

// Writes the goods as a grant command, for example "grant 5:2,7:1". Counts go in with their sign,
// so callers pass a Gain and not a Cost.
void Grant(Walk& w, const Goods& goods) {
  std::string line = "grant ";
  for (const auto& [item, count] : goods) line += std::to_string(item) + ":" + std::to_string(count) + ",";
  // Drops the comma left after the last pair. With empty goods it drops the space after the word
  // instead, and a bare "grant" is sent.
  line.pop_back();
  w.Command(line);
}

// ---- The rolled prizes: what the last reply named as won.

// The tavern's first card, drawn ten at a time for the count of its item that its ten-draw button names.
constexpr int32_t kFirstCard = 1, kTenDraws = 1;
// Filled by the send of CS_RollCard, then read by its check for the number of draws and by
// DrawnWon for what they brought.
game::SC_RollCard gDrawn;

// Returns the config's own row by reference. A table without the card throws, since the rows that
// use it have no price or item to go on.
const game::RollCardDefine& FirstCard() {
  for (const auto& row : game::TableLoader::Config().RollCard()) {
    if (row->Type == kFirstCard) return *row;
  }
  throw std::runtime_error("no first card");
}

// What a hero brings, as the windows name it: the hero when the role lacks him, else the shards of his row.
Goods HeroOrItsShards(int heroId, bool owned) {
  // Joined heroes are counted under one key whoever they are, so four who join add up to kHeroes
  // 4.
  if (!owned) return Goods{{kHeroes, 1}};
  const auto row = game::TableLoaderExtension::ToHeroDefine(heroId);
  // A hero without a config row brings no goods.
  return row ? Gain(row->VisitConvert) : Goods{};
}

// Each draw the reply names: an item and its count, a hero who joined, or a hero held who came as shards.
Goods DrawnWon(Walk&) {
  // A type other than these two falls to the shards branch below.
  constexpr int kItem = 0, kJoined = 1;
  Goods goods;
  for (const auto& reward : gDrawn.Reward) {
    if (reward->Type == kItem) {
      // Added rather than set, because ten draws can bring the same item more than once.
      goods[reward->RwId] += reward->RwNum;
    } else {
      // Here the reply says whether the hero joined. Asking Held after the draw would be of no
      // use, as a hero who has just joined is held by then.
      goods = goods + HeroOrItsShards(reward->RwId, reward->Type != kJoined);
    }
  }
  return goods;
}

// The muster's five heroes, as the slot roll dealt them.
game::SC_TiggerHeroRoll gDealt;

// Answers for the present moment: before the take it tells who will come as shards, after it the
// same question shows that the five arrived.
bool Held(int heroId) { return game::GameDocument::Instance()->HeroTrainManager->GetHeroById(heroId) != nullptr; }

// The muster dealt and taken, after which the tavern shows its cards.
void TakeTheMuster(Walk& w) {
  // The deal has to come before the take, which has nothing to hand over until then.
  w.Post(game::CS_TiggerHeroRoll{});
  w.Post(game::CS_GetAllTiggerHero{});
  // A failed ASSERT leaves only this function, not the prepare that called it, so the caller's
  // next commands still run.
  ASSERT_EQ(w.Me().Data().TiggerVisitState, game::muster::kTaken);
}

// The five dealt, and the first of them already the role's, as the take's question then names his shards.
void DealtWithOneHeld(Walk& w) {
  // The deal is kept because its five ids are needed twice: to name the expected goods and to
  // check who is held afterwards.
  gDealt = w.Ask<game::SC_TiggerHeroRoll>(game::CS_TiggerHeroRoll{});
  // Also guards the index into the first card just below.
  ASSERT_EQ(gDealt.Show.size(), 5u);
  // This can only follow the deal, since the deal decides which hero is to be the held one.
  w.Command(fmt::format("hero {}", gDealt.Show[0]->HeroId));
  w.Frame(2);
}

// What the take's question names: each hero of the five who joins, and the shards of each the role holds.
Goods TakeShown(Walk&) {
  Goods goods;
  // Right only before the take, when Held still tells newcomers from heroes already there. With
  // one of the five held, the result is kHeroes 4 plus that hero's shards.
  for (const auto& card : gDealt.Show) goods = goods + HeroOrItsShards(card->HeroId, Held(card->HeroId));
  return goods;
}

// The binding panel's two books, of two skills of the same grade, and what the reply named as made.
constexpr int kSecondBook = 3012002;
// Filled by the send of CS_HeroSkillUp; its Result and ItemId feed both the check and the won
// goods of that row.
game::SC_HeroSkillUp gBound;

// Requests name a stack by its own id, not by the item's model, and that id is known only once the
// item has been granted. Stacks with a count of 0 are passed over, and 0 is returned when none is
// left.
int64_t BookStack(Walk& w, int model) {
  const auto stack = w.Me().Stacks().Find([&](const auto& each) { return each->ModelId == model && each->Count > 0; });
  return stack ? stack->Id : 0;
}

// The quality of the skill that a book teaches.
int32_t BookQuality(int model) {
  const auto book = game::TableLoaderExtension::ToItemDefine(model);
  // A book's Data is the id of the skill it teaches, as text. Text that is no number gives skill
  // 0.
  const int32_t skill = book ? game::TryParseInt(book->Data).value_or(0) : 0;
  for (const auto& row : game::TableLoader::Config().SkillConifg()) {
    if (row->Id == skill) return row->Quality;
  }
  // Zero means that no skill was found for the item; the binding check uses this to tell a skill
  // book from anything else.
  return 0;
}

// The outcomes that the panel names a chance for, for the two books: 1 a lesser book, 2 one of the same grade, 3 a
// finer one.
std::set<int> NamedOutcomes(int first, int second) {
  std::set<int> named;
  for (const auto& row : game::TableLoader::Config().SkillEvolve()) {
    // The pair is compared in order, the first book with QualityOne and the second with
    // QualityTwo; a row with the two qualities the other way round does not match.
    if (row->QualityOne != BookQuality(first) || row->QualityTwo != BookQuality(second)) continue;
    for (const std::string& pair : game::Split(row->Rate, ',')) {
      const auto parts = game::Split(pair, ':');
      // Keeps outcomes with a chance above zero and skips malformed pairs: a Rate of
      // "1:0,2:80,3:20" gives 2 and 3.
      if (parts.size() == 2 && game::ParseInt(parts[1]) > 0) named.insert(game::ParseInt(parts[0]));
    }
  }
  return named;
}

}  // namespace
}  // namespace test::walk

using namespace test::walk;

// The callbacks work out prices and stack ids when they are called, so a second send sees the next
// star's or level's price and not the first one's. Where a request can be sent again, prepare
// grants more than one send uses, so that a refusal is not merely a lack of goods. Only the two
// rows with rolled results, CS_RollCard and CS_HeroSkillUp, give a won, as their gains are known
// from the reply alone.
WALK_ROWS(Heroes) {
  return {
      Row{.request = "CS_HeroUpLv",
          .what = "feeds the first hero three of its six tomes from the level-up panel, whose slider names the count; "
                  "then the slider's top, the tomes that take it to the lord's cap",
          .prepare = [](Walk& w) { w.Command("grant 3003001:6"); },
          .shown = [](Walk&) { return Goods{{kTome, -std::min(kTomes, TomesToCap())}}; },
          .send =
              [](Walk& w) {
                // Looked up at the time of sending, as the stack's id comes into being with the
                // grant.
                const auto stack =
                    w.Me().Stacks().Find([](const auto& each) { return each->ModelId == kTome && each->Count > 0; });
                // The count is the same expression as in shown, so the two must change together.
                // With a top of 5 it feeds 3; should the top then be 2, the next send feeds 2.
                w.Operate(game::CS_HeroUpLv{
                    .HeroId = kFirstHero, .ItemId = stack ? stack->Id : 0, .ItemNum = std::min(kTomes, TomesToCap())});
              },
          .again = Again::Differs,
          .check =
              [](Walk& w) {
                EXPECT_TRUE(w.Replied());
                EXPECT_GT(FirstHero(w).Level, 1) << "three tomes raise the hero a level at least";
              }},
      Row{.request = "CS_HeroUpStar",
          .what = "raises the first hero a star for the price its star page lists, then the next for the next star's",
          .prepare =
              [](Walk& w) { Grant(w, Gain(StarPrice(FirstHero(w).Star) + "," + StarPrice(FirstHero(w).Star + 1))); },
          .shown = [](Walk& w) { return Cost(StarPrice(FirstHero(w).Star)); },
          .send = [](Walk& w) { w.Operate(game::CS_HeroUpStar{.HeroId = kFirstHero}); },
          .again = Again::Differs,
          .check =
              [](Walk& w) {
                EXPECT_TRUE(w.Replied());
                // One raise from star 0, which is also the star whose row gave the price.
                EXPECT_EQ(FirstHero(w).Star, 1);
              }},
      Row{.request = "CS_HeroLearnSkill",
          .what = "teaches a one-star hero the skill of a book from the skill page, into its open passive slot",
          .prepare =
              [](Walk& w) {
                // The arguments are the hero, his level and his star; the star is what opens the
                // passive slot for the book.
                w.Command("herogrow 10027 1 1");
                // Two books, so that the second send still has one to offer and is refused because
                // the skill is known, not because the bag is empty.
                w.Command("grant 3012001:2");
              },
          .shown = [](Walk&) { return Goods{{kBook, -1}}; },
          .send =
              [](Walk& w) {
                const auto stack =
                    w.Me().Stacks().Find([](const auto& each) { return each->ModelId == kBook && each->Count > 0; });
                w.Operate(game::CS_HeroLearnSkill{.HeroId = kFirstHero, .ItemId = stack ? stack->Id : 0});
              },
          .again = Again::Refused,
          .check =
              [](Walk& w) {
                EXPECT_TRUE(w.Replied());
                const auto hero = FirstHero(w);
                // Position 0 is left out, so the hero's own skill cannot satisfy the check; 22001
                // is the skill that the granted book teaches.
                EXPECT_TRUE(hero.Skills.Find([](const auto& slot) { return slot->Pos > 0 && slot->SkillId == 22001; }))
                    << "the book's skill is learnt; the same book again is refused";
              }},
      Row{.request = "CS_SkillUpLevel",
          .what = "raises a level-12 hero's own skill a level for its row's price, then the next for the next",
          .prepare =
              [](Walk& w) {
                // The own skill cannot pass the hero's level, so he is grown first to leave room
                // for more than one raise.
                w.Command("herogrow 10027 12");
                ASSERT_FALSE(SkillPrice(w).empty()) << "the skill's level has a price";
                // Grants the present level's price three times over, which leaves goods in hand
                // for the next raise after the first is paid.
                Grant(w, Gain(SkillPrice(w)) + Gain(SkillPrice(w)) + Gain(SkillPrice(w)));
              },
          .shown = [](Walk& w) { return Cost(SkillPrice(w)); },
          .send = [](Walk& w) { w.Ask<game::SC_SkillUpLevel>(game::CS_SkillUpLevel{.HeroId = kFirstHero}); },
          .again = Again::Differs,
          .check = [](Walk& w) { EXPECT_TRUE(w.Replied()); }},
      Row{.request = "CS_SkillUpLevelOneKey",
          .what = "raises a level-4 hero's own skill to level 4 at once, for the three levels' prices; at the hero's "
                  "level it is refused",
          .prepare =
              [](Walk& w) {
                // With the skill still at level 1, level 4 makes the prices of levels 1, 2 and 3
                // due.
                w.Command("herogrow 10027 4");
                ASSERT_FALSE(SkillPricesTo(w, 4).empty());
                // One more level's price is granted on top, so goods remain after the raise and a
                // further send meets the hero's level as its limit.
                Grant(w, Gain(SkillPricesTo(w, 4)) + Gain(SkillPrice(w)));
              },
          .shown = [](Walk& w) { return Cost(SkillPricesTo(w, 4)); },
          .send =
              [](Walk& w) { w.Ask<game::SC_SkillUpLevelOneKey>(game::CS_SkillUpLevelOneKey{.HeroId = kFirstHero}); },
          .check = [](Walk& w) { EXPECT_TRUE(w.Replied()); }},
      Row{.request = "CS_RollCard",
          .what = "draws the tavern's first card ten times for the items its ten-draw button names: each item, hero "
                  "and hero's shards that the reply names arrives, and nothing else; again while the items last",
          .prepare =
              [](Walk& w) {
                // Has to come first: until the muster is taken the tavern shows it in place of the
                // cards.
                TakeTheMuster(w);
                // Two ten-draw prices, one for the first send and one for the repeat. VisitTen is
                // already written as the command expects, so it is joined as text without Grant.
                w.Command("grant " + FirstCard().VisitTen + "," + FirstCard().VisitTen);
              },
          .shown = [](Walk&) { return Cost(FirstCard().VisitTen); },
          .send =
              [](Walk& w) {
                gDrawn = w.Ask<game::SC_RollCard>(game::CS_RollCard{.Type = kFirstCard, .Ten = kTenDraws});
              },
          .again = Again::Repeats,
          .check =
              [](Walk&) {
                // The price is a negative count, so a ten-draw price of 10 items reads as -10 and
                // calls for 10 rewards. Only the first entry is read, which takes the price to be
                // of a single item.
                EXPECT_EQ(gDrawn.Reward.size(), static_cast<size_t>(-Cost(FirstCard().VisitTen).begin()->second))
                    << "a draw for each item paid";
              },
          .won = DrawnWon},
      Row{.request = "CS_GetAllTiggerHero",
          .what = "takes the muster's five heroes dealt, one of them held: the four join and the held one comes as "
                  "the shards its question names; taken, the five are not taken again",
          .prepare = DealtWithOneHeld,
          .shown = TakeShown,
          .send = [](Walk& w) { w.Operate(game::CS_GetAllTiggerHero{}); },
          .check =
              [](Walk&) {
                for (const auto& card : gDealt.Show) EXPECT_TRUE(Held(card->HeroId)) << "hero " << card->HeroId;
              }},
      Row{.request = "CS_HeroSkillUp",
          .what = "binds two books of the same grade on the binding panel: both are taken, and the book that the "
                  "reply names arrives, of a grade whose chance the panel names",
          .prepare = [](Walk& w) { w.Command(fmt::format("grant {}:1,{}:1", kBook, kSecondBook)); },
          .shown = [](Walk&) { return Goods{{kBook, -1}, {kSecondBook, -1}}; },
          .send =
              [](Walk& w) {
                // Both ids are those of stacks in the bag, not models.
                gBound = w.Ask<game::SC_HeroSkillUp>(
                    game::CS_HeroSkillUp{.ItemId1 = BookStack(w, kBook), .ItemId2 = BookStack(w, kSecondBook)});
              },
          .check =
              [](Walk&) {
                // Stops the check here if nothing was made, since the lines below read the made
                // book.
                ASSERT_EQ(gBound.Result, 1);
                const int32_t grade = std::max(BookQuality(kBook), BookQuality(kSecondBook));
                // Unlike the ids in the request, the reply's ItemId is used as an item model and
                // can be looked up directly.
                const int32_t made = BookQuality(static_cast<int>(gBound.ItemId));
                ASSERT_GT(made, 0) << "the book made teaches a skill";
                // Uses the outcome numbers of NamedOutcomes: from two books of quality 3, a book
                // of 2 is outcome 1, another of 3 is outcome 2 and one of 4 is outcome 3.
                const int outcome = made < grade ? 1 : made == grade ? 2 : 3;
                EXPECT_TRUE(NamedOutcomes(kBook, kSecondBook).contains(outcome))
                    << "a book of quality " << made << " from two of " << grade;
              },
          .won = [](Walk&) { return gBound.Result == 1 ? Goods{{static_cast<int>(gBound.ItemId), 1}} : Goods{}; }},
      Row{.request = "CS_TiggerHeroConReward",
          .what =
              "claims the hero event's roster target, met with every hero of the table, from the event window, once",
          .prepare =
              [](Walk& w) {
                // Brings in the heroes that the roster target asks for; the untapped row without
                // this command claims the same target unmet.
                w.Command("autoteam 1");
                // An empty reward would leave the row with no goods to look for, so it is caught
                // here, before the claim.
                EXPECT_FALSE(TargetReward(w).empty());
              },
          .shown = TargetReward,
          .send = [](Walk& w) { w.Operate(game::CS_TiggerHeroConReward{.ConId = kRosterTarget}); },
          .check = [](Walk& w) { EXPECT_TRUE(w.Replied()); }},
      Row{.request = "CS_TiggerHeroReward",
          .what = "claims the hero event's first stage with its targets met (every hero, the muster's five, the lord's "
                  "level) from the event window, for the stage's drop and those of the targets met; once",
          .prepare =
              [](Walk& w) {
                // These commands and the two posts below meet the stage's targets, and StageReward
                // counts only targets already met, so they must all come before it is read.
                w.Command("autoteam 1");
                w.Command("grant 17:5000");
                w.Post(game::CS_TiggerHeroRoll{});
                w.Post(game::CS_GetAllTiggerHero{});
                EXPECT_FALSE(StageReward(w).empty());
              },
          .shown = StageReward,
          .send = [](Walk& w) { w.Operate(game::CS_TiggerHeroReward{.Id = FirstStage()}); },
          .check = [](Walk& w) { EXPECT_TRUE(w.Replied()); }},
      Row{.request = "CS_GetVisitReward",
          .what = "claims the regulars' reward after ten draws, for what the regulars' page lists, once",
          .prepare =
              [](Walk& w) {
                // Sets the visit state directly in the role's data, so no heroes are dealt or
                // taken here, unlike in TakeTheMuster.
                w.Me().Data().TiggerVisitState = 2;
                w.Command("grant 150:10");
                // The ten draws are what the reward waits for; the untapped row that skips them
                // claims too early.
                w.Post(game::CS_RollCard{.Type = 1, .Ten = 1});
                EXPECT_FALSE(VisitReward(w).empty());
              },
          .shown = VisitReward,
          .send =
              [](Walk& w) {
                // A positive Result is required in the first round only, as the reward is given
                // once. The request stands on the left of the || so that it is sent in later
                // rounds too; the other way round it would be skipped.
                EXPECT_TRUE(w.Ask<game::SC_GetVisitReward>(game::CS_GetVisitReward{}).Result || w.Round() > 1);
              },
          .check = [](Walk& w) { EXPECT_TRUE(w.Replied()); }},
      Row{.request = "CS_TiggerHeroRankReward",
          .what = "claims the reward of the role's place among the stage's finishers from the rank window, once",
          .prepare =
              [](Walk& w) {
                // Gives the role its place among the finishers, without which RankReward is empty.
                w.Command("tiggerfinish");
                EXPECT_FALSE(RankReward(w).empty()) << "the role's place has a reward";
              },
          .shown = RankReward,
          .send = [](Walk& w) { w.Operate(game::CS_TiggerHeroRankReward{.Level = Stage(w)}); },
          .check =
              [](Walk& w) {
                EXPECT_TRUE(w.Replied());
                // Finish asks the server again, so this sees the state after the claim; a Reward
                // of 2 marks it as taken.
                EXPECT_EQ(Finish(w).Reward, 2) << "the rank window shows the reward taken";
              }},
      Row{.request = "CS_HeroRsest",
          .what = "resets a level-12 two-star hero, for the price and with the returns that the reset window lists; "
                  "the hero reset has nothing to give back",
          .prepare =
              [](Walk& w) {
                // Level 12 and star 2, so that both the tomes and the star prices have something
                // to return.
                w.Command("herogrow 10027 12 2");
                // Three entries at least: the tomes, what the stars cost, and the gold paid, which
                // is in the map as a negative count.
                EXPECT_GE(ResetShown(w).size(), 3u) << "tomes and the stars' price come back, for gold";
              },
          .shown = ResetShown,
          .send = [](Walk& w) { w.Operate(game::CS_HeroRsest{.IsView = 1, .HeroId = kFirstHero}); },
          .again = Again::Refused,
          .check =
              [](Walk& w) {
                EXPECT_TRUE(w.Replied());
                EXPECT_EQ(FirstHero(w).Level, 1);
                // Both level and star have to fall back, as a reset that kept either would still
                // have given its price back.
                EXPECT_EQ(FirstHero(w).Star, 0);
              }},
  };
}

// These carry a name and a description and state no goods. CS_TiggerHeroFinishRank alone brings
// its own send, because the request needs the present stage, which Finish looks up first; the
// empty braces before it only hold the place of the field between.
WALK_QUIET(Heroes) {
  return {
      Quiet{"CS_RollCardInfo", "asks for the tavern's cards"},
      Quiet{"CS_GetVisitRewardPanel", "asks for the regulars' reward"},
      Quiet{"CS_TiggerHeroPanel", "asks for the hero event's stage"},
      Quiet{"CS_TiggerHeroRoll",
            "deals the muster's five heroes face up, which costs nothing; they come with the take"},
      Quiet{"CS_GetTiggerHeroVisitPanle", "asks for the slot roll's heroes"},
      Quiet{"CS_TiggerHeroFinishRank",
            "asks for the present stage's finishers and the role's place, as the rank window opens",
            {},
            [](Walk& w) { Finish(w); }},
  };
}

// Each send returns a bool, either what Operate gives or a test on a field of the reply. Where
// there is a prepare, it supplies the other things that the request needs, so that the one
// condition named in the text decides the answer.
WALK_UNTAPPED(Heroes) {
  // The lambdas below capture this by value, because they are returned in the table and called
  // after this function has ended; a reference to the local would dangle.
  const auto tomeStack = [](Walk& w) {
    const auto stack = w.Me().Stacks().Find([](const auto& each) { return each->ModelId == kTome && each->Count > 0; });
    return stack ? stack->Id : 0;
  };
  return {
      Untapped{.request = "CS_RollCard",
               .what = "draws ten of the first card with fewer of its items than its ten-draw button names",
               .prepare =
                   [](Walk& w) {
                     TakeTheMuster(w);
                     // Set rather than granted, so the count is exactly 9 whatever the role held
                     // before, one short of ten.
                     w.Command(fmt::format("set {} 9", FirstCard().Item));
                   },
               .send =
                   [](Walk& w) {
                     return w.Ask<game::SC_RollCard>(game::CS_RollCard{.Type = kFirstCard, .Ten = kTenDraws}).Result ==
                            2;
                   }},
      Untapped{.request = "CS_RollCard",
               .what = "draws a card that the tavern does not have",
               .prepare =
                   [](Walk& w) {
                     TakeTheMuster(w);
                     // Items are plentiful and the muster is taken, which leaves the unknown card
                     // type as the only thing amiss.
                     w.Command("grant 150:20,10:10000");
                   },
               .send =
                   [](Walk& w) {
                     return w.Ask<game::SC_RollCard>(game::CS_RollCard{.Type = 99, .Ten = kTenDraws}).Result == 2;
                   }},
      Untapped{.request = "CS_RollCard",
               .what = "draws the first card before the muster is taken, while the tavern shows the muster instead",
               .prepare =
                   [](Walk& w) {
                     // Dealt but on purpose not taken; the full price is granted next, so a
                     // shortage of items cannot be what decides.
                     w.Post(game::CS_TiggerHeroRoll{});
                     w.Command("grant " + FirstCard().VisitTen);
                   },
               .send =
                   [](Walk& w) {
                     return w.Ask<game::SC_RollCard>(game::CS_RollCard{.Type = kFirstCard, .Ten = kTenDraws}).Result ==
                            2;
                   }},
      Untapped{.request = "CS_GetAllTiggerHero",
               .what = "takes the muster's heroes before any are dealt, which the window offers only after the deal",
               .send = [](Walk& w) { return w.Operate(game::CS_GetAllTiggerHero{}); }},
      Untapped{
          .request = "CS_HeroSkillUp",
          .what = "binds the same book twice, which the panel's second pick of a book takes back",
          .prepare = [](Walk& w) { w.Command(fmt::format("grant {}:2", kBook)); },
          .send =
              [](Walk& w) {
                // Two books were granted, yet one stack id is sent in both places: the case is the
                // same pick twice, not a missing second book.
                const int64_t book = BookStack(w, kBook);
                return w.Ask<game::SC_HeroSkillUp>(game::CS_HeroSkillUp{.ItemId1 = book, .ItemId2 = book}).Result == 1;
              }},
      Untapped{.request = "CS_HeroSkillUp",
               .what = "binds a book with one that the bag does not hold",
               .prepare = [](Walk& w) { w.Command(fmt::format("grant {}:1", kBook)); },
               .send =
                   [](Walk& w) {
                     const int64_t book = BookStack(w, kBook);
                     // The second id is made by moving well away from the real one, so that only
                     // the first names a book in the bag.
                     return w.Ask<game::SC_HeroSkillUp>(game::CS_HeroSkillUp{.ItemId1 = book, .ItemId2 = book + 1000})
                                .Result == 1;
                   }},
      Untapped{.request = "CS_HeroUpLv",
               .what = "feeds a hero that the lord does not have",
               .prepare = [](Walk& w) { w.Command("grant 3003001:6"); },
               .send =
                   [tomeStack](Walk& w) {
                     // The stack is real and holds enough, so only the hero is wrong.
                     return w.Operate(game::CS_HeroUpLv{.HeroId = 99999, .ItemId = tomeStack(w), .ItemNum = 1});
                   }},
      Untapped{.request = "CS_HeroUpLv",
               .what = "feeds more tomes than the stack holds",
               .prepare = [](Walk& w) { w.Command("grant 3003001:2"); },
               .send =
                   [tomeStack](Walk& w) {
                     // One more than the two just granted.
                     return w.Operate(game::CS_HeroUpLv{.HeroId = kFirstHero, .ItemId = tomeStack(w), .ItemNum = 3});
                   }},
      Untapped{.request = "CS_HeroUpLv",
               .what = "feeds one tome more than the slider's top, the count that takes the hero to the lord's cap",
               .prepare = [](Walk& w) { w.Command("grant 3003001:500"); },
               .send =
                   [tomeStack](Walk& w) {
                     // The 500 tomes are there so that the level cap and not the stack is the
                     // limit: with a top of 40 this sends 41.
                     return w.Operate(
                         game::CS_HeroUpLv{.HeroId = kFirstHero, .ItemId = tomeStack(w), .ItemNum = TomesToCap() + 1});
                   }},
      Untapped{.request = "CS_HeroUpStar",
               .what = "raises a star of a hero that the lord does not have",
               .prepare = [](Walk& w) { Grant(w, Gain(StarPrice(FirstHero(w).Star))); },
               .send = [](Walk& w) { return w.Operate(game::CS_HeroUpStar{.HeroId = 99999}); }},
      Untapped{
          .request = "CS_HeroLearnSkill",
          .what = "teaches a book that the bag does not hold",
          .prepare = [](Walk& w) { w.Command("herogrow 10027 1 1"); },
          .send = [](Walk& w) { return w.Operate(game::CS_HeroLearnSkill{.HeroId = kFirstHero, .ItemId = 987654}); }},
      Untapped{.request = "CS_HeroLearnSkill",
               .what = "teaches a tome, which is no skill book",
               .prepare =
                   [](Walk& w) {
                     // The star opens the passive slot, so the tome is turned down for being no
                     // book and not for want of a slot.
                     w.Command("herogrow 10027 1 1");
                     w.Command("grant 3003001:1");
                   },
               .send =
                   [tomeStack](Walk& w) {
                     return w.Operate(game::CS_HeroLearnSkill{.HeroId = kFirstHero, .ItemId = tomeStack(w)});
                   }},
      Untapped{.request = "CS_SkillUpLevel",
               .what = "raises the own skill of a level-1 hero, whose skill stands at the hero's level",
               .prepare = [](Walk& w) { Grant(w, Gain(SkillPrice(w))); },
               .send =
                   [](Walk& w) {
                     // The price has been granted, so what stands in the way is the skill already
                     // being at the hero's level.
                     return w.Ask<game::SC_SkillUpLevel>(game::CS_SkillUpLevel{.HeroId = kFirstHero}).Success;
                   }},
      Untapped{.request = "CS_SkillUpLevelOneKey",
               .what = "raises the own skill of a hero that the lord does not have",
               .prepare = [](Walk& w) { Grant(w, Gain(SkillPrice(w))); },
               .send =
                   [](Walk& w) {
                     // The goods granted are the first hero's price, while the request names a
                     // hero whom the role lacks.
                     return w.Ask<game::SC_SkillUpLevelOneKey>(game::CS_SkillUpLevelOneKey{.HeroId = 99999}).Success;
                   }},
      Untapped{.request = "CS_HeroRsest",
               .what = "resets a hero that the lord does not have",
               .send = [](Walk& w) { return w.Operate(game::CS_HeroRsest{.IsView = 1, .HeroId = 99999}); }},
      Untapped{.request = "CS_TiggerHeroConReward",
               .what = "claims the roster target before it is met, its button greyed",
               .send = [](Walk& w) { return w.Operate(game::CS_TiggerHeroConReward{.ConId = kRosterTarget}); }},
      Untapped{.request = "CS_TiggerHeroConReward",
               .what = "claims a target that the event window does not list",
               .prepare = [](Walk& w) { w.Command("autoteam 1"); },
               .send = [](Walk& w) { return w.Operate(game::CS_TiggerHeroConReward{.ConId = 99999}); }},
      Untapped{.request = "CS_TiggerHeroReward",
               .what = "claims the present stage with its targets unmet",
               .send = [](Walk& w) { return w.Operate(game::CS_TiggerHeroReward{.Id = FirstStage()}); }},
      Untapped{.request = "CS_GetVisitReward",
               .what = "claims the regulars' reward before the draws it needs",
               .send = [](Walk& w) { return w.Ask<game::SC_GetVisitReward>(game::CS_GetVisitReward{}).Result; }},
      Untapped{.request = "CS_TiggerHeroRankReward",
               .what = "claims the reward of a stage's place that the role has not finished",
               .send = [](Walk& w) { return w.Operate(game::CS_TiggerHeroRankReward{.Level = Stage(w)}); }},
  };
}

// The arena and the ladder, as their windows send them.

#include <regex>

#include "config/app/Global.h"
#include "config/items/Items.h"
#include "config/pve/Challenge.h"
#include "config/store/TableLoader.h"
#include "engine/text/Text.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroTrainManager.h"
#include "network/GameDocument.h"
#include "protocol/army/Armies.h"
#include "protocol/pve/Arena.h"
#include "protocol/pve/Challenge.h"
#include "pve/arena/PvpWindow.h"
#include "sandbox/core/Tables.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/localisation/LanguageManager.h"
#include "walk/RequestWalk.h"

namespace test::walk {
namespace {

// Drives the arena and ladder requests one by one and states, for the requests that change the
// lord's goods, what those goods should gain or lose. The helpers on top build teams, fight
// battles and read prices, either from the config tables or from the arena window's own text.
// Three lists then use them: rows that pair a request with the goods it should move, quiet
// requests that move none, and untapped ones that send what the windows would not offer. In a row,
// the prepare step brings about the state the request needs, the shown step works out the goods
// and the send step issues the request. Teams are built anew for each request.
constexpr int kSwordsmen = 1001, kFirstStage = 1, kTipStage = 5, kFirstBox = 1, kSecondDifficultyStage = 1001;
// Two different heroes are needed because the ladder's team has two groups. The untapped rows also
// use the second one to put a single hero at the head of both.
constexpr int kIdleHero = 10054, kThirdHero = 10072;

// How many soldiers the hero leads at most, as the drill ground reads the hero's record.
int Leads(int hero) {
  // A hero that the lord does not hold, or one without dynamic data, leads 0 soldiers instead of
  // stopping the walk. A caller that needs a filled group for such a hero must therefore give the
  // number itself.
  const auto held = game::GameDocument::Instance()->HeroTrainManager->GetHeroById(hero);
  return held && held->dynamicData() ? held->dynamicData()->Troop : 0;
}
// What every battle gives the lord, as its report's row reads it.
constexpr int kBattleExperience = 120;

// The expected prices and rewards come from the config rows, so a changed table changes the
// expectation with it and no amount has to be repeated here.
const game::GlobalConfigDefine& Global() { return game::TableLoader::GlobalConfig(); }
// Looks in the stage table only. The id 1001 means the second difficulty's first stage here, while
// the same number in a group's SoldId means the swordsmen.
const game::ChallengeHeroDefine& Stage(int id) { return sandbox::RowById<game::ChallengeHeroDefine>(id); }

// The certain items of a drop group, as a reward list shows them.
Goods FixedDrop(int group) {
  // An item that occurs twice in the group is summed, not overwritten: pairs (7, 2) and (7, 3) end
  // up as 5 of item 7.
  Goods goods;
  for (const auto& pair : game::UIUtils::ToFixedDropItemsList(group)) goods[pair.x] += pair.y;
  return goods;
}

// The price under the arena's buy button, "Costs 20 Gold", as the window reads it, with the item found by its name.
Goods BuyPriceInTheArenaWindow(Walk& w) {
  constexpr std::string_view kButton = "MainCityWindow/Right/arena/button/icon";
  // The button must be both visible and ready to take a tap before the tap is sent. The wait is
  // bounded at 20 seconds so that a button that never appears cannot hang the walk.
  w.RunUntil([&] { return w.IsShown(kButton) && w.CanTap(kButton); }, 20s);
  w.Tap(kButton);
  // The window is looked up only after a few frames have run since the tap, which gives it time to
  // open.
  w.Frame(3);
  const auto arena = game::UIManager::Instance().FindWindow<game::PvpWindow>();
  if (!arena) {
    // ADD_FAILURE records the failure and lets the function go on to return empty goods. A fatal
    // gtest assertion would not compile here, because it returns nothing and this function returns
    // Goods.
    ADD_FAILURE() << "the arena did not open";
    return {};
  }
  // The text is copied before the window is finished, since the label belongs to the window. The
  // copy must also outlive the match below, which only points into it.
  const std::string words = arena->buyCost->PlainText();
  arena->FinishWindow();
  w.Frame(2);
  std::smatch match;
  // The whole text has to match, so any other wording fails and is quoted in the message. For
  // "Costs 20 Gold" the first group is "20" and the second is "Gold"; the second takes everything
  // after the number, so names with spaces work too.
  if (!std::regex_match(words, match, std::regex(R"(Costs (\d+) (.+))"))) {
    ADD_FAILURE() << "the arena's price reads \"" << words << "\"";
    return {};
  }
  for (const auto& item : sandbox::Rows<game::ItemDefine>()) {
    // The label gives a name, not an id, so each item's localised name is compared with it and the
    // first equal one wins. The amount is negated because a price is a loss: "Costs 20 Gold"
    // becomes -20 of the item called Gold.
    if (game::ToLanguage(item->NameId) == match[2].str()) return {{item->Id, -std::stoll(match[1].str())}};
  }
  ADD_FAILURE() << "no item is called " << match[2].str();
  return {};
}

// It takes just the walk, so the rows below can name it directly as their prepare step.
void AddSoldiers(Walk& w) { w.Command("addsold 1000"); }

// A team that the drill ground forms for one fight: an idle hero of the lord's at the head of a hundred swordsmen.
engine::Ptr<game::ArmyInfoOne> OneFightTeam(int hero = kIdleHero, int soldiers = 100) {
  // Each call makes a new army with a new group, so a caller may change positions, powers or the
  // list itself without touching another row's team.
  return engine::New<game::ArmyInfoOne>(
      game::ArmyInfoOne{.ArmyInfo = {engine::New<game::GroupInfo>(
                            game::GroupInfo{.Pos = 2003, .HeroId = hero, .SoldId = kSwordsmen, .SoldNum = soldiers})}});
}

// Attacks the arena's first challenger with that team; whether the stand-in took it.
bool Attack(Walk& w, engine::Ptr<game::ArmyInfoOne> army) {
  // The challenger's id is not fixed, so the panel is asked for it right before each attack. With
  // no challengers listed nothing is sent, and the attack counts as not taken.
  const auto panel = w.Ask<game::SC_OpenPvpPanel>(game::CS_OpenPvpPanel{});
  if (panel.Targets.empty()) return false;
  // The answer is kept until after the battle has been watched, because the caller wants to know
  // whether the attack was accepted, not how the fight ended.
  const bool taken = w.Operate(game::CS_PvpStart{.ArmyInfo = std::move(army), .Id = panel.Targets[0]->Id});
  w.WatchTheBattle();
  return taken;
}

// Drops the answer, for the steps that only need the attack to have been sent.
void AttackTheFirstChallenger(Walk& w) { Attack(w, OneFightTeam()); }

// The ladder's team of two of the lord's idle heroes, each at the head of as many swordsmen as it leads.
engine::List<engine::Ptr<game::ChallengeArmy>> LadderTeam(int firstHero = kIdleHero) {
  // The two groups stand three positions apart: by default hero 10054 at 2003 and hero 10072 at
  // 2006. Passing the third hero as the first yields the same hero in both groups, which one
  // untapped row relies on.
  engine::List<engine::Ptr<game::ChallengeArmy>> army;
  int pos = 2003;
  for (const int hero : {firstHero, kThirdHero}) {
    // The number of soldiers follows the hero's present record, so the team must be built when it
    // is sent and not kept from an earlier state.
    army.push_back(engine::New<game::ChallengeArmy>(
        game::ChallengeArmy{.HeroId = hero, .SoldId = kSwordsmen, .SoldNum = Leads(hero), .Pos = pos}));
    pos += 3;
  }
  return army;
}

// Worships the arena's first champion, with a letter, as the worship window sends it.
void Worship(Walk& w) {
  // Rank and id are fixed here and not read from the panel, so this pair has to stay among the
  // champions that the panel lists.
  w.Ask<game::SC_Mobai>(game::CS_Mobai{.Rank = 1, .Id = 900001, .MailTitle = "Hail", .MailContent = "!"});
}

// Fights the ladder's first stage with the ladder's team and watches the battle; whether the stand-in took it.
bool FightTheFirstStage(Walk& w) {
  // As with the arena, the answer is taken before the battle is watched. The daily loop needs it
  // to notice the first refusal.
  const bool taken = w.Operate(game::CS_Challenge{.Id = kFirstStage, .Army = LadderTeam()});
  w.WatchTheBattle();
  return taken;
}

}  // namespace
}  // namespace test::walk

using namespace test::walk;

// Lists the requests in the order of the arena first and the ladder second. The again value says
// what a second sending should do: repeat the same goods, differ from them or be refused. The rows
// with a spend step are also marked daily, and that step uses up the day's allowance in a loop
// capped at ten rounds, so a count that never runs out cannot loop forever.
WALK_ROWS(Pve) {
  return {
      Row{.request = "CS_Mobai",
          .what = "worships the arena's first champion, with a letter, from the worship window",
          .prepare = [](Walk& w) { w.Ask<game::SC_GetMobaiPanel>(game::CS_GetMobaiPanel{}); },
          .shown = [](Walk&) { return Gain(Global().MobaiReward); },
          .send = Worship,
          .again = Again::Repeats,
          .daily = true,
          .spend =
              [](Walk& w) {
                // As long as the worship window offers another.
                for (int left = 10; left > 0 && w.Ask<game::SC_GetMobaiPanel>(game::CS_GetMobaiPanel{}).CanMobaiNum > 0;
                     --left) {
                  // The panel is asked anew before each worship, so the loop follows the count it
                  // reports. If two are left and each worship takes one, it worships twice and
                  // stops at the third question.
                  Worship(w);
                }
              }},
      Row{.request = "CS_PvpStart",
          .what = "attacks the arena's first challenger with an idle hero at the head of a hundred swordsmen; the "
                  "cool-down refuses a second",
          .prepare = AddSoldiers,
          .shown = [](Walk&) { return Walk::LordGains(kBattleExperience); },
          .send = AttackTheFirstChallenger,
          .again = Again::Refused,
          .daily = true,
          .check =
              [](Walk& w) {
                // The panel is requested again because the attack count has to be the one after
                // the fight: 5 - 1 = 4.
                const auto panel = w.Ask<game::SC_OpenPvpPanel>(game::CS_OpenPvpPanel{});
                EXPECT_EQ(panel.PvpNum, 4) << "one of the day's five attacks is spent";
              }},
      Row{.request = "CS_buyPvpNum",
          .what = "buys back the attack just spent, for the gold that the arena's buy question names",
          .prepare =
              [](Walk& w) {
                // An attack has to be spent first, since buying with all five in hand is one of
                // the untapped cases below.
                AddSoldiers(w);
                AttackTheFirstChallenger(w);
              },
          .shown = BuyPriceInTheArenaWindow,
          .send = [](Walk& w) { w.Ask<game::SC_buyPvpNum>(game::CS_buyPvpNum{}); },
          .again = Again::Refused,
          .check =
              [](Walk& w) {
                const auto panel = w.Ask<game::SC_OpenPvpPanel>(game::CS_OpenPvpPanel{});
                // The count goes 5 - 1 + 1 = 5, so the purchase restores the attack just used and
                // adds nothing beyond the full five.
                EXPECT_EQ(panel.PvpNum, 5);
                EXPECT_EQ(panel.CanBuyNum, 2);
              }},
      Row{.request = "CS_ResetPvpTime",
          .what = "ends the cool-down after an attack, for the gold that its button names",
          .prepare =
              [](Walk& w) {
                // The attack is what starts the cool-down; without it there would be nothing to
                // end, which is again an untapped case below.
                AddSoldiers(w);
                AttackTheFirstChallenger(w);
              },
          .shown = [](Walk&) { return Cost(Global().PvpResetTimeCost); },
          .send = [](Walk& w) { w.Ask<game::SC_ResetPvpTime>(game::CS_ResetPvpTime{}); },
          .again = Again::Refused},
      Row{.request = "CS_Challenge",
          .what = "fights the ladder's first stage with two idle heroes at the head of the swordsmen they lead, and "
                  "wins its first reward",
          .prepare = AddSoldiers,
          .shown =
              [](Walk& w) {
                // The first win's reward until the stage is won, as its board shows.
                const auto& stage = Stage(kFirstStage);
                // Three parts make up the sum: the stage's cost, the lord's 120 experience and the
                // reward. Round 0 expects the first win's reward and later rounds the ordinary
                // one, which is why this row is marked as differing when repeated.
                return Cost(stage.Consume) + Walk::LordGains(kBattleExperience) +
                       FixedDrop(w.Round() == 0 ? stage.FirstReward : stage.Reward);
              },
          .send = FightTheFirstStage,
          .again = Again::Differs,
          .daily = true,
          .spend =
              [](Walk& w) {
                // Until the stage refuses another fight for the day.
                for (int fights = 0; fights < 10; ++fights) {
                  // The first refused fight ends the loop.
                  if (!FightTheFirstStage(w)) break;
                }
              }},
      Row{.request = "CS_ChallengeInspire",
          .what = "inspires the heroes on the first stage, for the gold that the button names",
          .shown = [](Walk&) { return Cost(Global().ChallengeInspire); },
          .send = [](Walk& w) { w.Operate(game::CS_ChallengeInspire{.Level = kFirstStage}); },
          .again = Again::Repeats},
      Row{.request = "CS_BuyChallengeTime",
          .what = "buys one more fight on a passed stage, for the gold that its question names",
          .prepare = [](Walk& w) { w.Command("stage 0 1"); },
          .shown = [](Walk&) { return Cost(Global().ChallengeBuyTimeCost); },
          .send = [](Walk& w) { w.Operate(game::CS_BuyChallengeTime{.Level = kFirstStage}); },
          .again = Again::Repeats,
          .daily = true,
          .spend =
              [](Walk& w) {
                // Until the stage offers no more purchases for the day.
                for (int bought = 0; bought < 10; ++bought) {
                  // A refused purchase ends the loop, so the stage's own limit decides how many
                  // are bought.
                  if (!w.Operate(game::CS_BuyChallengeTime{.Level = kFirstStage})) break;
                }
              }},
      Row{.request = "CS_BuyJinNang",
          .what = "buys the fifth stage's tip for the first price of its row, once",
          .prepare = [](Walk& w) { w.Command("stage 0 4"); },
          .shown =
              [](Walk&) {
                // The field may hold several prices, but the purchase charges just one, so only
                // the first entry is expected. The check for an empty list comes first because
                // there would be no first entry to read.
                const Goods prices = Cost(Stage(kTipStage).JinnangBuy);
                return prices.empty() ? Goods{} : Goods{*prices.begin()};
              },
          .send = [](Walk& w) { w.Operate(game::CS_BuyJinNang{.Id = kTipStage}); },
          .again = Again::Refused},
      Row{.request = "CS_QuickChallenge",
          .what = "sweeps the first stage, passed with three stars, once: its fight's cost and its win's reward",
          .prepare =
              [](Walk& w) {
                // The stage has to be passed before its stars are set, and three stars are what a
                // sweep needs. The untapped row with two stars is the counterpart that should be
                // turned down.
                w.Command("stage 0 1");
                w.Command("stagestars 1 3");
              },
          .shown = [](Walk&) { return Cost(Stage(kFirstStage).Consume) + FixedDrop(Stage(kFirstStage).Reward); },
          .send =
              [](Walk& w) { w.Ask<game::SC_QuickChallenge>(game::CS_QuickChallenge{.Id = kFirstStage, .Time = 0}); },
          .again = Again::Repeats},
      Row{.request = "CS_OpenChallengeBox",
          .what = "opens the first page's first star box once its stages hold its stars",
          .prepare =
              [](Walk& w) {
                w.Command("stage 0 4");
                // The four stages together hold 3 + 3 + 3 + 1 = 10 stars, which must be enough for
                // the first box. If the box's row asks for more, this list has to grow with it.
                for (const char* stars : {"stagestars 1 3", "stagestars 2 3", "stagestars 3 3", "stagestars 4 1"}) {
                  w.Command(stars);
                }
              },
          .shown = [](Walk&) { return FixedDrop(sandbox::RowById<game::ChallengeHeroBoxDefine>(kFirstBox).Reward); },
          .send = [](Walk& w) { w.Operate(game::CS_OpenChallengeBox{.BoxId = kFirstBox}); },
          .again = Again::Refused},
  };
}

// Entries with only a name and a description bring no steps of their own. Where a request carries
// fields, the fourth argument sends it, and an empty third one stands for no preparation.
WALK_QUIET(Pve) {
  return {
      Quiet{"CS_OpenPvpPanel", "asks for the arena's panel: rank, challengers, attempts"},
      Quiet{"CS_PvpFightLog", "asks for the arena's record of fights"},
      Quiet{"CS_GetMobaiPanel", "asks for the champions to worship and the worships left"},
      Quiet{"CS_SetDefArmy", "sets the arena's defence to an idle hero with a hundred swordsmen, which stay idle",
            AddSoldiers, [](Walk& w) { w.Ask<game::SC_SetDefArmy>(game::CS_SetDefArmy{.ArmyInfo = OneFightTeam()}); }},
      Quiet{"CS_GetAllChallengeInfo",
            "asks for the first difficulty's stages, stars and opened boxes",
            {},
            [](Walk& w) { w.Post(game::CS_GetAllChallengeInfo{.Difficult = 0}); }},
      Quiet{"CS_GetChallengeInfo",
            "asks for the first stage's details",
            {},
            [](Walk& w) { w.Post(game::CS_GetChallengeInfo{.Id = kFirstStage}); }},
  };
}

// Here each send step returns whether the request took effect, so a refusal reads as false. Where
// the reply is a message, a field decides: buying with five attacks in hand counts as taken only
// if the number rises above 5, and ending an idle cool-down only if the time returned is above 0.
// The prepare steps supply soldiers or goods beforehand, so that a refusal comes from the rule
// being tried and not from an empty purse.
WALK_UNTAPPED(Pve) {
  const auto attackWith = [](int hero, int soldiers) {
    // Hero and number are captured by value because the returned step runs after this call has
    // ended. The team itself is built inside, so each run sends a fresh one.
    return [hero, soldiers](Walk& w) { return Attack(w, OneFightTeam(hero, soldiers)); };
  };
  return {
      Untapped{.request = "CS_PvpStart",
               .what = "attacks with a hero that the lord does not have",
               .prepare = AddSoldiers,
               .send = attackWith(99999, 100)},
      Untapped{.request = "CS_PvpStart",
               .what = "attacks with one hero at the head of two groups",
               .prepare = AddSoldiers,
               .send =
                   [](Walk& w) {
                     auto army = OneFightTeam();
                     // The group is cloned so that the new position applies to the copy alone.
                     // Adding the same group twice would give two entries that share one position.
                     auto twice = army->ArmyInfo[0]->Clone();
                     twice->Pos = 2006;
                     army->ArmyInfo.push_back(twice);
                     return Attack(w, army);
                   }},
      Untapped{.request = "CS_PvpStart",
               .what = "attacks again while the cool-down runs, the attack buttons greyed",
               .prepare =
                   [](Walk& w) {
                     // The first attack starts the cool-down. The second sends the same kind of
                     // team, so the running cool-down is the difference between the two.
                     AddSoldiers(w);
                     AttackTheFirstChallenger(w);
                   },
               .send = attackWith(kIdleHero, 100)},
      Untapped{.request = "CS_buyPvpNum",
               .what = "buys an attack with all five in hand",
               .prepare = [](Walk& w) { w.Command("grant 10:1000"); },
               .send = [](Walk& w) { return w.Ask<game::SC_buyPvpNum>(game::CS_buyPvpNum{}).Num > 5; }},
      Untapped{.request = "CS_ResetPvpTime",
               .what = "ends a cool-down that is not running",
               .prepare = [](Walk& w) { w.Command("grant 10:1000"); },
               .send = [](Walk& w) { return w.Ask<game::SC_ResetPvpTime>(game::CS_ResetPvpTime{}).Time > 0; }},
      Untapped{.request = "CS_Mobai",
               .what = "worships a champion by a place that the worship window does not list",
               .prepare = [](Walk& w) { w.Ask<game::SC_GetMobaiPanel>(game::CS_GetMobaiPanel{}); },
               .send =
                   [](Walk& w) {
                     // The rank is a valid one and only the id is not listed. A reply whose rank
                     // is 0 counts as a refusal.
                     return w.Ask<game::SC_Mobai>(game::CS_Mobai{.Rank = 1, .Id = 123, .MailTitle = "Hail"}).Rank > 0;
                   }},
      Untapped{.request = "CS_Challenge",
               .what = "fights the first stage with one hero at the head of both groups",
               .prepare = AddSoldiers,
               .send =
                   [](Walk& w) {
                     // The first hero is replaced by the third, so both groups, at 2003 and 2006,
                     // name hero 10072.
                     auto army = LadderTeam(kThirdHero);
                     return w.Operate(game::CS_Challenge{.Id = kFirstStage, .Army = army});
                   }},
      Untapped{.request = "CS_Challenge",
               .what = "fights the first stage under a hero that the lord does not have",
               .prepare = AddSoldiers,
               .send =
                   [](Walk& w) {
                     // The group is written out by hand with 100 soldiers, because the ladder's
                     // helper would find no record of hero 99999 and send 0. The request would
                     // then be wrong in two ways at once.
                     return w.Operate(
                         game::CS_Challenge{.Id = kFirstStage,
                                            .Army = {engine::New<game::ChallengeArmy>(game::ChallengeArmy{
                                                .HeroId = 99999, .SoldId = kSwordsmen, .SoldNum = 100, .Pos = 2003})}});
                   }},
      Untapped{.request = "CS_Challenge",
               .what = "fights a stage beyond the next one, shown locked",
               .prepare = AddSoldiers,
               .send = [](Walk& w) { return w.Operate(game::CS_Challenge{.Id = kTipStage, .Army = LadderTeam()}); }},
      Untapped{.request = "CS_ChallengeInspire",
               .what = "inspires on a stage shown locked",
               .prepare = [](Walk& w) { w.Command("grant 10:1000"); },
               .send = [](Walk& w) { return w.Operate(game::CS_ChallengeInspire{.Level = kTipStage}); }},
      Untapped{.request = "CS_ChallengeInspire",
               .what = "inspires the first stage a fourth time, past its last inspiration, which took the price again "
                       "and set the stage back to the first",
               .prepare =
                   [](Walk& w) {
                     w.Command("grant 10:1000");
                     // The number of inspirations comes from the buff table, one per row, so the
                     // request sent afterwards is the first one past the last level, whatever the
                     // table's length.
                     for (size_t i = 0; i < sandbox::Rows<game::ChallengeHeroBuffDefine>().size(); ++i) {
                       // Each of these must succeed, or the later refusal would prove nothing. A
                       // failed assertion leaves only this prepare step, which is allowed because
                       // the step returns nothing.
                       ASSERT_TRUE(w.Operate(game::CS_ChallengeInspire{.Level = kFirstStage}));
                     }
                   },
               .send = [](Walk& w) { return w.Operate(game::CS_ChallengeInspire{.Level = kFirstStage}); }},
      Untapped{.request = "CS_Challenge",
               .what = "fights the first stage with a million swordsmen that the lord does not hold",
               .prepare = AddSoldiers,
               .send =
                   [](Walk& w) {
                     // The hero, the soldier type and the position are those of an ordinary team;
                     // only the number is out of reach. It is written directly because the
                     // ladder's helper would limit it to what the hero leads.
                     return w.Operate(game::CS_Challenge{
                         .Id = kFirstStage,
                         .Army = {engine::New<game::ChallengeArmy>(game::ChallengeArmy{
                             .HeroId = kIdleHero, .SoldId = kSwordsmen, .SoldNum = 1'000'000, .Pos = 2003})}});
                   }},
      Untapped{.request = "CS_Challenge",
               .what = "fights the second difficulty's first stage, whose dial the clerk's rank leaves locked",
               .prepare =
                   [](Walk& w) {
                     AddSoldiers(w);
                     // The stage's own cost is appended to the command, so a Consume of "5:10"
                     // would be sent as "grant 5:10". With the cost in hand, the lock is what
                     // remains to refuse the fight.
                     w.Command("grant " + Stage(kSecondDifficultyStage).Consume);
                   },
               .send =
                   [](Walk& w) {
                     return w.Operate(game::CS_Challenge{.Id = kSecondDifficultyStage, .Army = LadderTeam()});
                   }},
      Untapped{.request = "CS_PvpStart",
               .what = "attacks the first challenger with a million swordsmen that the lord does not hold",
               .prepare = AddSoldiers,
               .send = attackWith(kIdleHero, 1'000'000)},
      Untapped{.request = "CS_SetDefArmy",
               .what = "sets a defence whose two groups carry powers near the top of a 32-bit number, whose sum "
                       "overflowed",
               .prepare = AddSoldiers,
               .send =
                   [](Walk& w) {
                     auto army = OneFightTeam();
                     // Each power fits into 32 bits on its own, but 2147483646 + 2147483646 =
                     // 4294967292 does not, and would wrap to -4. Both groups need a value this
                     // high for the sum to pass the limit.
                     army->ArmyInfo[0]->Power = std::numeric_limits<int32_t>::max() - 1;
                     // Only the group of the second team is used. It has to name another hero, or
                     // the request would repeat the case of one hero leading two groups.
                     auto second = OneFightTeam(kThirdHero)->ArmyInfo[0];
                     // Both teams are built at position 2003, so the second group moves to 2006 to
                     // keep the positions distinct.
                     second->Pos = 2006;
                     second->Power = std::numeric_limits<int32_t>::max() - 1;
                     army->ArmyInfo.push_back(second);
                     // A reply that lists defence groups counts as taken, an empty list as
                     // refused.
                     return !w.Ask<game::SC_SetDefArmy>(game::CS_SetDefArmy{.ArmyInfo = army}).DefAmrys.empty();
                   }},
      Untapped{.request = "CS_BuyChallengeTime",
               .what = "buys a fight on a stage shown locked",
               .prepare = [](Walk& w) { w.Command("grant 10:1000"); },
               .send = [](Walk& w) { return w.Operate(game::CS_BuyChallengeTime{.Level = kTipStage}); }},
      Untapped{.request = "CS_BuyJinNang",
               .what = "buys the tip of a stage shown locked",
               .prepare = [](Walk& w) { w.Command("grant 10:1000"); },
               .send = [](Walk& w) { return w.Operate(game::CS_BuyJinNang{.Id = kTipStage}); }},
      Untapped{
          .request = "CS_QuickChallenge",
          .what = "sweeps a stage passed with fewer than three stars, the sweep button hidden",
          .prepare =
              [](Walk& w) {
                // The stage is passed, so it is open to fight, but two stars fall one short of the
                // three that a sweep needs.
                w.Command("stage 0 1");
                w.Command("stagestars 1 2");
              },
          .send =
              [](Walk& w) {
                // The reply's result decides here, and only the value 1 counts as a sweep that
                // took place.
                return w.Ask<game::SC_QuickChallenge>(game::CS_QuickChallenge{.Id = kFirstStage, .Time = 0}).Result ==
                       1;
              }},
      Untapped{.request = "CS_OpenChallengeBox",
               .what = "opens the first star box without the stars it needs",
               .send = [](Walk& w) { return w.Operate(game::CS_OpenChallengeBox{.BoxId = kFirstBox}); }},
  };
}

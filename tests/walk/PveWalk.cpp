// The arena and the ladder, as their windows send them.

#include <regex>

#include "config/app/Global.h"
#include "config/items/Items.h"
#include "config/pve/Challenge.h"
#include "config/store/TableLoader.h"
#include "engine/text/Text.h"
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

constexpr int kSwordsmen = 1001, kFirstStage = 1, kTipStage = 5, kFirstBox = 1;
// What every battle gives the lord, as its report's row reads it.
constexpr int kBattleExperience = 120;

const game::GlobalConfigDefine& Global() { return game::TableLoader::GlobalConfig(); }
const game::ChallengeHeroDefine& Stage(int id) { return sandbox::RowById<game::ChallengeHeroDefine>(id); }

// The certain items of a drop group, as a reward list shows them.
Goods FixedDrop(int group) {
  Goods goods;
  for (const auto& pair : game::UIUtils::ToFixedDropItemsList(group)) goods[pair.x] += pair.y;
  return goods;
}

// The price under the arena's buy button, "Costs 20 Gold", as the window reads it, with the item found by its name.
Goods BuyPriceInTheArenaWindow(Walk& w) {
  constexpr std::string_view kButton = "MainCityWindow/Right/arena/button/icon";
  w.RunUntil([&] { return w.IsShown(kButton) && w.CanTap(kButton); }, 20s);
  w.Tap(kButton);
  w.Frame(3);
  const auto arena = game::UIManager::Instance().FindWindow<game::PvpWindow>();
  if (!arena) {
    ADD_FAILURE() << "the arena did not open";
    return {};
  }
  const std::string words = arena->buyCost->PlainText();
  arena->FinishWindow();
  w.Frame(2);
  std::smatch match;
  if (!std::regex_match(words, match, std::regex(R"(Costs (\d+) (.+))"))) {
    ADD_FAILURE() << "the arena's price reads \"" << words << "\"";
    return {};
  }
  for (const auto& item : sandbox::Rows<game::ItemDefine>()) {
    if (game::ToLanguage(item->NameId) == match[2].str()) return {{item->Id, -std::stoll(match[1].str())}};
  }
  ADD_FAILURE() << "no item is called " << match[2].str();
  return {};
}

void AddSoldiers(Walk& w) { w.Command("addsold 1000"); }

void AttackTheFirstChallenger(Walk& w) {
  const auto panel = w.Ask<game::SC_OpenPvpPanel>(game::CS_OpenPvpPanel{});
  if (panel.Targets.empty()) return;
  const auto army = engine::New<game::ArmyInfoOne>(
      game::ArmyInfoOne{.ArmyInfo = {engine::New<game::GroupInfo>(
                            game::GroupInfo{.Pos = 2003, .HeroId = 0, .SoldId = kSwordsmen, .SoldNum = 100})}});
  w.Operate(game::CS_PvpStart{.ArmyInfo = army, .Id = panel.Targets[0]->Id});
  w.WatchTheBattle();
}

}  // namespace
}  // namespace test::walk

using namespace test::walk;

WALK_ROWS(Pve) {
  return {
      Row{.request = "CS_Mobai",
          .what = "worships the arena's first champion, with a letter, from the worship window",
          .prepare = [](Walk& w) { w.Ask<game::SC_GetMobaiPanel>(game::CS_GetMobaiPanel{}); },
          .shown = [](Walk&) { return Gain(Global().MobaiReward); },
          .send =
              [](Walk& w) {
                w.Ask<game::SC_Mobai>(game::CS_Mobai{.Rank = 1, .Id = 900001, .MailTitle = "Hail", .MailContent = "!"});
              },
          .again = Again::Repeats,
          .daily = true},
      Row{.request = "CS_PvpStart",
          .what = "attacks the arena's first challenger with a hundred swordsmen; the cool-down refuses a second",
          .prepare = AddSoldiers,
          .shown = [](Walk&) { return Walk::LordGains(kBattleExperience); },
          .send = AttackTheFirstChallenger,
          .again = Again::Refused,
          .daily = true,
          .check =
              [](Walk& w) {
                const auto panel = w.Ask<game::SC_OpenPvpPanel>(game::CS_OpenPvpPanel{});
                EXPECT_EQ(panel.PvpNum, 4) << "one of the day's five attacks is spent";
              }},
      Row{.request = "CS_buyPvpNum",
          .what = "buys back the attack just spent, for the gold that the arena's buy question names",
          .prepare =
              [](Walk& w) {
                AddSoldiers(w);
                AttackTheFirstChallenger(w);
              },
          .shown = BuyPriceInTheArenaWindow,
          .send = [](Walk& w) { w.Ask<game::SC_buyPvpNum>(game::CS_buyPvpNum{}); },
          .again = Again::Refused,
          .check =
              [](Walk& w) {
                const auto panel = w.Ask<game::SC_OpenPvpPanel>(game::CS_OpenPvpPanel{});
                EXPECT_EQ(panel.PvpNum, 5);
                EXPECT_EQ(panel.CanBuyNum, 2);
              }},
      Row{.request = "CS_ResetPvpTime",
          .what = "ends the cool-down after an attack, for the gold that its button names",
          .prepare =
              [](Walk& w) {
                AddSoldiers(w);
                AttackTheFirstChallenger(w);
              },
          .shown = [](Walk&) { return Cost(Global().PvpResetTimeCost); },
          .send = [](Walk& w) { w.Ask<game::SC_ResetPvpTime>(game::CS_ResetPvpTime{}); },
          .again = Again::Refused},
      Row{.request = "CS_Challenge",
          .what = "fights the ladder's first stage with a thousand swordsmen and wins its first reward",
          .prepare = AddSoldiers,
          .shown =
              [](Walk& w) {
                // The first win's reward until the stage is won, as its board shows.
                const auto& stage = Stage(kFirstStage);
                return Cost(stage.Consume) + Walk::LordGains(kBattleExperience) +
                       FixedDrop(w.Round() == 0 ? stage.FirstReward : stage.Reward);
              },
          .send =
              [](Walk& w) {
                const auto army = engine::New<game::ChallengeArmy>(
                    game::ChallengeArmy{.SoldId = kSwordsmen, .SoldNum = 1000, .Pos = 2003});
                w.Operate(game::CS_Challenge{.Id = kFirstStage, .Army = {army}});
                w.WatchTheBattle();
              },
          .again = Again::Differs,
          .daily = true},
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
          .daily = true},
      Row{.request = "CS_BuyJinNang",
          .what = "buys the fifth stage's tip for the first price of its row, once",
          .prepare = [](Walk& w) { w.Command("stage 0 4"); },
          .shown =
              [](Walk&) {
                const Goods prices = Cost(Stage(kTipStage).JinnangBuy);
                return prices.empty() ? Goods{} : Goods{*prices.begin()};
              },
          .send = [](Walk& w) { w.Operate(game::CS_BuyJinNang{.Id = kTipStage}); },
          .again = Again::Refused},
      Row{.request = "CS_QuickChallenge",
          .what = "sweeps the first stage, passed with three stars, once: its fight's cost and its win's reward",
          .prepare =
              [](Walk& w) {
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
                for (const char* stars : {"stagestars 1 3", "stagestars 2 3", "stagestars 3 3", "stagestars 4 1"}) {
                  w.Command(stars);
                }
              },
          .shown = [](Walk&) { return FixedDrop(sandbox::RowById<game::ChallengeHeroBoxDefine>(kFirstBox).Reward); },
          .send = [](Walk& w) { w.Operate(game::CS_OpenChallengeBox{.BoxId = kFirstBox}); },
          .again = Again::Refused},
  };
}

WALK_QUIET(Pve) {
  return {
      Quiet{"CS_OpenPvpPanel", "asks for the arena's panel: rank, challengers, attempts"},
      Quiet{"CS_PvpFightLog", "asks for the arena's record of fights"},
      Quiet{"CS_GetMobaiPanel", "asks for the champions to worship and the worships left"},
      Quiet{"CS_SetDefArmy", "sets the arena's defence, which keeps the soldiers where they are"},
      Quiet{"CS_GetAllChallengeInfo", "asks for a difficulty's stages, stars and opened boxes"},
      Quiet{"CS_GetChallengeInfo", "asks for a stage's details"},
  };
}

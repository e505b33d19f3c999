// The offices and the royal court, as their windows send them.

#include <algorithm>

#include "common/text/ParseExcelStringTool.h"
#include "config/app/Global.h"
#include "config/court/Offices.h"
#include "config/store/TableLoader.h"
#include "court/office/OfficialManager.h"
#include "items/drops/DropManager.h"
#include "network/GameDocument.h"
#include "protocol/court/Offices.h"
#include "protocol/worldmap/View.h"
#include "walk/RequestWalk.h"

namespace test::walk {
namespace {

// Hands out the manager held by the game document's single instance, so the salary and promotion
// steps below drive the client's own calls. The calls return something that w.Await has to wait on
// before the answer can be read.
game::OfficialManager& Offices() { return *game::GameDocument::Instance()->OfficialManager; }

// The salary of the rank that the offices' panel shows, as the window lists it: its drop group's fixed items.
Goods Salary(Walk& w) {
  // Three lookups in a chain: the panel gives the rank's id, the rank's row gives its Salary, and
  // that names the drop group. A null at a link leaves the next one null, so a missing panel, rank
  // or group ends as empty goods rather than a crash.
  const auto panel = w.Await(Offices().GetOfficalPanel());
  const auto rank = panel && panel->Info ? game::ToGuanZhiDefine(panel->Info->Id) : nullptr;
  const auto drops = rank ? game::GameDocument::Instance()->DropManager->GetGroupDataById(rank->Salary) : nullptr;
  Goods goods;
  if (drops) {
    // Adds up instead of assigning, so a group that lists one item twice, say 200 and 300 of it,
    // counts as 500.
    for (const auto& item : drops->fixItems) goods[item.x] += item.y;
  }
  return goods;
}

// A price cell such as "10:1000" as the court's questions read it: its pairs, charged.
Goods Price(const std::string& cell) {
  // Prices are negative entries in Goods and gifts positive ones. "10:1000" becomes {10: -1000},
  // and "10:1000,13:50" becomes {10: -1000, 13: -50}. A cell that yields no pairs leaves the goods
  // empty, which reads as free.
  Goods goods;
  if (const auto pairs = game::ParseExcelStringTool::GetIntVec2(cell, ',', ':')) {
    for (const auto& pair : *pairs) goods[pair.x] -= pair.y;
  }
  return goods;
}

// The first two are ids of rows in the offices' table as well as the post ids that the requests
// and the court's Myrole carry. The third is a row of the king's policies. A change of the tables'
// ids has to be followed here.
constexpr int32_t kThrone = 32, kOutcast = 50, kWarPolicy = 3;
constexpr int64_t kDagny = 9004;  // a lord of the court's ranking, with fewer kills than an honour post asks
// The SceneType by which MapLord picks cities out of the other objects in a map view.
constexpr int32_t kLordsCity = 10;

// The city of another lord nearest the lord's own, as the map's view shows it: its menu offers the tactics window.
int64_t MapLord(Walk& w) {
  // The view is asked for at the lord's own coordinates, so his own city can be among its objects
  // and has to be skipped by its id below.
  const auto& own = w.Me().Data();
  const auto view =
      w.Ask<game::SC_ViewMove>(game::CS_ViewMove{.Oper = game::ViewMoveOper::OperMove, .Posx = own.X, .Posy = own.Y});
  // The first matching object in the reply's order is taken, and no distance is compared here.
  // Callers ask again each time instead of keeping the id, so a row's send and its check mean the
  // same lord as long as the view lists the same city first.
  for (const auto& object : view.Infos) {
    if (object->SceneType == kLordsCity && object->Id != own.Id) return object->Id;
  }
  // ADD_FAILURE marks the test failed but lets it run on, so the caller still goes ahead, with 0
  // as its target.
  ADD_FAILURE() << "no lord's city in view";
  return 0;
}

// The price of a strategy's next use as its window asks it: the offer after the uses bought, by the strategies' panel.
Goods NextUsePrice(Walk& w, int32_t strategy) {
  // The panel is opened on a lord of the map because the request carries a target, though what is
  // read from it here is the count of uses bought.
  const auto panel = w.Ask<game::SC_CeLuePanel>(game::CS_CeLuePanel{.SpritId = MapLord(w)});
  int32_t bought = 0;
  for (const auto& data : panel.CelueData) {
    if (data && data->Id == strategy) bought = data->BuyTime;
  }
  // Offers are numbered by the purchase they belong to. With none bought the row with Time 1 gives
  // the price, and after one purchase the row with Time 2, which is why a repeat of the purchase
  // costs a different amount. A strategy that the panel does not list counts as none bought, and
  // past the last offer the price comes back empty.
  const auto offer = game::TableLoader::Config().GuanZhiBuy().Find(
      [&](const auto& row) { return row->CelueId == strategy && row->Time == bought + 1; });
  return offer ? Price(offer->Consume) : Goods{};
}

// The common start of the king's paid actions: the throne, and 5000 of item 10 to pay with. The
// cases that act without the throne grant the same 5000, so that the missing throne is what sets
// them apart and not a lack of means.
void Crowned(Walk& w) {
  w.Command("king");
  w.Command("grant 10:5000");
}

// An honour post in the same numbering as kThrone and kOutcast. The cases below put the lord
// himself on it, dismiss its holder, and offer it to a lord with too few kills.
constexpr int32_t kTutor = 40;

// What the last greeting's reply named as its gift.
game::SC_SayGuan gGreeted;

// Overwrites gGreeted with each reply. Whoever needs the result of an earlier greeting has to copy
// it out before greeting again.
void Greet(Walk& w, int32_t post) { gGreeted = w.Ask<game::SC_SayGuan>(game::CS_SayGuan{.Id = post}); }

// The gift is known only once the reply is in, so it is read from gGreeted and not from a table. A
// Result other than 1 means nothing was won. The unused Walk parameter is there because the
// function is handed over as a row's .won.
Goods GreetingWon(Walk&) {
  Goods goods;
  if (gGreeted.Result != 1) return goods;
  for (const auto& item : gGreeted.Item) goods[item->ItemId] += item->ItemNum;
  return goods;
}

// The court's first strategy, which rewards its target, as the tactics window of a lord's city uses it.
constexpr int32_t kRewardStrategy = 1;

// Asks the panel for one target, since the uses made on a lord are counted per target. The entry
// is copied out of the reply. Null entries are passed over, and a strategy that is not listed
// gives a default entry, which the counts in the check would then show as wrong.
game::CelueData StrategyData(Walk& w, int32_t strategy, int64_t target) {
  const auto panel = w.Ask<game::SC_CeLuePanel>(game::CS_CeLuePanel{.SpritId = target});
  const auto data = panel.CelueData.Find([&](const auto& one) { return one && one->Id == strategy; });
  return data ? *data : game::CelueData{};
}

// Rises against the punishment post with an army, as the army picker sends it; whether the post was thrown off.
bool Revolt(Walk& w, int32_t army) {
  // The outcome is read from the court afterwards and not from the revolt's own reply. True means
  // just that the lord's role is not kOutcast, so a lord who never held that post would give true
  // as well. Callers therefore put him on it first.
  w.Post(game::CS_GuanZhiQiYi{.ArmyId = army});
  return w.Ask<game::SC_HuangGong>(game::CS_HuangGong{}).Myrole != kOutcast;
}

}  // namespace
}  // namespace test::walk

using namespace test::walk;

// A row names a request, sets its scene in .prepare and sends it in .send. What the lord should
// gain or pay comes from .shown when a table or a panel tells it, and from .won when the reply
// alone does. The checks then ask the panels anew, so they see the state the request left behind
// and not just its answer.
WALK_ROWS(Court) {
  return {
      Row{.request = "CS_SayGuan",
          .what = "worships the king on the throne from the court's window, which costs nothing: the gift that the "
                  "reply names arrives, and nothing else; again while the day's worships last, and the next day",
          .send = [](Walk& w) { Greet(w, kThrone); },
          .again = Again::Repeats,
          .daily = true,
          .check = [](Walk&) { EXPECT_EQ(gGreeted.Result, 1); },
          .won = GreetingWon},
      Row{.request = "CS_Celue",
          .what = "the king uses the reward strategy on a lord of the map from his city's tactics window, which "
                  "costs nothing: a use is spent and one is counted on that lord; again while the uses last",
          .prepare = [](Walk& w) { w.Command("king"); },
          .send = [](Walk& w) { w.Operate(game::CS_Celue{.TargetPlayer = MapLord(w), .Id = kRewardStrategy}); },
          .again = Again::Repeats,
          .check =
              [](Walk& w) {
                // Taken after the use, on the target that MapLord finds anew. TarUse counts the
                // uses on that lord, while Use is what the king has left in all, one below the
                // UseTime of the strategy's row.
                const auto data = StrategyData(w, kRewardStrategy, MapLord(w));
                EXPECT_EQ(data.TarUse, 1) << "one use on this lord";
                const auto row = game::ToGuanzhiCelueDefine(kRewardStrategy);
                // Stops the check here if the row is missing, before row->UseTime would be read
                // through null.
                ASSERT_TRUE(row);
                EXPECT_EQ(data.Use, row->UseTime - 1) << "a use spent";
                // Its effect is on that lord, as his city's tactics window shows it.
                EXPECT_EQ(w.Ask<game::SC_CeLuePanel>(game::CS_CeLuePanel{.SpritId = MapLord(w)}).BuffCelue,
                          kRewardStrategy);
              }},
      Row{.request = "CS_GuanZhiSalary",
          .what = "collects the day's salary of the lord's rank from the offices' window",
          .shown = Salary,
          .send = [](Walk& w) { w.Await(Offices().GetOfficialSalary()); },
          .again = Again::Refused,
          .daily = true},
      Row{.request = "CS_UpGuanZhi",
          .what = "a clerk whose lord level and Town Hall meet the rank's targets is promoted at the rank's price",
          .prepare =
              [](Walk& w) {
                // The goods serve the promotion and its price, and the building command raises the
                // Town Hall that a target asks for. Both have to come before the panel is read,
                // since the loop below expects each target to stand at State 1.
                w.Command("grant 17:500,13:10000,14:10000");
                w.Command("buildlv 1001 2");
                const auto panel = w.Await(Offices().GetOfficalPanel());
                ASSERT_TRUE(panel && panel->Info);
                for (const auto& target : panel->Info->TargetInfo) EXPECT_EQ(target->State, 1) << target->Id;
              },
          .shown =
              [](Walk& w) {
                const auto panel = w.Await(Offices().GetOfficalPanel());
                const auto rank = panel && panel->Info ? game::ToGuanZhiDefine(panel->Info->Id) : nullptr;
                // A copy of the cell, because the separators are rewritten in it and the table's
                // row must stay as it is.
                std::string cost = rank ? rank->Cost : std::string();
                // The cost separates its pairs with '|' where Price splits at ','. A cell such as
                // "13:500|14:500" turns into "13:500,14:500" and then into {13: -500, 14: -500}.
                std::ranges::replace(cost, '|', ',');
                return Price(cost);
              },
          .send = [](Walk& w) { w.Await(Offices().UpOfficial()); },
          .again = Again::Refused,
          .check = [](Walk& w) { EXPECT_EQ(w.Me().Data().TrueGuanzhi, 2); }},
      Row{.request = "CS_BuyCelueTime",
          .what = "a clerk buys a further use of the first strategy, at the price that its question names, then the "
                  "next",
          .prepare =
              [](Walk& w) {
                // The office comes first in the scene because a lord without one cannot open the
                // tactics window. The grant then covers the purchase.
                w.Command("rank 1");
                w.Command("grant 10:1000");
              },
          .shown = [](Walk& w) { return NextUsePrice(w, 1); },
          .send = [](Walk& w) { w.Operate(game::CS_BuyCelueTime{.Id = 1}); },
          .again = Again::Differs},
      Row{.request = "CS_NoticeHuangGong",
          .what = "the king calls a grand assembly at the throne's price, which its question names",
          .prepare = Crowned,
          .shown = [](Walk&) { return Price(game::ToGuanZhiDefine(kThrone)->RmConsume); },
          .send = [](Walk& w) { w.Operate(game::CS_NoticeHuangGong{}); },
          .again = Again::Repeats},
      Row{.request = "CS_GuoCe",
          .what = "the king puts a national policy in force at the price that its question names",
          .prepare = Crowned,
          .shown = [](Walk&) { return Price(game::ToKingBuff(kWarPolicy)->Consume); },
          .send = [](Walk& w) { w.Operate(game::CS_GuoCe{.Id = kWarPolicy}); },
          .again = Again::Repeats},
      Row{.request = "CS_UpGuan",
          .what = "the king seats a lord of the ranking on a punishment post by name, at the post's price",
          .prepare = Crowned,
          .shown = [](Walk&) { return Price(game::ToGuanZhiDefine(kOutcast)->RmConsume); },
          .send = [](Walk& w) { w.Operate(game::CS_UpGuan{.PlayerId = kDagny, .GuanId = kOutcast, .Type = 1}); },
          .again = Again::Repeats},
  };
}

// These entries state neither price nor gift. The panel requests just ask, but dismissing,
// resigning and revolting do change who holds a post, so each of those three first sets up the
// post or the throne that it needs.
WALK_QUIET(Court) {
  return {
      Quiet{"CS_GuanZhiPanel", "asks for the lord's rank and its targets"},
      Quiet{"CS_HuangGong", "enters the court, which shows its seats"},
      Quiet{"CS_HuangGongVisitPanel", "asks for the court's visitors"},
      Quiet{"CS_GetPlayerLevelRank", "asks for the lords' ranking that the king appoints from"},
      Quiet{"CS_CeLuePanel", "a clerk asks for the strategies and their uses left on the lord chosen on the map",
            [](Walk& w) { w.Command("rank 1"); },
            [](Walk& w) { w.Ask<game::SC_CeLuePanel>(game::CS_CeLuePanel{.SpritId = MapLord(w)}); }},
      Quiet{"CS_DownGuan", "the king dismisses the tutor from the post", Crowned,
            [](Walk& w) { w.Operate(game::CS_DownGuan{.Id = kTutor}); }},
      Quiet{"CS_ByeGuan", "the lord resigns the tutor's post",
            [](Walk& w) { w.Command(fmt::format("post {}", kTutor)); }, [](Walk& w) { w.Operate(game::CS_ByeGuan{}); }},
      Quiet{"CS_GuanZhiQiYi", "a lord on a punishment post throws it off with the first army",
            [](Walk& w) { w.Command(fmt::format("post {}", kOutcast)); }, [](Walk& w) { Revolt(w, 1); }, true},
  };
}

// Here .send returns whether the request took effect: the outcome of Operate, a Result of 1, or a
// change seen in the court. Each scene supplies what the request needs apart from the one thing
// that .what names, so that a refusal can be put down to that thing.
WALK_UNTAPPED(Court) {
  return {
      Untapped{.request = "CS_BuyCelueTime",
               .what = "a lord of no office buys a use of a strategy, when no lord's tactics window opens to him",
               .prepare = [](Walk& w) { w.Command("grant 10:1000"); },
               .send = [](Walk& w) { return w.Operate(game::CS_BuyCelueTime{.Id = 1}); }},
      Untapped{.request = "CS_SayGuan",
               .what = "worships the king a fourth time in a day, when the window counts none left",
               .prepare =
                   [](Walk& w) {
                     // Uses up the day's three worships. The fourth is sent in .send, so its reply
                     // alone decides the outcome.
                     for (int i = 0; i < 3; ++i) Greet(w, kThrone);
                   },
               .send =
                   [](Walk& w) {
                     Greet(w, kThrone);
                     return gGreeted.Result == 1;
                   }},
      Untapped{.request = "CS_SayGuan",
               .what = "greets the lord himself on his own post, and a post that the court does not have",
               .prepare = [](Walk& w) { w.Command(fmt::format("post {}", kTutor)); },
               .send =
                   [](Walk& w) {
                     Greet(w, kTutor);
                     // Kept aside because the next Greet overwrites gGreeted. One of the two
                     // greetings getting through is enough to return true.
                     const bool own = gGreeted.Result == 1;
                     Greet(w, 999);
                     return own || gGreeted.Result == 1;
                   }},
      Untapped{
          .request = "CS_Celue",
          .what = "a lord with no court post uses a strategy, which the tactics window shows locked",
          .send = [](Walk& w) { return w.Operate(game::CS_Celue{.TargetPlayer = MapLord(w), .Id = kRewardStrategy}); }},
      Untapped{.request = "CS_Celue",
               .what = "the king uses a strategy that the court does not have",
               .prepare = [](Walk& w) { w.Command("king"); },
               .send = [](Walk& w) { return w.Operate(game::CS_Celue{.TargetPlayer = MapLord(w), .Id = 999}); }},
      Untapped{
          .request = "CS_Celue",
          .what = "a magistrate uses the reward strategy, which the tactics window shows \"Unlocked by\" a higher "
                  "rank and offers no use button for",
          .prepare =
              [](Walk& w) {
                w.Command("rank 3");
                const auto rank = game::ToGuanZhiDefine(3);
                ASSERT_TRUE(rank);
                // Guards the premise of the case. Should the table give this rank strategy 1 as
                // well, the use would be allowed and the case would no longer be about a locked
                // strategy.
                EXPECT_EQ(rank->Celue, "2,3") << "the magistrate's strategies leave the reward locked";
              },
          .send = [](Walk& w) { return w.Operate(game::CS_Celue{.TargetPlayer = MapLord(w), .Id = kRewardStrategy}); }},
      Untapped{
          .request = "CS_Celue",
          .what = "the king uses a strategy on a lord of the court's ranking, whose city the map does not show",
          .prepare = [](Walk& w) { w.Command("king"); },
          .send = [](Walk& w) { return w.Operate(game::CS_Celue{.TargetPlayer = kDagny, .Id = kRewardStrategy}); }},
      Untapped{.request = "CS_GuanZhiSalary",
               .what = "collects the day's salary a second time",
               .prepare = [](Walk& w) { w.Await(Offices().GetOfficialSalary()); },
               .send = [](Walk& w) { return w.Operate(game::CS_GuanZhiSalary{}); }},
      Untapped{.request = "CS_UpGuanZhi",
               .what = "asks for the next rank with its targets unmet, the promote button greyed",
               .prepare = [](Walk& w) { w.Command("grant 13:10000,14:10000"); },
               .send = [](Walk& w) { return w.Operate(game::CS_UpGuanZhi{}); }},
      Untapped{.request = "CS_BuyCelueTime",
               .what = "buys a use of a strategy that the strategies' panel does not list",
               .prepare =
                   [](Walk& w) {
                     // Office and means are both supplied, which leaves the unknown id 999 as what
                     // is wrong with the purchase.
                     w.Command("rank 1");
                     w.Command("grant 10:1000");
                   },
               .send = [](Walk& w) { return w.Operate(game::CS_BuyCelueTime{.Id = 999}); }},
      Untapped{.request = "CS_NoticeHuangGong",
               .what = "calls a grand assembly without the throne, whose button only the king has",
               .prepare = [](Walk& w) { w.Command("grant 10:5000"); },
               .send = [](Walk& w) { return w.Operate(game::CS_NoticeHuangGong{}); }},
      Untapped{.request = "CS_GuoCe",
               .what = "puts a policy in force without the throne",
               .prepare = [](Walk& w) { w.Command("grant 10:5000"); },
               .send = [](Walk& w) { return w.Operate(game::CS_GuoCe{.Id = kWarPolicy}); }},
      Untapped{.request = "CS_GuoCe",
               .what = "puts in force a policy that the policies' list does not offer",
               .prepare = Crowned,
               .send = [](Walk& w) { return w.Operate(game::CS_GuoCe{.Id = 999}); }},
      Untapped{
          .request = "CS_UpGuan",
          .what = "seats a lord by name without the throne",
          .prepare = [](Walk& w) { w.Command("grant 10:5000"); },
          .send =
              [](Walk& w) { return w.Operate(game::CS_UpGuan{.PlayerId = kDagny, .GuanId = kOutcast, .Type = 1}); }},
      Untapped{
          .request = "CS_UpGuan",
          .what = "the king seats a lord on the throne itself, which no appointment offers",
          .prepare = Crowned,
          .send = [](Walk& w) { return w.Operate(game::CS_UpGuan{.PlayerId = kDagny, .GuanId = kThrone, .Type = 1}); }},
      Untapped{
          .request = "CS_UpGuan",
          .what = "the king seats a lord that the ranking does not list",
          .prepare = Crowned,
          .send =
              [](Walk& w) { return w.Operate(game::CS_UpGuan{.PlayerId = 123456, .GuanId = kOutcast, .Type = 1}); }},
      Untapped{
          .request = "CS_UpGuan",
          .what = "the king confers an honour post from the ranking on a lord whose kills fall short of what the "
                  "settings ask, whom the ranking does not list for it",
          .prepare =
              [](Walk& w) {
                // With the throne and the means in hand, the kills are what is left to refuse the
                // appointment. The lines below prove that premise from the ranking and the
                // settings before the request is sent.
                Crowned(w);
                const auto lords = w.Ask<game::SC_GetPlayerLevelRank>(game::CS_GetPlayerLevelRank{});
                const auto dagny = lords.Datas.Find([](const auto& lord) { return lord->PlayerId == kDagny; });
                ASSERT_TRUE(dagny);
                EXPECT_LT(dagny->KillScore, game::TableLoader::GlobalConfig().UpGuanNeedDayKill);
              },
          .send = [](Walk& w) { return w.Operate(game::CS_UpGuan{.PlayerId = kDagny, .GuanId = kTutor, .Type = 0}); }},
      Untapped{
          .request = "CS_UpGuan",
          .what = "the king seats a lord by a way of appointing that neither the list nor the search is",
          .prepare = Crowned,
          .send =
              [](Walk& w) { return w.Operate(game::CS_UpGuan{.PlayerId = kDagny, .GuanId = kOutcast, .Type = 2}); }},
      Untapped{.request = "CS_GuanZhiQiYi",
               .what = "throws off the punishment post with an army that the lord does not have",
               .prepare = [](Walk& w) { w.Command(fmt::format("post {}", kOutcast)); },
               .send = [](Walk& w) { return Revolt(w, 9); }},
      Untapped{.request = "CS_GuanZhiQiYi",
               .what = "throws off the punishment post with an army that has no soldiers, which the picker refuses",
               .prepare = [](Walk& w) { w.Command(fmt::format("post {}", kOutcast)); },
               .send = [](Walk& w) { return Revolt(w, 2); }},
  };
}

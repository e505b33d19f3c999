// The bag's and the smith's requests, as their windows send them.

#include "city/overview/OverviewRes.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/app/Global.h"
#include "config/city/Buildings.h"
#include "config/heroes/Heroes.h"
#include "config/items/Equipment.h"
#include "config/items/Items.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroTrainManager.h"
#include "items/ItemManager.h"
#include "items/blacksmith/BlackSmithManager.h"
#include "items/model/ItemBase.h"
#include "items/rewards/GameResourceSupllyWindow.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/army/Armies.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/items/Crafting.h"
#include "protocol/items/Equipment.h"
#include "protocol/items/Items.h"
#include "protocol/items/Purchases.h"
#include "protocol/worldmap/Marches.h"
#include "protocol/worldmap/View.h"
#include "sandbox/core/Goods.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Descriptions.h"
#include "ui/helpers/Navigation.h"
#include "walk/RequestWalk.h"

namespace test::walk {
namespace {

// These are model ids, not stacks: they match Item row Ids and ModelID(), and they go unchanged
// into the grant texts and as keys of Goods. A stack in the bag has its own id, which StackOf
// looks up. Which of the two a request wants differs: CS_UseItem takes the stack, while
// CS_UseLoyalItem and the quick purchases take the model.
constexpr int kTimber = 104, kIronIngots = 106, kFood = 13;
constexpr int kIronSword = 3101001, kDragonBlade = 3001002, kRuby = 1401001, kHarvestBanner = 630;

// Goes through the client's document at each call, so it reads the bag as it is at that moment.
// The document and its manager must exist before a step uses it.
game::ItemManager& Bag() { return *game::GameDocument::Instance()->ItemManager; }

// The client's first stack of that item, as the bag lists it.
int64_t StackOf(int model) {
  // The key of this container is the stack's own id, which requests carry as ItemId or Id. Only
  // items in the bag are walked here; a worn piece is looked up through WornSword instead.
  for (const auto& [id, item] : Bag().backPack.items) {
    // The first match in the container's order wins, so with two stacks of one model the other is
    // never returned.
    if (item->ModelID() == model) return id;
  }
  // Zero means that the bag holds no such item. The price helpers then find no item and give an
  // empty price, and the checks on worn pieces assert against the same zero.
  return 0;
}

// A cell of "item:count" pairs as the window that names it reads it.
Goods Cell(const std::string& cell, int sign) {
  Goods goods;
  // sandbox::Goods is a parser that yields a list of amounts, while the plain Goods is the map
  // from id to signed count. Adding instead of assigning merges repeated ids: the pairs 104:2 and
  // 104:3 read with sign -1 give {104: -5}. Costs are read with -1 and yields with +1.
  for (const auto& amount : sandbox::Goods(cell)) goods[amount.item] += sign * amount.count;
  return goods;
}

// The first argument is taken by value and serves as the result, so the caller's map is left
// alone. Counts under the same id are summed, so a cost and a yield of one item net out: {104: 3}
// plus {104: -1} gives {104: 2}.
Goods Plus(Goods goods, const Goods& more) {
  for (const auto& [id, count] : more) goods[id] += count;
  return goods;
}

// What the level-up page shows for the sword at its level: its level row's cost and, where the next level is of a
// higher grade, the piece that the sword's data cell names in its place.
Goods LevelUpPrice() {
  const auto sword = Bag().GetItemBaseByID(StackOf(kIronSword));
  // There is nothing to price once the sword is gone from the bag, for instance after the level up
  // that turns it into another model. The tests run left to right, so the item is known to exist
  // before its data is read.
  if (!sword || !sword->itemData->Equip) return {};
  const int level = sword->itemData->Equip->Level;
  // One pass over the table collects two rows: the one for the present level, which holds the
  // cost, and the one for the level above, which tells whether the grade rises.
  engine::Maybe<const game::EquipUpDefine> now, next;
  for (const auto& row : game::TableLoader::Config().EquipUp()) {
    // Rows for other positions and types have the same level numbers. Without this filter the
    // first row of that level might belong to a different kind of piece.
    if (row->Pos != 1 || row->Type != 1) continue;
    if (row->Lv == level && !now) now = row;
    if (row->Lv == level + 1 && !next) next = row;
  }
  // Both rows are needed. At the highest level the table has no next row, and the price is then
  // empty instead of a cost for a step that does not exist.
  if (!now || !next) return {};
  Goods price = Cell(now->Consume, -1);
  // Within one grade the sword stays the same item and the price is just the consumed goods. When
  // the grade rises, the model changes too, so the price must also show one item leaving and
  // another arriving.
  if (next->Quality > now->Quality) {
    for (const auto& item : game::TableLoader::Config().Item()) {
      if (item->Id != kIronSword) continue;
      // The second comma-separated part of the sword's data is the id of its successor. If the
      // parts were 7 and 500, the price would gain {3101001: -1, 500: +1} on top of the consumed
      // goods. A cell with fewer than two parts adds nothing.
      const auto parts = game::Split(item->Data, ',');
      if (parts.Count() < 2) continue;
      price[kIronSword] -= 1;
      price[game::ParseInt(parts[1])] += 1;
    }
  }
  return price;
}

// What the strengthening page shows for the blade's next level: that level's row, by the blade's position.
Goods StrengthenPrice() {
  const auto sword = Bag().GetItemBaseByID(StackOf(kDragonBlade));
  if (!sword || !sword->itemData->Equip || !sword->GetItemDefine()) return {};
  // The row is looked up for the level to be reached, not the present one: a blade at QhLevel 0
  // pays the row of level 1, and after that the row of level 2. That is why the strengthening row
  // is marked Again::Differs.
  const auto row = game::TableLoaderExtension::ToEquipQhDefineByLevel(sword->itemData->Equip->QhLevel + 1,
                                                                      sword->GetItemDefine()->Position);
  // When the table has no row for that level and position, the price is empty and not an error.
  return row ? Cell(row->Consume, -1) : Goods{};
}

// A socket's opening cost, as the socket page reads its row.
Goods SocketPrice(int pos) {
  // The price depends on the socket's position alone, not on the piece, and the first row with
  // that position counts. A position without a row gives an empty price.
  for (const auto& row : game::TableLoader::Config().EquipGemXH()) {
    if (row->Pos == pos) return Cell(row->Consume, -1);
  }
  return {};
}

// The supply row uses this number twice, and both uses must agree: the window is opened for the
// food shown plus 2000, and the row then expects exactly 2000 food to arrive. With 500 food shown
// the aim is 2500.
constexpr int kShortfall = 2000;

// The supply window of a resource, as a price of `aim` that the lord cannot pay opens it.
game::GameResourceSupllyWindow& Supply(Walk& w, game::ItemResType type, double aim) {
  // An open window is reused, and `type` and `aim` count only when none is open. The later steps
  // of a row can therefore call this just to fetch the window, with an aim of 0, without changing
  // what it offers.
  if (!game::UIManager::Instance().FindWindow<game::GameResourceSupllyWindow>()) {
    game::UIUtils::OpenResourceSupplyWindow(aim, type, {});
    // Gives the interface a few frames after the call to open before the window is looked up again
    // below, where the result is dereferenced at once.
    w.Frame(3);
  }
  return *game::UIManager::Instance().FindWindow<game::GameResourceSupllyWindow>();
}

// The food that raising the main hall from level 1 lacks, as the upgrade window reckons it from its level row.
int64_t FoodTheHallLacks() {
  for (const auto& row : game::TableLoader::Config().BuildingTime()) {
    // The clamp keeps a surplus from turning into a negative purchase: a row asking 300 food with
    // 100 shown lacks 200, and with 400 shown it lacks 0. The explicit int64_t gives both
    // arguments of max one type. The stock is the figure shown to the player, so the result falls
    // as soon as the client displays bought food.
    if (row->Type == 1001 && row->Level == 1) return std::max<int64_t>(0, row->Food - Walk::Shown(sandbox::kFood));
  }
  return 0;
}

// Answers the question window if one has opened. The frames before the lookup let it appear and
// those after the tap let the answer take effect. A purchase that asks nothing passes straight
// through, because the button is only tapped when it is found.
void Confirm(Walk& w) {
  w.Frame(3);
  if (w.TryFind("MsgWindow/ConfirmBtn")) w.Tap("MsgWindow/ConfirmBtn");
  w.Frame(3);
}

// The sword with a ruby set in its first socket.
void SocketedSword(Walk& w) {
  // Grants all that the two following steps use: the piece, the stone, and ingots towards the
  // opening of the socket.
  w.Command(fmt::format("grant {}:1,{}:1,{}:5", kIronSword, kRuby, kIronIngots));
  // Must be read after the grant. Before it the bag may hold no sword, and the id would be 0 in
  // both requests below.
  const int64_t sword = StackOf(kIronSword);
  // The socket has to be opened before the ruby goes in; a setting in a closed socket is one of
  // the requests that the untapped list sends on purpose.
  w.Operate(game::CS_EquipGemHole{.ItemId = sword, .Pos = 1});
  w.Operate(game::CS_EquipGem{.ItemId = sword, .Pos = 1, .ItemIdGem = StackOf(kRuby)});
}

// The first hero of the role, whom the bow of the first divine weapon serves.
constexpr int kFirstHero = 10027;
// A fragment of Hero 10003.
constexpr int kFragment = 4010003;
// Recipe 101 is a row Id of ItemMake and not an item: it is compared with the Index of a smithy
// job, and the sword it makes is named by that row's ItemId. The other three are item ids.
constexpr int kSwordRecipe = 101, kGrainCrate = 103, kLoyaltyBook = 3004001, kChoiceChest = 121;
// The first divine weapon at its first star, and what it becomes at the next.
constexpr int kBow = 4007011;

// The first item that a building's speed-up window sells for gold, as its option reads it, and its price.
std::pair<int, int64_t> SpeedUpForSale() {
  // Walks the building functions in table order and stops at the first usable entry. It reads only
  // configuration, never the bag, so the price step and the sending step get the same item even
  // though each calls it anew.
  for (const auto& function : game::TableLoader::Config().BuildingFunction()) {
    for (const auto& entry : game::Split(function->Speeditem, ',')) {
      // Only the part before the colon is the item's id, so " 205:60" gives 205. TryParseInt
      // yields no value for text that is not a number, and such an entry is passed over.
      const auto id = game::TryParseInt(game::Trim(game::Split(entry, ':')[0]));
      // Id 10 is the key under which these rows count gold, so an entry that names gold itself is
      // skipped: it is not an item to be bought with gold. An id without an Item row is skipped
      // too.
      const auto row = id && *id != 10 ? game::TableLoaderExtension::ToItemDefine(*id) : nullptr;
      // A fractional gold price is rounded up: 2.5 becomes 3. The expected loss of gold is built
      // from this rounded number.
      if (row) return {*id, static_cast<int64_t>(std::ceil(row->Gold))};
    }
  }
  return {};
}

game::BlackSmithManager& Smithy() { return *game::GameDocument::Instance()->BlackSmithManager; }

// The sword's recipe as the smithy's list reads it.
engine::Maybe<const game::ItemMakeDefine> SwordRecipe() {
  // Matches the recipe by its row Id, not by the item it makes.
  for (const auto& recipe : game::TableLoader::Config().ItemMake()) {
    if (recipe->Id == kSwordRecipe) return recipe;
  }
  // ADD_FAILURE records the failure without leaving the function, so the return below is still
  // reached.
  ADD_FAILURE() << "no sword recipe";
  return nullptr;
}

// The enchanting page's cost of one slot of a piece of that grade, as it reads its row.
Goods EnchantPrice(int grade) {
  // The cost follows the grade of the piece; neither the slot nor what is already in it plays a
  // part. This is why enchanting the same slot again is expected to cost the same.
  for (const auto& row : game::TableLoader::Config().EquipFMExt()) {
    if (row->Quality == grade) return Cell(row->Consume, -1);
  }
  return {};
}

// The bow as the client holds it, and its star's row of the divine weapons' table.
engine::Maybe<const game::EquipOnlyDefine> BowStar() {
  const auto bow = Bag().GetItemBaseByID(StackOf(kBow));
  // Without the bow in the bag, or without its divine weapon data, its star is unknown and there
  // is no row to choose.
  if (!bow || !bow->itemData->EquipOnly) return nullptr;
  for (const auto& row : game::TableLoader::Config().EquipOnly()) {
    // Id picks the weapon and Star its stage, and both must match, since each star has its own row
    // with its own costs. The star comes from the client's copy of the bow, so the row follows the
    // bow as it is now.
    if (row->Id == 1 && row->Star == bow->itemData->EquipOnly->Star) return row;
  }
  return nullptr;
}

// The item that the bow becomes at its next star: its data's second part.
int NextBow() {
  // Reads the item table and not the bag, so it works whether or not the bow is held. Data with
  // the parts 3 and 500 gives 500; data with a single part, or no row at all, gives 0.
  const auto row = game::TableLoaderExtension::ToItemDefine(kBow);
  const auto parts = row ? game::Split(row->Data, ',') : game::List<std::string>{};
  return parts.Count() < 2 ? 0 : game::ParseInt(parts[1]);
}

// The role's first hero as the client holds it.
engine::Ptr<game::Hero> FirstHero() {
  return game::GameDocument::Instance()->HeroTrainManager->GetHeroById(kFirstHero);
}

// The sword in the bag, for the first hero to wear.
void SwordToWear(Walk& w) { w.Command(fmt::format("grant {}:1", kIronSword)); }

// Who wears the piece, as each side holds it: the stand-in's stack and the client's item; -1 for a piece not held.
std::pair<int32_t, int32_t> WornBy(Walk& w, int64_t id) {
  // The two holdings are read independently of each other. A change that reached only one of them
  // shows as an uneven pair, such as {10027, -1} when the client does not know the piece.
  // Comparing with {kFirstHero, kFirstHero} therefore checks both at once.
  const auto stack = w.Me().FindStack(id);
  const auto item = Bag().GetItemBaseByID(id);
  return {stack ? stack->HeroId : -1, item ? item->itemData->HeroId : -1};
}

// The sword's stack, as the client held it before it was worn.
int64_t WornSword(Walk& w) {
  // Searches the hero's worn pieces, because StackOf looks only through the bag and the sword is
  // expected to have left it by now.
  for (const auto& piece : Bag().GetItemOnHero(kFirstHero)) {
    if (piece->ModelID() == kIronSword) return piece->id;
  }
  (void)w;
  // Zero means that the hero wears no such sword. The checks assert against it first, so that a
  // missing sword is reported as such and not as a wrong wearer.
  return 0;
}

// The first hero at the head of fifty swordsmen in the first army, sent to gather at the nearest resource point and
// on its way.
void FirstHeroAway(Walk& w) {
  // The army must be set up before the march, which names it only by its number, 1. Placing the
  // hero in it is what ties him to the march.
  w.Operate(game::CS_ArmyConf{.TeamId = 1,
                              .ArmyConf = {engine::New<game::GroupInfo>(
                                  game::GroupInfo{.Pos = 2003, .HeroId = kFirstHero, .SoldId = 1001, .SoldNum = 50})}});
  // ASSERT_TRUE returns from this helper only. The failure is recorded, but the step that called
  // the helper carries on after it.
  ASSERT_TRUE(w.Replied());
  // The view is asked for at the lord's own coordinates, so the points in the reply are those seen
  // from there.
  const auto view = w.Ask<game::SC_ViewMove>(
      game::CS_ViewMove{.Oper = game::ViewMoveOper::OperMove, .Posx = w.Me().Data().X, .Posy = w.Me().Data().Y});
  // Find takes the first matching point in the order of the reply; distances are not compared
  // here. The test after it keeps an empty result from being dereferenced in the march request.
  const auto point = view.Infos.Find([](const auto& one) { return one->SceneType == 13; });
  ASSERT_TRUE(point);
  // The point was found by its SceneType, but the march carries its SceneTypeSub in the field
  // called SceneType. Passing the 13 used in the search would name something else.
  w.Post(game::CS_GotoBattle{.Posx = point->X,
                             .Posy = point->Y,
                             .SceneType = point->SceneTypeSub,
                             .ArmyId = 1,
                             .GotoType = static_cast<int>(game::GotoType::GotoAtt)});
  // Lets the client take in the march before its own view of the hero is read on the next line.
  w.Frame(3);
  // Confirms that the client itself now counts the hero as locked. Without this the dressing
  // requests that follow would prove nothing, since they would be sent for a hero who is still
  // free.
  ASSERT_FALSE(game::GameDocument::Instance()->HeroTrainManager->CanDress(*FirstHero())) << "the hero is away";
}

// What the loyalty panel's question names for filling the hero's loyalty with gold: the gold book's price for as many
// books as fit below the cap.
int64_t LoyaltyGold() {
  const auto hero = FirstHero();
  const auto row = game::TableLoaderExtension::ToItemDefine(kLoyaltyBook);
  // Without the hero or the book's row there is nothing to reckon from, and the price is 0.
  if (!hero || !row) return 0;
  // The book's data cell holds how much loyalty one book gives. Text that is not a number counts
  // as 0, which the next step has to keep out of the division.
  const int per = game::TryParseInt(row->Data).value_or(0);
  const float value = hero->GetCurrAttrVal(game::propKey::Loyalty);
  // The cast drops the fraction, so only books that fit whole are counted. With a cap of 100, a
  // loyalty of 73 and 5 per book, 27 / 5 is 5.4 and gives 5 books.
  const int n =
      per == 0 ? 0 : static_cast<int>((static_cast<float>(game::Hero::MaxLoyal()) - value) / static_cast<float>(per));
  // Five books at 20 gold cost 100. When the gap is smaller than one book, as with 98 of 100 and 5
  // per book, n is 0 and so is the price.
  return n < 1 ? 0 : static_cast<int64_t>(static_cast<float>(row->Gold) * static_cast<float>(n));
}

}  // namespace
}  // namespace test::walk

using namespace test::walk;

// In each row `prepare` puts the goods in place, `shown` works out the expected change as signed
// counts, and `send` issues the request. None of these lambdas captures anything, so every step
// reads the client's state again, and `shown` has to run while the item is still there. `again`
// tells what a second sending meets: Repeats for the same price, Differs for another one, None
// where nothing is left to send. `check` adds what a count of goods cannot show.
WALK_ROWS(Items) {
  return {
      Row{.request = "CS_BuyManyRes",
          .what = "buys the food that the main hall's upgrade lacks for the gold that the upgrade window's question "
                  "names; the button goes once the food is there",
          .prepare =
              [](Walk& w) {
                // Stocks up on three other ids so that they do not stand in the way; the row is
                // about the food alone.
                w.Command("grant 14:100000,15:100000,16:100000");
                // Food is put at a small known figure so that the upgrade lacks some. If the level
                // row asks 1100, the lack is 1000.
                w.Command("set 13 100");
                w.Command("set 10 5000");
              },
          .shown =
              [](Walk&) {
                const auto food = FoodTheHallLacks();
                const auto worth = game::UIUtils::GetValueByID(sandbox::kFood) * static_cast<float>(food);
                // The lacking food is turned into gold by the ratio of their unit values, and the
                // result is rounded up. If a food were worth 0.5 and a gold 20, then 200 food
                // would cost 5 gold, and 201 food, at 5.025, would cost 6.
                const auto gold = static_cast<int64_t>(std::ceil(worth / game::UIUtils::GetValueByID(sandbox::kGold)));
                return Goods{{sandbox::kFood, food}, {sandbox::kGold, -gold}};
              },
          .send =
              [](Walk& w) {
                game::CS_BuyManyRes request;
                // The amount is reckoned again just before sending. Nothing has changed the stock
                // since `shown`, so it is the same number the price was built on. ResNum is a
                // 32-bit field, hence the cast.
                request.Res.push_back(game::New<game::BuyRes>(
                    game::BuyRes{.ResId = sandbox::kFood, .ResNum = static_cast<int32_t>(FoodTheHallLacks())}));
                w.Post(request);
              },
          .again = Again::None,
          .check = [](Walk&) { EXPECT_EQ(FoodTheHallLacks(), 0) << "the upgrade lacks nothing"; }},
      Row{.request = "CS_UseItem",
          .what = "opens a timber bundle from the bag for the wood its description names",
          .prepare = [](Walk& w) { w.Command(fmt::format("grant {}:2", kTimber)); },
          .shown =
              [](Walk&) {
                const auto row = game::TableLoader::Config().Item();
                for (const auto& item : row) {
                  // The bundle's data cell lists what it gives, so it is read with a plus sign,
                  // and the opened bundle itself is taken off. A cell of 2:1000 would give {2:
                  // 1000, 104: -1}. Two bundles are granted so that the second opening has one to
                  // use.
                  if (item->Id == kTimber) return Plus(Cell(item->Data, 1), {{kTimber, -1}});
                }
                return Goods{};
              },
          .send = [](Walk& w) { w.Operate(game::CS_UseItem{.Id = StackOf(kTimber), .Num = 1}); },
          .again = Again::Repeats},
      Row{.request = "CS_UseItem",
          .what = "raises a Harvest Banner, which the overview then shows as a quarter more food an hour",
          .prepare = [](Walk& w) { w.Command(fmt::format("grant {}:1", kHarvestBanner)); },
          .shown = [](Walk&) { return Goods{{kHarvestBanner, -1}}; },
          .send = [](Walk& w) { w.Operate(game::CS_UseItem{.Id = StackOf(kHarvestBanner), .Num = 1}); },
          .check =
              [](Walk&) {
                // The banner's effect is no item and does not appear in the Goods, so it is read
                // from the client's production data for food.
                const auto entry = game::GameDocument::Instance()->PlayerManager->ResourceDataDic.Get(
                    static_cast<game::ItemResType>(kFood));
                ASSERT_TRUE(entry);
                // Both sides are cut to whole numbers. A base of 1000 must show 1250, and a base
                // of 1001 gives 5005 / 4, which is 1251, just as the cast turns 1251.25 into 1251.
                // BaseProduce itself must stay without the bonus, or the comparison would count it
                // twice.
                EXPECT_EQ(static_cast<int>(
                              game::OverviewResItem::GetResProduce(game::ItemResType::Food, entry->data->BaseProduce)),
                          entry->data->BaseProduce * 5 / 4);
              }},
      Row{.request = "CS_EquipUpLv",
          .what = "levels the iron sword up on the equipment window for its level's cost; the second level up makes it "
                  "the Dragon Blade that the page shows",
          .prepare = [](Walk& w) { w.Command(fmt::format("grant {}:1,{}:10,12:5000", kIronSword, kTimber)); },
          .shown = [](Walk&) { return LevelUpPrice(); },
          .send = [](Walk& w) { w.Operate(game::CS_EquipUpLv{.ItemId = StackOf(kIronSword), .IsQuick = 1}); },
          .again = Again::Differs},
      Row{.request = "CS_EquipGemHole",
          .what = "opens the sword's first gem socket for its cost",
          .prepare = [](Walk& w) { w.Command(fmt::format("grant {}:1,{}:5", kIronSword, kIronIngots)); },
          .shown = [](Walk&) { return SocketPrice(1); },
          .send = [](Walk& w) { w.Operate(game::CS_EquipGemHole{.ItemId = StackOf(kIronSword), .Pos = 1}); }},
      Row{.request = "CS_EquipGem",
          .what = "sets a ruby in the sword's open socket (the socket then offers a swap, not a setting)",
          .prepare =
              [](Walk& w) {
                // Two rubies are granted although one is set. A ruby is thus left over afterwards,
                // and it is the filled socket, not an empty bag, that ends the offer.
                w.Command(fmt::format("grant {}:1,{}:2,{}:5", kIronSword, kRuby, kIronIngots));
                // The socket is opened during the preparation, so its cost is already paid and
                // does not belong in the price that `shown` returns.
                w.Operate(game::CS_EquipGemHole{.ItemId = StackOf(kIronSword), .Pos = 1});
              },
          .shown = [](Walk&) { return Goods{{kRuby, -1}}; },
          .send =
              [](Walk& w) {
                w.Operate(game::CS_EquipGem{.ItemId = StackOf(kIronSword), .Pos = 1, .ItemIdGem = StackOf(kRuby)});
              },
          .again = Again::None},
      Row{.request = "CS_GemMake",
          .what = "fuses rubies into a cut ruby on the gem window, at the fusion's count",
          .prepare = [](Walk& w) { w.Command(fmt::format("grant {}:6", kRuby)); },
          .shown =
              [](Walk&) {
                for (const auto& row : game::TableLoader::Config().GemMake()) {
                  // Num is widened to 64 bits before it is negated. A row that needs 3 rubies
                  // gives {kRuby: -3, HighId: +1}. In the table LowId is a model, whereas the
                  // request's field of the same name is filled with the ruby's stack id.
                  if (row->LowId == kRuby) return Goods{{kRuby, -int64_t{row->Num}}, {row->HighId, 1}};
                }
                return Goods{};
              },
          .send = [](Walk& w) { w.Operate(game::CS_GemMake{.LowId = StackOf(kRuby), .Num = 1}); },
          .again = Again::Repeats},
      Row{.request = "CS_EquipGemUp",
          .what = "fuses the ruby set in the sword into a cut ruby with the others of its kind that the fusion needs",
          .prepare =
              [](Walk& w) {
                SocketedSword(w);
                // These come after the helper, which has already put its single ruby into the
                // socket. Together with the set one they make three.
                w.Command(fmt::format("grant {}:2", kRuby));
              },
          .shown =
              [](Walk&) {
                for (const auto& row : game::TableLoader::Config().GemMake()) {
                  // The ruby in the socket counts towards the fusion but is no longer in the bag,
                  // so the bag pays one fewer: with Num 3 this is 1 - 3 = -2. The cut ruby is not
                  // listed either, as it stays in the socket, where the check looks for it.
                  if (row->LowId == kRuby) return Goods{{kRuby, 1 - int64_t{row->Num}}};
                }
                return Goods{};
              },
          .send = [](Walk& w) { w.Operate(game::CS_EquipGemUp{.ItemId = StackOf(kIronSword), .Pos = 1}); },
          .check =
              [](Walk&) {
                const auto sword = Bag().GetItemBaseByID(StackOf(kIronSword));
                // GoogleTest's ASSERT leaves the check at once, which protects the lines below
                // from reading a missing sword or its missing data.
                ASSERT_TRUE(sword && sword->itemData->Equip);
                // The socket is found by its position and not by its index, so the order of the
                // list does not matter.
                const auto socket = sword->itemData->Equip->Gems.Find([](const auto& gem) { return gem->Pos == 1; });
                ASSERT_TRUE(socket);
                EXPECT_EQ(socket->ValId, 1401002) << "the socket holds the cut ruby";
              }},
      Row{.request = "CS_ItemFragMake",
          .what = "calls Hero 10003 from the bag with the fragments its item names",
          .prepare = [](Walk& w) { w.Command("grant 4010003:40"); },
          .shown =
              [](Walk&) {
                for (const auto& item : game::TableLoader::Config().Item()) {
                  if (item->Id != 4010003) continue;
                  const auto recipe = sandbox::Goods(item->Data);
                  // The first amount in the fragment's data gives the price of a hero, and the
                  // test for emptiness protects the index. With a count of 40 the result is
                  // {4010003: -40, kHeroes: 1}; the hero is no item and is counted under a key of
                  // his own.
                  if (!recipe.empty()) return Goods{{4010003, -recipe[0].count}, {kHeroes, 1}};
                }
                return Goods{};
              },
          .send = [](Walk& w) { w.Operate(game::CS_ItemFragMake{.Index = 4010003, .Num = 1}); }},
      Row{.request = "CS_EquipRecovery",
          .what = "recycles a socketed sword for the copper its preview names; its ruby comes back to the bag",
          .prepare = SocketedSword,
          .shown =
              [](Walk& w) {
                const int64_t sword = StackOf(kIronSword);
                // Has to be asked while the sword is still in the bag, since the request names it
                // by its stack. The preview must leave the sword where it is, because `send` looks
                // it up once more.
                const auto preview = w.Ask<game::SC_GetCutResult>(game::CS_GetCutResult{.ItemId = sword, .Type = 2});
                Goods goods{{kIronSword, -1}};
                // Adding keeps two yields of the same item from overwriting each other, and also
                // lets a yield and a returned gem share a key.
                for (const auto& yield : preview.Data) goods[yield->ItemModelId] += yield->ItemNum;
                // The stones are read from the client's copy of the sword and added beside the
                // preview's yields.
                for (const auto& gem : Bag().GetItemBaseByID(sword)->itemData->Equip->Gems) {
                  // A socket without a stone has no positive ValId and returns nothing. Without
                  // this test an open, empty socket would add an entry for an item that does not
                  // exist.
                  if (gem->ValId > 0) goods[gem->ValId] += 1;
                }
                return goods;
              },
          .send = [](Walk& w) { w.Operate(game::CS_EquipRecovery{.ItemId = StackOf(kIronSword)}); }},
      Row{.request = "CS_BuyRes",
          .what = "buys the food that a price lacks from the supply window, for the gold its question names (then "
                  "the window says there is enough)",
          .prepare =
              [](Walk& w) { Supply(w, game::ItemResType::Food, static_cast<double>(Walk::Shown(kFood) + kShortfall)); },
          .shown =
              [](Walk& w) {
                // The window is still open from the preparation, so the aim of 0 is not used, and
                // the gold is what the window reckoned for the original shortfall. It has to be
                // read before the tap, as the purchase changes what is lacking.
                return Goods{{10, -int64_t{Supply(w, game::ItemResType::Food, 0).GoldNeedOfAddAtOnece()}},
                             {kFood, kShortfall}};
              },
          .send =
              [](Walk& w) {
                // Goes through the real button, so the request is formed by the window and not by
                // this test. The purchase waits for its question, which Confirm answers.
                w.Tap("GameResourceSupllyWindow/buyAll");
                Confirm(w);
              }},
      Row{.request = "CS_BuyAndUseItem",
          .what =
              "buys a timber bundle on the wood supply window and opens it at once, for the gold its question names",
          .prepare = [](Walk& w) { Supply(w, game::ItemResType::Wood, 1e9); },
          .shown =
              [](Walk& w) {
                const auto row = w.Find("GameResourceSupllyWindow/row")->Get<game::ResourceSupplyListViewItem>();
                // The list row may have no view item or no item in it. An empty price is returned
                // then, and nothing is dereferenced.
                if (!row || !row->data.item) return Goods{};
                // The bundle is bought and opened in one go, so it enters and leaves the bag
                // without a trace in the Goods. What remains is its contents as a gain and its
                // gold price as a loss.
                return Plus(Cell(row->data.item->Data, 1), {{10, -static_cast<int64_t>(row->data.item->Gold)}});
              },
          .send =
              [](Walk& w) {
                // Taps the same list row whose item `shown` priced, so the price and the purchase
                // refer to one bundle.
                w.Tap("GameResourceSupllyWindow/row/buy");
                Confirm(w);
              },
          .again = Again::Repeats},
      Row{.request = "CS_EquipQHLv",
          .what = "strengthens the Dragon Blade on the equipment window for the cost its page shows; the next level "
                  "costs its own row",
          .prepare = [](Walk& w) { w.Command(fmt::format("grant {}:1,{}:10,12:5000", kDragonBlade, kIronIngots)); },
          .shown = [](Walk&) { return StrengthenPrice(); },
          .send = [](Walk& w) { w.Operate(game::CS_EquipQHLv{.ItemId = StackOf(kDragonBlade), .IsQuick = 1}); },
          .again = Again::Differs,
          .check =
              [](Walk&) {
                const auto sword = Bag().GetItemBaseByID(StackOf(kDragonBlade));
                ASSERT_TRUE(sword && sword->itemData->Equip);
                // The goods only show that the cost was taken. This shows that the blade itself
                // gained its level on the client, one step up from a newly granted blade.
                EXPECT_EQ(sword->itemData->Equip->QhLevel, 1);
              }},
      Row{.request = "CS_EquipFumo",
          .what = "enchants the Dragon Blade's first slot on the enchanting page for the cost of its grade's row; the "
                  "next enchantment of the slot costs the same",
          .prepare = [](Walk& w) { w.Command(fmt::format("grant {}:1,{}:2,12:1000", kDragonBlade, kIronIngots)); },
          .shown =
              [](Walk&) {
                const auto blade = Bag().GetItemBaseByID(StackOf(kDragonBlade));
                // The grade comes from the item's table row, which is tested first because the
                // price cannot be looked up without it.
                return blade && blade->GetItemDefine() ? EnchantPrice(blade->GetItemDefine()->Grade) : Goods{};
              },
          .send = [](Walk& w) { w.Operate(game::CS_EquipFumo{.ItemId = StackOf(kDragonBlade), .Pos = 1}); },
          .again = Again::Repeats,
          .check =
              [](Walk&) {
                const auto blade = Bag().GetItemBaseByID(StackOf(kDragonBlade));
                ASSERT_TRUE(blade && blade->itemData->Equip);
                const auto slot = blade->itemData->Equip->Fumos.Find([](const auto& cell) { return cell->Pos == 1; });
                ASSERT_TRUE(slot);
                // Only asks that some enchantment is there. Neither the request nor this row names
                // a particular one, so its id cannot be compared with a fixed value.
                EXPECT_GT(slot->ValId, 0) << "the slot holds an enchantment";
              }},
      Row{.request = "CS_GetMakeItem",
          .what = "collects the sword that the smithy finished making; the job leaves the queue",
          .prepare =
              [](Walk& w) {
                // Materials for the forging are granted and spent within the preparation, so the
                // price of the collecting shows the sword alone.
                w.Command(fmt::format("grant {}:5", kTimber));
                w.Await(Smithy().MakeEquip(kSwordRecipe, false));
                // The started job has to be in the client's queue before `send` can read its id
                // from there.
                w.Frame(2);
                // Moves the time on so that the making is over when the sword is collected;
                // without it the job would still be running.
                w.Advance(std::chrono::minutes(5));
              },
          .shown =
              [](Walk&) {
                for (const auto& recipe : game::TableLoader::Config().ItemMake()) {
                  // The gain is the item that the recipe names, not the recipe's own id, which is
                  // 101.
                  if (recipe->Id == kSwordRecipe) return Goods{{recipe->ItemId, 1}};
                }
                return Goods{};
              },
          .send =
              [](Walk& w) {
                const auto job = Smithy().GetInMakeItemMakeData();
                // The job is named by the id it was given when it was started, which differs from
                // the recipe's Index. With no job in the queue the request is sent with 0.
                w.Operate(game::CS_GetMakeItem{.GenerateId = job ? job->ItemMakeData->GenerateId : 0});
              },
          .check = [](Walk&) { EXPECT_FALSE(Smithy().GetInMakeItemMakeData()) << "nothing left in the making"; }},
      Row{.request = "CS_ItemMake",
          .what = "forges the sword in the smithy's time for the materials its recipe shows; a second job waits for "
                  "the first",
          .prepare = [](Walk& w) { w.Command(fmt::format("grant {}:10", kTimber)); },
          .shown = [](Walk&) { return Cost(SwordRecipe()->Items); },
          .send = [](Walk& w) { w.Await(Smithy().MakeEquip(kSwordRecipe, false)); },
          .check =
              [](Walk&) {
                const auto job = Smithy().GetInMakeItemMakeData();
                ASSERT_TRUE(job) << "the sword is in the making";
                // Index ties the job to the recipe that was asked for, so another job in the queue
                // would not pass for it.
                EXPECT_EQ(job->ItemMakeData->Index, kSwordRecipe);
              }},
      Row{.request = "CS_ItemMakeSpeed",
          .what = "finishes the sword's making at once for the gold its question names; done, it has nothing to "
                  "finish",
          .prepare =
              [](Walk& w) {
                // Gold is granted here as well, because finishing at once is paid in gold while
                // the forging itself takes the timber.
                w.Command(fmt::format("grant {}:5,10:1000", kTimber));
                w.Await(Smithy().MakeEquip(kSwordRecipe, false));
                // The price is worked out from the client's copy of the job, so the client must
                // have received it first.
                w.Frame(2);
              },
          .shown =
              [](Walk&) {
                const auto job = Smithy().GetInMakeItemMakeData();
                // The price follows the seconds still to run and not the recipe's full time, so it
                // must be read shortly before sending. Both functions are the smithy manager's
                // own, which keeps the expected gold in step with what the client reckons.
                return job ? Goods{{10, -game::BlackSmithManager::SpeedUpPrice(
                                            game::BlackSmithManager::GetNeedTimeSecond(*job))}}
                           : Goods{};
              },
          .send =
              [](Walk& w) {
                const auto job = Smithy().GetInMakeItemMakeData();
                w.Operate(game::CS_ItemMakeSpeed{.GenerateId = job ? job->ItemMakeData->GenerateId : 0});
              },
          .check =
              [](Walk&) {
                const auto job = Smithy().GetInMakeItemMakeData();
                // Speeding up ends the making but does not hand out the sword: the job stays in
                // the queue until it is collected. The collecting row above expects the opposite,
                // an empty queue.
                ASSERT_TRUE(job) << "the sword waits to be collected";
                // At most zero rather than exactly zero, since the time that is left can already
                // be past its end when it is read.
                EXPECT_LE(game::BlackSmithManager::GetNeedTimeSecond(*job), 0);
              }},
      Row{.request = "CS_EquipOnlyUp",
          .what = "forges the first hero's bow one step on the divine weapon page for its star's cost; the next step "
                  "costs the same",
          .prepare = [](Walk& w) { w.Command(fmt::format("grant {}:1,4006501:10,4006401:20", kBow)); },
          .shown =
              [](Walk&) {
                const auto star = BowStar();
                // The cost is read from the row of the bow's present star. A forging step does not
                // change the star, so the next step finds the same row and the same cost.
                return star ? Cost(star->Consume) : Goods{};
              },
          .send = [](Walk& w) { w.Operate(game::CS_EquipOnlyUp{.ItemId = StackOf(kBow), .IsQuick = 0}); },
          .again = Again::Repeats},
      Row{.request = "CS_EquipOnlyStarUp",
          .what = "raises the fully forged bow a star for its star's cost; it becomes the next star's weapon, whose "
                  "attributes start again at their lowest",
          .prepare =
              [](Walk& w) {
                // Covers two payments: the full forging just below and the star's own cost, which
                // is the only one that `shown` lists.
                w.Command(fmt::format("grant {}:1,4006501:10,4006401:20,4006415:3,4006507:1", kBow));
                // IsQuick 1 forges the bow to the end in one request, where the row above uses 0
                // for a single step. The star stays locked until the bow is fully forged, so this
                // must come before the star request.
                w.Operate(game::CS_EquipOnlyUp{.ItemId = StackOf(kBow), .IsQuick = 1});
              },
          .shown =
              [](Walk&) {
                const auto star = BowStar();
                // The star changes the model of the weapon. Beside the consumed goods, one kBow
                // therefore leaves and one of the item named in its data arrives.
                return star ? Cost(star->UpStarConsume) + Goods{{kBow, -1}, {NextBow(), 1}} : Goods{};
              },
          .send = [](Walk& w) { w.Operate(game::CS_EquipOnlyStarUp{.ItemId = StackOf(kBow)}); }},
      Row{.request = "CS_ItemCut",
          .what = "takes a hero fragment apart from the bag for the souls that its dialog names, again at once",
          .prepare = [](Walk& w) { w.Command(fmt::format("grant {}:2", kFragment)); },
          .shown =
              [](Walk&) {
                const auto row = game::TableLoaderExtension::ToItemDefine(kFragment);
                for (const auto& quality : game::TableLoader::Config().ItemQuatity()) {
                  // The souls are looked up by grade: the fragment's Grade has to equal the
                  // quality row's Level. The fragment's row is tested first in the condition
                  // because it may be null.
                  if (row && quality->Level == row->Grade) {
                    // The item that the souls are counted as comes from the global configuration,
                    // and only their number comes from the quality row.
                    return Goods{{kFragment, -1},
                                 {game::TableLoader::GlobalConfig().CutHeroFragItemId, quality->HeroSoulNumber}};
                  }
                }
                return Goods{};
              },
          .send = [](Walk& w) { w.Operate(game::CS_ItemCut{.ItemId = StackOf(kFragment), .Num = 1}); },
          .again = Again::Repeats},
      Row{.request = "CS_ItemDress",
          .what = "puts the sword on the first hero from the slot's list: it leaves the bag on both sides and the hero "
                  "wears it on both; worn, it is not put on again",
          .prepare = SwordToWear,
          .shown = [](Walk&) { return Goods{{kIronSword, -1}}; },
          .send = [](Walk& w) { w.Await(Bag().DressItem(StackOf(kIronSword), kFirstHero)); },
          .check =
              [](Walk& w) {
                const int64_t sword = WornSword(w);
                // Has to hold before the next line, because asking who wears stack 0 would only
                // give {-1, -1} and hide the real cause.
                ASSERT_NE(sword, 0) << "the client lists the sword on the hero";
                EXPECT_EQ(WornBy(w, sword), std::make_pair(kFirstHero, kFirstHero));
              }},
      Row{.request = "CS_ItemDressAll",
          .what = "puts on what the one-key dress offers, the sword alone in the bag: it leaves the bag on both sides "
                  "and the hero wears it on both; worn, nothing is left to put on and the button goes",
          .prepare = SwordToWear,
          .shown = [](Walk&) { return Goods{{kIronSword, -1}}; },
          .send = [](Walk& w) { w.Operate(game::CS_ItemDressAll{.Ids = {StackOf(kIronSword)}, .HeroId = kFirstHero}); },
          .again = Again::None,
          .check =
              [](Walk& w) {
                // The request here names a list of stacks and gives no single piece back to
                // follow, so the sword is found again by its model among what the hero wears.
                const int64_t sword = WornSword(w);
                ASSERT_NE(sword, 0) << "the client lists the sword on the hero";
                EXPECT_EQ(WornBy(w, sword), std::make_pair(kFirstHero, kFirstHero));
              }},
      Row{.request = "CS_UseLoyalItem",
          .what = "gives the first hero one loyalty book from the loyalty panel; the next one goes the same way",
          .prepare = [](Walk& w) { w.Command(fmt::format("grant {}:2", kLoyaltyBook)); },
          .shown = [](Walk&) { return Goods{{kLoyaltyBook, -1}}; },
          .send =
              [](Walk& w) { w.Operate(game::CS_UseLoyalItem{.ItemId = kLoyaltyBook, .Num = 1, .HeroId = kFirstHero}); },
          .again = Again::Repeats},
      Row{.request = "CS_UseLoyalBuyQuick",
          .what = "fills the first hero's loyalty with gold from the loyalty panel, for the gold its question names; "
                  "full, it is refused",
          .prepare = [](Walk& w) { w.Command("grant 10:5000"); },
          .shown = [](Walk&) { return Goods{{10, -LoyaltyGold()}}; },
          .send = [](Walk& w) { w.Operate(game::CS_UseLoyalBuyQuick{.HeroId = kFirstHero}); }},
      Row{.request = "CS_FastBuyItemById",
          .what = "buys a grain crate where a price lacks it, for the gold its row shows, again at once",
          .prepare = [](Walk& w) { w.Command("grant 10:500"); },
          .shown =
              [](Walk&) {
                const auto row = game::TableLoaderExtension::ToItemDefine(kGrainCrate);
                // The gold is rounded up before it is negated: a price of 12.5 becomes -13.
                // Negating first would round towards zero and give -12.
                return Goods{{kGrainCrate, 1}, {10, row ? -static_cast<int64_t>(std::ceil(row->Gold)) : 0}};
              },
          .send =
              [](Walk& w) {
                // Ask waits for the typed reply of this request. The crate is named by its model,
                // since the lord need not hold any stack of it yet.
                w.Ask<game::SC_FastBuyItemById>(game::CS_FastBuyItemById{.ItemId = kGrainCrate, .ItemNum = 1});
              },
          .again = Again::Repeats},
      Row{.request = "CS_FastBuyItem",
          .what = "buys a speed-up item that the lord lacks from its option in a speed-up window, for the gold it "
                  "shows; again at once, as the option stays to buy",
          .prepare = [](Walk& w) { w.Command("grant 10:5000"); },
          .shown =
              [](Walk&) {
                // Item and price come from the same call, so they always belong to the same table
                // entry.
                const auto [item, price] = SpeedUpForSale();
                return Goods{{item, 1}, {10, -price}};
              },
          .send =
              [](Walk& w) {
                w.Ask<game::SC_FastBuyItem>(game::CS_FastBuyItem{.ItemId = SpeedUpForSale().first, .ItemNum = 1});
              },
          .again = Again::Repeats,
          .check = [](Walk& w) { EXPECT_TRUE(w.Replied()); }},
      Row{.request = "CS_UseFreeBox",
          .what = "opens a chest of choice from the bag for the two picks it offers, each given once",
          .prepare = [](Walk& w) { w.Command(fmt::format("grant {}:2", kChoiceChest)); },
          .shown =
              [](Walk&) {
                const auto row = game::TableLoaderExtension::ToItemDefine(kChoiceChest);
                if (!row) return Goods{};
                // The choices stand before the first '#' of the data cell, and what follows it is
                // not read here.
                const auto choices = sandbox::Goods(game::Split(row->Data, '#').front());
                Goods goods{{kChoiceChest, -1}};
                // Takes the first two choices, or fewer if the cell lists fewer. Choices of 5:1,
                // 6:2 and 7:3 give {5: 1, 6: 2} and one chest less.
                for (size_t i = 0; i < 2 && i < choices.size(); ++i) goods[choices[i].item] += choices[i].count;
                return goods;
              },
          .send =
              [](Walk& w) {
                const auto row = game::TableLoaderExtension::ToItemDefine(kChoiceChest);
                const auto choices = sandbox::Goods(row ? game::Split(row->Data, '#').front() : std::string());
                game::CS_UseFreeBox request{.Id = StackOf(kChoiceChest), .Num = 1};
                // Must pick the same entries as `shown`, in the same way, or the goods received
                // would not match those expected. Only the ids are sent; the counts come from the
                // chest's data.
                for (size_t i = 0; i < 2 && i < choices.size(); ++i) request.ItemIds.push_back(choices[i].item);
                w.Post(request);
              },
          .again = Again::Repeats},
  };
}

// These requests ask for what the windows would not offer. `send` returns true when something was
// granted, so an entry with several attempts joins them with "or", and one success is enough to
// show. Entries that use Post have no answer to evaluate and return false. The goods granted in
// `prepare` are chosen so that, as far as possible, only the named reason stands against the
// request.
WALK_UNTAPPED(Items) {
  // The use dialog's slider stops at the item's batch (and at the count held); the bag offers only stacks held.
  const auto batch = [] {
    for (const auto& item : game::TableLoader::Config().Item()) {
      // Despite its name IsBatch is used as a number: the largest count for one use. The entry
      // below holds five more than it and asks for one more than it, so the batch is exceeded
      // while the stock is not.
      if (item->Id == kTimber) return item->IsBatch;
    }
    return 0;
  };
  // Has to stay an id that no stack or forging job receives. The entries that use it rely on its
  // being unknown.
  constexpr int64_t kNotHeld = 999'999;
  // Builds a preparation from a grant text. The text is captured by copy, because the returned
  // lambda runs after this call has ended and its parameter is gone.
  const auto grant = [](std::string cell) { return [cell](Walk& w) { w.Command("grant " + cell); }; };
  return {
      Untapped{
          .request = "CS_UseItem",
          .what = "opens more timber bundles at once than the item's batch, with more than that held",
          .prepare = [batch](Walk& w) { w.Command(fmt::format("grant {}:{}", kTimber, batch() + 5)); },
          .send = [batch](Walk& w) { return w.Operate(game::CS_UseItem{.Id = StackOf(kTimber), .Num = batch() + 1}); }},
      Untapped{.request = "CS_UseItem",
               .what = "opens a stack that the bag does not hold",
               .prepare = [](Walk& w) { w.Command(fmt::format("grant {}:2", kTimber)); },
               .send = [](Walk& w) { return w.Operate(game::CS_UseItem{.Id = StackOf(kTimber) + 1000, .Num = 1}); }},
      Untapped{.request = "CS_ItemDress",
               .what = "puts on a piece that the bag does not hold, and on a hero the lord does not have",
               .prepare = SwordToWear,
               .send =
                   [](Walk& w) {
                     // A real sword is in the bag, and its id is shifted by 1000 to name a stack
                     // that is not there.
                     const bool notHeld = w.Await(Bag().DressItem(StackOf(kIronSword) + 1000, kFirstHero));
                     // The second attempt is written before the "||". The other way round, a
                     // success of the first would skip it, and the hero whom the lord does not
                     // have would never be tried.
                     return w.Await(Bag().DressItem(StackOf(kIronSword), 99999)) || notHeld;
                   }},
      Untapped{.request = "CS_ItemDress",
               .what = "puts the sword on the first hero while he is away on the map, whose slots the window locks",
               .prepare =
                   [](Walk& w) {
                     // The sword is granted first and the hero sent away afterwards, so at the
                     // time of the request the hero's absence is the only thing against it.
                     SwordToWear(w);
                     FirstHeroAway(w);
                   },
               .send = [](Walk& w) { return w.Await(Bag().DressItem(StackOf(kIronSword), kFirstHero)); }},
      Untapped{.request = "CS_ItemDress",
               .what = "puts the first hero's bow on him while he is away on the map, whose slots the window locks",
               .prepare =
                   [](Walk& w) {
                     // The same lock is tried with the divine weapon that belongs to this very
                     // hero, so that a piece meant for him gets no exception.
                     w.Command(fmt::format("grant {}:1", kBow));
                     FirstHeroAway(w);
                   },
               .send = [](Walk& w) { return w.Await(Bag().DressItem(StackOf(kBow), kFirstHero)); }},
      Untapped{.request = "CS_ItemDressAll",
               .what = "puts the same sword on twice in one request",
               .prepare = SwordToWear,
               .send =
                   [](Walk& w) {
                     // One lookup used twice, so that both entries of the list are certain to be
                     // the same stack.
                     const int64_t sword = StackOf(kIronSword);
                     return w.Operate(game::CS_ItemDressAll{.Ids = {sword, sword}, .HeroId = kFirstHero});
                   }},
      Untapped{.request = "CS_ItemDressAll",
               .what = "puts on what the one-key dress would offer while the hero is away on the map",
               .prepare =
                   [](Walk& w) {
                     SwordToWear(w);
                     FirstHeroAway(w);
                   },
               .send =
                   [](Walk& w) {
                     // Apart from the hero's absence this is the same request as in the row that
                     // succeeds, which makes the absence the only difference.
                     return w.Operate(game::CS_ItemDressAll{.Ids = {StackOf(kIronSword)}, .HeroId = kFirstHero});
                   }},
      Untapped{.request = "CS_BuyManyRes",
               .what = "buys a negative amount of food, which the upgrade window's question never names",
               .prepare = grant("10:5000"),
               .send =
                   [](Walk& w) {
                     // Gold is granted so that an empty purse is not the reason for a refusal. A
                     // negative amount is dangerous in both directions, as it could take food away
                     // and pay gold out.
                     game::CS_BuyManyRes request;
                     request.Res.push_back(
                         game::New<game::BuyRes>(game::BuyRes{.ResId = sandbox::kFood, .ResNum = -1000}));
                     w.Post(request);
                     return false;
                   }},
      Untapped{.request = "CS_UseItem",
               .what = "opens three timber bundles with two in the bag, and a stack that the bag lacks",
               .prepare = grant(fmt::format("{}:2", kTimber)),
               .send =
                   [](Walk& w) {
                     const bool more = w.Operate(game::CS_UseItem{.Id = StackOf(kTimber), .Num = 3});
                     // Stored in a variable of its own so that it is sent whatever the first
                     // attempt returned. The first asks for three of the two held; this one names
                     // a stack that is unknown.
                     const bool none = w.Operate(game::CS_UseItem{.Id = kNotHeld, .Num = 1});
                     return more || none;
                   }},
      Untapped{.request = "CS_EquipUpLv",
               .what = "levels a piece that the bag lacks",
               .prepare = grant(fmt::format("{}:5", kIronIngots)),
               .send = [](Walk& w) { return w.Operate(game::CS_EquipUpLv{.ItemId = kNotHeld, .IsQuick = 1}); }},
      Untapped{
          .request = "CS_EquipGemHole",
          .what = "opens a socket beyond those that the socket page shows",
          .prepare = grant(fmt::format("{}:1,{}:5", kIronSword, kIronIngots)),
          .send = [](Walk& w) { return w.Operate(game::CS_EquipGemHole{.ItemId = StackOf(kIronSword), .Pos = 9}); }},
      Untapped{.request = "CS_EquipGem",
               .what = "sets a ruby in a socket that is not open",
               .prepare = grant(fmt::format("{}:1,{}:1", kIronSword, kRuby)),
               .send =
                   [](Walk& w) {
                     // Both the sword and the ruby are held and named correctly. No socket was
                     // opened in the preparation, and that is the only thing missing.
                     return w.Operate(
                         game::CS_EquipGem{.ItemId = StackOf(kIronSword), .Pos = 1, .ItemIdGem = StackOf(kRuby)});
                   }},
      Untapped{.request = "CS_GemMake",
               .what = "fuses a count of rubies near the top of a 32-bit number, whose price in rubies is past it",
               .prepare = grant(fmt::format("{}:6", kRuby)),
               .send =
                   [](Walk& w) {
                     // This is 2147483647 / 2 + 1 = 1073741824. Doubling it already gives
                     // 2147483648, one past the largest 32-bit number, and at three rubies each
                     // the product 3221225472 would wrap to -1073741824. A price reckoned in 32
                     // bits could so look affordable, or even negative, with six rubies in the
                     // bag.
                     constexpr int32_t kNearTheTop = std::numeric_limits<int32_t>::max() / 2 + 1;
                     return w.Operate(game::CS_GemMake{.LowId = StackOf(kRuby), .Num = kNearTheTop});
                   }},
      Untapped{.request = "CS_GemMake",
               .what = "fuses more cut rubies than the rubies in the bag make",
               .prepare = grant(fmt::format("{}:6", kRuby)),
               .send = [](Walk& w) { return w.Operate(game::CS_GemMake{.LowId = StackOf(kRuby), .Num = 100}); }},
      Untapped{.request = "CS_EquipGemUp",
               .what = "fuses the stone of a socket that holds none",
               .prepare =
                   [](Walk& w) {
                     // Six spare rubies are granted so that the bag has enough to fuse. The socket
                     // is opened below but left empty, which leaves the missing stone as the only
                     // obstacle.
                     w.Command(fmt::format("grant {}:1,{}:5,{}:6", kIronSword, kIronIngots, kRuby));
                     w.Operate(game::CS_EquipGemHole{.ItemId = StackOf(kIronSword), .Pos = 1});
                   },
               .send = [](Walk& w) { return w.Operate(game::CS_EquipGemUp{.ItemId = StackOf(kIronSword), .Pos = 1}); }},
      Untapped{.request = "CS_ItemFragMake",
               .what = "makes two heroes of fragments enough for one",
               .prepare = grant("4010003:40"),
               .send = [](Walk& w) { return w.Operate(game::CS_ItemFragMake{.Index = 4010003, .Num = 2}); }},
      Untapped{.request = "CS_EquipRecovery",
               .what = "recycles a piece that the bag lacks",
               .send = [](Walk& w) { return w.Operate(game::CS_EquipRecovery{.ItemId = kNotHeld}); }},
      Untapped{.request = "CS_BuyRes",
               .what = "buys a negative amount of food, which the supply window never names",
               .prepare = grant("10:5000"),
               .send =
                   [](Walk& w) {
                     w.Post(game::CS_BuyRes{.ResId = sandbox::kFood, .ResNum = -1000});
                     return false;
                   }},
      Untapped{.request = "CS_BuyAndUseItem",
               .what = "buys and opens no timber bundle, and a negative number of them",
               .prepare = grant("10:5000"),
               .send =
                   [](Walk& w) {
                     // Zero and a negative count are sent one after the other, since a check for
                     // one of them does not cover the other: a test for "less than 0" would let 0
                     // pass.
                     w.Post(game::CS_BuyAndUseItem{.ItemId = kTimber, .ItemNum = 0});
                     w.Post(game::CS_BuyAndUseItem{.ItemId = kTimber, .ItemNum = -2});
                     return false;
                   }},
      Untapped{
          .request = "CS_GetCutResult",
          .what = "asks what recycling a piece that the bag lacks would yield",
          .send =
              [](Walk& w) {
                // A preview has no success flag here, so its contents decide: any yield listed for
                // an unknown stack counts as granted.
                return !w.Ask<game::SC_GetCutResult>(game::CS_GetCutResult{.ItemId = kNotHeld, .Type = 2}).Data.empty();
              }},
      Untapped{.request = "CS_EquipQHLv",
               .what = "strengthens a piece that the bag lacks",
               .prepare = grant("10:5000"),
               .send = [](Walk& w) { return w.Operate(game::CS_EquipQHLv{.ItemId = kNotHeld, .IsQuick = 1}); }},
      Untapped{
          .request = "CS_EquipFumo",
          .what = "enchants a slot beyond those that the enchanting page shows",
          .prepare = grant(fmt::format("{}:1,10:5000", kDragonBlade)),
          .send = [](Walk& w) { return w.Operate(game::CS_EquipFumo{.ItemId = StackOf(kDragonBlade), .Pos = 9}); }},
      Untapped{.request = "CS_GetMakeItem",
               .what = "collects a forging that the smithy's queue does not hold",
               .send = [](Walk& w) { return w.Operate(game::CS_GetMakeItem{.GenerateId = kNotHeld}); }},
      Untapped{.request = "CS_EquipOnlyUp",
               .what = "forges a divine weapon that the bag lacks",
               .prepare = grant("10:5000"),
               .send = [](Walk& w) { return w.Operate(game::CS_EquipOnlyUp{.ItemId = kNotHeld, .IsQuick = 0}); }},
      Untapped{.request = "CS_EquipOnlyStarUp",
               .what = "raises the star of a bow not fully forged, whose page shows the star locked",
               .prepare = grant(fmt::format("{}:1,10:5000", kBow)),
               .send = [](Walk& w) { return w.Operate(game::CS_EquipOnlyStarUp{.ItemId = StackOf(kBow)}); }},
      Untapped{.request = "CS_ItemCut",
               .what = "takes apart three fragments with two in the bag",
               .prepare = grant(fmt::format("{}:2", kFragment)),
               .send = [](Walk& w) { return w.Operate(game::CS_ItemCut{.ItemId = StackOf(kFragment), .Num = 3}); }},
      Untapped{.request = "CS_UseLoyalItem",
               .what = "gives three loyalty books with two in the bag, and one to a hero the lord lacks",
               .prepare = grant(fmt::format("{}:2", kLoyaltyBook)),
               .send =
                   [](Walk& w) {
                     const bool more =
                         w.Operate(game::CS_UseLoyalItem{.ItemId = kLoyaltyBook, .Num = 3, .HeroId = kFirstHero});
                     // The first request asks for three of the two books held. This one stays
                     // within the stock, so only the unknown hero stands against it.
                     const bool none = w.Operate(game::CS_UseLoyalItem{.ItemId = kLoyaltyBook, .Num = 1, .HeroId = 1});
                     return more || none;
                   }},
      Untapped{.request = "CS_UseLoyalBuyQuick",
               .what = "fills the loyalty of a hero that the lord lacks",
               .prepare = grant("10:5000"),
               .send = [](Walk& w) { return w.Operate(game::CS_UseLoyalBuyQuick{.HeroId = 1}); }},
      Untapped{.request = "CS_ItemMake",
               .what = "forges the sword while the smithy is making one already",
               .prepare =
                   [](Walk& w) {
                     // Ten bundles, where the rows that forge a single sword grant five. The
                     // second forging is then not short of materials, and the busy smithy is what
                     // it meets.
                     w.Command(fmt::format("grant {}:10", kTimber));
                     w.Await(Smithy().MakeEquip(kSwordRecipe, false));
                     w.Frame(2);
                   },
               .send = [](Walk& w) { return w.Operate(game::CS_ItemMake{.Index = kSwordRecipe, .Mode = 0}); }},
      Untapped{.request = "CS_ItemMakeSpeed",
               .what = "finishes a making that the smithy does not have",
               .prepare = grant("10:1000"),
               .send = [](Walk& w) { return w.Operate(game::CS_ItemMakeSpeed{.GenerateId = 999}); }},
      Untapped{
          .request = "CS_FastBuyItem",
          .what = "buys through a speed-up window a grain crate, which none sells, and two of its item at once",
          .prepare = grant("10:5000"),
          .send =
              [](Walk& w) {
                // Here a Result of 1 is what counts as bought. The crate is a real item that can
                // be bought by CS_FastBuyItemById, so the entry tests whether this request keeps
                // to the items of the speed-up windows.
                const bool crate =
                    w.Ask<game::SC_FastBuyItem>(game::CS_FastBuyItem{.ItemId = kGrainCrate, .ItemNum = 1}).Result == 1;
                // The item is one that the window does sell, and the gold is granted; only the
                // count of two departs from what its option sends.
                const bool two =
                    w.Ask<game::SC_FastBuyItem>(game::CS_FastBuyItem{.ItemId = SpeedUpForSale().first, .ItemNum = 2})
                        .Result == 1;
                return crate || two;
              }},
      Untapped{.request = "CS_FastBuyItemById",
               .what = "buys ten Meteor Iron, which has no gold price and no quick purchase lists, for nothing",
               .prepare = grant("10:500"),
               .send =
                   [](Walk& w) {
                     constexpr int kMeteorIron = 4006401;
                     // With a price of nothing, any amount of gold would cover ten pieces. The
                     // stock of gold therefore cannot be what stops this purchase.
                     return w.Ask<game::SC_FastBuyItemById>(
                                 game::CS_FastBuyItemById{.ItemId = kMeteorIron, .ItemNum = 10})
                                .Result == 1;
                   }},
      Untapped{.request = "CS_FastBuyItemById",
               .what = "buys no grain crate, and a negative number of them",
               .prepare = grant("10:500"),
               .send =
                   [](Walk& w) {
                     const bool none =
                         w.Ask<game::SC_FastBuyItemById>(game::CS_FastBuyItemById{.ItemId = kGrainCrate, .ItemNum = 0})
                             .Result == 1;
                     // Both attempts run before the results are joined. With a count of -2 the
                     // cost would change its sign and turn into a gain of gold.
                     const bool negative =
                         w.Ask<game::SC_FastBuyItemById>(game::CS_FastBuyItemById{.ItemId = kGrainCrate, .ItemNum = -2})
                             .Result == 1;
                     return none || negative;
                   }},
      Untapped{.request = "CS_UseFreeBox",
               .what = "opens eleven chests of choice at once, past the use dialog's batch of ten",
               .prepare = grant(fmt::format("{}:12", kChoiceChest)),
               .send =
                   [](Walk& w) {
                     const auto row = game::TableLoaderExtension::ToItemDefine(kChoiceChest);
                     const auto choices = sandbox::Goods(row ? game::Split(row->Data, '#').front() : std::string());
                     // Makes sure that the entry still tests what it says. If the chest's batch
                     // were raised to 20 in the table, eleven would be an ordinary count, so a
                     // changed table is reported as a failure instead.
                     if (choices.empty() || !row || row->IsBatch != 10) {
                       ADD_FAILURE() << "the chest offers choices, ten at once";
                       return false;
                     }
                     // Twelve chests are held, so eleven are within the stock and beyond the batch
                     // only.
                     w.Post(game::CS_UseFreeBox{.Id = StackOf(kChoiceChest), .Num = 11, .ItemIds = {choices[0].item}});
                     return false;
                   }},
      Untapped{.request = "CS_UseFreeBox",
               .what = "opens a chest of choice with its first pick twice, and with three picks for its two",
               .prepare = grant(fmt::format("{}:2", kChoiceChest)),
               .send =
                   [](Walk& w) {
                     const auto row = game::TableLoaderExtension::ToItemDefine(kChoiceChest);
                     const auto choices = sandbox::Goods(row ? game::Split(row->Data, '#').front() : std::string());
                     // The third pick below reads choices[2], so fewer than three choices would go
                     // past the end of the list.
                     if (choices.size() < 3) {
                       ADD_FAILURE() << "the chest offers three choices";
                       return false;
                     }
                     // Two picks are the right number, but both are the same item, though each may
                     // be given once only. The second request then has three different picks,
                     // which is one too many.
                     w.Post(game::CS_UseFreeBox{
                         .Id = StackOf(kChoiceChest), .Num = 1, .ItemIds = {choices[0].item, choices[0].item}});
                     w.Post(game::CS_UseFreeBox{.Id = StackOf(kChoiceChest),
                                                .Num = 1,
                                                .ItemIds = {choices[0].item, choices[1].item, choices[2].item}});
                     return false;
                   }},
  };
}

// The preview that the recycling row relies on: it asks first and still has to find the sword in
// the bag when it sends the recycling itself. The reply's contents are not compared here.
WALK_QUIET(Items) {
  return {
      Quiet{"CS_GetCutResult", "asks what recycling a piece would yield",
            [](Walk& w) { w.Command(fmt::format("grant {}:1", kIronSword)); },
            [](Walk& w) {
              w.Ask<game::SC_GetCutResult>(game::CS_GetCutResult{.ItemId = StackOf(kIronSword), .Type = 2});
            },
            true},
  };
}

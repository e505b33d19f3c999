// The walk of what the windows offer: each window that sells out of the tables is opened as the client opens it, each
// of its choices is tapped as its button taps it, and the stand-in must take it, for the price that the window shows
// and the goods that it names, on both sides. A refusal of what a window offers is as much a fault as taking what none
// offers (the gate's refusals are the generated walk's).

#include <set>

#include "city/buildings/BuildingManager.h"
#include "city/buildings/CityBuilding.h"
#include "city/hud/AdditiveTypeDefine.h"
#include "city/hud/BuffManager.h"
#include "city/research/ScienceBlockData.h"
#include "city/research/ScienceManager.h"
#include "city/research/ScienceResearhWindow.h"
#include "city/scene/CitySceneManager.h"
#include "city/scene/CitySpace.h"
#include "city/troops/Soldier.h"
#include "city/troops/window/SoldierCampWindow.h"
#include "city/troops/window/SoldierOperationPanel.h"
#include "city/windows/BuildingChooseWindow.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/app/Global.h"
#include "config/army/Armies.h"
#include "config/city/Buildings.h"
#include "config/city/Science.h"
#include "config/heroes/Heroes.h"
#include "config/heroes/Muster.h"
#include "config/heroes/Recruiting.h"
#include "config/items/QuickPurchases.h"
#include "config/player/TalentChoice.h"
#include "config/player/Talents.h"
#include "config/shop/Market.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/text/Text.h"
#include "heroes/model/HeroTrainManager.h"
#include "heroes/recruit/HeroPartyWindow.h"
#include "heroes/recruit/RoleCardWindow.h"
#include "items/market/ItemMarketChooseNumWindow.h"
#include "items/market/ItemMarketManager.h"
#include "items/market/ItemMarketWindow.h"
#include "items/rewards/GameResource.h"
#include "items/rewards/ItemByAndUseWindow.h"
#include "items/window/ItemDetailWindow.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "player/talents/TalantManager.h"
#include "protocol/city/Buildings.h"
#include "protocol/city/Party.h"
#include "protocol/heroes/Recruiting.h"
#include "protocol/player/Player.h"
#include "protocol/player/Talents.h"
#include "protocol/shop/Market.h"
#include "ui/framework/MsgWindow.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/ArmyPower.h"
#include "ui/helpers/Navigation.h"
#include "walk/WalkParts.h"

namespace test::walk {
namespace {

using game::UIManager;

constexpr int kGold = 10;
constexpr int kNotOpen = -2;
constexpr int kLordLevelUnlock = 2;
// The card whose buttons fall back on gold.
constexpr int kGoldCard = 2;

class OffersWalk : public Compared {
 protected:
  OffersWalk() { Command("grant 10:10000000"); }

  // Opens an item's details as `open` does and taps each of its gold buttons in turn, opening them again after each
  // purchase, which closes them.
  void BuyEachGoldButton(const std::string& where, const std::function<void()>& open) {
    const auto details = [&] {
      if (const auto shown = UIManager::Instance().FindWindow<game::ItemDetailWindow>()) return shown;
      open();
      Frame(3);
      return UIManager::Instance().FindWindow<game::ItemDetailWindow>();
    };
    const auto first = details();
    ASSERT_TRUE(first) << where << ": the item's details open";
    const size_t buttons = first->GoldRows().size();
    EXPECT_EQ(buttons, game::quick_purchase::kDetailsCounts.size()) << where << ": the details offer gold buttons";
    for (size_t i = 0; i < buttons; ++i) {
      const auto window = details();
      ASSERT_TRUE(window && window->GoldRows().size() == buttons) << where;
      const auto button = window->GoldRows()[i];
      const int item = window->itemId;
      const Goods shown{{kGold, -game::ParseInt(button->goldNumTxt->Value())}, {item, button->buyNum}};
      const Reading before = Read();
      Await(button->OnGoldBuy());
      ExpectChange(before, WithoutZeros(shown), fmt::format("{}: item {}, {} for gold", where, item, button->buyNum));
      ++bought_;
    }
    if (const auto left = UIManager::Instance().FindWindow<game::ItemDetailWindow>()) left->FinishWindow();
    Frame(2);
  }

  // Opens a list of items to buy and use as `open` does and taps each row's buy button.
  void BuyEachRow(const std::string& where, const std::function<void()>& open) {
    open();
    Frame(3);
    const auto window = UIManager::Instance().FindWindow<game::ItemByAndUseWindow>();
    ASSERT_TRUE(window) << where << ": the list opens";
    EXPECT_FALSE(window->Rows().empty()) << where << ": the list offers items";
    for (const auto& row : window->Rows()) {
      const Goods shown{{kGold, -game::ParseInt(row->costText->Value())}, {row->Id(), game::quick_purchase::kRowCount}};
      const Reading before = Read();
      Await(row->OnBuyAndUseClick());
      ExpectChange(before, WithoutZeros(shown), fmt::format("{}: item {} bought", where, row->Id()));
      ++bought_;
    }
    window->FinishWindow();
    Frame(2);
  }

  // Taps each goods of the market window's shown list that its row offers (open, not sold out) as its buy button
  // sends it: one after the question for goods of which one is left, else the amount window's choice. Marks each
  // goods row walked in `walked`.
  void BuyEachGoods(game::MarketType type, std::set<int32_t>& walked) {
    const auto window = UIManager::Instance().FindWindow<game::ItemMarketWindow>();
    ASSERT_TRUE(window) << "market " << static_cast<int>(type) << " opens";
    const auto entries = window->Entries();
    for (const auto& shown : entries) {
      const auto& goods = *shown.GoodsData;
      const bool soldOut = goods.GoodsNum == 0 || goods.GoodsTotalNum == 0;
      if (goods.GoodsNum == kNotOpen || soldOut || walked.contains(goods.Index)) continue;
      const std::string where = fmt::format("market {}, goods {}", static_cast<int>(type), goods.Index);
      const Reading before = Read();
      int count = 1;
      if (goods.GoodsNum != 1) {
        const auto amount = UIManager::Instance().OpenWindowReturnWin<game::ItemMarketChooseNumWindow>(game::kPopUp);
        ASSERT_TRUE(amount) << where;
        amount->Show(shown);
        Frame(2);
        count = amount->Slider->Num.Value();
        EXPECT_GE(count, 1) << where << ": the amount window offers a count";
        Await(amount->Buy());
      } else {
        Await(game::GameDocument::Instance()->ItemMarketManager->BuyGoods(type, goods.Index, goods.Position, 1));
      }
      Goods expected{{shown.CoinItemId, -int64_t{shown.CoinNum} * count}};
      expected[shown.GoodsDefine->Id] += count;
      ExpectChange(before, WithoutZeros(expected), where);
      walked.insert(goods.Index);
      ++bought_;
    }
  }

  int bought_ = 0;
};

// Every gold button of every item's details that a window opens with them (the hero party's token and each gift of
// each party hero), and every row of the lists that buy for gold (the energy shop, the challenge's items, each
// resource's supplies).
TEST_F(OffersWalk, EveryQuickPurchaseThatAWindowOffersIsTaken) {
  const auto party = UIManager::Instance().OpenWindowReturnWin<game::HeroPartyWindow>(game::kPopUp);
  ASSERT_TRUE(party);
  Frame(5);
  ASSERT_FALSE(party->LeftList().empty()) << "the party lists its heroes";
  BuyEachGoldButton("the party's token", [&] { party->OnInviteItemNeedButtonClicked(); });
  for (const auto& entry : party->LeftList()) {
    const int hero = entry->HeroConfig->Id;
    party->SetSelectedHeroID(hero);
    Frame(3);
    EXPECT_FALSE(party->GiftRows().empty()) << "hero " << hero << " lists his gifts";
    for (size_t i = 0; i < party->GiftRows().size(); ++i) {
      BuyEachGoldButton(fmt::format("hero {}'s gift {}", hero, i + 1),
                        [&] { party->GiftRows()[i]->OnItemGetButtonClicked(); });
    }
  }
  party->FinishWindow();
  Frame(2);

  BuyEachRow("the energy shop", [] { game::UIUtils::OpenEnergyShopWindow(); });
  BuyEachRow("the challenge's items", [] {
    game::List<int32_t> items =
        game::quick_purchase::ChallengeItems(game::TableLoader::GlobalConfig().GetChallengeConsumeItems);
    game::UIUtils::OpenThen<game::ItemByAndUseWindow>(game::UIUtils::kMaskKeepTop, [&](auto window) {
      window->Show(items, game::ItemByAndUseWindow::kUseItemsTitle, false);
    });
  });
  for (const auto type :
       {game::ItemResType::Food, game::ItemResType::Wood, game::ItemResType::Stone, game::ItemResType::Iron}) {
    game::GameResource supply(type);
    if (supply.SupplyMap.empty()) continue;
    BuyEachRow(fmt::format("the supplies of resource {}", static_cast<int>(type)), [&] {
      game::List<int32_t> packs = supply.SupplyMap.Keys();
      game::UIUtils::OpenThen<game::ItemByAndUseWindow>(game::UIUtils::kMaskKeepTop,
                                                        [&](auto window) { window->Show(packs, "", false); });
    });
  }
  EXPECT_GT(bought_, 0);
  std::cout << "Bought " << bought_ << " offers of the windows.\n";
}

// Every goods of every market, as its window lists it: each market opened as its tab opens it, each goods shown open
// bought as its row's button sends it, and the list turned by its free refresh (or, for a market without one, its
// paid refresh) until each goods of its rows has been shown. The lord holds the currencies, every great city whose
// holder a fortress goods waits for, and the top lord level.
TEST_F(OffersWalk, EveryMarketGoodsThatItsWindowOffersIsTaken) {
  Me().Data().PlayerLevel = 99;
  std::set<int32_t> currencies;
  for (const auto& row : game::TableLoader::Config().MarketGoods()) {
    const auto price = game::Split(row->Price, ':');
    if (price.Count() == 2) currencies.insert(game::ParseInt(price[0]));
    const auto unlock = game::Split(row->Unlock, ':');
    if (row->MarketType == static_cast<int>(game::MarketType::MktpFortress) && unlock.Count() == 2 &&
        game::TryParseInt(unlock[0]) == kLordLevelUnlock) {
      Command(fmt::format("hold {}", unlock[1]));
    }
  }
  for (const int32_t currency : currencies) Command(fmt::format("grant {}:100000000", currency));
  for (const auto& row : game::TableLoader::Config().MarketRefresh()) {
    const auto cost = game::Split(row->Consume, ':');
    if (cost.Count() == 2) Command(fmt::format("grant {}:100000000", cost[0]));
  }
  Frame(3);

  int markets = 0;
  for (const auto& market : game::TableLoader::Config().Market()) {
    const auto type = static_cast<game::MarketType>(market->Id);
    std::set<int32_t> rows;
    for (const auto& row : game::TableLoader::Config().MarketGoods()) {
      if (row->MarketType == market->Id) rows.insert(row->Index);
    }
    if (rows.empty()) continue;
    ++markets;
    game::UIUtils::OpenMarket(type, game::List<int>{market->Id});
    Frame(5);
    std::set<int32_t> walked;
    // Each turn of the list brings the next goods of its rows; twice the rows' count of turns shows them all.
    for (size_t turn = 0; turn <= rows.size() * 2 && walked.size() < rows.size(); ++turn) {
      BuyEachGoods(type, walked);
      if (walked.size() >= rows.size()) break;
      if (market->RefreshTime > 0) {
        Command(fmt::format("clock {}", market->RefreshTime));
      } else {
        ASSERT_EQ(market->Type, 1) << "market " << market->Id << " shows its goods without a refresh of any kind";
        Await(game::GameDocument::Instance()->ItemMarketManager->GoldRequestData(type));
      }
      Await(game::GameDocument::Instance()->ItemMarketManager->RequestData(type));
      Frame(5);
    }
    EXPECT_EQ(walked.size(), rows.size()) << "market " << market->Id << ": each goods of its rows was offered";
    if (const auto window = UIManager::Instance().FindWindow<game::ItemMarketWindow>()) window->FinishWindow();
    Frame(2);
  }
  EXPECT_GT(markets, 0);
  std::cout << "Bought " << bought_ << " goods of " << markets << " markets.\n";
}

// A draw button's way to pay, as the walk prepares it.
enum class Pays { Free, RecruitItem, Coin, Gold };

// Every draw of every card of the tavern, in each way that its buttons offer to pay: the day's free draw, the card's
// recruit item, its coin, and for the gold card gold when the rest is short, one draw and ten. Each is sent as its
// button sends it and must be taken for what the button shows, with as many rewards as it draws.
TEST_F(OffersWalk, EveryDrawThatTheTavernOffersIsTaken) {
  Me().Data().TiggerVisitState = game::muster::kTaken;
  server->Push(game::SC_PlayerBaseInfo{.PlayerData = game::New<game::PlayerData>(Me().Data())});
  Frame(3);
  const auto window = UIManager::Instance().OpenWindowReturnWin<game::RoleCardWindow>(game::kPopUp);
  ASSERT_TRUE(window);
  Frame(5);
  ASSERT_FALSE(window->RoleCards.empty()) << "the tavern shows its cards";
  int draws = 0;
  for (const auto& card : window->RoleCards) {
    const auto row = game::TableLoader::Config().RollCard().Find(
        [&](const auto& found) { return found->Type == card->RoleCardType; });
    ASSERT_TRUE(row) << "card " << card->RoleCardType;
    for (const auto& button : {card->Button1, card->Button2}) {
      const int mode = button->TimeType;
      const auto [coin, price, recruit] = card->Get_CoinId_Num_Item(mode);
      std::vector<Pays> ways{Pays::RecruitItem};
      if (coin != recruit) ways.push_back(Pays::Coin);
      if (mode == game::RoleCardButton::kSingle && row->FreeTime > 0) ways.insert(ways.begin(), Pays::Free);
      if (card->RoleCardType == kGoldCard) ways.push_back(Pays::Gold);
      for (const Pays way : ways) {
        const std::string where =
            fmt::format("card {}, {} draw, way {}", card->RoleCardType,
                        mode == game::RoleCardButton::kSingle ? "one" : "ten", static_cast<int>(way));
        // What the lord holds for that way: the free draw's wait passed, or the recruit item, the coin or gold alone.
        if (way == Pays::Free) Command("clock 2d");
        Command(fmt::format("set {} {}", recruit, way == Pays::RecruitItem ? price : 0));
        if (coin != recruit) Command(fmt::format("set {} {}", coin, way == Pays::Coin ? price : 0));
        Command(fmt::format("set {} {}", kGold, way == Pays::Gold ? 100000000 : 0));
        window->Show();
        Frame(5);
        const bool free = button->FreeText->node->ActiveSelf();
        if (way == Pays::Free) {
          EXPECT_TRUE(free) << where << ": the button offers its free draw";
        } else if (free) {
          continue;  // a free draw is due again: the button offers that, walked on its own
        }
        Goods shown;
        if (free) {
        } else if (button->useGold) {
          shown[kGold] = -int64_t{mode == game::RoleCardButton::kSingle ? row->OneGold : row->TenGold};
        } else if (button->CanClicke) {
          const bool byItem = mode == game::RoleCardButton::kSingle && Shown(recruit) >= 1;
          shown[byItem ? recruit : coin] = byItem ? -1 : -int64_t{price};
        } else {
          // Coin that is not the recruit item pays for one draw alone; the button offers nothing else.
          EXPECT_TRUE(way == Pays::Coin && mode == game::RoleCardButton::kTen) << where << ": the button offers it";
          continue;
        }
        const Reading before = Read();
        const auto reply = Await(card->RequestRoleCard(mode));
        ASSERT_TRUE(reply) << where << ": the draw is taken";
        const int64_t expected =
            mode == game::RoleCardButton::kSingle ? 1 : game::ParseInt(game::Split(row->VisitTen, ':')[1]);
        EXPECT_EQ(static_cast<int64_t>(reply->Reward.size()), expected) << where << ": the rewards of its draws";
        // The price moves by what the button shows, beside what the draw gave of the same item.
        for (const auto& reward : reply->Reward) {
          if (reward->Type == 0 && shown.contains(reward->RwId)) shown[reward->RwId] += reward->RwNum;
        }
        const Reading after = Read();
        for (const auto& [item, count] : shown) {
          const auto change = [&](const Goods& from, const Goods& to) {
            const auto at = [&](const Goods& goods) { return goods.contains(item) ? goods.at(item) : 0; };
            return at(to) - at(from);
          };
          EXPECT_EQ(change(before.server, after.server), count) << where << ": item " << item << " on the stand-in";
          EXPECT_EQ(change(before.client, after.client), count) << where << ": item " << item << " as the client holds";
        }
        ++draws;
      }
    }
  }
  window->FinishWindow();
  Frame(2);
  std::cout << "Drew " << draws << " draws that the tavern offers.\n";
}

// Every hero that the party shows, recruited as the window's Recruit sends it: at full favour the window asks nothing
// and the hero joins (or his shards come, for a hero held); at the least favour that it lets recruit, after its
// question, the try is spent or the hero joins. Then a new party for the token that the window shows.
TEST_F(OffersWalk, EveryRecruitThatThePartyOffersIsTaken) {
  const auto party = UIManager::Instance().OpenWindowReturnWin<game::HeroPartyWindow>(game::kPopUp);
  ASSERT_TRUE(party);
  Frame(5);
  ASSERT_FALSE(party->LeftList().empty()) << "the party lists its heroes";
  int recruits = 0;
  std::vector<int> heroes;
  for (const auto& entry : party->LeftList()) heroes.push_back(entry->HeroConfig->Id);
  for (const int hero : heroes) {
    const auto row = game::ToHeroDefine(hero);
    ASSERT_TRUE(row);
    for (const bool full : {false, true}) {
      const std::string where = fmt::format("hero {} at {} favour", hero, full ? "full" : "the least");
      Command(fmt::format("partyfavour {} {}", hero, full ? row->NeedFeel : game::party::kRecruitFrom));
      party->AskPartyInfo();
      Frame(5);
      party->SetSelectedHeroID(hero);
      Frame(3);
      const auto tries = [&] {
        const auto info = Ask<game::SC_PartyInfo>(game::CS_Party{});
        const auto found = info.Info.Find([&](const auto& each) { return each->HeroId == hero; });
        return found ? found->CostTime : 0;
      };
      const int before = tries();
      ASSERT_GT(before, 0) << where << ": the window offers its recruit";
      EXPECT_EQ(party->vCostText->Value(), std::to_string(before)) << where << ": the tries shown";
      const bool held = game::GameDocument::Instance()->HeroTrainManager->GetHeroById(hero) != nullptr;
      const Goods joins = WithoutZeros(held ? Gain(row->VisitConvert) : Goods{{kHeroes, 1}});
      const Reading was = Read();
      if (full) {
        party->OnRecruitClicked();  // at full favour the window asks nothing
      } else {
        party->OnGetHero();  // the question's yes
      }
      Frame(5);
      const Reading now = Read();
      const Goods gained = WithoutZeros(Change(was.server, now.server));
      if (full || gained == joins) {
        EXPECT_EQ(Describe(gained), Describe(joins)) << where << ": the hero joins";
      } else {
        EXPECT_EQ(Describe(gained), Describe(Goods{})) << where << ": a try that failed moves no goods";
        EXPECT_EQ(tries(), before - 1) << where << ": the try is spent";
      }
      ++recruits;
      if (full) break;
      if (gained == joins) break;  // the hero joined at the first try
    }
  }

  const int token = game::TableLoader::GlobalConfig().PartyTokenId;
  Command(fmt::format("grant {}:1", token));
  party->AskPartyInfo();
  Frame(5);
  const Reading before = Read();
  party->RefreshPartyList();  // as the refresh button sends it, after its question for the best heroes
  ExpectChange(before, Goods{{token, -1}}, "the party's refresh");
  party->FinishWindow();
  Frame(2);
  std::cout << "Recruited " << recruits << " times from the party.\n";
}

// The rows of the plot's choice list that its window shows, opened as a tap on the plot opens it.
std::vector<game::Ref<game::BuildingOpention>> ChoiceRows(Walk& w, const game::Ref<game::CitySpace>& plot) {
  if (const auto open = UIManager::Instance().FindWindow<game::BuildingChooseWindow>()) open->FinishWindow();
  w.Frame(2);
  plot->Click();
  w.Frame(3);
  std::vector<game::Ref<game::BuildingOpention>> rows;
  const auto window = UIManager::Instance().FindWindow<game::BuildingChooseWindow>();
  if (!window || !window->buildingOpentionListView->Root) return rows;
  for (const auto& child : window->buildingOpentionListView->Root->Children()) {
    const auto row = child->Get<game::BuildingOpention>();
    if (row && child->ActiveSelf() && row->define) rows.push_back(row);
  }
  return rows;
}

// Every building that every plot's choice list offers, each built on each plot that lists it as its row's button
// sends it, for nothing, then torn down as the building's menu does to walk the next. The list's locked row (a type
// that waits for the hall) is refused until the hall stands at its level; the plots that open by the hall's level are
// opened as their tap opens them.
TEST_F(OffersWalk, EveryBuildingThatAPlotsListOffersIsTaken) {
  auto& buildings = *game::GameDocument::Instance()->BuildingManager;
  auto& city = *game::CitySceneManager::Instance();
  std::vector<game::Ref<game::CitySpace>> plots;
  for (const auto& row : game::TableLoader::Config().BuildingSpaceConfig()) {
    const auto plot = city.GetCitySpace(row->Id, true);
    if (plot && !plot->GetCanBuildID().empty()) plots.push_back(plot);
  }
  ASSERT_FALSE(plots.empty()) << "the city has plots that offer a choice";

  // A type that the list shows locked is refused, as its row's tip says, until its building stands at the level.
  int locked = 0;
  for (const auto& plot : plots) {
    if (!plot->Unlock() || buildings.GetBuildingDataByLandId(plot->id)) continue;
    for (const auto& row : ChoiceRows(*this, plot)) {
      if (row->lockedReason && row->lockedReason->node->ActiveSelf()) {
        const auto reply = Ask<game::SC_Build>(game::CS_Build{.Id = plot->id, .BuildingType = row->define->Id});
        EXPECT_NE(reply.RetCode, game::BuildRetCode::BdSuccess)
            << "plot " << plot->id << ", locked type " << row->define->Id;
        ++locked;
      }
    }
  }
  EXPECT_GT(locked, 0) << "a new lord's list shows a locked type";

  Command("buildlv 1001 25");
  Frame(3);
  int built = 0;
  for (const auto& plot : plots) {
    if (!plot->Unlock()) {
      Await(plot->Request_UnlockSpaceLand());
      Frame(3);
      ASSERT_TRUE(plot->Unlock()) << "plot " << plot->id << " opens at the hall's top level";
    }
    for (const int32_t type : plot->GetCanBuildID()) {
      const std::string where = fmt::format("plot {}, type {}", plot->id, type);
      if (buildings.GetBuildingDataByLandId(plot->id)) {
        ASSERT_TRUE(Await(buildings.SendRemoveBuilding(plot->id))) << where << ": what stood there is torn down";
        Frame(3);
      }
      const auto rows = ChoiceRows(*this, plot);
      const auto row = std::ranges::find_if(rows, [&](const auto& each) { return each->define->Id == type; });
      ASSERT_NE(row, rows.end()) << where << ": the list shows it";
      EXPECT_FALSE((*row)->lockedReason && (*row)->lockedReason->node->ActiveSelf()) << where << ": shown open";
      const Reading before = Read();
      Await((*row)->Build());
      const auto standing = buildings.GetBuildingDataByLandId(plot->id);
      ASSERT_TRUE(standing) << where << ": the building is taken";
      EXPECT_EQ(standing->buildingData->BuildingType, type) << where;
      EXPECT_EQ(standing->buildingData->Level, 1) << where;
      ExpectChange(before, Goods{}, where + ": built for nothing, as the list names no price");
      ++built;
    }
  }
  if (const auto open = UIManager::Instance().FindWindow<game::BuildingChooseWindow>()) open->FinishWindow();
  Frame(2);
  std::cout << "Built " << built << " buildings that the plots' lists offer.\n";
}

// Every soldier that each camp's list shows, its camp at the top level, trained with gold as the panel's gold button
// sends it after its question: the count that the slider offers at once, for the resources and the gold that the
// panel shows, the soldiers at home at once, and the lord's experience for them.
TEST_F(OffersWalk, EverySoldierThatACampsListOffersIsTrained) {
  for (const int camp : {10021, 10022, 10023, 10024}) Command(fmt::format("buildlv {} 40", camp));
  for (const int resource : {13, 14, 15, 16}) Command(fmt::format("grant {}:1000000000", resource));
  Frame(3);
  int trained = 0;
  for (const int land : {102, 103, 104, 105}) {
    const int type = static_cast<int>(game::UIUtils::GetSoldierTypeByLandId(land));
    game::Ref<game::SoldierCampWindow> window;
    UIManager::Instance().OpenWindow<game::SoldierCampWindow>(
        [&](game::Ref<game::SoldierCampWindow> opened) {
          window = opened;
          opened->Set(land, type, true, -1, nullptr, 0);
        },
        {});
    Frame(3);
    ASSERT_TRUE(window) << "camp " << land;
    ASSERT_FALSE(window->listGo.empty()) << "camp " << land << " lists its soldiers";
    const auto kinds = window->listGo;
    for (const auto& entry : kinds) {
      const int kind = entry->currSoldier->soldierId;
      const std::string where = fmt::format("camp {}, soldier {}", land, kind);
      window->SelectSoldier(entry);
      Frame(3);
      const auto& panel = *window->soldierOperationPanel;
      ASSERT_TRUE(entry->currSoldier->CanTraining()) << where << ": open at the camp's top level";
      ASSERT_GT(panel.productNum, 0) << where << ": the slider offers a count";
      Goods shown{{kGold, -int64_t{panel.goldCost}}, {Soldiers(kind), panel.productNum}};
      const float costs[] = {panel.foodcost, panel.woodcost, panel.stonecost, panel.ironcost};
      for (int i = 0; i < 4; ++i) shown[13 + i] -= static_cast<int64_t>(std::floor(costs[i]));
      // Beside what the panel shows, the lord's experience of the kind's row for each soldier, and what a level
      // reached by it pays.
      const auto row = entry->currSoldier->staticData();
      for (const auto& [item, count] :
           LordGains(static_cast<int64_t>(row->Expratio * static_cast<float>(panel.productNum) + 0.5f))) {
        shown[item] += count;
      }
      const Reading before = Read();
      window->soldierOperationPanel->GoldBeginTrainSoldierClick();
      Frame(2);
      const auto question = UIManager::Instance().FindWindow<game::MsgWindow>();
      ASSERT_TRUE(question) << where << ": the gold button asks";
      question->ConfirmBtnClick();
      Frame(5);
      ExpectChange(before, WithoutZeros(shown), where);
      ++trained;
    }
    window->FinishWindow();
    Frame(2);
  }
  std::cout << "Trained " << trained << " soldiers that the camps offer.\n";
}

// Every level of every technology that the research window's list shows, the college at its top level and, from a lord
// who holds no other technology, each earlier technology that the level names set (one alternative where any does),
// researched at once for gold as the window's button sends it after its question: the window shows it open, and the
// stand-in takes it, for the resources and the gold that the window shows, with the lord's experience of the level's
// row.
TEST_F(OffersWalk, EveryResearchThatTheCollegesListOffersIsTaken) {
  auto& research = *game::GameDocument::Instance()->ScienceManager;
  Command("buildlv 1003 25");
  for (const int resource : {13, 14, 15, 16}) Command(fmt::format("grant {}:1000000000", resource));
  Frame(3);
  const auto ids = research.datas.Keys();
  ASSERT_FALSE(ids.empty()) << "the college lists its technologies";
  int taken = 0;
  for (const int32_t id : ids) {
    // From a lord who holds no other technology, so that each alternative of a row is tried alone.
    for (const int32_t other : ids) {
      if (research.GetDataById(other)->level() > 0) Command(fmt::format("science {} 0", other));
    }
    while (!research.GetDataById(id)->isMaxLevel()) {
      const auto item = research.GetDataById(id);
      const int32_t next = item->level() + 1;
      const std::string where = fmt::format("technology {}, level {}", id, next);
      for (const auto& [need, level] : item->conditionLevel.dics) {
        if (research.IsScienceArrivedLevel(need, level)) continue;
        Command(fmt::format("science {} {}", need, level));
        if (!item->conditionLevel.IsAnd) break;
      }
      Frame(3);
      ASSERT_TRUE(research.GetActivity(id)) << where << ": shown open";
      game::Ref<game::ScienceResearhWindow> window;
      UIManager::Instance().OpenWindow<game::ScienceResearhWindow>(
          [&](game::Ref<game::ScienceResearhWindow> opened) {
            window = opened;
            opened->SetData(research.GetDataById(id));
          },
          {});
      Frame(3);
      ASSERT_TRUE(window && window->nextLevelDefine) << where;
      Goods shown{{kGold, -static_cast<int64_t>(window->goldPrice)}};
      const auto& buffs = *game::GameDocument::Instance()->BuffManager;
      for (const auto& row : window->itemDatas) {
        if (row->type != game::ScienceScrollItemData::Type::Resource) continue;
        shown[row->id] -= buffs.GetCurrentValueByType(row->needCount, game::AdditiveTypeDefine::UseScience, false);
      }
      for (const auto& [good, count] : LordGains(window->nextLevelDefine->Exp)) shown[good] += count;
      const Reading before = Read();
      window->ReseaarchImmediatelyBtn();
      Frame(2);
      const auto question = UIManager::Instance().FindWindow<game::MsgWindow>();
      ASSERT_TRUE(question) << where << ": the gold button asks";
      question->ConfirmBtnClick();
      Frame(5);
      ExpectChange(before, WithoutZeros(shown), where);
      ASSERT_EQ(research.GetDataById(id)->level(), next) << where << ": taken";
      if (const auto open = UIManager::Instance().FindWindow<game::ScienceResearhWindow>()) open->FinishWindow();
      Frame(2);
      ++taken;
    }
  }
  std::cout << "Researched " << taken << " levels that the college offers.\n";
}

// Every talent that the talent panel's learn button offers on the page in use, the lord at the top level, learned one
// point at a time as its save sends it, again and again while points last: each is taken, and the page's points fall by
// one.
TEST_F(OffersWalk, EveryTalentThatThePanelOffersIsLearned) {
  auto& talents = *game::GameDocument::Instance()->TalantManager;
  // The lord at the top level, each level's points on every page.
  Command(fmt::format("grant {}:2000000000", sandbox::kPlayerExp));
  Frame(3);
  const auto inUse = std::ranges::find_if(talents.AllData, [](const auto& entry) { return entry.second->InUse == 1; });
  ASSERT_NE(inUse, talents.AllData.end()) << "a page is in use";
  const int group = inUse->first;
  const int level = game::GameDocument::Instance()->PlayerManager->mPlayerData->PlayerLevel;
  int learned = 0;
  for (bool progress = true; progress;) {
    progress = false;
    for (const auto& [id, talent] : talents.TalentStaticData) {
      const auto page = talents.GeTalentDatasByGroupId(group);
      if (page->Point < 1) break;
      const int held = talents.GetTalentDataById(group, id)->Level;
      if (held >= talent->TalentDefine->MaxLevel) continue;
      const auto next = talent->TalentLevelDefines.Get(held + 1);
      if (!next || !game::talent_choice::Learnable(
                       *next, level, [&](int other) { return talents.GetTalentDataById(group, other)->Level; })) {
        continue;
      }
      const std::string where = fmt::format("talent {}, level {}", id, held + 1);
      const int points = page->Point;
      ASSERT_TRUE(Await(talents.LearnTelent(group, id))) << where << ": taken";
      Frame(3);
      EXPECT_EQ(talents.GetTalentDataById(group, id)->Level, held + 1) << where;
      EXPECT_EQ(talents.GeTalentDatasByGroupId(group)->Point, points - 1) << where;
      ++learned;
      progress = true;
    }
  }
  EXPECT_GT(learned, 0) << "a new lord's page offers a talent";
  std::cout << "Learned " << learned << " talent levels that the panel offers.\n";
}

}  // namespace
}  // namespace test::walk

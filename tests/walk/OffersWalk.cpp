// The walk of what the windows offer: each window that sells out of the tables is opened as the client opens it, each
// of its choices is tapped as its button taps it, and the stand-in must take it, for the price that the window shows
// and the goods that it names, on both sides. A refusal of what a window offers is as much a fault as taking what none
// offers (the gate's refusals are the generated walk's).

#include <cmath>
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
#include "city/troops/SoldierCamp.h"
#include "city/troops/window/SoldierCampWindow.h"
#include "city/troops/window/SoldierOperationPanel.h"
#include "city/windows/BuildingChooseWindow.h"
#include "common/text/Parse.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/text/Strings.h"
#include "config/app/Global.h"
#include "config/army/Armies.h"
#include "config/city/Buildings.h"
#include "config/city/Science.h"
#include "config/events/SignIn.h"
#include "config/heroes/Heroes.h"
#include "config/heroes/Muster.h"
#include "config/heroes/Recruiting.h"
#include "config/items/Items.h"
#include "config/items/QuickPurchases.h"
#include "config/player/QuestClaims.h"
#include "config/player/Quests.h"
#include "config/player/TalentChoice.h"
#include "config/player/Talents.h"
#include "config/shop/Market.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "config/worldmap/Map.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/text/Text.h"
#include "events/activities/ActivityManager.h"
#include "events/honors/AchievementManager.h"
#include "events/honors/AchievementWindow.h"
#include "events/quests/QuestsManager.h"
#include "events/quests/QuestsWindow.h"
#include "events/sevenday/WeeklyGoalManager.h"
#include "events/sevenday/WeeklyGoalWindow.h"
#include "events/signin/SignInManager.h"
#include "events/signin/SignInWindow.h"
#include "events/welfare/WellBeingView.h"
#include "guide/quest/GuideQuestWindow.h"
#include "guild/GangManager.h"
#include "guild/quests/GangQuestsWindow.h"
#include "heroes/model/HeroTrainManager.h"
#include "heroes/recruit/HeroPartyWindow.h"
#include "heroes/recruit/RoleCardWindow.h"
#include "items/ItemManager.h"
#include "items/market/ItemMarketChooseNumWindow.h"
#include "items/market/ItemMarketManager.h"
#include "items/market/ItemMarketWindow.h"
#include "items/model/ItemBase.h"
#include "items/rewards/GameResource.h"
#include "items/rewards/ItemByAndUseWindow.h"
#include "items/window/ItemDetailWindow.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "player/talents/TalantManager.h"
#include "player/talents/TalentWindow.h"
#include "protocol/city/Buildings.h"
#include "protocol/city/Party.h"
#include "protocol/city/Science.h"
#include "protocol/city/Training.h"
#include "protocol/events/SignIn.h"
#include "protocol/heroes/Recruiting.h"
#include "protocol/player/Player.h"
#include "protocol/player/Quests.h"
#include "protocol/player/Talents.h"
#include "protocol/shop/Market.h"
#include "protocol/worldmap/Marches.h"
#include "protocol/worldmap/View.h"
#include "sandbox/core/Events.h"
#include "sandbox/rules/Calendar.h"
#include "sandbox/rules/WorldMap.h"
#include "ui/framework/MsgWindow.h"
#include "ui/framework/RewardView.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/ArmyPower.h"
#include "ui/helpers/Navigation.h"
#include "ui/tabs/CommonTabPageWindow.h"
#include "ui/tabs/TabPageHub.h"
#include "ui/widgets/ToggleGroups.h"
#include "ui/widgets/UISelectGroup.h"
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
  constexpr int64_t kAdmitsAtOnce = 101;  // a stand-in's guild, whose shop is its members'
  Me().Data().PlayerLevel = 99;
  ASSERT_TRUE(Await(game::GameDocument::Instance()->GangManager->JoinGang(kAdmitsAtOnce, 1)));
  Frame(2);
  Command("buildlv 1001 3");  // the city's market opens with the third level of the hall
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
// point at a time as its save sends it, again and again while points last: each is taken, the page's points fall by
// one and no good moves (the panel shows a point as the whole price). Then each alternative of every "any of" row
// alone: the page reset as its button resets it, only the talents on the way to that alternative learned, and the row's
// talent offered and taken.
// The talent panel decides what it offers: each talent shown in its detail as a tap on the tree shows it, learnt with
// the detail's learn button wherever the button shows, and saved as the save button sends it, after its question.
TEST_F(OffersWalk, EveryTalentThatThePanelOffersIsLearned) {
  auto& talents = *game::GameDocument::Instance()->TalantManager;
  // The lord at the top level, each level's points on every page.
  Command(fmt::format("grant {}:2000000000", sandbox::kPlayerExp));
  Frame(3);
  const auto inUse = std::ranges::find_if(talents.AllData, [](const auto& entry) { return entry.second->InUse == 1; });
  ASSERT_NE(inUse, talents.AllData.end()) << "a page is in use";
  const int group = inUse->first;
  const auto window = UIManager::Instance().OpenWindowReturnWin<game::TalentWindow>(game::kFullScreen);
  ASSERT_TRUE(window);
  Frame(3);
  window->SelectAGroup(group);
  Frame(2);
  const auto levelOf = [&](int id) { return talents.GetTalentDataById(group, id)->Level; };
  // What the detail's learn button shows for the talent, tapped on the tree.
  const auto offered = [&](int id) {
    window->OnTanlentClictd(id);
    Frame(1);
    return window->TalentShow->LearnButton->node->ActiveInHierarchy();
  };
  int learned = 0;
  // Learns one point as the learn button and the save send it: taken, one point gone, no good moved.
  const auto learn = [&](int id, const std::string& why) {
    const int held = levelOf(id);
    const std::string where = fmt::format("talent {}, level {}{}", id, held + 1, why);
    ASSERT_TRUE(offered(id)) << where << ": the learn button offers it";
    const int points = talents.GeTalentDatasByGroupId(group)->Point;
    const Reading before = Read();
    window->TalentShow->OnLearnThis();
    Frame(1);
    ASSERT_EQ(window->editList.Count(), 1) << where << ": learnt on the page";
    const auto saved = window->SaveTalent();
    Frame(2);
    const auto question = UIManager::Instance().FindWindow<game::MsgWindow>();
    ASSERT_TRUE(question) << where << ": the save asks";
    question->ConfirmBtnClick();
    ASSERT_TRUE(Await(saved)) << where << ": taken";
    Frame(3);
    EXPECT_TRUE(window->editList.empty()) << where;
    EXPECT_EQ(levelOf(id), held + 1) << where;
    EXPECT_EQ(talents.GeTalentDatasByGroupId(group)->Point, points - 1) << where;
    ExpectChange(before, {}, where + ": a point is its whole price");
    ++learned;
  };
  for (bool progress = true; progress;) {
    progress = false;
    for (const auto& [id, talent] : talents.TalentStaticData) {
      if (talents.GeTalentDatasByGroupId(group)->Point < 1) break;
      if (!offered(id)) continue;
      learn(id, "");
      progress = true;
    }
  }
  EXPECT_GT(learned, 0) << "a new lord's page offers a talent";

  // Learns the talent up to the level, each level's own needs first ("all of" each; "any of" its first).
  std::function<void(int, int)> learnUpTo = [&](int id, int wanted) {
    while (levelOf(id) < wanted) {
      const auto next = talents.TalentStaticData.at(id)->TalentLevelDefines.Get(levelOf(id) + 1);
      ASSERT_TRUE(next);
      for (const auto& entry : next->PreTalent) {
        if (const auto need = game::talent_choice::NeedOf(entry)) {
          learnUpTo(need->first, need->second);
          if (next->PreType == 2) break;
        }
      }
      learn(id, " on the way");
    }
  };
  int alternatives = 0;
  for (const auto& [id, talent] : talents.TalentStaticData) {
    for (const auto& [at, row] : talent->TalentLevelDefines) {
      if (at < 1 || row->PreType != 2) continue;
      for (const auto& entry : row->PreTalent) {
        const auto need = game::talent_choice::NeedOf(entry);
        if (!need) continue;
        ASSERT_TRUE(Await(talents.ResetTanlent(group))) << "the page is reset";
        Frame(3);
        window->Refresh();
        learnUpTo(need->first, need->second);
        if (id != need->first) learnUpTo(id, at - 1);
        learn(id, fmt::format(", {} alone of its \"any of\"", entry));
        ++alternatives;
      }
    }
  }
  EXPECT_GT(alternatives, 1) << "a row offers its talent for either of its alternatives";
  std::cout << "Learned " << learned << " talent levels that the panel offers, " << alternatives
            << " of them by one alternative of an \"any of\".\n";
  window->FinishWindow();
  Frame(2);
}

// ---- The claims of the quest windows: each goal reached by the requests that count it, each claim sent as its button
// sends it once its window offers it, for what the window shows, and a second claim refused.

game::QuestsManager& Quests() { return *game::GameDocument::Instance()->QuestsManager; }

// What a reward pays as its window lists it, the lord's experience as the lord takes it (with what a level reached
// brings).
Goods AsTaken(Goods goods) {
  const int64_t experience = goods[sandbox::kPlayerExp];
  goods.erase(sandbox::kPlayerExp);
  return WithoutZeros(goods + Walk::LordGains(experience));
}

constexpr int kFoodPoint = 13;
constexpr int kFirstSoldier = 1001;
constexpr int kWelfare = 41;
// The bag's fragments tab, and the fragments that call a hero.
constexpr int kFragments = 4, kHeroFragment = 4;

class ClaimsWalk : public OffersWalk {
 protected:
  ClaimsWalk() {
    game::TabPageHub::Init();
    Await(game::GameDocument::Instance()->ActivityManager->RequestActivityList());
    for (const int resource : {13, 14, 15, 16}) Command(fmt::format("grant {}:1000000000", resource));
    Frame(3);
  }

  // ---- The deeds, each through the requests that a player's taps send.

  // The highest building of a type at the level, raised at once for gold as its upgrade window's gold button sends
  // it, with what each level waits for raised first; a type not standing is built on a plot whose list offers it.
  void RaiseTo(int type, int level) {
    auto& buildings = *game::GameDocument::Instance()->BuildingManager;
    if (!buildings.GetBuildingDataById(type, false)) {
      for (const auto& row : game::TableLoader::Config().BuildingSpaceConfig()) {
        const auto plot = game::CitySceneManager::Instance()->GetCitySpace(row->Id, true);
        if (!plot || !plot->Unlock() || buildings.GetBuildingDataByLandId(plot->id)) continue;
        if (!plot->GetCanBuildID().Contains(type)) continue;
        Ask<game::SC_Build>(game::CS_Build{.Id = plot->id, .BuildingType = type});
        Frame(3);
        break;
      }
    }
    for (int turn = 0; turn < 60; ++turn) {
      const auto standing = buildings.GetBuildingDataById(type, false);
      ASSERT_TRUE(standing) << "building " << type << " stands";
      const int held = standing->buildingData->Level;
      if (held >= level) return;
      for (const auto& row : game::TableLoader::Config().BuildingTime()) {
        if (row->Type != type || (row->Level != held && row->Level != held + 1) || row->NeedBuild.empty()) continue;
        for (const auto& [need, at] : Gain(row->NeedBuild)) {
          if (need != type) RaiseTo(need, static_cast<int>(at));
        }
      }
      Command("grant 10:100000");
      const auto reply =
          Ask<game::SC_BuildingUpgrade>(game::CS_BuildingUpgrade{.Id = standing->buildingData->Id, .Mode = 2});
      ASSERT_EQ(reply.RetCode, game::BuildingUpgradeRetCode::UpSuceess) << "building " << type << " past " << held;
      Frame(2);
    }
    ADD_FAILURE() << "building " << type << " never reached " << level;
  }

  // Swordsmen trained at once for gold, as the camp's gold button sends a batch, each batch no more than its slider's
  // top.
  void Train(int64_t count) {
    const int land = game::UIUtils::GetLandIdBySoldierType(game::UIUtils::armType::Daobing);
    const auto camp = game::GameDocument::Instance()->BuildingManager->GetBuildingDataByLandId(land);
    ASSERT_TRUE(camp) << "the swordsmen's camp stands";
    while (count > 0) {
      const int top = game::SoldierCamp::TrainLimit(1, camp->buildingData->Level);
      ASSERT_GT(top, 0);
      const auto batch = static_cast<int32_t>(std::min<int64_t>(count, top));
      Command("grant 10:100000");
      const auto reply = Ask<game::SC_Training>(
          game::CS_Training{.Position = land, .Id = kFirstSoldier, .Produce = batch, .TrainMode = 1});
      ASSERT_EQ(reply.Result, 1) << "a batch of " << batch;
      count -= batch;
    }
  }

  // Research finished at once for gold, as the research window's gold button sends it, of a technology its list shows
  // open.
  void Research(int64_t count) {
    auto& research = *game::GameDocument::Instance()->ScienceManager;
    Command("buildlv 1003 25");
    Frame(3);
    for (int64_t done = 0; done < count;) {
      int32_t open = 0;
      for (const int32_t id : research.datas.Keys()) {
        if (!research.GetDataById(id)->isMaxLevel() && research.GetActivity(id)) {
          open = id;
          break;
        }
      }
      ASSERT_NE(open, 0) << "the college offers a technology";
      Command("grant 10:100000");
      ASSERT_TRUE(Await(research.LearnScienceAsync(open, 2))) << "technology " << open;
      Frame(2);
      ++done;
    }
  }

  // Resources gathered by the first army at the nearest points, each sent as the point's menu sends it, until the goal
  // that counts them is reached (the city's own harvest comes home meanwhile, so the food held does not tell).
  void Gather(const std::function<bool()>& reached) {
    std::set<int64_t> emptied;
    for (int trip = 0; trip < 60 && !reached(); ++trip) {
      const auto view = Ask<game::SC_ViewMove>(
          game::CS_ViewMove{.Oper = game::ViewMoveOper::OperMove, .Posx = Me().Data().X, .Posy = Me().Data().Y});
      game::Ptr<game::SC_ViewMoveOne> point;
      const auto distance = [&](const game::SC_ViewMoveOne& one) {
        return std::hypot(one.X - Me().Data().X, one.Y - Me().Data().Y);
      };
      for (const auto& object : view.Infos) {
        if (object->SceneType != kFoodPoint || !object->Gather || emptied.contains(object->Id)) continue;
        // The point's menu offers gathering where the lord's rank reaches the point's.
        const auto model = game::ToResourceDefine(object->ModelId);
        if (model && model->Condition > Me().Data().Guanzhi) continue;
        if (!point || distance(*object) < distance(*point)) point = object;
      }
      ASSERT_TRUE(point) << "a food point to gather at";
      const int64_t before = Me().Count(13);
      Post(game::CS_GotoBattle{.Posx = point->X,
                               .Posy = point->Y,
                               .SceneType = point->SceneTypeSub,
                               .ArmyId = 1,
                               .GotoType = static_cast<int>(game::GotoType::GotoAtt)});
      Frame(3);
      if (sandbox::ArmyAtHome(Me(), 1)) {  // the point's menu no longer offers it: another army gathers there
        emptied.insert(point->Id);
        continue;
      }
      // The minutes go by with the lord in the game, as the seven days' hours do, until the army is home with its load.
      for (int step = 0; step < 24 * 12 && !(sandbox::ArmyAtHome(Me(), 1) && Me().Count(13) != before); ++step) {
        engine::Clock::Advance(5min - 2s);
        Advance(2s);
      }
      ASSERT_TRUE(sandbox::ArmyAtHome(Me(), 1)) << "trip " << trip << " comes home";
      // A point that another lord's army holds, or that has little left, is passed over for the next.
      if (Me().Count(13) - before < 1000) emptied.insert(point->Id);
    }
    ASSERT_TRUE(reached()) << "gathered short";
  }

  // Heroes that join from the party, each at full favour as its Recruit sends it; once it lists none not held, a new
  // party for the token, as its refresh button sends it. Once the party's heroes are all held, each further hero is
  // called from its fragments, as the bag's compose button sends it.
  void RecruitHeroes(int64_t count) {
    const auto party = UIManager::Instance().OpenWindowReturnWin<game::HeroPartyWindow>(game::kPopUp);
    ASSERT_TRUE(party);
    Frame(5);
    const auto& heroes = *game::GameDocument::Instance()->HeroTrainManager;
    for (int round = 0; round < 20 && count > 0; ++round) {
      int32_t hero = 0;
      for (const auto& entry : party->LeftList()) {
        if (!heroes.GetHeroById(entry->HeroConfig->Id)) hero = entry->HeroConfig->Id;
      }
      if (hero == 0) {
        Command(fmt::format("grant {}:1", game::TableLoader::GlobalConfig().PartyTokenId));
        party->AskPartyInfo();
        Frame(5);
        party->RefreshPartyList();
        Frame(5);
        continue;
      }
      Command(fmt::format("partyfavour {} {}", hero, game::ToHeroDefine(hero)->NeedFeel));
      party->AskPartyInfo();
      Frame(5);
      party->SetSelectedHeroID(hero);
      Frame(3);
      party->OnRecruitClicked();
      Frame(5);
      if (heroes.GetHeroById(hero)) --count;
    }
    party->FinishWindow();
    Frame(2);
    auto& items = *game::GameDocument::Instance()->ItemManager;
    for (const auto& row : game::TableLoader::Config().Item()) {
      if (count <= 0) break;
      if (row->BigKind != kFragments || row->Kind != kHeroFragment) continue;
      const int32_t hero = game::ParseInt(game::Split(row->Data, ':').at(0));
      if (heroes.GetHeroById(hero)) continue;
      Command(fmt::format("grant {}:{}", row->Id, game::ItemBase::GetHeroFragNumNeed(*row)));
      Frame(2);
      const auto bag = items.GetItemBaseByModelID(row->Id);
      ASSERT_TRUE(bag) << "the fragments of hero " << hero << " are in the bag";
      ASSERT_TRUE(Await(items.ComposeHero(bag, 1))) << "hero " << hero << " called from its fragments";
      Frame(3);
      if (heroes.GetHeroById(hero)) --count;
    }
    EXPECT_LE(count, 0) << "the party and the fragments had heroes enough";
  }

  // The lord's level reached. Experience comes from the rewards claimed on the way; what is still missing is granted,
  // and the stand-in counts the level as it comes.
  void ReachLevel(int level) {
    while (Me().Data().PlayerLevel < level) {
      Command(fmt::format("grant {}:500", sandbox::kPlayerExp));
      Frame(2);
    }
  }

  // Does what a quest's row asks, from where its count stands.
  void DoTheDeed(const game::QuestsData& quest) {
    const auto& row = *quest.questsDefine;
    const auto data = game::Split(row.Data, ':');
    const int subject = data.Count() == 2 ? game::ParseInt(data[0]) : 0;
    const int64_t left = quest.maxValue - quest.currentValue;
    switch (row.Kind) {
      case 1: RaiseTo(subject, quest.maxValue); break;
      case 2: Train(left); break;
      case 3: Research(left); break;
      case 4: PassMidnight(); break;
      case 5: ReachLevel(quest.maxValue); break;
      case 6: RecruitHeroes(left); break;
      case 7: {
        const int32_t id = row.Id;
        Gather([id] {
          const auto held = Quests().GetQuestsById(id);
          return held && held->state != game::quest_claim::kUnfinished;
        });
        break;
      }
      default: ADD_FAILURE() << "quest " << row.Id << " of kind " << row.Kind << " has no deed";
    }
    Frame(3);
  }

  // ---- The claims.

  // What a quest's row shows it pays: its row's drop group, a random quest's from the row of its level.
  static Goods QuestPays(const game::QuestsData& quest) {
    const bool random = quest.questsDefine->Type == static_cast<int>(game::QuestsType::Random);
    return AsTaken(
        DropOf(random ? (quest.questsLvDefine ? quest.questsLvDefine->Reward : 0) : quest.questsDefine->Reward));
  }

  // The quest book open at a tab (0 the story, 1 the day, 2 the random quests).
  game::Ref<game::QuestsWindow> Book(int tab) {
    CloseAll();
    const auto window = UIManager::Instance().OpenWindowReturnWin<game::QuestsWindow>(game::kPopUp);
    Frame(3);
    if (!window) return window;
    window->ShowData();
    window->toggleGroup->Select(tab);
    window->ToggleGroup(std::to_string(tab));
    Frame(5);
    return window;
  }

  void CloseAll() {
    for (int i = 0; i < 4; ++i) {
      if (const auto book = UIManager::Instance().FindWindow<game::QuestsWindow>()) book->FinishWindow();
      if (const auto guide = UIManager::Instance().FindWindow<game::GuideQuestWindow>()) guide->FinishWindow();
      if (const auto reward = UIManager::Instance().FindWindow<game::RewardView>()) reward->FinishWindow();
      Frame(2);
    }
    Advance(1s);
  }

  // A quest's row in the open book's tab, as the list shows it with its claim button up; none where it offers none.
  template <class Row>
  game::Ref<Row> ClaimRow(const game::QuestsWindow& window, int32_t id) {
    for (const auto& row : window.node->GetAllInChildren<Row>()) {
      if (!row->node->ActiveInHierarchy() || !row->questsData || !row->questsData->questsDefine) continue;
      if (row->questsData->questsDefine->Id != id) continue;
      if (row->recieveBtn && row->recieveBtn->node->ActiveInHierarchy()) return row;
    }
    return {};
  }

  // Claims a quest from the row that offers it, for what the row shows; a second claim is refused and moves nothing.
  template <class Row>
  void ClaimFromTheBook(int tab, int32_t id) {
    const std::string where = fmt::format("quest {} in the book's tab {}", id, tab);
    const auto window = Book(tab);
    ASSERT_TRUE(window) << where;
    const auto row = ClaimRow<Row>(*window, id);
    const auto top = UIManager::Instance().ReturnPeekWin();
    ASSERT_TRUE(row) << where << ": its row offers the claim; on top: " << (top ? top->node->Name() : "nothing") << ", "
                     << UIManager::Instance().WindowCount() << " windows";
    const Goods shown = QuestPays(*row->questsData);
    const Reading before = Read();
    Await(row->RecieveBtn());
    Frame(3);
    ExpectChange(before, shown, where);
    ExpectRefusedAgain(where, [&] { return Await(Quests().QuestsAward(id)); });
    ++claimed_;
  }

  // A claim whose reward box has opened: taken from the box for what it shows, once, and the box goes.
  void TakeFromTheRewardBox(const std::string& where, const std::function<bool()>& again) {
    const auto box = UIManager::Instance().FindWindow<game::RewardView>();
    ASSERT_TRUE(box) << where << ": the reward box opens";
    Goods shown;
    for (const auto& [item, count] : box->items) shown[item] += count;
    const Reading before = Read();
    box->RecievedBtn();
    Frame(5);
    ExpectChange(before, AsTaken(shown), where);
    ExpectRefusedAgain(where, again);
    if (const auto open = UIManager::Instance().FindWindow<game::RewardView>()) open->FinishWindow();
  }

  // A claim sent again at once: refused, and no good moves.
  void ExpectRefusedAgain(const std::string& where, const std::function<bool()>& again) {
    const Reading before = Read();
    EXPECT_FALSE(again()) << where << ": a second claim is refused";
    ExpectChange(before, {}, where + ", claimed again");
  }

  // The chapter's window, as its bar on the city opens it.
  game::Ref<game::GuideQuestWindow> ChapterWindow() {
    CloseAll();
    const auto window = UIManager::Instance().OpenWindowReturnWin<game::GuideQuestWindow>(game::kPopUp);
    if (!window) return window;
    window->ShowData(Quests().chapterId);
    Frame(5);
    // The guide's pointing scrolls the rows; a row's button answers once they have stood still.
    Advance(2s);
    return window;
  }

  // Claims a quest from the chapter window's row that offers it, for what the row shows, once.
  void ClaimFromTheChapter(int32_t id) {
    const std::string where = fmt::format("quest {} in the chapter's window", id);
    const auto window = ChapterWindow();
    ASSERT_TRUE(window) << where;
    const auto row = window->GetItemById(id);
    ASSERT_TRUE(row && row->GetCurrentBtn() == row->data.recieveBtn) << where << ": its row offers the claim";
    const Goods shown = QuestPays(*row->questsData);
    const Reading before = Read();
    Await(row->RecieveBtn());
    Frame(3);
    ExpectChange(before, shown, where);
    ExpectRefusedAgain(where, [&] { return Await(Quests().QuestsAward(id)); });
    ++claimed_;
  }

  static game::AchievementManager& Honours() { return *game::GameDocument::Instance()->AchievementManager; }

  // A stage's marker on an honour's track, as the open window shows it.
  static game::Ref<game::AchievementRewardItem> StageMarker(const engine::Node& window, int32_t honour,
                                                            int32_t target) {
    for (const auto& marker : window.GetAllInChildren<game::AchievementRewardItem>()) {
      if (marker->node->ActiveInHierarchy() && marker->honorId == honour && marker->score == target) return marker;
    }
    return {};
  }

  static bool StageOffered(const game::AchievementRewardItem& marker) {
    return marker.gotBtn && marker.gotBtn->node->ActiveInHierarchy();
  }

  // Claims a stage from its marker's box, which offers it, for what the reward box shows, once.
  void ClaimStage(const engine::Node& window, int32_t honour, int32_t target) {
    const std::string where = fmt::format("honour {} at {}", honour, target);
    const auto marker = StageMarker(window, honour, target);
    ASSERT_TRUE(marker && StageOffered(*marker)) << where << ": its box offers the claim";
    marker->GotBtn();
    Frame(3);
    TakeFromTheRewardBox(where, [&] { return Await(Honours().HonorAward(honour, target)); });
    Frame(2);
    ++claimed_;
  }

  int claimed_ = 0;
};

// The story's chapters, in the table's order; each has a test of its own below.
constexpr int32_t kStoryChapters[] = {1, 2, 3, 4, 5, 6, 7, 8};

// One chapter of the story: the lord is taken to it (as its predecessors' rewards would take him), its quests are done
// by the requests that count them, claimed by turns from the quest book and the chapter's window (the last of a
// chapter left to its reward), and its reward is claimed from its window once it shows it, for its own reward and its
// quests' still unclaimed; the story then moves on to the next chapter, or ends after the last.
class StoryClaimsWalk : public ClaimsWalk, public testing::WithParamInterface<int32_t> {};

TEST_P(StoryClaimsWalk, EveryStoryQuestAndChapterThatTheWindowsOfferIsClaimed) {
  std::vector<int32_t> table;
  for (const auto& row : game::TableLoader::Config().QuestsChapter()) table.push_back(row->Id);
  EXPECT_EQ(table, std::vector<int32_t>(std::begin(kStoryChapters), std::end(kStoryChapters)))
      << "every chapter of the story has its test";
  const int32_t chapter = GetParam();
  if (Quests().chapterId != chapter) {
    Command(fmt::format("chapter {}", chapter));
    Frame(3);
  }
  ASSERT_EQ(Quests().chapterId, chapter);
  const auto row = game::ToQuestsChapterDefine(chapter);
  ASSERT_TRUE(row);
  const auto ids = game::ChapterQuestIds(*row);
  const bool open = std::ranges::any_of(ids, [](int32_t id) {
    const auto quest = Quests().GetQuestsById(id);
    return !quest || !game::quest_claim::QuestDone(quest->state);
  });
  if (open) {
    const auto window = ChapterWindow();
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->data.recieveAllBtn->ActiveInHierarchy())
        << "chapter " << chapter << ": its reward is not offered before its quests are done";
    EXPECT_FALSE(Await(Quests().GetChapterReward(chapter))) << "chapter " << chapter << " refused before its quests";
  }
  for (size_t i = 0; i < ids.size(); ++i) {
    const auto quest = Quests().GetQuestsById(ids[i]);
    ASSERT_TRUE(quest) << "quest " << ids[i] << " is given with its chapter";
    if (quest->state == game::quest_claim::kUnfinished) {
      CloseAll();
      DoTheDeed(*quest);
    }
    ASSERT_TRUE(game::quest_claim::QuestClaimable(Quests().GetQuestsById(ids[i])->state))
        << "quest " << ids[i] << " is done by its deed";
    if (i + 1 == ids.size() && ids.size() > 1) break;  // left to the chapter's reward
    if ((i + chapter) % 2 == 0) {
      ClaimFromTheBook<game::QuestsMainListItem>(0, ids[i]);
    } else {
      ClaimFromTheChapter(ids[i]);
    }
  }
  const auto done = ChapterWindow();
  ASSERT_TRUE(done);
  ASSERT_TRUE(done->data.recieveAllBtn->ActiveInHierarchy()) << "chapter " << chapter << ": its reward is offered";
  Goods shown = AsTaken(DropOf(row->Awards));
  for (const auto& [item, count] : done->GetAllRewards()) shown[item] += count;
  shown = AsTaken(shown);
  const Reading before = Read();
  ASSERT_TRUE(Await(done->QuestToServerToRecieve())) << "chapter " << chapter << "'s reward is taken";
  Frame(3);
  ExpectChange(before, shown, fmt::format("chapter {}", chapter));
  ExpectRefusedAgain(fmt::format("chapter {}", chapter), [&] { return Await(Quests().GetChapterReward(chapter)); });
  CloseAll();
  if (row->NextId == 0) {
    EXPECT_TRUE(Quests().IsChapterEnd()) << "the story ends with its last chapter";
  } else {
    EXPECT_EQ(Quests().chapterId, row->NextId) << "the story moves on from chapter " << chapter;
  }
  std::cout << "Claimed " << claimed_ << " quests and chapter " << chapter << ".\n";
}

INSTANTIATE_TEST_SUITE_P(ClaimsWalk, StoryClaimsWalk, testing::ValuesIn(kStoryChapters),
                         [](const testing::TestParamInfo<int32_t>& info) {
                           return fmt::format("Chapter{}", info.param);
                         });

// Past the seventh chapter the random quests open: each dealt one done and claimed from its tab, three deals running.
TEST_F(ClaimsWalk, EveryRandomQuestThatItsTabDealsIsClaimed) {
  Command(fmt::format("chapter {}", std::end(kStoryChapters)[-1]));
  Frame(3);
  int random = 0;
  for (int turn = 0; turn < 3; ++turn) {
    for (const auto& quest : Quests().AnalysisQuests(game::QuestsType::Random)) {
      if (quest->state == game::quest_claim::kUnfinished) {
        CloseAll();
        DoTheDeed(*quest);
      }
      ClaimFromTheBook<game::QuestsMainListItem>(2, quest->questsDefine->Id);
      ++random;
    }
    const auto window = Book(2);
    ASSERT_TRUE(window);
    Await(Quests().QuestRandomRefresh());
    Frame(3);
  }
  CloseAll();
  EXPECT_GT(random, 0) << "the random quests open after the seventh chapter";
  std::cout << "Claimed " << random << " random quests.\n";
}

// The day: each daily quest done by the requests that count it and claimed from its row, and each chest of the day's
// score claimed from the reward box that its marker opens, once it is reached; the next day both again.
TEST_F(ClaimsWalk, EveryDailyQuestAndChestThatTheDailyTabOffersIsClaimed) {
  int chests = 0;
  for (int day = 0; day < 2; ++day) {
    if (day > 0) {
      CloseAll();
      PassMidnight();
    }
    for (const auto& quest : Quests().AnalysisQuests(game::QuestsType::Daily)) {
      if (quest->state == game::quest_claim::kUnfinished) {
        CloseAll();
        DoTheDeed(*quest);
      }
      ClaimFromTheBook<game::QuestsDailyListItem>(1, quest->questsDefine->Id);
    }
    const auto window = Book(1);
    ASSERT_TRUE(window);
    game::List<int32_t> scores;
    for (const auto& [score, gear] : Quests().dailys) scores.push_back(score);
    ASSERT_FALSE(scores.empty()) << "the day's score has chests";
    for (const int32_t score : scores) {
      const std::string where = fmt::format("day {}, the chest at {}", day + 1, score);
      game::Ref<game::QuestsDailyItem> marker;
      for (const auto& each : window->node->GetAllInChildren<game::QuestsDailyItem>()) {
        if (each->score == score) marker = each;
      }
      ASSERT_TRUE(marker) << where << ": its marker is shown";
      ASSERT_TRUE(
          game::quest_claim::ChestClaimable(score, Quests().currentDailyValue(), Quests().dailys.at(score)->State == 1))
          << where << ": reached by the day's quests";
      marker->GotBtn();
      Frame(3);
      TakeFromTheRewardBox(where, [&] { return Await(Quests().QuestDailyAward(score)); });
      Frame(2);
      ++chests;
    }
  }
  CloseAll();
  std::cout << "Claimed " << claimed_ << " daily quests and " << chests << " chests.\n";
}

// The seven days: each day's page opened as the hub opens it on that day of the role, each goal reached by the requests
// that count it and claimed from its row once the row offers it, for the rewards the row shows (a hero as the hero or,
// held, his shards), once.
TEST_F(ClaimsWalk, EveryGoalThatTheSevenDaysOfferIsClaimed) {
  const auto page = [&](int day) {
    CloseAll();
    if (const auto open = UIManager::Instance().FindWindow<game::WeeklyGoalWindow>()) open->FinishWindow();
    Frame(2);
    Advance(1s);
    game::WeeklyGoalWindow::OpenWindowByDay(day);
    Frame(4);
    Advance(1.2s);
    // The page that the window shows, among the days' pages it has made.
    const auto window = UIManager::Instance().FindWindow<game::WeeklyGoalWindow>();
    if (!window) return game::Ref<game::WeeklyGoalPage>();
    for (const auto& each : window->Pages()) {
      if (each.PageCode == window->CurrentPageCode() && each.Content) return each.Content->Get<game::WeeklyGoalPage>();
    }
    return game::Ref<game::WeeklyGoalPage>();
  };
  const auto rowOf = [](const game::WeeklyGoalPage& shown, int32_t id) {
    // The rows that the list shows, one for each goal of the day.
    for (int index = 0; index < 3; ++index) {
      const auto content = shown.ListView->ContentAt(index);
      if (!content || !content->ActiveInHierarchy()) continue;
      const auto row = content->Get<game::WeeklyPageListItem>();
      if (row && row->_data && row->_data->Id == id) return row;
    }
    return game::Ref<game::WeeklyPageListItem>();
  };
  int taken = 0;
  for (const auto& dayRow : game::TableLoader::Config().SevenDayConfig()) {
    const int day = dayRow->Id;
    // The hours go by with the lord in the game until the day has come (a long gathering may have brought it).
    CloseAll();
    while (sandbox::RoleDay(Me()) < day) {
      engine::Clock::Advance(std::chrono::hours(1) - std::chrono::seconds(2));
      Advance(2s);
    }
    Frame(3);
    const auto ids = game::ParseExcelStringTool::ToIntList(dayRow->Target, ',');
    ASSERT_TRUE(ids) << "day " << day << " lists its goals";
    for (const int id : *ids) {
      const std::string where = fmt::format("day {}, goal {}", day, id);
      auto shown = page(day);
      ASSERT_TRUE(shown) << where << ": the day's page opens";
      auto row = rowOf(*shown, id);
      ASSERT_TRUE(row) << where << ": the page lists it";
      if (row->_data->State == game::quest_claim::kGoalDoing) {
        const auto goal = game::TableLoaderExtension::ToSevenDayTargetDefine(id);
        ASSERT_TRUE(goal) << where;
        const int64_t left = row->_data->Total - row->_data->Cur;
        const int32_t total = row->_data->Total;
        CloseAll();
        if (const auto open = UIManager::Instance().FindWindow<game::WeeklyGoalWindow>()) open->FinishWindow();
        Frame(2);
        switch (static_cast<sandbox::Deed::Kind>(goal->Type)) {
          case sandbox::Deed::Kind::BuildingLevel: RaiseTo(1001, total); break;
          case sandbox::Deed::Kind::TroopsTrained: Train(left); break;
          case sandbox::Deed::Kind::PlayerLevel: ReachLevel(total); break;
          case sandbox::Deed::Kind::ResourceGathered:
            // A gathering counts for every gathering goal of the week, whose later ones a week of gathering
            // needs: the army gathers on until each of them is reached.
            Gather([&] {
              const auto info = Ask<game::SC_GetSevenDayInfo>(game::CS_GetSevenDayInfo{});
              for (const auto& each : info.EachDay) {
                for (const auto& target : each->Data) {
                  const auto other = game::TableLoaderExtension::ToSevenDayTargetDefine(target->Id);
                  if (other && other->Type == goal->Type && target->Cur < target->Total) return false;
                }
              }
              return true;
            });
            break;
          case sandbox::Deed::Kind::HeroGained: RecruitHeroes(left); break;
          default: ADD_FAILURE() << where << ": goal of type " << goal->Type << " has no deed";
        }
        shown = page(day);
        ASSERT_TRUE(shown) << where;
        row = rowOf(*shown, id);
        ASSERT_TRUE(row) << where;
      }
      ASSERT_TRUE(game::quest_claim::GoalClaimable(row->_data->State))
          << where << ": reached (" << row->_data->Cur << "/" << row->_data->Total << ")";
      ASSERT_TRUE(row->Buttons[0]->ActiveSelf()) << where << ": its row offers the claim";
      Goods expected;
      for (const auto& reward : game::WeeklyPageListItem::GetRewards(id).value_or(
               game::List<game::WeeklyPageListItem::SevenDayTargetReward>{})) {
        if (reward.Type == 2) {
          const auto hero = game::ToHeroDefine(reward.Id);
          ASSERT_TRUE(hero) << where;
          if (game::GameDocument::Instance()->HeroTrainManager->GetHeroById(reward.Id)) {
            for (const auto& [item, count] : Gain(hero->VisitConvert)) expected[item] += count;
          } else {
            expected[kHeroes] += 1;
          }
        } else {
          expected[reward.Id] += reward.Num;
        }
      }
      expected = AsTaken(expected);
      const Reading before = Read();
      Await(row->OnClickGet());
      Frame(3);
      ExpectChange(before, expected, where);
      ExpectRefusedAgain(where, [&] {
        return Ask<game::SC_GetSevenDayTargetRw>(game::CS_GetSevenDayTargetRw{.Id = id, .Day = day}).Result == 1;
      });
      ++taken;
    }
  }
  CloseAll();
  if (const auto open = UIManager::Instance().FindWindow<game::WeeklyGoalWindow>()) open->FinishWindow();
  Frame(2);
  std::cout << "Claimed " << taken << " goals of the seven days.\n";
}

// The welfare fund: each step claimed from its row once the row offers it, for the gold it shows, once: the first at
// once, the one that asks for a payment once the lord has paid in the store, the one that asks for a VIP level once he
// holds it. A step that asks for a month card, which no window sells, stays waiting and is refused.
TEST_F(ClaimsWalk, EveryWelfareStepThatItsPageOffersIsClaimed) {
  const auto open = [&] {
    if (const auto shown = UIManager::Instance().FindWindow<game::DailyActivityWindow>()) shown->FinishWindow();
    Frame(2);
    game::TabPageHub::Open(kWelfare);
    Frame(4);
    Advance(1.2s);
    const auto window = UIManager::Instance().FindWindow<game::DailyActivityWindow>();
    return window ? window->GetPage<game::WellBeingView>() : game::Ref<game::WellBeingView>();
  };
  // The row's step and gold read before the tap: the page shows its rows anew once the claim is answered.
  const auto claim = [&](game::WellBeingListItem& step) {
    const int32_t id = step.define->Id;
    const int64_t gold = step.define->Gold;
    const std::string where = fmt::format("welfare step {}", id);
    const Reading before = Read();
    Await(step.WellBeingBtn());
    Frame(3);
    ExpectChange(before, Goods{{kGold, gold}}, where);
    ExpectRefusedAgain(where,
                       [&] { return Ask<game::SC_GetWellbeingReward>(game::CS_GetWellbeingReward{.Id = id}).Result; });
    return id;
  };
  std::set<int32_t> claimedSteps;
  const auto claimEachOffered = [&] {
    const auto shown = open();
    ASSERT_TRUE(shown) << "the welfare page opens";
    for (bool found = true; found;) {
      found = false;
      for (const auto& copy : shown->gridCount->ItemUsed) {
        const auto step = copy->Get<game::WellBeingListItem>();
        if (!step || !step->define || !step->ui.GotBtn->ActiveInHierarchy()) continue;
        EXPECT_FALSE(claimedSteps.contains(step->define->Id)) << "step " << step->define->Id << " offered again";
        if (claimedSteps.contains(step->define->Id)) return;
        claimedSteps.insert(claim(*step));
        found = true;
        break;
      }
    }
  };
  claimEachOffered();
  EXPECT_TRUE(claimedSteps.contains(1)) << "the step that asks for buyers alone is offered at once";
  Command("pay 1");
  Frame(3);
  claimEachOffered();
  for (int vip = 0; Me().Data().VipLv < 5 && vip < 50; ++vip) Command("vip 1000");
  Frame(3);
  claimEachOffered();
  for (const auto& row : game::TableLoader::Config().Wellbeing()) {
    if (row->Card >= 1) {
      EXPECT_FALSE(claimedSteps.contains(row->Id)) << "step " << row->Id << " asks for a month card";
      EXPECT_FALSE(Ask<game::SC_GetWellbeingReward>(game::CS_GetWellbeingReward{.Id = row->Id}).Result);
    } else {
      EXPECT_TRUE(claimedSteps.contains(row->Id)) << "step " << row->Id << " was offered and claimed";
    }
  }
  if (const auto shown = UIManager::Instance().FindWindow<game::DailyActivityWindow>()) shown->FinishWindow();
  Frame(2);
}

// The sign-in, on one day of the game: the cycle brought to its last day, each day before it made up from its row for
// the gold that its question names and the last signed, each for the reward that its row shows (that many times over
// where the lord's VIP level reaches the one that the row names: the third day below it, the last at it), and each box
// opened from its marker once the days signed reach it, for what its reward box shows; a second tap is refused.
TEST_F(ClaimsWalk, EveryDayAndBoxThatTheSignInPageOffersIsClaimed) {
  constexpr int kSignInPage = 91, kVipLevel = 4, kCycleDays = 7;
  const auto open = [&] {
    CloseAll();
    if (const auto shown = UIManager::Instance().FindWindow<game::DailyActivityWindow>()) shown->FinishWindow();
    Frame(2);
    game::TabPageHub::Open(kSignInPage);
    Frame(4);
    Advance(1.2s);
    const auto window = UIManager::Instance().FindWindow<game::DailyActivityWindow>();
    return window ? window->GetPage<game::SignInWindow>() : game::Ref<game::SignInWindow>();
  };
  const auto dayRow = [](const game::SignInWindow& page, int day) {
    for (const auto& copy : page.ui.signInList->ItemUsed) {
      const auto row = copy->Get<game::SignInListItem>();
      if (row && copy->ActiveSelf() && row->IsEqualDay(day)) return row;
    }
    return game::Ref<game::SignInListItem>();
  };
  const auto& signIn = *game::GameDocument::Instance()->SignInManager;
  std::set<int> opened;
  // Each box that the days signed have reached, opened from its marker.
  const auto openEachBox = [&](int signedDays) {
    const auto page = open();
    ASSERT_TRUE(page) << "the sign-in page opens";
    for (const auto& copy : page->ui.awardBoxs->ItemUsed) {
      const auto marker = copy->Get<game::SignInBoxItem>();
      if (!marker || !marker->data || opened.contains(marker->data->day)) continue;
      const int need = marker->data->day;
      const std::string where = fmt::format("the box at {} days", need);
      const bool offered = marker->ui.unlocked->ActiveInHierarchy();
      EXPECT_EQ(offered, signedDays >= need) << where << " after " << signedDays << " days signed";
      if (!offered) {
        EXPECT_NE(Ask<game::SC_SignRewawrd>(game::CS_GetTotalLoginRw{.Day = need}).Result, 1) << where;
        continue;
      }
      marker->OnClick_OpenBox();
      Frame(3);
      TakeFromTheRewardBox(
          where, [&] { return Ask<game::SC_SignRewawrd>(game::CS_GetTotalLoginRw{.Day = need}).Result == 1; });
      opened.insert(need);
    }
  };
  Command(fmt::format("signin {}", kCycleDays));
  Frame(3);
  for (int day = 1; day <= kCycleDays; ++day) {
    if (day == kCycleDays) {
      for (int turn = 0; Me().Data().VipLv < kVipLevel && turn < 50; ++turn) Command("vip 1000");
      Frame(3);
    }
    const std::string where = fmt::format("sign-in day {}", day);
    const auto page = open();
    ASSERT_TRUE(page) << where << ": the page opens";
    const auto row = dayRow(*page, day);
    ASSERT_TRUE(row && row->data && row->data->dyData) << where << ": the page lists it";
    ASSERT_TRUE(row->ui.buttonObj->ActiveInHierarchy() && row->ui.effect->ActiveInHierarchy())
        << where << ": its row offers the sign-in";
    const bool today = day == kCycleDays;
    const auto& shown = *row->data;
    const bool better = shown.vipDay != 0 && Me().Data().VipLv >= shown.vipLv;
    Goods expected{{shown.itemId, int64_t{shown.itemCount} * (better ? shown.vipNum : 1)}};
    const Reading before = Read();
    if (today) {
      row->OnClick_SignIn();
      Frame(5);
    } else {
      // The question names the price of the make-ups already done.
      const auto price = game::ToLoginRewardAddDefine(signIn.Data()->AddTime + 1);
      ASSERT_TRUE(price) << where;
      expected[kGold] -= game::ParseInt(game::Split(price->Consume, ':').at(1));
      row->OnClick_SignIn();
      Frame(2);
      const auto question = UIManager::Instance().FindWindow<game::MsgWindow>();
      ASSERT_TRUE(question) << where << ": the make-up asks";
      question->ConfirmBtnClick();
      Frame(5);
    }
    ExpectChange(before, AsTaken(WithoutZeros(expected)), where);
    ExpectRefusedAgain(where, [&] {
      return (today ? Ask<game::SC_SignRewawrd>(game::CS_LoginRwSignIn{})
                    : Ask<game::SC_SignRewawrd>(game::CS_LoginRwSignInAdd{.Day = day}))
                 .Result == 1;
    });
    openEachBox(day);
  }
  EXPECT_EQ(opened.size(), signIn.signInBoxDic.Count()) << "every box is opened once its days are signed";
  CloseAll();
  if (const auto shown = UIManager::Instance().FindWindow<game::DailyActivityWindow>()) shown->FinishWindow();
  Frame(2);
}

// The honours of the window's tabs (the guild's are on the guild's window), each with a test of its own below.
constexpr int32_t kHonours[] = {101, 102, 201, 202, 301};

// One honour: every stage of it, reached by the requests that count it (the hall raised at once for gold, soldiers
// trained, research done, heroes recruited, food gathered) and claimed from its marker's box once it offers it, for
// what the reward box shows; before that its box offers no claim and a claim is refused.
class HonourClaimsWalk : public ClaimsWalk, public testing::WithParamInterface<int32_t> {};

TEST_P(HonourClaimsWalk, EveryHonourStageThatItsWindowOffersIsClaimed) {
  const auto open = [&](int32_t type) {
    CloseAll();
    if (const auto shown = UIManager::Instance().FindWindow<game::AchievementWindow>()) shown->FinishWindow();
    Frame(2);
    const auto window = UIManager::Instance().OpenWindowReturnWin<game::AchievementWindow>(game::kFullScreen);
    if (!window) return window;
    window->ShowData();
    window->toggleGroup->SelectWithoutCallback(type - 1);
    window->Select(std::to_string(type));
    Frame(5);
    return window;
  };
  const auto count = [](int32_t id) {
    const auto honour = Honours().GetHonorByID(id);
    return honour && honour->honorOne ? int64_t{honour->honorOne->CurrVal} : 0;
  };
  std::vector<int32_t> table;
  game::Maybe<const game::HonorDefine> row;
  for (const auto& each : game::TableLoader::Config().Honor()) {
    if (each->Type == game::AchievementManager::kGangDaily) continue;
    table.push_back(each->Id);
    if (each->Id == GetParam()) row = each;
  }
  EXPECT_EQ(table, std::vector<int32_t>(std::begin(kHonours), std::end(kHonours))) << "every honour has its test";
  ASSERT_TRUE(row) << "honour " << GetParam() << " is in the table";
  const auto honour = Honours().GetHonorByID(row->Id);
  ASSERT_TRUE(honour && honour->honorOne) << "honour " << row->Id << " is told";
  game::List<int32_t> targets;
  for (const auto& stage : honour->honorOne->Awards) targets.push_back(stage->TarVal);
  ASSERT_FALSE(targets.empty()) << "honour " << row->Id << " has stages";
  for (const int32_t target : targets) {
    const std::string where = fmt::format("honour {} at {}", row->Id, target);
    auto window = open(row->Type);
    ASSERT_TRUE(window) << where;
    const auto marker = StageMarker(*window->node, row->Id, target);
    ASSERT_TRUE(marker) << where << ": its tab shows the stage";
    if (!StageOffered(*marker)) {
      EXPECT_LT(count(row->Id), target) << where << ": reached, yet its box offers no claim";
      EXPECT_FALSE(Await(Honours().HonorAward(row->Id, target))) << where << ": refused before it is reached";
      const int64_t left = target - count(row->Id);
      window->FinishWindow();
      CloseAll();
      switch (row->Kind) {
        case 1: RaiseTo(game::ParseInt(game::Split(row->Data, ':').at(0)), target); break;
        case 2: Train(left); break;
        case 3: Research(left); break;
        case 6: RecruitHeroes(left); break;
        case 7: Gather([&] { return count(row->Id) >= target; }); break;
        default: ADD_FAILURE() << where << ": an honour of kind " << row->Kind << " has no deed";
      }
      Frame(3);
      window = open(row->Type);
      ASSERT_TRUE(window) << where;
    }
    ClaimStage(*window->node, row->Id, target);
  }
  CloseAll();
  if (const auto shown = UIManager::Instance().FindWindow<game::AchievementWindow>()) shown->FinishWindow();
  Frame(2);
  std::cout << "Claimed " << claimed_ << " stages of honour " << row->Id << ".\n";
}

INSTANTIATE_TEST_SUITE_P(ClaimsWalk, HonourClaimsWalk, testing::ValuesIn(kHonours),
                         [](const testing::TestParamInfo<int32_t>& info) {
                           return fmt::format("Honour{}", info.param);
                         });

// The guild's window, in a stand-in's guild that admits at once: the guild's honour, counted by a day's visit while
// serving the guild, claimed from its marker once it offers it; and each city quest, handed in from the window that
// its Go opens for what that window lists, then claimed from its row for what the row shows, once.
TEST_F(ClaimsWalk, EveryGuildHonourAndQuestThatTheGuildsWindowOffersIsClaimed) {
  constexpr int64_t kAdmitsAtOnce = 101;
  const auto open = [&](int page) {
    CloseAll();
    if (const auto shown = UIManager::Instance().FindWindow<game::GangQuestsWindow>()) shown->FinishWindow();
    Frame(2);
    // As the guild's Quests button opens it, the guild's honours asked first.
    Await(Honours().GetGangHonor());
    const auto window = UIManager::Instance().OpenWindowReturnWin<game::GangQuestsWindow>(game::kFullScreen);
    if (!window) return window;
    window->ShowData();
    window->toggleGroup->SelectWithoutCallback(page - game::GangQuestsWindow::kHonorPage);
    window->Select(std::to_string(page));
    Frame(5);
    return window;
  };
  EXPECT_TRUE(Quests().AnalysisQuests(game::QuestsType::GangCity).empty()) << "no guild quest without a guild";
  Await(game::GameDocument::Instance()->GangManager->JoinGang(kAdmitsAtOnce, 1));
  Frame(3);
  ASSERT_GT(Me().Data().GangId, 0) << "the guild admits the lord";

  // The guild's honours: reached by the next day's visit.
  Await(Honours().GetGangHonor());
  int stages = 0;
  for (const auto& row : game::TableLoader::Config().Honor()) {
    if (row->Type != game::AchievementManager::kGangDaily) continue;
    const auto honour = Honours().GetHonorByID(row->Id);
    ASSERT_TRUE(honour && honour->honorOne) << "honour " << row->Id;
    game::List<int32_t> targets;
    for (const auto& stage : honour->honorOne->Awards) targets.push_back(stage->TarVal);
    for (const int32_t target : targets) {
      auto window = open(game::GangQuestsWindow::kHonorPage);
      ASSERT_TRUE(window);
      const auto marker = StageMarker(*window->node, row->Id, target);
      ASSERT_TRUE(marker) << "honour " << row->Id << " at " << target << ": the honours' tab shows it";
      if (!StageOffered(*marker)) {
        EXPECT_FALSE(Await(Honours().HonorAward(row->Id, target)))
            << "honour " << row->Id << " at " << target << ": refused before it is reached";
        window->FinishWindow();
        CloseAll();
        PassMidnight();
        window = open(game::GangQuestsWindow::kHonorPage);
        ASSERT_TRUE(window);
      }
      ClaimStage(*window->node, row->Id, target);
      ++stages;
    }
  }
  EXPECT_GT(stages, 0) << "the guild has honours";

  // The city quests: each handed in and claimed.
  int quests = 0;
  for (const auto& quest : Quests().AnalysisQuests(game::QuestsType::GangCity)) {
    const int32_t id = quest->questsDefine->Id;
    const std::string where = fmt::format("guild quest {}", id);
    const auto rowOf = [&](const game::GangQuestsWindow& window) {
      for (const auto& row : window.questsView->node->GetAllInChildren<game::QuestsMainListItem>()) {
        if (row->node->ActiveInHierarchy() && row->questsData && row->questsData->questsDefine &&
            row->questsData->questsDefine->Id == id) {
          return row;
        }
      }
      return game::Ref<game::QuestsMainListItem>();
    };
    auto window = open(game::GangQuestsWindow::kCityPage);
    ASSERT_TRUE(window) << where;
    auto row = rowOf(*window);
    ASSERT_TRUE(row) << where << ": the city tab lists it";
    ASSERT_TRUE(row->goBtn && row->goBtn->node->ActiveInHierarchy()) << where << ": its row offers its Go";
    EXPECT_FALSE(row->recieveBtn && row->recieveBtn->node->ActiveInHierarchy()) << where << ": no claim before";
    EXPECT_FALSE(Await(Quests().QuestsAward(id))) << where << ": a claim before the hand-in is refused";
    row->GoBtn();
    Frame(5);
    Reading before = Read();
    if (const auto sending = UIManager::Instance().FindWindow<game::GangHeroWindow>()) {
      // A quest that lists nothing is served by the idle hero whom the picker chooses first; no goods move.
      ASSERT_TRUE(sending->hero) << where << ": the picker chooses an idle hero";
      EXPECT_EQ(sending->questId, id) << where;
      Await(sending->SubmitBtn());
      Frame(5);
      ExpectChange(before, Goods{}, where + ", a hero sent");
      EXPECT_FALSE(UIManager::Instance().FindWindow<game::GangHeroWindow>()) << where << ": the picker closes";
    } else {
      const auto hand = UIManager::Instance().FindWindow<game::GangResourceWindow>();
      ASSERT_TRUE(hand) << where << ": its Go opens the hand-in or the hero picker";
      Goods asked;
      for (const auto& copy : hand->count->ItemUsed) {
        const auto line = copy->Get<game::GangResourceItem>();
        if (copy->ActiveSelf() && line && line->resource) asked[line->resource->first] -= line->resource->second;
      }
      ASSERT_FALSE(asked.empty()) << where << ": the hand-in lists what it asks";
      Await(hand->SubmitBtn());
      Frame(5);
      ExpectChange(before, asked, where + ", handed in");
      EXPECT_FALSE(UIManager::Instance().FindWindow<game::GangResourceWindow>()) << where << ": the hand-in closes";
    }
    window = open(game::GangQuestsWindow::kCityPage);
    ASSERT_TRUE(window) << where;
    row = rowOf(*window);
    ASSERT_TRUE(row && row->recieveBtn && row->recieveBtn->node->ActiveInHierarchy())
        << where << ": its row offers the claim";
    const Goods shown = QuestPays(*row->questsData);
    before = Read();
    Await(row->RecieveBtn());
    Frame(3);
    ExpectChange(before, shown, where);
    ExpectRefusedAgain(where, [&] { return Await(Quests().QuestsAward(id)); });
    ++quests;
  }
  EXPECT_GT(quests, 0) << "the guild offers city quests";
  CloseAll();
  if (const auto shown = UIManager::Instance().FindWindow<game::GangQuestsWindow>()) shown->FinishWindow();
  Frame(2);
}

}  // namespace
}  // namespace test::walk

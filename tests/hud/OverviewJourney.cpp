/*
 * Drives the lord's overview window against the sandbox, from the arithmetic of a resource row to
 * what a tap on a tab or a row's button sends and shows. The fixture puts its scene and unlock row
 * in place before signing in. The first three tests call static functions directly and open no
 * window; the rest open the overview by its HUD button, choose a tab by its place in the toggle
 * list and work on the rows found there. Rows are rebuilt or refilled when new data comes, so the
 * tests look them up again by path, resource or building.
 */
#include "city/buildings/CityBuilding.h"
#include "city/hud/BtnUnlockController.h"
#include "city/hud/BuffManager.h"
#include "city/hud/MainCityWindow.h"
#include "city/hud/UnlockBtnWindow.h"
#include "city/overview/OverViewBuilding.h"
#include "city/overview/OverViewHero.h"
#include "city/overview/OverViewScience.h"
#include "city/overview/OverViewSolder.h"
#include "city/overview/OverviewRes.h"
#include "city/overview/OverviewWindow.h"
#include "city/overview/ResAddBuffWindow.h"
#include "city/windows/HeroSelectToDispatchWindow.h"
#include "config/army/Armies.h"
#include "config/city/Buildings.h"
#include "config/heroes/Heroes.h"
#include "config/records/CityBtnUnlockData.h"
#include "config/worldmap/Map.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/scene/SceneGraph.h"
#include "engine/text/InputField.h"
#include "engine/text/Text.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroShow.h"
#include "heroes/model/HeroTrainManager.h"
#include "heroes/window/HeroLoyalPanel.h"
#include "heroes/window/HeroUpGradeLevel.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/city/Resources.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/items/Items.h"
#include "protocol/items/Purchases.h"
#include "protocol/player/Player.h"
#include "protocol/player/Privileges.h"
#include "support/journey/SandboxClientTest.h"
#include "support/journey/WordsOnScreen.h"
#include "ui/framework/PowerWindow.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Formats.h"
#include "ui/widgets/ButtonEffect.h"
#include "ui/widgets/ChoiceToggle.h"
#include "ui/widgets/NumInputSlider.h"
#include "ui/widgets/ToggleList.h"

namespace game {
namespace {

// The id of the unlock row that the fixture writes for the overview's button.
constexpr int kOverview = 12;
// Item ids, in the order in which resource 13 offers them; the same numbers stand as text in the
// test's rows and sandbox commands.
constexpr int kHarvestBanner = 630, kGranaryBlessing = 631;

// Holds the scene and the sign-in that the tests share, a way in through the HUD, and two setters
// that write bonuses and food straight into the client's managers, without the server.
class OverviewJourney : public test::SandboxClientTest {
 protected:
  // The order matters: the scene is active and the unlock row is in place before the sign-in runs.
  OverviewJourney() {
    // Kept in a member, so that the fixture holds the scene for the whole test.
    city_ = engine::SceneGraph::NewScene("MyCity");
    engine::SceneGraph::SetActiveScene(city_);
    // Open from the first level, so that the button is there to tap.
    UseRows<CityBtnUnlockDefine>("CityBtnUnlock", {{.Id = kOverview,
                                                    .DescId = 47662,
                                                    .NameId = 47612,
                                                    .Icon = "HudOverview",
                                                    .Con = "2:1",
                                                    .ConServer = 1,
                                                    .ShowLock = 1,
                                                    .Controller = "1",
                                                    .WinName = "OverviewWindow"}});
    LogIn();
  }
  // Windows close first, while the unlock controller they may use still stands; resetting it then
  // keeps one test's unlocks out of the next.
  ~OverviewJourney() override {
    UIManager::Instance().FinishAllWindow();
    BtnUnlockController::ResetInstance();
  }

  // Returns the overview, or null when the tap did not open it, so callers assert the result
  // before they use it.
  Ref<OverviewWindow> OpenFromHud() {
    UIManager::Instance().OpenWindow<MainCityWindow>({.hideTop = true});
    // Leaves time for an unlock notice to come up; the next step closes it if there is one, since
    // a window over the HUD would take the tap meant for the button.
    Advance(6s);
    if (UIManager::Instance().FindWindow<UnlockBtnWindow>()) UIManager::Instance().FinishWindow<UnlockBtnWindow>();
    Advance(1s);
    Tap("MainCityWindow/Right/OverviewObj/overview/button/icon");
    Advance(1s);
    return UIManager::Instance().FindWindow<OverviewWindow>();
  }

  // Hands the manager a whole new set: a bonus from an earlier call that is missing from this one
  // no longer counts. ValuePer is in ten-thousandths, so 2500 adds 25%, while Value is a flat
  // amount.
  static void SetBuffs(std::initializer_list<Additive> buffs) {
    auto message = New<SC_Additives>();
    for (const Additive& buff : buffs) message->All.push_back(New<Additive>(buff));
    GameDocument::Instance()->BuffManager->OnBuff(message);
  }

  // Replaces the food entry alone. Mind the order of the arguments: production, upkeep, then
  // capacity, unlike the order of the fields they fill.
  static void SetFood(int32_t base, int32_t consume, int32_t capacity) {
    auto& resources = GameDocument::Instance()->PlayerManager->ResourceDataDic;
    resources.Set(ItemResType::Food,
                  New<PlayerManager::ResourceInfoItem>(New<ResourceData>(ResourceData{
                      .ResType = ItemResType::Food, .Capacity = capacity, .BaseProduce = base, .Consume = consume})));
  }

  // The scene made active for the test.
  Ref<engine::Scene> city_;
};

// Types 201 and 234 both count for food, 234 for silver too. The rate is 0.25 + 0.10 = 0.35 and
// the flat bonus 50 + 10 = 60, so a base of 1000 gives 1000 * 1.35 + 60 - 200 = 1210.
TEST_F(OverviewJourney, ProductionAddsTheResourcesOwnAndTheGeneralBonusThenTakesTheUpkeep) {
  SetBuffs({{.Type = 201, .Value = 50, .ValuePer = 2500}, {.Type = 234, .Value = 10, .ValuePer = 1000}});
  SetFood(1000, 200, 5000);
  EXPECT_FLOAT_EQ(OverviewResItem::GetAddRate(ItemResType::Food), 0.35f);
  EXPECT_EQ(OverviewResItem::GetAddValue(ItemResType::Food), 60);
  EXPECT_FLOAT_EQ(OverviewResItem::GetResProduce(ItemResType::Food, 1000), 1210.f);
  // Silver has no production bonus of its own.
  EXPECT_FLOAT_EQ(OverviewResItem::GetAddRate(ItemResType::Silver), 0.10f);

  // A rate at or below -1 leaves the flat bonus and the upkeep only.
  SetBuffs({{.Type = 201, .Value = 50, .ValuePer = -15000}});
  // The rate is -1.5, and 1000 * (1 - 1.5) would be -500; production stops at zero instead, which
  // leaves 50 - 200 = -150. The general bonus of 10 is gone with the earlier set.
  EXPECT_FLOAT_EQ(OverviewResItem::GetResProduce(ItemResType::Food, 1000), -150.f);
}

// Covers each form of the text: whole hours, hours with minutes, a dash where there is no time to
// tell, and the largest int32.
TEST_F(OverviewJourney, TheFillTimeShowsHoursOrMinutesAndSaturatesForAHugeStore) {
  struct Case {
    int32_t capacity, produce;
    std::string shown;
  };
  // 5000 / 1210 is about 4.13 hours and shows as 4h; 2000 / 1210 is about 1.65 hours, or 1h39m. An
  // empty capacity or a shrinking store shows dashes, but a production of exactly zero does not.
  // 3,000,000 units would take 3,000,000,000 hours, past int32, so the largest int32 stands in;
  // 1000 units come just short of a million hours and are cut to 999,999.
  for (const auto& [capacity, produce, shown] :
       {Case{5000, 1210, "4h"},
        {2000, 1210, "1h39m"},
        {0, 1210, "--"},
        {5000, -10, "--"},
        // No production fills the store in a thousand hours for each unit (in single precision), which for a large
        // store no int32 can count.
        {3'000'000, 0, Concat(UIUtils::ResourceFormatByInt(2'147'483'647), "h")},
        {1000, 0, Concat(UIUtils::ResourceFormatByInt(999'999), "h")}}) {
    EXPECT_EQ(OverviewResItem::FillTimeText(capacity, produce), shown) << capacity << " at " << produce;
  }
}

// Checks which items a resource's row offers, then how a typed count is held to a usable number.
TEST_F(OverviewJourney, TheBoostItemsOfAResourceComeFromItsRow) {
  EXPECT_THAT(ResAddBuffWindow::OfferedItems(13), testing::ElementsAre(kHarvestBanner, kGranaryBlessing));
  EXPECT_TRUE(ResAddBuffWindow::OfferedItems(12).empty());
  // Two kinds of bad row: "630,x" holds a part that is no number, while "632,999" is well formed
  // but names an item that has no row.
  UseRows<ResBuffItemDefine>("ResBuffItem",
                             {{.ResId = 13, .AddBuffItems = "630,x"}, {.ResId = 14, .AddBuffItems = "632,999"}});
  // Announced before the call that logs it. The unreadable part voids the whole list, so even the
  // valid 630 is not offered.
  ExpectError("ResBuffItem.xls中resId为13的数据配置有问题");
  EXPECT_TRUE(ResAddBuffWindow::OfferedItems(13).empty());
  // An id without an item row is left out.
  AllowError("999");
  // Unlike the unreadable part above, an unknown id costs only itself, and 632 is still offered.
  EXPECT_THAT(ResAddBuffWindow::OfferedItems(14), testing::ElementsAre(632));

  // What is typed, how many are owned, and the count that results.
  struct Case {
    std::string typed;
    int owned, count;
  };
  // The count is held between one and what is owned, and text that is no number counts as one.
  // With none owned the lower bound wins: "2" of 0 gives 1, not 0.
  for (const auto& [typed, owned, count] : {Case{"9", 5, 5}, {"abc", 5, 1}, {"0", 5, 1}, {"3", 5, 3}, {"2", 0, 1}})
    EXPECT_EQ(ResAddBuffItem::ClampCount(typed, owned), count) << typed << " of " << owned;
}

// Follows the window from its button through the resource rows, a live change of bonus, the
// buildings tab and on to a building's upgrade.
TEST_F(OverviewJourney, TheHudOpensTheOverviewOnItsResourcesAndTheTabsSwitch) {
  const auto overview = OpenFromHud();
  ASSERT_TRUE(overview);
  EXPECT_EQ(overview->SelectedType(), OverviewWindow::kResources);
  EXPECT_TRUE(Shows("Resources"));
  EXPECT_TRUE(Shows("Troops"));
  ASSERT_TRUE(IsShown("OverviewWindow/mainRoot/body/content/view/right/res"));
  const auto rows = FindAll("OverviewWindow/mainRoot/body/content/view/right/res/row(Clone)");
  ASSERT_EQ(rows.size(), 5u);
  // Food first, at the sandbox's production of its farms, with no bonus yet.
  const auto food = rows.front()->Get<OverviewResItem>();
  EXPECT_EQ(food->ResType, ItemResType::Food);
  // The column shows the whole rate, base included: no bonus reads 100%, and the 3500 pushed below
  // reads 135%.
  EXPECT_EQ(food->AddRate->Value(), "100%");
  EXPECT_EQ(food->MaxNum->Value(), UIUtils::ResourceFormatByInt(200'000));
  Picture("OverviewWindow");

  // A new set of bonuses is shown at once.
  server->RunCommand("buff 201 0 3500");
  Advance(1s);
  // Rows are refilled from the pool, each by the resource it now shows.
  Ref<OverviewResItem> refilled;
  // Scans all the rows, since the one that was first before the change need not be the one showing
  // food now.
  for (const auto& row : FindAll("OverviewWindow/mainRoot/body/content/view/right/res/row(Clone)")) {
    if (row->Get<OverviewResItem>()->ResType == ItemResType::Food) refilled = row->Get<OverviewResItem>();
  }
  ASSERT_TRUE(refilled);
  EXPECT_EQ(refilled->AddRate->Value(), "135%");

  // The toggles stand in a fixed order that the tests index: 1 buildings, 2 research, 3 heroes, 4
  // troops.
  Tap(overview->Toggles->Items[1]->node);
  Advance(1s);
  EXPECT_EQ(overview->SelectedType(), OverviewWindow::kBuildings);
  // A tab's content must hide as the next one shows, or both would be drawn in the same place.
  EXPECT_FALSE(IsShown("OverviewWindow/mainRoot/body/content/view/right/res"));
  EXPECT_FALSE(FindAll("OverviewWindow/mainRoot/body/content/view/right/buildings/row(Clone)").empty());
  Picture("OverviewWindowBuildings");
  // A row's upgrade button opens the building's upgrade.
  Tap(Concat(FindAll("OverviewWindow/mainRoot/body/content/view/right/buildings/content/row(Clone)").front()->Path(),
             "/upgradeBox/upgrade"));
  Frame(3);
  EXPECT_TRUE(IsShown("BuildLevelUpWindow"));
}

// Posts a hero to a building from its row: the slot opens the picker, the choice goes to the
// server, and the name comes back into the row.
TEST_F(OverviewJourney, ABuildingRowsHeroSlotPostsTheHeroChosenInThePicker) {
  const auto overview = OpenFromHud();
  ASSERT_TRUE(overview);
  Tap(overview->Toggles->Items[1]->node);
  Advance(1s);
  Ref<OverViewBuildingItem> row;
  for (const auto& found : FindAll("OverviewWindow/mainRoot/body/content/view/right/buildings/content/row(Clone)")) {
    // Not every row offers an empty slot, so the first one whose add button really shows is taken.
    if (found->Get<OverViewBuildingItem>()->HeroAdd->node->ActiveInHierarchy()) {
      row = found->Get<OverViewBuildingItem>();
      break;
    }
  }
  ASSERT_TRUE(row);
  // Noted before the posting, because afterwards the row is found again by its building and not by
  // the old reference.
  const int32_t land = row->Building()->buildingData->Id;
  Tap(row->HeroAdd->node);
  Frame(3);
  ASSERT_TRUE(IsShown("HeroSelectToDispatchWindow"));
  // The same list that the picker offers; its entries are nodes named by the hero's id, which is
  // how the tap below finds one.
  const auto idle = HeroSelectToDispatchWindow::IdleHeroes(1);
  ASSERT_FALSE(idle.empty());
  Tap(Concat("HeroSelectToDispatchWindow/HeroListView/", std::to_string(idle[0]->Id())));
  Frame(2);
  Tap("HeroSelectToDispatchWindow/confirm");
  Frame(3);
  // Exactly one request: choosing a hero sends nothing by itself or adds no second message, and
  // confirming sends the building with the hero.
  ASSERT_EQ(server->Received<CS_HeroDispatch>().size(), 1u);
  EXPECT_EQ(server->Received<CS_HeroDispatch>().back()->Id, land);
  EXPECT_EQ(server->Received<CS_HeroDispatch>().back()->HeroId, idle[0]->Id());
  // The posted hero's name reads at the theme's small print beside the recall button, a long one on two lines.
  Ref<Text> name;
  // The name appears only once the posting has come back, so the rows are searched anew on each
  // try until the one for this building has a name.
  ASSERT_TRUE(RunUntil([&] {
    for (const auto& found : FindAll("OverviewWindow/mainRoot/body/content/view/right/buildings/content/row(Clone)")) {
      const auto shown = found->Get<OverViewBuildingItem>();
      if (shown->Building() && shown->Building()->buildingData->Id == land && !shown->HeroName->Value().empty())
        name = shown->HeroName;
    }
    return bool(name);
  }));
  Frame(2);
  EXPECT_EQ(name->CurrentLayout().fontSize, 18) << name->Value();
  Picture("OverviewWindowBuildingsHero");
  // The Upgrade buttons keep one column, in rows with a posted hero, an empty slot or no slot at all.
  std::set<float> upgrades;
  // Collects the right edges of the buttons that show, rounded to whole pixels so that a fraction
  // of a pixel does not count as a second column. One value in the set means one column.
  for (const auto& found : FindAll("OverviewWindow/mainRoot/body/content/view/right/buildings/content/row(Clone)")) {
    const Ref<Node> upgrade = found->Get<OverViewBuildingItem>()->LevelUpButton->node;
    if (upgrade->ActiveInHierarchy()) upgrades.insert(std::round(CanvasSpace::ScreenRect(upgrade).Max().x));
  }
  EXPECT_EQ(upgrades.size(), 1u) << testing::PrintToString(upgrades);
}

// Uses two of three banners from the food row's boost window and checks the count, the message
// sent and the running time.
TEST_F(OverviewJourney, ABoostItemIsUsedFromTheResourceRowAndItsBoostShowsRunning) {
  // Given before the window opens, so that its rows start from three banners and one blessing.
  server->RunCommand("additem 630 3");
  server->RunCommand("additem 631 1");
  OpenFromHud();
  Tap("OverviewWindow/mainRoot/body/content/view/right/res/row(Clone)/boost");
  Frame(3);
  const auto window = UIManager::Instance().FindWindow<ResAddBuffWindow>();
  ASSERT_TRUE(window);
  // The path fits every resource row; the title shows that the tap reached the food row.
  EXPECT_EQ(window->Tittle->Value(), "Food");
  const auto rows = FindAll("ResAddBuffWindow/mainRoot/body/rows/row(Clone)");
  ASSERT_EQ(rows.size(), 2u);
  const auto banner = rows[0]->Get<ResAddBuffItem>();
  EXPECT_EQ(banner->itemNumTxt->Value(), "3");
  EXPECT_FALSE(banner->InBuffItems.front()->ActiveSelf());
  // The blessing is used one at a time, so it has no count to type.
  EXPECT_FALSE(rows[1]->Get<ResAddBuffItem>()->numInput->node->ActiveSelf());

  // Too many is held to what is owned.
  Type(banner->numInput->node, "9");
  // Typing 9 with three owned leaves 3 in the field itself, so the player sees the number that
  // would be used.
  EXPECT_EQ(banner->numInput->Text(), "3");
  Type(banner->numInput->node, "2");
  Tap(Concat(rows[0]->Path(), "/use"));
  Advance(1s);
  ASSERT_FALSE(server->Received<CS_UseItem>().empty());
  EXPECT_EQ(server->Received<CS_UseItem>().back()->Num, 2);

  // The new list of running boosts rebuilds the rows: two banners run for sixteen hours.
  const auto used = FindAll("ResAddBuffWindow/mainRoot/body/rows/row(Clone)")[0]->Get<ResAddBuffItem>();
  // Three owned less two used. The row is fetched again above, because the earlier reference may
  // belong to a row that was replaced.
  EXPECT_EQ(used->itemNumTxt->Value(), "1");
  EXPECT_TRUE(used->InBuffItems.front()->ActiveSelf());
  // Each banner runs for eight hours and the two add up, rather than the second restarting the
  // first.
  EXPECT_EQ(used->timeTxt->Value(), UIUtils::ToTimespanFormatStr(16 * 3600, false));
  EXPECT_FLOAT_EQ(used->slider->Value(), used->slider->MaxValue());
  Picture("ResAddBuffWindow");
  // While the window stays open the running boost's time stands and its bar stays full.
  Advance(90s);
  EXPECT_EQ(used->timeTxt->Value(), UIUtils::ToTimespanFormatStr(16 * 3600, false));
  EXPECT_FLOAT_EQ(used->slider->Value(), used->slider->MaxValue());
}

// Checks the order of the troop rows before and after a tap on the trait column, and the numbers
// in one row.
TEST_F(OverviewJourney, TroopsAreListedByKindAndTheTraitColumnSortsByTheirWeightedTags) {
  // Only the first two kinds carry tags, so the trait order can be told apart from the plain order
  // by kind.
  UseRows<SoldierDefine>(
      "Soldier", {{.Id = 1001,
                   .Level = 1,
                   .Quality = 1,
                   .Type = 1,
                   .Wages = 0.5f,
                   .NameId = 14641,
                   .IconName = "Soldier1Head",
                   .SoldierType = {2}},
                  {.Id = 2001,
                   .Level = 1,
                   .Quality = 1,
                   .Type = 2,
                   .Wages = 1,
                   .NameId = 14643,
                   .IconName = "Soldier2Head",
                   .SoldierType = {1, 3}},
                  {.Id = 3001, .Level = 1, .Quality = 1, .Type = 3, .NameId = 14645, .IconName = "Soldier3Head"},
                  {.Id = 4001, .Level = 1, .Quality = 1, .Type = 4, .NameId = 14647, .IconName = "Soldier4Head"}});
  // Sent before the overview opens: of 1500 spears, 1400 stay idle and 100 are wounded.
  server->RunCommand("wound 2001 100");
  const auto overview = OpenFromHud();
  ASSERT_TRUE(overview);
  Tap(overview->Toggles->Items[4]->node);
  Advance(1s);
  // Reads the names from the rows on each call, so the same check serves before and after sorting.
  const auto ids = [&] {
    List<std::string> kinds;
    for (const auto& row : FindAll("OverviewWindow/mainRoot/body/content/view/right/troops/content/row(Clone)"))
      kinds.push_back(row->Get<OverViewSolderItem>()->SolderType->Value());
    return kinds;
  };
  EXPECT_THAT(ids(), testing::ElementsAre("Blade", "Spear", "Bow", "Horse"));
  const auto spear = FindAll("OverviewWindow/mainRoot/body/content/view/right/troops/content/row(Clone)")[1]
                         ->Get<OverViewSolderItem>();
  // The wounded are apart; only the idle cost upkeep.
  EXPECT_EQ(spear->Num->Value(), "1400");
  EXPECT_EQ(spear->InjuredNum->Value(), "100");
  // 1400 idle at a wage of 1 each; counting the wounded too would give 1.5K/h.
  EXPECT_EQ(spear->ResUse->Value(), "1.4K/h");
  EXPECT_TRUE(spear->SoldierTypes[1]->ActiveSelf());
  EXPECT_FALSE(spear->SoldierTypes[2]->ActiveSelf());
  Picture("OverviewWindowTroops");

  // Keys 1 - 12000 and 2 - 42000 put the spears first once the trait column sorts downwards.
  Tap("OverviewWindow/mainRoot/body/content/view/right/troops/header/byTags");
  Frame(2);
  // The smaller key comes first: -41998 for the spears, then -11999 for the blades. The two kinds
  // without tags follow in their order by kind.
  EXPECT_THAT(ids(), testing::ElementsAre("Spear", "Blade", "Bow", "Horse"));
  EXPECT_EQ(OverViewSolder::TagKey({1, 1}), 18);
}

// Goes through the heroes tab: the sort keys, the names in the rows, then a level-up and a loyalty
// gift, each from a hero's row.
TEST_F(OverviewJourney, HeroesAreSortedByTheirKeysAndLevelUpAndGainLoyaltyFromTheirRows) {
  // Both items are in the bag before the tab opens: the first is spent on the level-up, the second
  // on loyalty.
  server->RunCommand("additem 3003001 10");
  server->RunCommand("additem 3004001 5");
  const auto overview = OpenFromHud();
  ASSERT_TRUE(overview);
  Tap(overview->Toggles->Items[3]->node);
  Advance(1s);
  const auto tab = overview->OverViewHero;
  // Level, then stars, then grade, the first of the text primary: it comes last.
  ASSERT_EQ(tab->PropertySort.size(), 3u);
  // The list is read from its end: the last entry is the primary key. -1 stands for level here and
  // -3 for grade below.
  EXPECT_EQ(tab->PropertySort.back().Id, -1);
  EXPECT_EQ(tab->OrderSlide->MainLable->Value(), "Lv.");
  // Gathers the rows afresh on each call, since sorting and hero updates can change which hero a
  // row shows.
  const auto rows = [&] {
    List<Ref<engine::Node>> shown;
    for (const auto& item : tab->ListView->node->GetAllInChildren<OverViewHeroItem>()) shown.push_back(item->node);
    return shown;
  };
  Picture("OverviewWindowHeroes");
  // All four heroes are listed; the rows in view show three of them whole.
  ASSERT_EQ(tab->ListView->DataCount(), 4);
  // The list creates rows for what is in view, so the count of rows is only bounded from below,
  // while the data count above is exact.
  ASSERT_GE(rows().size(), 3u);
  // Each portrait's name reads at the small print within its row, a long one ("Maren of the Marsh") on two lines.
  for (const auto& row : rows()) {
    // A row kept outside the visible part of the list is passed over.
    if (!CanvasSpace::ScreenRect(row).Overlaps(CanvasSpace::ScreenRect(tab->ListView->node))) continue;
    const Ref<Text> name = row->Get<OverViewHeroItem>()->HeroShow->vName;
    EXPECT_EQ(name->CurrentLayout().fontSize, 18) << name->Value();
    // Drawn at the row's own scale, not shrunk with a scaled portrait.
    const float rowScale = CanvasSpace::ScreenRect(row).width / row->Size().x;
    // Compares screen width to own width for the name and for its row; equal ratios mean that no
    // node between them scales the text down.
    EXPECT_NEAR(CanvasSpace::ScreenRect(name->node).width / name->node->Size().x, rowScale, 0.01f) << name->Value();
    const auto words = test::WordsOnScreen(name);
    ASSERT_TRUE(words);
    EXPECT_TRUE(test::Within(*words, CanvasSpace::ScreenRect(row))) << name->Value();
  }

  // Choosing the grade makes it primary: the highest grade first.
  tab->OnSlidSelected(2);
  EXPECT_EQ(tab->PropertySort.back().Id, -3);
  const auto roster = GameDocument::Instance()->HeroTrainManager;
  // Sorts the roster directly with the new keys, so that heroes outside the view are compared too.
  const auto first = tab->GetSortedList(roster->heroList).front();
  for (const auto& hero : roster->heroList) EXPECT_GE(first->staticData()->Grade, hero->staticData()->Grade);

  // Level up the hero of the first row with three tomes.
  const auto row = rows().front()->Get<OverViewHeroItem>();
  Tap(Concat(row->node->Path(), "/levelUp"));
  Frame(2);
  const auto levelUp = tab->UpGradeLevel;
  ASSERT_TRUE(levelUp->node->ActiveSelf());
  // Noted now, because the hero is looked up in the roster again after the server's answer.
  const int heroId = levelUp->hero->dynamicData()->HeroId;
  EXPECT_EQ(tab->CurrentHero, levelUp->hero->Id());
  Type(levelUp->NumInputSlider->NumInput->node, "3");
  // 500 for each tome.
  EXPECT_EQ(levelUp->addExp->Value(), "+1500");
  Picture("HeroUpGradeLevel");
  Tap(Concat(levelUp->node->Path(), "/frame/buttons/levelUp"));
  Advance(1s);
  ASSERT_EQ(server->Received<CS_HeroUpLv>().size(), 1u);
  EXPECT_EQ(server->Received<CS_HeroUpLv>().back()->ItemNum, 3);
  // The level-up panel closes itself after use, unlike the loyalty panel further down.
  EXPECT_FALSE(levelUp->node->ActiveSelf());
  EXPECT_GT(roster->GetHeroById(heroId)->dynamicData()->Level, 1);
  // The rise is announced over the overview, and the announcement goes by itself.
  const auto power = UIManager::Instance().FindWindow<PowerWindow>();
  ASSERT_TRUE(power);
  EXPECT_TRUE(IsShown("OverviewWindow"));
  EXPECT_EQ(power->property.Count(), 5);
  EXPECT_EQ(power->property[0].first, static_cast<int>(propKey::Strength));
  Picture("HeroLevelUpPower");
  // Nothing is tapped here: waiting alone must make the announcement go.
  Advance(4s);
  EXPECT_FALSE(UIManager::Instance().FindWindow<PowerWindow>());

  // Two letters raise its loyalty by twenty; the panel stays open.
  const auto again = rows().front();
  Tap(Concat(again->Path(), "/loyalty"));
  Frame(2);
  const auto loyalty = tab->LoyalPanel;
  ASSERT_TRUE(loyalty->node->ActiveSelf());
  // Read before the letters are used, as the starting point for the check at the end.
  const int before = loyalty->hero->GetCurrAttrVal(propKey::Loyalty);
  Type(loyalty->NumInputSlider->NumInput->node, "2");
  EXPECT_EQ(loyalty->addExp->Value(), "+20");
  Picture("HeroLoyalPanel");
  Tap(Concat(loyalty->node->Path(), "/frame/buttons/use"));
  Advance(1s);
  ASSERT_EQ(server->Received<CS_UseLoyalItem>().size(), 1u);
  EXPECT_EQ(server->Received<CS_UseLoyalItem>().back()->Num, 2);
  EXPECT_TRUE(loyalty->node->ActiveSelf());
  // Ten for each letter, but never past the maximum, so a hero who starts near it gains less than
  // twenty.
  EXPECT_EQ(loyalty->hero->GetCurrAttrVal(propKey::Loyalty), std::min(before + 20, Hero::MaxLoyal()));
}

// With no research running, a row shows dashes and no speed-up, and its button leads to the
// research tree.
TEST_F(OverviewJourney, TheResearchTabListsTheTreeAndOpensItOnOneResearch) {
  const auto overview = OpenFromHud();
  ASSERT_TRUE(overview);
  Tap(overview->Toggles->Items[2]->node);
  Advance(1s);
  const auto rows = overview->OverViewScience->ListView->node->GetAllInChildren<OverViewScienceItem>();
  ASSERT_FALSE(rows.empty());
  // Nothing learns yet: no count-down, and the way into the tree.
  EXPECT_EQ(rows.front()->LastTime->Value(), "--");
  EXPECT_FALSE(rows.front()->SpeedUp->ActiveSelf());
  Picture("OverviewWindowResearch");
  // The path is taken from the row itself, so the tap goes to that row's button and not to the
  // first match of a shared name.
  Tap(Concat(rows.front()->node->Path(), "/actionBox/open"));
  Frame(3);
  EXPECT_TRUE(IsShown("ScienceWindow"));
}

}  // namespace
}  // namespace game

#include <set>

#include "army/formation/FormationDisplay.h"
#include "army/window/DrillGroundWindow.h"
#include "city/buildings/CityBuildBase.h"
#include "city/scene/CityCamera.h"
#include "city/scene/CitySceneManager.h"
#include "common/text/Parse.h"
#include "config/RowAssets.h"
#include "config/items/Items.h"
#include "config/shop/Market.h"
#include "config/store/TableLoaderExtension.h"
#include "court/captive/HeroReBirthWindow.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/layout/Layout.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/text/InputField.h"
#include "engine/text/Text.h"
#include "engine/text/TextLayout.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroShow.h"
#include "heroes/model/HeroTrainManager.h"
#include "heroes/recruit/HeroGainWindow.h"
#include "heroes/window/DimensionPropsPanel.h"
#include "heroes/window/Hero2Window.h"
#include "heroes/window/HeroBaseAttributHaveHeroView.h"
#include "heroes/window/HeroBaseAttributView.h"
#include "heroes/window/HeroLoyalPanel.h"
#include "heroes/window/HeroUpGradeLevel.h"
#include "items/market/ItemMarketWindow.h"
#include "protocol/army/Armies.h"
#include "protocol/city/Captives.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/items/Crafting.h"
#include "protocol/items/Purchases.h"
#include "protocol/shop/Market.h"
#include "support/journey/TipsOnScreen.h"
#include "support/journey/WordsOnScreen.h"
#include "tests/city/CityJourney.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/items/ItemShowView.h"
#include "ui/items/TipPanelWindow.h"
#include "ui/widgets/ButtonEffect.h"
#include "ui/widgets/ModelContainers.h"
#include "ui/widgets/ToggleGroups.h"
#include "ui/widgets/ToggleList.h"

namespace game {
namespace {

class Hero2WindowJourney : public CityJourney {
 protected:
  Hero2WindowJourney() {
    LogIn();
    EnterCity();
  }

  Ref<Hero2Window> OpenHeroes() {
    Tap("MainCityWindow/Bottom/heroes");
    Frame(3);
    return UIManager::Instance().FindWindow<Hero2Window>();
  }

  // The strongest hero's details, with five experience tomes in the bag.
  Ref<Hero2Window> OpenDetailsWithTomes() {
    server->RunCommand("grant 3003001:5");
    Frame(2);
    const auto window = OpenHeroes();
    if (!window) return window;
    Tap(Concat(kActions, "details"));
    Advance(1s);
    return window;
  }

  static constexpr std::string_view kLists = "Hero2Window/mainRoot/body/Row/left/lists/";
  static constexpr std::string_view kActions = "Hero2Window/mainRoot/body/Row/stage/actions/";

  static List<int> Listed(const Hero2Window& window) {
    List<int> ids;
    for (const auto& entry : window.Entries()) ids.push_back(entry->HeroId());
    return ids;
  }
};

TEST_F(Hero2WindowJourney, TheHudOpensTheHeroesOnTheStrongestWithItsFigure) {
  const auto window = OpenHeroes();
  ASSERT_TRUE(window);
  EXPECT_EQ(Listed(*window), (List<int>{10027, 10054, 10072, 10086}));
  EXPECT_EQ(window->SelectedId(), 10027);
  RunUntil([&] { return window->ShownModelHeroId() == 10027; });
  EXPECT_TRUE(window->renderTextureTool->CurrGo());
  EXPECT_EQ(window->HeroNameTxt->Value(), "<color=#e8b64a>Aldric the Bold</color>");
  int rows = 0;
  for (const auto& row : window->inShowItems) rows += row && row->node->ActiveInHierarchy() ? 1 : 0;
  EXPECT_EQ(rows, 4);
  // A row names its hero, then the level and its word, which a narrow portrait never parts: a long name takes the
  // second line whole, so "Isolde Ravenwing 1 Lv." never ends on a lone "Lv.".
  for (const auto& row : window->inShowItems) {
    if (!row || !row->Data() || !row->node->ActiveInHierarchy()) continue;
    auto& hero = *row->Data()->Hero;
    auto& name = *row->HeroShow->nameTxt;
    EXPECT_EQ(name.Value(), Concat(HeroNameWithColor(*hero.staticData()), " ", hero.dynamicData()->Level, "\u00a0Lv."));
    const auto& last = name.CurrentLayout().lines.back();
    EXPECT_GE(last.end - last.start, 5u) << name.PlainText();
  }
  // The tutorial finds the first row whose hero can rise a star, and nothing for a kind it does not know; no hero
  // wears anything yet.
  const auto starRow = UIUtils::GetHeroWithType(2);
  ASSERT_TRUE(starRow);
  EXPECT_TRUE(starRow->Get<Hero2ListViewItem>()->Data()->Hero->CanStar());
  EXPECT_FALSE(UIUtils::GetHeroWithType(3));
  EXPECT_FALSE(UIUtils::GetHeroWithType(7));
  Picture("Hero2Window");
}

TEST_F(Hero2WindowJourney, ARecordOfNoKnownHeroIsRefusedAndTheHeroesStillOpen) {
  // A server that names a hero the tables lack: the record is turned away, and the window opens on the rest.
  ExpectError("SC_HerosInfo: hero 999999 has no row; the record is skipped");
  ExpectError("SC_HeroInfoOne: hero 999998 has no row; the record is skipped");
  server->Push(SC_HerosInfo{.Props = {New<HeroInfoOne>(HeroInfoOne{.HeroId = 999999, .Level = 1})}});
  server->Push(SC_HeroInfoOne{.HeroInfoOne = New<HeroInfoOne>(HeroInfoOne{.HeroId = 999998, .Level = 1})});
  Frame(2);
  EXPECT_FALSE(GameDocument::Instance()->HeroTrainManager->GetHeroById(999999));
  EXPECT_FALSE(GameDocument::Instance()->HeroTrainManager->GetHeroById(999998));
  const auto window = OpenHeroes();
  ASSERT_TRUE(window);
  EXPECT_EQ(Listed(*window), (List<int>{10027, 10054, 10072, 10086}));
}

TEST_F(Hero2WindowJourney, TheRangeListsAndSortsPickTheirFirstHeroAndTheDetailsGoBackBeforeClosing) {
  const auto window = OpenHeroes();
  ASSERT_TRUE(window);
  Tap(Concat(kLists, "far"));
  Frame(2);
  EXPECT_EQ(Listed(*window), (List<int>{10054, 10086}));  // the ranged heroes
  EXPECT_EQ(window->SelectedId(), 10054);
  Tap(Concat(kLists, "near"));
  Frame(2);
  EXPECT_EQ(Listed(*window), (List<int>{10027, 10072}));
  Tap(Concat(kLists, "all"));
  Frame(2);

  // A change of the pick, and the change buttons at either end; each detail drawn in the list's layout is announced.
  int refreshed = 0;
  window->OnHeroDetailRefresh = Action(kNoOwner, [&] { ++refreshed; });
  EXPECT_FALSE(window->ChangeHeroLeftBtn->ActiveSelf());
  Tap("Hero2Window/mainRoot/body/Row/stage/next");
  Frame(2);
  EXPECT_EQ(window->SelectedId(), 10054);
  EXPECT_GE(refreshed, 1);
  EXPECT_TRUE(window->ChangeHeroLeftBtn->ActiveSelf());
  RunUntil([&] { return window->ShownModelHeroId() == 10054; });

  Tap(Concat(kActions, "details"));
  Frame(2);
  EXPECT_FALSE(window->IsInSelectHeroView);
  refreshed = 0;
  Tap("Hero2Window/mainRoot/body/Row/stage/previous");
  Frame(2);
  EXPECT_EQ(refreshed, 0) << "the detail layout's updates are not announced";
  Tap("Hero2Window/mainRoot/body/Row/stage/next");
  Frame(2);
  window->OnHeroDetailRefresh = {};
  EXPECT_FALSE(window->LeftSideHeroAndFrag->ActiveSelf());
  EXPECT_EQ(window->HeroStateText->Value(), "[Idle]");
  EXPECT_TRUE(window->HeroBaseAttributHaveHeroView->node->ActiveInHierarchy());
  const auto& intellect = *window->HeroBaseAttributHaveHeroView->baseAttrs[1];
  EXPECT_EQ(intellect.Find("name")->Get<engine::Text>()->Value(), "Intellect:");
  EXPECT_EQ(intellect.Find("value")->Get<engine::Text>()->Value(), "145");
  EXPECT_EQ(intellect.Find("growth")->Get<engine::Text>()->Value(), "(+4)");
  // The row spaces its three texts apart.
  EXPECT_GT(CanvasSpace::ScreenRect(intellect.Find("value")).Min().x,
            CanvasSpace::ScreenRect(intellect.Find("name")).Max().x);
  Advance(1s);
  EXPECT_EQ(window->RighyViewsParentTran->LocalPosition().x, 0);
  // Each list reads at one text size: no long name ("Strategy Defence:", "Critical Resistance:") shrinks alone, none is
  // cut and none breaks inside a word.
  for (const std::string_view list : {"base", "combat"}) {
    const std::string path = window->HeroBaseAttributHaveHeroView->node->FindDeep(list)->Path();
    Layout::RebuildNow(Find(path));
    std::set<float> sizes;
    for (const Ref<engine::Text>& label : Find(path)->GetAllInChildren<engine::Text>()) {
      if (label->FontSize() < 22) sizes.insert(label->CurrentLayout().fontSize);  // below the heading
    }
    EXPECT_EQ(sizes.size(), 1U) << list << ": " << testing::PrintToString(sizes);
    EXPECT_EQ(CutTexts(path), std::vector<std::string>{}) << list;
    EXPECT_EQ(BrokenWords(path), std::vector<std::string>{}) << list;
  }
  Picture("Hero2WindowDetails");
  Tap("Hero2Window/mainRoot/body/Row/stage/actions/story");
  Frame(2);
  EXPECT_TRUE(Shows("A marsh witch who reads the weather in the reeds."));
  Picture("Hero2WindowStory");
  UIManager::Instance().FinishWindow<TipPanelColorWindow>();
  Frame(2);
  Tap("Hero2Window/mainRoot/header/close");
  Frame(2);
  EXPECT_TRUE(window->IsInSelectHeroView);
  EXPECT_TRUE(IsShown("Hero2Window"));
  Tap("Hero2Window/mainRoot/header/close");
  Frame(2);
  EXPECT_FALSE(IsShown("Hero2Window"));
}

TEST_F(Hero2WindowJourney, TheFragmentsComposeTheirHeroFromThePickedStack) {
  server->RunCommand("grant 4010003:5");
  Frame(2);
  const auto window = OpenHeroes();
  ASSERT_TRUE(window);
  Tap(Concat(kLists, "frag"));
  Frame(2);
  // By grade first: the shards of the highest grade lead, owned or not.
  const auto shards = [&] {
    return *std::ranges::find(window->Entries(), 4010003, [](const auto& entry) { return entry->Id(); });
  };
  EXPECT_EQ(shards()->FragNum(), 5);
  EXPECT_TRUE(window->ComposeBtnObj->ActiveSelf());
  ASSERT_NE(window->SelectedId(), 4010003);
  Tap(Concat(kActions, "compose"));  // the first fragments, of which the player holds none
  Frame(2);
  EXPECT_TRUE(Shows("You hold none of these fragments."));
  test::ExpectTipReadWhole("You hold none of these fragments.", [&] { Advance(33ms); });
  Advance(3s);

  // By count the held shards come first.
  Tap("Hero2Window/mainRoot/body/Row/left/fragSorts/count");
  Frame(2);
  EXPECT_EQ(window->SelectedId(), 4010003);
  // Too few: the button found the stack, and says so.
  Tap(Concat(kActions, "compose"));
  Frame(2);
  EXPECT_TRUE(Shows("You do not have enough fragments yet."));
  EXPECT_TRUE(server->Received<CS_ItemFragMake>().empty());

  server->RunCommand("grant 4010003:16");
  Advance(1s);
  EXPECT_EQ(shards()->FragNum(), 21);  // the bag's change redrew the list and kept the pick
  EXPECT_EQ(window->SelectedId(), 4010003);
  Advance(3s);
  Picture("Hero2WindowFragments");
  Tap(Concat(kActions, "compose"));
  Frame(3);
  EXPECT_TRUE(Shows("Compose the hero from 20 Shards of Gareth?"));
  Tap("MsgWindow/ConfirmBtn");
  Frame(3);
  EXPECT_EQ(server->Received<CS_ItemFragMake>().back()->Index, 4010003);
  EXPECT_TRUE(GameDocument::Instance()->HeroTrainManager->GetHeroById(10003));
  // Composed here as in the bag: the hero is presented (the tip that names it goes as the presentation opens).
  const auto gain = UIManager::Instance().FindWindow<HeroGainWindow>();
  ASSERT_TRUE(gain);
  EXPECT_EQ(gain->HeroId(), 10003);
}

// A fragment row that can compose asks its own question when tapped, and composes by the same path as the button.
TEST_F(Hero2WindowJourney, AComposableFragmentRowAsksAndPresentsTheHero) {
  server->RunCommand("grant 4010003:21");
  Frame(2);
  const auto window = OpenHeroes();
  ASSERT_TRUE(window);
  Tap(Concat(kLists, "frag"));
  Frame(2);
  Tap("Hero2Window/mainRoot/body/Row/left/fragSorts/count");
  Frame(2);
  Ref<Hero2ListViewItem> row;
  for (const auto& shown : window->inShowItems) {
    if (shown && shown->Data() && !shown->Data()->IsHero && shown->Data()->Id() == 4010003) row = shown;
  }
  ASSERT_TRUE(row);
  Tap(row->ItemView->GetItemActionButton()->node);
  Frame(2);
  EXPECT_TRUE(Shows("to your banner. Compose the hero now?"));
  server->Refuse<CS_ItemFragMake>();
  Tap("MsgWindow/ConfirmBtn");
  Frame(3);
  // Refused: nothing is shown.
  server->Restore<CS_ItemFragMake>();
  EXPECT_FALSE(UIManager::Instance().FindWindow<HeroGainWindow>());
  Advance(3s);

  Tap(row->ItemView->GetItemActionButton()->node);
  Frame(2);
  Tap("MsgWindow/ConfirmBtn");
  Frame(3);
  EXPECT_EQ(server->Received<CS_ItemFragMake>().size(), 2u);
  const auto gain = UIManager::Instance().FindWindow<HeroGainWindow>();
  ASSERT_TRUE(gain);
  EXPECT_EQ(gain->HeroId(), 10003);
}

// Closed on the fragments, the window opens again on the heroes with the heroes' sorts, not the fragments'.
TEST_F(Hero2WindowJourney, OpenedAgainFromTheFragmentsItSortsTheHeroes) {
  constexpr std::string_view sorts = "Hero2Window/mainRoot/body/Row/left/sorts";
  constexpr std::string_view fragSorts = "Hero2Window/mainRoot/body/Row/left/fragSorts";
  auto window = OpenHeroes();
  ASSERT_TRUE(window);
  Tap(Concat(kLists, "frag"));
  Frame(2);
  ASSERT_TRUE(IsShown(fragSorts));
  ASSERT_FALSE(IsShown(sorts));
  Tap("Hero2Window/mainRoot/header/close");
  Advance(1s);

  window = OpenHeroes();
  ASSERT_TRUE(window);
  Advance(1s);
  EXPECT_EQ(window->LeftToggle->value, "0");
  EXPECT_TRUE(IsShown(sorts));
  EXPECT_FALSE(IsShown(fragSorts)) << "the fragments' sorts stand over the heroes";
  EXPECT_FALSE(Listed(*window).empty());
  Tap(Concat(sorts, "/power"));
  Frame(2);
  EXPECT_EQ(window->SortToggle->value, "2");
}

TEST_F(Hero2WindowJourney, TheDetailsLevelTheHeroAndTheirBarRollsUpToTheNewLevel) {
  const auto window = OpenDetailsWithTomes();
  ASSERT_TRUE(window);
  const auto page = window->HeroBaseAttributHaveHeroView;
  EXPECT_EQ(page->heroLevel->Value(), "1");
  // The first aptitude is the blade's and the second the spear's, each beside its own label.
  EXPECT_EQ(page->vSolder1->Value(), "A");
  EXPECT_EQ(page->vSolder2->Value(), "S");
  const auto labelBefore = [](const Ref<Text>& aptitude) {
    const auto row = aptitude->node->Parent()->Children();
    return row[aptitude->node->SiblingIndex() - 1]->Get<Text>()->Value();
  };
  EXPECT_EQ(labelBefore(page->vSolder1), "Blade");
  EXPECT_EQ(labelBefore(page->vSolder2), "Spear");
  Tap(Concat(page->node->Path(), "/level/levelUp"));
  Frame(2);
  const auto levelUp = page->heroUpGradeLevel;
  ASSERT_TRUE(levelUp->node->ActiveSelf());
  EXPECT_EQ(levelUp->hero->Id(), 10027);
  // The panel names the level after the one the tomes reach: short of a level, the next one.
  Type(levelUp->NumInputSlider->NumInput->node, "0");
  EXPECT_EQ(levelUp->next_lv->Value(), "Lv.2");
  Type(levelUp->NumInputSlider->NumInput->node, "3");
  const std::string reaches = levelUp->next_lv->Value();
  Picture("Hero2WindowLevelUp");
  Tap(Concat(levelUp->node->Path(), "/frame/buttons/levelUp"));
  const auto& roster = *GameDocument::Instance()->HeroTrainManager;
  RunUntil([&] { return roster.GetHeroById(10027)->dynamicData()->Level > 1; });
  EXPECT_EQ(reaches, fmt::format("Lv.{}", roster.GetHeroById(10027)->dynamicData()->Level + 1));
  ASSERT_EQ(server->Received<CS_HeroUpLv>().size(), 1u);
  EXPECT_EQ(server->Received<CS_HeroUpLv>().back()->HeroId, 10027);
  const int level = roster.GetHeroById(10027)->dynamicData()->Level;
  EXPECT_TRUE(page->Animating());  // the same hero's page rolls its bar up
  Frame(2);
  EXPECT_FALSE(levelUp->node->ActiveSelf());
  EXPECT_EQ(window->SelectedId(), 10027);
  Advance(2s);
  EXPECT_FALSE(page->Animating());
  EXPECT_EQ(page->heroLevel->Value(), std::to_string(level));
  Advance(4s);

  // Two letters raise the loyalty the page shows.
  server->RunCommand("additem 3004001 5");
  Advance(1s);
  Tap(Concat(page->node->Path(), "/loyalty/add"));
  Frame(2);
  const auto loyalty = page->heroLoyalPanel;
  ASSERT_TRUE(loyalty->node->ActiveSelf());
  Type(loyalty->NumInputSlider->NumInput->node, "2");
  Tap(Concat(loyalty->node->Path(), "/frame/buttons/use"));
  Advance(1s);
  ASSERT_EQ(server->Received<CS_UseLoyalItem>().size(), 1u);
  EXPECT_EQ(page->loyatyText->Value(), fmt::format("{}/{}", std::min(80 + 20, Hero::MaxLoyal()), Hero::MaxLoyal()));
}

// What the level-up panel previews for the tomes chosen is what the hero then reaches: the level that its box computes
// is the stand-in's, and the panel names the level after it, never past the cap. One tome from level 1, one from the
// level that brought, then two, then the rest up to the cap.
TEST_F(Hero2WindowJourney, EachLevelUpPreviewIsTheLevelTheHeroThenReaches) {
  server->RunCommand("grant 3003001:20");
  const auto window = OpenDetailsWithTomes();
  ASSERT_TRUE(window);
  const auto page = window->HeroBaseAttributHaveHeroView;
  const auto& roster = *GameDocument::Instance()->HeroTrainManager;
  const auto level = [&] { return roster.GetHeroById(10027)->dynamicData()->Level; };
  for (const int tomes : {1, 1, 2, 0}) {
    const int before = level();
    SCOPED_TRACE(fmt::format("{} tomes from level {}", tomes, before));
    if (before >= Hero::ToCanLevelUpMaxLevel()) break;
    Tap(Concat(page->node->Path(), "/level/levelUp"));
    Frame(2);
    const auto levelUp = page->heroUpGradeLevel;
    ASSERT_TRUE(levelUp->node->ActiveSelf());
    // 0 types past the slider's top, which keeps to as many as the cap takes.
    Type(levelUp->NumInputSlider->NumInput->node, std::to_string(tomes > 0 ? tomes : 99));
    Frame(2);
    EXPECT_EQ(levelUp->lv->Value(), fmt::format("Lv.{}", before));
    const int reaches = levelUp->NextLevel();
    const std::string shown = levelUp->next_lv->Value();
    EXPECT_GT(reaches, before) << "a tome's worth brings a level here";
    Tap(Concat(levelUp->node->Path(), "/frame/buttons/levelUp"));
    ASSERT_TRUE(RunUntil([&] { return level() > before; }));
    Advance(3s);
    EXPECT_EQ(level(), reaches) << "the level the panel computed";
    EXPECT_EQ(shown, fmt::format("Lv.{}", std::min(Hero::ToCanLevelUpMaxLevel(), level() + 1)));
  }
}

TEST_F(Hero2WindowJourney, ARefusedRiseKeepsThePanelFeedingAllStopsAtTheCapAndLoyaltyWithoutLettersIsBought) {
  const auto window = OpenDetailsWithTomes();
  ASSERT_TRUE(window);
  const auto page = window->HeroBaseAttributHaveHeroView;
  const auto& roster = *GameDocument::Instance()->HeroTrainManager;
  const auto level = [&] { return roster.GetHeroById(10027)->dynamicData()->Level; };
  ASSERT_EQ(level(), 1);

  // A refused rise leaves the panel open on the same hero, with nothing spent.
  Tap(Concat(page->node->Path(), "/level/levelUp"));
  Frame(2);
  const auto levelUp = page->heroUpGradeLevel;
  ASSERT_TRUE(levelUp->node->ActiveSelf());
  server->Refuse<CS_HeroUpLv>();
  Type(levelUp->NumInputSlider->NumInput->node, "1");
  Tap(Concat(levelUp->node->Path(), "/frame/buttons/levelUp"));
  Advance(1s);
  ASSERT_EQ(server->Received<CS_HeroUpLv>().size(), 1u);
  EXPECT_TRUE(levelUp->node->ActiveSelf());
  EXPECT_EQ(level(), 1);
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(3003001), 5);

  // Feeding all asks for every tome at once and takes the hero no higher than the lord allows.
  server->Restore<CS_HeroUpLv>();
  server->RunCommand("grant 3003001:200");
  Advance(1s);
  // Tomes that arrive while the panel is open are counted at once, on their widget and by the chosen one's picker.
  const auto tomes = levelUp->heroUpLevelProps.Find([](const auto& prop) { return prop->propId == 3003001; });
  ASSERT_TRUE(tomes);
  EXPECT_EQ(tomes->num->Value(), "205");
  ASSERT_EQ(levelUp->currSelectItem, tomes);
  EXPECT_EQ(levelUp->maxPropNum->Value(), "205");
  Tap(Concat(levelUp->node->Path(), "/frame/buttons/oneKey"));
  RunUntil([&] { return level() > 1; });
  ASSERT_EQ(server->Received<CS_HeroUpLv>().size(), 2u);
  EXPECT_EQ(server->Received<CS_HeroUpLv>().back()->ItemId, 0);
  EXPECT_EQ(server->Received<CS_HeroUpLv>().back()->ItemNum, 0);
  EXPECT_EQ(level(), Hero::ToCanLevelUpMaxLevel());
  Frame(2);
  EXPECT_FALSE(levelUp->node->ActiveSelf());
  Advance(6s);

  // At the cap the panel says so and does not stay.
  Tap(Concat(page->node->Path(), "/level/levelUp"));
  Frame(2);
  EXPECT_TRUE(Shows("This hero has reached the highest level for now."));
  EXPECT_FALSE(levelUp->node->ActiveSelf());
  EXPECT_EQ(server->Received<CS_HeroUpLv>().size(), 2u);
  Advance(3s);

  // Without a letter of favour the automatic use offers to buy the loyalty that is missing, for gold.
  ASSERT_EQ(UIUtils::GetItemNumByConfigId(3004001), 0);
  server->RunCommand("grant 10:1000");
  Advance(1s);
  Tap(Concat(page->node->Path(), "/loyalty/add"));
  Frame(2);
  const auto loyalty = page->heroLoyalPanel;
  ASSERT_TRUE(loyalty->node->ActiveSelf());
  const int before = loyalty->hero->GetCurrAttrVal(propKey::Loyalty);
  const auto letter = TableLoaderExtension::ToItemDefine(3004001);
  ASSERT_TRUE(letter);
  const int per = TryParseInt(letter->Data).value_or(0);
  ASSERT_GT(per, 0);
  const int letters = (Hero::MaxLoyal() - before) / per;
  ASSERT_GT(letters, 0);
  const int price = static_cast<int>(letter->Gold) * letters;
  const int64_t gold = UIUtils::GetItemNumByConfigId(10);
  Tap(Concat(loyalty->node->Path(), "/frame/buttons/auto"));
  Frame(2);
  EXPECT_TRUE(Shows(Concat("Spend ", price, " gold to raise loyalty to ", before + letters * per, "?"))) << AllTexts();
  EXPECT_TRUE(server->Received<CS_UseLoyalBuyQuick>().empty());
  Tap("MsgWindow/ConfirmBtn");
  Advance(1s);
  ASSERT_EQ(server->Received<CS_UseLoyalBuyQuick>().size(), 1u);
  EXPECT_EQ(server->Received<CS_UseLoyalBuyQuick>().back()->HeroId, 10027);
  EXPECT_TRUE(server->Received<CS_UseLoyalItem>().empty());
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(10), gold - price);
  EXPECT_EQ(loyalty->hero->GetCurrAttrVal(propKey::Loyalty), before + letters * per);
}

TEST_F(Hero2WindowJourney, ACapturedHeroIsRansomedWithTheRansomItem) {
  server->RunCommand("captive 10054 999999");
  server->RunCommand("grant 12:2000");
  Frame(2);
  const std::string held = UIUtils::ResourceFormatByInt(UIUtils::GetItemNumByConfigId(12));
  const auto window = OpenHeroes();
  ASSERT_TRUE(window);
  Tap("Hero2Window/mainRoot/body/Row/stage/next");
  Frame(2);
  ASSERT_EQ(window->SelectedId(), 10054);
  EXPECT_TRUE(window->RedPointHeros.contains(10054));  // a captive always has the red dot
  // Too dear: the question says so, and its confirmation sends nothing.
  Tap(Concat(kActions, "ransom"));
  Frame(2);
  EXPECT_TRUE(Shows(Concat("The ransom is 999.9K Copper; you hold ", held, " Copper. You cannot pay it yet.")))
      << AllTexts();
  Tap("MsgWindow/ConfirmBtn");
  Frame(2);
  EXPECT_TRUE(server->Received<CS_PayRansom>().empty());

  // Held for a minute and a half: the details count it down each second, then show the state alone.
  server->RunCommand("captive 10054 1200 90");
  Advance(1s);
  Tap(Concat(kActions, "details"));
  Frame(2);
  const std::string held90 = window->HeroStateText->Value();
  EXPECT_EQ(held90, Concat("[Held for ransom]  ", UIUtils::ToTimespanFormatStr(89, false))) << held90;
  Advance(1s);
  EXPECT_EQ(window->HeroStateText->Value(), Concat("[Held for ransom]  ", UIUtils::ToTimespanFormatStr(88, false)));
  Advance(90s);
  EXPECT_EQ(window->HeroStateText->Value(), "[Held for ransom]");
  Tap("Hero2Window/mainRoot/header/close");
  Frame(2);
  Tap(Concat(kActions, "ransom"));
  Frame(2);
  EXPECT_TRUE(
      Shows(Concat("The ransom is 1.2K Copper; you hold ", held, " Copper. Pay the ransom and bring the hero home?")))
      << AllTexts();
  Picture("Hero2WindowRansom");
  Tap("MsgWindow/ConfirmBtn");
  Advance(1s);
  ASSERT_EQ(server->Received<CS_PayRansom>().size(), 1u);
  EXPECT_EQ(server->Received<CS_PayRansom>().back()->HeroId, 10054);
  EXPECT_EQ(GameDocument::Instance()->HeroTrainManager->GetHeroById(10054)->dynamicData()->State, HeroState::Idle);
  EXPECT_FALSE(IsShown(Concat(kActions, "ransom")));
  EXPECT_EQ(window->SelectedId(), 10054);  // the push redrew the list and kept the pick
}

// A hero just taken offers its rescue, and an exiled one its saving; the help panel tells what the window is for;
// opening the window again puts every toggle back on its first entry.
TEST_F(Hero2WindowJourney, TheRescueSaveAndHelpButtonsAnswerAndOpeningAgainResetsEveryToggle) {
  server->RunCommand("captive 10054 1000 0 captured");
  Frame(2);
  const auto window = OpenHeroes();
  ASSERT_TRUE(window);
  Tap("Hero2Window/mainRoot/body/Row/stage/next");
  Frame(2);
  ASSERT_EQ(window->SelectedId(), 10054);
  // Each row names its hero in the grade's colour, then its level.
  for (const auto& row : window->inShowItems) {
    if (!row || !row->Data() || row->Data()->HeroId() != 10054) continue;
    auto& hero = *row->Data()->Hero;
    EXPECT_EQ(row->HeroShow->nameTxt->Value(),
              Concat(HeroNameWithColor(*hero.staticData()), " ", hero.dynamicData()->Level, "\u00a0Lv."));
  }
  EXPECT_TRUE(IsShown(Concat(kActions, "rescue")));
  EXPECT_FALSE(IsShown(Concat(kActions, "revenge")));
  EXPECT_FALSE(IsShown(Concat(kActions, "save")));
  Tap(Concat(kActions, "rescue"));
  Advance(1s);
  const auto picker = UIManager::Instance().FindWindow<DrillGroundWindow>();
  ASSERT_TRUE(picker) << "the rescue picks its army";
  EXPECT_EQ(picker->_confirmName->Value(), "Rescue");
  picker->FinishWindow();
  Frame(2);
  // The configured page carries the same actions for an owned hero, shown by its own bind states.
  auto& page = *window->HeroBaseAttributView;
  page.AdapterUiObjects(GameDocument::Instance()->HeroTrainManager->GetHeroById(10054));
  EXPECT_TRUE(page.node->Find("captive/rescue")->ActiveSelf());
  EXPECT_TRUE(page.node->Find("captive/ransom")->ActiveSelf());
  EXPECT_FALSE(page.node->Find("captive/save")->ActiveSelf());
  page.AdapterUiObjects(nullptr);
  EXPECT_FALSE(page.node->Find("captive/rescue")->ActiveSelf());
  // Filled for an owned hero before it was ever shown, its radar still draws every axis.
  ASSERT_FALSE(page.node->ActiveInHierarchy());
  page.Show(GameDocument::Instance()->HeroTrainManager->GetHeroById(10054), TableLoaderExtension::ToHeroDefine(10054));
  EXPECT_EQ(page.dimensionPropsPanel->drawPolygon->Values().Count(), 6);

  server->RunCommand("lose 10054 exile 600");
  Advance(1s);
  EXPECT_TRUE(IsShown(Concat(kActions, "save")));
  EXPECT_FALSE(IsShown(Concat(kActions, "rescue")));
  Tap(Concat(kActions, "save"));
  Advance(1s);
  ASSERT_TRUE(IsShown("HeroReBirthWindow"));
  EXPECT_TRUE(Shows("Bring back")) << AllTexts();
  UIManager::Instance().FindWindow<HeroReBirthWindow>()->FinishWindow();
  Frame(2);

  Tap("Hero2Window/mainRoot/header/help");
  Frame(2);
  ASSERT_TRUE(window->tipMsgPanel->ActiveSelf());
  EXPECT_EQ(window->tipMsgPanelTitleText->Value(), "About your heroes");
  EXPECT_THAT(window->tipMsgPanelText->Value(), testing::HasSubstr("Heroes lead your armies."));
  Picture("Hero2WindowHelp");
  Tap(window->tipMsgPanel->Find("frame/Row/close"));
  Frame(2);
  EXPECT_FALSE(window->tipMsgPanel->ActiveSelf());

  // The stars tab chosen in the details, then the window opened again: every group is back on its first toggle.
  Tap(Concat(kActions, "details"));
  Frame(2);
  Tap("Hero2Window/mainRoot/body/Row/stage/viewTabs/stars");
  Frame(2);
  EXPECT_EQ(window->RightViewToggle->value, "2");
  window->Show(true);
  Frame(2);
  // Groups never shown have made no toggles yet; every other is back on its first.
  ASSERT_FALSE(window->RightViewToggle->lists.empty());
  for (const auto& group :
       {window->LeftToggle, window->MidUpToggle, window->SortToggle, window->SortToggle2, window->RightViewToggle}) {
    if (!group->lists.empty()) EXPECT_EQ(group->value, group->lists.front()->value) << group->node->Name();
  }
}

// The rescue and the revenge, on the window and on the attribute page, name their action on the army picker in the
// player's language, whatever words the template passes.
TEST_F(Hero2WindowJourney, TheRescueAndTheRevengeNameTheirActionOnThePicker) {
  server->RunCommand("captive 10054 1000 0 captured");
  Frame(2);
  const auto window = OpenHeroes();
  ASSERT_TRUE(window);
  Tap("Hero2Window/mainRoot/body/Row/stage/next");
  Frame(2);
  ASSERT_EQ(window->SelectedId(), 10054);
  const auto hero = [] { return GameDocument::Instance()->HeroTrainManager->GetHeroById(10054); };
  auto& page = *window->HeroBaseAttributView;
  const auto caption = [&](const std::string& button) {
    Tap(button);
    Advance(1s);
    const auto picker = UIManager::Instance().FindWindow<DrillGroundWindow>();
    if (!picker) return std::string("no picker");
    std::string named = picker->_confirmName->Value();
    picker->FinishWindow();
    Frame(2);
    return named;
  };
  const auto onThePage = [&](std::string_view button) {
    window->HeroBaseAttributHaveHeroView->node->SetActive(false);
    page.node->SetActive(true);
    page.Show(hero(), TableLoaderExtension::ToHeroDefine(10054));
    Frame(2);
    return caption(Concat(page.node->Path(), "/captive/", button));
  };
  EXPECT_EQ(caption(Concat(kActions, "rescue")), "Rescue");
  EXPECT_EQ(onThePage("rescue"), "Rescue");

  server->RunCommand("captive 10054 1000 0");  // now held for ransom
  Advance(1s);
  ASSERT_TRUE(IsShown(Concat(kActions, "revenge")));
  EXPECT_EQ(caption(Concat(kActions, "revenge")), "Revenge");
  EXPECT_EQ(onThePage("revenge"), "Revenge");
}

// The list stays open under the army picker, which covers it: what changed meanwhile reads so when the list is shown
// again, as in the list opened afresh on the same hero.
TEST_F(Hero2WindowJourney, WhatChangedUnderThePickerReadsSoWhenTheListIsShownAgain) {
  server->RunCommand("captive 10054 1000 0 captured");
  Frame(2);
  const auto window = OpenHeroes();
  ASSERT_TRUE(window);
  Tap("Hero2Window/mainRoot/body/Row/stage/next");
  Frame(2);
  ASSERT_EQ(window->SelectedId(), 10054);
  Tap(Concat(kActions, "rescue"));
  Advance(1s);
  ASSERT_TRUE(UIManager::Instance().FindWindow<DrillGroundWindow>());
  ASSERT_FALSE(window->node->ActiveInHierarchy()) << "the picker covers the list";
  server->RunCommand("lose 10054 exile 600");
  Advance(1s);
  Tap("DrillGroundWindow/mainRoot/header/close");
  Frame(2);
  ASSERT_TRUE(window->node->ActiveInHierarchy());
  EXPECT_TRUE(IsShown(Concat(kActions, "save")));
  EXPECT_FALSE(IsShown(Concat(kActions, "rescue")));
  Picture("Hero2WindowShownAgain");
  EXPECT_EQ(TopAgainstAfresh([&] {
              OpenHeroes();
              Tap("Hero2Window/mainRoot/body/Row/stage/next");
              Frame(2);
            }),
            "");
}

// Auto Deploy in the drill ground puts idle heroes into the second army; the hero list opened next reads each of them
// as the list opened afresh does, and none of them as idle.
TEST_F(Hero2WindowJourney, HeroesThatAutoDeployPutInAnArmyReadSoInTheListOpenedNext) {
  // Seen once before, as a player looks at his heroes first.
  ASSERT_TRUE(OpenHeroes());
  Tap("Hero2Window/mainRoot/header/close");
  Frame(2);

  Tap("MainCityWindow/Bottom/army");
  Frame(3);
  const auto yard = UIManager::Instance().FindWindow<DrillGroundWindow>();
  ASSERT_TRUE(yard);
  for (int i = 0; !yard->sceneLoaded && i < 10; ++i) Frame();
  Tap(yard->_formation->_toggleGroup->Find("team2"));
  Frame(2);
  Tap(yard->_onekeyOperation->Find("deploy"));
  Frame(2);
  Tap(yard->_confirmName->node->Parent());
  Frame(3);
  ASSERT_EQ(server->Received<CS_ArmyConf>().size(), 1u);
  std::set<int> deployed;
  for (const auto& group : server->Received<CS_ArmyConf>().back()->ArmyConf) deployed.insert(group->HeroId);
  ASSERT_FALSE(deployed.empty());
  Advance(1s);
  Tap("DrillGroundWindow/mainRoot/header/close");
  Frame(2);

  const auto window = OpenHeroes();
  ASSERT_TRUE(window);
  Picture("Hero2WindowAfterAutoDeploy");
  // Each hero's details, one after the other: the deployed ones stand in the army.
  Tap(Concat(kActions, "details"));
  Advance(1s);
  std::map<int64_t, std::string> states;
  for (int i = 0; i < 8 && !states.contains(window->SelectedId()); ++i) {
    states[window->SelectedId()] = window->HeroStateText->Value();
    if (!IsShown("Hero2Window/mainRoot/body/Row/stage/next")) break;
    Tap("Hero2Window/mainRoot/body/Row/stage/next");
    Frame(2);
  }
  ASSERT_EQ(states.size(), window->Entries().size()) << "every hero's details were seen";
  for (const int hero : deployed) EXPECT_EQ(states[hero], "[In an army]") << hero;
  // Back from the details to the list, and out of it.
  for (int i = 0; i < 3 && IsShown("Hero2Window"); ++i) {
    Tap("Hero2Window/mainRoot/header/close");
    Frame(2);
  }
  Advance(1s);
  ASSERT_TRUE(OpenHeroes());
  EXPECT_EQ(TopAgainstAfresh([&] { OpenHeroes(); }), "");
}

// A hero who rises above the one picked at the opening leads the list, and the pick stays where the player looks; the
// window is compared as it ends with a fresh one, which picks the new first.
TEST_F(Hero2WindowJourney, AHeroRisingAboveThePickLeadsTheListAndThePickStays) {
  const auto window = OpenHeroes();
  ASSERT_TRUE(window);
  ASSERT_EQ(window->SelectedId(), 10027);
  server->RunCommand("herogrow 10072 30");
  Advance(1s);
  EXPECT_EQ(Listed(*window).front(), 10072);
  EXPECT_EQ(window->SelectedId(), 10027);
  EXPECT_EQ(window->HeroNameTxt->Value(), "<color=#e8b64a>Aldric the Bold</color>");
  EXPECT_TRUE(IsShown("Hero2Window/mainRoot/body/Row/stage/previous"));
}

TEST(Hero2WindowCombatKeys, TheDetailsListTheTenCombatAttributesInTheirOrder) {
  EXPECT_EQ(HeroBaseAttributHaveHeroView::GetOtherKeys(),
            (List<propKey>{propKey::Attack, propKey::MagicAttack, propKey::Defense, propKey::MagicResistance,
                           propKey::Crit, propKey::Critical, propKey::CriticalBreak, propKey::Block,
                           propKey::AttackSpeed, propKey::Troops}));
}

// With no experience tomes the level-up says so and where they are sold, in place of a picker that has nothing to
// count; the level-up button still asks for an amount. A tome bought at the Arena Shop is then there to feed.
TEST_F(Hero2WindowJourney, WithoutTomesTheLevelUpSaysWhereToBuyThemAndOneBoughtThereFeedsTheHero) {
  constexpr int kTome = 3003001, kCopper = 12, kTomePrice = 2000;
  server->RunCommand("buildlv 1001 3");  // the market opens with the third level of the hall
  server->RunCommand("set 12 5000");
  Frame(2);
  ASSERT_EQ(UIUtils::GetItemNumByConfigId(kTome), 0);
  const auto window = OpenHeroes();
  ASSERT_TRUE(window);
  Tap(Concat(kActions, "details"));
  Advance(1s);
  const auto page = window->HeroBaseAttributHaveHeroView;
  const auto levelUp = page->heroUpGradeLevel;
  const auto openLevelUp = [&] {
    Tap(Concat(page->node->Path(), "/level/levelUp"));
    Frame(2);
    ASSERT_TRUE(levelUp->node->ActiveSelf());
  };
  openLevelUp();
  EXPECT_TRUE(levelUp->noItemsNote->ActiveInHierarchy());
  EXPECT_TRUE(Shows("You have no tomes yet. The market's Arena Shop sells them for copper."));
  EXPECT_FALSE(levelUp->countGroup->ActiveInHierarchy());
  Picture("Hero2WindowLevelUpNoTomes");
  Tap(Concat(levelUp->node->Path(), "/frame/buttons/levelUp"));
  Frame(1);
  EXPECT_TRUE(Shows("Choose how many to use."));
  EXPECT_TRUE(server->Received<CS_HeroUpLv>().empty());

  // Out to the market, where the Arena Shop sells a tome for copper.
  Tap(Concat(levelUp->node->Path(), "/frame/Row/close"));
  Frame(2);
  Tap("Hero2Window/mainRoot/header/close");
  Frame(2);
  Tap("Hero2Window/mainRoot/header/close");
  Frame(2);
  ASSERT_FALSE(IsShown("Hero2Window"));
  const auto market = CitySceneManager::Instance()->GetCityBuildBase(109);
  ASSERT_TRUE(market);
  const Vec3 at = market->node->Position();
  CitySceneManager::Instance()->mCityCamera->node->Get<CameraTranslation>()->SetTarget(Vec3(at.x, at.y, 0), true);
  Frame(2);
  Tap(market->node);
  Advance(1s);
  Tap("tipMenu/slot0");
  Frame(4);
  const auto shop = UIManager::Instance().FindWindow<ItemMarketWindow>();
  ASSERT_TRUE(shop);
  Tap(shop->LeftToggles->Items.at(2)->node);
  Frame(3);
  ASSERT_EQ(shop->SelectedMarketType(), MarketType::MktpJingji);
  Ref<ItemMarketListViewItem> row;
  for (const auto& shown : shop->inshowItems) {
    if (shown && shown->node->ActiveInHierarchy() && shown->Entry() && shown->Entry()->GoodsDefine->Id == kTome)
      row = shown;
  }
  ASSERT_TRUE(row);
  Tap(row->BuyButton->node);
  Frame(2);
  ASSERT_TRUE(IsShown("ItemMarketChooseNumWindow"));
  Tap("ItemMarketChooseNumWindow/mainRoot/footer/buy");
  Frame(3);
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(kTome), 1);
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(kCopper), 5000 - kTomePrice);
  Tap("ItemMarketWindow/mainRoot/header/close");
  Frame(2);

  // Back at the hero, the tome is there to feed.
  ASSERT_TRUE(OpenHeroes());
  Tap(Concat(kActions, "details"));
  Advance(1s);
  openLevelUp();
  EXPECT_FALSE(levelUp->noItemsNote->ActiveSelf());
  EXPECT_TRUE(levelUp->countGroup->ActiveInHierarchy());
  EXPECT_EQ(levelUp->maxPropNum->Value(), "1");
  Tap(Concat(levelUp->node->Path(), "/frame/buttons/levelUp"));
  Frame(3);
  ASSERT_EQ(server->Received<CS_HeroUpLv>().size(), 1u);
  EXPECT_EQ(server->Received<CS_HeroUpLv>().back()->ItemNum, 1);
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(kTome), 0);
}

// The arrows that step through the heroes lie inside the stage's frame at every shape of screen, over the list and
// over the details.
TEST_F(Hero2WindowJourney, TheArrowsToTheNextHeroLieInsideTheStageAtEveryShape) {
  const auto window = OpenHeroes();
  ASSERT_TRUE(window);
  const auto ExpectInside = [&](std::string_view view) {
    const Rect frame = CanvasSpace::ScreenRect(window->BgImg);
    for (const Ref<Node>& arrow : {window->ChangeHeroLeftBtn, window->ChangeHeroRightBtn}) {
      if (!arrow->ActiveInHierarchy()) continue;
      for (const Ref<Graphic>& part : arrow->GetAllInChildren<Graphic>()) {
        const Rect at = CanvasSpace::ScreenRect(part->node);
        EXPECT_TRUE(test::Within(at, frame, 0))
            << view << " " << Screen::Width() << "x" << Screen::Height() << " " << part->node->Path() << " " << at.x
            << ".." << at.Max().x << " in " << frame.x << ".." << frame.Max().x;
      }
    }
  };
  for (const Vec2& shape : {Vec2(1024, 768), Vec2(2400, 1080), Vec2(1280, 720)}) {
    Screen::SetSize(static_cast<int>(shape.x), static_cast<int>(shape.y));
    Advance(1s);
    ExpectInside("list");
    Picture(Format("Hero2WindowArrows{0}x{1}", shape.x, shape.y));
  }
  Tap(Concat(kActions, "details"));
  Advance(1s);
  for (const Vec2& shape : {Vec2(1024, 768), Vec2(2400, 1080), Vec2(1280, 720)}) {
    Screen::SetSize(static_cast<int>(shape.x), static_cast<int>(shape.y));
    Advance(1s);
    ExpectInside("details");
    Picture(Format("Hero2WindowDetailsArrows{0}x{1}", shape.x, shape.y));
  }
}

}  // namespace
}  // namespace game

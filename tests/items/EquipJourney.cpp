#include <set>

#include "assets/AC_Characters.h"
#include "assets/AssetBundleLoader.h"
#include "assets/AssetBundleManager.h"
#include "common/text/Format.h"
#include "config/heroes/Heroes.h"
#include "engine/canvas/Canvas.h"
#include "engine/core/ScopeExit.h"
#include "engine/scene/Node.h"
#include "engine/tasks/Waits.h"
#include "engine/text/InputField.h"
#include "engine/text/Text.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroTrainManager.h"
#include "heroes/window/Hero2Window.h"
#include "heroes/window/HeroBaseAttributHaveHeroView.h"
#include "heroes/window/HeroUpGradeLevel.h"
#include "items//ItemManager.h"
#include "items/equipment/EquipAttrNameAndNum.h"
#include "items/equipment/EquipWindow.h"
#include "items/equipment/Hero2EquipView.h"
#include "items/equipment/HeroEquipWindow.h"
#include "items/equipment/ItemSelelctWindow.h"
#include "items/model/ItemBase.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/items/Equipment.h"
#include "protocol/items/Items.h"
#include "support/journey/TipsOnScreen.h"
#include "support/journey/WordsOnScreen.h"
#include "tests/city/CityJourney.h"
#include "tests/items/EquipJourneyBase.h"
#include "ui/framework/UIManager.h"
#include "ui/items/ItemShowView.h"
#include "ui/widgets/ModelContainers.h"

namespace game {
namespace {

constexpr int kAldric = 10027;
constexpr int kIronSword = 3101001, kIronHelm = 3102001, kChainMail = 3103001, kRidingBoots = 3105001,
              kDragonBlade = 3001002;
constexpr int kAttack = 1;

class EquipJourney : public CityJourney {
 protected:
  EquipJourney() {
    LogIn();
    EnterCity();
  }

  static constexpr std::string_view kPage = "Hero2Window/mainRoot/body/Row/stage/views/slide/equipment/";

  // The equipment page of the strongest hero, Aldric, in the details.
  Ref<Hero2EquipView> OpenEquipment() {
    const auto window = OpenHeroPage("equipment");
    return window ? window->Hero2EquipView : nullptr;
  }

  static ItemManager& Items() { return *GameDocument::Instance()->ItemManager; }
  static Ptr<Hero> Aldric() { return GameDocument::Instance()->HeroTrainManager->GetHeroById(kAldric); }

  static List<int> WornModels() {
    List<int> models;
    for (const auto& item : Items().GetItemOnHero(kAldric)) models.push_back(static_cast<int>(item->ModelID()));
    std::ranges::sort(models);
    return models;
  }

  static float Attribute(int key) {
    for (const auto& prop : Aldric()->dynamicData()->Props) {
      if (prop->Key == key) return prop->Value;
    }
    return 0;
  }

  static List<std::string> BonusLines(const Hero2EquipView& view) {
    List<std::string> lines;
    for (const auto& row : view.EquipAttrNameAndNums) {
      if (row->node->ActiveSelf()) lines.push_back(row->Name->Value() + " " + row->Num->Value());
    }
    return lines;
  }
};

TEST_F(EquipJourney, OneKeyDressPutsOnTheBestFitReachesSetsAndFloatsTheGainsThenUndressTakesAllOff) {
  server->RunCommand("grant 3101001:1,3102001:1,3103001:1,3105001:1");
  Frame(2);
  const auto view = OpenEquipment();
  ASSERT_TRUE(view);
  ASSERT_TRUE(view->node->ActiveInHierarchy());
  EXPECT_TRUE(view->OneKeyDress->ActiveSelf());
  EXPECT_FALSE(view->OneKeyDisDress->ActiveSelf());
  EXPECT_TRUE(view->RedPoint->ActiveSelf());
  EXPECT_TRUE(view->Win->EquipRedPoint->ActiveSelf());
  EXPECT_EQ(view->ColorDesTxt->Value(), "No set reached yet.");
  EXPECT_TRUE(BonusLines(*view).empty());
  EXPECT_TRUE(view->EquipUiitems.at(0)->AddObg->ActiveSelf());
  EXPECT_FALSE(view->EquipUiitems.at(3)->AddObg->ActiveSelf());  // nothing fits the greaves
  auto& stage = *view->Win->renderTextureTool;
  ASSERT_TRUE(RunUntil([&] { return view->Win->ShownModelHeroId() == kAldric && stage.CurrGo(); }, 5s));
  Picture("Hero2EquipView");

  const float attack = Attribute(kAttack);
  const Ptr<HeroInfoOne> bare = Aldric()->dynamicData()->Clone();
  Tap(std::string(kPage) + "actions/dressAll");
  Frame(3);
  const auto dress = server->Received<CS_ItemDressAll>().back();
  EXPECT_EQ(dress->HeroId, kAldric);
  EXPECT_EQ(dress->Ids.size(), 4u);  // the boots of another type too: nothing else fits their place
  EXPECT_EQ(WornModels(), (List<int>{kIronSword, kIronHelm, kChainMail, kRidingBoots}));
  for (const auto& slot : view->EquipUiitems) {
    if (slot->equip) EXPECT_EQ(slot->Equips->vNum->Value(), "") << "a worn piece shows no count";
  }
  EXPECT_FLOAT_EQ(Attribute(kAttack), attack + 30);
  EXPECT_FALSE(view->OneKeyDress->ActiveSelf());
  EXPECT_TRUE(view->OneKeyDisDress->ActiveSelf());
  EXPECT_FALSE(view->RedPoint->ActiveSelf());
  // Three blue warrior pieces reach both tiers of the blue set: both bonuses count, the set is named once.
  EXPECT_EQ(view->ColorDesTxt->Value(), "Sets reached: Blue Warrior set");
  EXPECT_EQ(BonusLines(*view), (List<std::string>{"Strength +40", "Intellect +20", "Endurance +60"}));
  Advance(0.5s);
  EXPECT_FALSE(view->equipUpShow->Flying().empty());
  // The gains rise over the slots one a frame for a moment, each figure that changed once: those that the strength
  // and the others move as well. The page is pictured once they have faded.
  std::set<std::string> floated;
  ASSERT_TRUE(RunUntil(
      [&] {
        for (const auto& line : view->equipUpShow->Flying())
          floated.insert(line->Name->Value() + " " + line->Num->Value());
        return view->equipUpShow->Flying().empty();
      },
      3s));
  const auto changed = std::ranges::count_if(Aldric()->dynamicData()->Props, [&](const auto& prop) {
    const auto was = bare->Props.Find([&](const auto& held) { return held->Key == prop->Key; });
    return prop->Key != static_cast<int>(propKey::CombatPower) && prop->Value != (was ? was->Value : 0);
  });
  EXPECT_EQ(std::ssize(floated), changed);
  EXPECT_TRUE(floated.contains("Strength +30"));
  EXPECT_TRUE(floated.contains("Attack +60")) << "twice the strength that the pieces add";
  // The hero's figure stays beside the page through the change of his pieces.
  EXPECT_TRUE(stage.CurrGo());
  EXPECT_TRUE(stage.node->ActiveInHierarchy());
  Picture("Hero2EquipViewDressed");
  Tap(std::string(kPage) + "actions/undressAll");
  Frame(3);
  const auto undress = server->Received<CS_ItemDressAll>().back();
  EXPECT_EQ(undress->HeroId, 0);
  // By body position: sword, helm, mail, boots.
  ASSERT_EQ(undress->Ids.size(), 4u);
  EXPECT_EQ(Items().GetItemBaseByID(undress->Ids[0])->ModelID(), kIronSword);
  EXPECT_EQ(Items().GetItemBaseByID(undress->Ids[3])->ModelID(), kRidingBoots);
  EXPECT_TRUE(WornModels().empty());
  EXPECT_FLOAT_EQ(Attribute(kAttack), attack);
  EXPECT_EQ(view->ColorDesTxt->Value(), "No set reached yet.");
  Advance(0.3s);
  const auto lines = view->equipUpShow->Flying();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front()->Num->Value().front(), '-');
}

// Equip All gives its place to Remove All once every piece is on: a double tap puts the pieces on and leaves them on.
TEST_F(EquipJourney, ADoubleTapOnEquipAllPutsThePiecesOnOnce) {
  server->RunCommand("grant 3101001:1,3102001:1,3103001:1,3105001:1");
  Frame(2);
  const auto view = OpenEquipment();
  ASSERT_TRUE(view);
  QuickTaps(std::string(kPage) + "actions/dressAll", {70ms});
  Advance(2s);
  ASSERT_EQ(server->Received<CS_ItemDressAll>().size(), 1u);
  EXPECT_EQ(server->Received<CS_ItemDressAll>().back()->HeroId, kAldric);
  EXPECT_EQ(WornModels(), (List<int>{kIronSword, kIronHelm, kChainMail, kRidingBoots}));
  EXPECT_TRUE(view->OneKeyDisDress->ActiveSelf());
  EXPECT_FALSE(view->OneKeyDress->ActiveSelf());
  // Tapped once the page has been seen, Remove All takes them all off.
  Tap(std::string(kPage) + "actions/undressAll");
  Frame(3);
  EXPECT_EQ(server->Received<CS_ItemDressAll>().size(), 2u);
  EXPECT_TRUE(WornModels().empty());
}

// A hero who rises a level in his equipment keeps what it adds: taken off afterwards, the pieces leave him as a hero
// of his new level who never wore them.
TEST_F(EquipJourney, ALevelGainedInEquipmentKeepsWhatThePiecesAdd) {
  server->RunCommand(fmt::format("grant {}:1,3003001:5", kIronSword));
  Frame(2);
  const auto view = OpenEquipment();
  ASSERT_TRUE(view);
  Tap(std::string(kPage) + "actions/dressAll");
  Frame(3);
  ASSERT_EQ(WornModels(), (List<int>{kIronSword}));
  Advance(3s);

  Tap("Hero2Window/mainRoot/body/Row/stage/viewTabs/attributes");
  Frame(2);
  const auto page = UIManager::Instance().FindWindow<Hero2Window>()->HeroBaseAttributHaveHeroView;
  Tap(Concat(page->node->Path(), "/level/levelUp"));
  Frame(2);
  const auto levelUp = page->heroUpGradeLevel;
  ASSERT_TRUE(levelUp->node->ActiveSelf());
  Type(levelUp->NumInputSlider->NumInput->node, "3");
  Tap(Concat(levelUp->node->Path(), "/frame/buttons/levelUp"));
  ASSERT_TRUE(RunUntil([] { return Aldric()->dynamicData()->Level > 1; }));
  const int level = Aldric()->dynamicData()->Level;
  Advance(6s);
  Picture("Hero2WindowLevelledInEquipment");

  Tap("Hero2Window/mainRoot/body/Row/stage/viewTabs/equipment");
  Frame(2);
  Tap(std::string(kPage) + "actions/undressAll");
  Frame(3);
  ASSERT_TRUE(WornModels().empty());
  const float attack = Attribute(kAttack), power = Attribute(static_cast<int>(propKey::CombatPower));
  server->RunCommand(fmt::format("herogrow {} {}", kAldric, level));
  Frame(2);
  EXPECT_FLOAT_EQ(Attribute(kAttack), attack);
  EXPECT_FLOAT_EQ(Attribute(static_cast<int>(propKey::CombatPower)), power);
}

TEST_F(EquipJourney, AHeroAwayOnDutyChangesNoPieceAndNothingIsAsked) {
  server->RunCommand("grant 3101001:1,3102001:1");
  Frame(2);
  const auto view = OpenEquipment();
  ASSERT_TRUE(view);
  // Aldric is sent on an errand: his record comes back with another state.
  const Ptr<HeroInfoOne> away = Aldric()->dynamicData()->Clone();
  away->State = HeroState::Dispatch;
  server->Push(SC_HeroInfoOne{.HeroInfoOne = away});
  Frame(3);
  ASSERT_EQ(Aldric()->dynamicData()->State, HeroState::Dispatch);

  Tap(view->EquipUiitems.at(0)->node->Find("frame/tap"));
  Frame(2);
  EXPECT_TRUE(Shows("This hero is busy and cannot change equipment now."));
  EXPECT_FALSE(IsShown("ItemSelelctWindow"));
  Advance(5s);
  ASSERT_FALSE(Shows("This hero is busy and cannot change equipment now."));
  Tap(std::string(kPage) + "actions/dressAll");
  Frame(3);
  EXPECT_TRUE(Shows("This hero is busy and cannot change equipment now."));
  EXPECT_TRUE(server->Received<CS_ItemDress>().empty());
  EXPECT_TRUE(server->Received<CS_ItemDressAll>().empty());
  EXPECT_TRUE(WornModels().empty());
}

// A slot is its box and the name beneath it: a tap on the name of an empty one says what the box would.
TEST_F(EquipJourney, AnEmptySlotsNameTakesItsTap) {
  const auto view = OpenEquipment();
  ASSERT_TRUE(view);
  for (const auto& slot : view->EquipUiitems) {
    const Ref<Node> name = slot->node->Find("frame/empty/label");
    ASSERT_TRUE(name && name->ActiveInHierarchy()) << slot->Pos;
    Tap(CanvasSpace::ScreenRect(name).Center());
    Frame(2);
    EXPECT_TRUE(Shows("No piece in the bag fits here.")) << slot->Pos;
    Advance(3s);
  }
  server->RunCommand("grant 3101001:1");
  Frame(3);
  Tap(CanvasSpace::ScreenRect(view->EquipUiitems.at(0)->node->Find("frame/empty/label")).Center());
  Frame(3);
  EXPECT_TRUE(UIManager::Instance().FindWindow<ItemSelelctWindow>());
}

TEST_F(EquipJourney, AnEmptySlotOffersTheFittingPiecesBestFirstAndPutsOnTheChosenOne) {
  const auto view = OpenEquipment();
  ASSERT_TRUE(view);
  Tap(view->EquipUiitems.at(0)->node->Find("frame/tap"));
  Frame(2);
  EXPECT_TRUE(Shows("No piece in the bag fits here."));
  test::ExpectTipReadWhole("No piece in the bag fits here.", [&] { Advance(33ms); });
  EXPECT_FALSE(IsShown("ItemSelelctWindow"));

  server->RunCommand("grant 3101001:1,3001002:1");
  Frame(3);
  EXPECT_TRUE(view->EquipUiitems.at(0)->AddObg->ActiveSelf());
  Tap(view->EquipUiitems.at(0)->node->Find("frame/tap"));
  Frame(3);
  const auto select = UIManager::Instance().FindWindow<ItemSelelctWindow>();
  ASSERT_TRUE(select);
  EXPECT_EQ(TextOf("ItemSelelctWindow/header/title"), "Choose Equipment");
  const auto rows = select->Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->item->ModelID(), kDragonBlade);  // gold before blue
  EXPECT_EQ(select->selectItem->ModelID(), kDragonBlade);
  Tap(rows[1]->node->Find("tap"));
  Frame(2);
  EXPECT_EQ(select->selectItem->ModelID(), kIronSword);
  // The frame moved with the choice.
  for (const auto& row : select->Rows()) EXPECT_EQ(row->selected->ActiveSelf(), row->item->ModelID() == kIronSword);
  EXPECT_TRUE(Shows("Strength: 30"));
  Picture("ItemSelelctWindow");

  const std::string powerShown = "Hero2Window/mainRoot/body/Row/stage/info/power/value/number";
  const std::string before = TextOf(powerShown);
  Tap("ItemSelelctWindow/equip");
  Frame(3);
  // The sword's strength and vitality add their worth to the hero's power, on the page too.
  EXPECT_EQ(before, "1118");
  const auto dress = server->Received<CS_ItemDress>().back();
  EXPECT_EQ(dress->HeroId, kAldric);
  EXPECT_EQ(Items().GetItemBaseByID(dress->Id)->ModelID(), kIronSword);
  EXPECT_FALSE(IsShown("ItemSelelctWindow"));
  EXPECT_EQ(WornModels(), List<int>{kIronSword});
  EXPECT_TRUE(view->EquipUiitems.at(0)->Equips->node->ActiveSelf());
  // Strength and vitality rise one after the other, and the figures that they move with them; through a line's whole
  // life its value shows as plainly as its name, and the line shrinks away whole before it goes.
  std::set<std::string> risen;
  float smallest = 1;
  for (int step = 0; step < 40; ++step) {
    for (const auto& line : view->equipUpShow->Flying()) {
      risen.insert(line->Name->Value() + " " + line->Num->Value());
      if (line->node->LocalScale().x == 0) continue;  // launched in this frame: drawn from the next one
      EXPECT_FLOAT_EQ(line->Num->GetColor().a, 1.f) << line->Name->Value() << " at step " << step;
      smallest = std::min(smallest, line->node->LocalScale().x);
    }
    if (step == 3) Picture("Hero2EquipViewGains");
    Advance(0.05s);
  }
  // Attack twice the strength, defence one and a half times the vitality, crushing blow and block a tenth of each.
  EXPECT_EQ(risen, (std::set<std::string>{"Strength +30", "Vitality +12", "Attack +60", "Defence +18",
                                          "Crushing Blow +3", "Block +1"}));
  EXPECT_LT(smallest, 0.5f);
  EXPECT_TRUE(view->equipUpShow->Flying().empty());
  Advance(2s);                            // the number counts up
  EXPECT_EQ(TextOf(powerShown), "1202");  // strength 30 and vitality 12, each worth 2
  // The figure is back beside the page once the choice closes, and stays.
  auto& stage = *view->Win->renderTextureTool;
  EXPECT_TRUE(RunUntil([&] { return stage.CurrGo() && stage.node->ActiveInHierarchy(); }, 5s));
  Advance(2s);
  EXPECT_TRUE(stage.CurrGo());
  EXPECT_TRUE(stage.node->ActiveInHierarchy());
  Picture("HeroPowerWithSword");
}

// The hero's figure comes from a bundle that opens over several frames on a slow device. Put on a piece while it is
// still on its way, through the choice that hides the page and shows it again, the figure stands beside the page once
// it has come, and stays.
TEST_F(EquipJourney, AFigureStillLoadingWhileAPieceIsPutOnStandsBesideThePageOnceItComes) {
  struct HeldLoader : IAssetBundleLoader {
    Ptr<IAssetBundleLoader> inner = AssetBundleManager::AssetBundleLoader();
    std::string held;
    bool holding = true;
    int asked = 0;
    Ref<Bundle> Load(std::string_view name) override { return inner->Load(name); }
    Task<Ref<Bundle>> LoadAsync(std::string name) override {
      if (name == held) ++asked;
      while (name == held && holding) co_await NextFrame();
      co_return co_await inner->LoadAsync(name);
    }
  };
  auto loader = New<HeldLoader>();
  loader->held = AC_Characters::Container().GetBundleName(Aldric()->staticData()->Model);
  ASSERT_EQ(AssetBundleManager::GetAssetBundleState(loader->held), AssetBundleWrapper::State::Unloaded);
  AssetBundleManager::SetupLoader(loader);
  const ScopeExit restore([&] { AssetBundleManager::SetupLoader(loader->inner); });

  server->RunCommand("grant 3101001:1");
  Frame(2);
  const auto view = OpenEquipment();
  ASSERT_TRUE(view);
  auto& stage = *view->Win->renderTextureTool;
  Tap(view->EquipUiitems.at(0)->node->Find("frame/tap"));
  Frame(3);
  Tap("ItemSelelctWindow/equip");
  Frame(3);
  EXPECT_EQ(WornModels(), List<int>{kIronSword});
  ASSERT_EQ(loader->asked, 1);
  EXPECT_FALSE(stage.CurrGo());

  loader->holding = false;
  ASSERT_TRUE(RunUntil([&] { return stage.CurrGo() && stage.node->ActiveInHierarchy(); }, 5s));
  Advance(2s);
  EXPECT_TRUE(stage.CurrGo());
  EXPECT_TRUE(stage.node->ActiveInHierarchy());
  EXPECT_EQ(view->Win->ShownModelHeroId(), kAldric);
}

// The ways a player puts pieces on and changes them, each followed by the figure: a slot's choice, a swap from the
// piece's own window, the page closed and opened again, all pieces on and off, another hero, and the window of all
// heroes' equipment opened over the page and closed.
TEST_F(EquipJourney, TheFigureStandsBesideThePageWhicheverWayPiecesArePutOnOrChanged) {
  server->RunCommand("grant 3101001:2,3001002:1,3102001:2,3103001:1");
  Frame(2);
  const auto view = OpenEquipment();
  ASSERT_TRUE(view);
  Ref<Hero2Window> window = view->Win;
  const auto expectFigure = [&](std::string_view step, int hero) {
    Advance(2s);
    EXPECT_EQ(WhyNoFigure(*window->renderTextureTool), "") << step;
    EXPECT_EQ(window->ShownModelHeroId(), hero) << step;
  };
  expectFigure("opened", kAldric);
  Tap(view->EquipUiitems.at(0)->node->Find("frame/tap"));
  Frame(3);
  Tap("ItemSelelctWindow/equip");
  Frame(3);
  expectFigure("a slot's choice", kAldric);

  Tap(view->EquipUiitems.at(0)->node->Find("frame/tap"));
  Frame(3);
  const auto piece = UIManager::Instance().FindWindow<EquipWindow>();
  ASSERT_TRUE(piece);
  Tap(piece->infoPanel->node->FindDeep("change"));
  Frame(3);
  const auto select = UIManager::Instance().FindWindow<ItemSelelctWindow>();
  ASSERT_TRUE(select);
  Tap(select->Rows().at(0)->node->Find("tap"));
  Frame(2);
  Tap("ItemSelelctWindow/equip");
  Frame(3);
  if (const auto still = UIManager::Instance().FindWindow<EquipWindow>()) Tap(still->node->FindDeep("close"));
  Frame(3);
  expectFigure("a swap", kAldric);

  Tap("Hero2Window/mainRoot/header/close");
  Frame(2);
  Tap("Hero2Window/mainRoot/header/close");
  Frame(3);
  ASSERT_FALSE(IsShown("Hero2Window"));
  window = OpenHeroPage("equipment");
  ASSERT_TRUE(window);
  expectFigure("opened again", kAldric);
  Tap(std::string(kPage) + "actions/dressAll");
  Frame(3);
  expectFigure("all on", kAldric);
  Tap(std::string(kPage) + "actions/undressAll");
  Frame(3);
  expectFigure("all off", kAldric);

  Tap("Hero2Window/mainRoot/body/Row/stage/next");
  Frame(3);
  const int second = window->ShownModelHeroId();
  EXPECT_NE(second, kAldric);
  Tap(std::string(kPage) + "actions/dressAll");
  Frame(3);
  expectFigure("another hero's pieces", second);

  Tap(std::string(kPage) + "actions/allHeroes");
  Frame(3);
  const auto all = UIManager::Instance().FindWindow<HeroEquipWindow>();
  ASSERT_TRUE(all);
  Advance(2s);
  Tap("HeroEquipWindow/mainRoot/header/close");
  Frame(3);
  EXPECT_FALSE(IsShown("HeroEquipWindow"));
  expectFigure("all heroes' window closed", second);
}

// With the most bonus lines the sample's sets give, everything on the page lies inside its frame at every shape of
// screen: the buttons below the lines stay off its border.
TEST_F(EquipJourney, TheBonusLinesAndTheButtonsBelowThemLieInsideThePageAtEveryShape) {
  server->RunCommand("grant 3101001:1,3102001:1,3103001:1,3105001:1");
  Frame(2);
  const auto view = OpenEquipment();
  ASSERT_TRUE(view);
  Tap(std::string(kPage) + "actions/dressAll");
  Advance(3s);
  ASSERT_EQ(BonusLines(*view).size(), 3u);
  for (const Vec2& shape : {Vec2(1280, 720), Vec2(1024, 768), Vec2(2400, 1080)}) {
    Screen::SetSize(static_cast<int>(shape.x), static_cast<int>(shape.y));
    Advance(1s);
    const Rect page = CanvasSpace::ScreenRect(view->node);
    for (const Ref<Node>& part : view->node->Children()) {
      if (!part->ActiveSelf() || part->Name() == "changes") continue;
      const Rect at = CanvasSpace::ScreenRect(part);
      EXPECT_TRUE(test::Within(at, page, -4)) << shape.x << "x" << shape.y << " " << part->Path() << " " << at.y << ".."
                                              << at.Max().y << " in " << page.y << ".." << page.Max().y;
    }
    Picture(Format("Hero2EquipViewBonuses{0}x{1}", shape.x, shape.y));
  }
}

}  // namespace
}  // namespace game

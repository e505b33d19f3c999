#include <map>
#include <string>

#include "config/heroes/Skills.h"
#include "config/store/TableLoader.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Node.h"
#include "engine/text/Text.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroTrainManager.h"
#include "heroes/skills/Hero2SkillView.h"
#include "heroes/skills/SkillOperationWindow.h"
#include "heroes/skills/SkillUIItem.h"
#include "heroes/window/Hero2StarView.h"
#include "heroes/window/Hero2Window.h"
#include "heroes/window/HeroBaseAttributHaveHeroView.h"
#include "items/ItemManager.h"
#include "items/window/BackPackWindow.h"
#include "network/GameDocument.h"
#include "protocol/heroes/Heroes.h"
#include "tests/heroes/HeroWindowJourney.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

constexpr int kGold = 10, kSilver = 11;
constexpr int kSteadyHands = 3012001, kQuickMarch = 3012002, kWarCry = 3012003;

class HeroSkillsJourney : public HeroWindowJourney {
 protected:
  // The skill page of that hero, in the details.
  Ref<Hero2SkillView> OpenSkills(int heroId) {
    const auto window = TapDetailsTab(heroId, "skills");
    if (!window) return nullptr;
    Frame(2);
    return window->Hero2SkillView;
  }

  // The skill page of hero 10054 grown to level 10, with the tomes for his skills and, with `gold`, gold to spend.
  Ref<Hero2SkillView> OpenTheGrownHerosSkills(bool gold = false) {
    server->RunCommand("herogrow 10054 10");
    server->RunCommand("grant 11:100000");
    if (gold) server->RunCommand("grant 10:10000");
    Frame(2);
    return OpenSkills(10054);
  }

  static Ptr<Hero> HeroOf(int id) { return GameDocument::Instance()->HeroTrainManager->GetHeroById(id); }
  static int MainSkill(int id) { return HeroOf(id)->dynamicData()->Skills[0]->SkillId; }
};

TEST_F(HeroSkillsJourney, TheMainSkillRisesALevelOrAsManyAsTheBagPaysForButNeverPastItsTop) {
  const auto view = OpenTheGrownHerosSkills();
  ASSERT_TRUE(view);
  ASSERT_TRUE(view->node->ActiveInHierarchy());
  ASSERT_EQ(view->ShownHero()->Id(), 10054);
  EXPECT_EQ(view->inShowSkill->NameTxx->Value(), "Storm Call Lv.1");
  EXPECT_TRUE(view->MainSkillObj->ActiveSelf());
  // A slot the hero's star has not opened tells so and keeps the pick.
  Tap(view->HeroSkills[1]->node);
  Frame(2);
  EXPECT_TRUE(Shows("This slot opens when the hero rises to a higher star."));
  EXPECT_EQ(view->SelectedPos, 0);
  EXPECT_EQ(view->HeroSkills[1]->NameTxx->Value(), "Opens at 1★");
  Advance(3s);
  Picture("Hero2SkillView");

  // Gold for two levels and silver for many: the totals name only what those two levels spend.
  const int silver = UIUtils::GetItemNumByConfigId(kSilver);
  server->RunCommand("set 10 700");
  Frame(2);
  Tap(Concat(view->node->Path(), "/main/levelUp"));
  Frame(3);
  auto window = UIManager::Instance().FindWindow<HeroSkillUpWindow>();
  ASSERT_TRUE(window);
  EXPECT_TRUE(window->ItemsEnough());
  ASSERT_TRUE(window->OneKeyNeed());
  EXPECT_EQ(window->OneKeyNeed()->level, 3);
  EXPECT_EQ(window->OneKeyNeed()->totals.Get(kSilver), 3000);
  EXPECT_EQ(window->OneKeyNeed()->totals.Get(kGold), 600);
  EXPECT_EQ(window->name1->Value(), "Storm Call lv1");
  EXPECT_EQ(window->name2->Value(), "Storm Call lv2");
  // The next level says what the gold buys.
  EXPECT_THAT(window->des1->Value(), testing::HasSubstr("120% of the hero's strike"));
  EXPECT_THAT(window->des2->Value(), testing::HasSubstr("150% of the hero's strike"));
  Picture("HeroSkillUpWindow");
  Tap("HeroSkillUpWindow/mainRoot/body/footer/oneKey");
  Frame(2);
  EXPECT_TRUE(Shows("to raise the skill to level 3?")) << AllTexts();
  Tap("MsgWindow/ConfirmBtn");
  RunUntil([&] { return MainSkill(10054) == 20203; });
  ASSERT_EQ(server->Received<CS_SkillUpLevelOneKey>().size(), 1u);
  EXPECT_EQ(server->Received<CS_SkillUpLevelOneKey>().back()->HeroId, 10054);
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(kSilver), silver - 3000);
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(kGold), 100);
  // The effect flies while input waits; the redraw after it finds the gold short for even one level.
  EXPECT_TRUE(window->maskObj->ActiveSelf());
  Advance(2s);
  EXPECT_FALSE(window->maskObj->ActiveSelf());
  EXPECT_FALSE(window->ItemsEnough());
  Tap("HeroSkillUpWindow/mainRoot/body/footer/levelUp");
  Frame(2);
  EXPECT_TRUE(Shows("You do not hold enough items."));
  EXPECT_TRUE(server->Received<CS_SkillUpLevel>().empty());

  // Plenty of gold: one level, then all the way to the top, which ends at level 5 and closes the window.
  server->RunCommand("grant 10:10000");
  Advance(1s);
  ASSERT_TRUE(window->ItemsEnough()) << AllTexts();
  Tap("HeroSkillUpWindow/mainRoot/body/footer/levelUp");
  RunUntil([&] { return MainSkill(10054) == 20204; });
  Advance(2s);
  ASSERT_EQ(window->OneKeyNeed()->level, 5);
  Tap("HeroSkillUpWindow/mainRoot/body/footer/oneKey");
  Frame(2);
  Tap("MsgWindow/ConfirmBtn");
  RunUntil([&] { return MainSkill(10054) == 20205; });
  Advance(2s);
  EXPECT_FALSE(UIManager::Instance().FindWindow<HeroSkillUpWindow>());
  EXPECT_EQ(view->inShowSkill->NameTxx->Value(), "Storm Call Lv.5");
  // At the top the window does not open again.
  Tap(Concat(view->node->Path(), "/main/levelUp"));
  Frame(2);
  EXPECT_TRUE(Shows("This skill has reached its highest level."));
  EXPECT_FALSE(UIManager::Instance().FindWindow<HeroSkillUpWindow>());
}

// Two taps 70 ms apart on Level up raise one level at the one price shown: the button holds its press until the reply
// has come and the window has stood a moment with the next price, the effect's mask over the levels included.
TEST_F(HeroSkillsJourney, TwoQuickTapsOnLevelUpRaiseOneLevelAtOnePrice) {
  const auto view = OpenTheGrownHerosSkills(true);
  ASSERT_TRUE(view);
  Tap(Concat(view->node->Path(), "/main/levelUp"));
  Frame(3);
  ASSERT_TRUE(UIManager::Instance().FindWindow<HeroSkillUpWindow>());
  const int skill = MainSkill(10054), gold = UIUtils::GetItemNumByConfigId(kGold);
  const char* button = "HeroSkillUpWindow/mainRoot/body/footer/levelUp";
  const Vec2 at = CenterOf(button);
  Tap(button);
  Advance(test::Seconds(0.07));
  EXPECT_THAT(WhyNotTappable(button), testing::HasSubstr("holds its press"));
  Press(at);
  Release();
  Advance(3s);
  EXPECT_EQ(server->Received<CS_SkillUpLevel>().size(), 1u);
  EXPECT_EQ(MainSkill(10054), skill + 1);
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(kGold), gold - 200);
  // The next level is priced anew and answers its press.
  EXPECT_TRUE(CanTap(button)) << WhyNotTappable(button);
  Tap(button);
  RunUntil([&] { return MainSkill(10054) == skill + 2; });
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(kGold), gold - 200 - 400);
}

// A level's cover stands from its request to the end of its effect, whatever comes meanwhile: read again mid-flight
// (as when the line returns) the window stays covered until the effect has flown and then shows the new level; closed
// mid-flight the cover goes with it, and the window opened again answers at once.
TEST_F(HeroSkillsJourney, ALevelsCoverOutlastsAReadAgainMidFlightAndGoesWithAClosing) {
  const auto view = OpenTheGrownHerosSkills(true);
  ASSERT_TRUE(view);
  const std::string opener = Concat(view->node->Path(), "/main/levelUp");
  const char* button = "HeroSkillUpWindow/mainRoot/body/footer/levelUp";
  const int skill = MainSkill(10054);
  Tap(opener);
  Frame(3);
  Ref<HeroSkillUpWindow> window = UIManager::Instance().FindWindow<HeroSkillUpWindow>();
  ASSERT_TRUE(window);
  Tap(button);
  RunUntil([&] { return MainSkill(10054) == skill + 1; });
  Frame(2);
  ASSERT_TRUE(window->skillParticular->ActiveSelf()) << "the effect flies";
  UIManager::Instance().ReadAgain();
  Frame(2);
  EXPECT_TRUE(window->maskObj->ActiveSelf()) << "read again mid-flight";
  EXPECT_FALSE(CanTap(button));
  Advance(2s);
  EXPECT_FALSE(window->maskObj->ActiveSelf());
  EXPECT_TRUE(CanTap(button)) << WhyNotTappable(button);
  EXPECT_EQ(window->name1->Value(), "Storm Call lv2");

  Tap(button);
  RunUntil([&] { return MainSkill(10054) == skill + 2; });
  Frame(2);
  ASSERT_TRUE(window->skillParticular->ActiveSelf());
  window->FinishWindow();
  Frame(2);
  Tap(opener);
  Frame(3);
  window = UIManager::Instance().FindWindow<HeroSkillUpWindow>();
  ASSERT_TRUE(window);
  EXPECT_FALSE(window->maskObj->ActiveSelf());
  EXPECT_FALSE(window->skillParticular->ActiveSelf());
  EXPECT_TRUE(CanTap(button)) << WhyNotTappable(button);
  EXPECT_EQ(window->name1->Value(), "Storm Call lv3");
}

// A paid level shows what it changes: no level of a skill reads as the one below it.
using SampleSkillsTest = test::ClientTest;

TEST_F(SampleSkillsTest, EveryLevelOfASkillSaysSomethingNew) {
  std::map<int, std::string> below;
  int levels = 0;
  for (const auto row : TableLoader::Config().SkillConifg()) {
    const std::string text = ToLanguage(row->DescriptionId);
    EXPECT_FALSE(text.empty()) << row->Id;
    if (row->Skilllevel > 1) {
      ++levels;
      EXPECT_NE(text, below[row->Groupid]) << row->Id;
    }
    below[row->Groupid] = text;
  }
  EXPECT_GT(levels, 0);
}

TEST_F(HeroSkillsJourney, ASkillCannotRiseAboveItsHerosLevelAndARefusalFreesTheWindow) {
  server->RunCommand("herogrow 10027 3");
  server->RunCommand("grant 10:5000");
  Frame(2);
  const auto view = OpenSkills(10027);
  ASSERT_TRUE(view);
  Tap(Concat(view->node->Path(), "/main/levelUp"));
  Frame(3);
  const auto window = UIManager::Instance().FindWindow<HeroSkillUpWindow>();
  ASSERT_TRUE(window);
  // Level 3 lets the skill reach 3, and one-key stops there.
  EXPECT_EQ(window->OneKeyNeed()->level, 3);
  server->Answer<CS_SkillUpLevel>(SC_SkillUpLevel{.Success = false});
  Tap("HeroSkillUpWindow/mainRoot/body/footer/levelUp");
  Advance(1s);
  EXPECT_TRUE(Shows("The skill could not rise this time."));
  EXPECT_FALSE(window->maskObj->ActiveSelf());
  EXPECT_EQ(MainSkill(10027), 20101);
  server->Restore<CS_SkillUpLevel>();
  Tap("HeroSkillUpWindow/mainRoot/body/footer/oneKey");
  Frame(2);
  Tap("MsgWindow/ConfirmBtn");
  RunUntil([&] { return MainSkill(10027) == 20103; });
  Advance(2s);
  // Caught up with its hero: the window closes by itself, and opening it asks for the next hero level.
  EXPECT_FALSE(UIManager::Instance().FindWindow<HeroSkillUpWindow>());
  Tap(Concat(view->node->Path(), "/main/levelUp"));
  Frame(2);
  EXPECT_TRUE(Shows("Raise the hero to level 4 to train this skill further.")) << AllTexts();
}

TEST_F(HeroSkillsJourney, ABookTeachesAPassiveSkillAndTwoBooksBindIntoANewOne) {
  server->RunCommand("herogrow 10027 5 3");
  server->RunCommand(Concat("grant ", kSteadyHands, ":2,", kQuickMarch, ":1,", kWarCry, ":1"));
  Frame(2);
  const auto view = OpenSkills(10027);
  ASSERT_TRUE(view);
  EXPECT_EQ(view->HeroSkills[1]->NameTxx->Value(), "Empty slot");
  // An empty open slot leads to the books, on the learning side.
  Tap(view->HeroSkills[1]->node);
  Frame(3);
  const auto books = UIManager::Instance().FindWindow<SkillOperationWindow>();
  ASSERT_TRUE(books);
  const auto learn = books->mEquipSkillPanel;
  ASSERT_TRUE(learn->node->ActiveSelf());
  EXPECT_FALSE(books->mHeChengSkillPanel->node->ActiveSelf());
  ASSERT_EQ(learn->skillUIItemList.Count(), 3);
  // The better book first.
  EXPECT_EQ(learn->skillUIItemList[0]->skillName->Value(), "Tome of the War Cry");
  Tap("SkillOperationWindow/mainRoot/body/Row/panels/learn/learn");
  Frame(2);
  EXPECT_TRUE(Shows("Choose a skill book first."));
  Tap(learn->skillUIItemList[0]->node);
  Frame(2);
  EXPECT_TRUE(learn->skillUIItemList[0]->selectimg->Enabled());
  // The chosen book's frame leaves its name whole.
  EXPECT_FALSE(CanvasSpace::ScreenRect(learn->skillUIItemList[0]->selectimg->node)
                   .Overlaps(CanvasSpace::ScreenRect(learn->skillUIItemList[0]->skillName->node)));
  Picture("SkillOperationWindow");
  Tap("SkillOperationWindow/mainRoot/body/Row/panels/learn/learn");
  RunUntil([&] { return HeroOf(10027)->Skills()[1].skillId == 22201; });
  ASSERT_EQ(server->Received<CS_HeroLearnSkill>().size(), 1u);
  EXPECT_EQ(server->Received<CS_HeroLearnSkill>().back()->HeroId, 10027);
  Frame(2);
  EXPECT_TRUE(Shows("The hero has learnt a new skill!"));
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(kWarCry), 0);
  EXPECT_EQ(learn->heroSkillScrollPanel->skillUIItems[0]->skillName->Value(), "War Cry");
  // A book of a skill the hero knows is marked and cannot be chosen.
  server->RunCommand(Concat("grant ", kWarCry, ":1"));
  Advance(1s);
  ASSERT_EQ(UIUtils::GetItemNumByConfigId(kWarCry), 1);
  Tap("SkillOperationWindow/mainRoot/body/Row/tabs/compose");
  Tap("SkillOperationWindow/mainRoot/body/Row/tabs/learn");
  Frame(2);
  ASSERT_EQ(learn->skillUIItemList[0]->skillName->Value(), "Tome of the War Cry");
  EXPECT_TRUE(learn->skillUIItemList[0]->ShowsEquipedState());
  Tap(learn->skillUIItemList[0]->node);
  Frame(2);
  EXPECT_FALSE(learn->selectedItem);
  // A long press on a skill tells of it.
  LongPress(learn->heroSkillScrollPanel->skillUIItems[0]->node);
  Frame(2);
  const auto info = UIManager::Instance().FindWindow<SkillInfoWindow>();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->skillName->Value(), "War Cry");
  EXPECT_EQ(info->skillType->Value(), "Passive skill");
  Picture("SkillInfoWindow");
  info->OnClose();
  Frame(2);

  // Binding: the same book twice is one choice; a third choice pushes out the older one.
  Tap("SkillOperationWindow/mainRoot/body/Row/tabs/compose");
  Frame(2);
  const auto compose = books->mHeChengSkillPanel;
  ASSERT_TRUE(compose->node->ActiveSelf());
  ASSERT_EQ(compose->entries.Count(), 3);
  const auto rate = [&](int i) { return TextOf(Concat(compose->node->Path(), "/forge/Rates/Rate", i)); };
  EXPECT_EQ(rate(1), "Choose two books to see the chances.");
  // The War Cry first, as the better book; then Quick March and Steady Hands.
  Tap(compose->entries[1]->node);
  Tap(compose->entries[1]->node);
  Frame(2);
  EXPECT_TRUE(compose->selectedItemList.empty());
  Tap(compose->entries[1]->node);
  Tap(compose->entries[2]->node);
  Frame(2);
  ASSERT_EQ(compose->selectedItemList.Count(), 2);
  EXPECT_EQ(compose->selectSkillUI[0]->skillName->Value(), "Tome of the Quick March");
  EXPECT_EQ(rate(1), "");
  EXPECT_EQ(rate(2), "Chance of a book of the same grade: 80%");
  EXPECT_EQ(rate(3), "Chance of a finer book: 20%");
  Picture("SkillOperationWindowCompose");
  // A tap on a chosen book's cell puts it back.
  Tap(compose->selectSkillUI[1]->node);
  Frame(2);
  EXPECT_EQ(compose->selectedItemList.Count(), 1);
  EXPECT_EQ(rate(1), "Choose two books to see the chances.");
  Tap(compose->entries[2]->node);
  Frame(2);
  ASSERT_EQ(compose->selectedItemList.Count(), 2);
  Tap(Concat(compose->node->Path(), "/forge/compose"));
  RunUntil([&] { return !server->Received<CS_HeroSkillUp>().empty(); });
  Advance(1s);
  EXPECT_TRUE(Shows("The two books are bound into a new one!"));
  EXPECT_TRUE(compose->selectedItemList.empty());
  EXPECT_TRUE(compose->selectSkillUI_result->itemBase);
  // The binding's flourish is a moment's: it leaves the new book's icon and name to be read.
  Advance(2s);
  EXPECT_FALSE(compose->SucEffct->ActiveInHierarchy()) << "the flourish still covers the new book";
  Picture("SkillOperationWindowBound");
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(kSteadyHands) + UIUtils::GetItemNumByConfigId(kQuickMarch), 2);
}

TEST_F(HeroSkillsJourney, TheBagsSkillButtonOpensBindingWithoutAHero) {
  server->RunCommand(Concat("grant ", kSteadyHands, ":1,", kWarCry, ":1"));
  Frame(2);
  GameDocument::Instance()->ItemManager->OpenBackPackWindow();
  Advance(1s);
  const auto bag = UIManager::Instance().FindWindow<BackPackWindow>();
  ASSERT_TRUE(bag);
  bag->OnItemSelected(GameDocument::Instance()->ItemManager->GetItemBaseByModelID(kWarCry)->id);
  Advance(1s);
  ASSERT_TRUE(bag->ViewSkillButton->ActiveInHierarchy());
  Tap("BackPackWindow/mainRoot/body/Row/right/panel/actions/skill");
  Frame(3);
  const auto books = UIManager::Instance().FindWindow<SkillOperationWindow>();
  ASSERT_TRUE(books);
  EXPECT_FALSE(books->leftToggles->ActiveSelf());
  EXPECT_FALSE(books->mEquipSkillPanel->node->ActiveSelf());
  ASSERT_TRUE(books->mHeChengSkillPanel->node->ActiveSelf());
  EXPECT_EQ(books->mHeChengSkillPanel->entries.Count(), 2);
  EXPECT_EQ(books->scrollView->Size().x, 512);
  Picture("SkillOperationWindowFromBag");
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The skill page's own level-up finds the items short whatever the bag holds, so it sends nothing: skills level in
// their own window. And a change to the far or near list puts the details back on the attributes.
TEST_F(HeroSkillsJourney, TheSkillPagesOwnLevelUpRefusesAndARangeListOpensOnTheAttributes) {
  const auto view = OpenTheGrownHerosSkills();
  ASSERT_TRUE(view);
  const auto window = UIManager::Instance().FindWindow<Hero2Window>();
  ASSERT_EQ(window->RightViewType, Hero2Window::RightViewEnum::Skill);
  const auto levelling = view->UpSkill();
  Frame(3);
  EXPECT_FALSE(levelling.IsPending());
  EXPECT_TRUE(Shows("You do not hold enough items."));
  EXPECT_TRUE(server->Received<CS_SkillUpLevel>().empty());

  // The details left on the skills, a range list's hero opens its details on the attributes.
  for (const std::string_view list : {"far", "near"}) {
    Tap("Hero2Window/mainRoot/header/close");
    Frame(2);
    ASSERT_TRUE(window->IsInSelectHeroView);
    Tap(Concat("Hero2Window/mainRoot/body/Row/left/lists/", list));
    Frame(2);
    Tap(Concat(kStage, "actions/details"));
    Frame(2);
    EXPECT_EQ(window->RightViewType, Hero2Window::RightViewEnum::Attri) << list;
    EXPECT_TRUE(window->HeroBaseAttributHaveHeroView->node->ActiveInHierarchy()) << list;
    Tap(Concat(kStage, "viewTabs/skills"));
    Frame(2);
  }
}

}  // namespace
}  // namespace game

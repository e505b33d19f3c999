#include <gtest/gtest.h>

#include "army/ArmyFormation.h"
#include "army/window/DrillGroundWindow.h"
#include "assets/AC_Font.h"
#include "campaign/GodsWarManager.h"
#include "campaign/chapters/WarChapterHeros.h"
#include "campaign/chapters/WarChapterInfoWindow.h"
#include "campaign/chapters/WarChapterScoreWindow.h"
#include "campaign/chapters/WarChapterWindow.h"
#include "campaign/war/WarMapWindow.h"
#include "config/campaign/GodsWar.h"
#include "config/guide/Guide.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Node.h"
#include "engine/text/Text.h"
#include "guide/controller/GuideController.h"
#include "guide/events/GlobalEventDispatcher.h"
#include "guide/overlay/GuideOverlay.h"
#include "items/ItemManager.h"
#include "items/model/BackPack.h"
#include "items/model/ItemBase.h"
#include "items/window/BackPackWindow.h"
#include "items/window/ItemDetailWindow.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/app/Session.h"
#include "protocol/army/Armies.h"
#include "protocol/campaign/GodsWar.h"
#include "protocol/campaign/GodsWarRecords.h"
#include "protocol/player/Player.h"
#include "sandbox/GameServer.h"
#include "support/journey/LineDrop.h"
#include "support/journey/SandboxClientTest.h"
#include "tests/campaign/CampaignSteps.h"
#include "ui/framework/BuyTimesWindow.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/helpers/Navigation.h"
#include "ui/helpers/QuickOpen.h"
#include "ui/items/ItemsGainWindow.h"
#include "ui/localisation/LanguageHandler.h"
#include "ui/tips/TipsMsg.h"
#include "ui/widgets/ButtonEffect.h"
#include "ui/widgets/ModelContainers.h"
#include "ui/widgets/UISelectGroup.h"

namespace game {
namespace {

// The size of the campaign windows' small print, as the theme's "small" style gives it.
constexpr float kSmallPrint = 18;
// The swordsmen that the lord holds from the start, as the picker offers them.
constexpr int32_t kSwordsmen = 1001;

class ChapterJourney : public CampaignSteps<test::SignedInOverCityTest> {
 protected:
  static GodsWarManager& War() { return *GameDocument::Instance()->GodsWarManager; }

  // The way the quests and the tutorial open the campaign: a jump that names the window and an instance.
  Ref<WarChapterWindow> OpenChapters(std::string instance) {
    UIUtils::QuestsQuickOpen({"1", "WarChapterWindow", std::move(instance)});
    Frame(4);
    return UIManager::Instance().FindWindow<WarChapterWindow>();
  }

  static Ref<WarChapterCampItem> Camp(const Ref<WarChapterWindow>& list, int32_t chapter, int32_t id) {
    for (const auto& camp : list->items.Get(chapter)->CampItems()) {
      if (camp->define && camp->define->Id == id) return camp;
    }
    return {};
  }

  Ref<WarChapterInfoWindow> OpenInstance(int32_t id) {
    const auto list = OpenChapters(std::to_string(id));
    EXPECT_TRUE(list);
    if (!list) return {};
    Tap(Camp(list, 1, id)->data.btn->node);
    Frame(3);
    return UIManager::Instance().FindWindow<WarChapterInfoWindow>();
  }

  static std::string Plain(const Ref<engine::Text>& text) { return text->PlainText(); }

  // The name plates of the heroes on a stage keep apart inside its picture, as the stage's camera sees them, and are
  // tall enough there, and their letters large enough (in the window's units, as its own texts' font sizes are), to
  // be read.
  static void ExpectPlatesApart(const Ref<WarChapterHeros>& stage, const Ref<engine::Node>& picture,
                                float tallAtLeast = 12, float lettersAtLeast = 0) {
    const Ref<engine::Camera> camera = stage->node->FindDeep("stageCamera")->Get<engine::Camera>();
    List<Rect> plates;
    List<float> letters;
    for (const Ref<engine::Node>& model : stage->heroMods) {
      // Written in the font of the game's Chinese texts.
      const Ref<FontConfig> fonts = AC_Font::GetAsset<FontConfig>(AC_Font::Items::FontConfig, {}, true);
      ASSERT_TRUE(fonts && fonts->FontCn);
      EXPECT_EQ(model->FindDeep("tag")->Get<engine::TextMesh>()->font.Get(), fonts->FontCn.Get());
      const Ref<engine::SpriteRenderer> plate = model->FindDeep("bgSprite")->Get<engine::SpriteRenderer>();
      const Rect local = plate->LocalBounds();
      Vec2 low{1e9f}, high{-1e9f};
      for (const Vec2& corner :
           {local.Min(), local.Max(), Vec2{local.x, local.Max().y}, Vec2{local.Max().x, local.y}}) {
        const Vec3 seen = camera->WorldToViewportPoint(plate->node->ToWorld(Vec3{corner, 0}));
        low = glm::min(low, Vec2{seen});
        high = glm::max(high, Vec2{seen});
      }
      plates.push_back(Rect::FromMinMax(low, high));
      // The letters' size as the picture shows them: one em of the tag's font, at 13 points a unit of its node.
      const Ref<engine::TextMesh> tag = model->FindDeep("tag")->Get<engine::TextMesh>();
      const float em = tag->fontSize * tag->characterSize / 13;
      const float foot = camera->WorldToViewportPoint(tag->node->ToWorld({0, 0, 0})).y;
      const float top = camera->WorldToViewportPoint(tag->node->ToWorld({0, em, 0})).y;
      letters.push_back((top - foot) * picture->Size().y);
    }
    const float tall = picture->Size().y;  // in the window's units
    for (int i = 0; i < plates.Count(); ++i) {
      EXPECT_GE(plates[i].height * tall, tallAtLeast) << "plate " << i << " is " << plates[i].height * tall;
      EXPECT_GE(letters[i], lettersAtLeast) << "the letters of tag " << i << " are " << letters[i];
      EXPECT_GE(plates[i].x, 0) << i;
      EXPECT_LE(plates[i].Max().x, 1) << i;
      for (int j = i + 1; j < plates.Count(); ++j) EXPECT_FALSE(plates[i].Overlaps(plates[j])) << i << " and " << j;
    }
  }

  static Ptr<ArmyFormation> Army(List<Ptr<GroupInfo>> groups) {
    return New<ArmyFormation>(New<ArmyInfoOne>(ArmyInfoOne{.TeamId = 1, .ArmyInfo = std::move(groups)}));
  }
};

// The list slides in from the side as it opens, its linked instance's chapter unfolding: the finger put on the instance
// stays on it frame by frame as it moves into place, and a tap on the instance opens it.
TEST_F(ChapterJourney, TheFingerOnTheLinkedInstanceFollowsItAsTheListSlidesIntoPlace) {
  server->RunCommand("campaign 101 2 1");
  Frame(2);
  UIUtils::QuestsQuickOpen({"1", "WarChapterWindow", "102"});
  const Ref<HandPointShow> hand = UICanvasRoot::Instance()->HandPointShow;
  const auto finger = [&] {
    const Ref<Node> finger = hand->mask->handObj;
    return CanvasSpace::LocalToScreen(finger->Parent(), Vec2(finger->LocalPosition()));
  };
  constexpr int kSlideFrames = 16;
  constexpr float kSlideFrom = 360;
  Ref<WarChapterCampItem> camp;
  std::optional<Vec2> firstSeen;
  Ref<Node> chapters;
  Vec3 home{0};
  for (int frame = 0; frame < kSlideFrames + 6; ++frame) {
    if (const Ref<WarChapterWindow> list = UIManager::Instance().FindWindow<WarChapterWindow>(); list && !chapters) {
      chapters = list->itemGrid->node;
      home = chapters->LocalPosition();
    }
    const float left = std::max(0.f, 1.f - static_cast<float>(frame) / kSlideFrames);
    if (chapters) chapters->SetLocalPosition(home + Vec3(kSlideFrom * left * left, 0, 0));
    Frame(1);
    const Ref<WarChapterWindow> list = UIManager::Instance().FindWindow<WarChapterWindow>();
    if (!list || !hand->node->ActiveSelf()) {
      ASSERT_LT(frame, 4) << "the finger is put on the instance as the list opens";
      continue;
    }
    camp = Camp(list, 1, 102);
    ASSERT_TRUE(camp);
    const Rect entry = CanvasSpace::ScreenRect(camp->node);
    if (!firstSeen) firstSeen = entry.Center();
    ASSERT_TRUE(entry.Contains(finger()))
        << "frame " << frame << ": the finger at " << finger().x << "," << finger().y << ", the instance at " << entry.x
        << "," << entry.y << " " << entry.width << "x" << entry.height;
  }
  ASSERT_TRUE(camp);
  ASSERT_GT(glm::distance(*firstSeen, CanvasSpace::ScreenRect(camp->node).Center()), 40.f) << "the instance moved";
  Picture("WarChapterWindowFinger");
  Tap(camp->data.btn->node);
  Frame(4);
  EXPECT_FALSE(hand->node->ActiveSelf());
  EXPECT_TRUE(UIManager::Instance().FindWindow<WarChapterInfoWindow>());
}

TEST_F(ChapterJourney, TheListShowsLocksStarsAndAttemptsAndPointsAtTheLinkedInstance) {
  server->RunCommand("campaign 101 2 1");
  Frame(2);
  const auto list = OpenChapters("102");
  ASSERT_TRUE(list);
  EXPECT_FALSE(server->Received<CS_GodsWarJindu>().empty());
  ASSERT_EQ(list->items.Count(), 2);
  // The linked instance is open: it becomes current, its chapter unfolds, and the hand is used up.
  EXPECT_EQ(War().CurrentChapterId(), 102);
  EXPECT_TRUE(list->items.Get(1)->data.toggle->IsOn());
  EXPECT_TRUE(list->items.Get(1)->data.expandItem->ActiveInHierarchy());
  EXPECT_FALSE(War().ShowChapterHand);
  EXPECT_TRUE(list->items.Get(1)->isActive);
  EXPECT_FALSE(list->items.Get(2)->isActive);
  EXPECT_TRUE(list->items.Get(2)->data.lockObj->ActiveInHierarchy());

  const auto won = Camp(list, 1, 101);
  EXPECT_EQ(won->data.lvGrid->ItemUsed.Count(), 2);
  EXPECT_TRUE(won->data.scoreBg->ActiveInHierarchy());
  EXPECT_EQ(won->data.count->PlainText(), "1/3");
  const auto fresh = Camp(list, 1, 102);
  EXPECT_EQ(fresh->data.countGrid->ItemUsed.Count(), 3);
  EXPECT_EQ(fresh->data.count->PlainText(), "3/3");
  EXPECT_FALSE(fresh->data.scoreBg->ActiveInHierarchy());
  // What needs an instance not yet won is grey and takes no press; like every entry it still tells its attempts.
  EXPECT_FALSE(CanTap(Camp(list, 1, 103)->data.btn->node));
  EXPECT_TRUE(Camp(list, 1, 103)->data.countObj->ActiveInHierarchy());
  EXPECT_TRUE(fresh->data.countObj->ActiveInHierarchy());
  // The header tells how many draughts an entry can draw on, and follows the bag.
  EXPECT_EQ(list->energyNum->PlainText(), std::to_string(UIUtils::GetItemNumByConfigId(5001003)));
  // The tutorial points at the first open instance not yet won.
  EXPECT_EQ(UIUtils::GetWarChapterItem(), fresh->node);
  Picture("WarChapterWindow");
  server->RunCommand("grant 5001003:2");
  Frame(2);
  EXPECT_EQ(list->energyNum->PlainText(), std::to_string(UIUtils::GetItemNumByConfigId(5001003)));
  EXPECT_GE(UIUtils::GetItemNumByConfigId(5001003), 2);

  Tap(list->items.Get(2)->data.lockBtn->node);
  Frame(2);
  EXPECT_TRUE(Shows("Clear the previous chapter to open this one."));
  EXPECT_FALSE(list->items.Get(2)->data.expandItem->ActiveInHierarchy());

  // A locked link selects the newest open instance instead; without an answer the list stays as it was.
  UIManager::Instance().FinishAllWindow();
  Frame(2);
  server->Withhold<CS_GodsWarJindu>();
  const auto again = OpenChapters("201");
  ASSERT_TRUE(again);
  EXPECT_EQ(War().CurrentChapterId(), 102);
  EXPECT_TRUE(again->items.empty());
  EXPECT_FALSE(UIUtils::GetWarChapterItem());
}

// A list left empty by an unanswered question is read again when the line comes back, and then shows what it shows
// opened afresh.
TEST_F(ChapterJourney, AListWhoseProgressDidNotComeReadsItAgainWhenTheLineIsBack) {
  server->Withhold<CS_GodsWarJindu>();
  AllowError("timeout");
  const auto list = OpenChapters("101");
  ASSERT_TRUE(list);
  Advance(15s);
  ASSERT_TRUE(list->items.empty());
  server->Restore<CS_GodsWarJindu>();
  ASSERT_NO_FATAL_FAILURE(test::DropTheLineAndBringItBack(*this, *server));
  Advance(1s);
  ASSERT_TRUE(list);
  EXPECT_FALSE(list->items.empty());
  EXPECT_TRUE(Camp(list, 1, 101));
  Picture("WarChapterWindowReadAgain");
  EXPECT_EQ(TopAgainstAfresh(), "");
}

// The tutorial's campaign step finds the camp to fight next once the list stands, and lets only it be pressed.
TEST_F(ChapterJourney, TheTutorialPointsAtTheCampToFightNext) {
  constexpr int32_t kNever = 99999, kQuickChain = 5;
  GuideController::Reset();
  GlobalEventDispatcher::Init(false);
  UseRows("GuideGroup",
          {GuideGroupDefine{
              .Id = 50101, .Step = {501011}, .Type = kQuickChain, .AndInvalid = {kNever}, .AndStop = {kNever}}});
  UseRows("GuideStep",
          {GuideStepDefine{
              .Id = 501011, .Desc = "the next camp", .Type = 31, .Event = 1, .Mask = 2, .ShapeType = 2, .Radius = 60}});
  server->RunCommand("campaign 101 2 1");
  Frame(2);
  GuideController::Instance()->StartGuideByType(kQuickChain);
  const auto list = OpenChapters("101");
  ASSERT_TRUE(list);
  const auto overlay = UICanvasRoot::Instance()->GuideView;
  ASSERT_TRUE(RunUntil([&] { return overlay->mask->node->ActiveSelf(); }));
  const auto next = Camp(list, 1, 102);
  // The event layer lies over the list: a press beside the camp reaches nothing, one on it is passed on.
  Tap(CenterOf(Camp(list, 1, 101)->data.btn->node));
  Frame(3);
  EXPECT_FALSE(UIManager::Instance().FindWindow<WarChapterInfoWindow>());
  Tap(CenterOf(next->data.btn->node));
  Frame(4);
  EXPECT_TRUE(UIManager::Instance().FindWindow<WarChapterInfoWindow>());
  EXPECT_FALSE(overlay->mask->node->ActiveSelf());
  GuideController::Reset();
}

// A lord holding energy draughts finds the campaign from the bag: holding the draught shows where more are won.
TEST_F(ChapterJourney, TheEnergyDraughtLeadsIntoTheCampaign) {
  server->RunCommand("grant 5001003:2");
  Frame(2);
  GameDocument::Instance()->ItemManager->OpenBackPackWindow();  // what the city's bag button does
  Advance(1s);
  const auto bag = UIManager::Instance().FindWindow<BackPackWindow>();
  ASSERT_TRUE(bag);
  FollowTheDraughtFromTheBag(bag);
  if (this->HasFatalFailure()) return;
  EXPECT_FALSE(UIManager::Instance().FindWindow<ItemDetailWindow>());
  const auto list = UIManager::Instance().FindWindow<WarChapterWindow>();
  ASSERT_TRUE(list);
  EXPECT_EQ(War().CurrentChapterId(), 101);  // no link: the newest open instance
  EXPECT_TRUE(list->items.Get(1)->data.toggle->IsOn());

  // The instance opens over the campaign's map, which stays behind it; the bag it was reached from stays covered.
  Tap(Camp(list, 1, 101)->data.btn->node);
  ASSERT_TRUE(RunUntil([] { return static_cast<bool>(UIManager::Instance().FindWindow<WarChapterInfoWindow>()); }, 5s));
  Advance(1s);
  EXPECT_TRUE(list->node->ActiveInHierarchy());
  Picture("WarChapterInfoWindowOverTheCampaign");
}

TEST_F(ChapterJourney, AnInstanceShowsWhatItAsksAndPaysAndFightsThroughThePicker) {
  const auto info = OpenInstance(101);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->title->PlainText(), "The Border Fords");
  EXPECT_EQ(Plain(info->allowTimes), "3/3");
  EXPECT_TRUE(info->scoreText->node->ActiveInHierarchy());
  EXPECT_FALSE(info->quickFight->ActiveInHierarchy());
  EXPECT_FALSE(info->EnableToFight());  // no energy yet
  ASSERT_EQ(info->rewardCount->ItemUsed.Count(), 3);
  // The instance's two enemy commanders stand on the first two even points.
  ASSERT_TRUE(RunUntil([&] { return info->heros->heroMods.Count() == 2; }, 5s));
  EXPECT_EQ(info->heros->heroMods[0]->Parent(), info->heros->GetEvenHeroPoses()[0]);
  // As in the result, the tags are 15 units tall at least: at 12 they were a blur at 4:3. Their letters are as large
  // as the window's small print: the plates alone grew at 15 while the names stayed about 7 pixels tall at 4:3.
  ExpectPlatesApart(info->heros, info->heroPicture->node, 15, static_cast<float>(info->winCondition->FontSize()));
  EXPECT_EQ(CutTexts("WarChapterInfoWindow"), std::vector<std::string>{});
  // Never won: only the first clear's rewards, each with its mark.
  EXPECT_TRUE(info->rewardCount->ItemUsed[0]->FindDeep("first")->ActiveInHierarchy());
  EXPECT_FALSE(info->rewardCount->ItemUsed[0]->FindDeep("certain")->ActiveInHierarchy());
  Picture("WarChapterInfoWindow");

  server->RunCommand("grant 5001003:4");
  Frame(3);
  EXPECT_TRUE(info->EnableToFight());
  Tap(info->fightGroup->currentItem->node);
  Frame(3);
  ASSERT_TRUE(UIManager::Instance().FindWindow<DrillGroundWindow>());

  // A chosen army without soldiers, or none at all, sends nothing; a refused join says so.
  Await(info->ArmySubmit(Army({New<GroupInfo>(GroupInfo{.HeroId = 10027, .SoldId = kSwordsmen, .SoldNum = 50}),
                               New<GroupInfo>(GroupInfo{.HeroId = 10054, .SoldId = kSwordsmen, .SoldNum = 0})})));
  Frame(2);
  EXPECT_TRUE(Shows("Every chosen army needs soldiers."));
  Await(info->ArmySubmit(Army({})));
  Advance(2s);
  EXPECT_TRUE(Shows("Choose at least one army."));
  EXPECT_TRUE(server->Received<CS_GodsWarJoin>().empty());
  server->Refuse<CS_GodsWarJoin>();
  Await(info->ArmySubmit(Army({New<GroupInfo>(GroupInfo{.HeroId = 10027, .SoldId = kSwordsmen, .SoldNum = 50})})));
  ASSERT_EQ(server->Received<CS_GodsWarJoin>().size(), 1u);
  EXPECT_EQ(server->Received<CS_GodsWarJoin>()[0]->InsId, 101);
  EXPECT_EQ(server->Received<CS_GodsWarJoin>()[0]->Teams[0]->SoldNum, 50);
  EXPECT_TRUE(RunUntil([&] { return Shows("The armies could not march into the campaign."); }, 6s));

  // Accepted, the war's own window takes over from the campaign's, which stays hidden below it to come back to.
  server->Restore<CS_GodsWarJoin>();
  const Ref<WindowBase> below = UIManager::Instance().ReturnPeekWin();
  ASSERT_TRUE(below);
  Await(info->ArmySubmit(Army({New<GroupInfo>(GroupInfo{.HeroId = 10027, .SoldId = kSwordsmen, .SoldNum = 50})})));
  EXPECT_TRUE(RunUntil([&] { return static_cast<bool>(UIManager::Instance().FindWindow<WarMapWindow>()); }, 5s));
  EXPECT_EQ(War().ChapterId, 101);
  EXPECT_EQ(UIManager::Instance().FindWindow(below->WinName()), below);
  EXPECT_FALSE(below->node->ActiveSelf());
}

// Leaving a war spends its attempt, as the question before it says, and the stage shows the attempts left when it
// comes back from under the war.
TEST_F(ChapterJourney, AWarLeftAtOnceHasSpentTheAttemptThatTheStageShows) {
  const auto info = OpenInstance(101);
  ASSERT_TRUE(info);
  server->RunCommand("grant 5001003:2");
  Frame(3);
  EXPECT_EQ(Plain(info->allowTimes), "3/3");
  Await(info->ArmySubmit(Army({New<GroupInfo>(GroupInfo{.HeroId = 10027, .SoldId = kSwordsmen, .SoldNum = 50})})));
  const auto map = [] { return UIManager::Instance().FindWindow<WarMapWindow>(); };
  ASSERT_TRUE(RunUntil([&] { return map() && !map()->loadImage->ActiveSelf(); }, 10s));
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(5001003), 1);
  // Past the banner of the first round and the first visit's picture tutorial.
  Advance(3s);
  for (int page = 0; page < 10 && IsShown("PPTTutorialWindow"); ++page) {
    Tap(IsShown("PPTTutorialWindow/next") ? "PPTTutorialWindow/next" : "PPTTutorialWindow/mainRoot/header/close");
    Frame(3);
  }

  Tap(map()->node->FindDeep("close"));
  ASSERT_TRUE(RunUntil([&] { return IsShown("MsgWindow/ConfirmBtn"); }, 3s));
  EXPECT_TRUE(Shows("Leave this battle? The attempt is spent."));
  Tap("MsgWindow/ConfirmBtn");
  ASSERT_TRUE(RunUntil([&] { return !map() && info->node->ActiveInHierarchy(); }, 5s));
  Frame(3);
  EXPECT_EQ(Plain(info->allowTimes), "2/3");
  Picture("WarChapterInfoWindowAfterAWarLeft");
}

// An instance above the lord's level names the level it needs and opens no army picker.
TEST_F(ChapterJourney, AnInstanceAboveTheLordsLevelIsRefusedBeforeThePicker) {
  server->RunCommand("campaign 101 1 3");
  server->RunCommand("grant 5001003:4");
  const auto info = OpenInstance(102);
  ASSERT_TRUE(info);
  ASSERT_LT(GameDocument::Instance()->PlayerManager->mPlayerData->PlayerLevel, 2);
  Tap(info->fightGroup->currentItem->node);
  Frame(3);
  EXPECT_TRUE(Shows("Reach lord level 2 to enter.")) << AllTexts();
  EXPECT_FALSE(UIManager::Instance().FindWindow<DrillGroundWindow>());
}

TEST_F(ChapterJourney, APerfectInstanceIsSweptAndItsAttemptsAreBought) {
  server->RunCommand("grant 5001003:4,10:500");
  server->RunCommand("campaign 101 3 1");
  Frame(2);
  const auto info = OpenInstance(101);
  ASSERT_TRUE(info);
  ASSERT_TRUE(info->quickFight->ActiveInHierarchy());
  EXPECT_TRUE(info->EnableToQuickFight());
  // Won before: the certain rewards, then those that may come.
  EXPECT_TRUE(info->rewardCount->ItemUsed[0]->FindDeep("certain")->ActiveInHierarchy());
  EXPECT_TRUE(info->rewardCount->ItemUsed.back()->FindDeep("chance")->ActiveInHierarchy());
  Picture("WarChapterInfoWindowPerfect");

  Tap(info->quickFightGroup->currentItem->node);
  Frame(4);
  ASSERT_EQ(server->Received<CS_GodsWarClear>().size(), 1u);
  EXPECT_EQ(server->Received<CS_GodsWarClear>()[0]->Num, 1);
  ASSERT_TRUE(UIManager::Instance().FindWindow<ItemsGainWindow>());
  // The pushed progress refreshes the open window: no attempt left, so buying one opens.
  EXPECT_EQ(Plain(info->allowTimes), "0/3");
  EXPECT_FALSE(info->EnableToQuickFight());
  UIManager::Instance().FindWindow<ItemsGainWindow>()->FinishWindow();
  Frame(3);
  Tap(info->quickFightGroup->currentItem->node);
  Frame(2);
  EXPECT_TRUE(Shows("No attempts left today."));
  EXPECT_EQ(server->Received<CS_GodsWarClear>().size(), 1u);

  Tap(info->addTimesBtn->node);
  Frame(3);
  const auto buy = UIManager::Instance().FindWindow<BuyTimesWindow>();
  ASSERT_TRUE(buy);
  // The count is what the player holds over what one attempt costs, and its label says so.
  EXPECT_TRUE(Shows("Held / price of one attempt"));
  Picture("BuyTimesWindow");
  Tap(buy->data.buyBtn->node);
  Frame(4);
  ASSERT_EQ(server->Received<CS_GodsWarBuy>().size(), 1u);
  EXPECT_EQ(server->Received<CS_GodsWarBuy>()[0]->InsId, 101);
  EXPECT_EQ(Plain(info->allowTimes), "1/3");

  // A sweep that brings nothing says so.
  Advance(2s);
  if (const auto still = UIManager::Instance().FindWindow<BuyTimesWindow>()) still->FinishWindow();
  Frame(2);
  server->Answer<CS_GodsWarClear>(SC_GodsWarClear{});
  Tap(info->quickFightGroup->currentItem->node);
  Advance(1s);
  EXPECT_EQ(server->Received<CS_GodsWarClear>().size(), 2u);
  EXPECT_TRUE(Shows("The sweep brought nothing this time."));
}

// An instance of five enemy armies names its five commanders in two rows of tags, each as large as the window's small
// print: side by side, five tags were 9.5 units at most, half of it.
TEST_F(ChapterJourney, AnInstanceOfFiveEnemiesNamesEachOfThemReadably) {
  const auto info = OpenInstance(101);
  ASSERT_TRUE(info);
  ASSERT_TRUE(RunUntil([&] { return info->heros->heroMods.Count() == 2; }, 5s));
  info->ShowData(202);
  ASSERT_TRUE(RunUntil([&] { return info->heros->heroMods.Count() == 5; }, 5s));
  Advance(1s);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(info->heros->heroMods[i]->Parent(), info->heros->HeroPoses[i]) << i;
  ExpectPlatesApart(info->heros, info->heroPicture->node, 15, static_cast<float>(info->winCondition->FontSize()));
  EXPECT_EQ(CutTexts("WarChapterInfoWindow"), std::vector<std::string>{});
  Picture("WarChapterInfoWindow5");
}

TEST_F(ChapterJourney, TheResultShowsItsMarksHeroesAndRewardsAndLeadsOn) {
  const auto score = UIManager::Instance().OpenWindowReturnWin<WarChapterScoreWindow>(kPopUp);
  ASSERT_TRUE(score);
  Await(score->ShowData(New<SC_GodsWarEnd>(SC_GodsWarEnd{
      .InsId = 101,
      .Score = 2,
      .IsSucc = 1,
      .Heros = {10027, 10054, 10072},
      .Items = {New<GodsWarKV>(GodsWarKV{.Key = 13, .Val = 500}), New<GodsWarKV>(GodsWarKV{.Key = 10, .Val = 20})}})));
  Advance(1s);
  EXPECT_TRUE(score->victoryObjs[0]->ActiveInHierarchy());
  EXPECT_FALSE(score->failedObjs[0]->ActiveInHierarchy());
  EXPECT_TRUE(score->sObjs[1]->ActiveInHierarchy());
  EXPECT_FALSE(score->sObjs[2]->ActiveInHierarchy());
  EXPECT_EQ(score->_pool->InUsingSet().size(), 2u);
  EXPECT_TRUE(score->rewardBox->ActiveSelf());
  // Three heroes stand on the first three points, the banner has popped in.
  ASSERT_EQ(score->HerosShow->heroMods.Count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(score->HerosShow->heroMods[i]->Parent(), score->HerosShow->HeroPoses[i]);
  // The result's picture is larger: at 12 units its names were a blur at 20:9. The camera frames the three that stand
  // there, rider and lance too, where it showed the whole arc and their names at under 10 units.
  ExpectPlatesApart(score->HerosShow, score->heroPicture->node, 15, 12.5f);
  EXPECT_NEAR(score->VicAndFailObj->LocalScale().x, 1, 1e-4);
  // The window stands inside the screen with its frame and close button: it was taller than the screen.
  const Rect frame = CanvasSpace::ScreenRect(Find("WarChapterScoreWindow/mainRoot"));
  EXPECT_TRUE(frame.y >= 0 && frame.Max().y <= static_cast<float>(Screen::Height()))
      << frame.y << ".." << frame.Max().y;
  Picture("WarChapterScoreWindow");
  // Five in their arc, four on the even points and one alone keep their plates apart and inside the picture, and every
  // name reads at the window's small print at least. A lone hero is framed as closely as two; four or five stand in a
  // row as wide as the picture, their tags in two rows.
  for (const List<int32_t>& heroes : {List<int32_t>{10027, 10054, 10072, 10086, 10003},
                                      List<int32_t>{10027, 10054, 10072, 10086}, List<int32_t>{10054}}) {
    Await(score->ShowData(New<SC_GodsWarEnd>(SC_GodsWarEnd{.InsId = 101, .Score = 3, .IsSucc = 1, .Heros = heroes})));
    Advance(1s);
    ASSERT_EQ(score->HerosShow->heroMods.Count(), heroes.Count());
    EXPECT_FALSE(score->rewardBox->ActiveSelf());  // nothing paid, no empty box
    ExpectPlatesApart(score->HerosShow, score->heroPicture->node, 15, kSmallPrint);
    Picture(fmt::format("WarChapterScoreWindow{}", heroes.Count()));
  }

  // A defeat of two: the even points, no rewards kept from before; six heroes change nothing and still finish.
  Await(score->ShowData(
      New<SC_GodsWarEnd>(SC_GodsWarEnd{.InsId = 101, .Score = 0, .IsSucc = 0, .Heros = {10027, 10054}})));
  EXPECT_FALSE(score->victoryObjs[0]->ActiveInHierarchy());
  EXPECT_TRUE(score->failedObjs[0]->ActiveInHierarchy());
  EXPECT_FALSE(score->sObjs[0]->ActiveInHierarchy());
  EXPECT_TRUE(score->_pool->InUsingSet().empty());
  EXPECT_FALSE(score->rewardBox->ActiveSelf());
  ASSERT_EQ(score->HerosShow->heroMods.Count(), 2);
  EXPECT_EQ(score->HerosShow->heroMods[1]->Parent(), score->HerosShow->GetEvenHeroPoses()[1]);
  Picture("WarChapterScoreWindowDefeat");
  // The war map holds item tips back; the result lets them through again even when its heroes cannot be posed.
  UIUtils::PauseItemTips(true);
  ASSERT_FALSE(UICanvasRoot::Instance()->TipsItemMsg->CanAccept());
  ExpectError("输入的英雄超过5个");
  Await(score->ShowData(
      New<SC_GodsWarEnd>(SC_GodsWarEnd{.IsSucc = 1, .Heros = {10027, 10054, 10072, 10027, 10054, 10072}})));
  EXPECT_EQ(score->HerosShow->heroMods.Count(), 2);
  EXPECT_TRUE(UICanvasRoot::Instance()->TipsItemMsg->CanAccept());

  Tap(score->node->FindDeep("goto2"));
  Frame(4);
  EXPECT_FALSE(UIManager::Instance().FindWindow<WarChapterScoreWindow>());
  EXPECT_TRUE(UIManager::Instance().FindWindow<DrillGroundWindow>());
}

}  // namespace
}  // namespace game

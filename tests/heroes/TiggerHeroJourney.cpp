#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <regex>

#include "city/hud/MainCityWindow.h"
#include "common/text/Strings.h"
#include "common/time/DateTime.h"
#include "engine/scene/Node.h"
#include "engine/text/Text.h"
#include "heroes/recruit/RollTigerWindow.h"
#include "heroes/recruit/TiggerHeroManager.h"
#include "heroes/recruit/TiggerHeroRankWindow.h"
#include "heroes/recruit/TiggerHeroWindow.h"
#include "network/SendMessageExtension.h"
#include "protocol/app/Session.h"
#include "protocol/heroes/Recruiting.h"
#include "protocol/player/Player.h"
#include "sandbox/core/Player.h"
#include "support/journey/GameClientTest.h"
#include "support/journey/WordsOnScreen.h"
#include "tests/city/CityJourney.h"
#include "ui/framework/UIManager.h"
#include "ui/widgets/ToggleList.h"

namespace game {
namespace {

constexpr int kRecruitRow = 0, kLevelRow = 1;
constexpr int kRowOpen = 1, kRowClaimable = 2, kRowClaimed = 4, kRowLater = 16;

class TiggerHeroJourney : public CityJourney {
 protected:
  ~TiggerHeroJourney() override { UIManager::Instance().FinishAllWindow(); }

  void SetUp() override {
    LogIn();
    EnterCity();
  }

  Ref<TiggerHeroWindow> OpenStages() {
    Tap("MainCityWindow/Paid/tigger/button/icon");
    Advance(1s);
    return UIManager::Instance().FindWindow<TiggerHeroWindow>();
  }

  // The recruit row's progress as read, without its colour.
  static std::string Progress(const Ref<TiggerHeroWindow>& window) {
    return std::regex_replace(Row(window, kRecruitRow)->data.num->Value(), std::regex("<[^>]*>"), "");
  }

  static Ref<TiggerHeroItem> Row(const Ref<TiggerHeroWindow>& window, int index) {
    return window->data.questGrid->ItemUsed[index]->Get<TiggerHeroItem>();
  }
};

TEST_F(TiggerHeroJourney, TheCityButtonOpensTheStageWhoseTargetsAndRewardAreClaimed) {
  const auto city = UIManager::Instance().FindWindow<MainCityWindow>();
  ASSERT_TRUE(city);
  const auto button = city->TiggerHeroCityBtn;
  ASSERT_TRUE(button->btnData);
  EXPECT_TRUE(button->btn->ActiveSelf());
  EXPECT_EQ(button->nameTxt->Value(), "Border Oath");
  EXPECT_TRUE(button->redPoint->ActiveSelf()) << "until the stage was opened once";
  EXPECT_FALSE(button->countDown->Value().empty());
  // The count-down reads on the icon, clear of the caption below it, whose words it would otherwise sit on.
  Frame(2);
  const std::optional<Rect> time = test::WordsOnScreen(button->countDown), name = test::WordsOnScreen(button->nameTxt);
  ASSERT_TRUE(time && name);
  const Rect icon = CanvasSpace::ScreenRect(button->countDown->node->Parent());
  // The screen's y grows upwards.
  EXPECT_GE(time->y - name->Max().y, icon.height / 16)
      << "the count-down ends at " << time->y << ", the caption starts at " << name->Max().y;
  EXPECT_TRUE(test::Within(*time, icon, 0)) << time->y << " below the icon's " << icon.y;
  Picture("MainCityWindowWithTiggerHero");

  auto window = OpenStages();
  ASSERT_TRUE(window);
  ASSERT_EQ(window->Stages().size(), 3u);
  EXPECT_EQ(window->data.chapterName->Value(), "Border Oath");
  EXPECT_TRUE(window->data.inStageTime->ActiveSelf());
  EXPECT_EQ(window->data.questCount->Value(), "(0/3)");
  EXPECT_EQ(Row(window, kRecruitRow)->Mask(), kRowOpen);
  EXPECT_TRUE(Row(window, kRecruitRow)->data.goBtn->ActiveSelf()) << "its target leads to the tavern";
  EXPECT_FALSE(Row(window, kLevelRow)->data.goBtn->ActiveSelf());
  EXPECT_EQ(
      std::ranges::count_if(window->data.rewardGrid->ItemUsed, [](const auto& cell) { return cell->ActiveSelf(); }), 2);
  Picture("TiggerHeroWindow");

  // A met target is claimed, and the refreshed panel shows it claimed; a refused claim only tips. The window is
  // opened again to see the new level: it asks for the panel each time.
  server->CurrentPlayer().Data().PlayerLevel = 3;
  Tap("TiggerHeroWindow/mainRoot/header/close");
  Frame(2);
  EXPECT_FALSE(button->redPoint->ActiveSelf()) << "the stage was opened once";
  window = OpenStages();
  ASSERT_TRUE(window);
  ASSERT_EQ(Row(window, kLevelRow)->Mask(), kRowClaimable);
  server->Refuse<CS_TiggerHeroConReward>();
  Tap(Row(window, kLevelRow)->data.recieveBtn);
  Advance(1s);
  EXPECT_TRUE(Shows("The reward could not be claimed. Please try again."));
  server->Restore<CS_TiggerHeroConReward>();
  const int64_t writs = server->CurrentPlayer().Count(150);
  Tap(Row(window, kLevelRow)->data.recieveBtn);
  Advance(1s);
  EXPECT_EQ(server->CurrentPlayer().Count(150), writs + 2);
  EXPECT_EQ(Row(window, kLevelRow)->Mask(), kRowClaimed);
  EXPECT_EQ(window->data.questCount->Value(), "(1/3)");

  // A later stage is locked, and its rows say so.
  Tap(window->Stages()[1]->node);
  Frame(2);
  EXPECT_TRUE(window->data.lockTime->ActiveSelf());
  EXPECT_EQ(window->data.lockTime->GetInChildren<engine::Text>(true)->Value(), "Opens after Border Oath");
  EXPECT_EQ(Row(window, 0)->Mask(), kRowLater);
  EXPECT_EQ(Row(window, 0)->data.num->Value(), "");
  EXPECT_EQ(window->data.timeTxt->Value(), "") << "a stage to come has no period yet";
  Advance(2s);  // the claimed reward's tip fades first
  Picture("TiggerHeroWindowLocked");

  // With every target met, everything is claimed at once and the stage closes.
  Tap(window->Stages()[0]->node);
  Frame(2);
  for (int i = 0; i < 5; ++i) server->RunCommand("grant 150:10");
  for (const int hero : {10003, 10011, 10019, 10035, 10041, 10048, 10063, 10079}) {
    server->RunCommand(Concat("hero ", hero));
  }
  EXPECT_EQ(Progress(window), "0/5");
  // The muster's five count; after it, the tavern's cards open, and ten draws of heroes the role has already bring
  // shards and recruit no one.
  ServerConnector::SendToGameSvr(CS_TiggerHeroRoll{});
  Advance(1s);
  ServerConnector::SendToGameSvr(CS_GetAllTiggerHero{});
  Advance(2s);
  ServerConnector::SendToGameSvr(CS_RollCard{.Type = 1, .Ten = 1});
  Advance(2s);
  Tap("TiggerHeroWindow/mainRoot/header/close");
  Frame(2);
  window = OpenStages();
  ASSERT_TRUE(window);
  EXPECT_EQ(window->data.questCount->Value(), "(3/3)");
  const int64_t gold = server->CurrentPlayer().Count(10);
  Tap("TiggerHeroWindow/mainRoot/body/body/stage/foot/claim/ready/all");
  Advance(1s);
  EXPECT_EQ(server->Received<CS_TiggerHeroReward>().size(), 1u);
  EXPECT_FALSE(IsShown("TiggerHeroWindow"));
  EXPECT_EQ(server->CurrentPlayer().Count(10), gold + 200);
  EXPECT_EQ(button->nameTxt->Value(), "Marsh Pact") << "the pushed button names the next stage";

  // The next stages ask as much, and are met already: each pays once. The last has no stage after it, and a second
  // claim of it is refused with nothing paid.
  sandbox::Player& me = server->CurrentPlayer();
  for (const auto& [stage, pay] : {std::pair{2, 400}, {3, 600}}) {
    const int64_t before = me.Count(10), tokens = me.Count(151);
    EXPECT_TRUE(Await(SendOperation(CS_TiggerHeroReward{.Id = stage}))) << stage;
    EXPECT_EQ(me.Count(10), before + pay) << stage;
    EXPECT_EQ(me.Count(151), tokens + stage) << stage;
  }
  const int64_t paid = me.Count(10), tokens = me.Count(151);
  EXPECT_FALSE(Await(SendOperation(CS_TiggerHeroReward{.Id = 3})));
  EXPECT_EQ(me.Count(10), paid);
  EXPECT_EQ(me.Count(151), tokens);
  EXPECT_EQ(button->btnData->State, 0) << "nothing is left to claim";
}

TEST_F(TiggerHeroJourney, TheRankingListsTwentyPlacesAndClaimsTheOwnOnce) {
  auto window = OpenStages();
  ASSERT_TRUE(window);
  Tap("TiggerHeroWindow/mainRoot/body/body/stage/targetsHead/rank");
  Advance(1s);
  auto rank = UIManager::Instance().FindWindow<TiggerHeroRankWindow>();
  ASSERT_TRUE(rank);
  EXPECT_EQ(rank->Rows(), 20);
  EXPECT_FALSE(rank->myRankItem->node->ActiveSelf()) << "the role has not finished the stage";
  Picture("TiggerHeroRankWindow");
  rank->FinishWindow();
  window->FinishWindow();
  Frame(2);

  // Finished: the own place is the sixth, its reward claimed once.
  server->RunCommand("tiggerfinish");
  window = OpenStages();
  ASSERT_TRUE(window);
  Tap(window->Stages()[0]->node);
  Frame(2);
  Tap("TiggerHeroWindow/mainRoot/body/body/stage/targetsHead/rank");
  Advance(1s);
  rank = UIManager::Instance().FindWindow<TiggerHeroRankWindow>();
  ASSERT_TRUE(rank);
  ASSERT_TRUE(rank->myRankItem->node->ActiveSelf());
  EXPECT_EQ(rank->myRankIndex, 6);
  EXPECT_EQ(rank->myRankItem->nameText->Value(), "Ann");
  EXPECT_EQ(rank->myRankItem->Rewards(), 2);
  Picture("TiggerHeroRankWindowMine");
  const int64_t gold = server->CurrentPlayer().Count(10);
  Tap("TiggerHeroRankWindow/mainRoot/body/mine/claim");
  Advance(1s);
  EXPECT_EQ(server->CurrentPlayer().Count(10), gold + 100);
  // Claimed: greyed, and a second claim would be refused with its tip.
  server->Refuse<CS_TiggerHeroRankReward>();
  rank->OnGetRewardClick();
  Advance(1s);
  EXPECT_TRUE(Shows("The gift could not be claimed. Please try again."));
}

// A finishing time reads in the zone's offset of its own moment, summer time included, and past 32-bit seconds.
TEST(TiggerHeroRankItem, AFinishingTimeIsTheLocalTimeOfItsMoment) {
  const std::string before = std::getenv("TZ") ? std::getenv("TZ") : "";
  setenv("TZ", "Europe/Berlin", 1);
  tzset();
  struct Case {
    int64_t ms;
    DateTime local;
  };
  for (const Case& moment : {Case{1'625'140'800'000, DateTime(2021, 7, 1, 14, 0, 0)},  // summer: UTC+2
                             Case{1'609'502'400'500, DateTime(2021, 1, 1, 13, 0, 0)},  // winter: UTC+1
                             Case{4'102'444'800'000, DateTime(2100, 1, 1, 1, 0, 0)}}) {
    EXPECT_EQ(TiggerHeroRankItem::GetDateOfMilTime(moment.ms), moment.local) << moment.ms;
  }
  if (before.empty()) {
    unsetenv("TZ");
  } else {
    setenv("TZ", before.c_str(), 1);
  }
  tzset();
}

// A new lord's recruit target: its Go leads to the tavern, which first gives way to the Hero Muster, and the five
// heroes taken there count as five recruits.
TEST_F(TiggerHeroJourney, TheRecruitTargetsGoLeadsToTheMusterAndItsFiveHeroesCount) {
  auto window = OpenStages();
  ASSERT_TRUE(window);
  EXPECT_EQ(Progress(window), "0/5");
  Tap(Row(window, kRecruitRow)->data.goBtn);
  Advance(1s);
  ASSERT_TRUE(IsShown("RollTigerWindow"));
  Tap("RollTigerWindow/mainRoot/body/table/state0/buttons/roll");
  RunUntil([&] { return IsShown("HeroGainWindow"); }, 5s);
  Advance(10s);
  const auto roll = UIManager::Instance().FindWindow<RollTigerWindow>();
  ASSERT_TRUE(roll);
  EXPECT_EQ(roll->TaskTxt->Value(), "Heroes of the stage: Border Oath") << "the stage that the lord can reach";
  Picture("RollTigerWindowFromGo");
  Tap("RollTigerWindow/mainRoot/body/table/state1/buttons/take");
  Frame(3);
  Tap("MsgWindow/ConfirmBtn");
  Advance(1s);
  EXPECT_FALSE(IsShown("RollTigerWindow"));
  BackToCity();
  window = OpenStages();
  ASSERT_TRUE(window);
  EXPECT_EQ(Progress(window), "5/5");
  EXPECT_EQ(Row(window, kRecruitRow)->Mask(), kRowClaimable);
}

// Once the muster is over, the recruit target's Go opens the tavern's cards themselves.
TEST_F(TiggerHeroJourney, AfterTheMusterTheRecruitTargetsGoOpensTheTavernsCards) {
  server->CurrentPlayer().Data().TiggerVisitState = 2;
  server->Push(SC_PlayerBaseInfo{.PlayerData = New<PlayerData>(server->CurrentPlayer().Data())});
  Frame(3);
  const auto window = OpenStages();
  ASSERT_TRUE(window);
  Tap(Row(window, kRecruitRow)->data.goBtn);
  Advance(1s);
  EXPECT_TRUE(IsShown("RoleCardWindow"));
  EXPECT_FALSE(IsShown("RollTigerWindow"));
  Picture("RoleCardWindowFromGo");
}

// The recruit target's Go, tapped over the world map, takes the lord into the city, and the muster it leads to stays
// on top once the city has set itself up.
class TiggerHeroFromTheMapJourney : public test::GameClientTest {};

TEST_F(TiggerHeroFromTheMapJourney, TheRecruitTargetsGoLandsInTheCityWithTheMusterOpen) {
  ASSERT_TRUE(OntoTheMap());
  ASSERT_TRUE(RunUntil([&] { return CanTap("MainCityWindow/Paid/tigger/button/icon"); }, 5s));
  Tap("MainCityWindow/Paid/tigger/button/icon");
  ASSERT_TRUE(RunUntil([&] { return IsShown("TiggerHeroWindow"); }, 5s));
  Frame(3);
  const auto stages = UIManager::Instance().FindWindow<TiggerHeroWindow>();
  Tap(stages->data.questGrid->ItemUsed[kRecruitRow]->Get<TiggerHeroItem>()->data.goBtn);
  ASSERT_TRUE(RunUntil([&] { return InTheCity(); }, 10s));
  ASSERT_TRUE(RunUntil([&] { return IsShown("RollTigerWindow"); }, 5s)) << AllTexts();
  Frame(10);
  Advance(2s);
  EXPECT_TRUE(IsShown("RollTigerWindow"));
  // The features the city announces on arrival pop up over it, and leave it as it was.
  DismissUnlockNotices();
  const Ref<WindowBase> top = UIManager::Instance().ReturnPeekWin();
  ASSERT_TRUE(top);
  EXPECT_EQ(top->WinName(), "RollTigerWindow");
  EXPECT_TRUE(CanTap("RollTigerWindow/mainRoot/body/table/state0/buttons/roll"));
  Picture("RollTigerWindowFromTheMap");
}

}  // namespace
}  // namespace game

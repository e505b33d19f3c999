#include "app/scenes/SceneDirector.h"
#include "city/hud/MyCityResView.h"
#include "city/scene/CitySceneManager.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Graphic.h"
#include "engine/render/Material.h"
#include "engine/render/Screen.h"
#include "engine/text/Text.h"
#include "events/activities/ActivityManager.h"
#include "events/prayer/PrayManager.h"
#include "events/prayer/PrayView.h"
#include "guide/progress/GuideManager.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "protocol/events/Lottery.h"
#include "protocol/player/Privileges.h"
#include "support/journey/FreshWindow.h"
#include "support/journey/GameClientTest.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/effects/UISpecialEffect.h"
#include "ui/framework/UIManager.h"
#include "ui/tabs/CommonTabPageWindow.h"
#include "ui/tabs/TabPageHub.h"
#include "ui/widgets/UISelectGroup.h"

namespace game {
namespace {

constexpr int kPrayer = 63;

class PrayJourney : public test::SignedInOverCityTest {
 protected:
  PrayJourney() {
    TabPageHub::Init();
    Await(GameDocument::Instance()->ActivityManager->RequestActivityList());
  }
  Ref<PrayView> Open() {
    TabPageHub::Open(kPrayer);
    Frame(4);
    Advance(1.2s);
    // The priest's welcome plays on the first visit: tap it through.
    for (int taps = 0; taps < 10 && IsShown("DialogWindow"); ++taps) {
      Tap("DialogWindow/tap");
      Frame(2);
    }
    const auto window = UIManager::Instance().FindWindow<DailyActivityWindow>();
    return window ? window->GetPage<PrayView>() : Ref<PrayView>();
  }
  // Opens the temple, its welcome seen before, and makes the free prayer; null where the temple did not open.
  Ref<PrayView> OpenAndPrayTheFreePrayer() {
    server->RunCommand(Format("guide mask {0}", 1 << PrayView::kFirstVisitEvent));
    Frame(2);
    const Ref<PrayView> page = Open();
    if (!page) return page;
    Tap(page->data.items[0]->data.select->node->Child(0));
    Advance(4s);
    return page;
  }
  static bool Usable(const PrayItem& item) { return item.data.select->node->Child(0)->ActiveSelf(); }
  // Whether every picture and word of the button is drawn without colour, as an unavailable button is.
  static bool Grey(const Ref<Node>& button) {
    for (const Ref<Graphic>& each : button->GetAllInChildren<Graphic>(true)) {
      const Ref<Material> material = each->GetMaterial();
      if (!material || material->GetFloat(UISpecialEffectProperties::Consts::ImageSaturation) != 0) return false;
    }
    return true;
  }
};

TEST_F(PrayJourney, TheFreePrayerFliesItsCoinsToTheCounterAndThenWaits) {
  const Ref<PrayView> page = Open();
  ASSERT_TRUE(page);
  // The first visit reports the temple's welcome as seen.
  ASSERT_FALSE(server->Received<CS_FunctionUnlock>().empty());
  EXPECT_EQ(server->Received<CS_FunctionUnlock>().back()->Ids.at(0), PrayView::kFirstVisitEvent);
  const PrayItem& free = *page->data.items[0];
  EXPECT_EQ(free.prayData->Type, 1);
  EXPECT_EQ(free.data.coinText->Value(), "2000 Copper");
  EXPECT_EQ(free.data.prayCount->Value(), "Prayers left today: 3");
  EXPECT_TRUE(Usable(free));
  EXPECT_TRUE(free.data.redPoint->ActiveSelf());
  EXPECT_FALSE(free.data.cdObj->ActiveSelf());
  EXPECT_EQ(page->data.items[2]->data.prayCost->Value(), "50");
  Picture("PrayView");

  const int copperShown = page->data.resView->Num();
  Tap(page->data.items[0]->data.select->node->Child(0));
  Frame(3);
  const Ref<Node> effect = free.data.item->Parent()->FindDeep("effect", false);
  ASSERT_TRUE(effect);
  const PrayEffectItem& coins = *effect->Get<PrayEffectItem>();
  // The free prayer pays its card's copper as it stands: no multiplier is named or drawn.
  EXPECT_FALSE(coins.data.critObj->ActiveSelf());
  EXPECT_FALSE(coins.data.trailSelect->node->Child(1)->ActiveSelf());
  EXPECT_EQ(coins.data.num->Value(), "2000");
  Advance(0.5s);
  EXPECT_TRUE(coins.data.trailEff->ActiveSelf());
  EXPECT_EQ(page->data.resView->Num(), copperShown);  // still in the air
  Picture("PrayViewCoins");
  Advance(3s);
  EXPECT_EQ(page->data.resView->Num(), server->CurrentPlayer().Count(12));  // landed
  EXPECT_EQ(page->data.resView->Num(), copperShown + 2000);

  // Four hours until the next free one: its wait shows and a tap only says so.
  EXPECT_TRUE(free.data.cdObj->ActiveSelf());
  EXPECT_FALSE(Usable(free));
  EXPECT_FALSE(free.data.redPoint->ActiveSelf());
  EXPECT_TRUE(free.data.FreePrayCDText->Value().starts_with("1439"));  // four hours, in seconds
  EXPECT_TRUE(Grey(free.data.select->node->Child(1)));
  EXPECT_FALSE(Grey(free.data.select->node->Child(0)));
  const auto sent = server->Received<CS_ParyOne>().size();
  Advance(3s);
  Tap(page->data.items[0]->data.select->node->Child(1));
  Frame(2);
  EXPECT_TRUE(Shows("The free prayer is not ready yet."));
  EXPECT_EQ(server->Received<CS_ParyOne>().size(), sent);
  EXPECT_TRUE(Grey(free.data.select->node->Child(1)));  // a tap leaves it as it looked
  Picture("PrayViewWaiting");
}

// The shrines keep their shape at every shape of screen, and their words stand by their button: at 4:3 they were drawn
// a quarter taller than at 16:9, with an empty band between a shrine's price and its button.
TEST_F(PrayJourney, TheShrinesKeepTheirShapeAtEveryShapeOfScreen) {
  const Ref<PrayView> page = Open();
  ASSERT_TRUE(page);
  std::optional<float> shape;
  for (const Vec2Int& size : {Vec2Int(1280, 720), Vec2Int(2400, 1080), Vec2Int(1024, 768)}) {
    Screen::SetSize(size.x, size.y);
    Frame(3);
    SCOPED_TRACE(Format("{0}x{1}", size.x, size.y));
    for (const Ref<PrayItem>& shrine : page->data.items) {
      const Rect card = CanvasSpace::ScreenRect(shrine->node);
      ASSERT_GT(card.height, 0);
      if (!shape) shape = card.width / card.height;
      EXPECT_NEAR(card.width / card.height, *shape, 0.01f * *shape);
      // From the lowest line of words that shows to the button, no more room than the coin's.
      float words = card.Max().y;
      for (const std::string_view part : {"yield", "uses", "wait", "cost"}) {
        const Ref<Node> line = shrine->node->Find(part);
        if (line && line->ActiveInHierarchy()) words = std::min(words, CanvasSpace::ScreenRect(line).y);
      }
      const Rect button = CanvasSpace::ScreenRect(shrine->data.select->node);
      EXPECT_LT(words - button.Max().y, CanvasSpace::ScreenRect(shrine->node->Find("coin")).height);
    }
    Picture(Format("PrayViewAt{0}x{1}", size.x, size.y));
  }
}

// A paid prayer takes its price, and the purse shows the gold left as soon as it is taken, as the copper counter shows
// the copper once the coins land.
TEST_F(PrayJourney, APaidPrayerTakesItsPriceAndThePurseShowsTheGoldLeft) {
  server->RunCommand(Format("guide mask {0}", 1 << PrayView::kFirstVisitEvent));
  server->RunCommand("grant 10:500");
  Frame(2);
  const Ref<PrayView> page = Open();
  ASSERT_TRUE(page);
  const PrayItem& paid = *page->data.items[2];
  ASSERT_GT(paid.prayData->Gold, 0);
  const int64_t gold = server->CurrentPlayer().Count(10);
  const int64_t copper = server->CurrentPlayer().Count(12);
  const int base = paid.prayData->BaseCopper;
  EXPECT_EQ(page->data.resView_gold->Num(), gold);
  Tap(paid.data.select->node->Child(0));
  Frame(3);
  // The grand prayer may pay double or triple its card's copper; whatever it pays, its coins say so.
  const int64_t won = server->CurrentPlayer().Count(12) - copper;
  ASSERT_EQ(won % base, 0);
  const int64_t times = won / base;
  EXPECT_GE(times, 1);
  EXPECT_LE(times, 3);
  const Ref<Node> effect = paid.data.item->Parent()->FindDeep("effect", false);
  ASSERT_TRUE(effect);
  const PrayEffectItem& coins = *effect->Get<PrayEffectItem>();
  EXPECT_EQ(coins.data.num->Value(), Format("{0}", won));
  EXPECT_EQ(coins.data.critObj->ActiveSelf(), times > 1);
  EXPECT_EQ(coins.data.trailSelect->node->Child(1)->ActiveSelf(), times > 1);
  if (times > 1) EXPECT_EQ(coins.data.crit->Value(), Format("X{0}", times));
  Advance(1.4s);
  Picture("PrayViewGrandCoins");
  Advance(3s);
  EXPECT_EQ(server->CurrentPlayer().Count(10), gold - paid.prayData->Gold);
  EXPECT_EQ(page->data.resView_gold->Num(), gold - paid.prayData->Gold);
  EXPECT_EQ(page->data.resView->Num(), server->CurrentPlayer().Count(12));
  Picture("PrayViewPaid");
}

// Each card's copper is one prayer's before its multiplier: the free and the temple prayer pay it as it stands, the
// grand prayer that times the multiplier its coins name, and the coins and the purse show what was paid.
TEST_F(PrayJourney, EachPrayerPaysItsCardsCopperTimesTheMultiplierItsCoinsName) {
  server->RunCommand(Format("guide mask {0}", 1 << PrayView::kFirstVisitEvent));
  server->RunCommand("grant 10:500");
  Frame(2);
  const Ref<PrayView> page = Open();
  ASSERT_TRUE(page);
  for (int shrine = 0; shrine < 3; ++shrine) {
    const PrayItem& prayer = *page->data.items[shrine];
    SCOPED_TRACE(Format("prayer {0}", prayer.prayData->Type));
    const int base = prayer.prayData->BaseCopper;
    EXPECT_EQ(prayer.data.coinText->Value(), Format("{0} Copper", base));
    const int64_t copper = server->CurrentPlayer().Count(12);
    Tap(prayer.data.select->node->Child(0));
    Frame(3);
    const Ref<Node> effect = prayer.data.item->Parent()->FindDeep("effect", false);
    ASSERT_TRUE(effect);
    const PrayEffectItem& coins = *effect->Get<PrayEffectItem>();
    const int64_t paid = server->CurrentPlayer().Count(12) - copper;
    const int64_t times = coins.data.critObj->ActiveSelf() ? paid / base : 1;
    if (prayer.prayData->Type < 3) EXPECT_FALSE(coins.data.critObj->ActiveSelf());
    if (times > 1) EXPECT_EQ(coins.data.crit->Value(), Format("X{0}", times));
    EXPECT_EQ(paid, base * times);
    EXPECT_EQ(coins.data.num->Value(), Format("{0}", paid));
    Advance(4s);
    EXPECT_EQ(page->data.resView->Num(), copper + paid);
  }
}

// The answer to a paid prayer lost with the line: the purse shows what the goods say, as the HUD and a fresh
// opening do, and not the copper of before the prayer.
TEST_F(PrayJourney, APaidPrayerAnsweredAsTheLineDropsLeavesThePurseAsAFreshOpeningShowsIt) {
  server->RunCommand(Format("guide mask {0}", 1 << PrayView::kFirstVisitEvent));
  server->RunCommand("grant 10:500");
  Frame(2);
  const Ref<PrayView> page = Open();
  ASSERT_TRUE(page);
  const PrayItem& paid = *page->data.items[2];
  const int64_t copper = server->CurrentPlayer().Count(12);
  server->Withhold<CS_ParyOne>();
  Tap(paid.data.select->node->Child(0));
  Frame(3);
  LineDropsWithTheAnswerTo<CS_ParyOne>(true, test::Seconds(25), {});
  Advance(3s);
  ASSERT_GT(server->CurrentPlayer().Count(12), copper);
  EXPECT_EQ(page->data.resView->Num(), server->CurrentPlayer().Count(12));
  EXPECT_EQ(page->data.resView_gold->Num(), server->CurrentPlayer().Count(10));
  EXPECT_EQ(TopAgainstAfresh(), "");
}

TEST_F(PrayJourney, PrayersGoByTypeAndOneWithoutUsesOnlySaysSo) {
  // The welcome was seen on an earlier visit.
  server->RunCommand(Format("guide mask {0}", 1 << PrayView::kFirstVisitEvent));
  Frame(2);
  const Ref<PrayView> page = Open();
  ASSERT_TRUE(page);
  SC_PrayInfo info{.FreeTime = 0};
  for (const int type : {3, 1, 2}) {
    info.Infos.push_back(New<PrayInfo>(PrayInfo{.Type = type, .Num = type == 1 ? 0 : 2, .BaseCopper = 100 * type}));
  }
  info.Infos.push_back(New<PrayInfo>(PrayInfo{.Type = 4, .Num = 1}));  // no shrine for it
  server->Push(info);
  Frame(2);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(page->data.items[i]->prayData->Type, i + 1);
  const PrayItem& free = *page->data.items[0];
  EXPECT_FALSE(Usable(free));
  EXPECT_FALSE(free.data.redPoint->ActiveSelf());
  EXPECT_FALSE(free.data.cdObj->ActiveSelf());
  EXPECT_FALSE(GameDocument::Instance()->PrayManager->RedPointEnable());
  Tap(page->data.items[0]->data.select->node->Child(1));
  Frame(2);
  EXPECT_TRUE(Shows("No prayers of this kind are left today."));

  // The free prayer is back exactly at its time.
  const int64_t now = ServerConnector::GameSvrTime().ClientTimeMillisecond();
  info.FreeTime = now + 1'500;
  info.Infos[1]->Num = 1;
  server->Push(info);
  Frame();
  EXPECT_EQ(free.data.FreePrayCDText->Value(), "1s");
  EXPECT_TRUE(free.data.cdObj->ActiveSelf());
  Advance(2s);
  EXPECT_EQ(free.data.FreePrayCDText->Value(), "0s");
  EXPECT_TRUE(Usable(free));
  EXPECT_TRUE(free.data.redPoint->ActiveSelf());
  EXPECT_TRUE(GameDocument::Instance()->PrayManager->RedPointEnable());

  server->Withhold<CS_PrayInfo>();
  EXPECT_FALSE(Await(page->WaitForShow()));
  EXPECT_FALSE(page->node->ActiveSelf());
}

// The day turns by the server's clock while the temple is open: the day's prayers come back to it as they would to
// the temple opened afresh, without the player leaving it.
TEST_F(PrayJourney, ThePanelOpenAcrossMidnightShowsTheNewDaysPrayers) {
  const int64_t copper = server->CurrentPlayer().Count(12);
  const Ref<PrayView> page = OpenAndPrayTheFreePrayer();
  ASSERT_TRUE(page);
  const PrayItem& free = *page->data.items[0];
  ASSERT_EQ(server->CurrentPlayer().Count(12), copper + 2000);
  ASSERT_EQ(free.data.prayCount->Value(), "Prayers left today: 2");

  const size_t asked = server->Received<CS_PrayInfo>().size();
  PlayOnToMidnight();
  Frame(5);
  EXPECT_EQ(server->Received<CS_PrayInfo>().size(), asked + 1);
  EXPECT_EQ(free.data.prayCount->Value(), "Prayers left today: 3");
  EXPECT_EQ(page->data.items[2]->data.prayCount->Value(), "Prayers left today: 3");
  EXPECT_EQ(server->CurrentPlayer().Count(12), copper + 2000);  // the night takes nothing and gives nothing
  // Closed and opened afresh on the same day, the temple reads the same.
  const test::ShownState shown = test::ShownStateOf(UIManager::Instance().FindWindow<DailyActivityWindow>()->node);
  EXPECT_EQ(std::ranges::count_if(shown, [](const auto& entry) { return entry.second.contains("Prayers left"); }), 3);
  UIManager::Instance().FinishWindow<DailyActivityWindow>();
  Frame(3);
  const Ref<PrayView> again = Open();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->data.items[0]->data.prayCount->Value(), "Prayers left today: 3");
  const Ref<DailyActivityWindow> afresh = UIManager::Instance().FindWindow<DailyActivityWindow>();
  EXPECT_EQ(test::Differences(shown, test::ShownStateOf(afresh->node)), "");
}

// The server's midnight comes while the client's estimate of its clock still stands on the day before (it learns that
// clock as it logs in): the server's word of its new day brings the day's prayers back to the open temple, once.
TEST_F(PrayJourney, ThePanelOpenAsTheServersDayTurnsAheadOfTheClientsClockShowsTheNewDaysPrayers) {
  const int64_t copper = server->CurrentPlayer().Count(12);
  const Ref<PrayView> page = OpenAndPrayTheFreePrayer();
  ASSERT_TRUE(page);
  const PrayItem& free = *page->data.items[0];
  ASSERT_EQ(free.data.prayCount->Value(), "Prayers left today: 2");
  const size_t asked = server->Received<CS_PrayInfo>().size();

  ASSERT_NO_FATAL_FAILURE(TurnTheServersDayAheadOfTheClientsClock(*server));
  EXPECT_EQ(server->Received<CS_PrayInfo>().size(), asked + 1);
  EXPECT_EQ(free.data.prayCount->Value(), "Prayers left today: 3");
  EXPECT_EQ(server->CurrentPlayer().Count(12), copper + 2000);
  const test::ShownState shown = test::ShownStateOf(UIManager::Instance().FindWindow<DailyActivityWindow>()->node);
  UIManager::Instance().FinishWindow<DailyActivityWindow>();
  Frame(3);
  ASSERT_TRUE(Open());
  EXPECT_EQ(test::Differences(shown, test::ShownStateOf(UIManager::Instance().FindWindow<DailyActivityWindow>()->node)),
            "");
}

// The whole client, whose line is lost for good while the priest's welcome of a first visit is up.
class PrayWelcomeJourney : public test::GameClientTest {
 protected:
  // The reports of the first visit's welcome as seen.
  size_t WelcomesReported() {
    return std::ranges::count_if(server->Received<CS_FunctionUnlock>(), [](const auto& report) {
      return std::ranges::find(report->Ids, PrayView::kFirstVisitEvent) != report->Ids.end();
    });
  }
  void OpenTheTempleUntilTheWelcome() {
    TabPageHub::Open(kPrayer);
    ASSERT_TRUE(RunUntil([&] { return IsShown("DialogWindow/tap") && CanTap("DialogWindow/tap"); }, 10s)) << AllTexts();
  }
  // From the lost line's tip, as a player signs in again, to the city with its buildings standing and its HUD up.
  void SignInAgain() {
    const char* ok = "CriticalCanvans/CriticalDialog/OkButton";
    const char* advice = "MsgWindow/ConfirmBtn";
    const char* start = "ServerWindow/startBtn";
    ASSERT_TRUE(RunUntil([&] { return IsShown(ok) && CanTap(ok); }, 30s)) << AllTexts();
    server->SetReachable(true);
    Tap(ok);
    ASSERT_TRUE(RunUntil([&] { return IsShown(advice) && CanTap(advice); }, 30s)) << AllTexts();
    Tap(advice);
    ASSERT_TRUE(RunUntil([&] { return IsShown(start) && CanTap(start); }, 20s)) << AllTexts();
    Tap(start);
    ASSERT_TRUE(RunUntil(
        [&] {
          const Ref<CitySceneManager> city = CitySceneManager::Instance();
          return InTheCity() && !SceneDirector::Current()->IsLoading && city && !city->cityBuildDic.empty();
        },
        30s))
        << AllTexts();
    Frame(3);
    DismissUnlockNotices();
  }
};

// A page whose prayers a re-read brings, as after a lost line or at midnight, welcomes its first visit then: the
// welcome is the visit's, and its report, sent once the player taps it through, is no part of the re-read, which asks
// for data only (the harness fails a step on a request that a re-read sends and that its rule does not call a read).
TEST_F(PrayWelcomeJourney, AWelcomeThatAReReadBringsIsTheVisitsOwnAndIsReportedOnce) {
  ASSERT_TRUE(IntoTheCityPastItsNotices());
  // The temple opened while the server refuses, with no prayers read before: none to show, so no welcome yet.
  GameDocument::Instance()->PrayManager->prayData = nullptr;
  server->SetMood(sandbox::GameServer::Mood::Refusing);
  TabPageHub::Open(kPrayer);
  Advance(1.2s);
  server->SetMood(sandbox::GameServer::Mood::Normal);
  Frame(3);
  ASSERT_FALSE(IsShown("DialogWindow"));

  UIManager::Instance().ReadAgain();
  ASSERT_TRUE(RunUntil([&] { return IsShown("DialogWindow/tap") && CanTap("DialogWindow/tap"); }, 10s)) << AllTexts();
  for (int taps = 0; taps < 10 && IsShown("DialogWindow"); ++taps) {
    Tap("DialogWindow/tap");
    Frame(2);
  }
  ASSERT_TRUE(RunUntil([&] { return WelcomesReported() > 0; }, 10s));
  Advance(2s);
  EXPECT_EQ(WelcomesReported(), 1u);
}

// The welcome goes with the session whose line was lost, and its end touches nothing of that session: the managers are
// built anew for the next sign-in, whose first visit is welcomed and reported once.
TEST_F(PrayWelcomeJourney, AWelcomeUpWhenTheLineIsLostGoesWithItsSessionAndTheNextVisitIsWelcomed) {
  ASSERT_TRUE(IntoTheCityPastItsNotices());
  OpenTheTempleUntilTheWelcome();
  if (HasFatalFailure()) return;
  const Ref<GuideManager> guide = GameDocument::Instance()->GuideManager;

  server->SetReachable(false);
  server->DropConnections();
  SignInAgain();
  if (HasFatalFailure()) return;
  EXPECT_FALSE(guide);  // built anew for this session
  EXPECT_EQ(WelcomesReported(), 0u);

  OpenTheTempleUntilTheWelcome();
  if (HasFatalFailure()) return;
  for (int taps = 0; taps < 10 && IsShown("DialogWindow"); ++taps) {
    Tap("DialogWindow/tap");
    Frame(2);
  }
  ASSERT_TRUE(RunUntil([&] { return WelcomesReported() > 0; }, 10s));
  Advance(2s);
  EXPECT_EQ(WelcomesReported(), 1u);
  EXPECT_TRUE(GameDocument::Instance()->GuideManager->CompleteEvent(PrayView::kFirstVisitEvent));
  EXPECT_TRUE(UIManager::Instance().FindWindow<DailyActivityWindow>());
}

}  // namespace
}  // namespace game

#include "app/AppSettings.h"
#include "app/GameController.h"
#include "assets/AC_Scenes.h"
#include "battle/logic/GameplayContext.h"
#include "battle/view/GameplayController.h"
#include "city/buildings/BuildingManager.h"
#include "city/buildings/CityBuildBase.h"
#include "city/buildings/CityBuilding.h"
#include "city/hud/BtnUnlockController.h"
#include "city/hud/UnlockBtnWindow.h"
#include "city/scene/CityCamera.h"
#include "city/scene/CitySceneManager.h"
#include "city/ui/BuildeText.h"
#include "city/ui/MyCityUIInterface.h"
#include "city/ui/TipUI.h"
#include "config/guide/Guide.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/input/Pointers.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/scene/Node.h"
#include "engine/text/Text.h"
#include "events/activities/CommonActivityPage.h"
#include "events/quests/QuestsWindow.h"
#include "guide/controller/GuideController.h"
#include "guide/controller/GuideGroup.h"
#include "guide/events/GlobalEventDispatcher.h"
#include "guide/overlay/GuideOverlay.h"
#include "guide/progress/GuideManager.h"
#include "guide/quest/GuideQuestWindow.h"
#include "guide/steps/GuideStep.h"
#include "items/market/ItemMarketWindow.h"
#include "network/ServerConnector.h"
#include "protocol/battle/LiveBattle.h"
#include "protocol/city/Science.h"
#include "protocol/city/Training.h"
#include "protocol/events/Activities.h"
#include "protocol/guide/Progress.h"
#include "protocol/player/Quests.h"
#include "reliability/LoggedInJourney.h"
#include "ui/framework/MsgWindow.h"
#include "ui/framework/SafeArea.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/lists/ListView.h"
#include "ui/tabs/CommonTabPageWindow.h"
#include "ui/tips/TipsMsg.h"

#include "protocol/worldmap/View.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/data/WorldMapManager.h"
#include "worldmap/menu/WorldMapMenu.h"
#include "worldmap/tiles/MapItemData.h"
#include "worldmap/views/WorldMapItem.h"
#include "worldmap/views/WorldMapStage.h"
namespace game {
namespace {

/// Buttons of features that the main tutorial does not lead to, which stand only once it is over.
constexpr std::string_view kLaterButtons[] = {
    "MainCityWindow/Right/arena/button",  "MainCityWindow/Right/official/button", "MainCityWindow/Right/palace/button",
    "MainCityWindow/Right/ladder/button", "MainCityWindow/Right/bounties/button", "MainCityWindow/Paid/zeropack/button",
    "MainCityWindow/Paid/shop/button",    "MainCityWindow/Paid/sevenDay/button",  "MainCityWindow/Paid/wish/button",
    "MainCityWindow/Right/battle/button",
};

constexpr int kSoldiersQuest = 1002, kResearchQuest = 1003;
// The drills' training task, and the map's farms, the tiles that the daily gathering's search finds.
constexpr int kDrillsTraining = 4002, kFarms = 13001, kCamp = 10022;
constexpr int kGold = 10, kNewLordsGold = 500;
constexpr int32_t kMarketLand = 109;
constexpr const char* kNoticeClose = "UnlockBtnWindow/mainRoot/header/close";

/// A signed-in player whom the tutorial leads.
class GuidedJourney : public LoggedInJourney {
 protected:
  static Ref<GuideView> Overlay() { return UICanvasRoot::Instance()->GuideView; }

  /// The overlay's rectangular hole on the screen, as its mask draws it.
  static engine::Rect HoleOnScreen() {
    const Ref<GuideMask> mask = Overlay()->mask;
    const Vec2 center(mask->material->GetVector(engine::PropertyId{"_Center"}));
    const Vec2 half = 0.5f * Vec2(mask->material->GetFloat(engine::PropertyId{"_Width"}),
                                  mask->material->GetFloat(engine::PropertyId{"_Height"}));
    const Vec2 a = engine::CanvasSpace::LocalToScreen(mask->canvas->node, center - half);
    const Vec2 b = engine::CanvasSpace::LocalToScreen(mask->canvas->node, center + half);
    return engine::Rect::FromMinMax(glm::min(a, b), glm::max(a, b));
  }

  /// Where the finger's tip rests on the screen.
  static Vec2 FingerOnScreen() {
    const Ref<GuideMask> mask = Overlay()->mask;
    return engine::CanvasSpace::LocalToScreen(mask->canvas->node, Vec2(mask->handObj->LocalPosition()));
  }

  /// The hole frames the control of the window that the finger points at whole, and cuts through no other button of
  /// that window.
  void ExpectTheHoleFramesOnly(const std::string& window, const std::string& control) const {
    const Ref<Node> target = Find(window + "/" + control);
    ASSERT_TRUE(target);
    const engine::Rect hole = HoleOnScreen();
    const engine::Rect framed = engine::CanvasSpace::ScreenRect(target);
    EXPECT_TRUE(hole.Contains(framed.Min()) && hole.Contains(framed.Max()))
        << control << " at " << framed.x << "," << framed.y << " " << framed.width << "x" << framed.height
        << ", the hole at " << hole.x << "," << hole.y << " " << hole.width << "x" << hole.height;
    for (const Ref<Button>& other : Find(window)->GetAllInChildren<Button>()) {
      const Ref<Node> button = other->node;
      if (button == target || target->IsUnder(button) || button->IsUnder(target)) continue;
      EXPECT_FALSE(hole.Overlaps(engine::CanvasSpace::ScreenRect(button))) << "the hole cuts " << button->Path();
    }
  }

  /// The server sends a battle that never begins, while the guide points: nothing of the guide is left over the
  /// battle, whose exit leads home.
  void IntoABattleThatNeverBeginsAndOutByItsExit(std::string_view picture) {
    server->Refuse<CS_ReadyJoinBattle>();
    server->RunCommand("battle");
    ASSERT_TRUE(RunUntil([] { return Director()->IsInGameplayScene() && !Director()->IsLoading; }, 60s)) << AllTexts();
    Advance(2s);
    EXPECT_TRUE(GuideController::Instance()->IsCurrentStop());
    EXPECT_FALSE(Overlay()->mask->node->ActiveInHierarchy());
    EXPECT_FALSE(Overlay()->guideEvent->node->ActiveInHierarchy());
    Picture(picture);
    ASSERT_TRUE(CanTap("GameplayHud/exit")) << WhyNotTappable("GameplayHud/exit");
    Tap("GameplayHud/exit");
    ASSERT_TRUE(RunUntil([this] { return CanTap("MsgWindow/ConfirmBtn"); }, 10s)) << AllTexts();
    Tap("MsgWindow/ConfirmBtn");
    ASSERT_TRUE(RunUntil([] { return !Director()->IsInGameplayScene() && InCity(); }, 60s)) << AllTexts();
    server->Restore<CS_ReadyJoinBattle>();
  }
};

/// A lord who has just arrived: the role starts at the tutorial's beginning.
class MainChainJourney : public GuidedJourney {
 protected:
  MainChainJourney() {
    server->OnNewRole = [](sandbox::Player& player) { player.State<SC_SaveMustNewPlayer>().Schedule = 0; };
    // The first battle leaves under the clouds, whose animation this build does not carry.
    AllowError("has no animation \"ui_scene_dituqiehuan");
  }

  static int32_t Progress() { return GameDocument::Instance()->GuideManager->mustId; }
  static bool Pointing() {
    const Ref<GuideMask> mask = Overlay()->mask;
    return mask->node->ActiveInHierarchy() && mask->handObj->ActiveSelf();
  }
  static bool InBattle() {
    const Ref<SceneDirector> director = Director();
    return director && director->IsInGameplayScene() && GameplayController::IsInBattle() && GameplayContext::IsInit;
  }

  /// From the first screen to the tap on "start", as a guest.
  void SignInAsAGuest() {
    Boot();
    const char* guest = "KoreanLoginWindow/AndriodView/GuestButton";
    const char* advice = "MsgWindow/ConfirmBtn";
    const char* start = "ServerWindow/startBtn";
    const auto shown = [&](const char* path) { return IsShown(path) && CanTap(path); };
    ASSERT_TRUE(RunUntil([&] { return shown(guest); }, 20s)) << AllTexts();
    PointAtTheWebServer();
    Tap(guest);
    ASSERT_TRUE(RunUntil([&] { return shown(advice) || shown(start); }, 20s)) << AllTexts();
    if (shown(advice)) Tap(advice);
    ASSERT_TRUE(RunUntil([&] { return shown(start); }, 20s)) << AllTexts();
    Tap(start);
  }

  static bool NoticeShown() { return bool(UIManager::Instance().FindWindow<UnlockBtnWindow>()); }

  /// Runs until the condition holds, reading each feature notice that comes meanwhile as a player does. A finger
  /// under a notice fails: the notices come before or after what the tutorial points at, never over it.
  bool RunUntilReadingNotices(const std::function<bool()>& condition, test::Seconds limit) {
    for (double passed = 0; !condition(); passed += kFrameSeconds) {
      if (passed > limit.count()) return false;
      EXPECT_FALSE(Pointing() && NoticeShown()) << "a notice covers the finger\n" << AllTexts();
      if (CanTap(kNoticeClose)) {
        Tap(kNoticeClose);
      } else {
        Advance(test::Seconds(kFrameSeconds));
      }
    }
    return true;
  }

  /// Taps where the finger points, as a player does: on the screen, through the overlay.
  void TapWhereTheFingerPoints(std::string_view path) {
    ASSERT_TRUE(RunUntilReadingNotices([&] { return Pointing() && IsShown(path); }, 30s))
        << path << ": " << (IsShown(path) ? WhyNotTappable(path) : "not shown") << "\n"
        << AllTexts();
    EXPECT_FALSE(CanTap(path)) << "the overlay lets " << path << " through without the tutorial";
    const engine::Rect control = engine::CanvasSpace::ScreenRect(Find(path));
    EXPECT_TRUE(control.Contains(FingerOnScreen()))
        << "the finger at " << FingerOnScreen().x << "," << FingerOnScreen().y << ", " << path << " at " << control.x
        << "," << control.y << " " << control.width << "x" << control.height;
    Tap(CenterOf(path));
  }

  static int64_t Gold() { return UIUtils::GetItemNumByConfigId(kGold); }

  /// Taps where the finger points and checks that the window it points at opens and stays for the player: the guide
  /// waits, holding nothing over it, until the player closes the window.
  void FollowTheFingerTo(std::string_view control, const std::string& window) {
    TapWhereTheFingerPoints(control);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RunUntil([&] { return IsShown(window); }, 5s)) << control << " opened nothing\n" << AllTexts();
    Advance(3s);
    EXPECT_TRUE(IsShown(window)) << window << " closed before the player had read it";
    EXPECT_FALSE(Pointing());
    EXPECT_TRUE(CanTap(window + "/mainRoot/header/close")) << WhyNotTappable(window + "/mainRoot/header/close");
  }

  /// The last group of the main chain: the guide's gift, which the dialog names, then the heroes' list under the
  /// finger, which the player closes to end the main chain.
  void MeetTheHeroes() {
    const int64_t gold = Gold();
    ASSERT_EQ(server->CurrentPlayer().Count(kGold), gold);
    ASSERT_TRUE(RunUntilReadingNotices([&] { return IsShown("DialogWindow/tap"); }, 30s)) << AllTexts();
    Tap("DialogWindow/tap");  // the line is written out at once
    Frame(2);
    EXPECT_TRUE(Shows("Every army marches behind a hero, my lady. Here are 500 gold to see yours well armed."))
        << AllTexts();
    EXPECT_EQ(Gold(), gold) << "the gift comes with the guide's words, not before";
    Picture("TheGuidesGift");
    ReadTheDialog();
    ASSERT_TRUE(RunUntil([&] { return Gold() == gold + kNewLordsGold; }, 5s)) << Gold();
    EXPECT_EQ(server->CurrentPlayer().Count(kGold), gold + kNewLordsGold);
    FollowTheFingerTo("MainCityWindow/Bottom/heroes/button/icon", "Hero2Window");
    if (HasFatalFailure()) return;
    Picture("TheHeroesTheFingerOpened");
    EXPECT_LT(Progress(), 20111) << "the main chain ended under the heroes' list";
    Tap("Hero2Window/mainRoot/header/close");
    // The HUD, uncovered, announces the feature that the last group opened; the main chain ends once it is read.
    ASSERT_TRUE(RunUntil([] { return NoticeShown(); }, 10s)) << AllTexts();
    EXPECT_TRUE(Shows("Furnace"));
    ASSERT_TRUE(RunUntilReadingNotices([] { return Progress() == 20111; }, 60s)) << AllTexts();
    EXPECT_EQ(Gold(), gold + kNewLordsGold) << "the gift is given once";
    EXPECT_EQ(server->CurrentPlayer().Count(kGold), gold + kNewLordsGold);
  }

  /// The HUD's chapter quest, once the tutorial has let go of the HUD.
  Ref<GuideQuestWindow> OpenTheChapter() {
    const char* panel = "MainCityWindow/Bottom/guideQuest";
    const char* notice = "UnlockBtnWindow/mainRoot/header/close";
    // The features that a quest opens are announced first, each notice over the HUD until it is closed.
    for (int closed = 0; closed < 10; ++closed) {
      if (!RunUntil([&] { return CanTap(notice) || CanTap(panel); }, 10s)) return {};
      if (!CanTap(notice)) break;
      Tap(notice);
      Advance(2s);  // a next notice comes after its button has grown in
    }
    Tap(panel);
    RunUntil([&] { return IsShown("GuideQuestWindow/mask/hand"); }, 10s);
    return UIManager::Instance().FindWindow<GuideQuestWindow>();
  }

  void ReadTheDialog() {
    ASSERT_TRUE(RunUntil([&] { return IsShown("DialogWindow/tap"); }, 30s)) << AllTexts();
    for (int line = 0; line < 40 && IsShown("DialogWindow/tap"); ++line) {
      Tap("DialogWindow/tap");
      Advance(1s);
    }
    EXPECT_FALSE(IsShown("DialogWindow"));
  }
  /// The first battle's end as a player meets it, tapping a hero's card at the bottom as the fight ends: the story's
  /// last line tells the victory and stands until it is read, the banner then says how the battle ended and stays
  /// until the clouds take the player to the introduction map.
  void SeeTheFirstBattlesEnd() {
    const char* victory = "The last of them flee. The ford is ours.";
    ASSERT_TRUE(RunUntil([&] { return Shows(victory) && IsShown("DialogWindow/tap"); }, 300s)) << AllTexts();
    EXPECT_EQ(GameplayContext::Stage(), BattleStage::Playing) << "the victory is told as the fight ends";
    Advance(8s);
    EXPECT_TRUE(Shows(victory)) << "the victory went by unread";
    const Ref<Node> cards = Find("GameplayHud/bottom/skills");
    ASSERT_FALSE(cards->Children().empty());
    Picture("TheFirstBattlesVictory");
    Tap(CenterOf(cards->Children().front()));  // the story takes every tap while its line stands, this one too
    ASSERT_TRUE(RunUntil([] { return GameplayContext::IsInit && GameplayContext::Stage() == BattleStage::End; }, 10s))
        << AllTexts();
    EXPECT_FALSE(IsShown("DialogWindow"));
    Advance(1s);
    EXPECT_TRUE(IsShown("GameplayHud/withdraw")) << AllTexts();
    Picture("TheFirstBattlesEnd");
    // The banner stays while the field stands, and no result window comes: the tutorial goes on to the map.
    bool bannerGone = false;
    ASSERT_TRUE(RunUntil(
        [&] {
          bannerGone = bannerGone || (InBattle() && !IsShown("GameplayHud/withdraw"));
          return !InBattle();
        },
        30s))
        << AllTexts();
    EXPECT_FALSE(bannerGone) << "the banner went before the battle was left";
    EXPECT_FALSE(IsShown("GameEndWindow"));
  }

  /// From the guest's sign-in through the first battle and the map into the town, and the hall's upgrade.
  void IntoTheTownAndRaiseTheHall() {
    SignInAsAGuest();
    ASSERT_TRUE(RunUntil([&] { return InBattle() || IsShown("CGPlayer/Skip"); }, 60s)) << AllTexts();
    if (IsShown("CGPlayer/Skip")) {
      ASSERT_TRUE(RunUntil([&] { return CanTap("CGPlayer/Skip"); }, 10s));
      Tap("CGPlayer/Skip");
    }
    ASSERT_TRUE(RunUntil([] { return InBattle(); }, 60s)) << AllTexts();
    Advance(5s);
    EXPECT_EQ(Logged("在SoldierDefine字典里找不到Key"), 0) << "every troop of the first battle has its row";
    SeeTheFirstBattlesEnd();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RunUntil([] { return Progress() == 10901; }, 600s))
        << Progress() << " " << AC_Scenes::ToStringQuick(Director()->CurrentScene) << " " << InBattle() << " "
        << (GuideController::Instance()->group && GuideController::Instance()->group->define
                ? GuideController::Instance()->group->define->Id
                : -1)
        << AllTexts();
    // The introduction map: the story is read by taps while the allies march, then the clouds lead to the town.
    for (int tap = 0; tap < 200 && !InCity(); ++tap) {
      if (IsShown("DialogWindow/tap")) Tap("DialogWindow/tap");
      Advance(1s);
    }
    ASSERT_TRUE(RunUntil([&] { return InCity() && IsShown("MainCityWindow"); }, 60s)) << AllTexts();
    ReadTheDialog();
    ASSERT_TRUE(RunUntil([] { return Progress() == 20101; }, 30s));

    // The town hall: its menu opens by itself, and the finger points at its upgrade, then at the window's button.
    ASSERT_TRUE(RunUntil([] { return Pointing(); }, 30s)) << AllTexts();
    // The HUD holds back the features that the tutorial does not lead to yet.
    for (const auto& button : kLaterButtons) EXPECT_FALSE(IsShown(button)) << button;
    Picture("TheFingerOverTheCity");
    TapWhereTheFingerPoints("tipMenu/slot1");
    ASSERT_TRUE(RunUntil([&] { return IsShown("BuildLevelUpWindow/lvUpBtnObj"); }, 30s)) << AllTexts();
    ASSERT_TRUE(RunUntil([] { return Pointing(); }, 30s)) << AllTexts();
    Picture("TheFingerOverAWindow");
    TapWhereTheFingerPoints("BuildLevelUpWindow/lvUpBtnObj");
    ASSERT_TRUE(RunUntil([] { return Progress() == 20106; }, 30s)) << AllTexts();
  }
};

TEST_F(MainChainJourney, ANewLordIsLedFromTheFirstBattleIntoTheTownAndThroughTheMainChainByTapsAlone) {
  IntoTheTownAndRaiseTheHall();
  if (HasFatalFailure()) return;

  // Away and back: the chain resumes above what was saved.
  LogOutAndIn();
  ASSERT_TRUE(RunUntilReadingNotices([] { return Progress() == 20107; }, 30s)) << AllTexts();
  MeetTheHeroes();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(GameDocument::Instance()->GuideManager->IsGuideEnd());

  // After the main chain, its follower points at the quests, whose book stays open until the player closes it; then
  // the guide takes leave, and the HUD is free.
  const int64_t gold = Gold();
  FollowTheFingerTo("MainCityWindow/LeftObg/quests/button/icon", "QuestsWindow");
  if (HasFatalFailure()) return;
  Picture("TheQuestsTheFingerOpened");
  Tap("QuestsWindow/mainRoot/header/close");
  ASSERT_TRUE(RunUntilReadingNotices([&] { return IsShown("DialogWindow/tap"); }, 30s)) << AllTexts();
  Tap("DialogWindow/tap");
  Frame(2);
  EXPECT_TRUE(Shows("The whole town is open to you now, with its arena, its court, its shops and the rest."))
      << AllTexts();
  Picture("TheGuideTakesLeave");
  ReadTheDialog();
  ASSERT_TRUE(RunUntil([&] { return GuideController::Instance()->IsCurrentStop(); }, 30s)) << AllTexts();
  EXPECT_EQ(Gold(), gold) << "the new lord's gold is given once";
  EXPECT_FALSE(Overlay()->mask->node->ActiveInHierarchy());
  EXPECT_FALSE(Overlay()->guideEvent->node->ActiveInHierarchy());
  EXPECT_TRUE(RunUntilReadingNotices([&] { return CanTap("MainCityWindow/Bottom/heroes/button/icon"); }, 10s))
      << WhyNotTappable("MainCityWindow/Bottom/heroes/button/icon");
  for (const auto& button : kLaterButtons) EXPECT_TRUE(IsShown(button)) << button;
  Picture("TheHudAfterTheTutorial");

  // The first chapter: the soldiers' quest leads to the camp, and its training window points at the order.
  server->RunCommand("grant 13:5000,14:5000,15:5000,16:5000");
  const Ref<GuideQuestWindow> chapter = OpenTheChapter();
  ASSERT_TRUE(chapter);
  Picture("TheFirstChapter");
  Tap("GuideQuestWindow/panel/mainRoot");  // the first touch takes the finger away
  Tap(chapter->GetItemById(kSoldiersQuest)->data.goBtn);
  TapWhereTheFingerPoints("tipMenu/slot2");
  ASSERT_TRUE(RunUntil([&] { return IsShown("SoldierCampWindow/order/idle/train"); }, 30s)) << AllTexts();
  ASSERT_TRUE(RunUntil([] { return Pointing(); }, 30s)) << AllTexts();
  Picture("TheCampsQuickGuide");
  ExpectTheHoleFramesOnly("SoldierCampWindow", "order/idle/train");
  TapWhereTheFingerPoints("SoldierCampWindow/order/idle/train");
  ASSERT_TRUE(RunUntil([&] { return GuideController::Instance()->IsCurrentStop(); }, 30s)) << AllTexts();
  EXPECT_FALSE(server->Received<CS_Training>().empty());
  EXPECT_FALSE(Overlay()->mask->node->ActiveInHierarchy());
  Tap("SoldierCampWindow/close");

  // The research quest leads to the academy, its tree and the first science's page.
  const Ref<GuideQuestWindow> again = OpenTheChapter();
  ASSERT_TRUE(again);
  Tap("GuideQuestWindow/panel/mainRoot");
  Tap(again->GetItemById(kResearchQuest)->data.goBtn);
  TapWhereTheFingerPoints("tipMenu/slot2");
  // The finger shows the first science; the next touch takes it away, and the science is the player's to choose.
  ASSERT_TRUE(RunUntil([] { return Pointing(); }, 30s)) << AllTexts();
  Picture("TheAcademysQuickGuide");
  Tap(CenterOf("ScienceWindow/nodes/2001/card"));
  ASSERT_TRUE(RunUntil([&] { return GuideController::Instance()->IsCurrentStop(); }, 10s)) << AllTexts();
  EXPECT_FALSE(Pointing());
  Tap("ScienceWindow/nodes/2001/card");
  ASSERT_TRUE(RunUntil([&] { return CanTap("ScienceResearhWindow/research"); }, 10s)) << AllTexts();
  Tap("ScienceResearhWindow/research");
  ASSERT_TRUE(RunUntil([&] { return CanTap("ScienceResearhingWindow/mainRoot/header/close"); }, 10s)) << AllTexts();
  EXPECT_FALSE(server->Received<CS_LearnScience>().empty());
  Tap("ScienceResearhingWindow/mainRoot/header/close");
  ASSERT_TRUE(RunUntil([&] { return CanTap("ScienceWindow/close"); }, 10s)) << AllTexts();
  Tap("ScienceWindow/close");

  // The chapter's reward, then its guide: the window gives way to the guide, who points at the next chapter.
  server->RunCommand("quests");
  ASSERT_TRUE(OpenTheChapter());
  Tap("GuideQuestWindow/panel/mainRoot");
  Tap("GuideQuestWindow/panel/mainRoot/body/reward/claim/ready");
  // The rewards raise the lord a level: the guide speaks once the news is read, then points at the next chapter.
  ASSERT_TRUE(RunUntil([&] { return CanTap("PlayerLevelUpWindow/mainRoot/body/footer/ok"); }, 10s))
      << WhyNotTappable("PlayerLevelUpWindow/mainRoot/body/footer/ok");
  EXPECT_FALSE(IsShown("DialogWindow"));
  Tap("PlayerLevelUpWindow/mainRoot/body/footer/ok");
  EXPECT_TRUE(RunUntil([&] { return !IsShown("GuideQuestWindow"); }, 5s));
  ASSERT_TRUE(RunUntil([&] { return IsShown("DialogWindow/tap"); }, 30s)) << AllTexts();
  Advance(3s);
  Picture("TheGuideOnTheNextChapter");
  ReadTheDialog();
  ASSERT_TRUE(RunUntil([] { return Pointing(); }, 30s)) << AllTexts();
  Picture("TheFingerOnTheNextChapter");
  TapWhereTheFingerPoints("MainCityWindow/Bottom/guideQuest");
  ASSERT_TRUE(RunUntil([&] { return IsShown("GuideQuestWindow"); }, 10s)) << AllTexts();
  EXPECT_EQ(UIManager::Instance().FindWindow<GuideQuestWindow>()->id, 2);
  EXPECT_FALSE(server->Received<CS_QuestChapterAward>().empty());
  EXPECT_TRUE(GuideController::Instance()->IsCurrentStop());
}

// The features that the end of the main chain opens are announced once the heroes' list is closed, before the finger
// points at the quests; a quest that changes while it points (the hall's upgrade ends) opens no notice over it.
TEST_F(MainChainJourney, TheNoticesAndTheFingerWaitForEachOther) {
  IntoTheTownAndRaiseTheHall();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(RunUntilReadingNotices([] { return Progress() == 20107; }, 30s)) << AllTexts();
  MeetTheHeroes();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(RunUntilReadingNotices([] { return Pointing(); }, 30s)) << AllTexts();
  // Past the end of the hall's upgrade, whose quest starts a pass.
  for (int second = 0; second < 90; ++second) {
    Advance(1s);
    ASSERT_FALSE(NoticeShown()) << "a notice opened over the finger at " << second << " s";
  }
  EXPECT_EQ(GameDocument::Instance()->BuildingManager->GetBuildingDataById(1001, false)->buildingData->Level, 2)
      << "the hall's upgrade ended while the finger pointed";
  FollowTheFingerTo("MainCityWindow/LeftObg/quests/button/icon", "QuestsWindow");
  if (HasFatalFailure()) return;
  Tap("QuestsWindow/mainRoot/header/close");
  ASSERT_TRUE(RunUntil([&] { return IsShown("DialogWindow/tap"); }, 30s)) << AllTexts();
  EXPECT_FALSE(NoticeShown());
  ReadTheDialog();
  EXPECT_TRUE(RunUntil([&] { return GuideController::Instance()->IsCurrentStop(); }, 10s));
}

// The new lord's town once the tutorial has raised the hall to its second level: the market, which the third opens,
// shows its lock, and a tap on its picture or on its name, which lies over bare ground below it, says what opens it.
TEST_F(MainChainJourney, AtTheHallsSecondLevelTheLockedMarketSaysWhatOpensItWhereverItIsTapped) {
  IntoTheTownAndRaiseTheHall();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(RunUntilReadingNotices([] { return Progress() == 20107; }, 30s)) << AllTexts();
  MeetTheHeroes();
  if (HasFatalFailure()) return;
  FollowTheFingerTo("MainCityWindow/LeftObg/quests/button/icon", "QuestsWindow");
  if (HasFatalFailure()) return;
  Tap("QuestsWindow/mainRoot/header/close");
  ReadTheDialog();
  ASSERT_TRUE(RunUntil([] { return GuideController::Instance()->IsCurrentStop(); }, 10s)) << AllTexts();
  const auto hall = [] { return GameDocument::Instance()->BuildingManager->GetBuildingDataById(1001, false); };
  ASSERT_TRUE(RunUntilReadingNotices([&] { return hall() && hall()->buildingData->Level == 2; }, 120s));
  RunUntilReadingNotices([] { return !NoticeShown(); }, 10s);

  const Ref<CityBuildBase> market = CitySceneManager::Instance()->GetCityBuildBase(kMarketLand);
  ASSERT_TRUE(market);
  const Vec3 at = market->node->Position();
  CitySceneManager::Instance()->mCityCamera->node->Get<CameraTranslation>()->SetTarget(Vec3(at.x, at.y, 0), true);
  Frame(3);
  EXPECT_EQ(market->state, CityBuildBaseState::Lock);
  ASSERT_TRUE(market->lock_go);
  EXPECT_TRUE(market->lock_go->ActiveInHierarchy());
  Picture("TheLockedMarketAtTheHallsSecondLevel");

  const Ref<TipsMsg> tips = UICanvasRoot::Instance()->TipsMsg;
  const auto saysWhatOpensIt = [&] {
    for (const Ref<Node>& tip : tips->node->Children()) {
      if (tip->ActiveSelf() && tip->Find("Content")->Get<Text>()->Value() == "Requires Town Hall3.") return true;
    }
    return false;
  };
  const Ref<BuildeText> name = MyCityUIInterface::Instance()->GetBuildTextByLandId(kMarketLand);
  ASSERT_TRUE(name && name->node->ActiveInHierarchy());
  const Vec2 onTheName = CenterOf(name->node->Find("plate"));
  ASSERT_FALSE(engine::Pointers::Raycast(onTheName).node) << "the name no longer lies over bare ground";
  for (const test::Spot& spot : {test::Spot(onTheName), test::Spot(market->node)}) {
    ASSERT_TRUE(RunUntil([&] { return !saysWhatOpensIt(); }, 5s));
    Tap(spot);
    Frame(3);
    EXPECT_TRUE(saysWhatOpensIt()) << (spot.node ? "the picture" : "the name") << "\n" << AllTexts();
    EXPECT_FALSE(UIManager::Instance().FindWindow<ItemMarketWindow>());
    EXPECT_FALSE(MyCityUIInterface::Instance()->tipMenu->node->ActiveSelf());
  }
  Picture("TheLockedMarketsTip");
}

// The server stalls while the guide's gift for the heroes is out, and the line drops and comes back once the finger
// points at the heroes; the hall's upgrade then ends and the academy opens. The town, read again, raises the HUD's
// tutorial mask: the pointing step takes it down again, so that the finger stays on the heroes and their button
// answers, and the gift is given once.
TEST_F(MainChainJourney, AStalledGiftAndALineThatComesBackLeaveTheFingerOnTheHeroesAndTheirButtonAnswering) {
  IntoTheTownAndRaiseTheHall();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(RunUntilReadingNotices([] { return Progress() == 20107; }, 30s)) << AllTexts();
  const int64_t gold = Gold();
  ASSERT_TRUE(RunUntilReadingNotices([&] { return IsShown("DialogWindow/tap"); }, 30s)) << AllTexts();
  // The server stops as the line is read, as a process stopped does, and takes its requests up a while later.
  server->SetMood(sandbox::GameServer::Mood::Late, 6s);
  ReadTheDialog();
  server->SetMood(sandbox::GameServer::Mood::Normal);
  ASSERT_TRUE(RunUntil([&] { return Gold() == gold + kNewLordsGold; }, 30s)) << Gold() << AllTexts();
  ASSERT_TRUE(RunUntil([] { return Pointing(); }, 10s)) << AllTexts();
  // The line goes and comes back while the finger points: the town reads again what it shows.
  server->SetReachable(false);
  server->DropConnections();
  Advance(3s);
  server->SetReachable(true);
  ASSERT_TRUE(
      RunUntil([] { return game::ServerConnector::GameSvrConnector().ServerState() == ServerState::Verified; }, 60s));
  Advance(3s);
  // The hall's upgrade ends and the academy opens meanwhile.
  const auto hall = [] { return GameDocument::Instance()->BuildingManager->GetBuildingDataById(1001, false); };
  ASSERT_TRUE(RunUntilReadingNotices([&] { return hall() && hall()->buildingData->Level == 2; }, 120s));
  Advance(3s);
  Picture("TheFingerOnTheHeroesAfterTheLineCameBack");
  FollowTheFingerTo("MainCityWindow/Bottom/heroes/button/icon", "Hero2Window");
  if (HasFatalFailure()) return;
  EXPECT_EQ(Gold(), gold + kNewLordsGold) << "the gift is given once";
  EXPECT_EQ(server->CurrentPlayer().Count(kGold), gold + kNewLordsGold);
}

// The client is killed while the finger points at the heroes, once the guide has given his gift, and started again: it
// resumes from what the server kept, at the heroes, without the gift's words or a claim of it again; the finger is on
// the heroes' button, the gift came once, and the main chain ends as it would have.
TEST_F(MainChainJourney, AClientStartedAgainAfterTheGuidesGiftResumesAtTheHeroesAndClaimsNothingAgain) {
  server->OnNewRole = [](sandbox::Player& player) { player.State<SC_SaveMustNewPlayer>().Schedule = 20107; };
  SignInAsAGuest();
  ASSERT_TRUE(RunUntil([&] { return InCity() && IsShown("MainCityWindow"); }, 60s)) << AllTexts();
  const int64_t gold = server->CurrentPlayer().Count(kGold);
  const char* heroes = "MainCityWindow/Bottom/heroes/button/icon";
  ASSERT_TRUE(RunUntilReadingNotices([&] { return IsShown("DialogWindow/tap"); }, 30s)) << AllTexts();
  ReadTheDialog();
  ASSERT_TRUE(RunUntilReadingNotices([&] { return Pointing() && IsShown(heroes); }, 30s)) << AllTexts();
  EXPECT_EQ(Gold(), gold + kNewLordsGold);
  ASSERT_EQ(server->Received<CS_GetNewPlayerReward>().Count(), 1);
  EXPECT_EQ(server->CurrentPlayer().State<SC_SaveMustNewPlayer>().Schedule, 20109) << "the gift's step is not kept";

  StartAgain();
  PointAtTheWebServer();
  EnterFromTheSignIn();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(RunUntilReadingNotices([&] { return Pointing() && IsShown(heroes); }, 60s)) << AllTexts();
  EXPECT_FALSE(Shows("Here are 500 gold")) << "the gift is offered again";
  EXPECT_EQ(server->Received<CS_GetNewPlayerReward>().Count(), 1) << "the gift is claimed again";
  EXPECT_EQ(Gold(), gold + kNewLordsGold);
  EXPECT_TRUE(engine::CanvasSpace::ScreenRect(Find(heroes)).Contains(HoleOnScreen().Min()))
      << "the finger's circle is not on the heroes' button";
  Picture("TheFingerOnTheHeroesAfterAStartAgain");
  FollowTheFingerTo(heroes, "Hero2Window");
  if (HasFatalFailure()) return;
  Tap("Hero2Window/mainRoot/header/close");
  ASSERT_TRUE(RunUntilReadingNotices([] { return Progress() == 20111; }, 60s)) << AllTexts();
  EXPECT_EQ(server->Received<CS_GetNewPlayerReward>().Count(), 1) << "the gift is claimed again";
  EXPECT_EQ(Gold(), gold + kNewLordsGold) << "the gift is given once";
  EXPECT_EQ(server->CurrentPlayer().Count(kGold), gold + kNewLordsGold);
}

// A battle that the server sends while the main chain points at the town hall takes the player from it: the chain
// stops, so that nothing of it holds the battle's presses, and the town takes it up again above its saved progress.
TEST_F(MainChainJourney, ABattleSentWhileTheMainChainPointsStopsItAndTheTownTakesItUpAgain) {
  server->OnNewRole = [](sandbox::Player& player) { player.State<SC_SaveMustNewPlayer>().Schedule = 20101; };
  SignInAsAGuest();
  ASSERT_TRUE(RunUntil([&] { return InCity() && IsShown("MainCityWindow"); }, 60s)) << AllTexts();
  ASSERT_TRUE(RunUntilReadingNotices([&] { return Pointing() && IsShown("tipMenu/slot1"); }, 30s)) << AllTexts();

  IntoABattleThatNeverBeginsAndOutByItsExit("ABattleOverTheMainChain");
  if (HasFatalFailure()) return;

  // Home: the hall's group begins again, and the taps it leads to raise the hall and save it once.
  EXPECT_EQ(Progress(), 20101);
  TapWhereTheFingerPoints("tipMenu/slot1");
  ASSERT_TRUE(RunUntil([&] { return IsShown("BuildLevelUpWindow/lvUpBtnObj"); }, 30s)) << AllTexts();
  ASSERT_TRUE(RunUntil([] { return Pointing(); }, 30s)) << AllTexts();
  ExpectTheHoleFramesOnly("BuildLevelUpWindow", "lvUpBtnObj");
  Picture("TheHallsUpgradeUnderTheFinger");
  TapWhereTheFingerPoints("BuildLevelUpWindow/lvUpBtnObj");
  ASSERT_TRUE(RunUntil([] { return Progress() == 20106; }, 30s)) << AllTexts();
  EXPECT_EQ(server->Received<CS_SaveMustNewPlayer>().Count(), 1);
}

/// A lord past the tutorial, in the city.
class QuestBookJourney : public GuidedJourney {
 protected:
  /// From the quest book's soldiers' quest to the camp's ring that its guide opens.
  void FollowTheSoldiersQuest() { FollowQuest("QuestsWindow/main/item1002", true); }

  /// On through the ring's training, tapped where the finger points, to the camp's window, where the finger points at
  /// the order's button.
  void ToTheCampsTraining() {
    FollowTheSoldiersQuest();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RunUntil([] { return bool(PointedAt()); }, 30s)) << AllTexts();
    Tap(CenterOf(PointedAt()));
    ASSERT_TRUE(RunUntil([&] { return IsShown("SoldierCampWindow/order/idle/train") && bool(PointedAt()); }, 30s))
        << AllTexts();
  }

  /// Waits, closing any notice that comes up, until the HUD's control at `path` can be tapped with no unlock at work,
  /// in the city unless `inCity` is false.
  void WaitForTheHud(const std::string& path, bool inCity = true) {
    ASSERT_TRUE(RunUntil(
        [&] {
          if (CanTap(kNoticeClose)) Tap(kNoticeClose);
          return (!inCity || InCity()) && CanTap(path) && !BtnUnlockController::Instance()->IsWorking;
        },
        60s))
        << AllTexts();
  }

  /// From a quest's Go in the book to the ring of the building that its guide opens; the book is opened in the
  /// city, or wherever the player stands.
  void FollowQuest(const std::string& quest, bool inCity) {
    const char* quests = "MainCityWindow/LeftObg/quests/button/icon";
    WaitForTheHud(quests, inCity);
    if (HasFatalFailure()) return;
    Tap(quests);
    const auto go = [&] {
      const Ref<Node> row = IsShown(quest) ? Find(quest) : nullptr;
      return row ? row->Get<QuestsMainListItem>()->goBtn->node : nullptr;
    };
    ASSERT_TRUE(RunUntil([&] { return go() && CanTap(go()); }, 10s)) << AllTexts();
    Tap(go());
    // The book's finger, on the quest to go for first, takes the first touch away; a player taps once more.
    Advance(1s);
    if (UIManager::Instance().FindWindow<QuestsWindow>() && go() && CanTap(go())) Tap(go());
    EXPECT_TRUE(RunUntil([] { return !UIManager::Instance().FindWindow<QuestsWindow>(); }, 10s));
    ASSERT_TRUE(RunUntil([&] { return IsShown("tipMenu/slot2"); }, 30s)) << AllTexts();
  }

  /// The control that the running step waits for a press on.
  static Ref<Node> PointedAt() {
    const auto& group = GuideController::Instance()->group;
    const Ref<GuideStep> step = group ? Ref<GuideStep>(group->currentStep) : Ref<GuideStep>();
    return step && step->waitClick ? step->targetObj : Ref<Node>();
  }
};

// A quest's Go leads from the quest book to where the quest is done: the book gives way to the guide, who opens the
// camp's ring. The row holds its jump as the chapter reads it, one entry split at ':'.
TEST_F(QuestBookJourney, GoClosesTheBookAndTheGuideLeadsToTheCamp) {
  BootIntoTheCity();
  if (HasFatalFailure()) return;
  FollowTheSoldiersQuest();
}

// The farm's quest leads, as every quest of the book does, to where it is done: the guide opens a farm's ring and
// points at its upgrade, and a tap there opens the upgrade.
TEST_F(QuestBookJourney, TheFarmsQuestLeadsToAFarmsUpgrade) {
  BootIntoTheCity();
  if (HasFatalFailure()) return;
  FollowQuest("QuestsWindow/main/item1004", true);
  if (HasFatalFailure()) return;
  const auto ring = MyCityUIInterface::Instance()->tipMenu;
  EXPECT_EQ(ring->targetBuild->cityBuilding->buildingData->BuildingType, 1016);
  ASSERT_TRUE(RunUntil([&] { return PointedAt() == ring->Btns[1]; }, 10s));
  Tap(CenterOf(PointedAt()));
  EXPECT_TRUE(RunUntil([&] { return IsShown("BuildLevelUpWindow"); }, 10s));
}

// The town hall's quest leads to its ring, whose step pauses before it points, its layer up. The question that ends a
// lost session, come in that pause, stands over the layer and stops the clock, so the pause waits under it: the top
// answers, by the question's OK.
TEST_F(QuestBookJourney, ALostSessionsQuestionInTheRingsPauseStandsOverItsLayerAndAnswers) {
  constexpr int32_t kPointAtTheUpgrade = 8030201;
  BootIntoTheCity();
  if (HasFatalFailure()) return;
  const auto step = [] {
    const auto& group = GuideController::Instance()->group;
    const Ptr<GuideStep> now = group ? group->currentStep : nullptr;
    return now && now->define ? now->define->Id : 0;
  };
  const auto layerUp = [] { return Overlay()->guideEvent->node->ActiveInHierarchy(); };
  FollowQuest("QuestsWindow/main/item1001", true);
  if (HasFatalFailure()) return;
  ASSERT_EQ(step(), kPointAtTheUpgrade);
  ASSERT_FALSE(PointedAt());
  ASSERT_TRUE(layerUp());

  server->SetReachable(false);
  server->DropConnections();
  const Task<> question = GameController::Instance()->ShowCriticalTips("The connection to the server was lost.");
  const char* ok = "CriticalCanvans/CriticalDialog/OkButton";
  ASSERT_TRUE(RunUntil([&] { return IsShown(ok); }, 5s)) << AllTexts();
  PlayOnToMidnight();
  Advance(5s);
  EXPECT_EQ(step(), kPointAtTheUpgrade);
  EXPECT_EQ(WhyTheTopDoesNotAnswer(), "");

  EXPECT_TRUE(layerUp());
  server->SetReachable(true);
}

// A quest's Go leads where the quest is done from the festival too: the drills' training closes the festival and the
// guide opens a camp's ring at its training; the daily gathering opens the map on the nearest farm, its menu open.
TEST_F(QuestBookJourney, TheDrillsTrainingAndTheDailyGatheringLeadToACampAndAFarm) {
  BootIntoTheCity();
  if (HasFatalFailure()) return;
  const char* festivals = "MainCityWindow/LeftObg/festivals/button/icon";
  WaitForTheHud(festivals);
  if (HasFatalFailure()) return;
  Tap(festivals);
  const auto go = []() -> Ref<Node> {
    const Ref<OpeningActivityWindow> window = UIManager::Instance().FindWindow<OpeningActivityWindow>();
    const Ref<CommonActivityPage> page = window ? window->GetPage<CommonActivityPage>() : Ref<CommonActivityPage>();
    if (!page) return {};
    for (int i = 0; i < page->taskList->DataCount(); ++i) {
      const Ref<Node> content = page->taskList->ContentAt(i);
      const auto row = content ? content->Get<CommonActivityListItem>() : Ref<CommonActivityListItem>();
      if (row && row->data && row->data->TaskId == kDrillsTraining) return row->gotoState;
    }
    return {};
  };
  ASSERT_TRUE(RunUntil([&] { return go() && CanTap(go()); }, 10s)) << AllTexts();
  Tap(go());
  EXPECT_TRUE(RunUntil([] { return !UIManager::Instance().FindWindow<OpeningActivityWindow>(); }, 10s));
  ASSERT_TRUE(RunUntil([&] { return IsShown("tipMenu/slot2") && bool(PointedAt()); }, 30s)) << AllTexts();
  EXPECT_EQ(MyCityUIInterface::Instance()->tipMenu->targetBuild->cityBuilding->buildingData->BuildingType, kCamp);
  EXPECT_FALSE(IsShown("QuestsWindow"));
  Picture("DrillsTrainingLeadsToTheCamp");
  Tap(CenterOf(PointedAt()));
  ASSERT_TRUE(RunUntil([&] { return IsShown("SoldierCampWindow/order/idle/train"); }, 30s)) << AllTexts();
  UIManager::Instance().FindWindow("SoldierCampWindow")->FinishWindow();
  Frame(3);

  // The daily gathering: the map opens with the camera on the nearest farm, which the player then taps; the jump
  // itself chooses no tile and opens no menu.
  ASSERT_TRUE(RunUntil([&] { return CanTap("MainCityWindow/LeftObg/quests/button/icon"); }, 20s)) << AllTexts();
  Tap("MainCityWindow/LeftObg/quests/button/icon");
  ASSERT_TRUE(RunUntil([&] { return CanTap("QuestsWindow/tabs/dailyTab"); }, 10s));
  Tap("QuestsWindow/tabs/dailyTab");
  const std::string harvest = "QuestsWindow/daily/item2003";
  ASSERT_TRUE(RunUntil([&] { return IsShown(harvest); }, 10s)) << AllTexts();
  const Ref<Node> gather = Find(harvest)->Get<QuestsDailyListItem>()->goBtn->node;
  ASSERT_TRUE(RunUntil([&] { return CanTap(gather); }, 10s));
  Tap(gather);
  WorldMapControl& map = WorldMapControl::Instance();
  ASSERT_TRUE(RunUntil(
      [&] {
        const Ptr<WorldMapManager> manager = map.MapManager();
        if (!manager) return false;
        const WorldMapIndex at = manager->GetCurrentIndex(false);
        const Ref<WorldMapItem> tile = map.GetMapItem(at.x, at.y);
        return tile && tile->data && tile->data->dynamicData && tile->data->dynamicData->SceneTypeSub == kFarms;
      },
      30s))
      << AllTexts();
  Frame(30);
  EXPECT_FALSE(map.OldSelectItem());
  EXPECT_FALSE(map.MapMenuUI()->GetMenuState());
  Picture("DailyGatheringLeadsToAFarm");
}

// From the world map the guide first takes the player home, where it leads to the academy.
TEST_F(QuestBookJourney, GoFromTheMapTakesThePlayerHomeToTheAcademy) {
  BootIntoTheCity();
  if (HasFatalFailure()) return;
  WaitForTheHud("MainCityWindow/world/button/icon");
  if (HasFatalFailure()) return;
  Tap("MainCityWindow/world/button/icon");
  ASSERT_TRUE(RunUntil([] { return WorldMapStage::Instance() && WorldMapStage::Instance()->ViewCount() > 0; }, 10s));
  Advance(2s);
  FollowQuest("QuestsWindow/main/item1003", false);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(InCity());
  Picture("QuestGoFromTheMap");
}

// The academy's ring, opened for its research while the queues stand open, stands where a press reaches every
// button of it: the free area is shorter than the ring then, and the ring, framed in its middle, slides on clear of
// the paid row at the top right, so the finger's research button takes the tap and the top window answers.
TEST_F(QuestBookJourney, TheAcademysRingForItsResearchLiesClearOfThePaidRow) {
  BootIntoTheCity();
  if (HasFatalFailure()) return;
  // The player keeps the queues open: they reach high beside the left rail, and the free area that the HUD leaves
  // is then shorter than the ring.
  const char* open = "MainCityWindow/queuePanel/tabs/open";
  WaitForTheHud(open);
  if (HasFatalFailure()) return;
  if (!IsShown("MainCityWindow/queuePanel/rows")) Tap(open);
  Frame(2);
  ASSERT_TRUE(IsShown("MainCityWindow/queuePanel/rows"));
  FollowQuest("QuestsWindow/main/item1003", true);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(RunUntil(
      [] {
        return bool(PointedAt()) &&
               CitySceneManager::Instance()->mCityCamera->node->Get<CameraTranslation>()->isArrived;
      },
      30s))
      << AllTexts();
  Advance(1s);
  const Ref<Node> research = PointedAt();
  ASSERT_TRUE(research);
  EXPECT_EQ(WhyTheTopDoesNotAnswer(), "");
  for (const Ref<Node>& slot : MyCityUIInterface::Instance()->tipMenu->Btns) {
    if (!slot || !slot->ActiveInHierarchy()) continue;
    const engine::Rect button = engine::CanvasSpace::ScreenRect(slot);
    for (const engine::Rect& control : SafeArea::Controls())
      EXPECT_FALSE(control.Overlaps(button))
          << slot->Path() << " at " << button.x << "," << button.y << " under a control at " << control.x << ","
          << control.y << " " << control.width << "x" << control.height;
  }
  Picture("TheAcademysRingForItsResearch");
  Tap(CenterOf(research));
  EXPECT_TRUE(RunUntil([&] { return IsShown("ScienceWindow/nodes/2001/card"); }, 30s)) << AllTexts();
}

// The back key asks whether to leave even while a quest's guide points at the camp: the question lies above the
// guide's mask, its Cancel closes it, and the finger still leads to the camp's training with nothing left behind.
TEST_F(QuestBookJourney, TheBackKeysQuestionAnswersOverAQuestsGuide) {
  BootIntoTheCity();
  if (HasFatalFailure()) return;
  FollowTheSoldiersQuest();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(RunUntil([] { return bool(PointedAt()); }, 30s)) << AllTexts();
  const Ref<Node> pointed = PointedAt();
  Key(engine::Key::Escape);
  ASSERT_TRUE(RunUntil([&] { return IsShown("MsgWindow/CancelBtn"); }, 10s)) << AllTexts();
  EXPECT_TRUE(Shows("Leave the game?"));
  Advance(1s);
  Picture("BackKeyOverAQuestsGuide");
  ASSERT_TRUE(CanTap("MsgWindow/CancelBtn")) << WhyNotTappable("MsgWindow/CancelBtn");
  Tap("MsgWindow/CancelBtn");
  EXPECT_TRUE(RunUntil([] { return !UIManager::Instance().FindWindow<MsgWindow>(); }, 5s)) << AllTexts();
  ASSERT_EQ(PointedAt(), pointed) << "the question took the guide's step away";
  Tap(CenterOf(PointedAt()));
  ASSERT_TRUE(RunUntil([&] { return IsShown("SoldierCampWindow/order/idle/train"); }, 30s)) << AllTexts();
  Advance(1s);
  EXPECT_FALSE(UIManager::Instance().FindWindow<MsgWindow>()) << "a box came back with the camp\n" << AllTexts();
}

// A battle that the server sends while a quest's guide points at the camp's training takes the camp's window away: the
// guide ends with it, so that nothing of it holds the battle's presses, and the battle's exit leads home, where the
// HUD is the player's and the quest's Go leads to the camp again.
TEST_F(QuestBookJourney, ABattleThatComesWhileAQuestsGuidePointsEndsTheGuideAndItsExitLeadsHome) {
  BootIntoTheCity();
  if (HasFatalFailure()) return;
  server->RunCommand("grant 13:5000,14:5000,15:5000,16:5000");
  ToTheCampsTraining();
  if (HasFatalFailure()) return;
  // The layer comes with the finger, once the button it points at can take the press.
  ASSERT_TRUE(RunUntil([] { return Overlay()->guideEvent->node->ActiveInHierarchy(); }, 5s));
  IntoABattleThatNeverBeginsAndOutByItsExit("ABattleOverAQuestsGuide");
  if (HasFatalFailure()) return;

  // Home: no finger, no mask, and the HUD takes the player's taps; the quest's Go starts its guide again.
  Advance(2s);
  EXPECT_FALSE(Overlay()->guideEvent->node->ActiveInHierarchy());
  EXPECT_FALSE(Overlay()->mask->node->ActiveInHierarchy());
  const int32_t trained = server->Received<CS_Training>().Count();
  ToTheCampsTraining();
  if (HasFatalFailure()) return;
  Advance(1s);
  Tap(CenterOf("SoldierCampWindow/order/idle/train"));
  EXPECT_TRUE(RunUntil([&] { return server->Received<CS_Training>().Count() > trained; }, 30s)) << AllTexts();
  EXPECT_TRUE(RunUntil([] { return GuideController::Instance()->IsCurrentStop(); }, 30s)) << AllTexts();
}

// A press that the guide led to and that the game turns down (a training the lord cannot pay for) sends nothing, so
// the reply that the step waits for never comes: the wait holds none of the player's presses, the window is the
// player's, and the training paid for later ends the guide.
TEST_F(QuestBookJourney, ATrainingTheLordCannotPayForLeavesTheWindowToThePlayerAndTheGuideWaits) {
  BootIntoTheCity();
  if (HasFatalFailure()) return;
  ToTheCampsTraining();
  if (HasFatalFailure()) return;
  for (const int resource : {13, 14, 15, 16}) server->RunCommand(fmt::format("set {} 0", resource));
  Advance(1s);
  Tap(CenterOf("SoldierCampWindow/order/idle/train"));
  Advance(5s);
  EXPECT_TRUE(server->Received<CS_Training>().empty());
  EXPECT_FALSE(GuideController::Instance()->IsCurrentStop());
  EXPECT_FALSE(Overlay()->guideEvent->node->ActiveInHierarchy());
  Picture("AGuidedTrainingThatCannotBePaidFor");
  ASSERT_TRUE(CanTap("SoldierCampWindow/order/idle/train")) << WhyNotTappable("SoldierCampWindow/order/idle/train");

  server->RunCommand("grant 13:5000,14:5000,15:5000,16:5000");
  Advance(1s);
  Tap("SoldierCampWindow/order/idle/train");
  EXPECT_TRUE(RunUntil([&] { return !server->Received<CS_Training>().empty(); }, 10s)) << AllTexts();
  EXPECT_TRUE(RunUntil([] { return GuideController::Instance()->IsCurrentStop(); }, 10s)) << AllTexts();
  ASSERT_TRUE(CanTap("SoldierCampWindow/close")) << WhyNotTappable("SoldierCampWindow/close");
}

// With the settings' link between the tutorial's events and the replies that raise them, a reply that a waiting step
// needs and that never comes ends the session: the player is told, and taken back to log in.
TEST_F(QuestBookJourney, AReplyTheGuideWaitsForThatNeverComesTakesThePlayerBackToLogIn) {
  BootIntoTheCity();
  if (HasFatalFailure()) return;
  AppSettings::Value()->BuildEventMsgIdRelationship = true;
  GlobalEventDispatcher::InitEventTypeToMsgId();
  GuideController::Reset();  // made again under the setting, it hears of the requests that time out
  GuideController::Instance();
  server->RunCommand("grant 13:5000,14:5000,15:5000,16:5000");
  ToTheCampsTraining();
  if (HasFatalFailure()) return;
  Advance(1s);  // the window has settled and the finger is over the button
  server->Withhold<CS_Training>();
  AllowError("timeout");
  Tap(CenterOf("SoldierCampWindow/order/idle/train"));
  ASSERT_TRUE(RunUntil([&] { return IsShown("CriticalCanvans/CriticalDialog"); }, 60s)) << AllTexts();
  EXPECT_TRUE(Shows("The connection was lost during the tutorial. You will return to the login screen."));
  EXPECT_FALSE(server->Received<CS_Training>().empty());
  Tap("CriticalDialog/OkButton");
  EXPECT_TRUE(RunUntil([&] { return Director() && Director()->CurrentScene == AC_Scenes::Items::Login; }, 30s));
  AppSettings::Value()->BuildEventMsgIdRelationship = false;
}

}  // namespace
}  // namespace game

#include <map>

#include "assets/AC_Scenes.h"
#include "assets/AssetBundleManager.h"
#include "city/hud/AutoToolBaner.h"
#include "city/hud/BtnUnlockController.h"
#include "city/hud/FurnaceAnimationCtrl.h"
#include "city/hud/MainCityBtnUnlockManager.h"
#include "city/hud/MainCityTopBar.h"
#include "city/hud/MainCityWindow.h"
#include "city/hud/MyCityResView.h"
#include "city/hud/UnlockBtnWindow.h"
#include "city/hud/WindowsConditionRegister.h"
#include "config/city/Buildings.h"
#include "config/records/CityBtnUnlockData.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/layout/Layout.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneGraph.h"
#include "engine/text/Text.h"
#include "events/quests/QuestsManager.h"
#include "guide/unlock/UIBtnUnlockUtils.h"
#include "guild/GangManager.h"
#include "heroes/recruit/TiggerHeroManager.h"
#include "heroes/recruit/TiggerHeroWindow.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "player/PlayerManager.h"
#include "protocol/city/Automation.h"
#include "protocol/guild/Activities.h"
#include "protocol/guild/Records.h"
#include "protocol/heroes/Recruiting.h"
#include "protocol/player/Privileges.h"
#include "protocol/social/Chat.h"
#include "pve/invasion/ForeignMnager.h"
#include "sandbox/core/Saved.h"
#include "social/chat/ChatManager.h"
#include "support/journey/LineDrop.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/framework/ComponentHelpers.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/ChatLinks.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

constexpr int kDaily = 7, kFestivals = 8, kFurnace = 9;

class HudJourney : public test::SandboxClientTest {
 protected:
  HudJourney() {
    city_ = engine::SceneGraph::NewScene("MyCity");
    engine::SceneGraph::SetActiveScene(city_);
    LogIn();
  }
  ~HudJourney() override {
    UIManager::Instance().FinishAllWindow();
    BtnUnlockController::ResetInstance();
  }

  /// The city itself under the HUD, as a player sees it; its scene opens the HUD as it sets up.
  void ShowTheCity() { LoadScene(AC_Scenes::Items::MyCity); }
  Ref<MainCityWindow> OpenHudOverTheCity() {
    ShowTheCity();
    return OpenHud();
  }

  /// The HUD over the city, its unlock notice closed, with the builder's banner offering the builder to buy.
  static constexpr std::string_view kBanner = "MainCityWindow/queuePanel/builder";
  bool ShowTheBuildersBanner() {
    OpenHudOverTheCity();
    Advance(6s);
    UIManager::Instance().FinishWindow<UnlockBtnWindow>();
    Frame(2);
    return IsShown(std::string(kBanner) + "/buy");
  }

  Ref<MainCityWindow> OpenHud() {
    const auto hud = UIManager::Instance().OpenWindowReturnWin<MainCityWindow>({.hideTop = true});
    hud->InitButtonState(true);
    Frame(2);
    return hud;
  }

  List<int> Confirmed() const {
    List<int> ids;
    for (const auto& request : server->Received<CS_FunctionUnlock>())
      ids.insert(ids.end(), request->Ids.begin(), request->Ids.end());
    return ids;
  }

  static std::string Button(int id, std::string_view name) {
    return Concat("MainCityWindow/", id == kDaily || id == kFestivals ? "LeftObg" : "Bottom", "/", name);
  }

  Ref<engine::Scene> city_;
};

TEST_F(HudJourney, TheScreenShapeAndHourlyAmountsFollowTheirRules) {
  EXPECT_FALSE(MainCityWindow::IsLongScreen(1920, 1080));
  // 161:90 rounds up in single precision, just above the limit.
  EXPECT_TRUE(MainCityWindow::IsLongScreen(1610, 900));
  EXPECT_TRUE(MainCityWindow::IsLongScreen(2400, 1080));
  EXPECT_EQ(MainCityWindow::PackageResourcesString(0), "<color=#67D940FF>+0/h</color>");
  EXPECT_EQ(MainCityWindow::PackageResourcesString(-1500), "<color=#C3362FFF>-1.5K/h</color>");
}

TEST_F(HudJourney, MetFeaturesAreConfirmedPlayedAndAnnouncedOnce) {
  ShowTheCity();
  // Hidden until their confirmations come, then they grow in one after the other.
  EXPECT_FALSE(IsShown("MainCityWindow/LeftObg/daily/button"));
  Advance(6s);
  EXPECT_THAT(Confirmed(), testing::ElementsAre(kDaily, kFestivals, kFurnace));

  // Only those marked for it are announced, together.
  ASSERT_TRUE(IsShown("UnlockBtnWindow"));
  const auto notice = UIManager::Instance().FindWindow<UnlockBtnWindow>();
  ASSERT_EQ(notice->datas.size(), 2u);
  EXPECT_EQ(notice->datas[0]->Define->Id, kDaily);
  EXPECT_EQ(notice->datas[1]->Define->Id, kFurnace);
  EXPECT_TRUE(Shows("Sign in daily for gifts and events."));
  Picture("UnlockBtnWindow");
  Tap(notice->grid->Child(2)->Get<UnlockBtnShowItem>()->data.btn);
  Frame(2);
  EXPECT_FALSE(IsShown("UnlockBtnWindow"));
  Picture("MainCityWindow");

  // The server keeps them: the next log-in shows the buttons without playing them again.
  LogOut();
  UIManager::Instance().FinishAllWindow();
  BtnUnlockController::Instance()->Release();
  LogIn();
  OpenHud();
  Advance(3s);
  EXPECT_EQ(Confirmed().size(), 3u);
  EXPECT_FALSE(IsShown("UnlockBtnWindow"));
}

TEST_F(HudJourney, AButtonOfAFeatureStillToComeSaysSoRatherThanNothing) {
  const auto hud = OpenHud();
  Advance(6s);
  UIManager::Instance().FinishWindow<UnlockBtnWindow>();
  Frame(2);
  // The builder's icon is the steward's: it says what opens the steward.
  Tap("MainCityWindow/queuePanel/builder/icon");
  EXPECT_TRUE(Shows("Reach lord level 8"));
  // The chat line opens the chat; the chapter's quest line opens the chapter.
  Advance(3s);
  Tap("MainCityWindow/Bottom/chat");
  Frame(3);
  EXPECT_TRUE(IsShown("ChatWindow"));
  UIManager::Instance().FindWindow("ChatWindow")->FinishWindow();
  Frame(3);
  Advance(3s);
  Tap("MainCityWindow/Bottom/guideQuest");
  Frame(3);
  EXPECT_TRUE(IsShown("GuideQuestWindow"));
  UIManager::Instance().FindWindow("GuideQuestWindow")->FinishWindow();
  Frame(3);

  struct Case {
    void (MainCityWindow::*action)();
    std::string_view says;
  };
  // Rows without a condition wait for their own feature; the lord level row names what is missing.
  UseRows<CityBtnUnlockDefine>("CityBtnUnlock", {{.Id = 1, .NameId = 47601, .Icon = "HudHeroes", .Con = "2:30"}});
  for (const auto& [action, says] : {Case{&MainCityWindow::OpenGeneral, "Reach lord level 30"}}) {
    Advance(3s);  // the last tip has gone
    ((*hud).*action)();
    Frame();
    EXPECT_TRUE(Shows(says)) << says;
  }
  Picture("MainCityWindowComingSoon");
}

TEST_F(HudJourney, TheLockPreviewsAreChosenAgainWhenTheHeroEventsButtonChanges) {
  const auto hud = OpenHud();
  Advance(6s);
  UIManager::Instance().FinishWindow<UnlockBtnWindow>();
  Frame(2);
  const Ref<engine::Node> previews = hud->unlockManager->btnLockParent;
  ASSERT_TRUE(previews->ActiveSelf());
  previews->SetActive(false);
  GameDocument::Instance()->TiggerHeroManager->OnCityBtn(New<SC_TiggerHeroBtn>());
  Frame();
  EXPECT_TRUE(previews->ActiveSelf());

  // The realm's preview names its quest once.
  const std::string realm = UIBtnUnlockUtils::GetDesc(19);
  EXPECT_NE(realm.find("Complete chapter"), std::string::npos) << realm;
  EXPECT_EQ(realm.find("Complete chapter"), realm.rfind("Complete chapter")) << realm;

  // Not while the HUD is away, with the hero event's button, which starts the unlocks too.
  hud->unlockManager->node->SetActive(false);
  hud->TiggerHeroCityBtn->node->SetActive(false);
  previews->SetActive(false);
  GameDocument::Instance()->TiggerHeroManager->OnCityBtn(New<SC_TiggerHeroBtn>());
  Frame();
  EXPECT_FALSE(previews->ActiveSelf());
}

TEST_F(HudJourney, AnUnconfirmedUnlockIsNotPlayedAndIsTriedAgain) {
  server->Withhold<CS_FunctionUnlock>();
  const auto hud = OpenHud();
  Advance(40s);
  // Not played without the server's word, but the notice still opens, as the pass had already chosen it.
  EXPECT_FALSE(IsShown("MainCityWindow/LeftObg/daily/button"));
  ASSERT_TRUE(IsShown("UnlockBtnWindow"));
  UIManager::Instance().FinishWindow<UnlockBtnWindow>();
  Frame(2);
  EXPECT_FALSE(BtnUnlockController::Instance()->IsWorking);

  // Confirmed and played in the next pass; the notice the player has already closed does not come again.
  server->Restore<CS_FunctionUnlock>();
  hud->DoReactive();
  Advance(6s);
  EXPECT_TRUE(IsShown("MainCityWindow/LeftObg/daily/button"));
  EXPECT_THAT(Confirmed(), testing::IsSupersetOf({kDaily, kFestivals, kFurnace}));
  EXPECT_FALSE(IsShown("UnlockBtnWindow"));
}

TEST_F(HudJourney, AFeatureMetUnderAnotherWindowIsAnnouncedThereOnceAndPlayedOnTheHudsReturn) {
  const auto hud = OpenHudOverTheCity();
  Advance(6s);
  UIManager::Instance().FinishWindow<UnlockBtnWindow>();
  Frame(2);
  const size_t asked = server->Received<CS_FunctionUnlock>().size();

  // The realm opens with the first research, done here while a window is still over the HUD.
  constexpr int kRealm = 19;
  const auto box = UIUtils::MsgWindowConfirm("Research", {});
  Frame(2);
  ASSERT_TRUE(IsShown("MsgWindow"));
  server->RunCommand("deed science 2001 1");
  Advance(2s);
  ASSERT_TRUE(IsShown("UnlockBtnWindow"));
  EXPECT_TRUE(Shows("Your Realm"));
  EXPECT_EQ(server->Received<CS_FunctionUnlock>().size(), asked);
  Tap("UnlockBtnWindow/close");
  Frame(3);

  // Back at the HUD the feature is confirmed, without a second notice.
  Tap("MsgWindow/ConfirmBtn");
  Advance(6s);
  ASSERT_FALSE(Confirmed().empty());
  EXPECT_EQ(Confirmed().back(), kRealm);
  EXPECT_FALSE(IsShown("UnlockBtnWindow"));
  hud->DoReactive();
  Advance(6s);
  EXPECT_FALSE(IsShown("UnlockBtnWindow"));
}

TEST_F(HudJourney, UnlocksWaitWhileAnInvasionMapIsStillToReopen) {
  server->Withhold<CS_FunctionUnlock>();
  OpenHud();
  Advance(40s);
  UIManager::Instance().FinishWindow<UnlockBtnWindow>();
  Frame(2);
  server->Restore<CS_FunctionUnlock>();
  const size_t asked = server->Received<CS_FunctionUnlock>().size();

  ForeignMnager& invasion = *GameDocument::Instance()->ForeignMnager;
  invasion.needReconnect = true;
  BtnUnlockController::Instance()->UpdateUnLockBtn();
  Advance(6s);
  EXPECT_EQ(server->Received<CS_FunctionUnlock>().size(), asked);
  EXPECT_FALSE(IsShown("UnlockBtnWindow"));

  invasion.needReconnect = false;
  BtnUnlockController::Instance()->UpdateUnLockBtn();
  Advance(6s);
  EXPECT_GT(server->Received<CS_FunctionUnlock>().size(), asked);
}

TEST_F(HudJourney, ARowThatStartsATutorialIsPlayedAloneAndTheOthersWait) {
  constexpr int kBefore = 7, kGuided = 8, kAfter = 9;
  UseRows<CityBtnUnlockDefine>(
      "CityBtnUnlock", {{.Id = kBefore, .NameId = 47607, .Icon = "HudDaily", .Con = "5:20000", .Controller = "1"},
                        {.Id = kGuided,
                         .DescId = 47658,
                         .NameId = 47608,
                         .Icon = "HudEvents",
                         .Con = "5:20000",
                         .Controller = "1",
                         .ShowEffect = 1,
                         .Go = "6:12"},
                        {.Id = kAfter, .NameId = 47609, .Icon = "HudFurnace", .Con = "5:20000", .Controller = "1"}});
  const auto hud = OpenHud();
  // Announced first, then confirmed.
  ASSERT_TRUE(IsShown("UnlockBtnWindow"));
  EXPECT_TRUE(Confirmed().empty());
  UIManager::Instance().FinishWindow<UnlockBtnWindow>();
  Advance(4s);
  EXPECT_THAT(Confirmed(), testing::ElementsAre(kGuided));
  EXPECT_FALSE(BtnUnlockController::Instance()->IsWorking);

  hud->DoReactive();
  Advance(6s);
  EXPECT_THAT(Confirmed(), testing::ElementsAre(kGuided, kBefore, kAfter));
}

TEST_F(HudJourney, AFeatureUnlockedByIdIsAnnouncedThenConfirmed) {
  constexpr int kAscension = 21;
  OpenHud();
  Advance(6s);
  UIManager::Instance().FinishWindow<UnlockBtnWindow>();
  Frame(2);

  const auto unlocking = BtnUnlockController::Instance()->ExcuteGuideBtnUnlock(kAscension);
  Frame(2);
  ASSERT_TRUE(IsShown("UnlockBtnWindow"));
  EXPECT_TRUE(Shows("Ascension"));
  EXPECT_EQ(Confirmed().size(), 3u);
  Tap("UnlockBtnWindow/mainRoot/header/close");
  RunUntil([&] { return !unlocking.IsPending(); });
  EXPECT_EQ(Confirmed().back(), kAscension);

  // Once confirmed, a second unlock does nothing; neither does an id without a row.
  for (const int id : {kAscension, 404}) {
    const auto again = BtnUnlockController::Instance()->ExcuteGuideBtnUnlock(id);
    Frame(2);
    EXPECT_FALSE(again.IsPending());
  }
  EXPECT_EQ(Confirmed().size(), 4u);
}

TEST_F(HudJourney, TheBuilderIsBoughtThenCountsDownAndSwitches) {
  const std::string banner(kBanner);
  ASSERT_TRUE(ShowTheBuildersBanner());
  EXPECT_FALSE(IsShown(banner + "/time"));
  // One tap takes the price with no question, so the button names it: the price that it then takes.
  EXPECT_TRUE(IsShown(banner + "/buy/price/icon"));
  EXPECT_EQ(TextOf(banner + "/buy/price/count"), "200");
  Picture("MainCityWindowBuilderToHire");

  const int64_t gold = server->CurrentPlayer().Count(10);
  Tap(banner + "/buy");
  Frame(3);
  EXPECT_EQ(server->CurrentPlayer().Count(10), gold - 200);
  EXPECT_FALSE(IsShown(banner + "/buy"));
  EXPECT_EQ(TextOf(banner + "/time"), UIUtils::ToTimespanFormatStrInShort(86400, false));
  Advance(90s);
  EXPECT_EQ(TextOf(banner + "/time"), UIUtils::ToTimespanFormatStrInShort(86400 - 90, false));
  Picture("MainCityWindowBuilder");

  // The switch asks for the opposite of what the server last told, whatever position it shows.
  Tap(banner + "/switch/toggle");
  Advance(1s);
  ASSERT_FALSE(server->Received<CS_CtrlAutoTool>().empty());
  EXPECT_EQ(server->Received<CS_CtrlAutoTool>().back()->Type, AutoConfigType::BuyBuild);
  EXPECT_EQ(server->Received<CS_CtrlAutoTool>().back()->Open, 1);

  // Two quick flips, both before the server has told the new state, ask for the same.
  const auto flips = server->Received<CS_CtrlAutoTool>().size();
  const Ref<AutoToolBaner> switcher = Find(banner)->Get<AutoToolBaner>();
  ASSERT_TRUE(switcher);
  switcher->OnToggleChange(0);
  switcher->OnToggleChange(1);
  Advance(1s);
  ASSERT_EQ(server->Received<CS_CtrlAutoTool>().size(), flips + 2);
  EXPECT_EQ(server->Received<CS_CtrlAutoTool>()[flips]->Open, 0);
  EXPECT_EQ(server->Received<CS_CtrlAutoTool>()[flips + 1]->Open, 0);
}

// The switch's flip is sent once its knob has slid: that send is still its tap's, so while it is out the switch keeps
// its look and its labels, and a second tap on either half sends nothing. Its answer frees it again.
TEST_F(HudJourney, TheBuildersSwitchHoldsItsTapUntilItsAnswerAndKeepsItsLabels) {
  const std::string banner(kBanner);
  const std::string toggle = banner + "/switch/toggle";
  ASSERT_TRUE(ShowTheBuildersBanner());
  Tap(banner + "/buy");
  Frame(3);
  const auto labels = [&] {
    std::vector<std::string> shown;
    for (const auto& text : Find(toggle)->GetAllInChildren<engine::Text>()) {
      if (text->node->ActiveInHierarchy()) shown.push_back(text->node->Name() + "=" + text->PlainText());
    }
    return shown;
  };
  EXPECT_THAT(labels(), testing::ElementsAre("text=Off", "text=On", "handleText=Off"));

  server->Withhold<CS_CtrlAutoTool>();
  Tap(toggle + "/segments/right1");
  Advance(1s);
  ASSERT_EQ(server->Received<CS_CtrlAutoTool>().size(), 1u);
  EXPECT_EQ(server->Received<CS_CtrlAutoTool>().back()->Open, 1);
  EXPECT_THAT(labels(), testing::ElementsAre("text=Off", "text=On", "handleText=On"));
  EXPECT_TRUE(IsShown(toggle));
  EXPECT_TRUE(IsAHold(WhyNotTappable(toggle + "/segments/right1")));
  Picture("MainCityWindowBuilderSwitching");
  // The other half is the same switch: a tap on it neither flips the knob nor sends.
  Tap(toggle + "/segments/left0");
  Advance(1s);
  EXPECT_EQ(server->Received<CS_CtrlAutoTool>().size(), 1u);
  EXPECT_THAT(labels(), testing::ElementsAre("text=Off", "text=On", "handleText=On"));

  // Answered, the switch takes a tap again; the server's state sets the knob.
  server->Restore<CS_CtrlAutoTool>();
  Advance(40s);
  EXPECT_TRUE(CanTap(toggle + "/segments/left0"));
  Tap(toggle + "/segments/left0");
  Advance(1s);
  EXPECT_EQ(server->Received<CS_CtrlAutoTool>().size(), 2u);
  EXPECT_THAT(labels(), testing::ElementsAre("text=Off", "text=On", testing::StartsWith("handleText=")));
}

// The banner asks for the builder's state each time it shows, and hides when the ask is lost. Once the line is back,
// the HUD reads again and shows the banner as it would opened afresh: it asks again, and shows what it is told.
TEST_F(HudJourney, ABuildersBannerWhoseAskWasLostComesBackWithTheLine) {
  const std::string banner(kBanner);
  ASSERT_TRUE(ShowTheBuildersBanner());

  server->Withhold<CS_GetAutoToolInfo>();
  Tap("MainCityWindow/queuePanel/tabs/research");
  Tap("MainCityWindow/queuePanel/tabs/build");
  Advance(10s);
  ASSERT_FALSE(IsShown(banner));
  server->Restore<CS_GetAutoToolInfo>();
  const size_t asked = server->Received<CS_GetAutoToolInfo>().size();

  ASSERT_NO_FATAL_FAILURE(test::DropTheLineAndBringItBack(*this, *server));
  Advance(3s);
  EXPECT_GT(server->Received<CS_GetAutoToolInfo>().size(), asked);
  EXPECT_TRUE(IsShown(banner + "/buy"));
  EXPECT_EQ(TextOf(banner + "/buy/price/count"), "200");
}

TEST_F(HudJourney, TheTutorialKeepsTheMaskUpAndTheQuestPanelsAway) {
  server->RunCommand("guide 20110");
  LogOut();
  LogIn();
  auto hud = OpenHud();
  EXPECT_TRUE(IsShown("MainCityWindow/EventMaskObj"));
  EXPECT_FALSE(IsShown("MainCityWindow/Bottom/guideQuest"));
  EXPECT_FALSE(IsShown("MainCityWindow/Bottom/mainQuest"));
  EXPECT_FALSE(CanTap("MainCityWindow/LeftObg/daily/button/icon"));

  UIManager::Instance().FinishAllWindow();
  server->RunCommand("guide 20111");
  LogOut();
  LogIn();
  hud = OpenHud();
  EXPECT_FALSE(IsShown("MainCityWindow/EventMaskObj"));
  EXPECT_EQ(TextOf("MainCityWindow/Bottom/guideQuest/content"), "Chapter 1 (0/5): Raise the Town Hall");
  EXPECT_FALSE(IsShown("MainCityWindow/Bottom/mainQuest"));
}

TEST_F(HudJourney, LockedWindowsAreRefusedWithWhatTheyLackAndTheFurnaceOpensOnceUnlocked) {
  WindowsConditionRegister::Init();
  OpenHud();
  EXPECT_FALSE(UIManager::Instance().OpenWindowReturnWin("OverviewWindow", kFullScreen));
  Frame();
  EXPECT_TRUE(Shows("Reach lord level 5")) << AllTexts();
  // The store has not started in a test.
  Advance(3s);
  EXPECT_FALSE(UIManager::Instance().OpenWindowReturnWin("RmbShopWindow", kFullScreen));
  Frame();
  EXPECT_TRUE(Shows("The store is still getting ready.")) << AllTexts();

  Advance(6s);
  UIManager::Instance().FinishWindow<UnlockBtnWindow>();
  Advance(1s);
  Tap("MainCityWindow/Bottom/furnace/button/icon");
  const auto furnace = UIManager::Instance().FindWindow("FurnaceWindow");
  ASSERT_TRUE(furnace);
  const auto effects = furnace->node->Get<FurnaceAnimationCtrl>();
  // The window says what the furnace is, and its controls answer with its effects, asking nothing of the server.
  EXPECT_EQ(TextOf("FurnaceWindow/stage/about"), "The furnace where your city keeps its fire.");
  EXPECT_FALSE(Shows("hardens")) << "no promise that nothing keeps";
  Picture("FurnaceWindow");
  const std::string before = server->CurrentPlayerSaved();
  const int64_t from = sandbox::Now();

  for (const int outside : {0, 4}) effects->PlayEffect(static_cast<FurnaceEffect>(outside));
  Tap("FurnaceWindow/stage/hearth/feed/item");
  Advance(200ms);
  EXPECT_FALSE(effects->itemEffect->ActiveSelf());
  Advance(200ms);
  EXPECT_TRUE(effects->itemEffect->ActiveSelf());
  Tap("FurnaceWindow/stage/buttons/stoke");
  Frame();
  EXPECT_TRUE(effects->startEffect->ActiveSelf());
  Tap("FurnaceWindow/stage/buttons/bank");
  Frame();
  EXPECT_TRUE(effects->confirmEffect->ActiveSelf());
  Picture("FurnaceWindowBanked");
  // Only the yields' reckoning may move on with the clock meanwhile (a read of the resources brings it up to now).
  EXPECT_EQ(sandbox::saving::StateChange(before, server->CurrentPlayerSaved(), from, sandbox::Now()), "")
      << "the furnace gives and takes nothing";

  // Closing puts every effect out, so the next opening starts clean.
  furnace->FinishWindow();
  Frame(2);
  EXPECT_FALSE(effects && effects->itemEffect->ActiveSelf());
}

// Over the map the HUD hides its way to the map, and every other button of the bottom bar stays where it stood over
// the city, so that a hand used to the city finds the bag where the bag was.
TEST_F(HudJourney, TheBottomBarKeepsItsButtonsInPlaceOverTheMap) {
  const auto hud = OpenHud();
  const auto places = [&] {
    std::map<std::string, float> at;
    for (const char* name : {"heroes", "army", "bag", "guild", "furnace"}) {
      const Ref<Node> button = Find(fmt::format("MainCityWindow/Bottom/{}", name));
      if (button->ActiveInHierarchy()) at[name] = CanvasSpace::ScreenRect(button).Center().x;
    }
    return at;
  };
  const auto inTheCity = places();
  ASSERT_FALSE(inTheCity.empty());
  hud->InitButtonState(false);
  Frame(2);
  EXPECT_EQ(places(), inTheCity);
}

TEST_F(HudJourney, TheRoleAndCountersFollowThePlayersRecord) {
  const auto hud = OpenHud();
  EXPECT_EQ(hud->playerName->Value(), "Ann");
  EXPECT_EQ(hud->level->Value(), "1");
  const auto counters = hud->GetCurrentResUi();
  const Ref<MyCityResView> food = *std::ranges::find_if(counters, [](const auto& c) { return c->ResId == 13; });
  EXPECT_EQ(food->Num(), 100'000);

  server->RunCommand("grant 13:500");
  Frame(2);
  EXPECT_EQ(food->AddNumText->Value(), "+500");
  EXPECT_EQ(food->Num(), 100'000);
  // Once it shows, the change stands clear of the amount it adds to.
  Advance(200ms);
  EXPECT_FALSE(CanvasSpace::ScreenRect(food->AddNumText->node).Overlaps(CanvasSpace::ScreenRect(food->NumText->node)));
  Advance(900ms);
  EXPECT_EQ(food->Num(), 100'500);

  // Every counter's change stays on the screen through its drop, the rightmost one beside the screen's edge too.
  server->RunCommand("grant 10:14000,11:14000,12:14000,13:14000,14:14000,15:14000,16:14000");
  Frame(2);
  const Rect screen = CanvasSpace::ScreenRect(hud->node);
  for (int frame = 0; frame < 30; ++frame) {
    Advance(33ms);
    for (const Ref<MyCityResView>& counter : counters) {
      const Rect change = CanvasSpace::ScreenRect(counter->AddNumText->node);
      if (change.width <= 0 || !counter->node->ActiveInHierarchy()) continue;
      EXPECT_GE(change.x, screen.x) << counter->ResId << " at frame " << frame;
      EXPECT_LE(change.Max().x, screen.Max().x) << counter->ResId << " at frame " << frame;
    }
    if (frame == 12) Picture("MainCityWindowGains");
  }
}

TEST_F(HudJourney, CountersRollToTheLatestAmountAndWaitWhileFrozen) {
  const auto hud = OpenHud();
  const auto counters = hud->GetCurrentResUi();
  ASSERT_EQ(counters.size(), 7u);
  const Ref<MyCityResView> food = *std::ranges::find_if(counters, [](const auto& c) { return c->ResId == 13; });
  const auto shown = [&] { return food->NumText->Value(); };
  const auto change = [&] { return food->AddNumText->Value(); };

  food->SetItemNum(500);
  food->Show(1500, true);
  EXPECT_EQ(change(), "+1K");
  EXPECT_EQ(food->AddNumText->GetColor(), (Color{0, 1, 0, 1}));
  Advance(300ms);
  EXPECT_EQ(shown(), "500");
  // Back to where it started while rolling: it ends there, not on 1500.
  food->Show(500, true);
  Advance(1s);
  EXPECT_EQ(food->Num(), 500);

  food->Show(400, false);
  EXPECT_EQ(change(), "-100");
  EXPECT_EQ(food->AddNumText->GetColor(), (Color{1, 0, 0, 1}));
  EXPECT_EQ(shown(), "400");

  food->Block();
  for (const int amount : {600, 700, 800}) food->Show(amount, true);
  Advance(2s);
  EXPECT_EQ(food->Num(), 400);
  food->RemoveBlockAndShow();
  Advance(1100ms);
  EXPECT_EQ(food->Num(), 800);
  food->RemoveBlockAndShow();
  EXPECT_EQ(food->Num(), 800);

  const Ref<MyCityResView> gold = *std::ranges::find_if(counters, [](const auto& c) { return c->ResId == 10; });
  gold->SetItemNum(999'999);
  EXPECT_EQ(gold->NumText->Value(), "999999");
  gold->SetItemNum(1'000'000);
  EXPECT_EQ(gold->NumText->Value(), "1M");
}

TEST_F(HudJourney, TheChatLineShowsTheLatestTwoLinesOfTheChosenChannel) {
  EXPECT_EQ(MainCityChatPanel::GetMsg(nullptr), "");
  OpenHud();
  server->RunCommand("chat 1 Well met, lords.");
  server->RunCommand("chat 1 Who rides north?");
  server->RunCommand("chat 1 The bridge is out.");
  Advance(3s);
  EXPECT_EQ(TextOf("MainCityWindow/Bottom/chat/channel"), "World");
  // The older of the two comes first; a player's line leads with the name.
  EXPECT_EQ(TextOf("MainCityWindow/Bottom/chat/lines/older"), "Edric: Who rides north?");
  EXPECT_EQ(TextOf("MainCityWindow/Bottom/chat/lines/newer"), "Edric: The bridge is out.");

  // A shared link reads as its words, not as the markup it travels in.
  const auto document = GameDocument::Instance();
  ASSERT_TRUE(
      Await(document->ChatManager->SendShareHref(HrefEnum::report, "QUJD", "i11137__", ChatChanel::WorldChanel)));
  Advance(3s);
  EXPECT_EQ(TextOf("MainCityWindow/Bottom/chat/lines/older"), "Edric: The bridge is out.");
  EXPECT_EQ(TextOf("MainCityWindow/Bottom/chat/lines/newer"),
            document->PlayerManager->mPlayerData->Name + ": " + ToLanguage(11137));
}

TEST_F(HudJourney, TheHelpBubbleShowsInAGuildWithRequestsAndHelpsThemAll) {
  OpenHudOverTheCity();
  server->RunCommand("helpasks 2");
  Frame(2);
  // Not in a guild: never shown, whatever the count.
  EXPECT_FALSE(IsShown("MainCityWindow/Bottom/commendHelp"));

  const auto guild = GameDocument::Instance()->GangManager;
  ASSERT_TRUE(Await(guild->CreateGang(New<FlagData>(FlagData{.Colour = 1001, .Picture = 2001, .Style = 3001}),
                                      "Oakhold", "OAK", "Steady hands.")));
  server->RunCommand("helpasks 2");
  Frame(2);
  ASSERT_TRUE(IsShown("MainCityWindow/Bottom/commendHelp"));
  // Beside the bubble the chat's lines and the chapter's task still read whole, on every shape of screen.
  server->RunCommand("chat 1 Who rides north?");
  server->RunCommand("chat 1 The bridge is out.");
  Advance(3s);
  EXPECT_EQ(TextOf("MainCityWindow/Bottom/chat/lines/newer"), "Edric: The bridge is out.");
  Picture("MainCityWindowHelp");
  EXPECT_THAT(CutTexts("MainCityWindow/Bottom"), testing::IsEmpty());
  Tap("MainCityWindow/Bottom/commendHelp/help");
  Frame(3);
  ASSERT_EQ(server->Received<CS_GangHelp>().size(), 1u);
  EXPECT_EQ(server->Received<CS_GangHelp>().back()->Oper, 1);
  EXPECT_FALSE(IsShown("MainCityWindow/Bottom/commendHelp"));
}

// The chapter's second task is longer than its first: beside the bubble, where the plate is at its narrowest, it
// shrinks to stay on its plate rather than running over the plate's edges.
TEST_F(HudJourney, BesideTheHelpBubbleTheChaptersLongerTaskStaysOnItsPlate) {
  OpenHudOverTheCity();
  const auto guild = GameDocument::Instance()->GangManager;
  ASSERT_TRUE(Await(guild->CreateGang(New<FlagData>(FlagData{.Colour = 1001, .Picture = 2001, .Style = 3001}),
                                      "Oakhold", "OAK", "Steady hands.")));
  server->RunCommand("helpasks 2");
  server->RunCommand("deed building 1001 2");
  Frame(2);
  ASSERT_TRUE(Await(GameDocument::Instance()->QuestsManager->QuestsAward(1001)));
  Advance(3s);
  ASSERT_TRUE(IsShown("MainCityWindow/Bottom/commendHelp"));
  EXPECT_EQ(TextOf("MainCityWindow/Bottom/guideQuest/content"), "Chapter 1 (1/5): Muster the First Troops");
  Picture("MainCityWindowHelpLongerTask");
  const Ref<Text> task = Find("MainCityWindow/Bottom/guideQuest/content")->Get<Text>();
  Layout::RebuildNow(Find("MainCityWindow/Bottom"));
  const Rect plate = CanvasSpace::ScreenRect(Find("MainCityWindow/Bottom/guideQuest"));
  const Rect words = CanvasSpace::ScreenRect(task->node);
  EXPECT_LE(task->CurrentLayout().height, words.height);
  EXPECT_GE(words.y, plate.y);
  EXPECT_LE(words.y + words.height, plate.y + plate.height);
  EXPECT_FALSE(task->CurrentLayout().truncated);
}

TEST_F(HudJourney, TheBarsSlideAwayAndBack) {
  OpenHud();
  UIUtils::OpenMainCityWindowTopBar(false);
  Frame();
  EXPECT_FALSE(IsShown("MainCityWindow/Top"));
  EXPECT_FALSE(IsShown("MainCityWindow/Bottom"));
  UIUtils::OpenMainCityWindowTopBar(true);
  Advance(1s);
  EXPECT_TRUE(IsShown("MainCityWindow/Top/TopLeft"));
  EXPECT_TRUE(IsShown("MainCityWindow/Bottom/heroes"));
}

}  // namespace
}  // namespace game

#include "HostileMessages.h"
#include "LoggedInJourney.h"
#include "battle/logic/GameplayContext.h"
#include "battle/view/GameplayController.h"
#include "city/hud/MainCityWindow.h"
#include "engine/core/Error.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Reflect.h"
#include "guide/overlay/GuideOverlay.h"
#include "network/ServerConnector.h"
#include "player/PlayerManager.h"
#include "protocol/battle/LiveBattle.h"
#include "protocol/guide/Progress.h"
#include "protocol/player/Player.h"
#include "sandbox/core/Player.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/WaitingView.h"
#include "worldmap/views/WorldMapStage.h"

namespace game {
namespace {

// The main windows of a feature: those that the city's HUD opens, by the name of the button's action, and those that
// a building's menu or another window opens, by their names.
struct FeatureWindows {
  const char* feature;
  std::vector<const char*> hud;
  std::vector<const char*> windows;
};

const FeatureWindows kFeatures[] = {
    {"player", {"OpenPlayerDetail", "OnVipButtonClicked"}, {"TalentWindow", "GameSettingWindow", "TitleWindow"}},
    {"city", {}, {"BuildingChooseWindow", "WarehouseWindow", "HeroDispatchWindow"}},
    {"hud", {"OnOverviewButtonClicked", "OnClick_OpenFurnace", "OnAutoToolButtonClicked"}, {"UnlockBtnWindow"}},
    {"research", {}, {"ScienceWindow"}},
    {"troops", {"OpenCamp", "OpenDrillGround1", "OpenHospital", "OpenWarningTower"}, {"WallDefWindow"}},
    {"heroes", {"OpenGeneral", "OnWishWindow"}, {"HeroPartyWindow", "TiggerHeroWindow"}},
    {"army", {"OpenDrillGround2", "TeamBtn"}, {"TeamWindow"}},
    {"items", {"OpenbackPack"}, {"BlackSmithWindow", "ItemMarketWindow", "EquipWindow"}},
    {"guild", {"OpenGang"}, {"GangHelpWindow", "GangBossWindow"}},
    {"court", {"OnOfficialClick", "OnClick_OpenHuangGong"}, {"StrategyWindow", "CaptiveWindow"}},
    {"social", {"OpenMail", "OpenChatWindow"}, {"BattleReportWindow"}},
    {"campaign", {}, {"WarChapterWindow"}},
    {"pve", {"OnBreakThrough", "Pvp"}, {"ForeignWindow"}},
    {"guide", {}, {"GuideBookWindow"}},
    {"events", {"OpenQuests", "Activity", "OnWeeklyGoalButtonClicked", "Achievement", "OfferReward"}, {"SignInWindow"}},
    {"shop", {"OnShopButtonClicked", "OnFirstChargeAward", "ZeroPack", "LinkPack"}, {}},
    {"devtools", {}, {"TestWindow"}},
};

// Every message that the server may send, pushed at a client in its city with windows open: empty, then with hostile
// values, and under ids that the client does not know. The kick-out, which ends the session, comes last.
//
// With each feature's windows open and on the world map, each place gets its share of the messages, a different
// share each, so that the run stays short; HOSTILE_FULL=1 pushes every message in every place.
class HostileServerJourney : public LoggedInJourney {
 protected:
  void OpenWindows() {
    for (const char* window : {"BackPackWindow", "HospitalWindow", "FurnaceWindow", "AuxiliaryToolWindow"})
      UIManager::Instance().OpenWindowByStrAndParam(window, {}, kPopUp);
    Frame(5);
  }

  // As the HUD's buttons and the buildings' menus open them; false when none of them opened.
  bool OpenWindowsOf(const FeatureWindows& feature) {
    const int before = UIManager::Instance().WindowCount();
    const Ref<MainCityWindow> hud = UIManager::Instance().FindWindow<MainCityWindow>();
    for (const char* action : feature.hud) {
      const engine::ActionEntry* entry = MainCityWindow::Reflection().FindAction(action);
      if (!entry || !hud) {
        ADD_FAILURE() << "the HUD has no button that does " << action;
        continue;
      }
      // As a tap's handler runs: what it throws is logged at the button.
      engine::Guard(action, [&] { entry->call(*hud, {}); });
      Frame(3);
    }
    for (const char* window : feature.windows) {
      UIManager::Instance().OpenWindowByStrAndParam(window, {}, kPopUp);
      Frame(3);
    }
    Frame(5);
    return UIManager::Instance().WindowCount() > before;
  }

  // Pushes one body of that class, under its own id or another.
  void Push(const proto::MessageType& type, const std::string& body, int16_t id) {
    const proto::IMessage message = proto::ParseMessage(type, AsBytes(body));
    proto::MessageType renamed = type;
    renamed.id = id;
    server->Push(proto::MessageView(renamed, message.View().Address()));
    Frame();
  }

  // Each message that the server may send, empty and three times hostile; the kick-out, which ends the session, is
  // left out. Of `shares`, only the messages of share `share` go. Returns how many were pushed.
  int PushEveryMessage(int share = 0, int shares = 1) {
    int pushed = 0, index = 0;
    for (const proto::MessageType* type : proto::AllMessageTypes()) {
      if (type->id < 0 || !type->name.starts_with("SC_") || type->name == "SC_Kickout") continue;
      if (index++ % shares != share) continue;
      for (int round = 0; round < 4; ++round) {
        Push(*type, round == 0 ? std::string() : hostile.Body(*type), type->id);
        ++pushed;
      }
      EXPECT_FALSE(FrameLoop::QuitRequested()) << "after " << type->name;
      EXPECT_EQ(ServerConnector::GameSvrConnector().ServerState(), ServerState::Verified) << "after " << type->name;
      if (HasFailure()) break;
    }
    return pushed;
  }
  // How many shares the messages are parted into among the places, one in the full run.
  static int Shares() { return Rounds("HOSTILE_FULL", 0) > 0 ? 1 : 5; }

  // The name of the mask that is up, or none.
  static const char* MaskUp() {
    const Ref<UICanvasRoot> root = UICanvasRoot::Instance();
    if (root && root->WaitingView && root->WaitingView->IsWaiting() != 0) return "the waiting mask";
    if (root && root->MaskGo && root->MaskGo->ActiveInHierarchy()) return "the input mask";
    const Ref<MainCityWindow> hud = UIManager::Instance().FindWindow<MainCityWindow>();
    if (hud && hud->EventMaskObj && hud->EventMaskObj->ActiveInHierarchy()) return "the HUD's tutorial mask";
    // Above every window, it lets a press through only on the control that a step points at.
    if (root && root->GuideView && root->GuideView->guideEvent &&
        root->GuideView->guideEvent->node->ActiveInHierarchy())
      return "the tutorial's press layer";
    return nullptr;
  }

  static constexpr std::string_view kScreens[] = {"MainCityWindow", "WorldMapUIWindow", "GameplayHud"};

  // The windows above the HUD close one by one, and whatever a message started (a battle, the map) is left as a player
  // leaves it, until the city stands alone with its HUD and no mask.
  void BackToTheCity() {
    // The tutorial's progress as the server keeps it: a hostile one may have sent it back, which masks the HUD for a
    // tutorial that no longer runs.
    server->Push(server->CurrentPlayer().State<SC_SaveMustNewPlayer>());
    Frame(2);
    for (int attempt = 0; attempt < 60; ++attempt) {
      if (InCity() && !GameplayController::IsInBattle() && UIManager::Instance().WindowCount() <= 1 && !MaskUp()) break;
      bool tapped = false;
      // A question that a message asked is declined, but the battle's own question to leave it is answered yes.
      const char* answer = GameplayController::IsInBattle() || !IsShown("MsgWindow/CancelBtn") ? "MsgWindow/ConfirmBtn"
                                                                                               : "MsgWindow/CancelBtn";
      for (const char* button : {"GameEndWindow/mask", answer, "GameplayHud/exit", "WorldMapUIWindow/backCity/icon"}) {
        if (IsShown(button) && CanTap(button)) {
          Tap(button);
          tapped = true;
          break;
        }
      }
      // Else any window above the screens of the city, the map and the battle.
      if (const Ref<WindowBase> top = UIManager::Instance().ReturnPeekWin();
          !tapped && top && std::ranges::find(kScreens, top->WinName()) == std::end(kScreens))
        top->FinishWindow();
      Advance(1s);
    }
    const Ref<WindowBase> top = UIManager::Instance().ReturnPeekWin();
    EXPECT_TRUE(InCity() && !GameplayController::IsInBattle())
        << "scene " << (Director() ? static_cast<int>(Director()->CurrentScene) : -1) << " loading "
        << (Director() && Director()->IsLoading) << "; on top: " << (top ? top->WinName() : "nothing")
        << "; the way back: " << WhyNotTappable("WorldMapUIWindow/backCity/icon") << "\n"
        << AllTexts();
    EXPECT_EQ(MaskUp(), nullptr) << MaskUp() << " stayed up";
    EXPECT_TRUE(IsShown("MainCityWindow")) << AllTexts();
  }

  HostileMessages hostile{HostileMessages::Seed("HOSTILE_SEED", 20261228)};
};

TEST_F(HostileServerJourney, EveryMessageEmptyOrHostileLeavesAClientThatRunsOn) {
  AllowError("");  // errors may be logged; crashes, sanitizer reports and hangs fail
  BootIntoTheCity();
  OpenWindows();

  const int pushed = PushEveryMessage();
  ASSERT_FALSE(HasFailure());
  EXPECT_GT(pushed, 400);

  // Ids that the client does not know, with the bodies of real classes.
  const auto& all = proto::AllMessageTypes();
  int unknown = 0;
  for (int16_t id : {int16_t{0}, int16_t{999}, int16_t{12345}, int16_t{30001}, int16_t{32767}}) {
    if (std::ranges::any_of(all, [id](const proto::MessageType* type) { return type->id == id; })) continue;
    const proto::MessageType& type = *all[hostile.Below(static_cast<uint32_t>(all.size()))];
    Push(type, hostile.Body(type), id);
    ++unknown;
  }
  EXPECT_GT(unknown, 2);
  Frame(30);
  ASSERT_FALSE(FrameLoop::QuitRequested());

  // Then the server sends the player away; the box leads back to the sign-in, and from there into the city again.
  server->Push(SC_Kickout{.Reason = KickoutEnum::KoeLoginOther});
  // A box that a hostile message opened may already stand there: wait for the one that says why.
  ASSERT_TRUE(RunUntil(
      [&] { return IsShown("MsgWindow/ConfirmBtn") && Shows("Your account has signed in on another device."); }, 10s))
      << AllTexts();
  Tap("MsgWindow/ConfirmBtn");
  ASSERT_TRUE(RunUntil([&] { return Director() && Director()->CurrentScene == AC_Scenes::Items::Login; }, 30s));
  EnterFromTheSignIn();
  EXPECT_TRUE(InCity());
}

// Each feature's main windows open, then its share of every message, a test for each feature: the windows can be
// closed afterwards and the city comes back. What the pushes left behind keeps no window shut: the heroes open from
// their button's action. Its button itself may stand locked, as the hostile quest and tutorial progress that the server
// sent last would have it.
class HostileFeatureJourney : public HostileServerJourney, public testing::WithParamInterface<size_t> {};

TEST_P(HostileFeatureJourney, EveryMessageWithEachFeaturesWindowsOpenLeavesAClientThatRunsOn) {
  AllowError("");  // errors may be logged; crashes, sanitizer reports and hangs fail
  BootIntoTheCity();
  const int shares = Shares();
  const FeatureWindows& feature = kFeatures[GetParam()];
  EXPECT_TRUE(OpenWindowsOf(feature)) << "no window of " << feature.feature << " opened";
  const int pushed = PushEveryMessage(static_cast<int>(GetParam()) % shares, shares);
  ASSERT_FALSE(HasFailure());
  BackToTheCity();
  ASSERT_FALSE(HasFailure());
  EXPECT_GT(pushed, 400 / shares);
  const Ref<MainCityWindow> hud = UIManager::Instance().FindWindow<MainCityWindow>();
  const engine::ActionEntry* heroes = MainCityWindow::Reflection().FindAction("OpenGeneral");
  ASSERT_TRUE(hud && heroes);
  engine::Guard("OpenGeneral", [&] { heroes->call(*hud, {}); });
  Frame(3);
  EXPECT_TRUE(IsShown("Hero2Window")) << AllTexts();
}

INSTANTIATE_TEST_SUITE_P(HostileServerJourney, HostileFeatureJourney, testing::Range(size_t{0}, std::size(kFeatures)),
                         [](const testing::TestParamInfo<size_t>& info) {
                           return std::string(kFeatures[info.param].feature);
                         });

// On the world map, with its small map open: the map stays, and its way back leads to the city.
TEST_F(HostileServerJourney, EveryMessageOnTheWorldMapLeavesAClientThatRunsOn) {
  AllowError("");  // errors may be logged; crashes, sanitizer reports and hangs fail
  BootIntoTheCity();
  ASSERT_TRUE(RunUntil([&] { return CanTap("MainCityWindow/world/button/icon"); }, 30s)) << AllTexts();
  Tap("MainCityWindow/world/button/icon");
  ASSERT_TRUE(RunUntil([] { return WorldMapStage::Instance() && WorldMapStage::Instance()->ViewCount() > 0; }, 30s))
      << AllTexts();
  Advance(2s);
  UIManager::Instance().OpenWindowByStrAndParam("MiniMapWindow", {}, kPopUp);
  Frame(3);
  const int shares = Shares();
  int pushed = 0;
  for (int share = 0; share < std::max(1, shares / 2); ++share) pushed += PushEveryMessage(share, shares);
  ASSERT_FALSE(HasFailure());
  EXPECT_GT(pushed, 400 / shares);
  BackToTheCity();
}

// A home that lies off the map: the first tap of the way back takes the camera as near as it gets, the second leaves.
TEST_F(HostileServerJourney, AHomeOffTheMapStillLeadsBackToTheCity) {
  BootIntoTheCity();
  ASSERT_TRUE(RunUntil([&] { return CanTap("MainCityWindow/world/button/icon"); }, 30s)) << AllTexts();
  Tap("MainCityWindow/world/button/icon");
  ASSERT_TRUE(RunUntil([] { return WorldMapStage::Instance() && WorldMapStage::Instance()->ViewCount() > 0; }, 30s));
  Advance(2s);
  auto lord = New<PlayerData>(server->CurrentPlayer().Data());
  lord->X = lord->Y = 100000;
  server->Push(SC_PlayerBaseInfo{.PlayerData = lord});
  Frame(2);
  Tap("WorldMapUIWindow/backCity/icon");
  Advance(2s);
  ASSERT_TRUE(WorldMapStage::Instance());
  ASSERT_TRUE(RunUntil([&] { return CanTap("WorldMapUIWindow/backCity/icon"); }, 10s)) << AllTexts();
  Tap("WorldMapUIWindow/backCity/icon");
  EXPECT_TRUE(RunUntil([] { return InCity(); }, 30s)) << AllTexts();
}

// The same in a live battle: the client runs on, keeps its line and finds its way back to the city.
TEST_F(HostileServerJourney, EveryMessageInABattleLeavesAClientThatRunsOn) {
  AllowError("");  // errors may be logged; crashes, sanitizer reports and hangs fail
  BootIntoTheCity();
  server->RunCommand("battle");
  ASSERT_TRUE(RunUntil([] { return GameplayController::IsUpdating() && GameplayContext::IsInit; }, 30s)) << AllTexts();
  EXPECT_GT(PushEveryMessage(), 400);
  ASSERT_FALSE(HasFailure());
  // As a player would, the battle is left by its exit or its end, closing what a message opened over it, and the city
  // comes back.
  BackToTheCity();
}

// An invitation into a battle whose figures cannot be set up still leaves the player a way back to the city: the
// scene that was loaded is the one that the way back leaves.
TEST_F(HostileServerJourney, ABattleThatCannotBeSetUpIsLeftByItsExit) {
  AllowError("");  // the missing figures are logged
  BootIntoTheCity();
  auto preview = New<BattlePreview>();
  preview->Soldiers = {273};  // no such soldier
  server->Push(SC_ReadyJoinBattle{.Id = 9, .Preview = preview, .BattleType = 1});
  ASSERT_TRUE(RunUntil([] { return GameplayController::IsInBattle() && !Director()->IsLoading; }, 30s));
  for (int attempt = 0; attempt < 20 && !(InCity() && !GameplayController::IsInBattle()); ++attempt) {
    for (const char* button : {"MsgWindow/ConfirmBtn", "GameplayHud/exit"})
      if (IsShown(button) && CanTap(button)) Tap(button);
    Advance(1s);
  }
  EXPECT_TRUE(InCity() && !GameplayController::IsInBattle()) << AllTexts();
}

}  // namespace
}  // namespace game

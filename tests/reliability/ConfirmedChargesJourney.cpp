// Every box that names a price before the player commits: the server takes exactly what it names, and the balance that
// the client shows moves by the same amount.

#include <regex>

#include "city/buildings/CityBuildBase.h"
#include "city/hospital/HospitalManager.h"
#include "city/hud/MainCityWindow.h"
#include "city/research/ScienceWindow.h"
#include "city/scene/CityCamera.h"
#include "city/scene/CitySceneManager.h"
#include "city/speedup/SpeedUpWindow.h"
#include "city/troops/window/SoldierCampWindow.h"
#include "city/ui/MyCityUIInterface.h"
#include "city/ui/TipUI.h"
#include "city/wall/WallManager.h"
#include "city/windows/CityWindowOpeners.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Camera.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "items/blacksmith/BlackSmithViews.h"
#include "items/blacksmith/BlackSmithWindow.h"
#include "items/market/ItemMarketWindow.h"
#include "player/talents/TalentWindow.h"
#include "protocol/city/Buildings.h"
#include "protocol/player/Player.h"
#include "protocol/player/Privileges.h"
#include "protocol/player/Talents.h"
#include "sandbox/core/Player.h"
#include "shop/packs/ZeroPackWindow.h"
#include "tests/city/CityJourney.h"
#include "tests/pve/LadderSteps.h"
#include "ui/framework/MsgWindow.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/widgets/ButtonEffect.h"

namespace game {
namespace {

// The item id of the balance that a confirmation is charged to unless its row names another.
constexpr int kGold = 10;
// Land ids of the plots that the steps visit. The wall's number is also compared with a building's
// Id in the constructor.
constexpr int32_t kWallPlot = 108, kBladeCamp = 103, kCollege = 106, kMarketLand = 109, kSmithyLand = 123;
constexpr int kDrill = 2001;

// A city whose hall and wall stand at level 8, with plenty of everything and a damaged wall.
class ConfirmedChargesJourney : public LadderSteps<CityJourney> {
 protected:
  ConfirmedChargesJourney() {
    // Set before LogIn, so that the hook is in place when the role is made and the client first
    // receives the city with these levels.
    server->OnNewRole = [](sandbox::Player& player) {
      for (const auto& building : player.State<SC_TerritoryInfo>().BuildingData) {
        if (building->Id == kMainHall || building->Id == kWallPlot) building->Level = 8;
      }
    };
    LogIn();
    // Pairs of item id and amount. The rows of the test share this one city, and none refills the
    // gold, so 200,000 has to last for all of them.
    server->RunCommand("grant 13:900000,14:900000,15:900000,16:900000,10:200000");
    EnterCity();
  }
  // Runs before the base classes' destructors, so the windows close while what the fixture set up
  // still stands.
  ~ConfirmedChargesJourney() override { UIManager::Instance().FinishAllWindow(); }

  // Brings a building to the middle of the screen, taps it and then its ring's button.
  // The camera over the building, where an earlier row may have left it elsewhere.
  void LookAt(int32_t land) {
    const auto building = CitySceneManager::Instance()->GetCityBuildBase(land);
    ASSERT_TRUE(building);
    const Vec3 at = building->node->Position();
    // Only x and y come from the building; the target's z is held at 0.
    CitySceneManager::Instance()->mCityCamera->node->Get<CameraTranslation>()->SetTarget(Vec3(at.x, at.y, 0), true);
    Frame(2);
  }
  // The slot counts from 0 in the ring's Btns. The second that passes after the building's tap
  // gives the ring time to open before its button is tapped.
  void TapRing(int32_t land, int slot) {
    LookAt(land);
    TapBuilding(CitySceneManager::Instance()->GetCityBuildBase(land));
    Advance(1s);
    Tap(MyCityUIInterface::Instance()->tipMenu->Btns[slot]);
    Frame(4);
  }

  void TapAndWait(const test::Spot& spot) {
    Tap(spot);
    Frame(3);
  }

  // The amount that the open box names: its first number.
  static int64_t Named() {
    // The price has to be the first number in the box's text. With no box open or no number in it
    // the result is -1, which the test refuses together with a price of zero.
    const auto window = UIManager::Instance().FindWindow<MsgWindow>();
    if (!window) return -1;
    std::string text = window->MsgTxt->Value();
    std::smatch number;
    // The match starts at a digit and takes the commas that follow, so "for 1,250, now" yields
    // "1,250," and, once the commas are erased, 1250.
    if (!std::regex_search(text, number, std::regex("[0-9][0-9,]*"))) return -1;
    std::string digits = number.str();
    std::erase(digits, ',');
    return std::stoll(digits);
  }

 public:
  // The steps to each box.
  void UpgradeTheWallAtOnce() {
    UIUtils::OpenBuildingLevelUpWindow(Buildings().GetBuildingDataByLandId(kWallPlot));
    Frame(3);
    TapAndWait("BuildLevelUpWindow/LvUpAtOnce");
  }
  void HealAtOnce() {
    // The wounded come first, with frames for the news to reach the client, so that the hospital
    // opens with somebody to heal.
    server->RunCommand("wound 1001 40");
    Frame(2);
    HospitalManager::openHospitalWindow();
    Frame(3);
    TapAndWait("HospitalWindow/choosing/healNow");
  }
  void TrainAtOnce() {
    UIManager::Instance().OpenWindow<SoldierCampWindow>(
        [](Ref<SoldierCampWindow> opened) { opened->Set(kBladeCamp, 1, true, -1, nullptr, 0); }, {});
    Frame(3);
    TapAndWait("SoldierCampWindow/order/idle/gold");
  }
  void ResearchAtOnce() {
    TapRing(kCollege, 2);
    // The window is used without a check, so the ring's button at slot 2 must have opened it by
    // now.
    UIManager::Instance().FindWindow<ScienceWindow>()->OpenDetailView(kDrill);
    Frame(3);
    TapAndWait("ScienceResearhWindow/now");
  }
  void RepairTheWallAtOnce() {
    server->RunCommand("damage 700");
    // No step here opens WallDefWindow by itself: it is expected once this request, which also
    // brings the damage to the client, has been answered.
    const auto asking = GameDocument::Instance()->WallManager->Send_RequestData();
    RunUntil([&] { return !asking.IsPending(); });
    Frame(3);
    TapAndWait("WallDefWindow/quick/quickRepair");
  }
  void BuyAStagesTip() {
    // Passes ten stages of difficulty 0. The board is then turned back with the left arrow to
    // reach point 5, and the stage's story has to be played through before the tip can be tapped.
    server->RunCommand("stage 0 10");
    Frame(2);
    ASSERT_TRUE(OpenLadder());
    Tap("BreakThroughWindow/mainRoot/body/board/left");
    Frame(2);
    Advance(1s);  // the map scrolls to the page
    Tap(PointPath(5));
    Frame(3);
    PlayThroughStory();
    TapAndWait(std::string(kStagePage) + "/head/tip");
  }
  void BuyASpeedUp() {
    // Starts an upgrade of the hall and waits for the answer, because the speed-up button needs
    // work in progress.
    ASSERT_TRUE(Await(Buildings().Request_UpdagerBuilding(kMainHall)));
    LookAt(kMainHall);
    TapAndWait("tip_101/speedUpButton");
    const auto window = UIManager::Instance().FindWindow<SpeedUpWindow>();
    ASSERT_TRUE(window);
    // The first speed-up that the player lacks and can buy.
    for (const Ref<engine::Button>& button : window->node->GetAllInChildren<engine::Button>()) {
      // Other buttons in the window share neither this name nor always its state: a "buy" that
      // cannot be tapped is passed over, and finding none is a fatal failure that ends the test.
      if (button->node->Name() == "buy" && CanTap(button->node)) {
        Tap(button->node);
        Frame(2);
        return;
      }
    }
    FAIL() << "no speed-up can be bought";
  }
  void BuyTheLackingResources() {
    // Takes away all of an item that the constructor granted, so that the upgrade lacks something
    // to buy.
    server->RunCommand("set 13 0");
    Frame(2);
    UIUtils::OpenBuildingLevelUpWindow(Buildings().GetBuildingDataByLandId(kWallPlot));
    Frame(3);
    TapAndWait("BuildLevelUpWindow/AddResToEnougth");
  }
  void ForgeAtOnce() {
    server->RunCommand("grant 104:4");
    Frame(2);
    TapRing(kSmithyLand, 0);
    const auto smithy = UIManager::Instance().FindWindow<BlackSmithWindow>();
    ASSERT_TRUE(smithy);
    TapAndWait(smithy->View->MakeByGoldButton->node);
  }
  void BuyAPackThatPaysBack() {
    const engine::ActionEntry* button = MainCityWindow::Reflection().FindAction("ZeroPack");
    ASSERT_TRUE(button);
    // Calls the action that the HUD's button is bound to, without a tap; the HUD must be open, as
    // it is dereferenced at once.
    button->call(*UIManager::Instance().FindWindow<MainCityWindow>(), {});
    ASSERT_TRUE(RunUntil([] {
      const auto packs = UIManager::Instance().FindWindow<ZeroPackWindow>();
      return packs && packs->tData.btn_Buy->node->ActiveInHierarchy();
    }));
    TapAndWait(UIManager::Instance().FindWindow<ZeroPackWindow>()->tData.btn_Buy->node);
  }
  // From the profile, with the lord at that level and five points on the first page; the second page opens at 15.
  void OpenTalents(int level) {
    // Changes the sandbox's own state first; the client learns of it through the two pushes below,
    // so both must follow the edits.
    sandbox::Player& lord = server->CurrentPlayer();
    lord.Data().PlayerLevel = level;
    auto& pages = lord.State<SC_TalentsInfo>().Group;
    if (pages.empty()) pages.push_back(New<TalentGroupData>(TalentGroupData{.GroupId = 1, .Use = 1}));
    pages[0]->TalentPoint = 5;
    // Added once: a later call at this level finds two pages and leaves them. The new page is not
    // marked as in use, so there is a page to switch to.
    if (level >= 15 && pages.size() < 2)
      pages.push_back(New<TalentGroupData>(TalentGroupData{.GroupId = 2, .TalentPoint = level}));
    server->Push(lord.State<SC_TalentsInfo>());
    server->Push(SC_PlayerBaseInfo{.PlayerData = New<PlayerData>(lord.Data())});
    Frame(2);
    TapAndWait("MainCityWindow/TopLeft/Image");
    TapAndWait("PlayerDetailWindow/mainRoot/body/page/record/buttons/talents");
  }
  void ResetATalentPage() {
    OpenTalents(5);
    TapAndWait("TalentWindow/mainRoot/body/pages/reset");
  }
  void SwitchTheTalentPage() {
    OpenTalents(15);
    const auto talents = UIManager::Instance().FindWindow<TalentWindow>();
    ASSERT_TRUE(talents);
    TapAndWait(talents->TopToggleItems.at(2)->node);
    TapAndWait("TalentWindow/mainRoot/body/pages/use");
    // This first box only asks whether to switch. Confirming it brings the second one, which names
    // the price and is left open for the test.
    ASSERT_TRUE(Shows("Use this talent page from now on?")) << AllTexts();
    TapAndWait("MsgWindow/ConfirmBtn");
  }
  void RefreshTheMarket() {
    TapRing(kMarketLand, 0);
    const auto market = UIManager::Instance().FindWindow<ItemMarketWindow>();
    ASSERT_TRUE(market);
    Tap(market->View->RefreshButton->node);
    Frame(2);
  }

 protected:
  // The sandbox's own count of an item; Shown gives the client's count of the same item, and the
  // test compares the two.
  int64_t OnTheServer(int item) { return server->CurrentPlayer().Count(item); }
  static int64_t Shown(int item) { return UIUtils::GetItemNumByConfigId(item); }
};

TEST_F(ConfirmedChargesJourney, EachConfirmationChargesWhatItNamesOnBothSides) {
  // One box a row: how a player reaches it, and the item whose price it names.
  struct Confirmation {
    const char* what;
    // A pointer to the step, called on the running test. The steps are public because the test's
    // derived class could not form such a pointer to a protected member through the fixture's
    // name.
    void (ConfirmedChargesJourney::*reach)();
    int item = kGold;
  };
  // The order matters, since each row inherits the city that the earlier ones left. The last row
  // empties item 13, which no step grants again.
  const Confirmation confirmations[] = {
      {"upgrading the wall at once", &ConfirmedChargesJourney::UpgradeTheWallAtOnce},
      {"healing at once", &ConfirmedChargesJourney::HealAtOnce},
      {"training at once", &ConfirmedChargesJourney::TrainAtOnce},
      {"researching at once", &ConfirmedChargesJourney::ResearchAtOnce},
      {"repairing the wall at once", &ConfirmedChargesJourney::RepairTheWallAtOnce},
      {"new goods in the market", &ConfirmedChargesJourney::RefreshTheMarket},
      {"a stage's tip", &ConfirmedChargesJourney::BuyAStagesTip},
      {"a speed-up bought to use at once", &ConfirmedChargesJourney::BuyASpeedUp},
      {"forging at once", &ConfirmedChargesJourney::ForgeAtOnce},
      {"a pack that pays back", &ConfirmedChargesJourney::BuyAPackThatPaysBack},
      {"resetting a talent page", &ConfirmedChargesJourney::ResetATalentPage},
      {"a talent page put in use with no free switch left", &ConfirmedChargesJourney::SwitchTheTalentPage},
      {"the resources that an upgrade lacks", &ConfirmedChargesJourney::BuyTheLackingResources},
  };
  for (const Confirmation& row : confirmations) {
    SCOPED_TRACE(row.what);
    (this->*row.reach)();
    // A failed ASSERT inside a step returns from that step alone, so the test has to stop here
    // itself.
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(IsShown("MsgWindow/ConfirmBtn")) << AllTexts();
    const int64_t named = Named();
    // A price of zero would let the comparisons below pass with nothing charged.
    ASSERT_GT(named, 0) << AllTexts();
    // Read after the steps, which may grant or spend by themselves, and before the answer. The
    // local `server` hides the fixture's member inside the loop; OnTheServer still uses the
    // member.
    const int64_t server = OnTheServer(row.item), shown = Shown(row.item);
    EXPECT_EQ(shown, server) << "the balances differ before the box is answered";
    Tap("MsgWindow/ConfirmBtn");
    Frame(4);
    // With 200,000 before and a box that names 1,250, both sides must stand at 198,750. A client
    // that deducted the price itself and again on the server's news would fail the second check.
    EXPECT_EQ(server - OnTheServer(row.item), named) << "on the server";
    EXPECT_EQ(shown - Shown(row.item), named) << "as the client shows it";
    // The next row's steps start from the city with no window or notice in the way.
    BackToCity();
    DismissNotices();
  }
}

}  // namespace
}  // namespace game

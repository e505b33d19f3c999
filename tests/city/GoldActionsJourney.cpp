// Every action that spends gold names its price before the player commits, and the server takes exactly that price
// and does what the action said.

#include <functional>
#include <regex>

#include "city/buildings/CityBuildBase.h"
#include "city/hospital/HealSpeedMenu.h"
#include "city/hospital/HospitalManager.h"
#include "city/hospital/window/HospitalWindow.h"
#include "city/research/ScienceManager.h"
#include "city/research/ScienceResearhWindow.h"
#include "city/research/ScienceWindow.h"
#include "city/scene/CityCamera.h"
#include "city/scene/CitySceneManager.h"
#include "city/speedup/SpeedUpWindow.h"
#include "city/troops/Soldier.h"
#include "city/troops/SoldierCamp.h"
#include "city/troops/SoldierCampManager.h"
#include "city/troops/SoldierCampSpeedUpMenu.h"
#include "city/troops/SoldierManager.h"
#include "city/troops/window/SoldierCampWindow.h"
#include "city/troops/window/SoldierOperationPanel.h"
#include "city/ui/MyCityUIInterface.h"
#include "city/ui/TipUI.h"
#include "city/windows/BuildLevelUpWindow.h"
#include "city/windows/CityWindowOpeners.h"
#include "engine/render/Camera.h"
#include "engine/text/Text.h"
#include "player/PlayerManager.h"
#include "protocol/city/Buildings.h"
#include "protocol/city/Hospital.h"
#include "protocol/city/Science.h"
#include "protocol/city/Training.h"
#include "protocol/player/Player.h"
#include "protocol/player/Privileges.h"
#include "sandbox/core/Player.h"
#include "tests/city/CityJourney.h"
#include "ui/framework/MsgWindow.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Descriptions.h"
#include "ui/helpers/QuickOpen.h"

namespace game {
namespace {

constexpr int32_t kWallPlot = 108, kBladeCamp = 103, kCollege = 106;
constexpr int kGold = 10, kFood = 13, kSwordsmen = 1001, kDrill = 2001;

// A city whose hall stands at level 8, with plenty of everything; a 20 % healing and training bonus and a hero's share
// in the camp make sure that the prices follow the bonuses on both sides.
class GoldActionsJourney : public CityJourney {
 protected:
  GoldActionsJourney() {
    server->OnNewRole = [](sandbox::Player& player) {
      for (const auto& building : player.State<SC_TerritoryInfo>().BuildingData) {
        if (building->Id == kMainHall || building->Id == kWallPlot) building->Level = 8;
        if (building->Id == kBladeCamp) building->Additive = 10;
      }
      for (const int type : {217, 227, 219}) {
        player.State<SC_Additives>().All.push_back(New<Additive>(Additive{.Type = type, .ValuePer = 2000}));
      }
    };
    LogIn();
    server->RunCommand("grant 13:900000,14:900000,15:900000,16:900000,10:200000");
    EnterCity();
  }
  ~GoldActionsJourney() override { UIManager::Instance().FinishAllWindow(); }

  int64_t Gold() { return server->CurrentPlayer().Count(kGold); }

  // The gold that the open question names: its first number.
  int64_t AskedGold() {
    const auto window = UIManager::Instance().FindWindow<MsgWindow>();
    if (!window) return -1;
    std::smatch number;
    const std::string text = window->MsgTxt->Value();
    return std::regex_search(text, number, std::regex("[0-9][0-9,]*"))
               ? std::stoll(std::regex_replace(number.str(), std::regex(","), ""))
               : -1;
  }

  // Confirms the open question and returns the gold that left the player meanwhile.
  int64_t ConfirmAndCountGold() {
    const int64_t before = Gold();
    Tap("MsgWindow/ConfirmBtn");
    Frame(4);
    return before - Gold();
  }

  // Taps the gold row of the open speed-up window; returns the price its header showed and the gold that left.
  std::pair<int64_t, int64_t> FinishWithGold() {
    const auto window = UIManager::Instance().FindWindow<SpeedUpWindow>();
    EXPECT_TRUE(window);
    if (!window) return {-1, -2};
    const int64_t shown = std::stoll(window->speedUpCostNum->Value());
    const int64_t before = Gold();
    Tap(window->node->FindDeep("SpeedUpOption10")->Find("actions/gold"));
    Frame(4);
    return {shown, before - Gold()};
  }

  static PlayerData& Lord() { return *GameDocument::Instance()->PlayerManager->mPlayerData; }

  static int Idle(int kind) {
    for (const auto& soldier : GameDocument::Instance()->SoldierManager->GetIdleSoldier()) {
      if (soldier->soldierId == kind) return soldier->num;
    }
    return 0;
  }

  void OpenCamp() {
    UIManager::Instance().OpenWindow<SoldierCampWindow>(
        [](Ref<SoldierCampWindow> opened) { opened->Set(kBladeCamp, 1, true, -1, nullptr, 0); }, {});
    Frame(3);
  }

  // A batch of the blade camp set training, and its speed-up window opened.
  void TrainingInTheSpeedUp() {
    OpenCamp();
    Tap("SoldierCampWindow/order/idle/train");
    Frame(3);
    Tap("SoldierCampWindow/order/training/actions/speedUp");
    Frame(3);
  }

  // Forty wounded of the first foot soldiers set healing, and the healing's speed-up window opened.
  void HealingInTheSpeedUp() {
    server->RunCommand("wound 1001 40");
    Frame(2);
    HospitalManager::openHospitalWindow();
    Frame(3);
    Tap("HospitalWindow/choosing/heal");
    Frame(3);
    Tap("HospitalWindow/healing/speedUp");
    Frame(3);
  }

  void OpenResearch() {
    // The academy is brought to the middle of the screen first: at 4:3 the HUD's left column lies over it.
    const auto college = CitySceneManager::Instance()->GetCityBuildBase(kCollege);
    const Vec3 at = college->node->Position();
    CitySceneManager::Instance()->mCityCamera->node->Get<CameraTranslation>()->SetTarget(Vec3(at.x, at.y, 0), true);
    Frame(2);
    Tap(college->node);
    Advance(1s);
    Tap(MyCityUIInterface::Instance()->tipMenu->Btns[2]);
    Frame(3);
    UIManager::Instance().FindWindow<ScienceWindow>()->OpenDetailView(kDrill);
    Frame(3);
  }
};

TEST_F(GoldActionsJourney, UpgradingAtOnceTakesTheGoldItAskedAndRaisesTheLevel) {
  UIUtils::OpenBuildingLevelUpWindow(Buildings().GetBuildingDataByLandId(kWallPlot));
  Frame(3);
  const auto window = UIManager::Instance().FindWindow<BuildLevelUpWindow>();
  ASSERT_TRUE(window);
  const int64_t food = server->CurrentPlayer().Count(kFood);
  const int experience = Lord().Experience, power = Lord().Power;
  Tap("BuildLevelUpWindow/LvUpAtOnce");
  Frame(2);
  const int64_t asked = AskedGold();
  // 805 s less the 20 % building bonus, 671 s, at 0.035 gold a second: 23.485, rounded up.
  EXPECT_EQ(asked, 24);
  EXPECT_EQ(window->viewBuildingTimeNeed->Value(), "00:11:11");
  EXPECT_EQ(ConfirmAndCountGold(), asked);
  EXPECT_EQ(Record(kWallPlot).Level, 9);
  EXPECT_LT(server->CurrentPlayer().Count(kFood), food);  // the resources are paid as well
  // The level left gives its experience, the level reached its power.
  EXPECT_EQ(Lord().Experience, experience + 80);
  EXPECT_EQ(Lord().Power, power + 120);
}

TEST_F(GoldActionsJourney, HealingAtOnceTakesTheGoldItAskedAndBringsTheSoldiersBack) {
  server->RunCommand("wound 1001 40");
  Frame(2);
  const int idle = Idle(kSwordsmen);
  HospitalManager::openHospitalWindow();
  Frame(3);
  const auto window = UIManager::Instance().FindWindow<HospitalWindow>();
  ASSERT_TRUE(window);
  Tap("HospitalWindow/choosing/healNow");
  Frame(2);
  EXPECT_TRUE(Shows("Heal at once for")) << AllTexts();
  const int64_t asked = AskedGold();
  EXPECT_GT(asked, 0);
  EXPECT_EQ(window->cureNeedGoldTxt->Value(), std::to_string(asked));
  EXPECT_EQ(ConfirmAndCountGold(), asked);
  EXPECT_EQ(Idle(kSwordsmen), idle + 40);
  EXPECT_FALSE(GameDocument::Instance()->HospitalManager->Hospital->inHeal());
}

TEST_F(GoldActionsJourney, TrainingAtOnceTakesTheGoldItAskedAndTheSoldiersStandReady) {
  const int idle = Idle(kSwordsmen);
  const int experience = Lord().Experience;
  OpenCamp();
  const auto window = UIManager::Instance().FindWindow<SoldierCampWindow>();
  ASSERT_TRUE(window);
  const int count = window->soldierOperationPanel->productNum;
  ASSERT_GT(count, 0);
  Tap("SoldierCampWindow/order/idle/gold");
  Frame(2);
  EXPECT_TRUE(Shows("Finish the training at once for")) << AllTexts();
  const int64_t asked = AskedGold();
  EXPECT_GT(asked, 0);
  EXPECT_EQ(ConfirmAndCountGold(), asked);
  EXPECT_EQ(Idle(kSwordsmen), idle + count);
  EXPECT_EQ(Lord().Experience, experience + count / 10);  // a tenth for each swordsman
  EXPECT_FALSE(GameDocument::Instance()->SoldierCampManager->GetSoldierCamp(kBladeCamp)->isTraining());
  EXPECT_TRUE(window->soldierOperationPanel->go_Idle->ActiveSelf());
}

TEST_F(GoldActionsJourney, ResearchingAtOnceTakesTheGoldItAskedAndRaisesTheLevel) {
  const int experience = Lord().Experience, power = Lord().Power;
  EXPECT_EQ(Lord().ScienceNum, 0);
  OpenResearch();
  ASSERT_TRUE(IsShown("ScienceResearhWindow"));
  Tap("ScienceResearhWindow/now");
  Frame(2);
  const int64_t asked = AskedGold();
  EXPECT_GT(asked, 0);
  EXPECT_EQ(ConfirmAndCountGold(), asked);
  EXPECT_EQ(GameDocument::Instance()->ScienceManager->GetDataById(kDrill)->level(), 1);
  // The profile counts the level; the lord gains its power and experience.
  EXPECT_EQ(Lord().ScienceNum, 1);
  EXPECT_EQ(Lord().Power, power + 80);
  EXPECT_EQ(Lord().Experience, experience + 20);
}

TEST_F(GoldActionsJourney, EverySpeedUpTakesTheGoldItsWindowShowsAndEndsItsJob) {
  // A building upgrade.
  ASSERT_TRUE(Await(Buildings().Request_UpdagerBuilding(kMainHall)));
  Frame(2);
  Tap("tip_101/speedUpButton");
  Frame(3);
  auto [shown, paid] = FinishWithGold();
  EXPECT_GT(shown, 0);
  EXPECT_EQ(paid, shown);
  Advance(1s);
  EXPECT_EQ(Record(kMainHall).Level, 9);
  BackToCity();
  DismissNotices();

  // A training batch.
  TrainingInTheSpeedUp();
  std::tie(shown, paid) = FinishWithGold();
  EXPECT_GT(shown, 0);
  EXPECT_EQ(paid, shown);
  Advance(1s);
  EXPECT_FALSE(GameDocument::Instance()->SoldierCampManager->GetSoldierCamp(kBladeCamp)->isTraining());
  BackToCity();

  // A healing.
  HealingInTheSpeedUp();
  std::tie(shown, paid) = FinishWithGold();
  EXPECT_GT(shown, 0);
  EXPECT_EQ(paid, shown);
  EXPECT_FALSE(GameDocument::Instance()->HospitalManager->Hospital->inHeal());
  BackToCity();

  // A research.
  OpenResearch();
  Tap("ScienceResearhWindow/research");
  Frame(3);
  Tap("ScienceResearhingWindow/speedUp");
  Frame(3);
  std::tie(shown, paid) = FinishWithGold();
  EXPECT_GT(shown, 0);
  EXPECT_EQ(paid, shown);
  Advance(1s);
  EXPECT_EQ(GameDocument::Instance()->ScienceManager->GetDataById(kDrill)->level(), 1);
}

// The finish-now price falls as the job runs: the gold row says what the time left is worth at every moment, and a
// tap takes what it said then.
TEST_F(GoldActionsJourney, AFinishNowPriceFollowsTheTimeLeftAndIsThePriceTaken) {
  ASSERT_TRUE(Await(Buildings().Request_UpdagerBuilding(kMainHall)));
  Frame(2);
  Tap("tip_101/speedUpButton");
  Frame(3);
  const auto window = UIManager::Instance().FindWindow<SpeedUpWindow>();
  ASSERT_TRUE(window);
  const auto label = [&] {
    return std::stoll(window->node->FindDeep("SpeedUpOption10")->FindDeep("speedUpGold")->Get<Text>()->Value());
  };
  const int64_t first = label();
  Advance(40s);
  const int64_t later = label();
  EXPECT_LT(later, first);
  EXPECT_EQ(later, std::stoll(window->speedUpCostNum->Value()));
  const auto [shown, paid] = FinishWithGold();
  EXPECT_EQ(shown, later);
  EXPECT_EQ(paid, later);
}

// The price steps down a gold at a time as the seconds run: both labels read, every second, the price of the time
// left, and a tap on the last second before a step or the first after it takes what they read then.
TEST_F(GoldActionsJourney, AFinishNowPriceStepsWithTheSecondsLeftAndATapOnEitherSideOfAStepTakesWhatItReads) {
  struct Job {
    const char* name;
    std::function<void()> open;
    bool beforeTheStep;
  };
  const Job jobs[] = {
      {"upgrade",
       [&] {
         ASSERT_TRUE(Await(Buildings().Request_UpdagerBuilding(kMainHall)));
         Frame(2);
         Tap("tip_101/speedUpButton");
         Frame(3);
       },
       true},
      {"training", [&] { TrainingInTheSpeedUp(); }, false},
      {"healing", [&] { HealingInTheSpeedUp(); }, true},
      {"research",
       [&] {
         OpenResearch();
         Tap("ScienceResearhWindow/research");
         Frame(3);
         Tap("ScienceResearhingWindow/speedUp");
         Frame(3);
       },
       false},
  };
  for (const Job& job : jobs) {
    SCOPED_TRACE(job.name);
    job.open();
    const auto window = UIManager::Instance().FindWindow<SpeedUpWindow>();
    ASSERT_TRUE(window);
    const auto row = [&] {
      return std::stoll(window->node->FindDeep("SpeedUpOption10")->FindDeep("speedUpGold")->Get<Text>()->Value());
    };
    const auto worth = [](int32_t seconds) {
      return UIUtils::GetValueByTimeToResOrMoney(static_cast<float>(seconds), kGold);
    };
    int64_t was = row();
    int steps = 0;
    bool tapped = false;
    // A gold is worth under 30 s of waiting, so a step comes within 30 ticks.
    for (int second = 0; second < 32 && !tapped; ++second) {
      const int32_t left = window->speedUpMenu->RemainingTime();
      const int64_t now = row();
      ASSERT_EQ(now, worth(left)) << left << " s left";
      ASSERT_EQ(now, std::stoll(window->speedUpCostNum->Value()));
      ASSERT_LE(now, was);
      const bool justStepped = now < was;
      steps += justStepped ? 1 : 0;
      was = now;
      const bool lastBeforeAStep = second > 0 && worth(left - 1) < now;
      if (job.beforeTheStep ? lastBeforeAStep : justStepped) {
        const auto [shown, paid] = FinishWithGold();
        EXPECT_EQ(shown, now);
        EXPECT_EQ(paid, now) << left << " s left";
        tapped = true;
      } else {
        Advance(1s);
      }
    }
    EXPECT_TRUE(tapped);
    EXPECT_EQ(steps, job.beforeTheStep ? 0 : 1);
    Advance(1s);
    BackToCity();
  }
}

// Researching at once with resources short: resources that arrive while the question is open lower its price, and
// a yes takes the price that it says then.
TEST_F(GoldActionsJourney, AResearchAtOncePriceFollowsTheResourcesThatArriveAndIsThePriceTaken) {
  for (const int resource : {13, 14, 15, 16}) server->RunCommand(fmt::format("set {} 0", resource));
  Frame(2);
  OpenResearch();
  ASSERT_TRUE(IsShown("ScienceResearhWindow"));
  Tap("ScienceResearhWindow/now");
  Frame(2);
  const int64_t first = AskedGold();
  server->RunCommand("grant 13:900000,14:900000,15:900000,16:900000");
  Frame(3);
  const int64_t later = AskedGold();
  EXPECT_LT(later, first);
  EXPECT_EQ(ConfirmAndCountGold(), later);
  EXPECT_EQ(GameDocument::Instance()->ScienceManager->GetDataById(kDrill)->level(), 1);
}

// A speed-up window left open while its job runs: the price on its gold row falls with the time left, and a tap
// takes what the row said at that moment, for every job that the window finishes.
TEST_F(GoldActionsJourney, AFinishNowLeftOpenTakesThePriceOnItsButtonAtTheTap) {
  const auto check = [&](const char* job) {
    SCOPED_TRACE(job);
    const auto window = UIManager::Instance().FindWindow<SpeedUpWindow>();
    ASSERT_TRUE(window);
    const auto row = [&] {
      return std::stoll(window->node->FindDeep("SpeedUpOption10")->FindDeep("speedUpGold")->Get<Text>()->Value());
    };
    const int64_t first = row();
    Advance(30s);
    const int64_t later = row();
    EXPECT_LT(later, first);
    const auto [shown, paid] = FinishWithGold();
    EXPECT_EQ(shown, later);
    EXPECT_EQ(paid, later);
  };
  TrainingInTheSpeedUp();
  check("training");
  Advance(1s);
  EXPECT_FALSE(GameDocument::Instance()->SoldierCampManager->GetSoldierCamp(kBladeCamp)->isTraining());
  BackToCity();

  HealingInTheSpeedUp();
  check("healing");
  EXPECT_FALSE(GameDocument::Instance()->HospitalManager->Hospital->inHeal());
  BackToCity();

  OpenResearch();
  Tap("ScienceResearhWindow/research");
  Frame(3);
  Tap("ScienceResearhingWindow/speedUp");
  Frame(3);
  check("research");
  Advance(1s);
  EXPECT_EQ(GameDocument::Instance()->ScienceManager->GetDataById(kDrill)->level(), 1);
}

}  // namespace
}  // namespace game

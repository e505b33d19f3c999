#include "city/hospital/window/HospitalWindow.h"
#include "city/troops/Soldier.h"
#include "city/troops/window/SoldierCampWindow.h"
#include "city/troops/window/SoldierDetails.h"
#include "city/troops/window/SoldierUpgradeWindow.h"
#include "config/army/Armies.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/text/Text.h"
#include "protocol/army/Armies.h"
#include "protocol/city/Buildings.h"
#include "tests/troops/TroopsJourney.h"
#include "ui/framework/UIManager.h"
#include "ui/widgets/Sliders.h"

namespace game {
namespace {

class SoldierUpgradeJourney : public TroopsJourney {
 protected:
  Ref<SoldierUpgradeWindow> Open() {
    LoadScene(AC_Scenes::Items::MyCity);  // the troops are counted over the city
    UIManager::Instance().OpenWindow<SoldierUpgradeWindow>([](Ref<SoldierUpgradeWindow>) {}, kPopUp);
    Frame(3);
    return Find("SoldierUpgradeWindow")->Get<SoldierUpgradeWindow>();
  }

  // The blade camp at level 6, which trains the third level.
  void RaiseTheBladeCamp() {
    for (const auto& building : server->CurrentPlayer().State<SC_TerritoryInfo>().BuildingData) {
      if (building->Id != 103) continue;
      building->Level = 6;
      server->Push(SC_RefreshOneBuild{.Build = building});
    }
    Frame(2);
  }
};

TEST_F(SoldierUpgradeJourney, TotalsFollowTheSoldiersAndARowLeadsToTheDetails) {
  server->RunCommand("wound 1001 40");
  Frame(2);
  const auto window = Open();
  ASSERT_TRUE(window);
  const int64_t idle = [] {
    int64_t sum = 0;
    for (const auto& s : GameDocument::Instance()->SoldierManager->GetIdleSoldier()) sum += s->num;
    return sum;
  }();
  EXPECT_EQ(window->ui.citySoldier->Value(), std::to_string(idle));
  EXPECT_EQ(window->ui.woundedSoldier->Value(), "40");
  EXPECT_TRUE(window->_window1->ActiveSelf());
  Picture("SoldierUpgradeWindow");

  // A soldier update while the window is open shows at once.
  server->RunCommand("wound 1001 10");
  Frame(2);
  EXPECT_EQ(window->ui.woundedSoldier->Value(), "50");

  // Level-1 kinds promote only once their camp trains level 2; nothing is sent.
  Tap("SoldierUpgradeWindow/body/footer/promote");
  EXPECT_TRUE(Shows("No soldier here can be promoted yet."));
  EXPECT_TRUE(server->Received<CS_SoldUpLevel>().empty());

  Tap(FindAll("SoldierUpgradeWindow/row(Clone)")[0]);
  Frame(3);
  const auto details = Find("SoldierDetails")->Get<SoldierDetails>();
  ASSERT_TRUE(details);
  EXPECT_EQ(details->currSoldier->soldierId, details->soldierList.front()->soldierId);
  EXPECT_EQ(details->soldierList.Count(), 3);
  EXPECT_TRUE(Shows("Strategy Attack"));  // the attribute's name, not the offices' question that shares no id with it
  // Its figures bear the names the training window gives them.
  EXPECT_TRUE(Shows("Strategy Defence"));
  EXPECT_TRUE(Shows("Health"));
  Picture("SoldierDetails");
  details->FinishWindow();
  Frame(2);

  // The wounded are a tap from the hospital.
  Tap("SoldierUpgradeWindow/body/footer/hospital");
  Frame(3);
  EXPECT_TRUE(UIManager::Instance().FindWindow<HospitalWindow>());
}

TEST_F(SoldierUpgradeJourney, DismissingSendsTheChosenCountAndRebuildsTheDetails) {
  ASSERT_TRUE(Open());
  Tap(FindAll("SoldierUpgradeWindow/row(Clone)")[0]);
  Frame(3);
  const auto details = Find("SoldierDetails")->Get<SoldierDetails>();
  const int before = details->currSoldier->num;
  Tap("SoldierDetails/dismiss");
  Frame(3);
  Picture("SoldierDismiss");
  Find("SoldierDismiss")->Get<SoldierDismiss>()->ui.slider->SetValue(5, false);
  Tap("SoldierDismiss/body/footer/confirm");
  Frame(3);
  ASSERT_EQ(server->Received<CS_SoldCastOff>().size(), 1u);
  EXPECT_EQ(server->Received<CS_SoldCastOff>().back()->CastOff.front()->SoldNum, 5);
  EXPECT_FALSE(IsShown("SoldierDismiss"));
  EXPECT_EQ(details->currSoldier->num, before - 5);

  // The camps train only the first level: nothing to promote into, which the greyed button says when tapped.
  EXPECT_FALSE(details->CanPromote());
  Advance(2s);  // past the dismissal's tip
  Tap("SoldierDetails/levelUp");
  Frame(3);
  EXPECT_TRUE(Shows("No higher level of these soldiers can be trained yet."));
  EXPECT_FALSE(IsShown("SoldierLevelUp"));
}

// The strip holds the player's own records, and the promote button names the reason that holds: a level of which none
// is held says so even where a higher level trains, and only a held kind with nothing above it says that.
TEST_F(SoldierUpgradeJourney, PromoteSaysWhyNotForTheLevelShown) {
  RaiseTheBladeCamp();
  ASSERT_TRUE(Open());
  Tap(FindAll("SoldierUpgradeWindow/row(Clone)")[0]);
  Frame(3);
  const auto details = Find("SoldierDetails")->Get<SoldierDetails>();
  ASSERT_TRUE(details);
  const auto& idle = GameDocument::Instance()->SoldierManager->GetIdleSoldier();
  const auto own = idle.Find([&](const Ptr<Soldier>& s) { return s->soldierId == details->currSoldier->soldierId; });
  ASSERT_TRUE(own);
  EXPECT_EQ(details->soldierList.front(), own);

  // The second level: none held, though the third trains.
  ASSERT_GE(details->listGo.Count(), 3);
  ASSERT_EQ(details->soldierList[1]->num, 0);
  Tap(details->listGo[1]->node);
  Frame(2);
  ASSERT_TRUE(details->HasHigherLevel());
  Tap("SoldierDetails/levelUp");
  Frame(3);
  EXPECT_TRUE(Shows("You have none of these soldiers to promote."));
  EXPECT_FALSE(Shows("No higher level of these soldiers can be trained yet."));
  EXPECT_FALSE(IsShown("SoldierLevelUp"));
}

TEST_F(SoldierUpgradeJourney, PromotingAllSendsOnlyTheKindsWhoseCampTrainsHigher) {
  // Only the blade camp rises, to the level that trains the third level.
  int bladeType = 0;
  RaiseTheBladeCamp();
  ASSERT_TRUE(Open());
  for (const auto& soldier : GameDocument::Instance()->SoldierManager->GetIdleSoldier()) {
    if (soldier->CanPromoted()) bladeType = soldier->staticData()->Type;
  }
  ASSERT_NE(bladeType, 0);
  Tap("SoldierUpgradeWindow/body/footer/promote");
  Frame(3);
  ASSERT_EQ(server->Received<CS_SoldUpLevel>().Count(), 1);
  const auto& sent = server->Received<CS_SoldUpLevel>().back()->SoldUp;
  ASSERT_FALSE(sent.empty());
  int otherKinds = 0;
  for (const auto& soldier : GameDocument::Instance()->SoldierManager->GetIdleSoldier()) {
    if (soldier->num > 0 && soldier->staticData()->Type != bladeType) ++otherKinds;
  }
  EXPECT_GT(otherKinds, 0);
  for (const auto& bean : sent) EXPECT_EQ(ToSoldierDefine(bean->SoldId)->Type, bladeType) << bean->SoldId;
}

TEST_F(SoldierUpgradeJourney, APromotionTurnsTheChosenCountIntoTheHighestLevelThatTrains) {
  // A blade camp at level 6 trains the third level.
  RaiseTheBladeCamp();
  ASSERT_TRUE(Open());
  Tap(FindAll("SoldierUpgradeWindow/row(Clone)")[0]);
  Frame(3);
  const auto details = Find("SoldierDetails")->Get<SoldierDetails>();
  ASSERT_TRUE(details);
  ASSERT_TRUE(details->CanPromote());
  const int count = details->currSoldier->num;
  Tap("SoldierDetails/levelUp");
  Frame(3);
  Picture("SoldierLevelUp");
  const auto levelUp = Find("SoldierLevelUp")->Get<SoldierLevelUp>();
  ASSERT_TRUE(levelUp);
  const auto target = levelUp->Target();
  EXPECT_GT(target->staticData()->Level, details->currSoldier->staticData()->Level);
  EXPECT_EQ(levelUp->ui.rigthCount->Value(),
            std::to_string(count * details->currSoldier->staticData()->Value / target->staticData()->Value));
}

}  // namespace
}  // namespace game

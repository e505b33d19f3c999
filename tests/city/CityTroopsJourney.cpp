/*
 * Checks three views of the player's troops against the sandbox: recruits walking out of a camp,
 * figures standing on the drill ground, and the list that the army editor works on. The first two
 * tests enter the city scene because they read its nodes; the third needs only the managers that
 * exist after login. Two of the tests hand troop counts straight to the soldier manager as a
 * message.
 */
#include "army/DrillGroundManager.h"
#include "assets/AC_Scenes.h"
#include "assets/AssetBundleManager.h"
#include "city/scene/CitySceneManager.h"
#include "city/troops/Soldier.h"
#include "city/troops/SoldierManager.h"
#include "engine/scene/Scene.h"
#include "protocol/army/Armies.h"
#include "protocol/city/Training.h"
#include "tests/city/CityJourney.h"

namespace game {
namespace {

constexpr int32_t kBladeCamp = 103;
constexpr int32_t kSwordsmen = 1001, kSpearmen = 2001, kArchers = 3001;

class CityTroopsJourney : public CityJourney {
 protected:
  static CitySceneManager& City() { return *CitySceneManager::Instance(); }
  // The path carries the number of kBladeCamp, so the two must change together.
  int Walkers() { return static_cast<int>(FindAll("Recruits/gen103/walker").size()); }
  static List<bool> Shown(const List<Ref<Node>>& figures) {
    List<bool> shown;
    for (const auto& figure : figures) shown.push_back(figure->ActiveSelf());
    return shown;
  }
};

TEST_F(CityTroopsJourney, AFinishedBatchMarchesOutThreeAtATimeAndASecondJoinsTheLoop) {
  LogIn();
  EnterCity();
  City().GenerateTrainSoldier(kBladeCamp, kSwordsmen);
  Frame(2);
  EXPECT_EQ(Walkers(), 1);
  Advance(1.1s);
  City().GenerateTrainSoldier(kBladeCamp, kSwordsmen);  // while the first three are still being sent
  Advance(1s);
  // Sent at about 0, 1 and 2 s, exactly three are out after 2.1 s. A second batch running beside
  // the first instead of queueing behind it would give more.
  EXPECT_EQ(Walkers(), 3);
  Picture("MyCityRecruits");
  // Six in all, one a second; each goes at the end of its path.
  Advance(3s);
  // A lower bound, since how many are still walking depends on the length of the path.
  EXPECT_GE(Walkers(), 3);
  Advance(12s);
  EXPECT_EQ(Walkers(), 0);
  City().GenerateTrainSoldier(999, kSwordsmen);  // no camp there: nothing
  Frame(2);
  EXPECT_EQ(Walkers(), 0);
}

TEST_F(CityTroopsJourney, TheDrillGroundShowsAFigureForEachKindAtHandAndMoreAsTheyGrow) {
  EXPECT_EQ(CitySceneManager::CheckSoldierNum({}), -1);
  LogIn();
  EnterCity();
  auto& troops = *GameDocument::Instance()->SoldierManager;
  const auto idle = [](std::initializer_list<std::pair<int, int>> beans) {
    auto message = New<SC_SoldInfo>();
    for (const auto& [id, count] : beans)
      message->SoldInfo.push_back(New<SoldBean>(SoldBean{.SoldId = id, .SoldNum = count}));
    return message;
  };
  // The counts sit on the edges between figures: 5000 still shows one, 5001 shows two and 20001
  // shows three. The fourth kind is left out, so its row must stay dark.
  troops.UpdateAll(idle({{kSwordsmen, 5000}, {kSpearmen, 5001}, {kArchers, 20001}}));
  Frame(2);
  EXPECT_EQ(Shown(City().bubing), (List<bool>{true, false, false}));
  EXPECT_EQ(Shown(City().qiangbing), (List<bool>{true, true, false}));
  EXPECT_EQ(Shown(City().gongbing), (List<bool>{true, true, true}));
  EXPECT_EQ(Shown(City().qibing), (List<bool>{false, false, false}));
  Picture("MyCityDrillGround");
  troops.UpdateAll(idle({{kSwordsmen, 0}}));
  Frame(2);
  EXPECT_EQ(Shown(City().bubing), (List<bool>{false, false, false}));
}

TEST_F(CityTroopsJourney, TheArmyEditorDrawsOnCopiesOfTheIdleOrTheHealthySoldiers) {
  LogIn();
  auto& troops = *GameDocument::Instance()->SoldierManager;
  auto message = New<SC_SoldInfo>();
  message->SoldInfo.push_back(New<SoldBean>(SoldBean{.SoldId = kSwordsmen, .SoldNum = 40}));
  troops.UpdateAll(message);
  auto& editor = *GameDocument::Instance()->DrillGroundManager;
  editor.InitSoldiers(false);
  ASSERT_EQ(editor.soldiers.Count(), troops.GetIdleSoldier().Count());
  // Stops the test here, as the lines below index the first element.
  ASSERT_FALSE(editor.soldiers.empty());
  EXPECT_EQ(editor.soldiers[0]->num, troops.GetIdleSoldier()[0]->num);
  EXPECT_NE(editor.soldiers[0], troops.GetIdleSoldier()[0]);  // a copy
  // The 40 sent above differs from 1, so a write that reached the manager's own soldier would
  // show.
  editor.soldiers[0]->num = 1;
  EXPECT_NE(troops.GetIdleSoldier()[0]->num, 1);
  editor.InitSoldiers(true);
  EXPECT_EQ(editor.soldiers.Count(), troops.GetAllFineSoldier().Count());
}

}  // namespace
}  // namespace game

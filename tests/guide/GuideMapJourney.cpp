#include "assets/AC_Scenes.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "guide/map/GuideMap.h"
#include "protocol/worldmap/Marches.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/framework/UIManager.h"
#include "worldmap/coords/WorldMapTool.h"
#include "worldmap/data/WorldMapManager.h"
#include "worldmap/marches/WorldMapArmyItinerary.h"
#include "worldmap/views/WorldMapItem.h"
#include "worldmap/views/WorldMapStage.h"

namespace game {
namespace {

class GuideMapJourney : public test::SandboxClientTest {
 protected:
  GuideMapJourney() {
    LogIn();
    LoadScene(AC_Scenes::Items::GuideMap);
    Frame(2);
  }
  ~GuideMapJourney() override { UIManager::Instance().FinishAllWindow(); }
  Ref<GuideMapCtrl> Ctrl() const { return GuideMap::Instance().GuideMapCtrl; }
  Ref<WorldMapItem> TileView(int x, int y) const {
    const int confine = WorldMapTool::mapConfine;
    return WorldMapStage::Instance()->ObjectViewAt(x + confine, y + confine);
  }
  /// Taps every line of the dialogs that come, until none is left.
  void TapThroughDialogs(int dialogs) {
    for (int i = 0; i < dialogs * 6 && IsShown("DialogWindow"); ++i) {
      Tap("DialogWindow/tap");
      Frame(2);
    }
  }
};

TEST_F(GuideMapJourney, TheIntroductionStagesCitiesMarchesAndTheStoryThenTheClouds) {
  ASSERT_TRUE(Ctrl());
  EXPECT_EQ(WorldMapStage::Instance()->Manager()->dataName, "famous_map_5");
  Picture("GuideMapBefore");
  const Task<> intro = Ctrl()->Play(GuideMapCtrl::PlayScene::Scene1);
  Frame(3);
  ASSERT_TRUE(GuideMap::Instance().MapItem) << "the first contested city stands on its tile";
  EXPECT_TRUE(TileView(52, 70));
  EXPECT_TRUE(IsShown("DialogWindow"));
  Advance(2.5s);
  EXPECT_EQ(Scenes::FindAll<GuideMapArmyItem>().Count(), 6);
  // The armies stand where the staging makes them, roots of the scene.
  for (const Ref<GuideMapArmyItem>& army : Scenes::FindAll<GuideMapArmyItem>()) {
    EXPECT_FALSE(army->node->Parent());
    EXPECT_EQ(army->node->LocalPosition(), Vec3(89, -1.5f, 0));
  }
  EXPECT_GT(WorldMapStage::Instance()->ViewCount(), 200u);
  Picture("GuideMap");

  // The marches run; three of them turn into battles before they end.
  Advance(10s);
  int battles = 0;
  for (const Ref<ArmyItinerary>& line : Scenes::FindAll<ArmyItinerary>()) {
    if (line->armyData && line->armyData->State == 8) ++battles;
  }
  EXPECT_EQ(battles, 3);
  TapThroughDialogs(7);
  RunUntil([&] { return !intro.IsPending(); }, 40s);
  EXPECT_TRUE(intro.IsDone());
  Picture("GuideMapClouds");

  // The army scene runs twice, then the captured cities take their new names.
  RunUntil([&] { return Ctrl()->playCount >= 2; }, 40s);
  Frame(2);
  EXPECT_EQ(Scenes::FindAll<GuideMapArmyItem>().Count(), 12);
}

// The map's story goes on by itself some seconds after each line is written out, and a tap while a line types only
// writes it out: the line then stands its time, and the next tap goes on.
TEST_F(GuideMapJourney, ATapOnAStoryLineWhileItTypesWritesItOutAndOnlyTheNextGoesOn) {
  const Task<> intro = Ctrl()->Play(GuideMapCtrl::PlayScene::Scene1);
  const auto words = [&] { return IsShown("DialogWindow/band/words") ? TextOf("DialogWindow/band/words") : ""; };
  struct Line {
    std::string_view full, next;
  };
  for (const Line& line :
       {Line{"The clans of the north have crossed the river, and the border towns are burning.", "Look, my lord."},
        Line{"A grey banner on the hills... Who rides with the invaders?", "The southern gate"}}) {
    // The lines before it are read as they come.
    for (int i = 0; i < 400 && !words().starts_with(line.full.substr(0, 8)); ++i) {
      if (IsShown("DialogWindow/band/next") && CanTap("DialogWindow/tap")) Tap("DialogWindow/tap");
      Frame();
    }
    ASSERT_TRUE(words().starts_with(line.full.substr(0, 8))) << AllTexts();
    ASSERT_LT(words().size(), line.full.size()) << "the line is still typing";
    Tap("DialogWindow/tap");
    Frame();
    EXPECT_EQ(words(), line.full);
    Advance(5s);
    EXPECT_EQ(words(), line.full) << "the line went before its time";
    Tap("DialogWindow/tap");
    Frame(3);
    EXPECT_TRUE(words().starts_with(line.next.substr(0, 2))) << words();
    EXPECT_TRUE(line.next.starts_with(words()) || words().starts_with(line.next)) << words();
  }
  TapThroughDialogs(4);
  RunUntil([&] { return !intro.IsPending(); }, 40s);
}

TEST_F(GuideMapJourney, TheOtherScenesChangeNothingAndAnUnknownArmyIsRefused) {
  const Task<> second = Ctrl()->Play(GuideMapCtrl::PlayScene::Scene2);
  const Task<> third = Ctrl()->Play(GuideMapCtrl::PlayScene::Scene3);
  EXPECT_TRUE(second.IsDone());
  EXPECT_TRUE(third.IsDone());
  EXPECT_FALSE(GuideMap::Instance().MapItem && TileView(46, 69));
  EXPECT_THROW(Ctrl()->InitArmy(4, {0, 0}).Result(), ArgumentError);
  EXPECT_TRUE(Scenes::FindAll<GuideMapArmyItem>().empty());

  LoadScene(AC_Scenes::Items::MyCity);
  EXPECT_FALSE(GuideMap::Instance().GuideMapCtrl);
}

}  // namespace
}  // namespace game

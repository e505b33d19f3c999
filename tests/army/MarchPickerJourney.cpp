#include <gtest/gtest.h>

#include "army/DrillGroundManager.h"
#include "army/window/DrillGroundWindow.h"
#include "city/hud/BtnUnlockController.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/player/Player.h"
#include "protocol/worldmap/Marches.h"
#include "protocol/worldmap/View.h"
#include "sandbox/GameServer.h"
#include "support/journey/GameClientTest.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/QuickOpen.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/coords/WorldMapIndex.h"
#include "worldmap/coords/WorldMapTool.h"
#include "worldmap/data/WorldMapManager.h"
#include "worldmap/tiles/MapItemData.h"
#include "worldmap/views/WorldMapItem.h"
#include "worldmap/views/WorldMapStage.h"

namespace game {
namespace {

constexpr int kCamp = 12;

class MarchPickerJourney : public test::GameClientTest {
 protected:
  ~MarchPickerJourney() override {
    WorldMapControl::Instance().UnloadWorldMap();
    WorldMapTool::mapConfine = 0;
  }
  static const PlayerData& Own() { return *GameDocument::Instance()->PlayerManager->mPlayerData; }

  // The nearest camp of the first level to the player's city.
  static WorldMapIndex NearestCamp() {
    WorldMapIndex best(-1, -1, false);
    int distance = 1 << 20;
    const WorldMapManager& map = *WorldMapStage::Instance()->Manager();
    for (int x = Own().X - 12; x <= Own().X + 12; ++x) {
      for (int y = Own().Y - 12; y <= Own().Y + 12; ++y) {
        const Ptr<MapItemData> tile = map.Data(x + WorldMapTool::mapConfine, y + WorldMapTool::mapConfine);
        if (!tile || !tile->dynamicData || tile->dynamicData->SceneType != kCamp || tile->dynamicData->Level != 1) {
          continue;
        }
        const int d = std::abs(x - Own().X) + std::abs(y - Own().Y);
        if (d < distance) {
          distance = d;
          best = WorldMapIndex(x, y, false);
        }
      }
    }
    return best;
  }

  void TapTile(const WorldMapIndex& tile) {
    ASSERT_GE(tile.x, 0);
    WorldMapControl::Instance().GotoTarget(tile.x, tile.y);
    Frame(3);
    const Ref<WorldMapItem> view =
        WorldMapStage::Instance()->ViewAt(tile.x + WorldMapTool::mapConfine, tile.y + WorldMapTool::mapConfine);
    ASSERT_TRUE(view);
    Tap(Vec2(WorldMapStage::Instance()->mapCamera->WorldToScreenPoint(view->node->Position())));
    Frame(3);
  }
};

TEST_F(MarchPickerJourney, AnAttackOnACampGoesThroughThePickerAndMarchesTheChosenArmy) {
  ASSERT_TRUE(OntoTheMap());
  TapTile(NearestCamp());
  ASSERT_TRUE(IsShown("MonsterDetail"));
  Tap("MonsterDetail/buttons/attack/march");
  Frame(3);
  const auto picker = UIManager::Instance().FindWindow<DrillGroundWindow>();
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->_confirmName->Value(), "March");
  Picture("DrillGroundWindowFromTheMap");
  Tap(picker->_confirmName->node->Parent());
  RunUntil([&] { return !server->Received<CS_GotoBattle>().empty(); }, 5s);
  ASSERT_EQ(server->Received<CS_GotoBattle>().size(), 1u);
  EXPECT_EQ(server->Received<CS_GotoBattle>()[0]->ArmyId, 1);
  EXPECT_FALSE(IsShown("DrillGroundWindow"));
}

TEST_F(MarchPickerJourney, AQuestsGoButtonPicksAnArmyAndMarchesOnItsTarget) {
  ASSERT_TRUE(OntoTheMap());
  const WorldMapIndex camp = NearestCamp();
  ASSERT_GE(camp.x, 0);
  const auto record = WorldMapStage::Instance()
                          ->Manager()
                          ->Data(camp.x + WorldMapTool::mapConfine, camp.y + WorldMapTool::mapConfine)
                          ->dynamicData;
  UIUtils::QuestsQuickOpen({"3", "3", std::to_string(kCamp), std::to_string(record->Id), "1"});
  Frame(3);
  const auto picker = UIManager::Instance().FindWindow<DrillGroundWindow>();
  ASSERT_TRUE(picker);
  Tap(picker->_confirmName->node->Parent());
  RunUntil([&] { return !server->Received<CS_GotoBattle>().empty(); }, 5s);
  const auto marches = server->Received<CS_GotoBattle>();
  ASSERT_EQ(marches.size(), 1u);
  EXPECT_EQ(marches[0]->SceneType, kCamp);
  EXPECT_EQ(marches[0]->Id, record->Id);
  EXPECT_EQ(marches[0]->ArmyId, 1);
  EXPECT_EQ(marches[0]->GotoType, 1);
}

}  // namespace
}  // namespace game

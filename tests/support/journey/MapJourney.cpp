#include "support/journey/MapJourney.h"

#include <cstdlib>

#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/player/Player.h"
#include "protocol/worldmap/View.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/coords/WorldMapTool.h"
#include "worldmap/data/WorldMapManager.h"
#include "worldmap/tiles/MapItemData.h"
#include "worldmap/views/WorldMapItem.h"
#include "worldmap/views/WorldMapStage.h"

namespace test {

using game::WorldMapIndex;
namespace WorldMapTool = game::WorldMapTool;

MapJourney::~MapJourney() {
  game::WorldMapControl::Instance().UnloadWorldMap();
  WorldMapTool::mapConfine = 0;
}

const proto::PlayerData& MapJourney::Own() { return *game::GameDocument::Instance()->PlayerManager->mPlayerData; }

engine::Ref<engine::Camera> MapJourney::Lens() { return game::WorldMapStage::Instance()->mapCamera; }

WorldMapIndex MapJourney::Nearest(int sceneType, int level, int shield, int reach) {
  WorldMapIndex best(-1, -1, false);
  int distance = 1 << 20;
  const game::WorldMapManager& map = *game::WorldMapStage::Instance()->Manager();
  for (int x = Own().X - reach; x <= Own().X + reach; ++x) {
    for (int y = Own().Y - reach; y <= Own().Y + reach; ++y) {
      const engine::Ptr<game::MapItemData> tile = map.Data(x + WorldMapTool::mapConfine, y + WorldMapTool::mapConfine);
      if (!tile || !tile->dynamicData || tile->dynamicData->SceneType != sceneType) continue;
      const proto::SC_ViewMoveOne& record = *tile->dynamicData;
      if (record.Id == Own().Id || (level != 0 && record.Level != level)) continue;
      if (shield >= 0 && (record.ProState == 1) != (shield == 1)) continue;
      const int d = std::abs(x - Own().X) + std::abs(y - Own().Y);
      if (d < distance) {
        distance = d;
        best = WorldMapIndex(x, y, false);
      }
    }
  }
  return best;
}

void MapJourney::TapTile(const WorldMapIndex& tile) {
  ASSERT_GE(tile.x, 0) << "nothing of that kind in view of the city";
  game::WorldMapControl::Instance().GotoTarget(tile.x, tile.y);
  Frame(3);
  const engine::Ref<game::WorldMapItem> view =
      game::WorldMapStage::Instance()->ViewAt(tile.x + WorldMapTool::mapConfine, tile.y + WorldMapTool::mapConfine);
  ASSERT_TRUE(view);
  Tap(engine::Vec2(Lens()->WorldToScreenPoint(view->node->Position())));
  Frame(3);
}

}  // namespace test

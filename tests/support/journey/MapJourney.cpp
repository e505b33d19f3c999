/*
 * Finds objects and free land among the tiles the map view holds data for, and taps what it finds,
 * along with the HUD and the mailbox. Callers pass and receive server coordinates; mapConfine is
 * added only where the stage's or the manager's data is indexed. The searches read what is loaded
 * at that moment, so they need the map up and its objects arrived. Methods that use ASSERT return
 * early on failure, and the caller has to check for that itself.
 */
#include "support/journey/MapJourney.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "battle/hud/GameplayHud.h"
#include "battle/logic/GameplayContext.h"
#include "battle/model/GameEntity.h"
#include "common/text/Format.h"
#include "config/store/TableLoaderExtension.h"
#include "config/worldmap/Map.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/player/Player.h"
#include "protocol/worldmap/View.h"
#include "social/mail/MailManager.h"
#include "social/mail/MailWindow.h"
#include "ui/framework/UIManager.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/coords/WorldMapTool.h"
#include "worldmap/data/WorldMapManager.h"
#include "worldmap/tiles/MapItemData.h"
#include "worldmap/views/WorldMapItem.h"
#include "worldmap/views/WorldMapStage.h"

namespace test {

using namespace std::chrono_literals;

using game::WorldMapIndex;
namespace WorldMapTool = game::WorldMapTool;

namespace {

// Whether anything that the map shows, other than the own city, covers the tile.
bool Covered(int x, int y) {
  // An object is stored at the lowest corner of its footprint, so one that covers this tile may
  // start up to three tiles lower on either axis. For tile (10, 10), an object of size 3 at (8, 9)
  // covers it, since 8 + 3 > 10 and 9 + 3 > 10; one of size 2 at (8, 9) does not, since 8 + 2 is
  // 10. A footprint wider than kLargest would be missed.
  constexpr int kLargest = 4;
  const int c = WorldMapTool::mapConfine;
  for (int ax = x - kLargest + 1; ax <= x; ++ax) {
    for (int ay = y - kLargest + 1; ay <= y; ++ay) {
      const engine::Ptr<game::MapItemData> tile = game::WorldMapStage::Instance()->Manager()->Data(ax + c, ay + c);
      if (!tile || !tile->dynamicData) continue;
      const proto::SC_ViewMoveOne& object = *tile->dynamicData;
      if (object.SceneType == 10 && object.Id == game::GameDocument::Instance()->PlayerManager->mPlayerData->Id)
        continue;
      // The subtype's row decides the size, then the type's; an object with neither counts as one
      // tile.
      game::Maybe<const game::MapResDescriptionDefine> row = game::ToMapResDesDefine(object.SceneTypeSub);
      if (!row) row = game::ToMapResDesDefine(object.SceneType);
      const int size = row ? row->Size : 1;
      if (ax + size > x && ay + size > y) return true;
    }
  }
  return false;
}

}  // namespace

bool CityFootprintOpen(int x, int y) {
  const int c = WorldMapTool::mapConfine;
  // CheckDataLogic takes the shifted coordinates, while Covered takes server ones and shifts them
  // itself.
  for (const auto& [tx, ty] : {std::pair{x, y}, {x + 1, y}, {x, y + 1}, {x + 1, y + 1}}) {
    if (!game::WorldMapStage::Instance()->Manager()->CheckDataLogic({tx + c, ty + c}) || Covered(tx, ty)) return false;
  }
  return true;
}

bool CityRingOpen(int x, int y) {
  // From x - 1 to x + 2 is a block of four by four: the city's two by two tiles and one tile on
  // every side.
  for (int tx = x - 1; tx <= x + 2; ++tx) {
    for (int ty = y - 1; ty <= y + 2; ++ty) {
      if (Covered(tx, ty)) return false;
    }
  }
  return true;
}

std::pair<int, int> OpenPlaceForACity(int x, int y) {
  // Goes outward from ring 4 to ring 11, so the first hit is on the nearest ring that has one.
  for (int ring = 4; ring < 12; ++ring) {
    for (int dx = -ring; dx <= ring; ++dx) {
      for (int dy = -ring; dy <= ring; ++dy) {
        // The larger offset must equal the ring, which leaves just its border: on ring 4, (4, -1)
        // is tried and (3, 2) is not.
        if (std::max(std::abs(dx), std::abs(dy)) == ring && CityFootprintOpen(x + dx, y + dy) &&
            CityRingOpen(x + dx, y + dy))
          return {x + dx, y + dy};
      }
    }
  }
  return {-1, -1};
}

MapJourney::~MapJourney() {
  // The map and mapConfine are shared state that outlives the fixture, so both are reset for the
  // test that follows.
  game::WorldMapControl::Instance().UnloadWorldMap();
  WorldMapTool::mapConfine = 0;
}

const proto::PlayerData& MapJourney::Own() { return *game::GameDocument::Instance()->PlayerManager->mPlayerData; }

engine::Ref<engine::Camera> MapJourney::Lens() { return game::WorldMapStage::Instance()->mapCamera; }

// Distance is the sum of both offsets: (3, -2) counts 5 and loses to (0, 4) with 4. On a tie the
// first one scanned stays, which is the one with the lower x, then the lower y.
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
      // A negative shield skips this test; 1 keeps objects whose ProState is 1, and 0 keeps those
      // with any other value.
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
  // Stops on the (-1, -1) that Nearest returns when it finds nothing.
  ASSERT_GE(tile.x, 0) << "nothing of that kind in view of the city";
  game::WorldMapControl::Instance().GotoTarget(tile.x, tile.y);
  Frame(3);
  // Looked up only after the view has moved, and tapped where the camera projects it now.
  const engine::Ref<game::WorldMapItem> view =
      game::WorldMapStage::Instance()->ViewAt(tile.x + WorldMapTool::mapConfine, tile.y + WorldMapTool::mapConfine);
  ASSERT_TRUE(view);
  Tap(engine::Vec2(Lens()->WorldToScreenPoint(view->node->Position())));
  Frame(3);
}

engine::List<int32_t> MapJourney::HeroesOnMySide() {
  engine::List<int32_t> heroes;
  const game::GameEntity* side = game::GameplayContext::MyGroupEntity();
  if (!side || !side->hasGroupData() || !side->groupData().OwnActors) return heroes;
  for (const auto& actor : *side->groupData().OwnActors) heroes.push_back(actor->HeroConfigId);
  return heroes;
}

int MapJourney::ShownSkillCards() {
  const engine::Ref<game::GameplayHud> hud = game::GameplayHud::Find();
  if (!hud) return 0;
  int shown = 0;
  for (const engine::Ref<engine::Node>& card : hud->HeroSkillIndicators->Children()) {
    // A card under a hidden parent is not counted, even if it is active itself.
    shown += card->ActiveInHierarchy() ? 1 : 0;
  }
  return shown;
}

void MapJourney::OpenTheRallyReport(const std::string& title) {
  ASSERT_TRUE(RunUntil([&] { return CanTap("MainCityWindow/LeftObg/mail/button/icon"); }, 5s));
  Tap("MainCityWindow/LeftObg/mail/button/icon");
  Frame(3);
  Tap(game::Format("MailWindow/tabs/tab{0}", static_cast<int>(game::ClientMailType::GROUP)));
  Frame(2);
  const auto mailbox = game::UIManager::Instance().FindWindow<game::MailWindow>();
  ASSERT_TRUE(mailbox);
  engine::Ref<engine::Node> open;
  // Hidden rows are skipped, as their titles may not belong to this box. If several shown rows
  // share the title, the last one is opened.
  for (const auto& row : mailbox->loopList->items) {
    if (row && row->node->ActiveInHierarchy() && row->title->Value() == title) open = row->openBtn->node;
  }
  ASSERT_TRUE(open) << "no row for \"" << title << "\" in the rallies' box";
  Tap(open);
  Frame(3);
}

}  // namespace test

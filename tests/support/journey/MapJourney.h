#pragma once

#include <string>
#include <utility>

#include "engine/core/List.h"
#include "support/journey/GameClientTest.h"
#include "worldmap/coords/WorldMapIndex.h"

namespace engine {
class Camera;
}
namespace proto {
struct PlayerData;
}

namespace test {

/// A journey on the world map: it finds the map's objects around the player's city and taps them, and lets the map
/// go when it ends.
/// Whether a city of the player's could stand with its four tiles from (x, y) on free land that nothing the map shows
/// covers: each object counts by every tile of its footprint, the own city not at all.
bool CityFootprintOpen(int x, int y);
/// Whether nothing the map shows covers the city's four tiles from (x, y) or the ring of tiles around them.
bool CityRingOpen(int x, int y);
/// A place within a dozen tiles of (x, y), and four at least, where the server takes the player's city: an open
/// footprint with an open ring; (-1, -1) when the view shows none.
std::pair<int, int> OpenPlaceForACity(int x, int y);

class MapJourney : public GameClientTest {
 protected:
  ~MapJourney() override;

  static const proto::PlayerData& Own();
  static engine::Ref<engine::Camera> Lens();
  /// The server coordinate of the nearest object of this scene type to the player's city, other than the city
  /// itself, within `reach` tiles; (-1, -1) when there is none. A level above 0 and a shield state 0 or 1 narrow it.
  static game::WorldMapIndex Nearest(int sceneType, int level = 0, int shield = -1, int reach = 14);
  /// Brings the tile to the middle of the view and taps what stands there.
  void TapTile(const game::WorldMapIndex& tile);
  /// The hero of each formation that the player's side fields in the battle being played, in the side's order; none
  /// when no battle is laid out.
  static engine::List<int32_t> HeroesOnMySide();
  /// How many of the battle HUD's hero skill cards are shown.
  static int ShownSkillCards();
  /// Opens the mailbox at its rallies' box from the HUD and taps the row of the report with this title.
  void OpenTheRallyReport(const std::string& title);
};

}  // namespace test

// The world map: where the lords' cities stand, and what a view of the map shows.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "protocol/player/Player.h"
#include "protocol/worldmap/MapFiles.h"
#include "protocol/worldmap/View.h"
#include "sandbox/Rules.h"

namespace sandbox {
namespace {

constexpr int kSide = 512;
// A view holds what stands within this many tiles of its centre.
constexpr int kViewReach = 15;
constexpr int kCitySize = 2;
constexpr int kPlayerCity = 10;
// Stand-in lords' cities stand on a lattice of every third tile, so that no two footprints meet, at about one point in
// this many.
constexpr int kLattice = 3;
constexpr uint32_t kLordSpacing = 37;
constexpr int64_t kLordIds = 9'000'000'000;

struct WorldCity {
  bool placed = false;
  SAVED(placed);
};

// The land of the world, read from the same file as the client's: 0 is free.
class Land {
 public:
  static const Land& World() {
    static const Land land;
    return land;
  }

  bool Free(int x, int y) const {
    if (x < 0 || y < 0 || x >= kSide || y >= kSide) return false;
    return values_.empty() || values_[static_cast<size_t>(x) * kSide + static_cast<size_t>(y)] == 0;
  }
  bool FreeFootprint(int x, int y) const {
    for (int dx = 0; dx < kCitySize; ++dx) {
      for (int dy = 0; dy < kCitySize; ++dy) {
        if (!Free(x + dx, y + dy)) return false;
      }
    }
    return true;
  }

 private:
  Land() {
    const std::string path = Folders::Program() + "/../worldmap/map_data_logic.bytes";
    if (!Files::Exists(path)) return;
    const Ptr<WorldLogicLayer> file = WorldLogicLayer::Parser.ParseFrom(Files::ReadAllBytes(path));
    if (file->LogicLayer.size() >= static_cast<size_t>(kSide) * kSide)
      values_.assign(file->LogicLayer.begin(), file->LogicLayer.end());
  }

  std::vector<int32_t> values_;
};

uint32_t Hash(int x, int y) {
  uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

bool LordAt(int x, int y) {
  return x % kLattice == 0 && y % kLattice == 0 && Hash(x, y) % kLordSpacing == 0 && Land::World().FreeFootprint(x, y);
}

// Whether a city at (x, y) would overlap a lord's.
bool NearLord(int x, int y) {
  for (int lx = x - kCitySize + 1; lx < x + kCitySize; ++lx) {
    for (int ly = y - kCitySize + 1; ly < y + kCitySize; ++ly) {
      if (LordAt(lx, ly)) return true;
    }
  }
  return false;
}

// The first free footprint on rings around a point that the role's id picks.
void Place(Player& player) {
  PlayerData& data = player.Data();
  const int64_t id = data.Id;
  const int startX = 120 + static_cast<int>(std::llabs(id * 37) % 272),
            startY = 120 + static_cast<int>(std::llabs(id * 91) % 272);
  for (int ring = 0; ring < kSide; ++ring) {
    for (int dx = -ring; dx <= ring; ++dx) {
      for (int dy = -ring; dy <= ring; ++dy) {
        if (std::max(std::abs(dx), std::abs(dy)) != ring) continue;
        const int x = startX + dx, y = startY + dy;
        if (Land::World().FreeFootprint(x, y) && !NearLord(x, y)) {
          data.X = x;
          data.Y = y;
          player.State<WorldCity>().placed = true;
          return;
        }
      }
    }
  }
}

Ptr<SC_ViewMoveOne> CityRecord(int64_t id, std::string name, int x, int y, int level) {
  auto city = New<SC_ViewMoveOne>(SC_ViewMoveOne{.SceneType = kPlayerCity, .Id = id, .X = x, .Y = y, .Level = level});
  city->Name = std::move(name);
  city->Player = New<ViewPlayer>(ViewPlayer{.Skin = 1});
  return city;
}

const std::array<const char*, 12> kLords{"Aldric of Thornbury", "Lady Elspeth",      "Godfrey the Bold",
                                         "Rowena of Ashford",   "Baron Osric",       "Sir Cedric",
                                         "Maud of Wessex",      "Edmund Blackwater", "Lady Isolde",
                                         "Hugh of Ravensmoor",  "Wulfric",           "Beatrice of Yarrow"};

SC_ViewMove View(Player& player, ViewMoveOper oper, int centreX, int centreY) {
  SC_ViewMove view{.Oper = oper, .Posx = centreX, .Posy = centreY};
  const PlayerData& data = player.Data();
  for (int x = std::max(0, centreX - kViewReach); x <= std::min(kSide - 1, centreX + kViewReach); ++x) {
    for (int y = std::max(0, centreY - kViewReach); y <= std::min(kSide - 1, centreY + kViewReach); ++y) {
      if (x == data.X && y == data.Y) {
        view.Infos.push_back(CityRecord(data.Id, data.Name, x, y, 1));
      } else if (LordAt(x, y)) {
        const uint32_t h = Hash(y, x);
        view.Infos.push_back(
            CityRecord(kLordIds + x * kSide + y, kLords[h % kLords.size()], x, y, 1 + static_cast<int>(h % 20)));
      }
    }
  }
  return view;
}

void Look(Player& player, const CS_ViewMove& request) {
  if (!player.State<WorldCity>().placed) Place(player);
  // Leaving ends the view; the server's numbering has "enter" for it.
  if (request.Oper == ViewMoveOper::OperEnter) return;
  player.Send(
      View(player, request.Oper, std::clamp(request.Posx, 0, kSide - 1), std::clamp(request.Posy, 0, kSide - 1)));
}

}  // namespace

SANDBOX_RULES(WorldMap) {
  rules.OnCreate(Place);
  // A role made before the map had its city gets one; the record that went out before this shows it from the next
  // log-in on.
  rules.OnLogin(
      [](Player& player) {
        if (!player.State<WorldCity>().placed) Place(player);
      },
      Order::First);
  rules.On(Look);
}

}  // namespace sandbox

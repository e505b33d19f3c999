// Draws the sample world: a continent in a sea, with beaches, meadows, forests, hills, mountains and the roads between
// its towns, written as the map files the client reads. The same seed gives the same world.
//
//   mapgen <folder> <campaign maps>   writes map_data.bytes, map_data_logic.bytes, famous_map_5.bytes and
//                                     godswar_map_1.bytes there; the last is the ground under the campaign's cells
//
// Ground (the sprite Map_<n + 1>):  0 deep sea, 1 shallow water, 2 sand, 3 grass, 4 meadow, 5 dry grass, 6 dirt,
//                                   7 rocky ground, 8 snow; 19 is the border beyond the playable land.
// Overlays:  Map_21xx road pieces (2101 crossing, 2102 north-east run, 2103 north-west run), Map_25xx surf on the
//            water's edge.
// Scenery:   Map_40xx trees, Map_50xx hills: left out where a map is only a background. Map_60xx mountains.
// Free land: 0; water 2, mountains 3, anything blocked by scenery 4.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

// Wire format: just the few field kinds the map files use.
void Varint(std::string& out, uint64_t value) {
  while (value >= 0x80) {
    out.push_back(static_cast<char>((value & 0x7f) | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<char>(value));
}
void Field(std::string& out, int number, int64_t value) {
  if (value == 0) return;
  Varint(out, static_cast<uint64_t>(number) << 3);
  Varint(out, static_cast<uint64_t>(value));
}
void Nested(std::string& out, int number, const std::string& bytes) {
  Varint(out, (static_cast<uint64_t>(number) << 3) | 2);
  Varint(out, bytes.size());
  out += bytes;
}

uint32_t Hash(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}
double Unit(int x, int y, uint32_t seed) { return Hash(x, y, seed) / 4294967295.0; }

// Smooth value noise of a few octaves, 0 .. 1.
double Noise(double x, double y, uint32_t seed, int octaves = 4) {
  double sum = 0, weight = 0, amplitude = 1, frequency = 1;
  for (int octave = 0; octave < octaves; ++octave) {
    const double u = x * frequency, v = y * frequency;
    const int ix = static_cast<int>(std::floor(u)), iy = static_cast<int>(std::floor(v));
    const double fx = u - ix, fy = v - iy;
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const uint32_t s = seed + static_cast<uint32_t>(octave) * 101u;
    const double top = Unit(ix, iy, s) + (Unit(ix + 1, iy, s) - Unit(ix, iy, s)) * sx;
    const double bottom = Unit(ix, iy + 1, s) + (Unit(ix + 1, iy + 1, s) - Unit(ix, iy + 1, s)) * sx;
    sum += amplitude * (top + (bottom - top) * sy);
    weight += amplitude;
    amplitude *= 0.5;
    frequency *= 2;
  }
  return sum / weight;
}

struct Tile {
  int ground = 19, overlay = 0, scenery = 0;
  bool stands = false;
  int logic = 0;
};

struct Town {
  int x, y;
};

class World {
 public:
  // Cell kinds by tile, for a map drawn under a campaign's cells.
  using Cells = std::map<std::pair<int, int>, int>;

  World(int mapX, int confine, uint32_t seed, const Cells* cells = nullptr)
      : mapX_(mapX), confine_(confine), side_(mapX + 2 * confine), seed_(seed) {
    tiles_.resize(static_cast<size_t>(side_) * side_);
    for (int x = 0; x < side_; ++x) {
      for (int y = 0; y < side_; ++y) {
        if (cells) {
          ShapeUnderCells(x, y, *cells);
        } else {
          Shape(x, y);
        }
      }
    }
    if (!cells) Roads();
    for (int x = 0; x < side_; ++x) {
      for (int y = 0; y < side_; ++y) Surf(x, y);
    }
  }

  std::string MapFile() const {
    std::string out;
    for (const Tile& tile : tiles_) {
      std::string record;
      Field(record, 1, tile.ground);
      Field(record, 2, tile.overlay);
      Field(record, 3, tile.scenery);
      Field(record, 4, tile.stands ? 1 : 0);
      Nested(out, 1, record);
    }
    Field(out, 2, mapX_);
    Field(out, 3, mapX_);
    Field(out, 4, confine_);
    return out;
  }

  // One value per playable tile, grid rows and columns confine .. confine + mapX − 1, packed.
  std::string LogicFile() const {
    std::string values;
    for (int x = confine_; x < confine_ + mapX_; ++x) {
      for (int y = confine_; y < confine_ + mapX_; ++y) Varint(values, static_cast<uint64_t>(At(x, y).logic));
    }
    std::string out;
    Nested(out, 1, values);
    return out;
  }

 private:
  Tile& At(int x, int y) { return tiles_[static_cast<size_t>(x) * side_ + y]; }
  const Tile& At(int x, int y) const { return tiles_[static_cast<size_t>(x) * side_ + y]; }
  bool Inside(int x, int y) const {
    return x >= confine_ && y >= confine_ && x < confine_ + mapX_ && y < confine_ + mapX_;
  }

  // Height falls toward the edges, so the land is one continent ringed by sea, with bays and islands from the noise.
  double Height(int x, int y) const {
    const double u = (x - confine_) / static_cast<double>(mapX_), v = (y - confine_) / static_cast<double>(mapX_);
    const double dx = u - 0.5, dy = v - 0.5;
    const double land = std::clamp((1 - std::sqrt(dx * dx + dy * dy) * 1.9) * 2.5, 0.0, 1.0);
    return Noise(u * 6, v * 6, seed_) * 0.8 + land * 0.3;
  }

  void Shape(int x, int y) {
    Tile& tile = At(x, y);
    if (!Inside(x, y)) return;
    const double height = Height(x, y);
    const double u = x / 40.0, v = y / 40.0;
    const double wet = Noise(u, v, seed_ + 7);
    const double detail = Unit(x, y, seed_ + 13);
    if (height < 0.42) {
      tile.ground = height < 0.36 ? 0 : 1;
      tile.logic = 2;
    } else if (height < 0.445) {
      tile.ground = 2;
    } else if (height > 0.80) {
      tile.ground = height > 0.86 ? 8 : 7;
      tile.scenery = 6001 + static_cast<int>(detail * 4);
      tile.stands = true;
      tile.logic = 3;
    } else if (height > 0.70) {
      tile.ground = 6;
      if (detail < 0.35) tile.scenery = 5001 + static_cast<int>(detail * 25) % 9;
    } else {
      tile.ground = wet > 0.55 ? 4 : wet < 0.4 ? 5 : 3;
      if (wet > 0.58 && detail < 0.6) {
        tile.scenery = 4001 + static_cast<int>(detail * 10) % 6;
        tile.stands = true;
      }
    }
  }

  // The ground follows each cell's kind, so that what a cell is and what it shows agree: mountains and woods are left
  // to the map's own obstacles, which stand on their cells. Beyond the cells lies open country with hills, ponds and
  // mountains of its own.
  void ShapeUnderCells(int x, int y, const Cells& cells) {
    Tile& tile = At(x, y);
    const double wet = Noise(x / 9.0, y / 9.0, seed_ + 7);
    const double detail = Unit(x, y, seed_ + 13);
    const int meadow = wet > 0.6 ? 4 : wet < 0.24 ? 5 : 3;
    if (const auto cell = cells.find({x, y}); cell != cells.end()) {
      switch (cell->second) {
        case 0:
        case 1: tile.ground = 7; break;
        case 2:
          tile.ground = 1;
          tile.logic = 2;
          break;
        case 3: tile.ground = 4; break;
        case 5: tile.ground = 8; break;
        case 6: tile.ground = 2; break;
        default: tile.ground = meadow; break;
      }
      return;
    }
    int near = 99;
    for (const auto& [at, kind] : cells) near = std::min(near, std::abs(at.first - x) + std::abs(at.second - y));
    const double rise = Noise(x / 7.0, y / 7.0, seed_ + 29);
    tile.ground = meadow;
    if (near >= 2 && rise > 0.58) {
      tile.ground = 7;
      tile.scenery = 6001 + static_cast<int>(detail * 4);
      tile.stands = true;
      tile.logic = 3;
    } else if (near >= 2 && rise < 0.3) {
      tile.ground = rise < 0.24 ? 0 : 1;
      tile.logic = 2;
    } else if (rise > 0.54 && detail < 0.5) {
      tile.ground = 6;
    }
  }

  bool Land(int x, int y) const { return Inside(x, y) && At(x, y).logic != 2; }

  // Towns on a loose grid of dry land, joined to their neighbours by roads that run along the tile axes.
  void Roads() {
    std::vector<Town> towns;
    const int step = mapX_ / 6;
    for (int i = 1; i < 6; ++i) {
      for (int j = 1; j < 6; ++j) {
        const int x = confine_ + i * step + static_cast<int>(Unit(i, j, seed_ + 3) * step / 3) - step / 6;
        const int y = confine_ + j * step + static_cast<int>(Unit(j, i, seed_ + 5) * step / 3) - step / 6;
        if (Land(x, y) && At(x, y).logic == 0) towns.push_back({x, y});
      }
    }
    for (size_t a = 0; a < towns.size(); ++a) {
      for (size_t b = a + 1; b < towns.size(); ++b) {
        const int dx = std::abs(towns[a].x - towns[b].x), dy = std::abs(towns[a].y - towns[b].y);
        if (dx + dy <= step * 2) Road(towns[a], towns[b]);
      }
    }
  }

  // Along one axis and then the other, whichever way stays on open land; nothing when neither does.
  void Road(Town from, Town to) {
    for (const bool xFirst : {true, false}) {
      std::vector<std::pair<int, int>> path;
      int x = from.x, y = from.y;
      auto walk = [&](int& along, int target) {
        while (along != target) {
          path.emplace_back(x, y);
          along += target > along ? 1 : -1;
        }
      };
      if (xFirst) {
        walk(x, to.x);
        walk(y, to.y);
      } else {
        walk(y, to.y);
        walk(x, to.x);
      }
      path.emplace_back(x, y);
      bool open = true;
      for (const auto& [px, py] : path) open = open && At(px, py).logic == 0;
      if (!open) continue;
      for (size_t i = 0; i < path.size(); ++i) {
        Tile& tile = At(path[i].first, path[i].second);
        const size_t other = i + 1 < path.size() ? i + 1 : i - 1;
        const int piece = path[other].first != path[i].first ? 2102 : 2103;
        tile.overlay = tile.overlay != 0 && tile.overlay != piece ? 2101 : piece;
        tile.scenery = 0;
        tile.stands = false;
      }
      return;
    }
  }

  // Shallow water beside land shows surf.
  void Surf(int x, int y) {
    Tile& tile = At(x, y);
    if (tile.ground != 1) return;
    int shore = 0;
    const int dx[] = {1, 0, -1, 0}, dy[] = {0, 1, 0, -1};
    for (int d = 0; d < 4; ++d) {
      if (Land(x + dx[d], y + dy[d])) shore |= 1 << d;
    }
    if (shore != 0) tile.overlay = 2500 + std::min(shore, 15) + (shore == 15 ? 4 : 0);
  }

  int mapX_, confine_, side_;
  uint32_t seed_;
  std::vector<Tile> tiles_;
};

// Cell (x, y) of a campaign map lies on tile (y − 41, x − 21) of its picture: the war window frames the picture so
// that one tile is one cell. Unreadable maps give no cells, and the picture is open country.
World::Cells CampaignCells(const std::filesystem::path& path) {
  World::Cells cells;
  std::ifstream file(path);
  const nlohmann::json maps = nlohmann::json::parse(file, nullptr, false);
  if (!maps.is_object() || !maps.contains("Maps")) {
    std::cerr << "mapgen: cannot read the campaign maps " << path << "\n";
    return cells;
  }
  for (const auto& [id, map] : maps["Maps"].items()) {
    if (map.value("MapName", "") != "godswar_map_1" || !map.contains("Terrains")) continue;
    for (const auto& [key, cell] : map["Terrains"].items()) {
      cells[{cell.value("y", 0) - 41, cell.value("x", 0) - 21}] = cell.value("TerrainType", 0);
    }
  }
  return cells;
}

bool Write(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: mapgen <folder> <campaign maps>\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  const World world(512, 20, 1187);
  const World tutorial(80, 10, 77);
  // The ground under the campaign's battlefield: no border, since the whole picture is seen.
  const World::Cells cells = CampaignCells(argv[2]);
  const World campaign(60, 0, 4711, &cells);
  if (!Write(folder / "map_data.bytes", world.MapFile()) ||
      !Write(folder / "map_data_logic.bytes", world.LogicFile()) ||
      !Write(folder / "famous_map_5.bytes", tutorial.MapFile()) ||
      !Write(folder / "godswar_map_1.bytes", campaign.MapFile())) {
    std::cerr << "mapgen: cannot write to " << folder << "\n";
    return 1;
  }
  return 0;
}

/*
 * Keeps the campaign maps in shared static state: it loads them from a JSON file, changes them in
 * memory and writes the whole set back as text. Opening comes first, because the reason a failed
 * read leaves in `loadFault` is what blocks later saves and deletes. A new map stays in memory
 * until a save, while a deletion saves at once. The window, the panels and the cell views all work
 * on the records held here.
 */
#include "campaign/editor/WarMapFileEditor.h"

#include "assets/AC_WorldMap.h"
#include "campaign/map/GodsWarUtil.h"
#include "campaign/map/WarMapData.h"
#include "common/text/Format.h"
#include "engine/io/Files.h"
#include "ui/helpers/Dialogs.h"
#include "ui/localisation/LanguageManager.h"
#include "worldmap/editor/MapFileReading.h"

namespace game {
namespace {

constexpr TextId kNoSuchMap{11303}, kNoSuchCell{11536}, kNotRead{68729};
constexpr int32_t kGrassland = 4;
// The world map's last three names are its own data, never a background.
constexpr int kSkippedNames = 3;

// Must give the same key that the grid in CreateMap is stored under. Cell (3, 20) is 3020; ids
// stay distinct while y is within 0 to 999.
int32_t CellId(int32_t x, int32_t y) { return x * 1000 + y; }

// A name needs one of the two map prefixes somewhere in it and neither excluded word:
// "famous_map_2" passes, "famous_map_logic" does not.
bool IsBackground(std::string_view name) {
  const bool map = name.find("godswar_map") != name.npos || name.find("famous_map") != name.npos;
  return map && name.find("logic") == name.npos && name.find("Data") == name.npos;
}

}  // namespace

std::string WarMapFileEditor::SvrOutputPath() {
  return serverPath_.empty() ? std::string(SvrOutputPath_GodsWar) : serverPath_;
}

std::string WarMapFileEditor::ClientOutputPath() {
  return clientPath_.empty() ? std::string(ClientOutputPath_GodsWar) : clientPath_;
}

void WarMapFileEditor::SetOutputPaths(std::string server, std::string client) {
  serverPath_ = std::move(server);
  clientPath_ = std::move(client);
}

bool WarMapFileEditor::OpenFromServer() {
  // The game's file is the one read, so it is the one whose presence counts: without it, a later save would write
  // an empty set of maps over it.
  return ReadMapFileWhole(
      [] {
        const std::string path = ClientOutputPath();
        // A missing file reads as empty text, which is how an editor without a file starts with no
        // maps instead of a fault.
        return std::pair{path, Files::Exists(path) ? Files::ReadAllText(path) : std::string()};
      },
      data, loadFault);
}

bool WarMapFileEditor::CanWrite() {
  if (loadFault.empty()) return true;
  Log::Warning("The map editor writes nothing until its file is read: {0}", loadFault);
  UIUtils::ShowMessageBox("", Format(ToLanguage(kNotRead), loadFault));
  return false;
}

bool WarMapFileEditor::SaveToFile() {
  if (!CanWrite()) return false;
  if (!data) data = New<WarMapDictionary>();
  const std::string text = data->ToJson();
  Files::WriteAllText(SvrOutputPath(), text);
  // Both defaults are the same path, so the second write happens only when the two have been set
  // apart.
  if (ClientOutputPath() != SvrOutputPath()) Files::WriteAllText(ClientOutputPath(), text);
  Log::Info("【Write Famous Data Success】:{}", text);
  return true;
}

Ptr<WarMap> WarMapFileEditor::CreateMap(std::string name) {
  if (!data) data = New<WarMapDictionary>();
  const auto map = New<WarMap>(WarMap{.MapName = std::move(name)});
  const auto locations =
      GodsWarUtil::CreateTerrainLocations(0, GodsWarUtil::MAP_MAX_WIDTH - GodsWarUtil::TERRAIN_WIDTH, 0,
                                          GodsWarUtil::MAP_MAX_HEIGHT - GodsWarUtil::TERRAIN_HEIGHT);
  for (const auto& [cellId, location] : locations) {
    map->Terrains.Set(cellId, New<WarTerrain>(WarTerrain{.x = location.x, .y = location.y, .TerrainType = kGrassland}));
  }
  // Among Count() + 1 candidates at least one is free, so the loop always finds an id. With ids 1,
  // 2 and 4 it tries up to 4 and takes 3.
  for (int32_t k = 1; k <= data->Maps.Count() + 1; ++k) {
    if (data->Maps.contains(k)) continue;
    map->id = k;
    data->Maps.Set(k, map);
    break;
  }
  return map;
}

bool WarMapFileEditor::DeleteMap(int32_t id) {
  // Asked before the erase, so a refused delete leaves the maps in memory as they were.
  if (!CanWrite()) return false;
  if (!data) data = New<WarMapDictionary>();
  data->Maps.erase(id);
  if (currentMap && currentMap->id == id) currentMap = nullptr;
  return SaveToFile();
}

Ptr<WarTerrain> WarMapFileEditor::GetTerrain(int32_t mapId, Location location) {
  const Ptr<WarMap> map = data ? data->Maps.Get(mapId) : nullptr;
  if (!map) {
    UIUtils::ShowMessageBox("", Format(ToLanguage(kNoSuchMap), mapId));
    return nullptr;
  }
  const Ptr<WarTerrain> cell = map->Terrains.Get(CellId(location.x, location.y));
  if (!cell) UIUtils::ShowMessageBox("", Format(ToLanguage(kNoSuchCell), location.x, location.y));
  return cell;
}

const List<std::string>& WarMapFileEditor::GetWarMapNames() {
  MapNames = {};
  const auto names = AC_WorldMap::EnumNames();
  // Counted as a signed number: with fewer than three names it is negative and the loop does not
  // run, where an unsigned count would wrap.
  const int examined = static_cast<int>(names.size()) - kSkippedNames;
  for (int i = 0; i < examined; ++i) {
    const std::string_view name = names[static_cast<size_t>(i)];
    if (IsBackground(name)) MapNames.push_back(std::string(name));
  }
  return MapNames;
}

void WarMapFileEditor::Release() {
  data = nullptr;
  loadFault.clear();
}

}  // namespace game

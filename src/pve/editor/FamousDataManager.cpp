/*
 * Keeps one set of maps in memory for the editor and carries it as JSON between that memory and
 * two files on disk. isFamous picks the pair of paths and folder goes in front of them, so both
 * must be set before a load or a write. A failed load leaves its reason in loadFault, and CanWrite
 * then stops writes and map deletions. Creating maps or points, deleting points and renumbering
 * change memory alone until WriteToServer runs, whereas DeleteMap writes at once.
 */
#include "pve/editor/FamousDataManager.h"

#include <algorithm>

#include "common/containers/Sort.h"
#include "common/text/Format.h"
#include "engine/io/Files.h"
#include "ui/localisation/LanguageManager.h"
#include "worldmap/editor/MapFileReading.h"

namespace game {

namespace {

// Paths from the repository's root, where the editor runs: the sandbox keeps the server's copy, the content pack the
// game's.
constexpr std::string_view kFamousServerFile = "sandbox/data/FamousData.json";
constexpr std::string_view kFamousClientFile = "content/pve/WorldMap/famousData.json";
constexpr std::string_view kEnemyServerFile = "sandbox/data/EnemyData.json";
constexpr std::string_view kEnemyClientFile = "content/pve/WorldMap/enemyData.json";
constexpr TextId kNoSuchMap{11302};
constexpr TextId kNoSuchMapToDelete{11303};
constexpr TextId kNoSuchPoint{11304};
constexpr TextId kNotRead{67876};

std::string ReadIfAny(const std::string& path) {
  // A missing file reads as empty text, so OpenFromServer handles a missing and an empty server
  // file alike and turns to the game's copy.
  return engine::Files::Exists(path) ? engine::Files::ReadAllText(path) : std::string();
}

}  // namespace

bool FamousDataManager::isFamous = true;
std::string FamousDataManager::folder;
std::string FamousDataManager::loadFault;
Ptr<FamousData> FamousDataManager::data;
Callback<void(std::string)> FamousDataManager::OnRefused;

std::string FamousDataManager::SvrOutputPath() {
  return folder + std::string(isFamous ? kFamousServerFile : kEnemyServerFile);
}

std::string FamousDataManager::ClientOutputPath() {
  return folder + std::string(isFamous ? kFamousClientFile : kEnemyClientFile);
}

void FamousDataManager::Refuse(int textId, const std::string& argument) {
  const std::string text = FormatText(TextId{textId}, argument);
  Log::Warning("{0}", text);
  // The log gets the text even when no window listens; the callback is empty unless an editor has
  // set it.
  if (OnRefused) OnRefused(text);
}

bool FamousDataManager::OpenFromServer() {
  // The server's file first, the game's where the server has none.
  return ReadMapFileWhole(
      [] {
        std::string path = SvrOutputPath();
        std::string text = ReadIfAny(path);
        if (text.empty()) {
          path = ClientOutputPath();
          text = ReadIfAny(path);
        }
        // The path travels with the text, so it has to be switched together with it when the
        // game's copy is used.
        return std::pair{std::move(path), std::move(text)};
      },
      data, loadFault);
}

bool FamousDataManager::CanWrite() {
  if (loadFault.empty()) return true;
  Refuse(kNotRead.value, loadFault);
  return false;
}

bool FamousDataManager::WriteToServer() {
  if (!CanWrite()) return false;
  if (!data) data = New<FamousData>();
  const std::string text = data->ToJson();
  engine::Files::WriteAllText(SvrOutputPath(), text);
  engine::Files::WriteAllText(ClientOutputPath(), text);
  Log::Info("【Write Famous Data Success】:{0}", text);
  return true;
}

void FamousDataManager::Release() {
  data = nullptr;
  loadFault.clear();
}

Ptr<FamousMapData> FamousDataManager::CreateMap(const std::string& name) {
  if (!data) data = New<FamousData>();
  int id = 1;
  while (data->maps.Find(id)) ++id;
  // The loop above fills gaps: with maps 1, 2 and 4 it stops at 3.
  const auto map = New<FamousMapData>(FamousMapData{.id = id, .mapName = name});
  map->points.push_back(New<FamousPointData>());
  data->maps.Set(id, map);
  return map;
}

bool FamousDataManager::DeleteMap(int id) {
  // Checked before the erase, so that a refused deletion leaves the map in memory too.
  if (!CanWrite()) return false;
  if (!data) data = New<FamousData>();
  data->maps.erase(id);
  return WriteToServer();
}

Ptr<FamousPointData> FamousDataManager::CreatePoint(int id, int type, int max) {
  const auto map = data ? data->maps.Find(id) : nullptr;
  if (!map) {
    Refuse(kNoSuchMap.value, std::to_string(id));
    return nullptr;
  }
  // Takes the smallest unused id: points 0, 1 and 3 with a max of 30 give 2. When every id below
  // max is taken, the result is null and no refusal is reported.
  for (int candidate = 0; candidate < max; ++candidate) {
    const bool taken = std::ranges::any_of((*map)->points, [&](const auto& point) { return point->id == candidate; });
    if (taken) continue;
    const auto point = New<FamousPointData>(FamousPointData{.id = candidate, .camp = static_cast<Camp>(type)});
    (*map)->points.push_back(point);
    return point;
  }
  return nullptr;
}

void FamousDataManager::DeletePoint(int mapId, int pointId) {
  const auto map = data ? data->maps.Find(mapId) : nullptr;
  if (!map) return Refuse(kNoSuchMapToDelete.value, std::to_string(mapId));
  auto& points = (*map)->points;
  const auto found = std::ranges::find_if(points, [&](const auto& point) { return point->id == pointId; });
  if (found == points.end()) return Refuse(kNoSuchPoint.value, std::to_string(pointId));
  points.erase(found);
}

void FamousDataManager::ResetIds(FamousMapData& map) {
  // Sorting is stable, so points with equal camp and y keep their order. Points listed as camp 1
  // at y 5, camp 0 at y 9 and camp 0 at y -2 get the ids 2, 1 and 0.
  StableSort(map.points, [](const Ptr<FamousPointData>& a, const Ptr<FamousPointData>& b) {
    if (a->camp != b->camp) return a->camp < b->camp;
    return a->y < b->y;
  });
  // Whatever is keyed by the old ids is out of date after this; the editor window rebuilds its
  // items for that reason.
  for (size_t i = 0; i < map.points.size(); ++i) map.points[i]->id = static_cast<int32_t>(i);
}

}  // namespace game

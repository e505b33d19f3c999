#pragma once

#include <string>

#include "common/Prelude.h"

namespace game {

struct Location;
struct WarMap;
struct WarMapDictionary;
struct WarTerrain;

/// The map editor's store: every campaign map, the one being edited, and the files that the server and the game read
/// the maps from. Only a delete and an explicit save write; both files are replaced whole with the same text.
class WarMapFileEditor {
 public:
  /// Relative to the editor's working folder, the repository's root: the stand-in server reads the game's content,
  /// so its copy and the game's are one file here.
  static constexpr std::string_view SvrOutputPath_GodsWar = "content/campaign/WorldMap/GodsWarMapData.json";
  static constexpr std::string_view ClientOutputPath_GodsWar = "content/campaign/WorldMap/GodsWarMapData.json";

  static inline Ptr<WarMap> currentMap;
  static inline Ptr<WarMapDictionary> data;
  static inline List<std::string> MapNames;
  /// Why the last load failed; empty once a load succeeded.
  static inline std::string loadFault;

  static std::string SvrOutputPath();
  static std::string ClientOutputPath();
  /// For tests and other checkouts; empty restores the defaults.
  static void SetOutputPaths(std::string server, std::string client);

  /// Reads the game's file when it exists, else starts with no maps. A file that cannot be read, or that is not map
  /// data as a whole, keeps `data`, puts its reason in `loadFault` and returns false; until a later load succeeds,
  /// saves and deletes are refused, so the maps in that file are never written over.
  static bool OpenFromServer();
  /// Refused, with a message box, while the last load failed.
  static bool SaveToFile();
  /// Every cell grassland and unclaimed, under the lowest free id; written by the next save.
  static Ptr<WarMap> CreateMap(std::string name);
  /// Deleting the map being edited leaves none being edited. Writes both files; refused as a save is.
  static bool DeleteMap(int32_t id);
  /// None after a message box when the map or the cell is missing.
  static Ptr<WarTerrain> GetTerrain(int32_t mapId, Location location);
  static const List<std::string>& GetWarMapNames();
  static void Release();

 private:
  static bool CanWrite();
  static inline std::string serverPath_;
  static inline std::string clientPath_;
};

}  // namespace game

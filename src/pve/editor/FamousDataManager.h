#pragma once

#include <string>

#include "common/Prelude.h"
#include "pve/invasion/FamousData.h"

namespace game {

/// The enemy-map data that the map editor edits, and its two copies on disk: the server's and the one that the game
/// packs. Every write puts the same text in both.
class FamousDataManager {
 public:
  /// Famous-city maps, whose game copy is the packed "famousData"; otherwise enemy maps.
  static bool isFamous;
  /// Where the paths start, with its closing "/"; empty for the working folder, the repository's root.
  static std::string folder;
  static Ptr<FamousData> data;
  /// Set by a message box in the editor; a refusal below names its text.
  static Callback<void(std::string)> OnRefused;

  static std::string SvrOutputPath();
  static std::string ClientOutputPath();

  /// Why the last load failed; empty once a load succeeded.
  static std::string loadFault;

  /// The server's copy, or the game's when the server has none, or nothing: a first save never drops the maps
  /// that the game already has. A file that cannot be read, or that is not map data as a whole, keeps `data`, puts
  /// its reason in `loadFault` and returns false; until a later load succeeds, writes and deletes are refused with
  /// that reason, so the maps in the file are never written over.
  static bool OpenFromServer();
  static bool WriteToServer();
  static void Release();
  /// A new map named `name`, with its first point (id 0, camp 0, at 0, 0), under the smallest free positive id.
  static Ptr<FamousMapData> CreateMap(const std::string& name);
  static bool DeleteMap(int id);
  /// The map's smallest free point id below `max`, appended at 0, 0; none when there is no such map.
  static Ptr<FamousPointData> CreatePoint(int id, int type, int max);
  static void DeletePoint(int mapId, int pointId);
  /// Ids 0, 1, 2 ... by camp, then by height on the map.
  static void ResetIds(FamousMapData& map);

 private:
  static bool CanWrite();
  static void Refuse(int textId, const std::string& argument = {});
};

}  // namespace game

#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/Prelude.h"
#include "worldmap/camera/WorldMapDrag.h"
#include "worldmap/tiles/MapItemData.h"
#include "worldmap/tiles/WorldMapGrid.h"

namespace engine {
class AudioListener;
}

namespace proto {
struct CS_ViewMove;
struct SC_ViewMove;
struct WorldLogicLayer;
struct WorldMapData;
}  // namespace proto

namespace game {

/// Loads a tile map and keeps its model: one `MapItemData` per tile of the whole square, border ring included,
/// indexed by grid index. The world map ("map_data") also reads which of its tiles are free land ("map_data_logic")
/// and is the only map that asks the server for what stands in view.
///
/// It also moves the map's camera: drag and throw through `_mapDrag`, pinch zoom, the clamp over the map diamond, and
/// one view request each time the camera comes to rest, no sooner than 0.7 s after the last.
class WorldMapManager : public Object {
 public:
  /// The view request goes to the game server; tests listen here instead.
  using ViewSender = std::function<void(const CS_ViewMove&)>;
  static ViewSender& SendView();

  static constexpr float kRequestInterval = 0.7f;
  static constexpr float kStillDistance = 0.015f;
  static constexpr float kMinFieldOfView = 55, kMaxFieldOfView = 70;
  static constexpr std::string_view kLogic = "map_data_logic";
  /// The logic file covers the grid rows and columns 20 .. 531, whatever the border of the file says.
  static constexpr int kLogicFirst = 20, kLogicLast = 531;
  static constexpr int kLogicCount = (kLogicLast - kLogicFirst + 1) * (kLogicLast - kLogicFirst + 1);

  /// The bytes of a map file of the world-map catalog; none when it is missing. Tests put their own files here.
  using FileSource = std::function<std::optional<std::string>(std::string_view name)>;
  static FileSource& Files();

  std::string dataName;
  /// Playable tiles per side of the map last loaded.
  int dataCount = 512;
  Ptr<WorldMapData> mapData;
  Ptr<WorldLogicLayer> logicData;
  /// Set by whoever shows a map as a background: scenery (landforms 3001 .. 5999) is left out.
  bool openTerrainOnly = false;
  bool beginRequest = false;
  /// False for a map shown behind a window: its jumps ask the server for no view.
  bool asksForView = true;

  /// The world map.
  bool LoadMapData();
  /// Replaces the model by the named map's; false, with the reason logged, when the file is missing or unreadable.
  bool LoadMapData(std::string_view loadName);
  bool LoadLogicData();

  /// Tiles per side of the model, border included.
  int Side() const { return side_; }
  /// The tile at a grid index, made at the first call; none outside the model or past the records of a short file.
  Ptr<MapItemData> Data(int x, int y) const;
  /// Free land with nothing on it.
  bool CheckDataLogic(std::pair<int, int> tile) const;

  void BeginRequest() { beginRequest = true; }
  void StopRequest() { beginRequest = false; }

  /// Run after every load, once the model is complete and the camera's bounds follow the new map: the tile window
  /// takes the new tiles.
  Event<> Loaded;

  /// The tiles around the camera that have views.
  Ptr<WorldMapGrid> _grid = New<WorldMapGrid>();

  // The camera.
  Ptr<WorldMapDrag> _mapDrag = New<WorldMapDrag>();
  /// The map's own ear, on while the world map is the scene; the scene flow switches it with the shared one.
  Ref<AudioListener> _listener;
  float fieldOfView = 60;
  bool Inited = false;
  bool updateEnd = false;
  Vec2 gotoPosition{0};
  Vec3 lastPos{0};
  float lastTime = -1000;
  WorldMapIndex curIndex;
  Vec2Int startPoint{0}, endPoint{0};
  int confine = 0;
  float oldZoom = 0;

  Vec3 CameraPosition() const { return _mapDrag->position; }
  /// Tells the server the map is open around the player's city, and goes there.
  void EnterWorldMap();
  void LeaveWorldMap();
  void GotoMyCity();
  void GotoTargetPosition(Vec2 position);
  /// Jumps to a server coordinate, kept on the map, and asks for that view; nothing when the camera is there.
  void GotoTargetPosition(int x, int y);
  /// Asks for the view around a grid index.
  void MoveWorldMap(int x, int y);
  void InitCameraRange();
  /// The tile under the camera: its grid index, or its server coordinate.
  WorldMapIndex GetCurrentIndex(bool reality) const;

  /// One frame, `now` in seconds: the drag eases the camera, then the clamp, the camera's tile and the request gate.
  void LateUpdate(float now);
  /// The distance between two fingers this frame, or none when fewer than two are down or neither moved.
  void CheckZoom(std::optional<float> fingerDistance);
  void CameraZoom(float zoomSpeed, int maxFieldOfView);

  /// What the server reports standing in view, for the tile window.
  void RefreshView(const Ptr<SC_ViewMove>& view);
  void RefreshView(const Ptr<SC_ViewMoveOne>& record);
  void RefreshView(const SC_ViewMoveDel& removal);

  /// The tile the camera stands on changed.
  Event<WorldMapIndex> CameraTileChanged;

 private:
  void LastRequest(float now);

  Ptr<MapItemData> MakeTile(int x, int y, size_t k) const;

  mutable std::vector<Ptr<MapItemData>> datas_;  // row by row (x-major); none until asked for
  size_t tileCount_ = 0;                         // the tiles that the file holds records for
  std::string emptyName_;
  bool terrainOnly_ = false, withLogic_ = false;  // as the map was loaded
  int side_ = 0;
};

namespace WorldMapTool {
/// The writing side, for map tools: the terrain of count × count tiles, row by row.
Ptr<WorldMapData> GetWorldMapData(const std::vector<std::vector<Ptr<MapItemData>>>& tiles, int count);
}  // namespace WorldMapTool

}  // namespace game

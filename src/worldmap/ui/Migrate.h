#pragma once

#include <utility>

#include "engine/input/PointerEvent.h"
#include "ui/framework/WindowBase.h"
#include "worldmap/coords/WorldMapIndex.h"

namespace engine {
class Image;
class Text;
struct PointerEvent;
}  // namespace engine

namespace game {

class WorldMapItem;

/// Places the own city, or the guild's fortress, somewhere else: a marker over the middle of the view shows in white
/// or red whether the land under each of its cells is free, and the confirmation asks once more with the cost.
class Migrate : public WindowBase {
  REFLECTED;

 public:
  enum class MigrateType : int32_t { City = 0, CastleCreate = 1, CastleMigrate = 2 };

  struct Data {
    REFLECTED;
    int32_t confirmTipsMsgId = 0;
    int32_t needSize = 0;
    std::string showIcon;
    int32_t cancelBtnNameId = 0;
    int32_t confirmBtnNameId = 0;
  };

  struct UI {
    REFLECTED;
    Ref<Node> dragObj, cityPoint, castlePoint, btnObj;
    List<Ref<Image>> cityPoints, castlePoints;
    /// The ring of tiles around a city's four that must stay clear, in the order of `placement::TilesOf`.
    List<Ref<Image>> cityRing;
    Ref<Text> cancelBtnContent, confirmBtnContent;
    List<Data> TypeDatas;
    Ref<Node> dragImageObj;
  };

  static constexpr Color kFree{1, 1, 1, 1};
  static constexpr Color kTaken{1, 0, 0.3f, 1};
  /// A tile of the ring that nothing stands on: gold, apart from the city's own white tiles.
  static constexpr Color kRingClear{1, 0.85f, 0.4f, 0.9f};
  /// The ground of a tile that a drag of the marker passes over.
  static constexpr Color kDragTint{0.6f, 0, 0, 0.6f};

  UI ui;
  MigrateType migrateType = MigrateType::City;
  /// At least one cell lies on free land.
  bool checkOk = false;
  /// Every tile that the city would need fits it (`placement::MayStand`), as the server judges the move.
  bool placeFits = false;
  WorldMapIndex curIndex;
  Ref<WorldMapItem> curItem;
  bool isDrag = false;

  /// The tile under cell `i` of a marker over the grid index (x, y).
  static std::pair<int, int> CellTile(int x, int y, int i);

  void Init(MigrateType type);
  void RefreshRegion(std::pair<int, int> position);
  void RefreshIndex(const WorldMapIndex& index);
  void IgnoreOtherButton(bool flag);
  void OnClick_ConfirmMigrate();
  void OnClick_Close();
  void Close();
  void ConfirmMigrate();
  static std::string GetMigrateContent(MigrateType type, std::pair<int, int> index, int32_t itemId);
  static Task<> CreateCastle(std::pair<int, int> index, int32_t isBuild);
  void OnDrag_BeginMove();
  void OnDrag_EndMove();
  /// Reddens the ground under the finger, and gives a tile that the finger has left its own colour back; the marker
  /// stays where it is. The tile under the finger when it lifts stays red while the window is up.
  void OnDrag_MoveMigrateObj(PointerEvent& event);

  void DoEnable() override;
  void DoDisable() override;

 protected:
  void OnLateUpdate() override;

 private:
  const List<Ref<Image>>* Cells() const;
  /// Gives the tiles that a drag reddened their own colour back, all but `keep`.
  void ClearTint(const Ref<WorldMapItem>& keep = {});
  /// The cells of a city over the grid index (x, y), each coloured by what the city needs of its tile.
  void ColourCityCells(int x, int y);

  /// The tile views that a drag reddened, with the colour each had before.
  List<std::pair<Ref<WorldMapItem>, Color>> tinted_;
};

/// The marker's drag surface: it hands its drag to the window above it.
class MigrateDragArea : public Component, public DragHandler {
  REFLECTED;

 public:
  void OnBeginDrag(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  void OnEndDrag(PointerEvent& event) override;
};

}  // namespace game

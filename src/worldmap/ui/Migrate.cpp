/*
 * Moves the player's city, or creates or moves the guild fortress, by way of a marker that stays
 * over the middle tile of the map view. Init picks the kind of move, and from then on OnLateUpdate
 * recolours the cells and repositions the marker in each late update without a drag. RefreshRegion
 * leaves its result in checkOk, which ConfirmMigrate reads before it closes the window and opens a
 * second prompt; the request goes out only from that prompt's confirm action. Dragging is a
 * separate path: MigrateDragArea passes its events up to the window, which tints the ground under
 * the finger and remembers the old colours in tinted_. DoEnable and DoDisable form a pair, so
 * whatever the first switches off in the map and the other windows, the second switches back.
 */
#include "worldmap/ui/Migrate.h"

#include <algorithm>

#include "city/hud/MainCityWindow.h"
#include "config/app/Global.h"
#include "config/guild/Guild.h"
#include "config/items/Items.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "config/worldmap/CityPlacement.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "guild/GangManager.h"
#include "network/GameDocument.h"
#include "protocol/guild/Fortress.h"
#include "ui/framework/BackgroundDrag.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/items/SmallDialogs.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ButtonEffect.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/data/WorldMapManager.h"
#include "worldmap/tiles/MapItemData.h"
#include "worldmap/ui/WorldMapUIWindow.h"
#include "worldmap/views/WorldMapItem.h"
#include "worldmap/views/WorldMapStage.h"

namespace game {

RECORD(Migrate::Data, OPTIONAL(confirmTipsMsgId, needSize, showIcon, cancelBtnNameId, confirmBtnNameId));
RECORD(Migrate::UI,
       FIELDS(dragObj, cityPoint, castlePoint, btnObj, cityPoints, castlePoints, cancelBtnContent, confirmBtnContent,
              TypeDatas, dragImageObj),
       OPTIONAL(cityRing));
COMPONENT(Migrate, WindowBase, FIELDS(ui),
          ACTIONS(OnClick_ConfirmMigrate, OnClick_Close, OnDrag_BeginMove, OnDrag_EndMove));
COMPONENT(MigrateDragArea, Component);

namespace {

constexpr TextId kNoFreeLand = 10479;
constexpr TextId kCastleFailed = 10390;
constexpr int kCityTip = 22004, kCastleCreateTip = 22005, kCastleMigrateTip = 22006;
constexpr Vec3 kCastleButtons{100, -100, 0};
constexpr Vec3 kCityButtons{0, -100, 0};
constexpr float kDragScale = 1000, kRestScale = 1.4f;

// The ground of a grid tile may carry a city.
bool FreeLand(const WorldMapManager& map, int x, int y) {
  const Ptr<MapItemData> tile = map.Data(x, y);
  return tile && tile->staticData && tile->staticData->logicState == 0;
}

// What stands on a grid tile, each object of the map by every tile of its footprint.
placement::Occupant OccupantOf(const WorldMapManager& map, int x, int y) {
  return placement::OccupantOf(x, y, [&](int ax, int ay) -> std::optional<placement::Standing> {
    const Ptr<MapItemData> tile = map.Data(ax, ay);
    if (!tile || !tile->dynamicData || !tile->staticData) return std::nullopt;
    return placement::Standing{.side = tile->staticData->size, .own = tile->MapType() == 地图对象类型::自己};
  });
}

}  // namespace

// Cells run through y first and then x: for (10, 20), cells 0 to 3 give (10, 20), (10, 21), (11,
// 20) and (11, 21). The images in cityPoints and castlePoints must be listed in this order, or a
// colour lands on the wrong cell.
std::pair<int, int> Migrate::CellTile(int x, int y, int i) { return {x + i / 2, y + i % 2}; }

void Migrate::Init(MigrateType type) {
  // Set first, because Cells() and RefreshRegion below choose their images by it.
  migrateType = type;
  const auto index = static_cast<int64_t>(type);
  // The enum value is the list index, so TypeDatas must hold its entries in the order City,
  // CastleCreate, CastleMigrate. A missing entry leaves the button texts as they are.
  if (ui.TypeDatas.HasIndex(index)) {
    const Data& data = ui.TypeDatas[index];
    if (ui.cancelBtnContent) ui.cancelBtnContent->SetText(ToLanguage(data.cancelBtnNameId));
    if (ui.confirmBtnContent) ui.confirmBtnContent->SetText(ToLanguage(data.confirmBtnNameId));
  }
  const bool city = type == MigrateType::City;
  if (ui.cityPoint) ui.cityPoint->SetActive(city);
  if (ui.castlePoint) ui.castlePoint->SetActive(!city);
  if (ui.btnObj) ui.btnObj->SetLocalPosition(city ? kCityButtons : kCastleButtons);
  // The same two steps as in OnLateUpdate, done at once so that checkOk and the marker already
  // suit the new type before the next late update.
  if (const Ptr<WorldMapManager> map = WorldMapControl::Instance().MapManager()) {
    const WorldMapIndex centre = map->GetCurrentIndex(true);
    RefreshRegion({centre.x, centre.y});
    RefreshIndex(centre);
  }
}

// Both fortress types share one set of images. A value outside the enum gives null, on which
// RefreshRegion stops.
const List<Ref<Image>>* Migrate::Cells() const {
  switch (migrateType) {
    case MigrateType::City: return &ui.cityPoints;
    case MigrateType::CastleCreate:
    case MigrateType::CastleMigrate: return &ui.castlePoints;
  }
  return nullptr;
}

void Migrate::RefreshRegion(std::pair<int, int> position) {
  const auto [x, y] = position;
  // Every early return here leaves checkOk and the colours from the last successful refresh in
  // place.
  if (x < 0 || y < 0) return;
  const List<Ref<Image>>* cells = Cells();
  const Ptr<WorldMapManager> map = WorldMapControl::Instance().MapManager();
  if (!cells || !map) return;
  // A city is coloured by the stricter placement rules, while checkOk below still comes from
  // CheckDataLogic alone. The two can differ: a city marker may show red cells and still be
  // confirmed.
  if (migrateType == MigrateType::City) ColourCityCells(x, y);
  int free = 0;
  for (int i = 0; i < cells->Count(); ++i) {
    // With four cells of which three are taken, free ends at 1 and checkOk is true; only four
    // taken cells block the confirmation.
    const bool open = map->CheckDataLogic(CellTile(x, y, i));
    free += open ? 1 : 0;
    if (migrateType != MigrateType::City && (*cells)[i]) (*cells)[i]->SetColor(open ? kFree : kTaken);
  }
  // One free cell passes: the server has the last word.
  checkOk = free > 0;
}

// The city's four cells and its ring show what the server will judge: a tile that does not fit is red.
void Migrate::ColourCityCells(int x, int y) {
  const Ptr<WorldMapManager> map = WorldMapControl::Instance().MapManager();
  if (!map) return;
  const auto freeLand = [&](int tx, int ty) { return FreeLand(*map, tx, ty); };
  const auto occupant = [&](int tx, int ty) { return OccupantOf(*map, tx, ty); };
  // Starts true and is lowered by the first tile that does not fit. The loop still runs on, since
  // each remaining tile needs its colour.
  placeFits = true;
  int own = 0, ring = 0;
  for (const placement::Tile& tile : placement::TilesOf(x, y)) {
    const bool fits = placement::Fits(tile, freeLand, occupant);
    placeFits = placeFits && fits;
    const List<Ref<Image>>& cells = tile.own ? ui.cityPoints : ui.cityRing;
    // Each counter advances for its own kind of tile before the image is looked up. A missing
    // image therefore skips one colour without shifting the later ones, and the tile has already
    // counted towards placeFits.
    const int index = tile.own ? own++ : ring++;
    if (!cells.HasIndex(index) || !cells[index]) continue;
    cells[index]->SetColor(fits ? (tile.own ? kFree : kRingClear) : kTaken);
  }
}

// Takes the tile from map space to world, then to screen, then into the space of the marker's
// parent, since SetLocalPosition works relative to that parent. If a step is not possible, the
// marker keeps its last position.
void Migrate::RefreshIndex(const WorldMapIndex& index) {
  if (index.x < 0 || index.y < 0 || !ui.dragObj) return;
  const Ref<WorldMapStage> stage = WorldMapStage::Instance();
  if (!stage || !stage->mapCamera || !stage->itemRoot) return;
  const Vec3 world = stage->itemRoot->ToWorld(index.ToVector3());
  const Vec3 screen = stage->mapCamera->WorldToScreenPoint(world);
  const Ref<Node> parent = ui.dragObj->Parent();
  if (const std::optional<Vec2> local = parent ? CanvasSpace::ScreenToLocal(parent, Vec2(screen)) : std::nullopt) {
    ui.dragObj->SetLocalPosition(Vec3(*local, 0));
  }
}

void Migrate::OnLateUpdate() {
  // During a drag the marker, the cell colours and checkOk all stay frozen; they catch up in the
  // first late update after OnDrag_EndMove.
  if (isDrag) return;
  const Ptr<WorldMapManager> map = WorldMapControl::Instance().MapManager();
  if (!map) return;
  const WorldMapIndex centre = map->GetCurrentIndex(true);
  RefreshRegion({centre.x, centre.y});
  RefreshIndex(centre);
}

namespace {

// While the marker is up a tap on the map selects nothing.
void PassMapTaps(bool pass) {
  const Ref<UICanvasRoot> canvas = UICanvasRoot::Instance();
  if (canvas && canvas->BackgroundDrag) canvas->BackgroundDrag->useClick = pass;
}

}  // namespace

void Migrate::DoEnable() {
  WindowBase::DoEnable();
  PassMapTaps(false);
  IgnoreOtherButton(true);
}

// Nothing of the marker outlives the window: a tile that a drag reddened shows its own ground again.
void Migrate::DoDisable() {
  WindowBase::DoDisable();
  // Must run while tinted_ still holds the colours, as they are recorded nowhere else.
  ClearTint();
  PassMapTaps(true);
  IgnoreOtherButton(false);
}

// Called with true on enable and false on disable. Either window may be absent, and children
// without a ButtonEffect are passed over.
void Migrate::IgnoreOtherButton(bool flag) {
  for (const Ref<WindowBase>& window : {Ref<WindowBase>(UIManager::Instance().FindWindow<WorldMapUIWindow>()),
                                        Ref<WindowBase>(UIManager::Instance().FindWindow<MainCityWindow>())}) {
    if (!window) continue;
    for (const Ref<Node>& child : window->node->Children()) {
      if (const Ref<ButtonEffect> effect = child->Get<ButtonEffect>()) effect->SetStatus(false, flag);
    }
  }
}

void Migrate::OnClick_ConfirmMigrate() { ConfirmMigrate(); }

void Migrate::OnClick_Close() { Close(); }

void Migrate::Close() { FinishWindow(); }

void Migrate::ConfirmMigrate() {
  if (!checkOk) {
    UIUtils::SimpleTips(ToLanguage(kNoFreeLand));
    return;
  }
  // Copied before the window finishes, so that the prompt and its action depend on nothing in this
  // window.
  const MigrateType type = migrateType;
  FinishWindow();
  const Ptr<WorldMapManager> map = WorldMapControl::Instance().MapManager();
  if (!map) return;
  const WorldMapIndex at = map->GetCurrentIndex(false);
  const std::pair<int, int> pair{at.x, at.y};
  const int32_t itemId = TableLoader::GlobalConfig().MigratedCityId;
  const Ref<UseItemHint> hint = UIManager::Instance().OpenWindowReturnWin<UseItemHint>({.loadMaskLayer = true});
  if (!hint) return;
  // Item id and amount joined by a colon, so an id of 7 would give "7:1". The fortress moves pass
  // an empty cost, as no item is used for them.
  const std::string cost = type == MigrateType::City ? fmt::format("{}:1", itemId) : std::string();
  // Captures type and tile by value and has no owner, because this window is already finished when
  // the player confirms. The tile is the one that was central when the prompt opened, even if the
  // map moves afterwards.
  const Action confirm{kNoOwner, [type, pair] {
                         switch (type) {
                           case MigrateType::City: WorldMapControl::Instance().SendMigrate(pair); break;
                           case MigrateType::CastleCreate: CreateCastle(pair, 0); break;
                           case MigrateType::CastleMigrate: CreateCastle(pair, 1); break;
                         }
                       }};
  hint->Init(GetMigrateContent(type, pair, itemId), cost, confirm, {});
}

std::string Migrate::GetMigrateContent(MigrateType type, std::pair<int, int> index, int32_t itemId) {
  const std::string position = WorldMapIndex::ToPosString(index.first, index.second);
  switch (type) {
    case MigrateType::City: {
      // An unknown item leaves its name blank in the text; the position is still shown.
      const Maybe<const ItemDefine> item = ToItemDefine(itemId);
      return UIUtils::ToTipsContent(kCityTip, {position, item ? ToLanguage(item->NameId) : std::string()});
    }
    case MigrateType::CastleCreate: return UIUtils::ToTipsContent(kCastleCreateTip, {position});
    case MigrateType::CastleMigrate: {
      // The cost of moving the fortress at the level the guild's last panel named.
      const Ref<GameDocument> document = GameDocument::Instance();
      const Ptr<SC_GangCastlePanel> panel =
          document && document->GangManager ? document->GangManager->gangFlagData : nullptr;
      // Without a panel or its base the level falls back to 1, so the fund shown is then that of
      // the first level. A level with no row shows an empty cost.
      const Maybe<const GangCastleDefine> row = ToGangCastleDefine(panel && panel->Base ? panel->Base->Level : 1);
      return UIUtils::ToTipsContent(kCastleMigrateTip, {position, row ? std::to_string(row->MovePosFund) : ""});
    }
  }
  return {};
}

// Static, so the request can outlive the window that started it. It stops silently without a guild
// manager, and shows the failure tip when the manager reports false.
Task<> Migrate::CreateCastle(std::pair<int, int> index, int32_t isBuild) {
  const Ref<GameDocument> document = GameDocument::Instance();
  if (!document || !document->GangManager) co_return;
  if (!co_await document->GangManager->CreateCastle(index.first, index.second, isBuild)) {
    UIUtils::SimpleTips(ToLanguage(kCastleFailed));
  }
}

void Migrate::OnDrag_BeginMove() {
  // Halts the refresh in OnLateUpdate until OnDrag_EndMove clears it.
  isDrag = true;
  if (const Ptr<WorldMapManager> map = WorldMapControl::Instance().MapManager()) curIndex = map->GetCurrentIndex(true);
  if (ui.dragImageObj) ui.dragImageObj->SetLocalScale(kDragScale);
}

void Migrate::OnDrag_EndMove() {
  isDrag = false;
  if (ui.dragImageObj) ui.dragImageObj->SetLocalScale(kRestScale);
}

void Migrate::OnDrag_MoveMigrateObj(PointerEvent& event) {
  const Ref<WorldMapStage> stage = WorldMapStage::Instance();
  if (!stage) return;
  // Empty when no tile view lies under the finger; ClearTint then keeps nothing and restores every
  // tile.
  const Ref<WorldMapItem> view = stage->TileViewAt(stage->GroundPoint(event.position));
  // Only the ground under the finger is red: what it has left shows its own colour again.
  ClearTint(view);
  if (view && view->_baseLayer) {
    // A finger resting on one tile sends many moves. Without this check the second move would
    // record the drag tint as the tile's own colour, and the tile would stay red after the
    // restore.
    if (!std::ranges::any_of(tinted_, [&](const auto& entry) { return entry.first == view; }))
      tinted_.push_back({view, view->_baseLayer->color});
    view->_baseLayer->color = kDragTint;
  }
  Log::Error("migrate drag at ({}, {})", event.position.x, event.position.y);
}

void Migrate::ClearTint(const Ref<WorldMapItem>& keep) {
  // A view that went back to the pool meanwhile was cleared there, and may show another tile by now.
  std::erase_if(tinted_, [&](const auto& entry) {
    const auto& [view, colour] = entry;
    if (keep && view == keep) return false;
    // The colour is put back only if the layer still carries the exact drag tint; any other colour
    // means something else has repainted the view since, and that must not be overwritten. The
    // entry is dropped in both cases.
    if (view && view->_baseLayer && view->_baseLayer->color == kDragTint) view->_baseLayer->color = colour;
    return true;
  });
}

// The window is looked up on each event rather than stored; with no Migrate above this node the
// drag has no effect.
void MigrateDragArea::OnBeginDrag(PointerEvent& /*event*/) {
  if (const Ref<Migrate> window = node->GetInParent<Migrate>()) window->OnDrag_BeginMove();
}

void MigrateDragArea::OnDrag(PointerEvent& event) {
  if (const Ref<Migrate> window = node->GetInParent<Migrate>()) window->OnDrag_MoveMigrateObj(event);
}

void MigrateDragArea::OnEndDrag(PointerEvent& /*event*/) {
  if (const Ref<Migrate> window = node->GetInParent<Migrate>()) window->OnDrag_EndMove();
}

}  // namespace game

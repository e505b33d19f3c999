#include "worldmap/views/WorldMapItem.h"

#include "assets/AC_WorldMap.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Reflect.h"
#include "protocol/worldmap/MapFiles.h"
#include "protocol/worldmap/View.h"
#include "worldmap/coords/WorldMapTool.h"
#include "worldmap/tiles/MapItemData.h"
#include "worldmap/views/GetSpriteInAtlas.h"
#include "worldmap/views/WorldMapItemUI.h"

namespace game {

COMPONENT(WorldMapItem, Component, OPTIONAL(_baseLayer, _terrainLayer, _landformLayer, _dynamicLayer, _2D));

namespace {

// The ground lies under everything else on the map.
constexpr int kBaseOrder = -30000;
constexpr float kObjectScale = 0.7f;

Ref<SpriteRenderer> Layer(const Ref<Node>& parent, std::string_view name) {
  const Ref<Node> node = Node::Create(name, parent);
  return node->Add<SpriteRenderer>();
}

float ObjectTilt(std::string_view icon) {
  if (icon == "Map_1006") return -3;
  if (icon == "Map_1002" || icon == "Map_1001") return -5;
  return WorldMapItem::kStandTilt;
}

}  // namespace

Ref<WorldMapItem> WorldMapItem::Create(Ref<Node> parent) {
  const Ref<Node> node = Node::Create("MapItem", std::move(parent));
  const Ref<WorldMapItem> item = node->Add<WorldMapItem>();
  item->_baseLayer = Layer(node, "Base");
  item->_baseLayer->sortingOrder = kBaseOrder;
  item->_terrainLayer = Layer(node, "Terrain");
  item->_landformLayer = Layer(node, "Landform");
  item->_dynamicLayer = Layer(node, "Dynamic");
  return item;
}

void WorldMapItem::SetBaseData(Ptr<MapItemData> model, int order) {
  data = std::move(model);
  RefreshBaseSprite();
  RefreshLandformSprite(order);
}

void WorldMapItem::RefreshBaseSprite() {
  if (!data || !data->terrainLayer) return;
  SetSprite(_baseLayer, data->terrainLayer->TerrainLayer1 + 1, false, std::nullopt);
  _baseLayer->drawSize = WorldMapTool::MapBaseLayerSize;
  // Beyond the playable square the ground shows as it is painted.
  if (data->staticData && data->staticData->logicState < 0) _baseLayer->color = kWhite;
}

void WorldMapItem::RefreshLandformSprite(int order) {
  if (!data || !data->terrainLayer) return;
  const TerrainLayer& terrain = *data->terrainLayer;
  if (terrain.TerrainLayer2 != 0) SetSprite(_terrainLayer, terrain.TerrainLayer2, false, order);
  if (terrain.TerrainLayer3 != 0) SetSprite(_landformLayer, terrain.TerrainLayer3, terrain.IsStand, order);
}

void WorldMapItem::SetSprite(const Ref<SpriteRenderer>& renderer, int id, bool perspective, std::optional<int> order) {
  if (!renderer) return;
  renderer->sprite = GetSpriteInAtlas::GetMapSprite(id);
  if (order) renderer->sortingOrder = *order;
  if (_2D) return;
  renderer->node->SetLocalPosition(Vec3(0));
  renderer->node->SetLocalEuler(perspective ? Vec3(kStandTilt, 0, 0) : Vec3(0));
  if (perspective) RefreshPositionZ(renderer, 0);
}

void WorldMapItem::RefreshPositionZ(const Ref<SpriteRenderer>& renderer, float offset) {
  if (!renderer || !renderer->sprite) return;
  const float height = renderer->LocalBounds().height;
  const float q = renderer->node->LocalRotation().x;
  tempPosition = Vec3(offset, height * q * -0.5f, height * q * 0.5f);
  renderer->node->SetLocalPosition(tempPosition);
}

void WorldMapItem::RefreshDynamicSprite() {
  if (!data || !data->dynamicData || !data->staticData) return;
  const MapStaticData& description = *data->staticData;
  if (description.type == MapStaticData::Type::Unknown) return;
  // TODO(worldmap): monsters and NPCs play their frame series on the object layer
  _dynamicLayer->sprite =
      description.iconName.empty() ? Ref<Sprite>() : AC_WorldMap::GetAssetFromWorldMap<Sprite>(description.iconName);
  _dynamicLayer->node->SetLocalScale(kObjectScale);
  _dynamicLayer->sortingOrder = _landformLayer->sortingOrder + 1;
  const Ref<Node> layer = _dynamicLayer->node;
  layer->SetLocalPosition(Vec3(0));
  layer->SetLocalEuler(Vec3(ObjectTilt(description.iconName), 0, 0));
  RefreshPositionZ(_dynamicLayer, static_cast<float>(description.size - 1));
  SetItemUI();
}

void WorldMapItem::SetItemUI() {
  if (_2D || !data || !data->dynamicData) return;
  if (itemUI) {
    itemUI->ShowItem(Ref<WorldMapItem>(this));
    return;
  }
  if (const Ref<WorldMapDynamicUI> layer = WorldMapDynamicUI::Instance()) {
    itemUI = layer->Instantiation(Ref<WorldMapItem>(this));
  }
}

void WorldMapItem::RecycleItemUI() {
  if (!itemUI) return;
  if (const Ref<WorldMapDynamicUI> layer = WorldMapDynamicUI::Instance()) layer->Recycle(itemUI);
  itemUI = {};
}

void WorldMapItem::ClearData() {
  if (data && data->dynamicData && data->staticData && data->staticData->logicState == MapItemData::kCoveredState) {
    data->SetEditState(0);
  }
  RecycleItemUI();
  ClearLandformSprite();
  ClearDynamicSprite();
  // A pooled view shows another tile next: no tint of this one stays on it.
  _baseLayer->color = kWhite;
}

void WorldMapItem::ClearLandformSprite() {
  data = nullptr;
  _terrainLayer->sprite = {};
  _landformLayer->sprite = {};
  _landformLayer->node->SetLocalPosition(Vec3(0));
  _landformLayer->node->SetLocalEuler(Vec3(0));
}

void WorldMapItem::ClearDynamicSprite() {
  if (data) data->ClearDynamicData();
  _dynamicLayer->sprite = {};
  RecycleItemUI();
}

}  // namespace game

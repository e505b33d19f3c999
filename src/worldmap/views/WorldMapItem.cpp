/*
 * Draws one map tile and the object on it with four sprite layers, pooled effects and a floating
 * label. SetBaseData puts in the tile model and paints ground and scenery; RefreshDynamicSprite
 * then draws the object from the model's static description and server record, and brings effects
 * and label in line with them. Effects and label sit in slots that are empty when nothing is held,
 * so repeated refreshes reuse what is there. ClearData empties the view for the next tile.
 */
#include "worldmap/views/WorldMapItem.h"

#include <charconv>

#include "assets/AC_WorldMap.h"
#include "city/buildings/CityEffectCtrl.h"
#include "common/text/Strings.h"
#include "config/app/Global.h"
#include "config/guild/Guild.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Reflect.h"
#include "protocol/player/Player.h"
#include "protocol/worldmap/MapFiles.h"
#include "protocol/worldmap/View.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/coords/WorldMapTool.h"
#include "worldmap/tiles/MapItemData.h"
#include "worldmap/views/GetSpriteInAtlas.h"
#include "worldmap/views/MapSpriteAnimation.h"
#include "worldmap/views/WorldEffectManager.h"
#include "worldmap/views/WorldMapItemUI.h"

namespace game {

COMPONENT(WorldMapItem, Component, OPTIONAL(_baseLayer, _terrainLayer, _landformLayer, _dynamicLayer, _2D));

namespace {

// The ground lies under everything else on the map.
constexpr int kBaseOrder = -30000;
constexpr float kObjectScale = 0.7f;
constexpr Vec3 kFigureScale{0.4f};
constexpr Vec3 kBossScale{0.7f};
constexpr int kWorldBoss = 19;
constexpr int kPlayerCity = 10;
// The skin that wears a look of its own.
constexpr int kSkinEffect = 4;

Ref<SpriteRenderer> Layer(const Ref<Node>& parent, std::string_view name) {
  const Ref<Node> node = Node::Create(name, parent);
  return node->Add<SpriteRenderer>();
}

float ObjectTilt(std::string_view icon) {
  const auto is = [icon](AC_WorldMap::Items item) { return icon == AC_WorldMap::ToStringQuick(item); };
  if (is(AC_WorldMap::Items::Map_1006)) return -3;
  if (is(AC_WorldMap::Items::Map_1002) || is(AC_WorldMap::Items::Map_1001)) return -5;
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
  // The map's ground index runs one below the sprite id: 0 asks for sprite 1. No order is passed,
  // so the layer keeps the one set in Create.
  SetSprite(_baseLayer, data->terrainLayer->TerrainLayer1 + 1, false, std::nullopt);
  _baseLayer->drawSize = WorldMapTool::MapBaseLayerSize;
  // Beyond the playable square the ground shows as it is painted.
  if (data->staticData && data->staticData->logicState < 0) _baseLayer->color = kWhite;
}

void WorldMapItem::RefreshLandformSprite(int order) {
  if (!data || !data->terrainLayer) return;
  const TerrainLayer& terrain = *data->terrainLayer;
  // Zero means no sprite for that layer. The layer is then left as it is, so a reused view must
  // have been cleared first.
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

// Makes up for the tilt with a shift in y and z taken from the sprite's height, so sprite and
// rotation must be set before the call. The x of the rotation is a quaternion part, the sine of
// half the angle: at -11 degrees it is about -0.096, and a height of 2 gives y 0.096 and z -0.096.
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
  // Figures get their sprite from the frame animation that SetDLayerScale starts; other objects
  // show one still sprite, or none without an icon name.
  if (description.type == MapStaticData::Type::Monster || description.type == MapStaticData::Type::Npc) {
    SetDLayerScale(kFigureScale);
  } else {
    _dynamicLayer->sprite =
        description.iconName.empty() ? Ref<Sprite>() : AC_WorldMap::GetAssetFromWorldMap<Sprite>(description.iconName);
    _dynamicLayer->node->SetLocalScale(kObjectScale);
  }
  // One above the scenery layer of the same tile, so the object is drawn over it.
  _dynamicLayer->sortingOrder = _landformLayer->sortingOrder + 1;
  const Ref<Node> layer = _dynamicLayer->node;
  layer->SetLocalPosition(Vec3(0));
  layer->SetLocalEuler(Vec3(ObjectTilt(description.iconName), 0, 0));
  // A one-tile object stays at x 0; one of size 2 moves by 1, as its effects do in LoadEffect.
  RefreshPositionZ(_dynamicLayer, static_cast<float>(description.size - 1));

  const SC_ViewMoveOne& record = *data->dynamicData;
  CastleRangeCheck(description.type == MapStaticData::Type::GangTower);
  CityShieldCheck(record.ProState == 1);
  const bool playerCity = record.SceneType == kPlayerCity;
  CityFireCheck(playerCity && record.Player && record.Player->Jifeizhi < TableLoader::GlobalConfig().WallFireValue);
  if (playerCity) {
    if (record.Player && record.Player->Texiao) CityEffectCheck(record.Player->Texiao->Id);
    if (record.Player && record.Player->Skin == kSkinEffect) CityEffectCheck(kSkinEffect);
  } else {
    CityEffectCheck(0);
  }
  SetItemUI();
}

// ---- Effects

void WorldMapItem::LoadEffect(Ref<Node>& slot, int32_t type) {
  // A slot that is filled keeps its instance, so a refresh does not take a second one from the
  // pool and lose the first.
  if (slot) return;
  const Ref<WorldEffectManager> effects = WorldMapControl::Instance().EffectManager;
  if (!effects) return;
  slot = effects->Instantiation(static_cast<WorldEffectManager::EffectType>(type));
  if (!slot) return;
  slot->SetParent(node, true);
  slot->SetLocalRotation(Quat(1, 0, 0, 0));
  const float size = data && data->staticData ? static_cast<float>(data->staticData->size) : 1;
  slot->SetLocalPosition(Vec3(size - 1, 0, 0));
  // An object of size 2 has its effect at x 1 with scale 2 * 0.7 = 1.4.
  slot->SetLocalScale(size * kObjectScale);
}

void WorldMapItem::UnloadEffect(Ref<Node>& slot, int32_t type) {
  if (!slot) return;
  if (const Ref<WorldEffectManager> effects = WorldMapControl::Instance().EffectManager) {
    effects->Recycle(slot, static_cast<WorldEffectManager::EffectType>(type));
  }
  // Emptied so that the next LoadEffect takes a new instance instead of keeping one that was given
  // back.
  slot = nullptr;
}

void WorldMapItem::UnloadAllEffect() {
  UnloadEffect(shieldEffect, static_cast<int32_t>(WorldEffectManager::EffectType::Shield));
  UnloadEffect(fireEffect, static_cast<int32_t>(WorldEffectManager::EffectType::Fire));
  UnloadEffect(castleEffect, static_cast<int32_t>(WorldEffectManager::EffectType::Castle));
  UnloadEffect(cityEffect, static_cast<int32_t>(WorldEffectManager::EffectType::City));
}

void WorldMapItem::CityShieldCheck(bool on) {
  const auto type = static_cast<int32_t>(WorldEffectManager::EffectType::Shield);
  if (on) {
    LoadEffect(shieldEffect, type);
  } else {
    UnloadEffect(shieldEffect, type);
  }
}

void WorldMapItem::CityFireCheck(bool on) {
  const auto type = static_cast<int32_t>(WorldEffectManager::EffectType::Fire);
  if (on) {
    LoadEffect(fireEffect, type);
  } else {
    UnloadEffect(fireEffect, type);
  }
}

void WorldMapItem::CityEffectCheck(int32_t effectId) {
  const auto type = static_cast<int32_t>(WorldEffectManager::EffectType::City);
  if (effectId < 1) {
    UnloadEffect(cityEffect, type);
    return;
  }
  LoadEffect(cityEffect, type);
  if (!cityEffect) return;
  // Run on each call, whether the slot was just filled or not, so a changed id reaches the
  // instance already worn.
  if (const Ref<CityEffectCtrl> looks = cityEffect->Get<CityEffectCtrl>()) looks->InitEffect(effectId);
}

void WorldMapItem::CastleRangeCheck(bool isCastle) {
  const auto type = static_cast<int32_t>(WorldEffectManager::EffectType::Castle);
  if (!isCastle) {
    UnloadEffect(castleEffect, type);
    return;
  }
  if (!castleEffect) {
    const Ref<WorldEffectManager> effects = WorldMapControl::Instance().EffectManager;
    castleEffect = effects ? effects->Instantiation(WorldEffectManager::EffectType::Castle) : Ref<Node>();
    if (!castleEffect) return;
    castleEffect->SetParent(node, true);
    // The middle of a fortress of two tiles.
    castleEffect->SetLocalPosition(Vec3(1, 0, 0));
  }
  // Both records are read without a check here: for a castle the caller must have made sure of
  // them, as RefreshDynamicSprite does.
  const SC_ViewMoveOne& record = *data->dynamicData;
  const Maybe<const GangCastleDefine> row = ToGangCastleDefine(std::max(1, record.Level));
  const float size = static_cast<float>(data->staticData->size);
  // The range reaches Area beyond the object on both sides: size 2 and Area 3 give 2 + 2 * 3 = 8.
  // Without a row it is the object's own size.
  castleEffect->SetLocalScale(size + 2.f * static_cast<float>(row ? row->Area : 0));
  const Ptr<PlayerData> player = MapItemData::playerData();
  const int64_t own = player ? player->GangId : 0;
  if (const Ref<CastleRangeEffect> range = castleEffect->Get<CastleRangeEffect>()) {
    // No castle record or no guild counts as 0, so a lord without a guild sees a guild's fortress
    // as an enemy's.
    range->Init((record.Castle ? record.Castle->GangId : 0) != own);
  }
}

// Needs data with both its records, which RefreshDynamicSprite has checked. A world boss overrides
// the scale the caller gave.
void WorldMapItem::SetDLayerScale(Vec3 scale) {
  if (data->dynamicData->SceneType == kWorldBoss) scale = kBossScale;
  if (!animation) {
    animation = node->Add<mapview::SpriteAnimation>();
    animation->tartgetImage = _dynamicLayer;
  }
  // "Monster_100" plays the series 100: Monster_10001, Monster_10002, ...
  const List<std::string> parts = Split(data->staticData->iconName, '_');
  // Stays 0 when the name has no second part or that part does not begin with a number.
  int number = 0;
  if (parts.Count() > 1) {
    const std::string& digits = parts[1];
    std::from_chars(digits.data(), digits.data() + digits.size(), number);
  }
  // On a refresh Init loads the frames again, while Play leaves a running animation at its place.
  animation->Init(number);
  animation->Play();
  _dynamicLayer->node->SetLocalScale(scale);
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
  // Must come first, as ClearLandformSprite drops data. ClearDynamicSprite then finds no model
  // either, so this path does not clear the tile's dynamic data.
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
  // Called on its own, while the view still has its tile, this also clears the model's dynamic
  // data.
  if (data) data->ClearDynamicData();
  _dynamicLayer->sprite = {};
  if (animation) {
    animation->Stop();
    // A fresh component starts with isPlaying false, so the next figure's Play shows its first
    // picture at once.
    animation->Destroy();
    animation = nullptr;
  }
  UnloadAllEffect();
  RecycleItemUI();
}

}  // namespace game

/*
 * Turns what the server reports on a map tile into a description to draw and a type for the menus.
 * SetDynamicData stores the record and derives name, sprite and footprint from it once, while
 * MapType works from the stored record on each call, comparing it with the current player's id and
 * guild. A change of guild therefore shows in MapType at the next read, without a new record. With
 * no object on the tile, MapType falls back to the land state in staticData.
 */
#include "worldmap/tiles/MapItemData.h"

#include <algorithm>

#include "config/events/Invasion.h"
#include "config/store/TableLoaderExtension.h"
#include "config/worldmap/Map.h"
#include "hotfix/HotMgr.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/player/Player.h"
#include "protocol/worldmap/MapFiles.h"
#include "protocol/worldmap/View.h"
#include "ui/localisation/LanguageManager.h"
#include "worldmap/coords/WorldMapTool.h"

namespace game {
namespace {

using T = 地图对象类型;

// Scene types that the server reports.
constexpr int kRelic = 0, kPlayerCity = 10, kMapCity = 11, kMonster = 12, kResource = 13, kNpc = 14, kFortress = 18,
              kBoss = 19, kTutorialCity = 99999;
// Language texts.
constexpr int kNothingText = 10431, kFortressText = 11148;
// A city of this skin is drawn by an effect of its own, not by a sprite.
constexpr int kEffectSkin = 4;

// Relies on the garrisoned value following its ungarrisoned one in the enum: 县城_未驻防 is 11102 and
// 县城_已驻防 11103, 县城_未驻防_自己 is 11105 and 县城_已驻防_自己 11106. Renumbering either pair breaks this.
T Plus(T type, bool more) { return static_cast<T>(static_cast<int>(type) + (more ? 1 : 0)); }

int SizeOf(int sceneType) {
  const Maybe<const MapResDescriptionDefine> row = ToMapResDesDefine(sceneType);
  // A scene type without a row takes up one tile.
  return row ? row->Size : 1;
}

}  // namespace

// Resets the type to Other, so a caller that wants another type has to set it after this call.
void MapStaticData::SetName(std::string objectName, std::string icon) {
  name = std::move(objectName);
  iconName = std::move(icon);
  type = Type::Other;
}

// A missing row changes nothing but the type; name and sprite stay as they were. The overloads for
// resources and NPCs do the same.
void MapStaticData::SetDefine(Maybe<const MonsterModelDefine> row) {
  if (!row) {
    Log::Error("静态数据错误 怪物数据为空");
    type = Type::Unknown;
    return;
  }
  name = ToLanguage(row->NameId);
  iconName = row->ImageName;
  type = Type::Monster;
}

void MapStaticData::SetDefine(Maybe<const ResourcesModelDefine> row) {
  if (!row) {
    Log::Error("静态数据错误 资源数据为空");
    type = Type::Unknown;
    return;
  }
  name = ToLanguage(row->NameId);
  iconName = row->ImageName;
  resIconName = row->ResIcon;
  type = Type::Resource;
}

void MapStaticData::SetDefine(Maybe<const NpcDefine> row) {
  if (!row) {
    Log::Error("静态数据错误 NPC数据为空");
    type = Type::Unknown;
    return;
  }
  name = ToLanguage(row->NameId);
  iconName = row->ImageName;
  type = Type::Npc;
}

// The name for empty land is passed in, so building a tile this way needs no language lookup of
// its own.
MapItemData::MapItemData(Ptr<TerrainLayer> terrain, const std::string& emptyName)
    : terrainLayer(std::move(terrain)), staticData(New<MapStaticData>()) {
  staticData->SetName(emptyName, "");
}

std::string MapItemData::EmptyName() { return ToLanguage(kNothingText); }

void MapItemData::Init(int baseId) {
  // Layers that already exist are kept and overwritten, so Init serves a new tile as well as one
  // used before.
  if (!terrainLayer) terrainLayer = New<TerrainLayer>();
  if (!staticData) staticData = New<MapStaticData>();
  terrainLayer->TerrainLayer1 = 1;
  terrainLayer->TerrainLayer2 = baseId;
  terrainLayer->TerrainLayer3 = -1;
  dynamicLayer = -1;
  staticData->SetName(ToLanguage(kNothingText), "");
  staticData->SetSize(1);
}

// Shifts the caller's variable too, so passing the same variable twice would shift it twice. With
// a confine of 10, (25, 30) becomes (15, 20) in both places.
void MapItemData::SetIndex(WorldMapIndex& index) {
  index.x -= WorldMapTool::mapConfine;
  index.y -= WorldMapTool::mapConfine;
  index_ = index;
}

Ptr<PlayerData> MapItemData::playerData() {
  const Ref<GameDocument> document = GameDocument::Instance();
  return document && document->PlayerManager ? document->PlayerManager->mPlayerData : Ptr<PlayerData>();
}

bool MapItemData::isSelf(int64_t id) {
  const Ptr<PlayerData> player = playerData();
  return player && player->Id == id;
}

bool MapItemData::isAllies(int64_t gangId) {
  const Ptr<PlayerData> player = playerData();
  // Guild 0 means no guild, so two players without one are not allies.
  return player && player->GangId != 0 && player->GangId == gangId;
}

void MapItemData::SetDynamicData(Ptr<SC_ViewMoveOne> record) {
  if (!record) return;
  dynamicData = record;
  MapStaticData& description = *staticData;
  // Set before the switch as the default footprint. SetName and SetDefine leave the size alone, so
  // it stands unless a case below sets its own.
  description.SetSize(SizeOf(record->SceneType));
  switch (record->SceneType) {
    case kPlayerCity: {
      const int skin = record->Player ? record->Player->Skin : 0;
      description.SetName(record->Name, skin == kEffectSkin ? std::string() : CitySkinSprite(skin));
      break;
    }
    case kMapCity: {
      // The footprint of a map city depends on its kind, so the size by subtype replaces the one
      // by scene type.
      description.SetSize(SizeOf(record->SceneTypeSub));
      const char* icon = "Monster_003";
      switch (record->SceneTypeSub) {
        case 11001: icon = "Map_1006"; break;
        case 11002: icon = "Map_1002"; break;
        case 11003: icon = "Map_1003"; break;
        case 11004: icon = "Map_1004"; break;
        default: break;
      }
      description.SetName(record->Name, icon);
      break;
    }
    case kMonster:
    case kBoss: description.SetDefine(ToMonsterDefine(record->ModelId)); break;
    case kResource: description.SetDefine(ToResourceDefine(record->ModelId)); break;
    case kNpc: description.SetDefine(ToNpcDefine(record->ModelId)); break;
    case kFortress:
      description.SetName(ToLanguage(kFortressText), "Map_1007");
      // Has to follow SetName, which would put the type back to Other.
      description.type = MapStaticData::Type::GangTower;
      description.SetSize(2);
      break;
    case kTutorialCity: description.SetName(record->Name, "Map_1001"); break;
    default: description.SetName(ToLanguage(kNothingText), ""); break;
  }
}

// With the record gone, MapType goes by logicState again.
void MapItemData::ClearDynamicData() {
  dynamicData = nullptr;
  staticData->SetSize(1);
}

地图对象类型 MapItemData::MapType() const {
  // The land state counts only on a tile without an object: a tile covered by a city, state 100,
  // reads as 障碍, while the tile that holds the city's record is typed by the record.
  if (!dynamicData) return staticData->logicState != 0 ? T::障碍 : T::空地;
  const SC_ViewMoveOne& record = *dynamicData;
  switch (record.SceneType) {
    case kTutorialCity: return T::新手引导主城;
    case kRelic: return T::遗迹;
    case kPlayerCity:
      // Own comes before allied, since a guild member's own city carries the same guild and would
      // otherwise read as 友军.
      if (isSelf(record.Id)) return T::自己;
      return isAllies(record.Player ? record.Player->GangId : 0) ? T::友军 : T::敌人;
    case kMapCity: return CityType();
    case kMonster: {
      const Maybe<const MonsterModelDefine> row = ToMonsterDefine(record.ModelId);
      return row && row->Canmass == 1 ? T::野怪_可集结 : T::野怪;
    }
    case kResource: {
      // A resource without gather data reads as gatherer 0. The check for 0 comes before Gather is
      // used again, so the last line runs only when Gather is there.
      const int64_t gatherer = record.Gather ? record.Gather->PlayerId : 0;
      if (isSelf(gatherer)) return T::自己占领资源;
      if (gatherer == 0) return T::资源;
      return isAllies(record.Gather->GangId) ? T::友军占领资源 : T::敌人占领资源;
    }
    case kNpc: return NpcType();
    case kFortress: {
      // Compared as they stand: a fortress of guild 0 is friendly to the guildless.
      const Ptr<PlayerData> player = playerData();
      const int64_t own = player ? player->GangId : 0;
      return own == (record.Castle ? record.Castle->GangId : 0) ? T::势力堡垒_友 : T::势力堡垒_敌;
    }
    case kBoss: return T::Boss怪物;
    default: return T::空地;
  }
}

// Needs dynamicData to be set; MapType calls it after that check. A record without city data is
// read through a default ViewCity, so the branches below need no null test.
地图对象类型 MapItemData::CityType() const {
  const SC_ViewMoveOne& record = *dynamicData;
  const ViewCity empty;
  const ViewCity& city = record.City ? *record.City : empty;
  // Looks for the player's own armies, not for a garrison of others. In an allied 11003 city it
  // makes the difference between 11102 and 11103.
  const bool ownArmy =
      std::ranges::any_of(city.Armys, [](const Ptr<ViewCityArmys>& army) { return army && isSelf(army->PlayerId); });
  switch (record.SceneTypeSub) {
    case 11001:
    case 11002: return city.IsAtt == 1 ? T::皇城州府_争夺 : T::皇城州府_免战;
    case 11003:
      if (isSelf(city.HoldId)) return Plus(T::县城_未驻防_自己, ownArmy);
      if (isAllies(city.HoldGangId)) return Plus(T::县城_未驻防, ownArmy);
      return city.HoldGangId != 0 ? T::县城_敌对 : T::县城_未占领;
    case 11004:
      // Here an army of anyone counts as a garrison, unlike ownArmy above.
      if (isSelf(city.HoldId)) return city.Armys.empty() ? T::小城_未驻防 : T::小城_已驻防;
      if (isAllies(city.HoldGangId)) return T::小城_友军;
      return city.HoldGangId != 0 ? T::小城_敌人 : T::小城_未占领;
    default: return T::空地;
  }
}

地图对象类型 MapItemData::NpcType() const {
  const SC_ViewMoveOne& record = *dynamicData;
  switch (record.SceneTypeSub) {
    case 14001:
    case 14003: {
      // A shop wins over the event row, so the row matters only for an NPC without one.
      if (record.Npc && record.Npc->ShopType != 0) return T::商人;
      const Maybe<const WokouNpcDefine> row = ToWokouNpcDefine(record.Npc ? record.Npc->EventId : 0);
      // The range keeps the sum inside the six officer values after 商人: FuncType 3 gives 10080 + 3
      // = 10083, 长城军需官3. Anything outside it counts as an obstacle.
      if (row && row->FuncType >= 1 && row->FuncType <= 6)
        return static_cast<T>(static_cast<int>(T::商人) + row->FuncType);
      return T::障碍;
    }
    case 14002: return T::外敌堡垒;
    case 14004: return T::遗迹;
    default: return T::障碍;
  }
}

std::string CitySkinSprite(int skin) {
  const hotfix::Domain domain = HotMgr::Appdomain();
  // The method is looked up before it is invoked, and its answer is final: the built-in list below
  // serves only when the method is absent.
  if (domain.Has("hot.HotUtils", "GetCitySkinById")) {
    return hotfix::TextResult(domain.Invoke("hot.HotUtils", "GetCitySkinById", skin));
  }
  // The towns of the skins the client ships with; any other skin shows the plain town.
  switch (skin) {
    case 2: return "Map_1009";
    case 3: return "Map_1010";
    case 5: return "Map_1011";
    default: return "Map_1008";
  }
}

}  // namespace game

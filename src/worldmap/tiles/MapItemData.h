#pragma once

#include <string>

#include "common/Prelude.h"
#include "worldmap/coords/WorldMapIndex.h"

namespace proto {
struct PlayerData;
struct SC_ViewMoveOne;
struct TerrainLayer;
}  // namespace proto

namespace tables {
struct MonsterModelDefine;
struct NpcDefine;
struct ResourcesModelDefine;
}  // namespace tables

namespace game {

/// What stands on a tile, as the menus and relocation see it. Computed afresh on every read.
enum class 地图对象类型 : int32_t {
  空地 = 0,
  障碍 = 1,
  自己 = 10010,
  敌人 = 10011,
  友军 = 10012,
  友军已援助 = 10013,
  野怪 = 10060,
  野怪_可集结 = 10061,
  资源 = 10070,
  自己占领资源 = 10071,
  敌人占领资源 = 10072,
  友军占领资源 = 10073,
  商人 = 10080,
  长城军需官1 = 10081,
  长城军需官2 = 10082,
  长城军需官3 = 10083,
  长城军需官4 = 10084,
  长城军需官5 = 10085,
  长城军需官6 = 10086,
  外敌堡垒 = 10090,
  小城_未占领 = 11001,
  小城_未驻防 = 11002,
  小城_已驻防 = 11003,
  小城_友军 = 11004,
  小城_敌人 = 11005,
  县城_未占领 = 11101,
  县城_未驻防 = 11102,
  县城_已驻防 = 11103,
  县城_敌对 = 11104,
  县城_未驻防_自己 = 11105,
  县城_已驻防_自己 = 11106,
  皇城州府_免战 = 11201,
  皇城州府_争夺 = 11202,
  势力堡垒_友 = 12001,
  势力堡垒_敌 = 12002,
  遗迹 = 13001,
  Boss怪物 = 14001,
  新手引导主城 = 99999,
};

/// The description of whatever stands on a tile: name, sprite, footprint and whether the land is free.
class MapStaticData : public Object {
 public:
  enum class Type { Unknown = 0, Monster = 1, Resource = 2, City = 3, Npc = 4, Player = 5, Other = 6, GangTower = 7 };

  std::string name;
  /// A world-map sprite, or the stem of its frames.
  std::string iconName;
  /// The UI sprite of a resource point's resource.
  std::string resIconName;
  int size = 1;
  Type type = Type::Other;
  /// 0 free land, −1 outside the playable square, 100 under a city or fortress, anything else blocked.
  int logicState = 0;

  void SetName(std::string objectName, std::string icon);
  void SetSize(int value) { size = value; }
  void SetLogicState(int value) { logicState = value; }
  void SetDefine(Maybe<const MonsterModelDefine> row);
  void SetDefine(Maybe<const ResourcesModelDefine> row);
  void SetDefine(Maybe<const NpcDefine> row);
};

/// One tile of a loaded map: its terrain from the map file, its description and the object the server reports on it
/// (the tile is that object's anchor).
class MapItemData : public Object {
 public:
  /// The land-free code that a city or fortress leaves on the tiles it covers.
  static constexpr int kCoveredState = 100;

  MapItemData() : MapItemData(0) {}
  explicit MapItemData(int baseId) { Init(baseId); }
  /// A tile of a map file: its terrain as read, and nothing on it yet, named `emptyName`.
  MapItemData(Ptr<TerrainLayer> terrain, const std::string& emptyName);

  /// What a tile with nothing on it is called.
  static std::string EmptyName();

  Ptr<TerrainLayer> terrainLayer;
  int dynamicLayer = -1;
  Ptr<MapStaticData> staticData;
  Ptr<SC_ViewMoveOne> dynamicData;

  void Init(int baseId);

  const WorldMapIndex& Index() const { return index_; }
  /// Takes a grid index and keeps it as a server coordinate; the index passed in is turned into one as well.
  void SetIndex(WorldMapIndex& index);

  static Ptr<PlayerData> playerData();
  static bool isSelf(int64_t id);
  static bool isAllies(int64_t gangId);

  地图对象类型 MapType() const;
  int MapTypeValue() const { return static_cast<int>(MapType()); }

  void SetEditState(int state) { staticData->SetLogicState(state); }
  /// The object now standing here; its description follows from it. None changes nothing.
  void SetDynamicData(Ptr<SC_ViewMoveOne> record);
  /// The object left: the name and sprite stay as they were, the footprint shrinks to the tile.
  void ClearDynamicData();

 private:
  地图对象类型 CityType() const;
  地图对象类型 NpcType() const;

  WorldMapIndex index_;
};

/// The sprite of a player city's skin: the patch's answer when it has one, else the client's own.
std::string CitySkinSprite(int skin);

}  // namespace game

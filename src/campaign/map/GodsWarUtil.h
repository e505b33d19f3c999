#pragma once

#include "campaign/map/WarMapData.h"
#include "common/Prelude.h"
#include "config/Fwd.h"
#include "protocol/Fwd.h"

namespace game {

/// The side on which one cell lies as seen from another, in a row or column only.
enum class GodsWarForward : int32_t { None = 0, Up = 1, Down = 2, Left = 4, Right = 8 };

/// The two sides through which a path cell joins its neighbours.
enum class GodsWarRelation : int32_t {
  None = 0,
  UpDown = 3,
  LeftUp = 5,
  DownLeft = 6,
  UpRight = 9,
  RightDown = 10,
  LeftRight = 12
};

enum class WarEffectType : int32_t { None = 0, Attack = 1, NightAttack = 2, Die = 3, AddHp = 4, Buff = 5 };

/// The campaign's small rules, conversions and constants.
struct GodsWarUtil {
  static constexpr int32_t TERRAIN_HORIZONTAL_COUNT = 1000;
  static constexpr float TERRAIN_WIDTH = 160, TERRAIN_HEIGHT = 80;
  static constexpr float MAP_MAX_WIDTH = 1920, MAP_MAX_HEIGHT = 1600;
  static constexpr int32_t X_OFFSET = 50, Y_OFFSET = 50;
  static constexpr int32_t OBSTRUCT = 0, TREE = 1;
  static constexpr int32_t OPER_MOVE = 1, OPER_NIGHT_ATTACK = 2, OPER_NORMAL_ATTACK = 3, OPER_NIGHT_REST = 5,
                           OPER_NORMAL_REST = 6;
  static constexpr int32_t WAR_TIME_MORNING = 1, WAR_TIME_MIDDLE = 2, WAR_TIME_EVENING = 3, WAR_TIME_NIGHT = 4;
  static constexpr int32_t BATTLE_INFO_NORMAL_ATTACK = 0, BATTLE_INFO_NIGHT_ATTACK = 1;
  static constexpr int32_t DIED_INDEX = 1;
  static constexpr int32_t MAX_ENERGY = 10;
  static constexpr int32_t BEST_SCORE = 3;
  static constexpr int32_t WAR_BUFF_STUMP_DOWN = 15;
  static constexpr float SPEED = 1500.f;
  static constexpr float DIE_EFFECT_DURATION = 1, RECOVER_EFFECT_DURATION = 1, ADD_BUFF_EFFECT_DURATION = 1,
                         ATTCK_EFFECT_DURATION = 1;
  static constexpr float DAMAGE_NUMBER_EFFECT_DURATION = 2;
  static constexpr float ROUNG_CHANGE_TIME = 2;
  static constexpr float ACTION_WAIT_TIME = 10;
  static constexpr Vec2 HP_OFFSET_POS{0, 70};
  static constexpr Vec2 EFFECT_OFFSET_POS{0, 30};

  // ---- Ids and positions
  static int32_t GodsWarPointToIntId(const GodsWarPoint& point);
  static int32_t TerrainToIntId(const WarTerrain& cell);
  static int32_t LocationToIntId(Location location);
  static Location ToLocation(const WarTerrain& cell);
  static Ptr<GodsWarPoint> ToPoint(const WarTerrain& cell);
  /// The cell's centre on the map plane, (50, 50) at the origin.
  static Vec2 ToVector2(Location location);
  static Vec2 ToVector2(const WarTerrain& cell);
  static Vec2 ToVector2Normal(Location location);

  // ---- Predicates
  static bool CanCross(const Ptr<WarTerrain>& cell);
  static bool IsValidTerrain(const Ptr<WarTerrain>& cell) { return CanCross(cell); }
  static bool CanMoveTo(const Ptr<WarTerrain>& cell) { return CanCross(cell); }
  static bool CanMoveTo(const Ptr<GodsWarArea>& area);
  static bool IsCamp(int32_t armyType);
  static bool IsCharator(int32_t armyType);
  static bool IsDied(const Ptr<GodsWarArea>& area);
  static bool CanAttack(const Ptr<WarTerrain>& cell);
  static bool IsNull(const Ptr<GodsWarArea>& area);
  static bool IsNull(const Ptr<GodsWarMove>& move);
  static bool IsNull(const Ptr<GodsWarBattleInfo>& info);
  static bool IsNull(const Ptr<GodsWarBattleAll>& battle);
  static bool IsNull(const Ptr<GodsWarNight>& attack);
  static bool IsWarInfoEqual(const Ptr<SC_GodsWarInfo>& a, const Ptr<SC_GodsWarInfo>& b);

  // ---- Texts and pictures
  static std::string GetDescByTerrainType(int32_t type);
  static std::string GetDescByArmyType(int32_t type);
  /// The sprite name of the side's icon; empty without a row.
  static std::string GetSpriteByArmyType(int32_t type);
  static std::string_view SoldIdToSoldTypeIcon(int32_t soldId);
  static std::string_view EffectTypeToItemName(WarEffectType type);

  // ---- Geometry
  static GodsWarForward GodsWarForwardByTarget(const Ptr<WarTerrain>& from, const Ptr<WarTerrain>& to);
  static GodsWarRelation GodsWarRelationBetweenTwo(const Ptr<WarTerrain>& cur, const Ptr<WarTerrain>& from,
                                                   const Ptr<WarTerrain>& to);
  static List<Location> GetAround(Location location);
  /// The diamond of cells within the distance, ordered by x then y; empty for a negative distance.
  static List<Location> GetFogRange(Location center, int32_t distance);
  static OrderedMap<int32_t, Location> CreateTerrainLocations(float minX, float maxX, float minY, float maxY);

  // ---- Unit distances of the live area on a cell, 0 without one
  static int32_t GetHeroMoveDistance(const Ptr<WarTerrain>& cell);
  static int32_t GetHeroAttackDistance(const Ptr<WarTerrain>& cell);
  static int32_t GetHeroViewDistance(const Ptr<WarTerrain>& cell);
};

}  // namespace game

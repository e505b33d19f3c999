#pragma once

#include "campaign/map/GodsWarUtil.h"
#include "common/Prelude.h"
#include "common/pool/GameObjectPool.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
}  // namespace engine

namespace game {

enum class WarRangeType : int32_t { None = 0, Move = 1, Attack = 2 };
enum class WarAttackIconType : int32_t { Normal = 1, Good = 2, Bad = 3 };

/// Hands out pooled objects of one template under a fixed parent and takes them back.
class WarObjCreater : public Component {
  REFLECTED;

 public:
  std::string Name;
  Ref<Node> parent;
  List<Ref<Node>> objLists;

  /// Loads the template and makes the pool once; later calls do nothing.
  void PrepareObjCreater(std::string_view name);
  void InitObjCreater(std::string_view name);
  template <class T>
  Ref<T> CreateObj() {
    return Take()->Get<T>();
  }
  /// Returns every object first, then hands out `count`, each updated with its index.
  template <class T, class Update>
  void CreateObjList(int count, const Update& update) {
    ReleaseAllObj();
    for (int i = 0; i < count; ++i) update(Take()->Get<T>(), i);
  }
  /// Returns every object, then makes `parent` hold exactly `count` pooled objects, all handed out.
  List<Ref<Node>> CreateObjs(int count);
  void ReleaseObj(Ref<Node> item);
  void ReleaseAllObj();

 protected:
  void OnDestroy() override;

 private:
  Ref<Node> Take();

  Ref<Node> template_;
  Ref<GameObjectPool> pool_;
};

/// An obstacle or tree of the map file, placed freely on the map plane.
class WarObstructItem : public Component {
  REFLECTED;

 public:
  Ref<Image> image;
  Ptr<WarObstruct> warObstruct;

  void SetObstruct(Ptr<WarObstruct> obstruct);
};

/// One cell of a move or attack range.
class WarRangeItem : public Component {
  REFLECTED;

 public:
  Ref<Node> moveRange, attackRange;
  Ptr<WarTerrain> warTerrain;
  WarRangeType type = WarRangeType::None;

  void ShowData(Ptr<WarTerrain> cell, WarRangeType rangeType);
};

/// One cell of the path line: half-lines towards its neighbours on the path, a joint or an arrow head.
class WarLineItem : public Component {
  REFLECTED;

 public:
  enum class LineType : int32_t { Start = 0, Cross = 1, End = 2 };

  Ref<Node> line_1, line_2, middleObj, arrowObj, startObj, crossObj;
  Ptr<WarTerrain> from, cur, to;
  GodsWarForward fromForward = GodsWarForward::None, toForward = GodsWarForward::None;
  LineType type = LineType::Cross;

  void ShowData(Ptr<WarTerrain> fromCell, Ptr<WarTerrain> cell, Ptr<WarTerrain> toCell);

 private:
  static void Orient(const Ref<Node>& line, GodsWarForward forward);
};

/// The mark on a cell that can be attacked.
class WarAttackIconItem : public Component {
  REFLECTED;

 public:
  Ref<Image> icon;
  Ref<Node> animationObj;
  Ptr<WarTerrain> warTerrain;
  WarAttackIconType type = WarAttackIconType::Normal;
  bool playAnimation = false;

  void ShowData(Ptr<WarTerrain> cell, WarAttackIconType iconType, bool animate);
  void SetPosition();
  void SetType() {}
  void SetAnimation();
};

enum class WarAttackType : int32_t;

/// A mark on a cell that a march or a strike may reach.
class WarAttackItem : public Component {
  REFLECTED;

 public:
  Ptr<WarTerrain> warTerrain;
  WarAttackType type{};

  void ShowData(Ptr<WarTerrain> cell, WarAttackType attackType);
  void SetPosition();
  void SetType() {}
};

/// One creator per kind of map object.
class WarObjManager : public Component {
  REFLECTED;

 public:
  Ref<WarObjCreater> obstructCreater, terrainCreater, moveCreater, attackCreater, lineCreater, treeCreater, campCreater,
      AttackIconCreater, armyCreater, mapBuffCreater;

  void PrepareObjCreater();
  void CreateObstructs(const List<Ptr<WarObstruct>>& warObstructs);
  void CreateMoveRange(const List<Ptr<WarTerrain>>& warTerrains);
  void CreateAttackRange(const List<Ptr<WarTerrain>>& warTerrains);
  void CreateLines(const List<Ptr<WarTerrain>>& path);
  void CreateWarAttackIcon(Ptr<WarTerrain> cell, WarAttackIconType iconType, bool animate);
};

}  // namespace game

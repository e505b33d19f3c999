/*
 * Fills the war map with pooled objects. Each creator loads one UI template, lends out copies of
 * it and keeps those on loan in objLists, so that they can all be taken back at once.
 * WarObjManager passes cells, paths and obstacles to the matching creator, and the component on
 * each copy places itself and switches its child nodes to fit. PrepareObjCreater has to run before
 * anything is drawn, because a creator without a pool throws. Copies come back from earlier use,
 * so the ShowData methods set both the nodes to show and the nodes to hide.
 */
#include "campaign/war/WarObjManager.h"

#include "assets/AC_UI.h"
#include "assets/AC_WorldMap.h"
#include "campaign/war/WarSelectManager.h"
#include "common/text/Format.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"

namespace game {

// An unset parent is allowed: InitObjCreater then hangs the objects under the creator's own node.
COMPONENT(WarObjCreater, Component, OPTIONAL(parent));
COMPONENT(WarObstructItem, Component, FIELDS(image));
COMPONENT(WarRangeItem, Component, FIELDS(moveRange, attackRange));
COMPONENT(WarLineItem, Component, FIELDS(line_1, line_2, middleObj, arrowObj, startObj, crossObj));
COMPONENT(WarAttackIconItem, Component, FIELDS(icon), OPTIONAL(animationObj));
COMPONENT(WarAttackItem, Component);
COMPONENT(WarObjManager, Component,
          FIELDS(obstructCreater, terrainCreater, moveCreater, attackCreater, lineCreater, treeCreater, campCreater,
                 AttackIconCreater, armyCreater, mapBuffCreater));

// ---- Creators

void WarObjCreater::PrepareObjCreater(std::string_view name) {
  // The pool doubles as the mark of a finished preparation, so a second call is ignored even when
  // it brings another name.
  if (!pool_) InitObjCreater(name);
}

// A missing template throws before the pool is made. The creator then still counts as unprepared,
// and a later PrepareObjCreater tries again.
void WarObjCreater::InitObjCreater(std::string_view name) {
  Name = name;
  if (!parent) parent = node;
  template_ = AC_UI::GetAssetFromUI<Node>(Name, {}, true);
  if (!template_) throw StateError(Format("The map object template {0} is missing.", Name));
  pool_ = GameObjectPool::CreateSetActivePool(Name, parent);
}

// The object is noted in objLists as it is handed out; ReleaseAllObj can return only what is
// listed there.
Ref<Node> WarObjCreater::Take() {
  if (!pool_) throw StateError("A map object was asked of a creator before its preparation.");
  const Ref<Node> item = pool_->Get(template_, parent);
  item->SetActive(true);
  objLists.push_back(item);
  return item;
}

// Objects already on loan go back first, so afterwards objLists holds just the nodes of this call.
List<Ref<Node>> WarObjCreater::CreateObjs(int count) {
  if (!pool_) throw StateError("Map objects were asked of a creator before its preparation.");
  ReleaseAllObj();
  for (const Ref<Node>& item : pool_->ConstrainAndGetList(template_, parent, count)) {
    item->SetActive(true);
    objLists.push_back(item);
  }
  return objLists;
}

// The reference is taken by value, so an element of objLists itself may be passed: erasing the
// entry does not take the node away from the lines below. A null item is ignored.
void WarObjCreater::ReleaseObj(Ref<Node> item) {
  if (!item) return;
  std::erase(objLists, item);
  if (pool_) pool_->ReleaseForPrefab(item, template_);
}

// Does not go through ReleaseObj, which would erase from the list while this loop walks it. The
// list is emptied even when the pool is already gone.
void WarObjCreater::ReleaseAllObj() {
  for (const Ref<Node>& item : objLists) {
    if (item && pool_) pool_->ReleaseForPrefab(item, template_);
  }
  objLists.clear();
}

// With the pool gone, a late release merely forgets its object and a late request throws.
void WarObjCreater::OnDestroy() {
  if (pool_) pool_->ClearAll();
  pool_ = nullptr;
}

// ---- Simple objects

void WarObstructItem::SetObstruct(Ptr<WarObstruct> obstruct) {
  warObstruct = std::move(obstruct);
  node->SetAnchoredPosition({warObstruct->x, warObstruct->y});
  if (const auto sprite = AC_WorldMap::GetAssetFromWorldMap<Sprite>(warObstruct->ImageName)) {
    image->SetSprite(sprite);
    // Has to follow SetSprite, since the native size is read from the sprite in place.
    image->SetNativeSize();
  }
}

void WarRangeItem::ShowData(Ptr<WarTerrain> cell, WarRangeType rangeType) {
  warTerrain = std::move(cell);
  type = rangeType;
  node->SetAnchoredPosition(GodsWarUtil::ToVector2(*warTerrain));
  // One template carries both markers. Both are set each time because a reused copy may have shown
  // the other kind before.
  moveRange->SetActive(type == WarRangeType::Move);
  attackRange->SetActive(type == WarRangeType::Attack);
}

void WarLineItem::ShowData(Ptr<WarTerrain> fromCell, Ptr<WarTerrain> cell, Ptr<WarTerrain> toCell) {
  from = std::move(fromCell);
  cur = std::move(cell);
  to = std::move(toCell);
  node->SetAnchoredPosition(GodsWarUtil::ToVector2(*cur));
  // The neighbours decide the piece: with both it is a joint, with only the previous cell the
  // arrow head, with only the next one the start. A path A, B, C gives Start, Cross, End; a path
  // of a single cell has neither neighbour and falls to Cross.
  type = from && to ? LineType::Cross : from ? LineType::End : to ? LineType::Start : LineType::Cross;
  fromForward = GodsWarUtil::GodsWarForwardByTarget(from, cur);
  toForward = GodsWarUtil::GodsWarForwardByTarget(to, cur);
  switch (type) {
    case LineType::Start:
      // The first cell draws only its marker; a piece taken back from the pool keeps no half-line of its last path.
      startObj->SetActive(true);
      crossObj->SetActive(false);
      middleObj->SetActive(false);
      arrowObj->SetActive(false);
      line_1->SetActive(false);
      line_2->SetActive(false);
      break;
    case LineType::Cross:
      startObj->SetActive(false);
      crossObj->SetActive(true);
      middleObj->SetActive(true);
      arrowObj->SetActive(false);
      line_1->SetActive(true);
      line_2->SetActive(true);
      Orient(line_1, fromForward);
      Orient(line_2, toForward);
      break;
    case LineType::End:
      startObj->SetActive(false);
      crossObj->SetActive(true);
      middleObj->SetActive(false);
      arrowObj->SetActive(true);
      line_1->SetActive(true);
      line_2->SetActive(false);
      Orient(line_1, fromForward);
      break;
  }
}

// A single drawing serves four directions by mirroring. Up flips both axes, which is a half-turn
// of the default; Left flips y and Right flips x. Down and None both take the default, unflipped
// scale.
void WarLineItem::Orient(const Ref<Node>& line, GodsWarForward forward) {
  switch (forward) {
    case GodsWarForward::Up: line->SetLocalScale(Vec3{-1, -1, 1}); break;
    case GodsWarForward::Left: line->SetLocalScale(Vec3{1, -1, 1}); break;
    case GodsWarForward::Right: line->SetLocalScale(Vec3{-1, 1, 1}); break;
    default: line->SetLocalScale(Vec3{1, 1, 1}); break;
  }
}

void WarAttackIconItem::ShowData(Ptr<WarTerrain> cell, WarAttackIconType iconType, bool animate) {
  warTerrain = std::move(cell);
  type = iconType;
  playAnimation = animate;
  SetPosition();
  SetType();
  SetAnimation();
}

void WarAttackIconItem::SetPosition() { node->SetAnchoredPosition(GodsWarUtil::ToVector2(*warTerrain)); }

void WarAttackIconItem::SetAnimation() {
  // Set on each showing, so a reused icon does not go on playing from its last use. Templates
  // without an animation leave animationObj empty.
  if (animationObj) animationObj->SetActive(playAnimation);
}

void WarAttackItem::ShowData(Ptr<WarTerrain> cell, WarAttackType attackType) {
  warTerrain = std::move(cell);
  type = attackType;
  SetPosition();
  SetType();
}

void WarAttackItem::SetPosition() { node->SetAnchoredPosition(GodsWarUtil::ToVector2(*warTerrain)); }

// ---- The creators of one map

void WarObjManager::PrepareObjCreater() {
  obstructCreater->PrepareObjCreater("WarObstructItem");
  terrainCreater->PrepareObjCreater("TerrainItem");
  moveCreater->PrepareObjCreater("WarRangeItem");
  // Move and attack cells share a template but not a creator, so one range can be released while
  // the other stays on the map.
  attackCreater->PrepareObjCreater("WarRangeItem");
  lineCreater->PrepareObjCreater("WarLineItem");
  treeCreater->PrepareObjCreater("WarObstructItem");
  campCreater->PrepareObjCreater("WarCampItem");
  AttackIconCreater->PrepareObjCreater("WarAttackIconItem");
  armyCreater->PrepareObjCreater("WarCharactorItem");
  mapBuffCreater->PrepareObjCreater("WarMapBuffItem");
}

// Adds to what is already on the map; unlike the range and line methods it releases nothing first,
// so a second call with the same list would stack duplicates.
void WarObjManager::CreateObstructs(const List<Ptr<WarObstruct>>& warObstructs) {
  for (const auto& obstruct : warObstructs) {
    const Ref<WarObjCreater> creater = obstruct->type == GodsWarUtil::TREE ? treeCreater : obstructCreater;
    creater->CreateObj<WarObstructItem>()->SetObstruct(obstruct);
  }
}

// Replaces the range drawn before, and an empty list simply clears it.
void WarObjManager::CreateMoveRange(const List<Ptr<WarTerrain>>& cells) {
  moveCreater->CreateObjList<WarRangeItem>(
      cells.Count(), [&](const Ref<WarRangeItem>& item, int i) { item->ShowData(cells[i], WarRangeType::Move); });
}

void WarObjManager::CreateAttackRange(const List<Ptr<WarTerrain>>& cells) {
  attackCreater->CreateObjList<WarRangeItem>(
      cells.Count(), [&](const Ref<WarRangeItem>& item, int i) { item->ShowData(cells[i], WarRangeType::Attack); });
}

void WarObjManager::CreateLines(const List<Ptr<WarTerrain>>& path) {
  const int count = path.Count();
  lineCreater->CreateObjList<WarLineItem>(count, [&](const Ref<WarLineItem>& item, int i) {
    // The ends of the path pass null for the missing neighbour, from which the piece works out its
    // type. With three cells, index 0 gets (null, path[0], path[1]) and index 2 gets (path[1],
    // path[2], null).
    item->ShowData(i > 0 ? path[i - 1] : nullptr, path[i], i + 1 < count ? path[i + 1] : nullptr);
  });
}

// Adds a single icon and leaves the others standing; the caller releases the old set before
// drawing a new one.
void WarObjManager::CreateWarAttackIcon(Ptr<WarTerrain> cell, WarAttackIconType iconType, bool animate) {
  AttackIconCreater->CreateObj<WarAttackIconItem>()->ShowData(std::move(cell), iconType, animate);
}

}  // namespace game

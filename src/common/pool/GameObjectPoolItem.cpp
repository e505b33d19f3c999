#include "common/pool/GameObjectPoolItem.h"

#include "common/pool/GameObjectPool.h"
#include "engine/scene/Reflect.h"

namespace game {

COMPONENT(GameObjectPoolItem, Component);

void GameObjectPoolItem::Set(Ref<GameObjectPool> pool, Ref<Node> prefab) {
  Pool = pool;
  Prefab = prefab;
  hasSet_ = true;
  RegisterWhenReady();
}

std::string GameObjectPoolItem::ToString() const { return node->Name() + " (GameObjectPoolItem)"; }

void GameObjectPoolItem::OnCreate() {
  hasAwake_ = true;
  RegisterWhenReady();
}

void GameObjectPoolItem::OnDestroy() {
  if (Pool) Pool->OnItemDestroy(node);
}

// Only a created component hears of its destruction, so a record made any earlier could outlive its instance.
void GameObjectPoolItem::RegisterWhenReady() {
  if (hasAwake_ && hasSet_ && Pool) Pool->OnItemAwake(node, this);
}

}  // namespace game

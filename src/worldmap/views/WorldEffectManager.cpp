/*
 * Hands out copies of effect templates through one pool and takes them back. The pool is made
 * once, on creation or at the first request, and the manager then puts itself into the map
 * control, where tile views find it.
 */
#include "worldmap/views/WorldEffectManager.h"

#include "common/pool/GameObjectPool.h"
#include "engine/scene/Reflect.h"
#include "worldmap/WorldMapControl.h"

namespace game {

COMPONENT(WorldEffectManager, Component,
          OPTIONAL(shieldEffect, fireEffect, castleEffect, fight1Effect, fight2Effect, cityEffect));
COMPONENT(CastleRangeEffect, Component, FIELDS(selfEffect, enemyEffect));

void WorldEffectManager::OnCreate() { Init(); }

void WorldEffectManager::Init() {
  if (inited) return;
  pool = GameObjectPool::CreateSetScalePool("Pool", node);
  WorldMapControl::Instance().EffectManager = this;
  inited = true;
}

Ref<Node> WorldEffectManager::Template(EffectType type) const {
  switch (type) {
    case EffectType::Shield: return shieldEffect;
    case EffectType::Fire: return fireEffect;
    case EffectType::Castle: return castleEffect;
    case EffectType::Fight1: return fight1Effect;
    case EffectType::Fight2: return fight2Effect;
    case EffectType::City: return cityEffect;
  }
  // A number cast to the enum may match no case; the callers then find no template and do nothing.
  return {};
}

Ref<Node> WorldEffectManager::Instantiation(EffectType type) {
  Init();
  const Ref<Node> prefab = Template(type);
  return prefab && pool ? pool->Get(prefab, node) : Ref<Node>();
}

void WorldEffectManager::Recycle(Ref<Node> instance, EffectType type) {
  // The type must be the one the instance was taken with, as it picks the template it is released
  // under.
  const Ref<Node> prefab = Template(type);
  if (instance && prefab && pool) pool->ReleaseForPrefab(instance, prefab);
}

void CastleRangeEffect::Init(bool enemy) {
  if (selfEffect) selfEffect->SetActive(!enemy);
  if (enemyEffect) enemyEffect->SetActive(enemy);
}

}  // namespace game

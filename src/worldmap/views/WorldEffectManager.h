#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace game {

class GameObjectPool;

/// The world map's effects, from one pool: the shield, fire, fortress range and city look that tile views wear, and
/// the two fights of the march lines.
class WorldEffectManager : public Component {
  REFLECTED;

 public:
  enum class EffectType : int32_t { Shield = 0, Fire = 1, Castle = 2, Fight1 = 3, Fight2 = 4, City = 5 };

  Ref<Node> shieldEffect, fireEffect, castleEffect, fight1Effect, fight2Effect, cityEffect;
  bool inited = false;

  void Init();
  /// An instance of the type's template from the pool; none for a type it does not know.
  Ref<Node> Instantiation(EffectType type);
  void Recycle(Ref<Node> instance, EffectType type);

 protected:
  void OnCreate() override;

 private:
  Ref<Node> Template(EffectType type) const;

  Ref<GameObjectPool> pool;
};

/// The range of a guild's fortress, in the colour of friend or foe.
class CastleRangeEffect : public Component {
  REFLECTED;

 public:
  Ref<Node> selfEffect, enemyEffect;

  void Init(bool enemy);
};

}  // namespace game

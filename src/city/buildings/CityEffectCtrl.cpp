/*
 * Walks the whole list on each call, so whichever effect ran before is stopped.
 */
#include "city/buildings/CityEffectCtrl.h"

#include "common/animate/SpriteAnimation.h"
#include "engine/scene/Reflect.h"

namespace game {

COMPONENT(CityEffectCtrl, Component, FIELDS(animation));

void CityEffectCtrl::InitEffect(int effectId) {
  for (int i = 0; i < animation.Count(); ++i) {
    const Ref<SpriteAnimation>& effect = animation[i];
    if (!effect) continue;
    // Effect 1 is animation[0]; empty slots still count.
    if (i + 1 == effectId) {
      effect->node->SetActive(true);
      // An effect already playing is not restarted when chosen again.
      if (!effect->IsPlaying) {
        effect->Rewind();
        effect->Play();
      }
    } else {
      effect->Stop();
      effect->node->SetActive(false);
    }
  }
  node->SetLocalScale(1.f);
}

}  // namespace game

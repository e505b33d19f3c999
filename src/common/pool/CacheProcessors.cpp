/*
 * Two ways to hide cached nodes: by the active flag, or by a scale of 0 that goes back to 1.
 */
#include "common/pool/CacheProcessors.h"

namespace game {

void SetActiveProcessor::OnPop(Ref<Node> instance) { instance->SetActive(true); }

void SetActiveProcessor::OnCached(Ref<Node> instance, GameObjectPool&) { instance->SetActive(false); }

void SetScaleProcessor::OnPop(Ref<Node> instance) { instance->SetLocalScale(1); }

void SetScaleProcessor::OnCached(Ref<Node> instance, GameObjectPool&) { instance->SetLocalScale(0); }

}  // namespace game

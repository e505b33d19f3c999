#include "ui/lists/VirtualItem.h"

#include "common/pool/GameObjectPool.h"

namespace game {

Ref<Node> RealizeVirtualCopy(GameObjectPool& pool, Ref<Node> model, Ref<Node> parent, Vec3 localPosition) {
  const Ref<Node> copy = pool.Get(model, parent);
  copy->SetActive(true);
  copy->SetLocalPosition(localPosition);
  return copy;
}

void VirtualizeCopy(GameObjectPool& pool, Ref<Node> copy) {
  copy->SendMessage(VirtualItem<Node>::VirtualizeMessage);
  pool.Release(copy);
}

}  // namespace game

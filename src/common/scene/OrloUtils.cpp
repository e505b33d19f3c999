/*
 * Helpers for nodes: parking, copying, destroying, switching and placing them. DetachAndDestroy
 * and InstantiateEnsureAwake both rely on the shared node from TempNode, which is made on first
 * use.
 */
#include "common/scene/OrloUtils.h"

#include "common/text/Format.h"
#include "engine/scene/Time.h"

namespace game::OrloUtils {
namespace {

Ref<Node> tempNode;

}  // namespace

Ref<Node> TempNode() {
  // Made again if the earlier node is gone.
  if (!tempNode) {
    tempNode = Node::Create("[TempNode]");
    tempNode->SetPosition({-1000, 0, 0});
    tempNode->MakePersistent();
  }
  return tempNode;
}

// At a target of 60 frames per second this is 1/60, about 0.0167 seconds, whatever the real frame
// took.
float FrameDeltaTime() { return 1.f / static_cast<float>(Time::TargetFrameRate()); }

Ref<Node> ShowIndex(const List<Ref<Node>>& list, int index) {
  for (int i = 0; i < list.Count(); ++i) {
    // Empty entries are skipped, and an index of -1 switches every entry off.
    if (list[i]) list[i]->SetActive(i == index);
  }
  return list.HasIndex(index) ? list[index] : nullptr;
}

bool IsDestroyed(Ref<Component> obj) { return !obj || !obj->node; }

void DetachAndDestroy(Ref<Node> obj) {
  obj->SetParent(TempNode(), true);
  obj->Destroy();
}

Ref<Node> InstantiateEnsureAwake(Ref<Node> prefab, Ref<Node> parent, const std::function<void(Ref<Node>)>& callback) {
  // The copy starts under the active parking node, since under an inactive parent switching it on
  // would not make it active in the scene. It gets its own state back before it moves to `parent`.
  const Ref<Node> copy = prefab->Instantiate(TempNode());
  const bool wasActive = copy->ActiveSelf();
  if (!wasActive) copy->SetActive(true);
  if (callback) callback(copy);
  if (!wasActive) copy->SetActive(false);
  copy->SetParent(parent);
  return copy;
}

void SetActiveEx(Ref<Node> go, bool value) {
  if (go->ActiveSelf() != value) go->SetActive(value);
}

void DestroyAll(Ref<Node> transform, bool immediate) {
  for (const Ref<Node>& child : transform->Children()) {
    if (child) immediate ? child->DestroyNow() : child->Destroy();
  }
}

void SetLayerRecursively(Ref<Node> trans, int layer) {
  trans->SetLayer(layer);
  for (const Ref<Node>& child : trans->Children()) SetLayerRecursively(child, layer);
}

void SetLayerRecursively(Ref<Node> trans, std::string_view layerName) {
  const int layer = Layers::FromName(layerName);
  if (layer < 0) throw ArgumentError(Concat("There is no layer named '", layerName, "'."));
  SetLayerRecursively(trans, layer);
}

void Reset(Ref<Node> trans, float scale) {
  trans->SetLocalPosition(Vec3(0));
  trans->SetLocalRotation(Quat(1, 0, 0, 0));
  trans->SetLocalScale(scale);
}

}  // namespace game::OrloUtils

/*
 * Decodes glTF into models and builds their parts as nodes in the scene. BuildUnder makes the
 * nodes first and then adds renderers, bones and clips to them. Instantiate does this under a new
 * node, while a ModelInstance does it once under its own node and may then start a clip.
 */
#include "engine/render/Model.h"

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Reflect.h"

namespace engine {
namespace {

const AssetDecoder decoder(Model::kTypeName, [](const AssetData& data) -> Ptr<Asset> {
  try {
    return Model::FromGltf(data.bytes);
  } catch (const Error& error) {
    throw FormatError(fmt::format("{}: {}", data.path, error.what()));
  }
});

}  // namespace

COMPONENT(ModelInstance, Component, FIELDS(model, play, built_));

void Model::BuildUnder(Ref<Node> root) const {
  List<Ref<Node>> nodes;
  for (const Part& part : parts) {
    // Works because a parent always stands earlier in `parts`; a negative index means the root.
    const Ref<Node> node = Node::Create(part.name, part.parent < 0 ? root : nodes[part.parent]);
    node->SetLayer(root->Layer());
    node->SetLocalPosition(part.position);
    node->SetLocalRotation(part.rotation);
    node->SetLocalScale(part.scale);
    nodes.push_back(node);
  }
  // A second pass, since a bone may be a part that comes after the mesh it moves.
  for (int i = 0; i < parts.Count(); ++i) {
    const Part& part = parts[i];
    if (!part.mesh) continue;
    Ref<MeshRenderer> renderer;
    if (part.bones.empty()) {
      renderer = nodes[i]->Add<MeshRenderer>();
    } else {
      const Ref<SkinnedMeshRenderer> skinned = nodes[i]->Add<SkinnedMeshRenderer>();
      for (int bone : part.bones) skinned->bones.push_back(nodes[bone]);
      renderer = skinned;
    }
    renderer->mesh = part.mesh;
    renderer->materials = part.materials;
  }
  for (const Ptr<const AnimationClip>& clip : clips) root->GetOrAdd<Animator>()->AddClip(clip);
}

Ref<Node> Model::Instantiate(Ref<Node> parent) const {
  const Ref<Node> root = Node::Create(name, parent);
  if (parent) root->SetLayer(parent->Layer());
  BuildUnder(root);
  return root;
}

void ModelInstance::OnCreate() {
  // Naming no model is allowed and does nothing, but a name that finds no model throws.
  if (built_ || (!model && model.Name().empty())) return;
  if (!model) throw ArgumentError(fmt::format("no open bundle has the model \"{}\"", model.Name()));
  built_ = true;
  model->BuildUnder(node);
  if (play.empty()) return;
  // BuildUnder has added the clips by now, so Play can find them.
  const Ref<Animator> animator = node->GetOrAdd<Animator>();
  animator->play = play;
  animator->Play(play);
}

}  // namespace engine

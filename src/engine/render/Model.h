#pragma once

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

class AnimationClip;

// A tree of meshes with its clips, read from glTF.
class Model : public Asset {
 public:
  static constexpr std::string_view kTypeName = "Model";

  struct Part {
    std::string name;  // unique among its siblings
    int parent = -1;   // an earlier part
    Vec3 position{0.f};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1.f};
    Ptr<Mesh> mesh;
    List<AssetRef<Material>> materials;
    std::vector<int> bones;  // parts
  };

  // A .glb file, or a .gltf file with its buffers and pictures embedded. Throws `FormatError`.
  // A clip loops when its extras say "loop": true; without that, when its name has "idle", "run", "walk" or "loop".
  static Ptr<Model> FromGltf(std::string_view bytes);

  // Makes its parts under `root`, on that node's layer, and gives its clips to the node's Animator, adding one if
  // need be.
  void BuildUnder(Ref<Node> root) const;
  // The same under a new node with the model's name.
  Ref<Node> Instantiate(Ref<Node> parent = {}) const;

  List<Part> parts;
  List<Ptr<const AnimationClip>> clips;
};

// Shows a model in a template: <ModelInstance model="K001" play="Idle"/>
class ModelInstance : public Component {
  REFLECTED;

  AssetRef<Model> model;
  std::string play;  // the clip that it starts with

 protected:
  void OnCreate() override;

 private:
  bool built_ = false;  // a copy of a live one already has its parts
};

}  // namespace engine

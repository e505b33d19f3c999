#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Node.h"
#include "engine/tasks/Task.h"

namespace engine {

/// A set of root nodes that are loaded and unloaded together.
class Scene : public Object {
 public:
  const std::string& Name() const { return name_; }
  List<Ref<Node>> Roots() const;

 private:
  friend class SceneGraph;
  std::string name_;
  std::vector<std::shared_ptr<Node>> roots_;
};

enum class SceneMode {
  Single,  ///< Unloads every other scene first; persistent nodes stay.
  Additive,
};

/// Lets an engine system hear that a load replaces the scenes: the others are unloaded and the new one is active, but
/// none of its nodes has woken yet. `static const SceneSwitchObserver observer(&OnSwitch);`
struct SceneSwitchObserver {
  explicit SceneSwitchObserver(void (*onSwitch)());
};

namespace Scenes {

/// Loads the "Scene" asset of that name, whose bundle must be open; throws `ArgumentError` when there is none.
Ref<Scene> Load(std::string_view name, SceneMode mode = SceneMode::Single);
/// The same in the next frame.
Task<Ref<Scene>> LoadAsync(std::string name, SceneMode mode = SceneMode::Single);
void Unload(Ref<Scene> scene);

/// Where new root nodes go. Before the first load it is an empty scene without a name.
Ref<Scene> Active();
void SetActive(Ref<Scene> scene);
Ref<Scene> ByName(std::string_view name);
Event<Ref<Scene>>& Loaded();

/// Of all scenes, the persistent ones included.
List<Ref<Node>> Roots();
/// An active node by name, or by a path whose first name may lie at any depth ("/" in front: at a root).
Ref<Node> Find(std::string_view path);
Ref<Node> FindWithTag(std::string_view tag);

/// The components of that type on active nodes.
template <class T>
List<Ref<T>> FindAll() {
  List<Ref<T>> found;
  for (const Ref<Node>& root : Roots()) {
    if (root->ActiveSelf()) found.Append(root->GetAllInChildren<T>());
  }
  return found;
}
template <class T>
Ref<T> FindFirst() {
  for (const Ref<Node>& root : Roots()) {
    if (!root->ActiveSelf()) continue;
    if (const Ref<T> found = root->GetInChildren<T>()) return found;
  }
  return {};
}

}  // namespace Scenes
}  // namespace engine

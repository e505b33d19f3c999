/*
 * Loads and unloads scenes and searches their nodes. Load copies a template's nodes, makes a
 * scene, clears away the others in Single mode, and only then moves the copies in and raises the
 * event. Searches go depth first through the active nodes of the scenes, then of the persistent
 * scene.
 */
#include "engine/scene/Scene.h"

#include <vector>

#include "engine/core/Reset.h"
#include "engine/scene/SceneGraph.h"
#include "engine/scene/Template.h"
#include "engine/tasks/Waits.h"

namespace engine {

List<Ref<Node>> Scene::Roots() const {
  List<Ref<Node>> roots;
  for (const auto& root : roots_) roots.emplace_back(root.get());
  return roots;
}

namespace {

// Function pointers alone, so that the list outlives every reset.
std::vector<void (*)()>& SwitchObservers() {
  // Never freed, so it can be used from static constructors and still exists during static
  // destruction.
  static auto* observers = new std::vector<void (*)()>;
  return *observers;
}

}  // namespace

SceneSwitchObserver::SceneSwitchObserver(void (*onSwitch)()) { SwitchObservers().push_back(onSwitch); }

namespace Scenes {
namespace {

Resettable<Event<Ref<Scene>>> loaded;

template <class Match>
Ref<Node> Search(Node& node, const Match& match) {
  // Nothing below an inactive node is active in the hierarchy, so the whole branch can be skipped.
  if (!node.ActiveInHierarchy()) return {};
  if (const Ref<Node> found = match(node)) return found;
  for (const auto& child : node.RawChildren()) {
    if (const Ref<Node> found = Search(*child, match)) return found;
  }
  return {};
}

template <class Match>
Ref<Node> SearchAll(const Match& match) {
  for (const Ref<Node>& root : Roots()) {
    if (const Ref<Node> found = Search(*root, match)) return found;
  }
  return {};
}

}  // namespace

Ref<Scene> Load(std::string_view name, SceneMode mode) {
  const Ref<SceneTemplate> source = FindAsset<SceneTemplate>(name);
  if (!source) throw ArgumentError(fmt::format("no open bundle has the scene \"{}\"", name));
  const std::shared_ptr<Node> holder = SceneGraph::Copy(*source->Prototype());

  // Taken before the new scene exists, or Single mode would unload that one too.
  const List<Ref<Scene>> others = SceneGraph::AllScenes();
  const Ref<Scene> scene = SceneGraph::NewScene(name);
  if (mode == SceneMode::Single) {
    // Switching first means that the active scene is not among those being unloaded. Observers
    // hear of it after the unloading, but before the new roots arrive.
    SceneGraph::SetActiveScene(scene);
    for (const Ref<Scene>& other : others) Unload(other);
    for (const auto observer : SwitchObservers()) observer();
  }
  // Every root is in place before any step runs, so that they can find each other.
  SceneGraph::AdoptChildren(*holder, *scene);
  loaded->Raise(scene);
  return scene;
}

// The name is taken by value because the coroutine reads it after the wait, when a caller's view
// might no longer be valid.
Task<Ref<Scene>> LoadAsync(std::string name, SceneMode mode) {
  co_await NextFrame();
  co_return Load(name, mode);
}

void Unload(Ref<Scene> scene) {
  if (scene) SceneGraph::Unload(*scene);
}

Ref<Scene> Active() { return &SceneGraph::ActiveScene(); }
void SetActive(Ref<Scene> scene) { SceneGraph::SetActiveScene(scene); }

Ref<Scene> ByName(std::string_view name) {
  return SceneGraph::AllScenes().Find([&](const Ref<Scene>& scene) { return scene->Name() == name; });
}

Event<Ref<Scene>>& Loaded() { return *loaded; }

List<Ref<Node>> Roots() {
  List<Ref<Node>> roots;
  for (const Ref<Scene>& scene : SceneGraph::AllScenes()) roots.Append(scene->Roots());
  roots.Append(SceneGraph::PersistentScene().Roots());
  return roots;
}

Ref<Node> Find(std::string_view path) {
  const bool fromRoot = path.starts_with('/');
  if (fromRoot) path.remove_prefix(1);
  const size_t slash = path.find('/');
  return SearchAll([&](Node& node) -> Ref<Node> {
    // For "/list/row" this wants a parentless node named "list" and then looks for "row" under it.
    // Without the leading slash, a "list" at any depth will do.
    if (node.Name() != path.substr(0, slash) || (fromRoot && node.RawParent())) return {};
    const Ref<Node> found = slash == path.npos ? &node : node.Find(path.substr(slash + 1));
    // Node::Find also returns inactive nodes. Giving null for one lets the search go on to the
    // next node with a matching first name.
    return found && found->ActiveInHierarchy() ? found : nullptr;
  });
}

Ref<Node> FindWithTag(std::string_view tag) {
  return SearchAll([&](Node& node) -> Ref<Node> { return node.Tag() == tag ? &node : nullptr; });
}

}  // namespace Scenes
}  // namespace engine

/*
 * Keeps the node trees of all scenes and decides when the life-cycle steps of their components
 * run. A change of parent, active flag or component list ends in RefreshRunning or Stop, which
 * compare a component's flags with what holds now and run OnCreate, OnEnable or OnDisable to
 * match. Destruction runs the last steps, unlinks the objects and parks them in a graveyard that
 * EndFrame empties. Steps may change the tree while it is being walked, so flags are set before
 * the step they stand for.
 */
#include "engine/scene/SceneGraph.h"

#include <new>
#include <vector>

#include "engine/scene/Reflect.h"

namespace engine {
namespace {

struct World {
  std::vector<Ptr<Scene>> scenes;
  Ptr<Scene> persistent;
  Ref<Scene> active;

  /// Components that still await their first frame or may have update steps, in the order enabled.
  std::vector<Ref<Component>> updating;
  std::vector<Ref<Object>> doomed;
  /// Destroyed this frame. The memory stays so that a handler may destroy its own object.
  std::vector<std::shared_ptr<Object>> graveyard;
};

// The nodes whose activity a change turned, in a list kept with its room for the next change: one for each change
// under way, since the steps that a change runs may change the tree again.
class ChangedNodes {
 public:
  ChangedNodes() {
    if (spare_.empty()) return;
    nodes = std::move(spare_.back());
    spare_.pop_back();
  }
  ChangedNodes(const ChangedNodes&) = delete;
  ChangedNodes& operator=(const ChangedNodes&) = delete;
  // Clearing keeps the list's room but drops its references. The push may need memory, and an
  // exception must not leave a destructor, so on failure the list is simply freed.
  ~ChangedNodes() {
    nodes.clear();
    try {
      spare_.push_back(std::move(nodes));
    } catch (const std::bad_alloc&) {
    }
  }

  List<Ref<Node>> nodes;

 private:
  static inline std::vector<List<Ref<Node>>> spare_;
};

// Outlives the resets, since they destroy prototypes.
World& TheWorld() {
  static World& world = *new World;
  return world;
}

// A static inside the function exists from the first call, so a NodeObserver that is a global in
// another source file can register before the globals here are set up.
std::vector<void (*)(Node&, NodeChange)>& Observers() {
  static std::vector<void (*)(Node&, NodeChange)> observers;
  return observers;
}

template <class T>
std::shared_ptr<T> Share(T& object) {
  return std::static_pointer_cast<T>(object.shared_from_this());
}

// A step that throws is logged and the caller goes on with the next component. The flag set before
// the step stays set, so a failed OnCreate is not tried again.
template <class Step>
void RunStep(const Component& component, std::string_view step, Step run) {
  try {
    run();
  } catch (...) {
    LogCaught(fmt::format("{}::{}", component.Type().Name(), step));
  }
}

}  // namespace

NodeObserver::NodeObserver(void (*onChange)(Node&, NodeChange)) { Observers().push_back(onChange); }

std::shared_ptr<Node> SceneGraph::NewNode(std::string_view name) {
  std::shared_ptr<Node> node(new Node);
  node->name_ = name;
  return node;
}

// Erasing the entry drops an owning pointer, so the caller must hold another one: Adopt has its
// argument, Destroy the graveyard's share, Unload a local.
void SceneGraph::Detach(Node& node) {
  Node* parent = std::exchange(node.parent_, nullptr);
  Scene* scene = std::exchange(node.scene_, nullptr);
  if (!parent && !scene) return;
  std::erase_if(parent ? parent->children_ : scene->roots_, [&](const auto& other) { return other.get() == &node; });
  if (parent) Notify(*parent, NodeChange::Children);
}

// The check comes before any change, so a refused node stays where it was. A node that was active
// hears of its new parent before RefreshActive switches anything.
void SceneGraph::Adopt(std::shared_ptr<Node> node, Node* parent, Scene* scene) {
  if (parent && parent->dying_) throw StateError(fmt::format("\"{}\" is being destroyed", parent->name_));
  const bool wasActive = node->activeInHierarchy_;
  Detach(*node);
  node->parent_ = parent;
  node->scene_ = parent ? nullptr : scene ? scene : &ActiveScene();
  (parent ? parent->children_ : node->scene_->roots_).push_back(node);
  node->InvalidateWorld();
  node->UpdateSize();
  if (wasActive) NotifyTree(*node, NodeChange::Parent);
  RefreshActive(*node);
  // Read again from the node, since the steps just run may have moved it.
  if (node->parent_) Notify(*node->parent_, NodeChange::Children);
}

// Links and marks all the children before any step runs, so the first root's OnCreate finds the
// other roots in place. With active roots A and B, and B1 under B, the steps run for A, B1, B.
void SceneGraph::AdoptChildren(Node& holder, Scene& scene) {
  ChangedNodes kept;
  List<Ref<Node>>& changed = kept.nodes;
  for (const auto& child : std::exchange(holder.children_, {})) {
    child->parent_ = nullptr;
    child->scene_ = &scene;
    scene.roots_.push_back(child);
    MarkActive(*child, true, changed);
  }
  RunActivation(changed);
}

// Maps originals to copies. An object outside the copied tree is not in the map and comes back as
// it is, so the copy refers to the same one.
struct SceneGraph::Copier final : Remap {
  std::unordered_map<const Object*, Object*> copies;
  std::vector<std::pair<const Component*, Component*>> components;

  Object* operator()(Object* original) const override {
    const auto found = copies.find(original);
    return found == copies.end() ? original : found->second;
  }

  std::shared_ptr<Node> CopyTree(const Node& from) {
    std::shared_ptr<Node> to = NewNode(from.name_);
    copies[&from] = to.get();
    to->tag_ = from.tag_;
    to->layer_ = from.layer_;
    to->activeSelf_ = from.activeSelf_;
    to->position_ = from.position_;
    to->rotation_ = from.rotation_;
    to->scale_ = from.scale_;
    to->anchorMin_ = from.anchorMin_;
    to->anchorMax_ = from.anchorMax_;
    to->pivot_ = from.pivot_;
    to->sizeDelta_ = from.sizeDelta_;
    to->givenSize_ = from.givenSize_;
    to->size_ = from.size_;
    for (const auto& component : from.components_) {
      // A class that is not registered cannot be made again.
      const TypeInfo& type = component->Type();
      const Component& original = *component;
      // The exact class is compared because Create makes the registered class, and a subclass
      // would come back without its own part.
      auto* copy = type.CppType() == typeid(original) ? static_cast<Component*>(type.Create()) : nullptr;
      if (!copy) continue;
      copy->type_ = &type;
      AddComponent(*to, copy);
      copies[component.get()] = copy;
      components.emplace_back(component.get(), copy);
    }
    to->children_.reserve(from.children_.size());
    for (const auto& child : from.children_) to->children_.emplace_back(CopyTree(*child))->parent_ = to.get();
    return to;
  }
};

// Fields are copied after the whole tree exists. Otherwise a root component that refers to a child
// would find no copy in the map yet and keep pointing at the original.
std::shared_ptr<Node> SceneGraph::Copy(const Node& original) {
  Copier copier;
  std::shared_ptr<Node> copy = copier.CopyTree(original);
  for (const auto& [from, to] : copier.components) {
    detail::CopyFields(from->Type(), static_cast<const Object*>(from), static_cast<Object*>(to), copier);
  }
  return copy;
}

// Owns the component from the first line, so it is freed when the node is dying and this throws.
void SceneGraph::AddComponent(Node& node, Component* component) {
  const std::shared_ptr<Component> owned(component);
  if (node.dying_) throw StateError(fmt::format("\"{}\" is being destroyed", node.name_));
  node.components_.push_back(owned);
  component->node = &node;
  RefreshRunning(*component);
}

// Stops at a node whose state stays the same, since nothing below it can change either. Switching
// on P with a child C whose own flag is off lists P alone.
void SceneGraph::MarkActive(Node& node, bool parentActive, List<Ref<Node>>& changed) {
  const bool active = parentActive && node.activeSelf_ && !node.dying_;
  if (active == node.activeInHierarchy_) return;
  node.activeInHierarchy_ = active;
  for (const auto& child : node.children_) MarkActive(*child, active, changed);
  changed.push_back(&node);
}

// The whole tree is marked before any step runs, and children come before their parent, so a window's creation and
// enable steps find its widgets ready. Steps may change the tree; each component is brought up to date with whatever
// holds when its turn comes.
void SceneGraph::RefreshActive(Node& node) {
  ChangedNodes kept;
  List<Ref<Node>>& changed = kept.nodes;
  MarkActive(node, node.parent_ ? node.parent_->activeInHierarchy_ : node.scene_ != nullptr, changed);
  // Switching off goes the other way: a window W with widgets A and B is listed as A, B, W and
  // disabled as W, B, A.
  if (!node.activeInHierarchy_) std::ranges::reverse(changed);
  RunActivation(changed);
}

// Goes by index because a step may add components, and tests the node each time because a step may
// destroy it. Observers get the same notice for on and off.
void SceneGraph::RunActivation(const List<Ref<Node>>& changed) {
  for (const Ref<Node>& each : changed) {
    for (size_t i = 0; each && i < each->components_.size(); ++i) RefreshRunning(*each->components_[i]);
    if (!each) continue;
    for (const auto observer : Observers()) observer(*each, NodeChange::Active);
  }
}

// Does only what is still missing, so it may be called at any time. A disabled component on an
// active node gets OnCreate but not OnEnable. Activity is asked for again after OnCreate, which
// may have switched the node off or destroyed the component.
void SceneGraph::RefreshRunning(Component& component) {
  const auto isActive = [&] { return !component.dying_ && component.node && component.node->activeInHierarchy_; };
  if (isActive() && !std::exchange(component.created_, true)) {
    RunStep(component, "OnCreate", [&] { component.OnCreate(); });
  }
  if (!isActive() || !component.enabled_) return Stop(component);
  if (std::exchange(component.running_, true)) return;
  if ((component.updates_ || component.lateUpdates_) && !std::exchange(component.listed_, true)) {
    TheWorld().updating.emplace_back(&component);
  }
  RunStep(component, "OnEnable", [&] { component.OnEnable(); });
}

void SceneGraph::Stop(Component& component) {
  if (std::exchange(component.running_, false)) RunStep(component, "OnDisable", [&] { component.OnDisable(); });
}

void SceneGraph::Notify(Node& node, NodeChange change) {
  if (!node.activeInHierarchy_) return;
  for (const auto observer : Observers()) observer(node, change);
  for (size_t i = 0; i < node.components_.size(); ++i) {
    Component& component = *node.components_[i];
    if (component.running_) RunStep(component, "OnNodeChanged", [&] { component.OnNodeChanged(change); });
  }
}

void SceneGraph::NotifyTree(Node& node, NodeChange change) {
  if (!node.activeInHierarchy_) return;
  Notify(node, change);
  for (size_t i = 0; i < node.children_.size(); ++i) NotifyTree(*node.children_[i], change);
}

void SceneGraph::DestroyLater(Ref<Object> nodeOrComponent) { TheWorld().doomed.push_back(nodeOrComponent); }

// Marks the whole tree as dying before any step runs, so that Adopt and AddComponent refuse to add
// to it. RefreshActive then runs the OnDisable steps before the first OnDestroy. Components that
// were never created, or that a step has destroyed meanwhile, are passed over.
void SceneGraph::Destroy(Node& node) {
  if (node.dying_) return;
  TheWorld().graveyard.push_back(Share(node));
  std::vector<Ref<Component>> components;
  const auto doom = [&](this const auto& self, Node& each) -> void {
    each.dying_ = true;
    for (const auto& component : each.components_) components.emplace_back(component.get());
    for (const auto& child : each.children_) self(*child);
  };
  doom(node);
  RefreshActive(node);
  for (const Ref<Component>& component : components) {
    if (!component || std::exchange(component->dying_, true) || !component->created_) continue;
    Stop(*component);
    if (component) RunStep(*component, "OnDestroy", [&] { component->OnDestroy(); });
  }
  Detach(node);
  Bury(node);
}

// Unlinks as it goes, so a component that a flow keeps in memory holds nothing else there.
void SceneGraph::Bury(Node& node) {
  for (auto& child : std::exchange(node.children_, {})) {
    child->parent_ = nullptr;
    Bury(*child);
    TheWorld().graveyard.push_back(std::move(child));
  }
  for (auto& component : std::exchange(node.components_, {})) {
    component->MarkDestroyed();
    TheWorld().graveyard.push_back(std::move(component));
  }
  node.MarkDestroyed();
}

// The graveyard's share keeps the object alive once the node's list drops it. It is unlinked and
// marked before the notice tells the node's other components.
void SceneGraph::Destroy(Component& component) {
  if (component.IsDestroyed() || std::exchange(component.dying_, true)) return;
  TheWorld().graveyard.push_back(Share(component));
  Stop(component);
  if (component.created_) RunStep(component, "OnDestroy", [&] { component.OnDestroy(); });
  const Ref<Node> node = component.node;
  if (node) std::erase_if(node->components_, [&](const auto& other) { return other.get() == &component; });
  component.MarkDestroyed();
  if (node) Notify(*node, NodeChange::Components);
}

Ref<Scene> SceneGraph::NewScene(std::string_view name) {
  const Ptr<Scene> scene = TheWorld().scenes.emplace_back(New<Scene>());
  scene->name_ = name;
  return scene;
}

// Takes the first root again and again, since steps may add or remove roots. Destroy does nothing
// for a root that is dying already, so without the Detach the loop would not end. The persistent
// scene is not in the list; it is only marked, and PersistentScene makes a new one when asked.
void SceneGraph::Unload(Scene& scene) {
  TheWorld().graveyard.push_back(Share(scene));
  while (!scene.roots_.empty()) {
    const std::shared_ptr<Node> root = scene.roots_.front();
    Destroy(*root);
    Detach(*root);  // It stays when it was dying already.
  }
  scene.MarkDestroyed();
  std::erase_if(TheWorld().scenes, [&](const Ptr<Scene>& other) { return other.Get() == &scene; });
}

// When the active scene is unset or gone, the first loaded one takes over, else a nameless one is
// made.
Scene& SceneGraph::ActiveScene() {
  World& world = TheWorld();
  if (!world.active) world.active = world.scenes.empty() ? NewScene("") : Ref<Scene>(world.scenes.front());
  return *world.active;
}

void SceneGraph::SetActiveScene(Ref<Scene> scene) { TheWorld().active = scene; }

Scene& SceneGraph::PersistentScene() {
  Ptr<Scene>& scene = TheWorld().persistent;
  if (!scene || scene->IsDestroyed()) {
    scene = New<Scene>();
    scene->name_ = "Persistent";
  }
  return *scene;
}

List<Ref<Scene>> SceneGraph::AllScenes() { return {TheWorld().scenes.begin(), TheWorld().scenes.end()}; }

// Two passes, so the first frames come before the updates. A component enabled during the first
// pass is appended and still gets its OnFirstFrame there; one first enabled during the second has
// not started and waits for the next frame.
void SceneGraph::RunUpdates() {
  auto& updating = TheWorld().updating;
  for (size_t i = 0; i < updating.size(); ++i) {
    // A pointer, not a reference to the entry: a step may enable components, and a growing vector
    // moves its entries.
    Component* component = updating[i].Get();
    if (!component || !component->running_ || std::exchange(component->started_, true)) continue;
    RunStep(*component, "OnFirstFrame", [&] { component->OnFirstFrame(); });
  }
  for (size_t i = 0; i < updating.size(); ++i) {
    Component* component = updating[i].Get();
    if (!component || !component->running_ || !component->started_ || !component->updates_) continue;
    RunStep(*component, "OnUpdate", [&] { component->OnUpdate(); });
  }
}

void SceneGraph::RunLateUpdates() {
  auto& updating = TheWorld().updating;
  for (size_t i = 0; i < updating.size(); ++i) {
    Component* component = updating[i].Get();
    if (!component || !component->running_ || !component->started_ || !component->lateUpdates_) continue;
    RunStep(*component, "OnLateUpdate", [&] { component->OnLateUpdate(); });
  }
  // Entries leave here and not in Stop, so the index loops skip none. Clearing listed_ lets a
  // component enter again, at the end, when it is next enabled.
  std::erase_if(updating, [](const Ref<Component>& component) {
    if (!component) return true;
    component->listed_ = component->running_ && (component->updates_ || component->lateUpdates_);
    return !component->listed_;
  });
}

// Repeats because OnDestroy may queue or destroy more objects. Each list is swapped out before it
// is walked or cleared, so such additions go into a fresh one.
void SceneGraph::EndFrame() {
  World& world = TheWorld();
  while (!world.doomed.empty() || !world.graveyard.empty()) {
    for (const Ref<Object>& object : std::exchange(world.doomed, {})) {
      if (const Ref<Node> node = object.As<Node>()) Destroy(*node);
      if (const Ref<Component> component = object.As<Component>()) Destroy(*component);
    }
    std::exchange(world.graveyard, {}).clear();
  }
}

List<Ref<Component>> SceneGraph::Running() {
  return Scenes::FindAll<Component>().Where([](const Ref<Component>& component) { return component->running_; });
}

void SceneGraph::TellFocus(bool focused) {
  for (const Ref<Component>& component : Running()) {
    if (component) RunStep(*component, "OnFocus", [&] { component->OnFocus(focused); });
  }
}

void SceneGraph::TellPause(bool paused) {
  for (const Ref<Component>& component : Running()) {
    if (component) RunStep(*component, "OnPause", [&] { component->OnPause(paused); });
  }
}

// OnQuit runs while the scenes still stand. Then they go from the last in the list to the first,
// and the persistent one when no other is left.
void SceneGraph::Shutdown() {
  World& world = TheWorld();
  for (const Ref<Component>& component : Running()) {
    if (component) RunStep(*component, "OnQuit", [&] { component->OnQuit(); });
  }
  // Destruction steps may make new nodes.
  while (!world.scenes.empty() || (world.persistent && !world.persistent->IsDestroyed())) {
    Unload(world.scenes.empty() ? *world.persistent : *world.scenes.back());
  }
  EndFrame();
  world.updating.clear();
}

}  // namespace engine

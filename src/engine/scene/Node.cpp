/*
 * Implements the node tree: names, layers, activity, parentage and the search for nodes and
 * components. A node shares ownership of its children and points back at its parent with a raw
 * pointer. Arguments are checked and local values set here, while `SceneGraph` makes, copies,
 * moves and destroys nodes and is notified of changes. The scene is read from the root's `scene_`,
 * which nodes below reach through their parents.
 */
#include "engine/scene/Node.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/SceneGraph.h"

namespace engine {
namespace {

int liveNodes = 0;

constexpr std::pair<int, std::string_view> kLayers[] = {
    {Layers::kDefault, "Default"}, {2, "IgnorePointer"}, {4, "Water"},    {Layers::kUI, "UI"},
    {8, "RenderTexture"},          {9, "Gameplay"},      {10, "Terrain"}, {11, "Building"},
};

// The node must already be held by a shared pointer, else `shared_from_this` throws.
std::shared_ptr<Node> Share(Node& node) { return std::static_pointer_cast<Node>(node.shared_from_this()); }

}  // namespace

// Gives -1 for an unknown name, which `SetLayer` refuses.
int Layers::FromName(std::string_view name) {
  const auto* found = std::ranges::find(kLayers, name, &std::pair<int, std::string_view>::second);
  return found == std::end(kLayers) ? -1 : found->first;
}

std::string_view Layers::NameOf(int layer) {
  const auto* found = std::ranges::find(kLayers, layer, &std::pair<int, std::string_view>::first);
  return found == std::end(kLayers) ? std::string_view() : found->second;
}

Node::Node() { ++liveNodes; }

Node::~Node() {
  --liveNodes;
  // A child that something else still shares outlives this node and must not keep a dangling
  // pointer.
  for (const auto& child : children_) child->parent_ = nullptr;
}

int Node::LiveCount() { return liveNodes; }

Ref<Node> Node::Create(std::string_view name, Ref<Node> parent) {
  const std::shared_ptr<Node> node = SceneGraph::NewNode(name);
  if (parent) node->layer_ = parent->layer_;
  SceneGraph::Adopt(node, parent.Get());
  return node.get();
}

Ref<Node> Node::Instantiate(Ref<Node> parent) const {
  // Having no parent is fine, but a destroyed one is refused before anything is copied.
  if (parent.WasDestroyed()) ThrowNone();
  const std::shared_ptr<Node> copy = SceneGraph::Copy(*this);
  copy->name_ += "(Clone)";
  SceneGraph::Adopt(copy, parent.Get());
  return copy.get();
}

void Node::Destroy() { SceneGraph::DestroyLater(this); }
void Node::DestroyNow() { SceneGraph::Destroy(*this); }

void Node::MakePersistent() {
  // The whole tree moves, not just this node, since a scene belongs to the root.
  Node& root = *Root();
  Scene& persistent = SceneGraph::PersistentScene();
  if (!root.dying_ && root.scene_ != &persistent) SceneGraph::Adopt(Share(root), nullptr, &persistent);
}

void Node::SetName(std::string_view name) { name_ = name; }
void Node::SetTag(std::string_view tag) { tag_ = tag; }

void Node::SetLayer(int layer) {
  if (layer < 0 || layer > 31) throw ArgumentError(fmt::format("there is no layer {}", layer));
  if (std::exchange(layer_, layer) != layer) SceneGraph::Notify(*this, NodeChange::Layer);
}

void Node::SetActive(bool active) {
  if (std::exchange(activeSelf_, active) == active) return;
  SceneGraph::RefreshActive(*this);
  if (parent_) SceneGraph::Notify(*parent_, NodeChange::Children);
}

bool Node::IsPrototype() const { return !OwningScene(); }

Ref<Scene> Node::OwningScene() const { return parent_ ? parent_->OwningScene() : scene_; }

Ref<Node> Node::Root() { return parent_ ? parent_->Root() : this; }

void Node::SetParent(Ref<Node> parent, bool keepWorldPlacement) {
  if (parent.WasDestroyed()) ThrowNone();
  if (dying_ || parent.Get() == parent_) return;
  // `IsUnder` also holds for the node itself, so this refuses both the node and its descendants as
  // the new parent.
  if (parent && parent->IsUnder(this)) throw ArgumentError(fmt::format("\"{}\" cannot lie under itself", name_));
  if (keepWorldPlacement) {
    // The world scale and position are read before any local value is written, as those would
    // change them.
    const Vec3 scale = WorldScale();
    const Vec3 parentScale = parent ? parent->WorldScale() : Vec3(1);
    const Vec3 position = parent ? parent->ToLocal(Position()) : Position();
    rotation_ = parent ? glm::inverse(parent->Rotation()) * Rotation() : Rotation();
    for (int axis = 0; axis < 3; ++axis) {
      // A world scale of 2 under a parent of world scale 4 becomes a local 0.5. On an axis where
      // the parent's scale is 0 nothing can be divided, and the old local scale stays.
      if (parentScale[axis] != 0) scale_[axis] = scale[axis] / parentScale[axis];
    }
    // The anchor must be the one the node has under its new parent, so `parent_` is switched for
    // that call alone and put back before `Adopt` makes the real move.
    Node* oldParent = std::exchange(parent_, parent.Get());
    position_ = position - Vec3(AnchorPoint(), 0);
    parent_ = oldParent;
  }
  SceneGraph::Adopt(Share(*this), parent.Get());
}

bool Node::IsUnder(Ref<Node> ancestor) const {
  return this == ancestor.Get() || (parent_ && parent_->IsUnder(ancestor));
}

Ref<Node> Node::Child(int index) const {
  if (index < 0 || index >= ChildCount()) ThrowBadIndex(index, children_.size());
  return children_[index].get();
}

List<Ref<Node>> Node::Children() const {
  List<Ref<Node>> children;
  children.reserve(children_.size());
  for (const auto& child : children_) children.emplace_back(child.get());
  return children;
}

int Node::SiblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  return static_cast<int>(std::ranges::find(siblings, this, &std::shared_ptr<Node>::get) - siblings.begin());
}

// A negative index means the last place, and one past the end is brought back to it.
void Node::SetSiblingIndex(int index) {
  if (!parent_) return;
  const int from = SiblingIndex();
  const int last = parent_->ChildCount() - 1;
  const int to = index < 0 ? last : std::min(index, last);
  if (from == to) return;
  const auto first = parent_->children_.begin();
  if (from < to) {
    // Of A B C D, moving 1 to 3 gives A C D B, and moving 3 to 1 gives A D B C: the siblings in
    // between shift by one and keep their order.
    std::rotate(first + from, first + from + 1, first + to + 1);
  } else {
    std::rotate(first + to, first + from, first + from + 1);
  }
  SceneGraph::Notify(*parent_, NodeChange::Children);
}

void Node::SetAsFirstSibling() { SetSiblingIndex(0); }
void Node::SetAsLastSibling() { SetSiblingIndex(-1); }

Ref<Node> Node::Find(std::string_view path) const {
  if (path.empty()) return const_cast<Node*>(this);
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  const std::string_view rest = slash == path.npos ? std::string_view() : path.substr(slash + 1);
  if (first == ".") return Find(rest);
  if (first == "..") return parent_ ? parent_->Find(rest) : nullptr;
  // Siblings may share a name, so a match whose children lack the rest of the path does not end
  // the search: "a/b" goes on to the next "a".
  for (const auto& child : children_) {
    if (child->name_ != first) continue;
    if (const Ref<Node> found = child->Find(rest)) return found;
  }
  return {};
}

// Depth first: a child's whole subtree is searched before its next sibling. An inactive child is
// skipped together with all that lies below it, and the starting node itself is not tested.
Ref<Node> Node::FindDeep(std::string_view name, bool includeInactive) const {
  for (const auto& child : children_) {
    if (!includeInactive && !child->activeSelf_) continue;
    if (child->name_ == name) return child.get();
    if (const Ref<Node> found = child->FindDeep(name, includeInactive)) return found;
  }
  return {};
}

// Begins with the root's own name, whereas `Find` starts below the node it is called on:
// "Root/Panel" is `Find("Panel")` from the root.
std::string Node::Path() const { return parent_ ? parent_->Path() + '/' + name_ : name_; }

Ref<Component> Node::Add(std::string_view typeName) {
  const TypeInfo* type = TypeInfo::Find(typeName);
  // A type that is unknown, is no component or cannot be created ends in the same error.
  Object* made = type && type->Is(Component::Reflection()) ? type->Create() : nullptr;
  if (!made) throw ArgumentError(fmt::format("there is no component \"{}\"", typeName));
  const Ref<Component> component = static_cast<Component*>(made);
  Attach(component.Get());
  return component;
}

void Node::Attach(Component* component) {
  SceneGraph::AddComponent(*this, component);
  SceneGraph::Notify(*this, NodeChange::Components);
}

Ref<Component> Node::Get(std::string_view typeName) const {
  const TypeInfo* type = TypeInfo::Find(typeName);
  for (const auto& component : components_) {
    if (type && component->Type().Is(*type)) return component.get();
  }
  return {};
}

int Node::SendMessage(std::string_view action) {
  // Most nodes have no receiver, and then no copy of the components is made.
  if (std::ranges::none_of(components_,
                           [&](const auto& component) { return component && component->Type().FindAction(action); }))
    return 0;
  int heard = 0;
  // Walks a list of references, not `components_`, because an action may add or remove components;
  // one destroyed by an earlier action is then skipped. A receiver whose action fails still counts
  // as heard.
  for (const Ref<Component>& component : GetAll<Component>()) {
    if (!component) continue;
    const ActionEntry* entry = component->Type().FindAction(action);
    if (!entry) continue;
    ++heard;
    Guard(action, [&] { entry->call(*component, {}); });
  }
  return heard;
}

// Without `all` the first match ends the search. With it, matches are gathered and the result
// stays null, which is what keeps the loop over the children going. The node's own components come
// first in every kind of search, and `ActiveBelow` does not ask whether the starting node is
// active.
void* Node::FindComponent(Caster cast, Search search, std::vector<void*>* all) const {
  for (const auto& component : components_) {
    void* found = cast(component.get());
    if (found && !all) return found;
    if (found) all->push_back(found);
  }
  if (search == Search::Self) return nullptr;
  if (search == Search::Above) return parent_ ? parent_->FindComponent(cast, search, all) : nullptr;
  for (const auto& child : children_) {
    if (search == Search::ActiveBelow && !child->activeSelf_) continue;
    if (void* found = child->FindComponent(cast, search, all)) return found;
  }
  return nullptr;
}

}  // namespace engine

#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/List.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Component;
class Node;
class Scene;

enum class NodeChange {
  Moved,     ///< Its own position, rotation or scale.
  Resized,   ///< Its rectangle: size or pivot.
  Children,  ///< One was added, removed, reordered, activated or deactivated.
  Parent,    ///< It or an ancestor has another parent.
  Active,    ///< `ActiveInHierarchy` changed.
  Layer,
  Components,  ///< One was added, removed, enabled or disabled.
};

/// Lets an engine system hear of every change to every live node: `static const NodeObserver observer(&OnChange);`
struct NodeObserver {
  explicit NodeObserver(void (*onChange)(Node&, NodeChange));
};

/// A scene object: a place in the tree, a transform, an interface rectangle, and the components that give it
/// behaviour. Its parent (or scene) owns it.
class Node final : public Object {
 public:
  /// An active node under `parent`, or at the root of the active scene.
  static Ref<Node> Create(std::string_view name = "Node", Ref<Node> parent = {});

  /// Copies this node and all below it, named "<name>(Clone)", keeping the local placement. References among the
  /// copied nodes point at the copies. Creation and enable steps have run when it returns.
  Ref<Node> Instantiate(Ref<Node> parent = {}) const;

  /// Destroys it at the end of the frame.
  void Destroy();
  /// Runs the disable and destruction steps now. The memory stays until the end of the frame.
  void DestroyNow();
  /// Makes its root survive scene changes.
  void MakePersistent();

  const std::string& Name() const { return name_; }
  void SetName(std::string_view name);
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string_view tag);
  int Layer() const { return layer_; }
  void SetLayer(int layer);

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  /// Part of a loaded template: it is in no scene, runs no steps, and is there to be copied.
  bool IsPrototype() const;
  Ref<Scene> OwningScene() const;

  // The tree

  Ref<Node> Parent() const { return parent_; }
  Ref<Node> Root();
  /// Keeps the local placement unless told to keep the one in the world. None moves it to the scene's root.
  void SetParent(Ref<Node> parent, bool keepWorldPlacement = false);
  /// True for the node itself too.
  bool IsUnder(Ref<Node> ancestor) const;
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Ref<Node> Child(int index) const;
  /// A snapshot, safe to walk while the tree changes.
  List<Ref<Node>> Children() const;
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling();
  void SetAsLastSibling();

  /// By a path of names such as "list/row/icon", active or not. "." and ".." work as in file paths.
  Ref<Node> Find(std::string_view path) const;
  /// The first descendant of that name, depth first.
  Ref<Node> FindDeep(std::string_view name, bool includeInactive = true) const;
  /// The names from the root down, joined by "/".
  std::string Path() const;

  /// For engine systems whose walk changes nothing: no copy, no checks.
  Node* RawParent() const { return parent_; }
  std::span<const std::shared_ptr<Node>> RawChildren() const { return children_; }
  std::span<const std::shared_ptr<Component>> RawComponents() const { return components_; }

  // Components. `T` may also be an interface that components implement, with `RawGet`.

  template <class T>
  Ref<T> Add() {
    T* component = new T();
    const Ref<T> added = component;
    Attach(component);
    return added;
  }
  /// By registered name; throws `ArgumentError` for an unknown one.
  Ref<Component> Add(std::string_view typeName);

  template <class T>
  T* RawGet() const {
    return static_cast<T*>(FindComponent(&Cast<T>, Search::Self));
  }
  template <class T>
  Ref<T> Get() const {
    return RawGet<T>();
  }
  Ref<Component> Get(std::string_view typeName) const;
  /// Calls the action of that name, without arguments, on each of its components whose class lists one
  /// (`ACTIONS(Virtualize)`). None needs to; one that fails is logged and the rest still hear it. Tells how many did.
  int SendMessage(std::string_view action);
  template <class T>
  Ref<T> GetOrAdd() {
    const Ref<T> found = Get<T>();
    return found ? found : Add<T>();
  }
  /// On this node or below it, depth first. Inactive descendants are skipped unless asked for.
  template <class T>
  Ref<T> GetInChildren(bool includeInactive = false) const {
    return static_cast<T*>(FindComponent(&Cast<T>, includeInactive ? Search::AllBelow : Search::ActiveBelow));
  }
  /// On this node or the nearest above it.
  template <class T>
  Ref<T> GetInParent() const {
    return static_cast<T*>(FindComponent(&Cast<T>, Search::Above));
  }
  template <class T>
  List<Ref<T>> GetAll() const {
    return Collect<T>(Search::Self);
  }
  template <class T>
  List<Ref<T>> GetAllInChildren(bool includeInactive = false) const {
    return Collect<T>(includeInactive ? Search::AllBelow : Search::ActiveBelow);
  }

  // The transform

  Vec3 LocalPosition() const;
  void SetLocalPosition(Vec3 position);
  Quat LocalRotation() const { return rotation_; }
  void SetLocalRotation(Quat rotation);
  Vec3 LocalEuler() const;
  void SetLocalEuler(Vec3 degrees);
  Vec3 LocalScale() const { return scale_; }
  void SetLocalScale(Vec3 scale);
  void SetLocalScale(float scale);

  /// In the world.
  Vec3 Position() const;
  void SetPosition(Vec3 position);
  Quat Rotation() const;
  void SetRotation(Quat rotation);
  Vec3 Euler() const;
  void SetEuler(Vec3 degrees);
  Vec3 WorldScale() const;
  Vec3 Forward() const;
  Vec3 Right() const;
  Vec3 Up() const;
  /// Turns it about its own axes.
  void Rotate(Vec3 degrees);
  void LookAt(Vec3 point, Vec3 up = {0, 1, 0});

  Mat4 LocalMatrix() const;
  const Mat4& WorldMatrix() const;
  /// Differs from an earlier answer when the world matrix may have changed since.
  uint32_t WorldVersion() const;
  Vec3 ToWorld(Vec3 localPoint) const;
  Vec3 ToLocal(Vec3 worldPoint) const;

  // The rectangle. Anchors are fractions of the parent's rectangle and the pivot one of its own; (0, 0) is lower left.

  Vec2 AnchorMin() const { return anchorMin_; }
  Vec2 AnchorMax() const { return anchorMax_; }
  void SetAnchors(Vec2 min, Vec2 max);
  Vec2 Pivot() const { return pivot_; }
  void SetPivot(Vec2 pivot);
  /// The pivot's offset from its place among the anchors.
  Vec2 AnchoredPosition() const { return {position_.x, position_.y}; }
  void SetAnchoredPosition(Vec2 position);
  /// How much larger it is than the span of its anchors.
  Vec2 SizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vec2 sizeDelta);
  /// The corners' offsets from the anchors.
  Vec2 OffsetMin() const;
  Vec2 OffsetMax() const;
  void SetOffsets(Vec2 min, Vec2 max);
  Vec2 Size() const { return size_; }
  /// These give the size asked for, whatever the anchors.
  void SetSize(Vec2 size);
  void SetWidth(float width);
  void SetHeight(float height);
  /// The size that a template or code asked for; negative on an axis that is stretched or left to layout.
  Vec2 GivenSize() const { return givenSize_; }
  /// For layout: resizes it without that counting as a given size.
  void SetLaidOutSize(Vec2 size);
  /// Relative to the pivot.
  Rect LocalRect() const { return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y}; }
  /// Lower left, upper left, upper right, lower right.
  std::array<Vec3, 4> WorldCorners() const;

  /// Nodes that are not destroyed, prototypes included.
  static int LiveCount();

  ~Node() override;

 private:
  friend class SceneGraph;

  enum class Search { Self, ActiveBelow, AllBelow, Above };
  using Caster = void* (*)(Component*);

  Node();

  template <class T>
  static void* Cast(Component* component) {
    return dynamic_cast<T*>(component);
  }
  template <class T>
  List<Ref<T>> Collect(Search search) const {
    std::vector<void*> found;
    FindComponent(&Cast<T>, search, &found);
    List<Ref<T>> components;
    for (void* component : found) components.push_back(static_cast<T*>(component));
    return components;
  }
  void* FindComponent(Caster cast, Search search, std::vector<void*>* all = nullptr) const;
  void Attach(Component* component);

  Vec2 AnchorPoint() const;
  Vec2 AnchorSpan() const;
  void GiveSize(Vec2 sizeDelta, glm::bvec2 axes);
  void Moved();
  void InvalidateWorld();
  void UpdateSize(bool pivotChanged = false);

  std::string name_;
  std::string tag_;
  Node* parent_ = nullptr;
  Scene* scene_ = nullptr;  // Set on the roots of a scene only.
  std::vector<std::shared_ptr<Node>> children_;
  std::vector<std::shared_ptr<Component>> components_;

  Vec3 position_{0};  // x and y count from the anchor point.
  Quat rotation_{1, 0, 0, 0};
  Vec3 scale_{1};
  Vec2 anchorMin_{.5f}, anchorMax_{.5f}, pivot_{.5f}, sizeDelta_{0}, size_{0}, givenSize_{-1};
  mutable Mat4 world_{1};
  mutable uint32_t worldVersion_ = 0;
  mutable bool worldStale_ = true;

  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool dying_ = false;
};

/// The table of layer names. A layer is a bit, from 0 to 31, of a camera's culling mask.
namespace Layers {
inline constexpr int kDefault = 0;
inline constexpr int kUI = 5;
/// -1 for an unknown name.
int FromName(std::string_view name);
std::string_view NameOf(int layer);
}  // namespace Layers

}  // namespace engine

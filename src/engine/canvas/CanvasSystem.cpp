/*
 * Keeps the enabled canvases in drawing order and links them to the frame loop, the renderer and
 * the pointer. Node changes mark painters dirty through Invalidate; Update then fits root canvases
 * to the screen, flushes layout, finds each entry's root, sorts, and repaints. Submit walks the
 * sorted entries forwards and Cast walks them backwards. Pictures are kept in the root canvas's
 * space, so both work through the root's node.
 */
#include "engine/canvas/CanvasSystem.h"

#include <algorithm>
#include <ranges>

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/CanvasPainter.h"
#include "engine/canvas/layout/Layout.h"
#include "engine/core/Reset.h"
#include "engine/render/Camera.h"
#include "engine/scene/FrameLoop.h"

namespace engine {
namespace {

Resettable<CanvasSystem> instance;

const FrameHook hook(Phase::Layout, &Canvas::UpdateAll);
const NodeObserver observer([](Node& node, NodeChange change) {
  // Checking first keeps a node change from creating the system when there are no canvases.
  if (instance.Exists()) instance->OnNodeChanged(node, change);
});

int Depth(const Node* node) {
  int depth = 0;
  while ((node = node->RawParent())) ++depth;
  return depth;
}

/// In a depth-first walk. Nodes of different trees are in no order.
bool ComesBefore(const Node* a, const Node* b) {
  const int depthA = Depth(a), depthB = Depth(b);
  // The deeper node climbs to the other's level. If both then meet, one was an ancestor of the
  // other, and the ancestor comes first.
  for (int i = depthA; i > depthB; --i) a = a->RawParent();
  for (int i = depthB; i > depthA; --i) b = b->RawParent();
  if (a == b) return depthA < depthB;
  // Both climb together until they are siblings, or until both are roots, whose shared null parent
  // ends the loop.
  while (a->RawParent() != b->RawParent()) {
    a = a->RawParent();
    b = b->RawParent();
  }
  return a->RawParent() && a->SiblingIndex() < b->SiblingIndex();
}

}  // namespace

Ray CanvasRay(Ref<Camera> camera, Vec2 screenPoint) {
  return camera ? camera->ScreenPointToRay(screenPoint) : Ray{Vec3(screenPoint, 0), {0, 0, 1}};
}

std::optional<Vec2> IntersectPlane(const Node& node, const Ray& ray) {
  // Solved against the x and y axes alone, so that a z scale of zero does no harm.
  const Mat4& world = node.WorldMatrix();
  // Solves x * axisX + y * axisY + t * direction = origin - pivot and drops t, so a plane behind
  // the ray's start is still met. The determinant is zero when the ray runs along the plane or an
  // axis has collapsed.
  const glm::mat3 system{Vec3(world[0]), Vec3(world[1]), ray.direction};
  if (glm::determinant(system) == 0) return std::nullopt;
  return Vec2(glm::inverse(system) * (ray.origin - Vec3(world[3])));
}

CanvasSystem::CanvasSystem() { SetDrawn(true); }
CanvasSystem& CanvasSystem::Instance() { return *instance; }
CanvasSystem* CanvasSystem::Existing() { return instance.Exists() ? &*instance : nullptr; }

void CanvasSystem::Add(Canvas& canvas) {
  entries_.push_back({&canvas, {}});
  byNode_[canvas.node.Get()] = &canvas;
  ++Canvas::Work().invalidations;
}

void CanvasSystem::Remove(Canvas& canvas) {
  // The entry is only emptied: this may run in the middle of an update.
  for (Entry& entry : entries_) {
    if (entry.canvas.Get() == &canvas) entry = {};
  }
  std::erase_if(byNode_, [&](const auto& pair) { return pair.second == &canvas; });
  ++Canvas::Work().invalidations;
}

void CanvasSystem::Invalidate(const Node& node) {
  // A node that has just been hidden changes no picture by itself, but it changes what the interface covers.
  const bool active = node.ActiveInHierarchy();
  for (const Node* at = &node; at; at = at->RawParent()) {
    const auto found = byNode_.find(at);
    if (found == byNode_.end()) continue;
    ++Canvas::Work().invalidations;
    if (!active) return;
    found->second->painter_->Invalidate();
    // Canvases further up hold this node in their pictures only as long as no canvas on the way
    // overrides sorting.
    if (found->second->overrideSorting_) return;
  }
}

void CanvasSystem::OnNodeChanged(const Node& node, NodeChange change) {
  if (change == NodeChange::Layer) return;
  // A root canvas's picture does not depend on where it is, and it may follow a camera every frame.
  if (change == NodeChange::Moved) {
    const auto found = byNode_.find(&node);
    if (found != byNode_.end() && !found->second->Above()) return;
  }
  Invalidate(node);
}

bool CanvasSystem::DrawnBefore(const Entry& a, const Entry& b) {
  // Entries that another canvas draws have no root and gather at the end.
  if (!a.root || !b.root) return a.root && !b.root;
  const auto key = [](const Entry& entry) {
    return std::pair(entry.canvas->sortingLayer, entry.canvas->sortingOrder_);
  };
  if (key(a) != key(b)) return key(a) < key(b);
  // Equal keys under different roots compare as equal, so the stable sort leaves those canvases in
  // their present order.
  return a.root == b.root && ComesBefore(a.canvas->node.Get(), b.canvas->node.Get());
}

void CanvasSystem::Paint(const Entry& entry) {
  Node& top = *entry.canvas->node;
  CanvasPainter::Inherited inherited;
  // Starts from the canvas's parent for groups and visibility, since Visit handles a group on the
  // canvas's own node. The root's matrix is left out, so a root canvas inherits the identity.
  for (const Node* at = &top; at != entry.root->node.Get();) {
    inherited.toRoot = at->LocalMatrix() * inherited.toRoot;
    at = at->RawParent();
    if (!at) return;  // moved out during this update
    if (const Canvas* canvas = at->RawGet<Canvas>()) inherited.visible &= canvas->Enabled();
    if (const CanvasGroup* group = at->RawGet<CanvasGroup>(); group && group->Enabled()) {
      inherited.alpha *= group->Alpha();
      inherited.hittable &= group->BlocksRaycasts();
    }
  }
  entry.canvas->painter_->Update(top, inherited);
}

void CanvasSystem::Update() {
  // A call from within an update, such as from layout, returns at once.
  if (std::exchange(updating_, true)) return;
  Guard("updating canvases", [this] {
    // Indexed, with the canvas copied out, because canvases may be added during the loop and move
    // the entries in memory.
    for (size_t i = 0; i < entries_.size(); ++i) {
      const Ref<Canvas> canvas = entries_[i].canvas;
      if (!canvas) continue;
      canvas->painter_->CheckAssets();
      if (!canvas->Above()) canvas->FitToScreen();
    }
    // Comes after the roots have their screen size and before painting, which reads the resulting
    // rectangles.
    Layout::Flush();

    std::erase_if(entries_, [](const Entry& entry) { return !entry.canvas; });
    for (Entry& entry : entries_) {
      const Ref<Canvas> root = entry.canvas->RootCanvas();
      // Without a root, the entry is neither painted, submitted nor cast by itself: the canvas
      // above includes it.
      entry.root = entry.canvas->overrideSorting_ || root == entry.canvas ? root : nullptr;
    }
    // An insertion sort: stable, allocates nothing, and the order seldom changes.
    for (size_t i = 1; i < entries_.size(); ++i) {
      for (size_t j = i; j > 0 && DrawnBefore(entries_[j], entries_[j - 1]); --j)
        std::swap(entries_[j], entries_[j - 1]);
    }
    for (size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i].root) Paint(entries_[i]);
    }
  });
  updating_ = false;
}

void CanvasSystem::Submit(DrawList& list) {
  for (const auto& [canvas, root] : entries_) {
    if (!root || canvas->painter_->BatchCount() == 0) continue;
    // A world canvas goes to any list that sees its layer. Others go only to the list of their own
    // camera, which for an overlay is the list without one.
    const bool seen =
        root->mode_ == CanvasMode::World ? list.Sees(root->node->Layer()) : list.ForCamera() == root->GetCamera().Get();
    if (!seen) continue;
    // Layer and order are the canvas's own, while position and matrix are the root's, because the
    // triangles are in root space.
    list.Begin({.layer = canvas->sortingLayer, .order = canvas->sortingOrder_, .position = root->node->Position()});
    canvas->painter_->Submit(list, root->node->WorldMatrix());
  }
}

void CanvasSystem::Cast(Vec2 screenPoint, List<PointerHit>& hits) {
  // Hits are tested against the current layout, not that of the last drawn frame.
  Update();
  for (const auto& [canvas, root] : entries_ | std::views::reverse) {
    if (!root || !canvas->TakesPointer()) continue;
    const Ref<Camera> camera = root->GetCamera();
    // A stopped camera rules its canvas out, and so does a missing one in the world. An overlay
    // needs none.
    if (camera ? !camera->IsRunning() : root->mode_ == CanvasMode::World) continue;
    const Ray ray = CanvasRay(camera, screenPoint);
    const std::optional<Vec2> point = IntersectPlane(*root->node, ray);
    if (!point) continue;
    const Vec3 world = root->node->ToWorld(Vec3(*point, 0));
    const float distance = camera ? glm::dot(world - ray.origin, ray.direction) : 0;
    // The plane was met behind the camera.
    if (distance < 0) continue;
    canvas->painter_->Cast(*point,
                           {.caster = canvas,
                            .camera = camera,
                            .isInterface = true,
                            .distance = distance,
                            .worldPosition = world,
                            .worldNormal = -root->node->Forward(),
                            .screenPosition = screenPoint,
                            .sortingLayer = canvas->sortingLayer,
                            .sortingOrder = canvas->sortingOrder_},
                           hits);
  }
}

}  // namespace engine

/*
 * Collects nodes whose layout is stale and arranges them from the outside in. `MarkDirty` queues a
 * node; `Flush` climbs from each to its root, the nearest node that no group places, and arranges
 * each root once per round, until arranging marks nothing more. `LayoutChild` is a snapshot of
 * what a node's components ask for, and `Apply` writes a group's decision back and goes on into
 * nested groups. Nodes, observer and passes share the queue, the epoch and the `driven` marker.
 */
#include "engine/canvas/layout/Layout.h"

#include <algorithm>

#include "engine/canvas/layout/LayoutChild.h"
#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/core/Log.h"
#include "engine/scene/Reflect.h"

namespace engine {

COMPONENT(LayoutHint, Component,
          FIELDS(grow_, minWidth_, minHeight_, maxWidth_, maxHeight_, alignSelf_, ignoreLayout_));
COMPONENT(ContentFitter, Component, FIELDS(fitWidth, fitHeight));
static const ImpliedComponent impliedHint("LayoutHint", {"grow", "minWidth", "minHeight", "maxWidth", "maxHeight",
                                                         "alignSelf", "ignoreLayout"});
static const ImpliedComponent impliedFitter("ContentFitter", {"fitWidth", "fitHeight"});

namespace {

// Each round settles one more level of anchored nodes inside layouts. More means that two sizes chase each other.
constexpr int kMaxRounds = 32;

struct Root {
  int depth;
  Ref<Node> node;
};

std::vector<Ref<Node>> dirty;
std::vector<Root> roots;
uint64_t epoch = 1;
const Node* driven = nullptr;  // being sized by layout, which must not make it dirty again
bool flushing = false;

const NodeObserver observer([](Node& node, NodeChange change) {
  const bool matters = change == NodeChange::Children || change == NodeChange::Components ||
                       (change == NodeChange::Resized && &node != driven);
  if (matters) Layout::MarkDirty(&node);
});

bool IsPlacedByParent(const Node& node) {
  const LayoutGroup* group = node.RawParent() ? node.RawParent()->RawGet<LayoutGroup>() : nullptr;
  if (!group || !group->Enabled()) return false;
  const LayoutHint* hint = node.RawGet<LayoutHint>();
  // A disabled hint counts as none. A node that ignores layout becomes a root of its own.
  return !hint || !hint->Enabled() || !hint->IgnoreLayout();
}

Root RootOf(Node& node) {
  Node* root = &node;
  while (IsPlacedByParent(*root)) root = root->RawParent();
  int depth = 0;
  for (const Node* at = root; at; at = at->RawParent()) ++depth;
  return {depth, root};
}

void Resize(Node& node, Vec2 size) {
  // The former value is restored, not null, so that a nested resize leaves the outer node exempt.
  const Node* outer = std::exchange(driven, &node);
  node.SetLaidOutSize(size);
  driven = outer;
}

/// For a node that no group places: it sizes itself.
void ArrangeRoot(Node& node) {
  const LayoutChild self(node);
  if (!self.content) return;
  const auto hugs = [&](int axis) {
    // An axis follows its content when a fitter asks for it, or when no size is given and the
    // anchors coincide. Any other axis keeps the size that the node has.
    return self.fitted[axis] || (self.given[axis] < 0 && node.AnchorMin()[axis] == node.AnchorMax()[axis]);
  };
  Vec2 size = node.Size();
  // Width comes first, since the height of wrapped content depends on it.
  if (hugs(0)) size.x = self.PreferredWidth();
  if (hugs(1)) size.y = self.PreferredHeight(size.x);
  if (size != node.Size()) Resize(node, size);
  // Needed even when the size stayed the same, because the children may have changed.
  if (self.group) self.group->Arrange();
}

void ArrangeRootsBelow(Node& node) {
  for (const Ref<Node>& child : node.Children()) {
    if (!child || !child->ActiveSelf()) continue;
    if (!IsPlacedByParent(*child)) ArrangeRoot(*child);
    // Goes on through children that a group places as well, since roots may lie deeper down.
    ArrangeRootsBelow(*child);
  }
}

}  // namespace

LayoutChild::LayoutChild(Node& of) : node(&of), given(of.GivenSize()) {
  for (const auto& component : of.RawComponents()) {
    if (!component->Enabled()) continue;
    if (auto* measurable = dynamic_cast<Measurable*>(component.get())) {
      // A group outranks other measurable components, such as an image behind its children,
      // wherever it stands in the list. Without a group, the first enabled measurable is the
      // content.
      if (!group) group = dynamic_cast<LayoutGroup*>(component.get());
      if (group || !content) content = group ? group : measurable;
    } else if (const auto* hint = dynamic_cast<LayoutHint*>(component.get())) {
      min = hint->MinSize();
      max = hint->MaxSize();
      grow = hint->Grow();
      align = hint->AlignSelf();
      ignored = hint->IgnoreLayout();
    } else if (const auto* fitter = dynamic_cast<ContentFitter*>(component.get())) {
      fitted = {fitter->fitWidth, fitter->fitHeight};
    }
  }
  for (int axis : {0, 1}) {
    // -1 stands for no given size, so a fitted axis is measured from the content. Without content
    // the given size stays.
    if (fitted[axis] && content) given[axis] = -1;
  }
}

bool LayoutChild::IsFixed(int axis) const {
  return given[axis] >= 0 || fitted[axis] || (content && content->IsRigid());
}

float LayoutChild::Limit(int axis, float length) const {
  // The minimum is applied last and wins a conflict: a length of 40 with minimum 50 and maximum 30
  // gives 50.
  return std::max({0.f, min[axis], std::min(length, max[axis])});
}

float LayoutChild::PreferredWidth() const {
  // With neither a given size nor content, the negative length is raised to the minimum, or to 0.
  return Limit(0, given.x < 0 && content ? content->PreferredWidth() : given.x);
}

float LayoutChild::PreferredHeight(float width) const {
  return Limit(1, given.y < 0 && content ? content->PreferredHeightFor(width) : given.y);
}

void LayoutHint::SetGrow(float grow) {
  if (std::exchange(grow_, grow) != grow) OnFieldsChanged();
}

void LayoutHint::SetMinSize(Vec2 size) {
  minWidth_ = size.x;
  minHeight_ = size.y;
  OnFieldsChanged();
}

void LayoutHint::SetMaxSize(Vec2 size) {
  maxWidth_ = size.x;
  maxHeight_ = size.y;
  OnFieldsChanged();
}

void LayoutHint::SetIgnoreLayout(bool ignore) {
  if (std::exchange(ignoreLayout_, ignore) != ignore) OnFieldsChanged();
}

void LayoutHint::OnFieldsChanged() {
  Layout::MarkDirty(node);
  // The parent has to be marked too: a node that has just begun to ignore layout is its own root,
  // and its former group would otherwise leave the gap open.
  Layout::MarkDirty(node->Parent());
}

void ContentFitter::SetDirty() { Layout::MarkDirty(node); }

namespace Layout {

uint64_t Epoch() { return epoch; }

void MarkDirty(Ref<Node> node) {
  // Comes before the checks, so a change to a hidden or null node still moves the epoch though
  // nothing is queued.
  ++epoch;
  // Comparing with the last entry cheaply drops runs of the same node; `Flush` removes the other
  // duplicates.
  if (node && node->ActiveInHierarchy() && (dirty.empty() || dirty.back() != node)) dirty.push_back(node);
}

void Flush() {
  // A nested call returns at once, as the outer one is walking `roots` and will pick up new marks
  // in its next round.
  if (dirty.empty() || std::exchange(flushing, true)) return;
  for (int round = 0; !dirty.empty(); ++round) {
    roots.clear();
    for (const Ref<Node>& node : dirty) {
      // A node may have been destroyed or hidden since it was marked.
      if (node && node->ActiveInHierarchy()) roots.push_back(RootOf(*node));
    }
    // Emptied before anything is arranged, so that marks made while arranging wait for the next
    // round.
    dirty.clear();
    // The queue is already empty here, so after giving up the nodes keep their latest sizes until
    // something is marked again.
    if (round == kMaxRounds && !roots.empty()) {
      Log::Error("The layout of {} does not settle", roots.front().node->Path());
      break;
    }
    // Shallow roots go first, so that outer sizes are settled before what lies inside them. The
    // pointer as second key brings equal nodes together, which `unique` needs.
    std::ranges::sort(roots, {}, [](const Root& root) { return std::pair(root.depth, root.node.Get()); });
    roots.erase(std::ranges::unique(roots, {}, &Root::node).begin(), roots.end());
    for (const Root& root : roots) {
      // An earlier root may have destroyed this one. An exception that escaped from here would
      // leave `flushing` set and block later flushes.
      if (root.node) Guard("layout", [&] { ArrangeRoot(*root.node); });
    }
  }
  flushing = false;
}

void RebuildNow(Ref<Node> node) {
  ++epoch;
  Flush();
  // Done even if nothing was queued, since changes to hidden nodes do not reach the queue. `node`
  // must not be null.
  ArrangeRoot(*RootOf(*node).node);
  if (!node->ActiveInHierarchy()) ArrangeRoot(*node);  // its group skips it while it is hidden
  ArrangeRootsBelow(*node);
}

void Apply(const LayoutChild& child) {
  constexpr Vec2 kUpperLeft{0, 1};
  Node& node = *child.node;
  // Covers the anchors as well as the size, since changing either may resize the node.
  const Node* outer = std::exchange(driven, &node);
  if (node.AnchorMin() != kUpperLeft || node.AnchorMax() != kUpperLeft) node.SetAnchors(kUpperLeft, kUpperLeft);
  if (node.Size() != child.size) node.SetLaidOutSize(child.size);
  driven = outer;
  // Offsets run down from the upper left corner, positions run up and refer to the pivot. Offset
  // (10, 20) with size (100, 40) and a centred pivot gives (60, -40).
  const Vec2 position = Vec2(child.offset.x, -child.offset.y) + (node.Pivot() - kUpperLeft) * child.size;
  if (node.AnchoredPosition() != position) node.SetAnchoredPosition(position);
  // Comes last, because a nested group divides up the size that was just set.
  if (child.group) child.group->Arrange();
}

// These measure afresh, since changes to hidden nodes are not reported.

float PreferredWidth(Ref<Node> node) {
  ++epoch;
  return LayoutChild(*node).PreferredWidth();
}

float PreferredHeight(Ref<Node> node, float width) {
  ++epoch;
  return LayoutChild(*node).PreferredHeight(width);
}

float PreferredHeight(Ref<Node> node) {
  // Brings the node's width up to date before it is used for measuring.
  Flush();
  return PreferredHeight(node, node->Size().x);
}

}  // namespace Layout
}  // namespace engine

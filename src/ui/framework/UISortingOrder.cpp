/*
 * Sorts a node's canvas or its renderers at an offset from the order of a target. One component
 * falls back on the window that holds it and sorts again whenever that window's order changes. The
 * other computes its order when enabled or called, and does not follow later changes.
 */
#include "ui/framework/UISortingOrder.h"

#include "engine/canvas/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Reflect.h"
#include "ui/framework/WindowBase.h"

namespace game {
namespace {

void SortRenderers(const Node& root, int order) {
  for (const Ref<Renderer>& renderer : root.GetAllInChildren<Renderer>()) renderer->sortingOrder = order;
}

Ref<WindowBase> WindowOn(Ref<Node> node) { return node ? node->Get<WindowBase>() : nullptr; }

}  // namespace

COMPONENT(UISortingOrder, Component, FIELDS(order, isUI), OPTIONAL(Target), ACTIONS(SetOrder));

void UISortingOrder::SetOrder() {
  // A renderer on the target overrides its canvas. With neither, or without a target, the last
  // parent order stays in use.
  if (Target) {
    if (const auto canvas = Target->Get<Canvas>()) parentOrder = canvas->SortingOrder();
    if (const auto renderer = Target->Get<Renderer>()) parentOrder = renderer->sortingOrder;
  }
  if (!isUI) return SortRenderers(*node, parentOrder + order);
  const Ref<Canvas> canvas = node->GetOrAdd<Canvas>();
  node->GetOrAdd<CanvasRaycaster>();
  canvas->SetOverrideSorting(true);
  // A target at 20 with an offset of 5 puts this canvas at 25.
  canvas->SetSortingOrder(parentOrder + order);
}

void UISortingOrder::GetOrder() const {
  for (const Ref<Renderer>& renderer : node->GetAllInChildren<Renderer>()) Log::Info("{}", renderer->sortingOrder);
}

// The arguments can be ignored: UIManager sets the window's canvas order before it announces the
// value, so SetOrder reads the new one.
void UISortingOrder::OnTargetLayerChange(int, int) { SetOrder(); }

void UISortingOrder::OnEnable() {
  // Without a target it sorts above the window that holds it, as a drop-down's list must.
  for (Ref<Node> above = node->Parent(); !Target && above; above = above->Parent()) {
    // Setting the target ends the loop, so the nearest window above wins, and it is kept for later
    // enables.
    if (WindowOn(above)) Target = above;
  }
  if (const auto window = WindowOn(Target))
    window->Order.OnValueChanged.Add(this, &UISortingOrder::OnTargetLayerChange);
  SetOrder();
}

void UISortingOrder::OnFirstFrame() { SetOrder(); }

void UISortingOrder::OnDisable() {
  if (const auto window = WindowOn(Target)) window->Order.OnValueChanged.RemoveAll(this);
}

COMPONENT(SortOrder, Component, FIELDS(target, isUI, sortOffsetIndex), ACTIONS(Set));

void SortOrder::Set() { SetSortOrder(); }

void SortOrder::SetSortOrder() {
  const Ref<Canvas> base = target->Get<Canvas>();
  const int order = (base ? base->SortingOrder() : 0) + sortOffsetIndex;
  if (!isUI) return SortRenderers(*node, order);
  // Only canvases on the node itself change; none is added, unlike in UISortingOrder.
  for (const Ref<Canvas>& canvas : node->GetAll<Canvas>()) canvas->SetSortingOrder(order);
}

void SortOrder::OnEnable() { SetSortOrder(); }

}  // namespace game

/*
 * Turns each frame's touches and mouse into calls on the handlers of scene nodes. RunFrame takes
 * the input, follows every touch through hit test, hover, press, drag and release, then follows
 * the mouse, drives the colliders and hands out typing. The nodes found at the press are
 * remembered on the pointer, so the rest of the gesture goes to them wherever the pointer moves.
 * The order matters: the colliders need the hits stored while the touches were followed, and
 * typing must go to the node that a press has just selected.
 */
#include "engine/input/Pointers.h"

#include <algorithm>
#include <tuple>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/widgets/PressHold.h"
#include "engine/core/Reset.h"
#include "engine/input/Collider.h"
#include "engine/input/Focus.h"
#include "engine/input/Handlers.h"
#include "engine/input/SceneRaycaster.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Time.h"

namespace engine::Pointers {
namespace {

constexpr float kDragThreshold = 10;  // at the design height
constexpr double kDoubleClickSeconds = .3;

// Made on the first use of its id and kept after the finger lifts, so `down`, not its presence in
// the list, tells whether a gesture is under way.
struct Pointer {
  PointerEvent event;
  std::vector<Ref<Node>> hovered;  // from the node that is hit upwards
  Ref<Node> clickTarget;
  bool down = false;
};

struct State {
  ~State() { Input::Reset(); }

  std::vector<Pointer> pointers;
  List<PointerHit> hits;  // kept, so that a hovering mouse allocates nothing
  Ref<Node> lastPressed, pressedCollider;
  double lastPressTime = 0;
  int clickCount = 0;
  bool enabled = true;
};
Resettable<State> state;
// Outside the state: whoever watches presses watches across a new boot of the client.
PressWatch pressWatch;

/// Calls `use` with the handler's method for that action.
template <class Use>
auto WithMethod(PointerAction action, Use use) {
  // The type of the method pointer also carries the handler class, which Send and FindHandler
  // deduce from it. All branches share one deduced return type, so `use` must return the same type
  // for every handler class.
  switch (action) {
    case PointerAction::Down: return use(&PressHandler::OnPointerDown);
    case PointerAction::Up: return use(&PressHandler::OnPointerUp);
    case PointerAction::Click: return use(&ClickHandler::OnPointerClick);
    case PointerAction::Enter: return use(&HoverHandler::OnPointerEnter);
    case PointerAction::Exit: return use(&HoverHandler::OnPointerExit);
    case PointerAction::DragPossible: return use(&DragHandler::OnDragPossible);
    case PointerAction::BeginDrag: return use(&DragHandler::OnBeginDrag);
    case PointerAction::Drag: return use(&DragHandler::OnDrag);
    case PointerAction::EndDrag: return use(&DragHandler::OnEndDrag);
    case PointerAction::Drop: return use(&DropHandler::OnDrop);
    case PointerAction::Wheel: return use(&WheelHandler::OnWheel);
  }
  throw ArgumentError("no such pointer action");
}

// Compares keys in which the smaller is nearer the viewer. Depth, layer and order are negated
// because their higher values come first, and a hit without a camera gets -INFINITY, ahead of any
// camera of finite depth. With equal camera depth and layer, orders 3 and 1 become -3 and -1, so
// order 3 wins even at a greater distance.
bool IsInFrontOf(const PointerHit& a, const PointerHit& b) {
  const auto key = [](const PointerHit& hit) {
    return std::tuple(hit.camera ? -hit.camera->depth : -INFINITY, -hit.sortingLayer, -hit.sortingOrder, hit.distance,
                      hit.index);
  };
  return key(a) < key(b);
}

void Collect(Vec2 screenPoint, List<PointerHit>& hits) {
  hits.clear();
  Canvas::CastAll(screenPoint, hits);
  SceneRaycaster::CastAll(screenPoint, hits);
}

// The reference holds only until another pointer is added, since the vector may then move its
// elements.
Pointer& PointerOf(int id) {
  for (Pointer& pointer : state->pointers) {
    if (pointer.event.pointerId == id) return pointer;
  }
  Pointer& added = state->pointers.emplace_back();
  added.event.pointerId = id;
  return added;
}

void Hover(Pointer& pointer, Ref<Node> over) {
  std::vector<Ref<Node>>& hovered = pointer.hovered;
  if (over ? !hovered.empty() && hovered.front() == over : hovered.empty()) return;
  std::vector<Ref<Node>> now;
  for (Ref<Node> at = over; at; at = at->Parent()) now.push_back(at);
  // The new chain is stored before any handler runs. Only the difference is told: going from one
  // button to another in the same panel, the first hears Exit and the second Enter, while the
  // panel, being in both chains, hears nothing.
  const std::vector<Ref<Node>> before = std::exchange(hovered, now);
  for (const Ref<Node>& node : before) {
    if (!std::ranges::count(now, node)) Send(node, PointerAction::Exit, pointer.event);
  }
  for (const Ref<Node>& node : now) {
    if (!std::ranges::count(before, node)) Send(node, PointerAction::Enter, pointer.event);
  }
}

void MoveTo(Pointer& pointer, Vec2 position, Vec2 delta) {
  pointer.event.position = position;
  pointer.event.delta = delta;
  pointer.event.hit = Raycast(position);
  Hover(pointer, pointer.event.hit.node);
}

void Press(Pointer& pointer) {
  PointerEvent& event = pointer.event;
  // Whatever a closing window has just uncovered under the finger of a double tap (a slider, a list, a button) lands
  // nothing: the second tap was meant for the window that went.
  const bool uncovered = event.hit.isInterface && !PressHold::WhyUncovered(event.position, event.time).empty();
  const Ref<Node> over = uncovered ? Ref<Node>() : event.hit.node;
  pointer.down = true;
  // Click, press and drag are each searched for separately, so they can end up on different nodes,
  // such as a button for the click and the list around it for the drag.
  pointer.clickTarget = FindAbove<ClickHandler>(over);
  event.pressPosition = event.position;
  event.pressHit = event.hit;
  event.canClick = true;
  event.pressed = FindAbove<PressHandler>(over);
  event.dragged = FindAbove<DragHandler>(over);

  const Ref<Node> target = event.pressed ? event.pressed : pointer.clickTarget;
  // Each gap is measured from the press before. Presses on one node at 0, .2 and .4 seconds count
  // 1, 2 and 3; another at .8 counts 1 again.
  const bool again =
      target && target == state->lastPressed && Time::RealNow() - state->lastPressTime < kDoubleClickSeconds;
  event.clickCount = state->clickCount = again ? state->clickCount + 1 : 1;
  state->lastPressed = target;
  state->lastPressTime = Time::RealNow();

  if (pressWatch) pressWatch(event.position, over);
  // Where the press landed on nothing that takes focus, this clears the selection.
  Focus::SelectAbove(over);
  Send(event.pressed, PointerAction::Down, event);
  Send(event.dragged, PointerAction::DragPossible, event);
}

void BeginDrag(Pointer& pointer) {
  PointerEvent& event = pointer.event;
  const auto accepts = [&](DragHandler& handler) { return handler.AcceptsDrag(event); };
  // The search starts at the node found at the press; if no handler accepts, that node keeps the
  // drag.
  if (const Ref<Node> taker = FindAbove<DragHandler>(event.dragged, accepts)) event.dragged = taker;
  event.dragging = true;
  // A button in a list gives way to the list; a node that handles both hears both.
  if (pointer.clickTarget != event.dragged) event.canClick = false;
  // `pressed` is emptied before Up is sent, so Release finds no node there and the handler does
  // not hear a second Up.
  if (event.pressed != event.dragged) Send(std::exchange(event.pressed, nullptr), PointerAction::Up, event);
  Send(event.dragged, PointerAction::BeginDrag, event);
}

void Drag(Pointer& pointer) {
  PointerEvent& event = pointer.event;
  if (!event.dragged || event.delta == Vec2(0)) return;
  if (!event.dragging) {
    const DragHandler* handler = event.dragged->RawGet<DragHandler>();
    // The distance is taken from the press position, not from the last frame, so a slow movement
    // still adds up to the threshold. At a threshold of 0 the first movement begins the drag.
    const float threshold = handler && handler->UsesDragThreshold() ? DragThreshold() : 0;
    if (glm::distance(event.position, event.pressPosition) < threshold) return;
    BeginDrag(pointer);
  }
  Send(event.dragged, PointerAction::Drag, event);
}

// A node counts as within itself; with no node or no ancestor the answer is false.
bool IsWithin(Ref<Node> node, Ref<Node> ancestor) {
  for (const Node* at = node.Get(); at; at = at->RawParent()) {
    if (at == ancestor.Get()) return true;
  }
  return false;
}

void Release(Pointer& pointer, bool canceled) {
  // Makes the release happen once per press, since RunFrame calls this every frame while pointers
  // are disabled.
  if (!std::exchange(pointer.down, false)) return;
  PointerEvent& event = pointer.event;
  // Looked up before Up is sent, because that handler may change the nodes.
  const bool overTarget = pointer.clickTarget && FindAbove<ClickHandler>(event.hit.node) == pointer.clickTarget;
  Send(event.pressed, PointerAction::Up, event);
  // The scene behind the windows has no press hold of its own: a quick second tap where a button that went was pressed
  // lands on nothing, as it would on a control that came there.
  const bool sceneWaits = !event.hit.isInterface && !PressHold::WhyRefusedBeneath(event.position, event.time).empty();
  // `canClick` is read after Up, so an OnPointerUp handler can still prevent the click.
  if (!canceled && event.canClick && overTarget && !sceneWaits) Send(pointer.clickTarget, PointerAction::Click, event);
  if (event.dragging) {
    // Letting go over the dragged node itself, or over a part of it, drops it nowhere.
    if (!canceled && !IsWithin(event.hit.node, event.dragged)) Bubble(event.hit.node, PointerAction::Drop, event);
    // Sent after the drop and also when canceled, so that a drag which began is also ended.
    Send(event.dragged, PointerAction::EndDrag, event);
  }
  event.pressed = event.dragged = nullptr;
  event.dragging = event.canClick = false;
}

void Follow(const Touch& touch) {
  Pointer& pointer = PointerOf(touch.fingerId);
  // Set before anything else, as Press and Release pass this time to the press hold checks.
  pointer.event.time = touch.time;
  MoveTo(pointer, touch.position, touch.delta);
  if (touch.phase == TouchPhase::Began) Press(pointer);
  // Runs on the lifting frame too, before the release, so the last stretch of movement still
  // counts as dragging.
  if (pointer.down) Drag(pointer);
  if (touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled) return;
  Release(pointer, touch.phase == TouchPhase::Canceled);
  // A lifted finger is no longer over anything, while the mouse goes on hovering.
  if (touch.fingerId != kMousePointer) Hover(pointer, nullptr);
}

void FollowMouse() {
  Pointer& mouse = PointerOf(kMousePointer);
  if (!Input::HasMouse()) return Hover(mouse, nullptr);
  // With the left button down the mouse is among the touches and Follow has already moved it. This
  // handles the other case, where the delta comes from the position last followed.
  if (!std::ranges::count(Input::Touches(), kMousePointer, &Touch::fingerId)) {
    MoveTo(mouse, Input::MousePosition(), Input::MousePosition() - mouse.event.position);
  }
  mouse.event.wheel = Input::Wheel();
  if (mouse.event.wheel != Vec2(0)) Bubble(mouse.event.hit.node, PointerAction::Wheel, mouse.event);
}

Ref<Node> ColliderAt(Vec2 screenPoint) {
  const std::span<const Ref<Camera>> cameras = Camera::All();
  // Cameras are tried from the end of the list backwards, and the first whose ray hits decides,
  // even if another camera has a closer hit.
  for (auto it = cameras.rbegin(); it != cameras.rend(); ++it) {
    const Camera& camera = **it;
    if (camera.targetTexture) continue;
    const Ray ray = camera.ScreenPointToRay(screenPoint);
    if (const auto hit = Colliders::Raycast(ray, camera.farClip - camera.nearClip, camera.cullingMask))
      return hit->node;
  }
  return {};
}

void DriveColliders(bool pressedInterface) {
  Ref<Node>& pressed = state->pressedCollider;
  const auto tell = [&](void (ColliderHandler::*method)()) {
    TellHandlers<ColliderHandler>(pressed, [method](ColliderHandler& handler) { (handler.*method)(); });
  };
  if (Input::WasPressed(MouseButton::Left)) {
    // The node chosen here gets the rest of the gesture, wherever the pointer goes. When it is
    // none, `tell` reaches nobody.
    pressed = pressedInterface ? nullptr : ColliderAt(Input::MousePosition());
    tell(&ColliderHandler::OnColliderPress);
  } else if (Input::IsHeld(MouseButton::Left)) {
    tell(&ColliderHandler::OnColliderDrag);
  } else if (pressed) {
    // A cancel also lets the button go but leaves no Ended touch, so the collider then hears a
    // release without a tap.
    const bool lifted = std::ranges::count(Input::Touches(), TouchPhase::Ended, &Touch::phase);
    const auto lift = std::ranges::find(Input::Touches(), TouchPhase::Ended, &Touch::phase);
    const std::optional<double> liftedAt = lift == Input::Touches().end() ? std::nullopt : std::optional(lift->time);
    const bool lands = PressHold::WhyRefusedBeneath(Input::MousePosition(), liftedAt).empty();
    if (lifted && lands && ColliderAt(Input::MousePosition()) == pressed) tell(&ColliderHandler::OnColliderTap);
    tell(&ColliderHandler::OnColliderRelease);
    pressed = nullptr;
  }
}

void RunFrame() {
  Input::BeginFrame();
  // Input is taken even while disabled, so events do not pile up. Gestures under way end as
  // canceled: Up and EndDrag are sent, Click and Drop are not.
  if (!state->enabled) {
    for (Pointer& pointer : state->pointers) {
      Release(pointer, true);
      Hover(pointer, nullptr);
    }
    return;
  }
  for (const Touch& touch : Input::Touches()) Follow(touch);
  FollowMouse();
  DriveColliders(IsOverInterface());
  Focus::DeliverTyping();
}

const FrameHook hook(Phase::Input, &RunFrame);

}  // namespace

void WatchPresses(PressWatch watch) { pressWatch = std::move(watch); }

List<PointerHit> RaycastAll(Vec2 screenPoint) {
  List<PointerHit> hits;
  Collect(screenPoint, hits);
  std::sort(hits.begin(), hits.end(), IsInFrontOf);
  return hits;
}

PointerHit Raycast(Vec2 screenPoint) {
  List<PointerHit>& hits = state->hits;
  Collect(screenPoint, hits);
  // Only the front hit is needed, so the list is searched, not sorted. The hit is returned as a
  // copy because the next call refills the list.
  return hits.empty() ? PointerHit{} : *std::min_element(hits.begin(), hits.end(), IsInFrontOf);
}

// Answered from the hit at the start of the frame: a tap that has just closed a window was still a tap on it.
bool IsOverInterface(int pointerId) {
  if (pointerId == kMousePointer && !Input::HasMouse()) {
    if (Input::TouchCount() == 0) return false;
    pointerId = Input::GetTouch(0).fingerId;
  }
  // A Pointer keeps its last hit after its finger has gone, so an id without a touch must not
  // reach the search below. Id 0 then stands for the mouse, if there is one.
  if (pointerId != kMousePointer && !std::ranges::count(Input::Touches(), pointerId, &Touch::fingerId)) {
    return pointerId == 0 && Input::HasMouse() && IsOverInterface(kMousePointer);
  }
  return std::ranges::any_of(state->pointers, [pointerId](const Pointer& pointer) {
    return pointer.event.pointerId == pointerId && pointer.event.hit.isInterface;
  });
}

bool Send(Ref<Node> node, PointerAction action, PointerEvent& event) {
  return WithMethod(action, [&]<class Handler>(void (Handler::*method)(PointerEvent&)) {
    return TellHandlers<Handler>(node, [&](Handler& handler) { (handler.*method)(event); });
  });
}

Ref<Node> FindHandler(Ref<Node> node, PointerAction action) {
  return WithMethod(action, [&]<class Handler>(void (Handler::*)(PointerEvent&)) { return FindAbove<Handler>(node); });
}

Ref<Node> Bubble(Ref<Node> node, PointerAction action, PointerEvent& event) {
  const Ref<Node> handler = FindHandler(node, action);
  Send(handler, action, event);
  return handler;
}

void CancelClicksWithin(Ref<Node> node) {
  if (!node) return;
  for (Pointer& pointer : state->pointers) {
    // Both are checked because the press may have landed inside `node` while the click target lies
    // above it. The rest of the gesture goes on; only the click is lost.
    if (pointer.down && (IsWithin(pointer.clickTarget, node) || IsWithin(pointer.event.pressHit.node, node))) {
      pointer.event.canClick = false;
    }
  }
}

// Grows with the screen's height but does not shrink below the base: 20 at twice the design
// height, still 10 at half of it.
float DragThreshold() { return kDragThreshold * std::max(1.f, Screen::Size().y / kDesignSize.y); }
void SetEnabled(bool enabled) { state->enabled = enabled; }
bool IsEnabled() { return state->enabled; }

}  // namespace engine::Pointers

/*
 * Turns gestures into input events and runs frames until the queue has taken them. `AimAt` looks
 * for a point where a press comes to the target and names the obstacle otherwise; `Reach` then
 * tries scrolling, panning and waiting, and throws if an obstacle remains. A spot that is a plain
 * point skips those checks, which lets a gesture aim once and then press exactly there. Obstacles
 * are plain strings whose opening words steer later steps, so their wording is part of the logic.
 */
#include "support/ScreenTest.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/PressHold.h"
#include "engine/canvas/widgets/ScrollRect.h"
#include "engine/canvas/widgets/Selectable.h"
#include "engine/input/Collider.h"
#include "engine/input/Pointers.h"
#include "engine/input/PressReach.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Time.h"

namespace test {

using namespace engine;

namespace {

using Kind = InputEvent::Kind;

constexpr int kGestureSteps = 6;
constexpr std::string_view kOffTheScreen = "it is off the screen";
constexpr int kRestingFrames = 14;
// Across a scene object's box, this many places a side are tried for one where its picture is drawn.
constexpr int kSceneSteps = 9;
constexpr float kDrawn = 0.1f;

// The main camera is preferred; otherwise the first one whose culling mask has the node's layer is
// taken.
Ref<Camera> CameraSeeing(const Node& node) {
  const auto sees = [&](Ref<Camera> camera) { return camera && camera->cullingMask.Has(node.Layer()); };
  if (sees(Camera::Main())) return Camera::Main();
  for (const Ref<Camera>& camera : Camera::All()) {
    if (sees(camera)) return camera;
  }
  throw Error(fmt::format("no camera sees {}", node.Path()));
}

Vec3 MiddleOf(Ref<Collider> collider) {
  Vec3 middle(0);
  if (const Ref<BoxCollider> box = collider.As<BoxCollider>()) middle = box->center;
  if (const Ref<PolygonCollider> polygon = collider.As<PolygonCollider>()) {
    // Adds up to the mean of the points plus the offset: the corners (0,0), (4,0), (4,4), (0,4)
    // with offset (1,0) give (3,2). Without points the loop does not run, and the node's origin
    // stands in for the middle.
    for (Vec2 point : polygon->points) middle += Vec3(point + polygon->offset, 0) / float(polygon->points.Count());
  }
  return collider->node->ToWorld(middle);
}

// How much of the screen the collider spans: a point this far from its middle, by the parts of PressReach::kPlaces,
// still lies on it.
Vec2 ScreenSizeOf(Ref<Collider> collider) {
  // Another kind of collider, or a polygon without points, leaves both corners equal and so a size
  // of zero.
  Vec3 low(0), high(0);
  if (const Ref<BoxCollider> box = collider.As<BoxCollider>()) {
    low = box->center - box->size / 2.f;
    high = box->center + box->size / 2.f;
  } else if (const Ref<PolygonCollider> polygon = collider.As<PolygonCollider>(); polygon && !polygon->points.empty()) {
    // Only the inner part of a concave outline is sure to be on it.
    Vec2 least = polygon->points.front(), most = least;
    for (Vec2 point : polygon->points) {
      least = glm::min(least, point);
      most = glm::max(most, point);
    }
    // A quarter to either side of the middle keeps half the extent: an outline from x = 0 to 8
    // gives 2 to 6.
    const Vec2 middle = (least + most) / 2.f + polygon->offset, quarter = (most - least) / 4.f;
    low = Vec3(middle - quarter, 0);
    high = Vec3(middle + quarter, 0);
  }
  const Ref<Camera> camera = CameraSeeing(*collider->node);
  const Vec3 a = camera->WorldToScreenPoint(collider->node->ToWorld(low));
  const Vec3 b = camera->WorldToScreenPoint(collider->node->ToWorld(high));
  // Rotation or mirroring can swap the corners on the screen, hence the absolute value.
  return glm::abs(Vec2(b) - Vec2(a));
}

bool IsOnScreen(Vec2 point) { return Rect::FromMinMax({0, 0}, Screen::Size()).Contains(point); }

/// A hit counts when it is on the target, inside it, or on the control that the target is a mere label of: the rule
/// that the client asks too.
bool Reaches(Ref<Node> hit, Ref<Node> target) { return PressReach::IsOn(hit, target); }

/// Why a press at the point does not come to the target, by the client's rule; empty when it does.
std::string ObstacleAt(Vec2 point, Ref<Node> target, std::span<const Ref<Node>> through = {}) {
  if (!IsOnScreen(point)) return fmt::format("{}, at ({:.0f}, {:.0f})", kOffTheScreen, point.x, point.y);
  if (PressReach::ComesTo(point, target, through)) return {};
  const PointerHit hit = PressReach::FirstHit(point, through);
  const bool inScene = !Canvas::Of(target);
  const auto isTarget = [&](const PointerHit& each) { return Reaches(each.node, target); };
  // For a canvas target, the full raycast tells two cases apart: if the target is among the hits,
  // something lies over it; if it is not, the pointer cannot land on it at this point.
  if (inScene || std::ranges::any_of(Pointers::RaycastAll(point), isTarget))
    return "it is covered by " + hit.node->Path();
  return fmt::format("the pointer passes through it ({} x {}): it is empty, clipped by a mask or no raycast target{}",
                     target->Size().x, target->Size().y, hit.node ? ", and lands on " + hit.node->Path() : "");
}

}  // namespace

// A path is looked up anew at each call and throws when nothing active is there.
Ref<Node> ScreenTest::NodeOf(const Spot& spot) const { return spot.path.empty() ? spot.node : Find(spot.path); }

Vec2 ScreenTest::CenterOf(const Spot& spot) {
  if (spot.point) return *spot.point;
  // Brings the canvases up to date first, so that the rectangle read below reflects changes made
  // since the last frame.
  Canvas::UpdateAll();
  const Ref<Node> node = NodeOf(spot);
  if (Canvas::Of(node)) return CanvasSpace::LocalToScreen(node, node->LocalRect().Center());
  const Ref<Collider> collider = node->GetInChildren<Collider>();
  return Vec2(CameraSeeing(*node)->WorldToScreenPoint(collider ? MiddleOf(collider) : node->Position()));
}

// The result holds a point and the reason why a press there would fail, empty when it would work.
// `needsUsable` is true for taps, which also need an interactable control and no hold; a bare
// press does not.
ScreenTest::Aim ScreenTest::AimAt(const Spot& spot, bool needsUsable) {
  if (spot.point) return {*spot.point, {}};
  const Ref<Node> target = NodeOf(spot);
  if (!target->ActiveInHierarchy()) return {{}, "it is hidden"};
  if (!Pointers::IsEnabled()) return {{}, "pointer events are switched off"};

  const Vec2 centre = CenterOf(target);
  const Ref<Collider> collider = Canvas::Of(target) ? nullptr : target->GetInChildren<Collider>();
  const Vec2 size = Canvas::Of(target) ? CanvasSpace::ScreenRect(target).Size()
                    : collider         ? ScreenSizeOf(collider)
                                       : Vec2(0);
  // A scene object with a picture is tapped where its picture is drawn, which need not be the middle of its box: a
  // player taps what is seen.
  const Ref<SpriteRenderer> picture = collider ? target->Get<SpriteRenderer>() : nullptr;
  if (picture && picture->sprite && IsOnScreen(centre)) {
    // The middle first, then row by row.
    for (int step = -1; step < kSceneSteps * kSceneSteps; ++step) {
      const Vec2 cell(step % kSceneSteps, step / kSceneSteps);
      // The grid spans the box from edge to edge: step 0 is cell (0,0) at -0.5 of the size, step
      // 40 is cell (4,4) at the centre, and step 80 is cell (8,8) at +0.5. If no place shows the
      // picture, the general search below takes over.
      const Vec2 point = step < 0 ? centre : centre + (cell / float(kSceneSteps - 1) - Vec2(.5f)) * size;
      if (!IsOnScreen(point)) continue;
      const PointerHit hit = Pointers::Raycast(point);
      if (Reaches(hit.node, target) && picture->IsOpaqueAt(hit.worldPosition, kDrawn)) return {point, {}};
    }
  }
  for (Vec2 place : PressReach::kPlaces) {
    const Vec2 point = centre + place * size;
    if (!ObstacleAt(point, target).empty()) continue;
    const Ref<Selectable> control = target->GetInParent<Selectable>();
    // The control's state matters only if it is the one that would take the click; a Selectable
    // further up that does not handle it must not block the tap.
    const bool isHandler = control && control->node == Pointers::FindHandler(target, PointerAction::Click);
    const bool locked = needsUsable && isHandler && !control->IsUsable();
    // The hold is that of the button the press comes to, which may lie inside the target.
    const Ref<Node> taker = Pointers::FindHandler(PressReach::FirstHit(point).node, PointerAction::Click);
    const Ref<Button> button = taker ? taker->Get<Button>() : nullptr;
    // A locked control is not asked about its hold: it should be reported as not interactable,
    // which `Reach` does not wait for.
    if (needsUsable && button && !locked) {
      if (std::string held = PressHold::WhyRefused(*button, point); !held.empty()) return {point, std::move(held)};
    }
    // Whatever a closing window uncovered under the last press waits that press's moment, a button or not.
    if (std::string why = needsUsable ? PressHold::WhyUncovered(point) : ""; !why.empty())
      return {point, std::move(why)};
    return {point, locked ? "it is not interactable" : ""};
  }
  return {centre, ObstacleAt(centre, target)};
}

Vec2 ScreenTest::Reach(const Spot& spot, bool needsUsable) {
  if (spot.point) return *spot.point;
  // Resolved once, so the attempts below all concern the same node, even if another one comes to
  // match the path meanwhile.
  const Ref<Node> target = NodeOf(spot);
  Aim aim = AimAt(target, needsUsable);
  if (!aim.obstacle.empty()) {
    // Goes from the inside out through all ancestors, so that a list nested in another is brought
    // into view in both. The content check leaves out targets that belong to the scroll rect but
    // do not move with its content.
    for (Ref<Node> above = target->Parent(); above; above = above->Parent()) {
      const Ref<ScrollRect> scroll = above->Get<ScrollRect>();
      if (scroll && scroll->IsRunning() && scroll->content && target->IsUnder(scroll->content))
        scroll->ScrollIntoView(target);
    }
    aim = AimAt(target, needsUsable);
  }
  // When the target is off the screen, `aim.point` is its centre out there, which tells the
  // fixture where to pan.
  if (aim.obstacle.starts_with(kOffTheScreen) && PanToward(aim.point)) aim = AimAt(target, needsUsable);
  // A player waits for a button that holds its press: what it asked for always ends.
  if (IsAHold(aim.obstacle)) {
    RunUntil(
        [&] {
          // Aims again at each frame, since the target may move while it is waited for; the last
          // aim is the one returned. If the hold outlasts the limit, `RunUntil` records a failure
          // and the throw below follows.
          aim = AimAt(target, needsUsable);
          return !IsAHold(aim.obstacle);
        },
        60s);
  }
  if (!aim.obstacle.empty()) throw Error(fmt::format("Cannot reach {}: {}", target->Path(), aim.obstacle));
  return aim.point;
}

std::string ScreenTest::WhyNotTappable(const Spot& spot) {
  // Answers for a missing path here, because `Find` would throw. No scrolling or panning is tried,
  // so a target that `Tap` could bring into view may still be reported as unreachable.
  if (!spot.path.empty() && !IsShown(spot.path)) return "it is not shown";
  return AimAt(spot, true).obstacle;
}

std::string ScreenTest::WhyNotReachableThrough(const Spot& spot, const std::vector<Ref<Node>>& layers) {
  const Ref<Node> target = NodeOf(spot);
  if (!target->ActiveInHierarchy()) return "it is hidden";
  // A control of a canvas by the places that the client tries too; a scene object at its middle.
  if (Canvas::Of(target) && PressReach::PlaceOn(target, layers)) return {};
  // Reached by a scene object, or by a canvas control for which no place was found. The wording
  // below drops the size and the node hit.
  const std::string why = ObstacleAt(CenterOf(target), target, layers);
  return why.starts_with("the pointer passes through")
             ? "the pointer passes through it: it is empty, clipped by a mask or no raycast target"
             : why;
}

void ScreenTest::Send(InputEvent event) {
  switch (event.kind) {
    case Kind::MouseDown:
    case Kind::Wheel:
    case Kind::KeyDown:
    case Kind::Text:
    case Kind::Composition:
    // The hook runs before the event is posted, and for events that begin something, not for moves
    // or releases. The exchange hands the tap's spot to its first press and clears it at once.
    case Kind::TouchDown: Gesturing(event, std::exchange(tapping_, nullptr)); break;
    default: break;
  }
  Input::Post(std::move(event));
  while (Input::HasPendingEvents()) Frame();
}

void ScreenTest::Press(const Spot& spot) { Send({.kind = Kind::MouseDown, .position = Reach(spot, false)}); }
void ScreenTest::MoveTo(const Spot& spot) { Send({.kind = Kind::MouseMove, .position = CenterOf(spot)}); }
// Lets go where the mouse is now, so a release after a sweep lands at the sweep's end.
void ScreenTest::Release() { Send({.kind = Kind::MouseUp, .position = Input::MousePosition()}); }

bool ScreenTest::IsAHold(std::string_view obstacle) {
  // None of the obstacles worded in this file begin like this; `AimAt` passes on the answers of
  // `PressHold`. If these openings stopped matching, `Reach` would throw instead of waiting.
  return obstacle.starts_with("it holds its press") || obstacle.starts_with("it has just come") ||
         obstacle.starts_with("it has just been uncovered");
}

void ScreenTest::Tap(const Spot& spot) {
  const Vec2 point = Reach(spot, true);
  // Set after `Reach`, which may throw or run frames, and cleared by the press before its first
  // frame. It points to the caller's spot and must not outlive this call.
  tapping_ = &spot;
  Press(point);
  Release();
}

void ScreenTest::QuickTaps(const Spot& spot, std::vector<Seconds> gaps) {
  const Vec2 point = Reach(spot, true);
  double downAt = 0;
  const auto tap = [&] {
    downAt = Time::RealNow();
    Send({.kind = Kind::MouseDown, .position = point});
    Send({.kind = Kind::MouseUp, .position = point});
  };
  tap();
  // From press to press, as near as the frames allow.
  for (const Seconds gap : gaps) {
    // The time that the tap itself took is deducted: if press and release used 0.1 s of a 0.3 s
    // gap, 0.2 s are left to run. With nothing left, the next tap follows at once.
    const Seconds left = gap - Seconds(Time::RealNow() - downAt);
    if (left > Seconds(0)) Advance(left);
    tap();
  }
}

void ScreenTest::QuickTaps(const Spot& spot, std::vector<Seconds> gaps, Seconds frame) {
  const Vec2 point = Reach(spot, true);
  double at = Time::RealNow();
  const auto tap = [&] {
    InputEvent down{.kind = Kind::MouseDown, .position = point, .time = at};
    // Called by hand, because these events bypass `Send`, which would run frames between them.
    Gesturing(down, nullptr);
    Input::Post(std::move(down));
    Input::Post({.kind = Kind::MouseUp, .position = point, .time = at + .02});
  };
  tap();
  for (const Seconds gap : gaps) {
    // Stamps add up from press to press: starting at 10 s, gaps of 0.2 and 0.3 s give presses at
    // 10, 10.2 and 10.5, each released 0.02 s later.
    at += gap.count();
    tap();
  }
  while (Input::HasPendingEvents()) Step(static_cast<float>(frame.count()));
}

void ScreenTest::LongPress(const Spot& spot, Seconds span) {
  Press(spot);
  Advance(span);
  Release();
}

void ScreenTest::Sweep(Vec2 offset) {
  const Vec2 start = Input::MousePosition();
  // Each step is measured from the start, so rounding does not build up and the last one lands on
  // the full offset. An offset of 60 pixels moves 10 per step.
  for (int step = 1; step <= kGestureSteps; ++step) MoveTo(start + offset * float(step) / float(kGestureSteps));
}

void ScreenTest::Drag(const Spot& from, Vec2 offset) {
  Press(from);
  Sweep(offset);
  // At 1/30 s a frame, 14 frames rest the pointer for about 0.47 s. `Flick` differs by leaving
  // this out.
  Frame(kRestingFrames);
  Release();
}

void ScreenTest::Flick(const Spot& from, Vec2 offset) {
  Press(from);
  Sweep(offset);
  Release();
}

void ScreenTest::DragTo(const Spot& from, const Spot& to) {
  // Comes before the destination is measured, since reaching the start may scroll or pan and so
  // move both.
  const Vec2 start = Reach(from, false);
  Drag(start, CenterOf(to) - start);
}

void ScreenTest::Wheel(const Spot& spot, float notches) {
  // The wheel event carries no position of its own, so the mouse has to be over the spot first.
  MoveTo(Reach(spot, false));
  Send({.kind = Kind::Wheel, .wheel = {0, notches}});
}

void ScreenTest::Pinch(const Spot& spot, float fromDistance, float toDistance) {
  const Vec2 centre = CenterOf(spot);
  const auto both = [&](Kind kind, float distance) {
    // The first finger is posted without running a frame, so that both fingers' events are queued
    // together; `Send` then announces the pair once. Each finger lies half the distance from the
    // centre.
    Input::Post({.kind = kind, .position = centre - Vec2(distance / 2, 0), .fingerId = 0});
    Send({.kind = kind, .position = centre + Vec2(distance / 2, 0), .fingerId = 1});
  };
  both(Kind::TouchDown, fromDistance);
  for (int step = 1; step <= kGestureSteps; ++step) {
    both(Kind::TouchMove, Lerp(fromDistance, toDistance, float(step) / kGestureSteps));
  }
  both(Kind::TouchUp, toDistance);
}

void ScreenTest::Key(engine::Key key, KeyModifiers modifiers) {
  Send({.kind = Kind::KeyDown, .key = key, .modifiers = modifiers});
  Send({.kind = Kind::KeyUp, .key = key, .modifiers = modifiers});
}

void ScreenTest::Type(std::string_view text) {
  if (!Focus::Selected()) throw Error(fmt::format("Cannot type \"{}\": nothing has the focus", text));
  Send({.kind = Kind::Text, .text = std::string(text)});
}

void ScreenTest::Type(const Spot& field, std::string_view text) {
  Tap(field);
  Key(engine::Key::A, {.control = true});
  // The typed text replaces what Control+A selected; an empty text has nothing to put there, so
  // Backspace clears the field.
  text.empty() ? Key(engine::Key::Backspace) : Type(text);
}

void ScreenTest::Compose(std::string_view text) {
  // Counts characters, not bytes, by skipping UTF-8 continuation bytes: "né" has three bytes and
  // counts as 2, which puts the cursor at its end.
  const auto characters = std::ranges::count_if(text, [](char byte) { return (byte & 0xC0) != 0x80; });
  Send({.kind = Kind::Composition, .text = std::string(text), .cursor = static_cast<int>(characters)});
}

}  // namespace test

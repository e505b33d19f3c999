#include "ui/framework/SafeArea.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Graphic.h"
#include "engine/core/Reset.h"
#include "engine/render/Screen.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"

namespace game {
namespace {

Resettable<List<Ref<SafeArea>>> enabled;

/// What a measure of the controls depends on: while it stays, nothing on the interface has moved, shown or hidden.
struct Stamp {
  int64_t invalidations = -1, rebuilds = -1;
  Vec2 screen{0};
  size_t controls = 0;
  bool operator==(const Stamp&) const = default;
};

/// The controls' rectangles and the areas' insets as last measured, each with its stamp. Measuring walks every
/// control's shown nodes, which costs more than a whole idle frame of the city, while nothing on the interface moves
/// in most frames; the city's camera asks for the free area several times a frame.
struct Measured {
  List<Rect> rects;
  Stamp rectsStamp;
  Insets insets;
  Stamp insetsStamp;
};

// The controls, and which of them are shown: a hidden window may take its controls with it without a repaint.
size_t ControlsShown() {
  size_t signature = 0;
  for (const Ref<SafeArea>& area : *enabled) {
    if (!area) continue;
    for (const List<Ref<Node>>* edge : {&area->top, &area->bottom, &area->left, &area->right}) {
      for (const Ref<Node>& control : *edge)
        signature = signature * 3 + (!control ? 0 : control->ActiveInHierarchy() ? 2 : 1);
    }
  }
  return signature;
}
Resettable<Measured> measured;

Stamp Now() {
  const Canvas::Counters& work = Canvas::Work();
  return {.invalidations = work.invalidations,
          .rebuilds = work.rebuilds,
          .screen = Screen::Size(),
          .controls = ControlsShown()};
}

/// How far each shown control reaches in from its edge, clamped to the screen.
template <class Reach>
float Deepest(const List<Ref<Node>>& controls, const Reach& reach) {
  float deepest = 0;
  for (const Ref<Node>& control : controls) {
    if (!control || !control->ActiveInHierarchy()) continue;
    deepest = std::max(deepest, reach(CanvasSpace::ScreenRect(control)));
  }
  return deepest;
}

/// Grows `bounds` by the screen rectangles of what `node` and its shown children draw.
void AddDrawn(Node& node, std::optional<Rect>& bounds) {
  if (!node.ActiveSelf()) return;
  if (const Graphic* drawn = node.RawGet<Graphic>(); drawn && drawn->Enabled()) {
    const Rect rect = CanvasSpace::ScreenRect(Ref<Node>(&node));
    bounds = bounds ? Rect::FromMinMax(glm::min(bounds->Min(), rect.Min()), glm::max(bounds->Max(), rect.Max())) : rect;
  }
  for (const auto& child : node.RawChildren()) AddDrawn(*child, bounds);
}

// A caption that meets its control's box is drawn whole, though its last line runs past the box.
void AddCaptions(Node& node, const Rect& box, Rect& bounds) {
  if (!node.ActiveSelf()) return;
  if (const auto* caption = node.RawGet<engine::Text>(); caption && caption->Enabled()) {
    const Rect rect = CanvasSpace::ScreenRect(Ref<Node>(&node));
    if (rect.Overlaps(box))
      bounds = Rect::FromMinMax(glm::min(bounds.Min(), rect.Min()), glm::max(bounds.Max(), rect.Max()));
  }
  for (const auto& child : node.RawChildren()) AddCaptions(*child, box, bounds);
}

}  // namespace

COMPONENT(SafeArea, Component, OPTIONAL(top, bottom, left, right));

Insets SafeArea::ScreenInsets() const {
  const Vec2 screen = Screen::Size();
  const auto clamp = [](float reach, float size) { return std::clamp(reach, 0.f, size); };
  return {
      .top = Deepest(top, [&](const Rect& rect) { return clamp(screen.y - rect.y, screen.y); }),
      .right = Deepest(right, [&](const Rect& rect) { return clamp(screen.x - rect.x, screen.x); }),
      .bottom = Deepest(bottom, [&](const Rect& rect) { return clamp(rect.y + rect.height, screen.y); }),
      .left = Deepest(left, [&](const Rect& rect) { return clamp(rect.x + rect.width, screen.x); }),
  };
}

Insets SafeArea::Current() {
  Insets all;
  if (!enabled.Exists()) return all;
  Measured& last = *measured;
  const Stamp now = Now();
  if (last.insetsStamp == now) return last.insets;
  for (const Ref<SafeArea>& area : *enabled) {
    if (!area) continue;
    const Insets kept = area->ScreenInsets();
    all = {std::max(all.top, kept.top), std::max(all.right, kept.right), std::max(all.bottom, kept.bottom),
           std::max(all.left, kept.left)};
  }
  last.insets = all;
  last.insetsStamp = now;
  return all;
}

Rect SafeArea::FreeRect() {
  const Vec2 screen = Screen::Size();
  const Insets kept = Current();
  // Controls that meet in the middle leave no free area; the middle line stands for it.
  const float x = std::min(kept.left, screen.x - kept.right), y = std::min(kept.bottom, screen.y - kept.top);
  return Rect::FromMinMax({x, y}, {std::max(x, screen.x - kept.right), std::max(y, screen.y - kept.top)});
}

List<Rect> SafeArea::Controls() {
  List<Rect> rects;
  Controls(rects);
  return rects;
}

void SafeArea::Controls(List<Rect>& into) {
  into.clear();
  if (!enabled.Exists()) return;
  Measured& last = *measured;
  const Stamp now = Now();
  if (last.rectsStamp == now) {
    into = last.rects;
    return;
  }
  for (const Ref<SafeArea>& area : *enabled) {
    if (!area) continue;
    for (const List<Ref<Node>>* edge : {&area->top, &area->bottom, &area->left, &area->right}) {
      for (const Ref<Node>& control : *edge) {
        if (!control || !control->ActiveInHierarchy()) continue;
        // What the control draws within its box, with its captions whole, not the room its layout keeps for parts
        // hidden now.
        std::optional<Rect> drawn;
        AddDrawn(*control, drawn);
        if (!drawn) continue;
        const Rect box = CanvasSpace::ScreenRect(control);
        Rect within = drawn->Intersection(box);
        AddCaptions(*control, box, within);
        into.push_back(within);
      }
    }
  }
  last.rects = into;
  last.rectsStamp = now;
}

std::optional<Rect> SafeArea::DrawnRect(const Ref<Node>& node) {
  std::optional<Rect> drawn;
  if (node) AddDrawn(*node, drawn);
  return drawn;
}

// The shifts worth trying take the label just past an edge of an obstacle nearby, along one axis or both: half a
// pixel past it, so that the label still lies clear once the canvas has turned it into its own units and back.
std::optional<Vec2> SafeArea::ClearShift(const Rect& label, std::span<const Rect> obstacles, const Rect& screen) {
  constexpr float kPast = 0.5f;
  const Vec2 reach(label.width / 2, label.height * 2);
  const auto clear = [&](Vec2 shift) {
    const Rect moved{label.x + shift.x, label.y + shift.y, label.width, label.height};
    return std::ranges::none_of(obstacles, [&](const Rect& obstacle) { return obstacle.Overlaps(moved); });
  };
  if (clear(Vec2(0))) return Vec2(0);
  const Rect near{label.x - reach.x, label.y - reach.y, label.width + 2 * reach.x, label.height + 2 * reach.y};
  // Kept from call to call: labels are placed again in every frame that the view moves.
  static List<float> xs, ys;
  xs.clear();
  ys.clear();
  xs.push_back(0);
  ys.push_back(0);
  for (const Rect& obstacle : obstacles) {
    if (!obstacle.Overlaps(near)) continue;
    xs.push_back(obstacle.x + obstacle.width - label.x + kPast);
    xs.push_back(obstacle.x - label.x - label.width - kPast);
    ys.push_back(obstacle.y + obstacle.height - label.y + kPast);
    ys.push_back(obstacle.y - label.y - label.height - kPast);
  }
  std::optional<Vec2> best;
  for (const float dx : xs) {
    if (std::fabs(dx) > reach.x || label.x + dx < screen.x || label.x + label.width + dx > screen.x + screen.width)
      continue;
    for (const float dy : ys) {
      if (std::fabs(dy) > reach.y || label.y + dy < screen.y || label.y + label.height + dy > screen.y + screen.height)
        continue;
      const Vec2 shift(dx, dy);
      if ((!best || glm::dot(shift, shift) < glm::dot(*best, *best)) && clear(shift)) best = shift;
    }
  }
  return best;
}

void SafeArea::OnEnable() {
  if (!enabled->Contains(Ref<SafeArea>(this))) enabled->push_back(this);
  *measured = {};
}

void SafeArea::OnDisable() {
  enabled->Remove(Ref<SafeArea>(this));
  *measured = {};
}

}  // namespace game

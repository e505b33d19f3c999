#include "ui/framework/SafeArea.h"

#include <algorithm>

#include "engine/canvas/Canvas.h"
#include "engine/core/Reset.h"
#include "engine/render/Screen.h"
#include "engine/scene/Reflect.h"

namespace game {
namespace {

Resettable<List<Ref<SafeArea>>> enabled;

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
  for (const Ref<SafeArea>& area : *enabled) {
    if (!area) continue;
    const Insets kept = area->ScreenInsets();
    all = {std::max(all.top, kept.top), std::max(all.right, kept.right), std::max(all.bottom, kept.bottom),
           std::max(all.left, kept.left)};
  }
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
  if (!enabled.Exists()) return rects;
  for (const Ref<SafeArea>& area : *enabled) {
    if (!area) continue;
    for (const List<Ref<Node>>* edge : {&area->top, &area->bottom, &area->left, &area->right}) {
      for (const Ref<Node>& control : *edge) {
        if (control && control->ActiveInHierarchy()) rects.push_back(CanvasSpace::ScreenRect(control));
      }
    }
  }
  return rects;
}

void SafeArea::OnEnable() {
  if (!enabled->Contains(Ref<SafeArea>(this))) enabled->push_back(this);
}

void SafeArea::OnDisable() { enabled->Remove(Ref<SafeArea>(this)); }

}  // namespace game

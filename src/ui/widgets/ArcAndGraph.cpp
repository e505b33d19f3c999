/*
 * Spreads a node's children along an arc and plots a polyline into a screen-sized texture. Both
 * ways of animating the arc work by writing Radius, from which ShowList then computes the
 * positions. The graph keeps an untouched background buffer beside a working one: each update
 * copies the first over the second, draws the lines there and uploads the whole surface.
 */
#include "ui/widgets/ArcAndGraph.h"

#include "common/value/Numbers.h"
#include "engine/canvas/Image.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/tasks/Waits.h"

namespace game {
namespace {

float Now() { return static_cast<float>(Time::Now()); }

}  // namespace

COMPONENT(RoundUiItems, Component,
          OPTIONAL(aniWhenEnable, autoAniTime, autoRadi, Radius, LowPosition, Range, aniCurve, animationCurve));
COMPONENT(Draw2DUILine, Component, FIELDS(bgImage), OPTIONAL(colorLine1));

// ---- Arc

void RoundUiItems::OnEnable() {
  if (!aniWhenEnable) return;
  Radius = 0;
  Init();
  OutToRadius(autoRadi, autoAniTime);
}

// Children hidden at this moment are left out and leave no gap in the arc; one shown later joins
// at the next call.
void RoundUiItems::Init() {
  ShowList(node->Children().Where([](const Ref<Node>& child) { return child->ActiveInHierarchy(); }));
}

void RoundUiItems::ShowList(const List<Ref<Node>>& list) {
  _items = list;
  if (_items.empty()) return;
  const int n = _items.Count();
  // Three or more items fill the range from end to end, while one or two are set in from its ends.
  // With the default angles three stand at π, 3π/2 and 2π; a single one has a step of π/2, starts
  // at index 1 and so hangs at 3π/2, the middle.
  const float step = n >= 3 ? Range / static_cast<float>(n - 1) : Range / static_cast<float>(n + 1);
  const int first = n >= 3 ? 0 : 1;
  const Vec3 centre = node->Position();
  for (int i = 0; i < n; ++i) {
    const float a = LowPosition - Range / 2 + step * static_cast<float>(first + i);
    _items[i]->SetPosition({centre.x + Radius * std::cos(a), centre.y + Radius * std::sin(a), centre.z});
  }
}

void RoundUiItems::RefreshList() { ShowList(_items); }

void RoundUiItems::OutToRadius(float r, float time) {
  _aimR = r;
  _time = time;
  _startTime = Now();
  _startR = 0;
  _ani = true;
}

void RoundUiItems::UpdateR() {
  if (!_ani) return;
  // A time of zero or less counts as finished, which also keeps the division from meeting a zero.
  float t = _time > 0 ? (Now() - _startTime) / _time : 1;
  if (t >= 1) {
    _ani = false;
    t = 1;
  }
  Radius = _aimR * aniCurve.Evaluate(t);
}

void RoundUiItems::OnUpdate() {
  UpdateR();
  // Only the radius is watched: after a change to Range or LowPosition alone, RefreshList has to
  // be called.
  if (Radius == _oldRadius) return;
  RefreshList();
  _oldRadius = Radius;
}

Task<> RoundUiItems::ShowListInTime(List<Ref<Node>> list, float time, float fromR, float toR) {
  const float start = Now();
  for (float c = 0; c < 1;) {
    c = time > 0 ? std::min(1.f, (Now() - start) / time) : 1;
    // The root makes the growth quick at first: a quarter of the time gives half of the way.
    Radius = (toR - fromR) * std::sqrt(c);
    ShowList(list);
    co_await NextFrame(this);
  }
}

// ---- Line graph

void Draw2DUILine::OnFirstFrame() {
  widthPixels = Screen::Width();
  heightPixels = Screen::Height();
  bgTexture = Texture::Create(widthPixels, heightPixels);
  bgImage->SetTexture(bgTexture);
  bgImage->SetNativeSize();
  bgImage->node->SetLocalPosition(Vec3(0));
  const auto count = static_cast<size_t>(widthPixels) * static_cast<size_t>(heightPixels);
  pixelsBg.assign(count, bgColor);
  pixelsDrawLine.assign(count, bgColor);
}

void Draw2DUILine::DrawLine(Vec2 from, Vec2 to, Color32 color) {
  if (pixelsDrawLine.empty()) return;
  const Vec2 d = to - from;
  const bool alongX = std::abs(d.x) > std::abs(d.y);
  const int axis = alongX ? 0 : 1, other = 1 - axis;
  const int begin = TruncateToInt(from[axis]), end = TruncateToInt(to[axis]);
  const int direction = end > begin ? 1 : -1;
  // Stepping along the longer axis leaves no holes in steep lines. From (0,0) to (4,2), x runs 0
  // to 3 and y gives 0, 0.5, 1, 1.5, rounded to 0, 0, 1, 2. Two equal points make begin and end
  // equal, so the division by d[axis] is never reached with zero.
  for (int b = begin; b != end; b += direction) {
    const double minor = from[other] + (b - from[axis]) * static_cast<double>(d[other]) / d[axis];
    const int m = static_cast<int>(RoundHalfEven(minor));
    const int x = alongX ? b : m, y = alongX ? m : b;
    const int64_t index = std::clamp<int64_t>(x + static_cast<int64_t>(widthPixels) * y, 0,
                                              static_cast<int64_t>(pixelsDrawLine.size()) - 1);
    pixelsDrawLine[static_cast<size_t>(index)] = color;
  }
}

void Draw2DUILine::OnUpdate() {
  if (!bgTexture) return;
  pixelsDrawLine = pixelsBg;
  const float middle = static_cast<float>(heightPixels) / 2;
  DrawLine({0, middle}, {static_cast<float>(widthPixels), middle}, zeroColor);
  const Color32 line = ToColor32(colorLine1);
  for (int i = 0; i + 1 < listPoints.Count(); ++i) DrawLine(listPoints[i], listPoints[i + 1], line);
  bgTexture->Write(0, 0, widthPixels, heightPixels, reinterpret_cast<const uint8_t*>(pixelsDrawLine.data()),
                   widthPixels * static_cast<int>(sizeof(Color32)));
}

}  // namespace game

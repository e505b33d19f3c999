/*
 * Colours text meshes, rolls numbers as text or sprite digits, and reports a count-down. The
 * rolling classes store a target in their setter and let the frame update move the shown number
 * towards it; without animation the setter shows it at once. The count-down holds a fixed server
 * time and works out what remains on each report, so delays between frames do not add up.
 */
#include "ui/widgets/TextEffects.h"

#include "assets/AC_UI.h"
#include "common/text/Format.h"
#include "common/value/Numbers.h"
#include "common/value/RandomUtils.h"
#include "engine/canvas/GraphicMesh.h"
#include "engine/canvas/Image.h"
#include "engine/render/Color32.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/text/Text.h"
#include "network/ServerConnector.h"

namespace game {
namespace {

Color Mix(Color from, Color to, float t) {
  t = std::clamp(t, 0.f, 1.f);
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

int64_t ServerNow() { return ServerConnector::GameSvrTime().ClientTimeMillisecond(); }

}  // namespace

COMPONENT(UITextGradientEffect, MeshModifier, OPTIONAL(topColor, bottomColor, center, IsLeftToRight));
COMPONENT(AnimatableText, Component, FIELDS(text), OPTIONAL(animationTime, curve, scaleCurve), ACTIONS(TestRandomInt));
COMPONENT(SpriteNumChar, Component, FIELDS(Icon), OPTIONAL(ResPrefix));
COMPONENT(SpriteNumGroup, Component, FIELDS(SpriteChars), OPTIONAL(Speed));
COMPONENT(UITextTime, Component);

// ---- Gradient

Color UITextGradientEffect::CenterColor(Color bc, Color tc, float time) const {
  // The ends are handled first because the mixes below divide by center and by 1 - center.
  if (center == 0) return bc;
  if (center == 1) return tc;
  const Color mid = Mix(bottomColor, topColor, 0.5f);
  // The even mix of both colours sits at center. With center 0.25, a place of 0.125 is half way
  // from the bottom colour to that mix.
  return time < center ? Mix(bottomColor, mid, time / center) : Mix(mid, topColor, (time - center) / (1 - center));
}

void UITextGradientEffect::ModifyMesh(GraphicMesh& mesh) {
  if (!IsRunning() || mesh.vertices.empty()) return;
  const auto coordinate = [&](const Vertex& vertex) { return IsLeftToRight ? vertex.position.x : vertex.position.y; };
  // Measured over the whole mesh, so one gradient spans all of it instead of restarting at each
  // letter.
  float low = coordinate(mesh.vertices[0]), high = low;
  for (const Vertex& vertex : mesh.vertices) {
    low = std::min(low, coordinate(vertex));
    high = std::max(high, coordinate(vertex));
  }
  const float span = high - low;
  for (Vertex& vertex : mesh.vertices) {
    // With no extent along the axis, the place counts as 0 and the division is avoided.
    const float t = span == 0 ? 0 : (coordinate(vertex) - low) / span;
    vertex.color = ToColor32(CenterColor(bottomColor, topColor, t));
  }
}

// ---- Rolling number

void AnimatableText::SetNum(int num, bool showAnimation, std::function<std::string(int)> handleNum) {
  _handleNum = handleNum ? std::move(handleNum) : [](int value) { return std::to_string(value); };
  _newValue = num;
  // oldValue moves on only when a roll ends, so a number given in mid-roll counts from the last
  // settled one.
  if (num == oldValue || !showAnimation) {
    oldValue = num;
    _isShowing = false;
    Show(num);
    return;
  }
  _startTime = static_cast<float>(Time::Now());
  _isShowing = true;
}

void AnimatableText::TestRandomInt() { SetNum(RandomUtils::Range(1, 999), true); }

void AnimatableText::Show(int value) {
  text->SetText(_handleNum(value));
  text->node->SetLocalScale(_textScale);
}

void AnimatableText::OnUpdate() {
  if (!_isShowing) return;
  float t = (static_cast<float>(Time::Now()) - _startTime) / animationTime;
  const bool ended = t > 1;
  if (ended) t = 1;
  // Counting from one extreme of the range to the other must not overflow on the way.
  const double step = static_cast<double>(curve.Evaluate(t)) * (static_cast<double>(_newValue) - oldValue);
  // Going from 100 to 200, a curve value of 0.505 gives a step of 50.5, cut to 50, and shows 150.
  Show(SaturatingAdd(TruncateToInt(step), oldValue));
  if (!ended) return;
  _isShowing = false;
  // The curve need not end at exactly 1, so the final number is shown outright.
  Show(_newValue);
  oldValue = _newValue;
}

// ---- Sprite digits

void SpriteNumChar::Set(char c) {
  // The sprite's name is the prefix followed by the character, so each character set here needs a
  // sprite of that name.
  Icon->SetSprite(AC_UI::GetAssetFromUI<Sprite>(Concat(ResPrefix, std::string(1, c))));
  Icon->SetNativeSize();
}

void SpriteNumGroup::OnCreate() {
  // Nine nines still fit an int; a tenth place would overflow MaxNum.
  if (SpriteChars.empty() || SpriteChars.Count() > 9) throw ArgumentError("SpriteNumGroup needs one to nine places");
  MaxNum = 0;
  for (int i = 0; i < SpriteChars.Count(); ++i) MaxNum = MaxNum * 10 + 9;
}

void SpriteNumGroup::Set(int num, bool tween) {
  // Capped so that the number never needs more places than there are: three places stop at 999.
  TargetNumber = static_cast<float>(std::min(num, MaxNum));
  // Unseen, it has nothing to roll from: shown later, it shows the number as it is then.
  if (tween && node->ActiveInHierarchy()) return;
  CurrentNumber = TargetNumber;
  // Passes the whole number on, as a float cannot hold every nine-digit value exactly.
  _Set(num > MaxNum ? MaxNum : num);
}

void SpriteNumGroup::_Set(int num) {
  const std::string digits = std::to_string(num);
  for (int i = 0; i < SpriteChars.Count(); ++i) {
    // The first entry is the units place, and unused places show 0: 42 on three places sets 2, 4
    // and 0 in that order.
    const int from = static_cast<int>(digits.size()) - 1 - i;
    SpriteChars[i]->Set(from >= 0 ? digits[static_cast<size_t>(from)] : '0');
  }
}

void SpriteNumGroup::OnUpdate() {
  const float distance = std::abs(TargetNumber - CurrentNumber);
  if (distance < 0.001f) return;
  // While the distance is above 0.005 times Speed, Speed cancels out and the roll covers twice the
  // distance per second: 100 away, a frame of 0.02 seconds moves 4. Nearer than that it keeps a
  // steady 0.01 times Speed, so it does arrive, and the outer min prevents overshooting.
  const float step = std::min(distance, std::max(0.01f, distance / (0.5f * Speed)) * Speed * Time::Delta());
  CurrentNumber += TargetNumber > CurrentNumber ? step : -step;
  _Set(static_cast<int>(std::lround(CurrentNumber)));
}

// ---- Count-down driver

void UITextTime::SetTimeWithTarMilliTimestamp(int64_t target, Callback<void(int64_t)> callBack) {
  tarTime = target;
  remainTimeAction = std::move(callBack);
  // Reports the remaining time at once instead of waiting for the next frame update.
  UpdateTime(tarTime);
  remainTime = SaturatingAdd(tarTime, -ServerNow());
}

void UITextTime::SetTimeWithRemainMillisecond(int64_t remain, Callback<void(int64_t)> callBack) {
  // Fixes the end as a server time, so both ways of starting count down alike.
  SetTimeWithTarMilliTimestamp(SaturatingAdd(ServerNow(), remain), std::move(callBack));
}

void UITextTime::UpdateTime(int64_t target) {
  // The target comes from the server: one at either end of the range still counts down without overflowing.
  const int64_t remain = std::max<int64_t>(0, SaturatingAdd(target, -ServerNow()));
  remainTime = remain;
  // A target already passed reports 0, never a negative time.
  if (remainTimeAction) remainTimeAction(remain);
  if (remain < 1) remainTime = 0;
}

void UITextTime::Stop() {
  remainTimeAction = {};
  remainTime = tarTime = 0;
}

void UITextTime::OnUpdate() {
  // Below 1 means stopped or finished, so the report of 0 is not repeated each second.
  if (tarTime < 1 || remainTime < 1) return;
  const auto now = static_cast<float>(Time::RealNow());
  // Limits the reports made from here to one per second, by the real clock.
  if (now - currentTime < 1) return;
  currentTime = now;
  UpdateTime(tarTime);
}

}  // namespace game

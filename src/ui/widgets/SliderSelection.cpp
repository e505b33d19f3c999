/*
 * Turns touches on a panel into a chosen element of a strip. While touched, the panel is placed by
 * the finger; on release its world position becomes a local offset and then the nearest index. The
 * content then glides to that index over the next frames and rests.
 */
#include "ui/widgets/SliderSelection.h"

#include "common/value/Numbers.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "ui/framework/PointerHelpers.h"

namespace game {

COMPONENT(SliderSelection, Component, FIELDS(touchablePanel, Content),
          OPTIONAL(_elemWidth, _elemWorldWidth, _touchPanelInitPosition, AutoMoveSpeedPerPixel));

void SliderSelection::SetPIndex(int index) {
  _pIndex = index;
  _state = State::ControlByAuto;
}

float SliderSelection::GetPosXFromIndex(int index) const { return -_elemWidth * static_cast<float>(index); }

float SliderSelection::GetLocalFromWorld(float w) const {
  // The two widths convert world units to local ones. With widths 200 and 2, a panel 3 world units
  // left of its initial place gives -300.
  if (_elemWorldWidth == 0) throw StateError("SliderSelection has no element world width");
  return (w - _touchPanelInitPosition.x) * _elemWidth / _elemWorldWidth;
}

int SliderSelection::GetNearlyIndexOfLocal(float localX) const {
  // Later elements lie at negative offsets, hence the sign. At width 200, -290 gives 1.45 and
  // index 1, while -300 gives 1.5 and index 2.
  const double v = -localX / _elemWidth;
  if (v <= 0) return 0;
  const int whole = TruncateToInt(v);
  return v - whole >= 0.5 ? whole + 1 : whole;
}

int SliderSelection::GetNearlyIndexOfWorld(float worldX) const {
  return GetNearlyIndexOfLocal(GetLocalFromWorld(worldX));
}

void SliderSelection::SetContentPos(float x) { Content->SetAnchoredPosition({x, Content->AnchoredPosition().y}); }

void SliderSelection::OnUpdate() {
  const Ref<Node> panel = touchablePanel->node;
  const bool touched = touchablePanel->OnTouched;
  if (touched && !_laskFramTouched) {
    // The drag is measured from this place and the touch-down point, so nothing accumulates from
    // frame to frame.
    _touchedTimePosition = panel->Position();
    _state = State::ControlByScroll;
  }
  // Must come before the flag below is updated, as release shows only as a difference from the
  // last frame.
  if (_laskFramTouched && !touched) SetPIndex(GetNearlyIndexOfWorld(panel->Position().x));
  _laskFramTouched = touched;
  if (_state == State::ControlByScroll) {
    const Vec3 at = panel->Position();
    panel->SetPosition(
        {_touchedTimePosition.x + touchablePanel->InTouchPos.x - touchablePanel->TouchDownPos.x, at.y, at.z});
  } else if (_state == State::ControlByAuto) {
    const float target = GetPosXFromIndex(_pIndex), x = Content->AnchoredPosition().x;
    // Each frame covers a part of what is left, a fifth at speed 10 and 0.02 seconds, so the last
    // unit is closed by a snap.
    if (std::abs(target - x) >= 1) {
      // Limited to the whole way, so that a long frame cannot throw the strip past its target.
      SetContentPos(x + (target - x) * std::min(1.f, AutoMoveSpeedPerPixel * Time::Delta()));
    } else {
      SetContentPos(target);
      _state = State::InStatic;
      _staticX = target;
    }
  }
}

}  // namespace game

#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace game {

class TouchablePanel;

/// A strip of equally wide elements that follows the finger and, on release, glides the nearest element to zero.
class SliderSelection : public Component {
  REFLECTED;

  enum class State { InStatic = 0, ControlByScroll = 1, ControlByAuto = 2, ControlBySpeed = 3 };

  Ref<TouchablePanel> touchablePanel;
  Ref<Node> Content;
  float _elemWidth = 200;
  float _elemWorldWidth = 0;
  Vec3 _touchPanelInitPosition{0};
  float AutoMoveSpeedPerPixel = 10;

  int PIndex() const { return _pIndex; }
  void SetPIndex(int index);
  float GetPosXFromIndex(int index) const;
  float GetLocalFromWorld(float w) const;
  int GetNearlyIndexOfLocal(float localX) const;
  int GetNearlyIndexOfWorld(float worldX) const;
  void SetContentPos(float x);
  void OnCloseAction() {}
  State CurrentState() const { return _state; }

 private:
  void OnUpdate() override;

  int _pIndex = 0;
  State _state = State::ControlByAuto;
  float _staticX = 0;
  bool _laskFramTouched = false;
  Vec3 _touchedTimePosition{0};
};

}  // namespace game

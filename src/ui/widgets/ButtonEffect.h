#pragma once

#include "common/Prelude.h"
#include "common/pool/MaterialPool.h"
#include "engine/input/PointerEvent.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
class Graphic;
class Text;
}  // namespace engine

namespace game {

class Timer;

enum class PressTheMode { Highlight = 0, Grayscale = 1, None = 2 };

/// A button's press feedback (brighter or grey, a little smaller, a click) and its unavailable look.
class ButtonEffect : public Component, public PressHandler {
  REFLECTED;

  static constexpr Vec3 scaleValue{0.845f, 0.845f, 0};

  Ref<Graphic> graphic;
  Ref<Button> button;
  PressTheMode pressTheMode = PressTheMode::Highlight;
  bool isZoom = false;
  float zoomVelocity = 25;
  bool zoomFlag = false;
  bool zoomEnd = true;
  MaterialPool materialPool;
  bool enableAudio = true;
  std::string audioItem = "dianji";

  /// Greys the button and all on it, and with `ignoreClick` lets the pointer pass through it.
  void SetStatus(bool isGrayscale, bool ignoreClick);
  void UIReset();
  void Zoom();

  void OnPointerDown(PointerEvent& event) override;
  void OnPointerUp(PointerEvent& event) override;

 protected:
  void OnCreate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnUpdate() override;
};

/// Counts a button's caption down once a second, "OK (3)", and fires `callback` when the count runs out.
class ButtonCountDown : public Component {
  REFLECTED;

  Ref<Text> countDown;
  int time = 5;
  int timeFont = 20;
  int btnTextId = 0;
  Event<> callback;
  Ptr<Timer> timer;
  int curTime = 0;

  void ShowCountDown();

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Tick();
  void StopTimer();
};

}  // namespace game

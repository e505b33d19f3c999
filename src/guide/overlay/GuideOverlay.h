#pragma once

#include "common/Prelude.h"
#include "config/Fwd.h"
#include "engine/input/PointerEvent.h"
#include "engine/scene/Component.h"

namespace engine {
class Canvas;
class Image;
class Material;
class TrailRenderer;
}  // namespace engine

namespace game {

class GuideTrail;

/// The darkened layer with a hole over the control to press, and the finger in the hole. It only draws: the event
/// layer and the steps' hit tests decide which press gets through. Positions are in the root canvas's coordinates.
class GuideMask : public Component {
  REFLECTED;

  /// The hole's parameters; the image's own material when the template sets none.
  Ptr<Material> material;
  Ref<Image> image;
  /// The root canvas the hole is measured in; the root canvas of the interface when the template sets none.
  Ref<Canvas> canvas;
  Ref<Node> handObj;
  Ref<GuideTrail> trail;
  /// Suspended: DoStart shows nothing.
  bool stop = false;

  void DrawCircle(Vec2 center, float radius, bool OnlyTrail);
  void DrawRectangle(Vec2 center, float width, float height, bool OnlyTrail);
  void DoStart();
  void DoEnd();
  void DoStop();
  void Resume();
  /// No hole, no finger and no light.
  void ResetMask();

 private:
  void OnCreate() override;
  void ShowHand(Vec2 center);
};

/// A light that runs round the hole's outline, one lap every `speed` seconds, clockwise from the top.
class GuideTrail : public Component {
  REFLECTED;

  enum class RectDirect { Right, Down, Left, Up };

  Ref<Node> trail;
  Ref<TrailRenderer> trailRenderer;
  float speed = 2;
  bool isCircle = false;
  Vec2 center{0};
  float radius = 0;
  float currentAngle = 0;
  float width = 0, height = 0, length = 0;
  bool isEffectOn = false;
  Vec2 leftTop{0}, leftBottom{0}, rightTop{0}, rightBottom{0};
  RectDirect direct = RectDirect::Right;

  void DrawCircle(Vec2 centre, float circleRadius);
  void DrawRectangle(Vec2 centre, float rectWidth, float rectHeight);
  void Hide();
  /// Where the light stands after `seconds` more.
  void Advance(float seconds);

 private:
  void OnCreate() override;
  void OnUpdate() override;
  Task<> Restart(Vec2 start);
  Vec2 Position() const;
};

/// Fires once at the next press anywhere: a touch that begins or moves, or a mouse button pressed this frame.
class GuideOnPointDown : public Component {
  REFLECTED;

  Action OnClick;
  bool canClick = false;

  void SetClick(Action onClick);
  void StopClick();
  /// The mouse's form of the check: the left button pressed or held.
  static bool PCOperation();

 private:
  void OnUpdate() override;
};

/// The full-screen layer that takes the player's pointer while a forced step runs and hands its clicks to the
/// listening step, which replays an accepted one on its target.
class GuideEvent : public Component, public PressHandler, public ClickHandler, public DragHandler, public DropHandler {
  REFLECTED;

  using Listener = Callback<void(PointerEvent&)>;

  Ref<Node> targetObj;
  Maybe<const GuideStepDefine> define;
  /// Clicks go nowhere and the layer stays off.
  bool stop = false;
  List<Listener> OnClickAction, OnSubmitAction, OnDragAction, OnDropAction, OnBeginDragAction, OnEndDragAction;

  void Set(Ref<Node> target, Maybe<const GuideStepDefine> step);
  void DoStart();
  void DoEnd();
  void DoStop();
  void Resume();
  void AddClick(const Listener& listener);
  void RemoveClick(const Listener& listener);

  void OnPointerDown(PointerEvent& event) override;
  void OnPointerUp(PointerEvent& event) override;
  void OnPointerClick(PointerEvent& event) override;
  bool UsesDragThreshold() const override { return true; }
  void OnBeginDrag(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  void OnEndDrag(PointerEvent& event) override;
  void OnDrop(PointerEvent& event) override;

 private:
  static void Raise(const List<Listener>& listeners, PointerEvent& event);
};

/// The tutorial's overlay on the root canvas, above the windows and below the tutorial's message boxes.
class GuideView : public Component {
  REFLECTED;

  Ref<GuideMask> mask;
  Ref<GuideEvent> guideEvent;
  Ref<GuideOnPointDown> guidePointDown;

 private:
  void OnCreate() override;
};

/// A finger that other features put on a control of theirs; any touch dismisses it.
class HandPointShow : public Component {
  REFLECTED;

  Ref<GuideMask> mask;
  Ref<GuideOnPointDown> point;

  void ShowUI(Ref<Node> tar, Action onClick = {});
  void ShowWorld(Ref<Node> tar, Action onClick = {});
  void OnClick();

 private:
  void OnCreate() override;
  /// The finger stays on its target as it moves into place, until the touch that takes it away.
  void OnUpdate() override;
  void Show(Ref<Node> tar, bool seenInScene, Action onClick);

  Ref<Node> target_;
  bool seenInScene_ = false;
  Vec2 centre_{0};
};

}  // namespace game

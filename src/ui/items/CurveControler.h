#pragma once

#include <optional>

#include "common/Prelude.h"
#include "engine/anim/Curve.h"
#include "engine/scene/Component.h"

namespace game {

/// Turns the driver's x into something: a scale, a position, an alpha.
class ICurveControlerFunction {
 public:
  virtual ~ICurveControlerFunction() = default;
  virtual void GetYbyX(float x) = 0;
  virtual void OnOnceLoopEnd() {}
};

/// Advances an x by the frame time over a range, once, wrapping or bouncing, and feeds it to its functions.
class CurveControler {
 public:
  enum class LoopMods { Once, LoopBackToStart, LoopBack };

  /// Throws for an empty or reversed range.
  CurveControler(List<ICurveControlerFunction*> curves, LoopMods loopMod, float startX, float aimX);

  void Update(float updateStep);
  LoopMods LoopMod() const { return _loopMod; }
  void SetLoopMod(LoopMods mode) { _loopMod = mode; }
  void LoopEnd();
  void Gety(float x);
  float X() const { return _x; }
  bool IsToRight() const { return _isToRight; }
  bool IsLoopEnd = false;

 private:
  List<ICurveControlerFunction*> _curves;
  LoopMods _loopMod;
  float _x, _startX, _aimX;
  bool _isToRight = true;
};

/// The scale over the flight.
class ItemGetCurveScala : public ICurveControlerFunction {
 public:
  explicit ItemGetCurveScala(Curve curve) : _curve(std::move(curve)) {}
  void GetYbyX(float x) override { _y = _curve.Evaluate(x); }
  float GetLastY() const { return _y; }

 private:
  Curve _curve;
  float _y = 0;
};

/// Straight up, five units per unit of x.
class ItemGetCurvePosy : public ICurveControlerFunction {
 public:
  void GetYbyX(float x) override;
  Vec2 GetPos() const { return _pos; }
  float GetLastY() const { return _y; }

 private:
  float _distance = 0, _y = 0;
  Vec2 _pos{};
};

/// Shows the curve driver at work: the node's height scale follows the curve.
class TestAnimation : public Component {
  REFLECTED;

  CurveControler::LoopMods LoopMods = CurveControler::LoopMods::LoopBack;
  float Speed = 1;
  Curve Curve;

  void TryStop() {}

 private:
  struct TestCurve : ICurveControlerFunction {
    engine::Curve curve;
    float Y = 0;
    void GetYbyX(float x) override { Y = curve.Evaluate(x); }
  };

  void OnFirstFrame() override;
  void OnUpdate() override;

  TestCurve curve_;
  std::optional<CurveControler> controler_;
};

/// Keeps the renderers and graphics of its node hidden for a while after it first shows.
class ItemApearControler : public Component {
  REFLECTED;

  float ApearTime = 0;
  float FadeTime = 0;

  void SetApear(bool isApear);
  Task<> Apear();

 private:
  void OnFirstFrame() override;
};

}  // namespace game

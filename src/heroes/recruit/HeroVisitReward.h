#pragma once

#include "common/Prelude.h"
#include "engine/anim/Curve.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"
#include "ui/widgets/BindableProperty.h"

namespace engine {
class Graphic;
}  // namespace engine

namespace game {

class HeroAndItemReward;
class RoleCardButton;
class RoleCardItem;

/// What a tavern draw brought, played card by card, with a button that makes the same draw again.
class HeroVisitReward : public WindowBase {
  REFLECTED;

  Ref<HeroAndItemReward> rewardView;
  Ref<RoleCardButton> Button;

  void Show(Ptr<SC_RollCard> mes, int rollCardType, Ref<RoleCardItem> roleItem, int timeType);
  void OnTenButtonClick();

  int TimeType() const { return _timeType; }
  Ref<RoleCardItem> Card() const { return _rolecardItem; }

 private:
  Task<> DrawAgain();

  int _rollCardType = 0;
  Ref<RoleCardItem> _rolecardItem;
  int _timeType = 0;
};

/// How a recorded part of a faded tree is drawn.
enum class RenderType { Graphic = 0, MeshRenderer = 1 };

struct GameObjectTreeFadeTempAlphaData {
  float Alpha = 1;
  Ref<engine::Graphic> Graphic;
  Ref<Node> Renderer;
  RenderType RenderType = RenderType::Graphic;
};

/// Fades every picture under its object by one factor, and hides the tree's particles and some further objects until
/// they are shown together.
class GameObjectTreeFade : public Component {
  REFLECTED;

  List<Ref<Node>> _thingsToHide;
  float TestFade = 0;

  void Init();
  void TurneFade(float fade);
  void ShowParticles(bool apear);
  void ShowP();

  const List<Ref<Node>>& Particles() const { return _particls; }

 protected:
  void OnFirstFrame() override;
  void OnUpdate() override;

 private:
  Task<> ShowAfter();

  List<GameObjectTreeFadeTempAlphaData> _datas;
  List<Ref<Node>> _particls;
  BindableProperty<float> _testFade;
};

/// Slides its object along x onto a target while its tree fades in, then shows the tree's particles.
class HeroVisitAnimation : public Component {
  REFLECTED;

  enum class MoveState { NotStarted = 0, NotApeared = 1, Moving = 2, end = 3 };

  Ref<GameObjectTreeFade> Fade;
  Ref<Node> MoveAimPos;
  float StartApearTime = 0;
  float MoveNeadTime = 0.5f;
  Curve FadeCurve = Curve::Linear(0, 0, 1, 1);
  Curve MoveCurve = Curve::Linear(0, 0, 1, 1);
  float TestTime = 0;
  bool IsAutoPlay = true;

  void OnFinished();
  MoveState State() const { return _state; }

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  Task<> Begin();
  Task<> RunClock();

  float _time = 0;
  float _lastTime = 0;
  float _moveDistance = 0;
  MoveState _state = MoveState::NotStarted;
};

}  // namespace game

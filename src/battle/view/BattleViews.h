#pragma once

#include <memory>

#include "battle/model/GameEntity.h"
#include "battle/model/ListenerBinding.h"
#include "battle/view/SoldierCrowds.h"
#include "common/Prelude.h"
#include "config/Fwd.h"
#include "engine/entities/Systems.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Component.h"

namespace engine {
class ParticleSystem;
class Text;
}  // namespace engine

namespace game {

class BattleEffectConfig;
class GameContext;
class GameplayHud;
class HeroSkillIndicator;
class HeroStatusIndicator;
class IGameplayAnimator;

/// A view that follows one battle entity.
class IGameEntityHandler {
 public:
  virtual ~IGameEntityHandler() = default;
  virtual void SetGameEntity(GameEntity& entity) = 0;
};

/// Follows its entity's position, heading, scale and visibility on the viewer's side of the field.
class TransformListener : public Component,
                          public IGameEntityHandler,
                          public IPositionListener,
                          public IDirListener,
                          public IScaleListener,
                          public ISetActiveGameObjectListener {
  REFLECTED;

  void SetGameEntity(GameEntity& entity) override;
  void OnPosition(GameEntity& entity, Vec3 pos) override;
  void OnDir(GameEntity& entity, float angle) override;
  void OnScale(GameEntity& entity, Vec3 scale) override;
  void OnSetActiveGameObject(GameEntity& entity, bool active) override;
  /// Ends the view's registrations as its object goes back to its pool; `SetGameEntity` binds it again.
  virtual void EndBinding() { _binding.Release(); }

 protected:
  void OnDestroy() override { _binding.Release(); }
  ListenerBinding _binding;
};

/// A hero's or soldier's figure: its animation follows the entity's action, and the end of the battle makes it cheer or
/// run.
class BaseViewCharacter : public TransformListener, public IBattleStageListener, public ICurActionListener {
  REFLECTED;

  void SetGameEntity(GameEntity& entity) override;
  void OnCurAction(GameEntity& entity, ActionEnum action, ActionPlayPriority priority, bool autoReturn) override;
  void OnBattleStage(GameEntity& entity, BattleStage stage) override;
  void DoBattleWinEffect();
  void DoBattleWithdrawEffect();
  void LogEntity();
  void EndBinding() override;

 protected:
  IGameplayAnimator* _animator = nullptr;
  Ref<GameEntity> _gameEntity;
};

/// A hero's figure, which also feeds the HUD: its bar over the field, its skill button, its skill's name and talk.
class HeroView : public BaseViewCharacter,
                 public IHpDeltaListener,
                 public IEnergyListener,
                 public IStatusListener,
                 public ICurrentHeroSkillListener,
                 public IViewNeedGameDeltaTime {
  REFLECTED;

  void SetGameEntity(GameEntity& entity) override;
  void OnHpDelta(GameEntity& formation, int32_t delta, int32_t kind) override;
  void OnEnergy(GameEntity& formation, float energy) override;
  void OnStatus(GameEntity& formation, proto::StatusEnum status) override;
  void OnCurrentHeroSkill(GameEntity& hero, int32_t skillId, float skillTime) override;
  void OnGameTimeUpdate(float deltaGameTime) override;

 protected:
  void OnDestroy() override;

 private:
  void Init(GameEntity& entity);
  void SkillTalk(GameEntity& hero);

  Ref<GameplayHud> _hud;
  Ref<HeroStatusIndicator> _heroStatusIndicator;
  Ref<HeroSkillIndicator> _heroSkillIndicator;
  int32_t _heroActiveSkillId = 0;
  Maybe<const tables::SkillConifgDefine> _skillConfig;
  float _curChargingGameTime = 0;
  bool _isCharging = false;
};

/// An effect's object: its size inside a formation, its sound, a random turn, its cast angle and its particles' speed.
class BattleEffect : public TransformListener, public ICastAngleListener, public IActionEffectSpeedListener {
  REFLECTED;

  /// Turned at random and by the cast angle; may be absent.
  Ref<Node> AngleRotator;
  AssetRef<BattleEffectConfig> Config;

  void SetGameEntity(GameEntity& entity) override;
  void OnCastAngle(GameEntity& effect, float angle) override;
  void OnActionEffectSpeed(GameEntity& effect, float speed) override;

 protected:
  void OnCreate() override;

 private:
  List<Ref<ParticleSystem>> _particleSystems;
};

/// The fire of burning arrows, shown only where the scene's graphics allow it.
class ArrowFire : public Component {
  REFLECTED;

  Ref<Node> Target;
  static bool Enabled;

 protected:
  void OnEnable() override;
};

/// An editing aid that stands a flat mark up toward the camera; nothing runs it during play.
class Surface3DRotator : public Component {
  REFLECTED;

  bool Enable = true;
  float ThreeDPercent = 1;
  float LookCameraPercent = 0.5f;
  float Scale = 2;
  Ref<Node> Target;

  void Do();
};

/// A soldier's figure.
class SoldierView : public BaseViewCharacter, public IStatusListener {
  REFLECTED;

  void SetGameEntity(GameEntity& entity) override;
  void OnStatus(GameEntity& soldier, proto::StatusEnum status) override;
};

/// A formation's own object: it raises the formation's damage and miss texts and, on the losing side, drops its
/// display commands when the battle ends.
class FormationView : public Component,
                      public IGameEntityHandler,
                      public IHpDeltaListener,
                      public IMissFlagListener,
                      public IBattleStageListener {
  REFLECTED;

  /// Shows the formation's actor id over it while debugging; may be absent.
  Ref<Text> DebugTextInfo;

  void SetGameEntity(GameEntity& formation) override;
  void OnHpDelta(GameEntity& formation, int32_t delta, int32_t kind) override;
  void OnMissFlag(GameEntity& formation, bool isMiss) override;
  void OnBattleStage(GameEntity& entity, BattleStage stage) override;
  /// Ends the view's registrations as its object goes back to its pool.
  void EndBinding();

 protected:
  void OnDestroy() override;

 private:
  Ref<GameplayHud> _hud;
  Ref<GameEntity> _entity;
  ListenerBinding _binding;
};

/// Makes every battle entity's scene object from its asset, binds its view, and gives it back to its pool when the
/// entity goes.
class SceneObjectSystem final : public entities::ReactiveSystem<GameEntity>,
                                public entities::IInitializeSystem,
                                public entities::ITearDownSystem {
 public:
  explicit SceneObjectSystem(GameContext& context);
  /// The system runs on every entity that has just been given a scene-object component.
  static std::unique_ptr<entities::Collector> GetTrigger(GameContext& context);
  void Initialize() override;
  void TearDown() override;

 protected:
  bool Filter(GameEntity& e) override;
  void Execute(std::span<GameEntity* const> entities) override;

 private:
  GameContext& context_;
  SoldierCrowds soldiers_;
  /// Whether the subscription to the context's destroy event still speaks for this battle.
  std::shared_ptr<bool> alive_;
};

}  // namespace game

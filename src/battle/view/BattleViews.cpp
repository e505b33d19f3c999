/*
 * Turns battle entities into scene objects and keeps those objects in step with them.
 * SceneObjectSystem gets a node for an entity from its asset container, links the two, and hands
 * the entity to the view that ViewFor picks. The view registers for the entity's changes through
 * its `_binding` and applies the values the entity already has, since listeners hear just later
 * changes. When the entity is destroyed, the handler from Initialize unbinds the view and gives
 * the node back. Initialize has to run before Execute, because it creates the shared root under
 * which the nodes are placed.
 */
#include "battle/view/BattleViews.h"

#include "assets/AC_Battle.h"
#include "assets/AC_Characters.h"
#include "battle/aim/HeroSkillIndicator.h"
#include "battle/camera/GameplayCameraEffect.h"
#include "battle/camera/GameplayCameraTrans.h"
#include "battle/data/GameplayConfig.h"
#include "battle/hud/GameplayHud.h"
#include "battle/logic/ActionSystems.h"
#include "battle/logic/DisplayCmdsProcessor.h"
#include "battle/logic/GameplayContext.h"
#include "battle/model/GameContext.h"
#include "battle/model/GameMatcher.h"
#include "battle/view/CharacterAnimation.h"
#include "battle/view/GameplayController.h"
#include "battle/view/GameplaySceneLoadingHandler.h"
#include "common/audio/AudioManager.h"
#include "common/scene/OrloUtils.h"
#include "common/scene/TransfUtils.h"
#include "common/value/RandomUtils.h"
#include "config/heroes/Heroes.h"
#include "config/heroes/Skills.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "protocol/battle/LiveBattle.h"
#include "protocol/battle/Results.h"
#include "protocol/battle/Ticks.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(TransformListener, Component);
COMPONENT(BaseViewCharacter, TransformListener);
COMPONENT(HeroView, BaseViewCharacter);
COMPONENT(SoldierView, BaseViewCharacter);
COMPONENT(FormationView, Component, OPTIONAL(DebugTextInfo));
COMPONENT(BattleEffect, TransformListener, OPTIONAL(AngleRotator, Config));
COMPONENT(ArrowFire, Component, OPTIONAL(Target));
COMPONENT(Surface3DRotator, Component, OPTIONAL(Enable, ThreeDPercent, LookCameraPercent, Scale, Target));

// Read as an ArrowFire is enabled, so a change shows on a fire already in the scene when that one
// is next enabled.
bool ArrowFire::Enabled = false;

namespace {

// A hero of this type gets the boss offset for the bar over its head in HeroView::Init.
constexpr int kBossHeroType = 4;
// The bar fades in white when charging turned into the skill, and in red when another status ended
// it.
const Color kChargeWentOff{1, 1, 1, 1};
const Color kChargeBroken{1, 0, 0, 1};

// Making a node and giving it back both choose the container here, so a node returns to the one it
// came from. A kind other than Character falls to the battle container.
AssetContainer& ContainerOf(SceneObjectContainerType kind) {
  return kind == SceneObjectContainerType::Character ? AC_Characters::Container() : AC_Battle::Container();
}

// One root for the whole process, empty outside a battle. It is returned by reference because
// Initialize fills it and TearDown empties it, and Initialize takes a filled root as the sign that
// the setup is done.
Ref<Node>& ObjectsRoot() {
  static Ref<Node> root;
  return root;
}

// Null when there is no formation or it has no actor, so callers test one pointer. The pointer is
// borrowed from the actor component and should not be stored.
const proto::ActorData* ActorOf(const GameEntity* formation) {
  return formation && formation->hasActor() ? formation->actor().ActorData.Get() : nullptr;
}

/// The view a figure of that kind carries; figures made from models get theirs here.
IGameEntityHandler* ViewFor(const Ref<Node>& go, const GameEntity& entity) {
  // An object that already carries a view keeps it, whatever its entity's tag says. This lets a
  // reused object be bound again without getting a second view.
  if (const auto handler = go->Get<TransformListener>()) return handler.Get();
  if (const auto handler = go->Get<FormationView>()) return handler.Get();
  if (entity.hasObjTag() && entity.objTag().Tag == ObjTag::Effect) {
    const auto effect = go->GetOrAdd<BattleEffect>();
    // Effects made without a configuration take the one named after them.
    if (!effect->Config && entity.hasGameObject()) {
      // If the lookup finds nothing, `Config` stays empty and BattleEffect::SetGameEntity refuses
      // to bind the effect.
      effect->Config = GameplayConfig::GetBattleEffectConfig(
          entity.gameObject().Container,
          GameplayNameExtension::GetBattleEffectConfigName(entity.gameObject().AssetName));
    }
    return effect.Get();
  }
  // Tagged effects have returned above. An entity without a tag is given the Effect value here
  // just to reach the default branch, which makes a plain follower.
  switch (entity.hasObjTag() ? entity.objTag().Tag : ObjTag::Effect) {
    case ObjTag::Formation: return go->GetOrAdd<FormationView>().Get();
    case ObjTag::Hero: return go->GetOrAdd<HeroView>().Get();
    case ObjTag::Soldier: return go->GetOrAdd<SoldierView>().Get();
    default: return go->GetOrAdd<TransformListener>().Get();
  }
}

}  // namespace

// ---- Following the entity

void TransformListener::SetGameEntity(GameEntity& entity) {
  // Old registrations go first, or a reused view would follow two entities. Derived views must
  // therefore call this method before adding their own listeners, which would otherwise be dropped
  // here.
  _binding.Release();
  _binding.Listen(entity, static_cast<IPositionListener*>(this), &GameEntity::AddPositionListener,
                  &GameEntity::RemovePositionListener, &GameEntity::hasPositionListener);
  _binding.Listen(entity, static_cast<IDirListener*>(this), &GameEntity::AddDirListener, &GameEntity::RemoveDirListener,
                  &GameEntity::hasDirListener);
  _binding.Listen(entity, static_cast<IScaleListener*>(this), &GameEntity::AddScaleListener,
                  &GameEntity::RemoveScaleListener, &GameEntity::hasScaleListener);
  _binding.Listen(entity, static_cast<ISetActiveGameObjectListener*>(this), &GameEntity::AddSetActiveGameObjectListener,
                  &GameEntity::RemoveSetActiveGameObjectListener, &GameEntity::hasSetActiveGameObjectListener);
  // A reused object stands where its new entity is at once.
  if (entity.hasPosition()) OnPosition(entity, entity.position().Pos);
  if (entity.hasDir()) OnDir(entity, entity.dir().Angle);
  if (entity.hasScale()) OnScale(entity, entity.scale().Scale);
}

void TransformListener::OnPosition(GameEntity& entity, Vec3) {
  // The position passed in is ignored. The corrected one is taken from the entity, so that the
  // figure stands on the viewer's side of the field.
  node->SetLocalPosition(GameplayContext::GetCorrectedPosition(entity));
}

void TransformListener::OnDir(GameEntity& entity, float) {
  // As with the position, the heading is corrected for the viewer's side and not taken from the
  // argument.
  node->SetLocalRotation(TransfUtils::ToQuaterY(GameplayContext::GetCorrectedDir(entity), true));
}

void TransformListener::OnScale(GameEntity&, Vec3 scale) { node->SetLocalScale(scale); }

void TransformListener::OnSetActiveGameObject(GameEntity&, bool active) { node->SetActive(active); }

// ---- Effects

void BattleEffect::OnCreate() { _particleSystems = node->GetAllInChildren<ParticleSystem>(true); }

void BattleEffect::SetGameEntity(GameEntity& entity) {
  // An effect without a configuration stays unbound: it is logged and does not follow its entity,
  // change its size or play a sound.
  if (!Config) {
    Log::Error("{0} battle effect config == null", node->Name());
    return;
  }
  TransformListener::SetGameEntity(entity);
  _binding.Listen(entity, static_cast<ICastAngleListener*>(this), &GameEntity::AddCastAngleListener,
                  &GameEntity::RemoveCastAngleListener, &GameEntity::hasCastAngleListener);
  _binding.Listen(entity, static_cast<IActionEffectSpeedListener*>(this), &GameEntity::AddActionEffectSpeedListener,
                  &GameEntity::RemoveActionEffectSpeedListener, &GameEntity::hasActionEffectSpeedListener);
  const float inFormation = Config->ScaleInFormation;
  // This comes after the base call and so replaces the scale just taken from the entity. With
  // ScaleInFormation at 0.5, an effect in a formation gets (0.5, 1, 0.5), keeping its height, and
  // one outside gets (1, 1, 1). A later scale change of the entity still overrides it.
  node->SetLocalScale(entity.isEffectInFormation() ? Vec3(inFormation, 1, inFormation) : Vec3(1));
  if (!Config->Sound.empty()) AudioManager::PlaySound(Config->Sound, false);
  if (AngleRotator) {
    // An axis whose flag is off is set to 0, which also clears the turn left from an earlier use
    // of a reused effect.
    const auto spin = [](bool on) { return on ? static_cast<float>(RandomUtils::RandomInt(0, 360)) : 0.f; };
    AngleRotator->SetLocalEuler(
        {spin(Config->RandomXRotate), spin(Config->RandomYRotate), spin(Config->RandomZRotate)});
  }
}

void BattleEffect::OnCastAngle(GameEntity&, float angle) {
  // The cast angle replaces the whole local rotation, so the random turn from SetGameEntity is
  // lost once an angle arrives.
  if (AngleRotator) AngleRotator->SetLocalRotation(TransfUtils::ToQuaterX(angle, true));
}

void BattleEffect::OnActionEffectSpeed(GameEntity&, float speed) {
  for (const auto& particles : _particleSystems) {
    // The list was gathered once in OnCreate, so an entry may have gone since then.
    if (particles) particles->simulationSpeed = speed;
  }
}

void ArrowFire::OnEnable() {
  if (Target) Target->SetActive(Enabled);
}

void Surface3DRotator::Do() {
  if (!Target) return;
  // With the local position at zero the target sits at its parent's origin, and the direction from
  // the camera below is measured from there. Without a main camera, just this reset and the scale
  // take effect.
  Target->SetLocalPosition(Vec3(0));
  Target->SetLocalScale(Scale);
  const Ref<Camera> camera = Camera::Main();
  if (!camera) return;
  const Vec3 forward = camera->node->Forward();
  const Vec3 toTarget = glm::normalize(Target->Position() - camera->node->Position());
  // LookCameraPercent blends two directions: 0 keeps the camera's own forward, 1 points from the
  // camera to the target, and 0.5 lies halfway. The result is normalized again because a blend of
  // two unit vectors is shorter than one.
  const Vec3 view = glm::normalize(forward + (toTarget - forward) * LookCameraPercent);
  const Quat flat = glm::quatLookAtLH(Vec3(0, -1, 0), Vec3(-1, 0, 0));
  const Quat facing = glm::quatLookAtLH(view, Vec3(0, 1, 0));
  // ThreeDPercent of 0 leaves the mark lying flat, 1 stands it up along the blended view
  // direction, and values between turn it part of the way.
  Target->SetRotation(glm::normalize(glm::slerp(flat, facing, ThreeDPercent)));
}

// ---- Figures

void BaseViewCharacter::SetGameEntity(GameEntity& entity) {
  TransformListener::SetGameEntity(entity);
  _gameEntity = &entity;
  // The end of the battle is announced on the one stage entity, not on the figure's own. Without a
  // stage entity the figure still moves and animates but does not react to the end.
  if (GameEntity* stage = GameplayContext::Game().battleStageEntity()) {
    _binding.Listen(*stage, static_cast<IBattleStageListener*>(this), &GameEntity::AddBattleStageListener,
                    &GameEntity::RemoveBattleStageListener, &GameEntity::hasBattleStageListener);
  }
  _binding.Listen(entity, static_cast<ICurActionListener*>(this), &GameEntity::AddCurActionListener,
                  &GameEntity::RemoveCurActionListener, &GameEntity::hasCurActionListener);
  // Figures made from models play their clips through the battle's animator.
  if (node->GetInChildren<engine::Animator>(true) && !node->GetInChildren<AnimMapBasedAnimator>(true)) {
    // The graph animator goes on the node that holds the engine's animator, which may be a child
    // of the figure. GetOrAdd keeps a reused figure from getting a second one.
    const Ref<Node> owner = node->GetInChildren<engine::Animator>(true)->node;
    owner->GetOrAdd<CharacterGraphAnimator>();
  }
  // Cleared first, so that a reused figure does not keep an old pointer. A baked animator is
  // preferred over a graph one.
  _animator = nullptr;
  if (const auto baked = node->GetInChildren<AnimMapBasedAnimator>(true)) {
    _animator = baked.Get();
  } else if (const auto graph = node->GetInChildren<CharacterGraphAnimator>(true)) {
    _animator = graph.Get();
  }
  if (!_animator) Log::Error("IGameplayAnimator not found in {0}", node->Name());
  // The current action is replayed by hand, since the listener hears just later changes. This must
  // follow the choice of `_animator`, without which OnCurAction returns at once.
  if (entity.hasCurAction()) {
    const auto& current = entity.curAction();
    OnCurAction(entity, current.Action, current.Priority, current.AutoReturn);
  }
}

void BaseViewCharacter::OnCurAction(GameEntity& entity, ActionEnum action, ActionPlayPriority, bool) {
  if (!_animator) return;
  // None freezes the figure in its present pose instead of starting a clip.
  if (action == ActionEnum::None) {
    _animator->PauseAnimation();
    return;
  }
  // Baked figures can play a clip within the start and end times the entity gives. Without those
  // times, or with a graph animator, the action alone is played.
  if (auto* baked = dynamic_cast<AnimMapBasedAnimator*>(_animator); baked && entity.hasActionPlayInfo()) {
    baked->PlayAnimation(action, entity.actionPlayInfo().StartTime, entity.actionPlayInfo().EndTime);
    return;
  }
  _animator->PlayAnimation(action);
}

void BaseViewCharacter::OnBattleStage(GameEntity&, BattleStage stage) {
  GameContext& game = GameplayContext::Game();
  // The entity passed in is the stage, so the figure's own entity is tested here. An End stage
  // without a result leaves the figure as it is.
  if (stage != BattleStage::End || !game.hasGameEnd() || !game.gameEnd().GameEnd || !_gameEntity) return;
  if (GameplayContext::IsWinner(*_gameEntity, game.gameEnd().GameEnd->Winer)) {
    DoBattleWinEffect();
  } else {
    DoBattleWithdrawEffect();
  }
}

void BaseViewCharacter::DoBattleWinEffect() {
  // A figure already marked for removal is on its way out and must not be stopped to cheer.
  if (!_gameEntity || _gameEntity->isFormationChildRemoveFlag()) return;
  ActionExtension::SetActionInHierarchy(*_gameEntity, ActionEnum::Win, ActionPlayPriority::Status, false, false);
}

void BaseViewCharacter::DoBattleWithdrawEffect() {
  if (!_gameEntity || _gameEntity->isFormationChildRemoveFlag()) return;
  // Set before the run starts, so a second call returns early and the exit point is not drawn
  // again.
  _gameEntity->isFormationChildRemoveFlag(true);
  ActionExtension::SetActionInHierarchy(*_gameEntity, ActionEnum::Run, ActionPlayPriority::Status, false, false);
  // Group 0 leaves by the left markers and the other side by the right ones. For a viewer with
  // reversed positions the lists swap: group 0 gives true != true, which is false, so it takes the
  // right list. A figure without a group flag counts as not being in group 0.
  const bool first = _gameEntity->hasGroupFlag() && _gameEntity->groupFlag().GroupIndex == 0;
  const bool reversed = GameplayContext::IsReversePosition();
  const List<Vec3>& points =
      (first != reversed) ? GameplayContext::LeftWithdrawPosList : GameplayContext::RightWithdrawPosList;
  // The upper bound is the count itself, so the draw is taken to exclude it: three markers give
  // indexes 0 to 2. With no markers the figure runs to the zero point.
  Vec3 exit = points.empty() ? Vec3(0) : points[RandomUtils::RandomInt(0, points.Count())];
  // The zero fall-back point is the field's middle on either side: only a marker is mirrored.
  if (reversed && !points.empty()) exit = GameplayContext::GetCorrectedPosition(exit);
  _gameEntity->ReplaceManualMovePos(exit, GameplayConfig::Value()->WithdrawRunSpeedPerSec);
}

void BaseViewCharacter::EndBinding() {
  TransformListener::EndBinding();
  // An emptied entity makes the callbacks that test it do nothing while the figure waits in the
  // pool.
  _gameEntity = nullptr;
}

void BaseViewCharacter::LogEntity() {
  if (_gameEntity) Log::Info("{0}", _gameEntity->ToString());
}

// ---- Heroes

void HeroView::SetGameEntity(GameEntity& entity) {
  BaseViewCharacter::SetGameEntity(entity);
  // Health, energy and status are kept on the hero's formation, so these listeners go there, while
  // the current skill is heard on the hero itself. A hero without a formation skips them and gets
  // no HUD parts from Init.
  if (GameEntity* formation = GameplayContext::GetFormationByReference(entity)) {
    _binding.Listen(*formation, static_cast<IHpDeltaListener*>(this), &GameEntity::AddHpDeltaListener,
                    &GameEntity::RemoveHpDeltaListener, &GameEntity::hasHpDeltaListener);
    _binding.Listen(*formation, static_cast<IEnergyListener*>(this), &GameEntity::AddEnergyListener,
                    &GameEntity::RemoveEnergyListener, &GameEntity::hasEnergyListener);
    _binding.Listen(*formation, static_cast<IStatusListener*>(this), &GameEntity::AddStatusListener,
                    &GameEntity::RemoveStatusListener, &GameEntity::hasStatusListener);
  }
  _binding.Listen(entity, static_cast<ICurrentHeroSkillListener*>(this), &GameEntity::AddCurrentHeroSkillListener,
                  &GameEntity::RemoveCurrentHeroSkillListener, &GameEntity::hasCurrentHeroSkillListener);
  entity.ReplaceViewNeedGameDeltaTime(this);
  Init(entity);
}

void HeroView::Init(GameEntity& entity) {
  _hud = GameplayHud::Find();
  // A reused figure may have been left in the middle of a charge.
  _isCharging = false;
  GameEntity* formation = GameplayContext::GetFormationByReference(entity);
  const proto::ActorData* actor = ActorOf(formation);
  if (!_hud || !formation || !actor) return;
  const auto hero = ToHeroDefine(actor->HeroConfigId);
  const auto& config = *GameplayConfig::Value();
  _heroStatusIndicator = _hud->GetHeroStatusIndicator();
  if (_heroStatusIndicator) {
    const bool boss = hero && hero->Type == kBossHeroType;
    _heroStatusIndicator->SetWorldTarget(node, boss ? config.BossStatusBarOffset : config.StatusBarOffset);
    _heroStatusIndicator->Init(entity);
  }
  _heroActiveSkillId = actor->SquareSkillId;
  _skillConfig = ToSkillConfig(_heroActiveSkillId);
  // Being on the viewer's side is not enough: the actor's master must be this player, so an ally
  // led by someone else gets a status bar but no skill button. While the player's id is unknown,
  // no hero counts as own.
  const bool own = !GameplayContext::IsEnemy(entity) && GameplayContext::Game().hasMyPlayerId() &&
                   actor->MasterId == GameplayContext::Game().myPlayerId().Id;
  if (own && _heroActiveSkillId != 0) {
    _heroSkillIndicator = _hud->GetHeroSkillIndicator();
    if (_heroSkillIndicator) {
      _heroSkillIndicator->Init(entity, node);
      // The button starts from the present energy, because OnEnergy reports just later changes. A
      // formation without energy starts at 0.
      _heroSkillIndicator->UpdateEnergy(formation->hasEnergy() ? formation->energy().Energy : 0.f);
    }
    _hud->ExpandBottom();
  }
}

void HeroView::OnHpDelta(GameEntity& formation, int32_t, int32_t) {
  // The bars show the formation's health as it now stands and not a sum of deltas, so a missed
  // change cannot make them drift. Missing health counts as 0.
  const int32_t hp = formation.hasHp() ? formation.hp().Hp : 0;
  if (_heroStatusIndicator) _heroStatusIndicator->UpdateHp(hp);
  if (_heroSkillIndicator) _heroSkillIndicator->UpdateHp(hp);
}

void HeroView::OnEnergy(GameEntity&, float energy) {
  if (_heroSkillIndicator) _heroSkillIndicator->UpdateEnergy(energy);
}

void HeroView::OnStatus(GameEntity&, proto::StatusEnum status) {
  // `_isCharging` remembers the previous state, so just entering and leaving a charge have an
  // effect. A repeated SCharging returns early and does not restart the progress.
  if (_isCharging) {
    if (status == proto::StatusEnum::SCharging) return;
    _isCharging = false;
    if (_heroStatusIndicator) {
      _heroStatusIndicator->ShowChargingBar(false);
      _heroStatusIndicator->ShowChargingBarDisappearEffect(status == proto::StatusEnum::SSkill ? kChargeWentOff
                                                                                               : kChargeBroken);
    }
  } else if (status == proto::StatusEnum::SCharging) {
    _isCharging = true;
    _curChargingGameTime = 0;
    if (_heroStatusIndicator) _heroStatusIndicator->ShowChargingBar(true);
  }
}

void HeroView::OnGameTimeUpdate(float deltaGameTime) {
  // Animation advances in game time scaled by the action's speed, whether or not the hero is
  // charging, so it has to come before the early return below.
  if (_animator && _gameEntity)
    _animator->OnAnimationDeltaTime(GameplayContext::GetCurActionSpeed(*_gameEntity) * deltaGameTime);
  if (!_isCharging) return;
  _curChargingGameTime += deltaGameTime;
  // A skill row without a charge time fills nothing.
  const float chargeMs = _skillConfig ? static_cast<float>(_skillConfig->Forwardroll) : 0.f;
  // The elapsed time is in seconds and the skill row's in milliseconds. With Forwardroll at 2000,
  // half a second gives 0.5 * 1000 / 2000 = 0.25. The value is not capped here and passes 1 if the
  // charge lasts longer than the row says.
  if (_heroStatusIndicator)
    _heroStatusIndicator->UpdateChargingProgress(chargeMs > 0 ? _curChargingGameTime * 1000 / chargeMs : 0.f);
}

void HeroView::OnCurrentHeroSkill(GameEntity& hero, int32_t skillId, float) {
  // Other skills of the hero are ignored: just the one Init took from the actor, with a
  // configuration found, raises texts and effects.
  if (skillId != _heroActiveSkillId || !_skillConfig) return;
  if (_hud) _hud->RaiseSkillText(hero, LanguageManager::ToLanguage(_skillConfig->SkillnameId));
  SkillTalk(hero);
  // The blur and the camera focus are kept for top-level heroes on the viewer's side, so enemy
  // skills do not pull the camera away.
  if (!GameplayContext::IsEnemy(hero) && hero.isTopLevelHeroFlag()) {
    const Vec3 at = GameplayContext::GetCorrectedPosition(hero);
    if (const Ref<GameplayController> controller = GameplayController::Instance()) {
      if (IGameplayCameraEffect* effect = controller->CameraEffects()) effect->StartRadialBlur(at);
      if (controller->CameraTrans) {
        if (const auto rig = controller->CameraTrans->Get<GameplayCameraTrans>()) rig->SetCameraFocus(at);
      }
    }
  }
  if (_heroSkillIndicator) _heroSkillIndicator->ShowReleaseEffect();
}

void HeroView::SkillTalk(GameEntity& hero) {
  if (!hero.hasCurrentHeroSkillTalk() || !_hud) return;
  // This is a copy, so the tutorial's replacement lines below leave the entity's component
  // unchanged.
  std::string talk = hero.currentHeroSkillTalk().talkContent;
  if (GameplayContext::Mode() == BattleMode::FirstTutorial && hero.hasCharacterModel()) {
    const auto& config = *GameplayConfig::Value();
    const std::string& model = hero.characterModel().ModelName;
    if (model == config.FirstBattle_ThirdHeroId_1)
      talk = LanguageManager::ToLanguage(config.FirstBattle_ThirdLanguageId_1);
    if (model == config.FirstBattle_ThirdHeroId_2)
      talk = LanguageManager::ToLanguage(config.FirstBattle_ThirdLanguageId_2);
  }
  _hud->RaiseSkillTalk(hero, talk);
}

void HeroView::OnDestroy() {
  _hud = nullptr;
  // The indicators were handed out by the HUD, so they are cleared here and not destroyed with the
  // figure.
  if (_heroStatusIndicator) _heroStatusIndicator->Clear();
  if (_heroSkillIndicator) _heroSkillIndicator->Clear();
  BaseViewCharacter::OnDestroy();
}

// ---- Soldiers

void SoldierView::SetGameEntity(GameEntity& entity) {
  BaseViewCharacter::SetGameEntity(entity);
  // A soldier listens to its own status, unlike a hero, which listens to its formation's.
  _binding.Listen(entity, static_cast<IStatusListener*>(this), &GameEntity::AddStatusListener,
                  &GameEntity::RemoveStatusListener, &GameEntity::hasStatusListener);
}

void SoldierView::OnStatus(GameEntity&, proto::StatusEnum status) {
  // Outside the running battle a soldier's skill status makes no sound.
  if (status != proto::StatusEnum::SSkill || !GameplayController::IsUpdating()) return;
  if (const Ref<GameplayController> controller = GameplayController::Instance()) controller->StartPlayFightingSound();
}

// ---- Formations

void FormationView::SetGameEntity(GameEntity& formation) {
  // This view is not a TransformListener, so it must drop its earlier registrations itself.
  _binding.Release();
  _hud = GameplayHud::Find();
  _entity = &formation;
  _binding.Listen(formation, static_cast<IHpDeltaListener*>(this), &GameEntity::AddHpDeltaListener,
                  &GameEntity::RemoveHpDeltaListener, &GameEntity::hasHpDeltaListener);
  _binding.Listen(formation, static_cast<IMissFlagListener*>(this), &GameEntity::AddMissFlagListener,
                  &GameEntity::RemoveMissFlagListener, &GameEntity::hasMissFlagListener);
  if (GameEntity* stage = GameplayContext::Game().battleStageEntity()) {
    _binding.Listen(*stage, static_cast<IBattleStageListener*>(this), &GameEntity::AddBattleStageListener,
                    &GameEntity::RemoveBattleStageListener, &GameEntity::hasBattleStageListener);
  }
  // The position is applied once. There is no position listener, so the object stays here when the
  // formation moves.
  if (formation.hasPosition()) node->SetLocalPosition(GameplayContext::GetCorrectedPosition(formation));
  if (DebugTextInfo) DebugTextInfo->SetText(formation.hasActor() ? std::to_string(formation.actor().ActorId) : "");
}

void FormationView::OnHpDelta(GameEntity& formation, int32_t delta, int32_t kind) {
  if (_hud) _hud->RaiseHpDelta(formation, delta, kind);
}

void FormationView::OnMissFlag(GameEntity& formation, bool isMiss) {
  // The flag is also reported when it is taken back, and that must not raise a second text.
  if (isMiss && _hud) _hud->RaiseMiss(formation);
}

void FormationView::OnBattleStage(GameEntity&, BattleStage stage) {
  GameContext& game = GameplayContext::Game();
  if (stage != BattleStage::End || !game.hasGameEnd() || !game.gameEnd().GameEnd || !_entity) return;
  if (!GameplayContext::IsWinner(*_entity, game.gameEnd().GameEnd->Winer))
    DisplayCmdsProcessor::RemoveAllDisplayCmds(*_entity);
}

void FormationView::EndBinding() {
  _binding.Release();
  _entity = nullptr;
}

void FormationView::OnDestroy() {
  _hud = nullptr;
  _binding.Release();
}

// ---- Making the objects

SceneObjectSystem::SceneObjectSystem(GameContext& context) : ReactiveSystem(GetTrigger(context)), context_(context) {}

std::unique_ptr<entities::Collector> SceneObjectSystem::GetTrigger(GameContext& context) {
  // Just the adding of the component triggers the system, so later work on the same component must
  // not replace it unless a new object is wanted.
  return std::make_unique<entities::Collector>(context.GetGroup(GameMatcher::GameObject()),
                                               entities::GroupEvent::Added);
}

void SceneObjectSystem::Initialize() {
  // A root still in place means an earlier setup has not been torn down. Going on would subscribe
  // twice and give each node back twice.
  if (ObjectsRoot()) return;
  ObjectsRoot() = Node::Create("BattleObjects");
  alive_ = std::make_shared<bool>(true);
  // The subscription is not removed at the end of the battle. The handler therefore captures its
  // own share of the flag and not the system, and can still read it after the system is gone.
  context_.OnEntityWillBeDestroyed.push_back([alive = alive_](entities::Context&, entities::Entity& raw) {
    if (!*alive) return;
    auto& entity = static_cast<GameEntity&>(raw);
    // An entity whose object could not be made has an empty GameObject and nothing to give back.
    if (!entity.hasGameObject() || !entity.gameObject().GameObject) return;
    // Held by its own reference, so that the node lives through the unlinking and the return to
    // the pool.
    const Ref<Node> go = entity.gameObject().GameObject;
    if (entity.linkedObject()) entity.Unlink();
    // In the pool the views hear nothing more: the battle's stage outlives them, and only views bound to a live
    // entity may answer its end.
    if (const auto view = go->Get<TransformListener>()) view->EndBinding();
    // FormationView does not derive from TransformListener, so the lookup above does not find it
    // and it needs its own.
    if (const auto view = go->Get<FormationView>()) view->EndBinding();
    AssetContainer& container = ContainerOf(entity.gameObject().Container);
    // A soldier of a crowd is not the pool's, which destroys it.
    if (container.Pool()) {
      container.ReleaseToGameObjectPool(go);
    } else {
      go->Destroy();
    }
  });
}

// An entity may have lost the component between being collected and being processed.
bool SceneObjectSystem::Filter(GameEntity& e) { return e.hasGameObject(); }

void SceneObjectSystem::Execute(std::span<GameEntity* const> entities) {
  for (GameEntity* entity : entities) {
    auto& object = entity->gameObject();
    AssetContainer& container = ContainerOf(object.Container);
    // A missing or failing asset costs just its own entity: it is logged and skipped, and the loop
    // goes on with the others.
    if (!container.IsInContainer(object.AssetName)) {
      Log::Warning("SceneObjectSystem {0} not found in container", object.AssetName);
      continue;
    }
    Ref<Node> go;
    try {
      // Soldiers come in hundreds: they are copies in crowds of baked figures where their models allow it.
      const bool soldier = entity->hasObjTag() && entity->objTag().Tag == ObjTag::Soldier;
      // An empty result means no crowd copy could be made, and the soldier then takes the ordinary
      // way through its container.
      if (soldier) go = soldiers_.Make(container, object.AssetName, ObjectsRoot());
      if (!go) go = container.GetAsset<Node>(object.AssetName, ObjectsRoot());
    } catch (const std::exception& e) {
      Log::Warning("SceneObjectSystem {0}: {1}", object.AssetName, e.what());
      continue;
    }
    if (!go) continue;
    // Done before the view is bound, so that a visibility change heard from the entity afterwards
    // has the last word.
    go->SetActive(true);
    OrloUtils::SetLayerRecursively(go, GameplayLayers::Gameplay());
    // The handler in Initialize undoes this link before the node goes back.
    entity->Link(go);
    if (IGameEntityHandler* view = ViewFor(go, *entity)) view->SetGameEntity(*entity);
    // Written into the component in place, which raises no new Added event, so the system does not
    // run again for the same entity. From here on the destroy handler knows there is a node to
    // give back.
    object.GameObject = go;
  }
}

void SceneObjectSystem::TearDown() {
  AC_Characters::Container().ClearGameObjectPool();
  AC_Battle::Container().ClearGameObjectPool();
  // The flag is empty if Initialize returned early. Once it is false, entities destroyed later are
  // ignored by the handler, whose nodes go with the root below.
  if (alive_) *alive_ = false;
  if (ObjectsRoot()) {
    ObjectsRoot()->Destroy();
    // Emptying the root lets the next battle's Initialize do its work.
    ObjectsRoot() = nullptr;
  }
}

}  // namespace game

/*
 * Drives the battle camera's shake, splash and radial blur, and carries the visual settings into
 * the scene and the global shader state. Settings are applied when the effect component is enabled
 * and again whenever the graphics options change. Shadow changes go through the enabled
 * GraphicsInit, reached by its static main, which may appear later than the camera and is waited
 * for. GraphicsInit itself publishes the scene's light, shadow and tint values as shader globals,
 * and a small separate component loops the rain camera's alpha.
 */
#include "battle/camera/GameplayCameraEffect.h"

#include <cmath>

#include "assets/AC_Battle.h"
#include "battle/logic/GameplayContext.h"
#include "battle/view/BattleViews.h"
#include "battle/view/GameplayVisualSetting.h"
#include "common/time/Timer.h"
#include "config/battle/Battle.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/render/Bloom.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCopy.h"
#include "engine/render/ScreenEffects.h"
#include "engine/render/Shader.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/tasks/Waits.h"
#include "player/GameSettingManager.h"

namespace game {

COMPONENT(GameplayCameraEffect, Component,
          OPTIONAL(ShakeDuration, ShakeStrength, SplashDuration, SplashObject, SplashCurve, RadialBlurComponent,
                   BloomBhv, RadialBlurCurve, RadialBlurTime, CameraShakeNode, TerrainEffectObject,
                   EnvironmentObjects));
COMPONENT(GraphicsInit, Component,
          OPTIONAL(ShadowLightAngle, ShadowAngle, AmbientColor, Lighter, ShadowColor, ShadowType, RunGPUAnim,
                   EnableSceneTint, EnableArrowFire, LightmapIntensity, SceneLightIntensity, SceneTintA, SceneTintB,
                   Saturation));
COMPONENT(RainCameraAlphaAnimation, Component, FIELDS(RainCamera), OPTIONAL(Curve, Duration, TimeElapsed));

namespace {

const PropertyId kAlpha{"_Alpha"};
const PropertyId kSimpleShadowOff{"SimpleShadowOFF"}, kSimpleXYShadow{"SimpleXYShadow"},
    kSimpleXZShadow{"SimpleXZShadow"}, kLightmapOn{"LIGHTMAP_ON"}, kSceneTintOn{"SCENE_TINT_ON"};
const PropertyId kSimLightDir{"_SimLightDir"}, kTanShadowlightRad{"_TanShadowlightRad"}, kShadowColor{"_ShadowColor"},
    kShadowDir{"_ShadowDir"}, kAmbientColor{"_AmbientColor"}, kLightmapIntensity{"_LightmapIntensity"},
    kSceneLightIntensity{"_SceneLightIntensity"}, kSceneTint{"_SceneTint"}, kSaturation{"_Saturation"},
    kAnimGlobalTime{"_AnimGlobalTime"};
constexpr int kShakeVibrato = 10;
constexpr float kShakeRandomness = 90;

void SetKeyword(PropertyId id, bool on) {
  if (on) {
    Shader::Globals().EnableKeyword(id);
  } else {
    Shader::Globals().DisableKeyword(id);
  }
}

// The w of 0 marks the vector as a direction, not a point.
Vec4 Direction(Vec3 v) { return {v, 0}; }

}  // namespace

void GameplayCameraEffect::OnCreate() {
  // Components assigned in the scene take precedence; only empty fields are filled from this node.
  if (!RadialBlurComponent) RadialBlurComponent = node->Get<engine::RadialBlur>();
  if (!BloomBhv) BloomBhv = node->Get<Bloom>();
  // The blur runs only while an end effect plays it.
  if (RadialBlurComponent) RadialBlurComponent->SetEnabled(false);
}

void GameplayCameraEffect::OnEnable() {
  GameSettingManager::GetInstance().OnGraphicSet.Add(this, &GameplayCameraEffect::OnGraphicSet);
  // Applied at once as well, since options changed while this was disabled raised no call here.
  UpdateVisualSetting();
}

void GameplayCameraEffect::OnDisable() {
  GameSettingManager::GetInstance().OnGraphicSet.Remove(this, &GameplayCameraEffect::OnGraphicSet);
  // Everything started while enabled is undone here: the subscription, the screen copy, the shake
  // and the splash. Clearing the splash timer matters as much as killing it, because PlaySplash
  // takes a set timer for a running splash.
  ClearCommandBuffer();
  _shakeTweener.Kill();
  if (_splashTimer) _splashTimer->Kill();
  _splashTimer = nullptr;
}

void GameplayCameraEffect::OnGraphicSet() { UpdateVisualSetting(); }

void GameplayCameraEffect::Shake() { StartShake(ShakeDuration, ShakeStrength); }

// Halves both values: 0.4 s at strength 1 becomes 0.2 s at 0.5.
void GameplayCameraEffect::ShakeHalf() { StartShake(ShakeDuration * 0.5f, ShakeStrength * 0.5f); }

void GameplayCameraEffect::StartShake(float duration, float strength) {
  // The old shake is stopped first, so two tweens never move the same node together.
  _shakeTweener.Kill();
  if (!CameraShakeNode) return;
  _shakeTweener =
      Tweens::ShakePosition(CameraShakeNode, Vec3(strength), duration, kShakeVibrato, kShakeRandomness, true);
}

void GameplayCameraEffect::Splash() { PlaySplash(); }

// Splash starts this without waiting for it. A splash asked for during another one queues behind
// it; the wait is a loop because, on waking, another waiter may already have set a new timer.
Task<> GameplayCameraEffect::PlaySplash() {
  while (_splashTimer) co_await _splashTimer->GetAwaiter();
  if (!SplashObject) co_return;
  SplashObject->SetActive(true);
  const Ref<Renderer> quad = SplashObject->Get<Renderer>();
  _splashTimer = Timer::Tween(SplashDuration,
                              {this,
                               [quad](float value) {
                                 // The curve's value is turned round: 0.25 gives an alpha of 0.75,
                                 // so the quad fades as the value rises.
                                 if (quad) quad->OwnMaterial()->SetFloat(kAlpha, 1 - value);
                               }},
                              SplashCurve)
                     ->BindHost(this)
                     ->SetOnComplete({this, [this](Timer&) {
                                        if (SplashObject) SplashObject->SetActive(false);
                                        // Frees the effect for the next splash, whose wait goes on
                                        // until this field is null.
                                        _splashTimer = nullptr;
                                      }});
}

void GameplayCameraEffect::RadialBlur(Vec3 center) {
  // The timer doubles as the busy mark. Unlike a splash, a blur requested while one runs is
  // dropped, not queued.
  if (!RadialBlurComponent || !_currentVisualSetting || !_currentVisualSetting->RadialBlur || _radialBlurTimer) return;
  // The centre is projected once, at the start, so the blur does not follow the point if the
  // camera moves.
  if (const Ref<Camera> camera = node->Get<Camera>())
    RadialBlurComponent->ScreenPosTarget = Vec2(camera->WorldToViewportPoint(center));
  RadialBlurComponent->SetEnabled(true);
  _radialBlurTimer = Timer::Tween(RadialBlurTime,
                                  {this,
                                   [this](float value) {
                                     if (RadialBlurComponent) RadialBlurComponent->SampleStrength = value;
                                   }},
                                  RadialBlurCurve)
                         ->BindHost(this)
                         ->SetOnComplete({this, [this](Timer&) {
                                            if (RadialBlurComponent) RadialBlurComponent->SetEnabled(false);
                                            _radialBlurTimer = nullptr;
                                          }});
}

void GameplayCameraEffect::StopRadialBlur() {
  if (_radialBlurTimer) _radialBlurTimer->Kill();
  // Does what the blur's completion would have done, so that a later RadialBlur is not refused as
  // still running.
  _radialBlurTimer = nullptr;
  if (RadialBlurComponent) RadialBlurComponent->SetEnabled(false);
}

void GameplayCameraEffect::UpdateVisualSetting() {
  // With no setting for the current battle, the last applied look stays.
  if (const auto setting = GameplayVisualSetting::ForCurrentBattle()) ApplyVisualSetting(setting);
}

void GameplayCameraEffect::ApplyVisualSetting(Ref<GameplayVisualSetting> visual) {
  // Stored before the steps below, because UpdateShadow and InitCommandBuffer read it from the
  // field.
  _currentVisualSetting = visual;
  const GameplayVisualSetting& setting = *visual;
  Time::SetTargetFrameRate(setting.FrameRate);
  if (BloomBhv) BloomBhv->SetEnabled(setting.Bloom);
  for (const auto& environment : EnvironmentObjects) {
    if (environment) environment->SetActive(setting.Environment);
  }
  if (TerrainEffectObject) TerrainEffectObject->SetActive(setting.TerrainEffect);
  SetKeyword(kDistortionEnable, setting.Distortion);
  UpdateShadow();
  // Clearing first lets the same two calls serve both ways: with distortion off the old copy is
  // gone, and with it on a new one is made.
  ClearCommandBuffer();
  InitCommandBuffer();
}

Task<> GameplayCameraEffect::UpdateShadow() {
  while (!GraphicsInit::main) co_await NextFrame(this);
  // The setting is read after the wait, so if it changed in the meantime the latest one is
  // applied.
  if (_currentVisualSetting) GraphicsInit::main->UpdateShadow(_currentVisualSetting->ShadowType);
}

void GameplayCameraEffect::InitCommandBuffer() {
  if (!_currentVisualSetting || !_currentVisualSetting->Distortion) return;
  node->GetOrAdd<ScreenCopy>();
}

void GameplayCameraEffect::ClearCommandBuffer() {
  // Removed immediately, because InitCommandBuffer may follow at once and its GetOrAdd should not
  // find the old copy.
  if (const Ref<ScreenCopy> copy = node->Get<ScreenCopy>()) copy->DestroyNow();
}

void GraphicsInit::OnEnable() {
  main = this;
  Init();
}

void GraphicsInit::OnDisable() {
  // Only the current instance clears the pointer. If another was enabled before this one is
  // disabled, that one stays in place.
  if (main.Get() == this) main = nullptr;
}

void GraphicsInit::Init() {
  ArrowFire::Enabled = EnableArrowFire;
  SetKeyword(kLightmapOn, true);
  SetKeyword(kSceneTintOn, EnableSceneTint);
  auto& globals = Shader::Globals();
  const Quat light = Lighter ? Lighter->LocalRotation() : Quat(1, 0, 0, 0);
  // The light's direction is its local up axis. Without a Lighter the identity rotation leaves it
  // at straight up.
  globals.SetVector(kSimLightDir, Direction(light * Vec3(0, 1, 0)));
  // Handed over as a tangent, so the shader need not compute it: 45 degrees gives 1.
  globals.SetFloat(kTanShadowlightRad, std::tan(glm::radians(ShadowLightAngle)));
  // Calls the inner method because UpdateShadow would return at once, the type being equal to the
  // field. It has to come before the shadow direction is published below, since it computes that
  // direction.
  _UpdateShadow(ShadowType);
  globals.SetColor(kShadowColor, ShadowColor);
  globals.SetVector(kShadowDir, Direction(_shadowDir));
  globals.SetColor(kAmbientColor, AmbientColor);
  globals.SetFloat(kLightmapIntensity, LightmapIntensity);
  globals.SetFloat(kSceneLightIntensity, SceneLightIntensity);
  globals.SetColor(kSceneTint, SceneTintA * SceneTintB);
  globals.SetFloat(kSaturation, Saturation);
}

void GraphicsInit::UpdateShadow(SimpleShadowType type) {
  if (type == ShadowType) return;
  ShadowType = type;
  _UpdateShadow(type);
}

void GraphicsInit::_UpdateShadow(SimpleShadowType type) {
  switch (type) {
    // Off leaves before the direction is touched, so the last one is kept.
    case SimpleShadowType::Off: SetKeyword(kSimpleShadowOff, true); return;
    case SimpleShadowType::XY:
      SetKeyword(kSimpleShadowOff, false);
      SetKeyword(kSimpleXYShadow, true);
      // The unit diagonal (0.71, 0, 0.71) is turned about the vertical axis by ShadowAngle; 90
      // degrees gives (0.71, 0, -0.71).
      _shadowDir = glm::angleAxis(glm::radians(ShadowAngle), Vec3(0, 1, 0)) * glm::normalize(Vec3(1, 0, 1));
      break;
    case SimpleShadowType::XZ:
      SetKeyword(kSimpleShadowOff, false);
      SetKeyword(kSimpleXZShadow, true);
      // Here the diagonal (0.71, 0.71, 0) turns about z; 90 degrees gives (-0.71, 0.71, 0).
      _shadowDir = glm::angleAxis(glm::radians(ShadowAngle), Vec3(0, 0, 1)) * glm::normalize(Vec3(1, 1, 0));
      break;
  }
  Shader::Globals().SetVector(kShadowDir, Direction(_shadowDir));
}

void GraphicsInit::OnUpdate() {
  if (RunGPUAnim) Shader::Globals().SetFloat(kAnimGlobalTime, static_cast<float>(Time::Now()));
}

void RainCameraAlphaAnimation::Step(float deltaTime) {
  TimeElapsed += deltaTime;
  // The loop restarts at exactly 0 and drops the overshoot: with a duration of 2, a step from 1.95
  // by 0.1 gives 0, not 0.05.
  if (TimeElapsed > Duration) TimeElapsed = 0;
  // The curve is read from 0 to 1 whatever the duration. A duration of 0 reads its start instead
  // of dividing by zero.
  if (RainCamera) RainCamera->alpha = Curve.Evaluate(Duration > 0 ? TimeElapsed / Duration : 0);
}

void RainCameraAlphaAnimation::OnUpdate() { Step(Time::Delta()); }

}  // namespace game

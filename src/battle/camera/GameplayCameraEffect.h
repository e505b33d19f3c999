#pragma once

#include "battle/view/GameplayController.h"
#include "battle/view/GameplayVisualSetting.h"
#include "common/Prelude.h"
#include "engine/anim/Curve.h"
#include "engine/anim/Tween.h"
#include "engine/scene/Component.h"

namespace engine {
class Bloom;
class RadialBlur;
class RainOverlay;
class Renderer;
}  // namespace engine

namespace game {

class Timer;

/// The battle camera's screen effects, and the graphic quality of the battle scene that it applies.
class GameplayCameraEffect : public Component, public IGameplayCameraEffect {
  REFLECTED;

  float ShakeDuration = 0.5f;
  float ShakeStrength = 0.3f;
  float SplashDuration = 0.5f;
  /// A full-screen quad whose material fades by "_Alpha".
  Ref<Node> SplashObject;
  Curve SplashCurve = Curve::Linear(0, 0, 1, 1);
  Ref<RadialBlur> RadialBlurComponent;
  Ref<Bloom> BloomBhv;
  Curve RadialBlurCurve = Curve::Linear(0, 1, 1, 0);
  float RadialBlurTime = 1;
  Ref<Node> CameraShakeNode;
  Ref<Node> TerrainEffectObject;
  List<Ref<Node>> EnvironmentObjects;

  void Shake() override;
  void ShakeHalf();
  /// Splashes asked for during one play one after another.
  void Splash() override;
  /// Blurs away from a point of the field; nothing while one runs or the quality has none.
  void RadialBlur(Vec3 center);
  void StartRadialBlur(Vec3 center) override { RadialBlur(center); }
  void StopRadialBlur() override;
  /// Applies the quality chosen for the battle's scene: frame rate, bloom, environment, terrain effect, distortion and
  /// shadows.
  void UpdateVisualSetting();
  void ApplyVisualSetting(Ref<GameplayVisualSetting> setting);
  Task<> UpdateShadow();
  void InitCommandBuffer();
  void ClearCommandBuffer();

  const GameplayVisualSetting* CurrentVisualSetting() const { return _currentVisualSetting.Get(); }
  bool IsShaking() const { return _shakeTweener.IsActive(); }
  bool IsBlurring() const { return static_cast<bool>(_radialBlurTimer); }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnGraphicSet();
  Task<> PlaySplash();
  void StartShake(float duration, float strength);

  Ref<GameplayVisualSetting> _currentVisualSetting;
  Tween _shakeTweener;
  Ptr<Timer> _splashTimer;
  Ptr<Timer> _radialBlurTimer;
};

/// The battle scene's lighting and flat shadows, published to every shader. The enabled one is `main`.
class GraphicsInit : public Component {
  REFLECTED;

  static inline Ref<GraphicsInit> main;

  float ShadowLightAngle = 30;
  float ShadowAngle = 30;
  Color AmbientColor{0, 0, 0, 1};
  Ref<Node> Lighter;
  Color ShadowColor{0, 0, 0, 0.5f};
  SimpleShadowType ShadowType = SimpleShadowType::XZ;
  bool RunGPUAnim = false;
  bool EnableSceneTint = false;
  bool EnableArrowFire = false;
  float LightmapIntensity = 1;
  float SceneLightIntensity = 1;
  Color SceneTintA{1, 1, 1, 1};
  Color SceneTintB{1, 1, 1, 1};
  float Saturation = 1;

  void Init();
  /// Switches only when the kind differs.
  void UpdateShadow(SimpleShadowType type);
  void _UpdateShadow(SimpleShadowType type);
  Vec3 ShadowDir() const { return _shadowDir; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  Vec3 _shadowDir{};
};

/// Pulses the rain overlay's opacity along a curve, over and over.
class RainCameraAlphaAnimation : public Component {
  REFLECTED;

  Curve Curve = engine::Curve::Linear(0, 1, 1, 1);
  float Duration = 1;
  float TimeElapsed = 0;
  Ref<RainOverlay> RainCamera;

  /// Adds one frame's time and sets the opacity.
  void Step(float deltaTime);

 protected:
  void OnUpdate() override;
};

}  // namespace game

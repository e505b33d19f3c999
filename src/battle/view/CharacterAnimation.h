#pragma once

#include <array>
#include <map>

#include "battle/logic/ActionConfigs.h"
#include "common/Prelude.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/entities/Systems.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Component.h"

namespace engine {
class AnimationClip;
class FigureCrowd;
struct AnimMapClip;
}  // namespace engine

namespace game {

/// What the battle views and the character displays of windows tell a figure's animation.
class IGameplayAnimator {
 public:
  virtual ~IGameplayAnimator() = default;
  virtual void PlayAnimation(ActionEnum action) = 0;
  /// Keeps the pose.
  virtual void PauseAnimation() = 0;
  /// Moves the animation on by that much of the battle's (or the window's) time.
  virtual void OnAnimationDeltaTime(float deltaTime) = 0;
};

/// A hero's sound for each action: `SoundInfo` is a JSON object from action names to sound names.
class ActionSoundConfig : public Settings {
  REFLECTED;

  std::string HeroName;
  std::string SoundInfo = "{}";

  /// Parsed once; text that is not such an object is reported once and plays nothing.
  const std::map<ActionEnum, std::string>& SoundMap();
  void PlaySound(ActionEnum action);

 private:
  std::optional<std::map<ActionEnum, std::string>> _soundMap;
};

/// Animates a hero's figure with one clip per action, moved on only by the time it is given, so that the replay's
/// pauses and time scales reach it. The clips are the model's own, named after the actions ("Idle", "Run", ...).
class CharacterGraphAnimator : public Component, public IGameplayAnimator {
  REFLECTED;

  /// How fast Run plays.
  float OverrideRunSpeed = 1;
  AssetRef<ActionSoundConfig> SoundConfig;

  void PlayAnimation(ActionEnum action) override;
  void PauseAnimation() override;
  void OnAnimationDeltaTime(float deltaTime) override;
  /// The body's skinned parts ("SG_MX...", direct children) drawn with or without their shadow look.
  void SetBodyMatShadow(bool isShadow);
  /// Logs which actions have a clip.
  void InspectClips();
  bool IsPlaying() const { return _isPlaying; }
  Ptr<const AnimationClip> ClipOf(ActionEnum action);

 protected:
  void OnCreate() override;

 private:
  /// Once: takes the clips from the model's animator, which then stands still. Throws without one.
  void CheckInit();

  std::array<Ptr<const AnimationClip>, kActionCount> Clips{};
  ClipPlayer _player;
  float _speed = 1;
  bool _isPlaying = false;
  bool _isInited = false;
};

class AnimMapBasedAnimator;

/// Plays a figure outside battle, as in the windows that show a hero or a soldier, at frame time × Speed.
class AutoplayCharacterAnimation : public Component {
  REFLECTED;

  ActionEnum ActionToPlay = ActionEnum::Idle;
  float Speed = 1;
  bool PlayOnEnable = true;

  void Play();
  void Play(ActionEnum action);
  /// For templates, whose events cannot choose between the two.
  void PlayDefault();
  /// The hero's animator on the same node; none when it has none.
  Ref<CharacterGraphAnimator> Animator();
  /// The baked soldier's animator on the same node; none when it has none.
  Ref<AnimMapBasedAnimator> BakedAnimator();

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnUpdate() override;

 private:
  /// Whichever of the two the node carries, a hero's first; none when it has neither.
  IGameplayAnimator* Played();

  Ref<CharacterGraphAnimator> _animator;
  Ref<AnimMapBasedAnimator> _baked;
};

/// Plays a soldier of an instanced crowd: its clips are baked, and the shader moves it along the battle's clock, so a
/// play only tells the crowd which clip runs between which times. Copies that play one clip share one material.
class AnimMapBasedAnimator : public Component, public IGameplayAnimator {
  REFLECTED;

  /// Between times 0 and 60000 of the battle's clock.
  void PlayAnimation(ActionEnum action) override;
  /// Without a clip for the action the soldier holds its pose.
  void PlayAnimation(ActionEnum action, float startTime, float endTime);
  void PauseAnimation() override;
  /// The shader keeps the time.
  void OnAnimationDeltaTime(float) override {}
  /// The copy of the crowd that this soldier is.
  void SetCopy(Ref<FigureCrowd> crowd, int copy);
  /// None when the figure has no clip of that action.
  const AnimMapClip* GetClip(ActionEnum action) const;

 private:
  Ref<FigureCrowd> crowd_;
  int copy_ = -1;
};

/// Gives the battle's game time to the shader of baked soldiers, so that they stop and speed up with the replay.
class AnimMapPlaySystem final : public entities::IExecuteSystem {
 public:
  void Execute() override;
};

/// How battle assets are named after their models and effects.
namespace GameplayNameExtension {
std::string GetLowModelName(std::string_view modelName);
std::string GetHorseName(std::string_view modelName);
bool ModelNameIsRider(std::string_view modelName);
std::string GetBattleEffectConfigName(std::string_view effectName);
/// One of the model's voice sounds in the player's language, at random; empty when it has none.
std::string GetRandomSoundFromModeName(std::string_view modelName);
}  // namespace GameplayNameExtension

}  // namespace game

/*
 * Turns action requests into motion and sound for two kinds of battle figure. A hero takes one
 * clip per action from its model on first use and then moves by the delta time handed to it. A
 * crowd soldier passes a clip name and a time window to its crowd, while a system publishes the
 * game time to the shaders. Outside battle, the autoplay component drives whichever of the two
 * sits on its node through the shared interface, with scaled frame time. The enumerator names of
 * the actions are the key that joins sounds, clips and baked clips.
 */
#include "battle/view/CharacterAnimation.h"

#include <nlohmann/json.hpp>

#include "assets/AC_Characters.h"
#include "battle/logic/GameplayContext.h"
#include "battle/model/GameContext.h"
#include "common/audio/AudioManager.h"
#include "common/value/Enums.h"
#include "common/value/RandomUtils.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/render/FigureCrowd.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

SETTINGS(ActionSoundConfig, FIELDS(HeroName, SoundInfo));
COMPONENT(CharacterGraphAnimator, Component, OPTIONAL(OverrideRunSpeed, SoundConfig), ACTIONS(InspectClips));
COMPONENT(AnimMapBasedAnimator, Component);
COMPONENT(AutoplayCharacterAnimation, Component, OPTIONAL(ActionToPlay, Speed, PlayOnEnable), ACTIONS(PlayDefault));

namespace {

std::string ActionName(ActionEnum action) { return EnumeratorName(action); }

// Tries the values 0 to kActionCount - 1 in turn, so the actions must be numbered without gaps
// from 0. The match is exact, including case: "run" does not find Run.
std::optional<ActionEnum> ActionNamed(std::string_view name) {
  for (int value = 0; value < kActionCount; ++value) {
    if (ActionName(static_cast<ActionEnum>(value)) == name) return static_cast<ActionEnum>(value);
  }
  return std::nullopt;
}

}  // namespace

// ---- Sounds

const std::map<ActionEnum, std::string>& ActionSoundConfig::SoundMap() {
  // The empty map is put in place before the parse, so a failure is remembered too: later calls
  // return here and neither parse nor log again.
  if (_soundMap) return *_soundMap;
  _soundMap.emplace();
  try {
    const auto parsed = nlohmann::json::parse(SoundInfo);
    if (!parsed.is_object()) throw FormatError("not an object");
    for (const auto& [name, sound] : parsed.items()) {
      const auto action = ActionNamed(name);
      // One bad entry rejects the whole text. The throw ends in the catch below, which also clears
      // the entries already taken, so a hero has either all of its listed sounds or none.
      if (!action || !sound.is_string()) throw FormatError(fmt::format("no sound of an action at {}", name));
      (*_soundMap)[*action] = sound.get<std::string>();
    }
  } catch (const std::exception&) {
    Log::Error("{} 的音效配置有问题 {}", HeroName, SoundInfo);
    _soundMap->clear();
  }
  return *_soundMap;
}

void ActionSoundConfig::PlaySound(ActionEnum action) {
  const auto& sounds = SoundMap();
  if (const auto found = sounds.find(action); found != sounds.end()) AudioManager::PlaySound(found->second);
}

// ---- Heroes

void CharacterGraphAnimator::OnCreate() {
  // The model's parts and clips may come after this component; then the first play takes them.
  if (node->Get<engine::Animator>()) CheckInit();
}

void CharacterGraphAnimator::CheckInit() {
  if (_isInited) return;
  const auto animator = node->Get<engine::Animator>();
  if (!animator) throw StateError(fmt::format("Clips == null in {}", node->Name()));
  for (int value = 0; value < kActionCount; ++value) {
    // A slot may stay null when the model has no clip of that name; PlayAnimation and InspectClips
    // test for it.
    Clips[static_cast<size_t>(value)] = animator->FindClip(ActionName(static_cast<ActionEnum>(value)));
  }
  // Only the time given to this component moves the figure.
  animator->Stop();
  animator->SetEnabled(false);
  _player = ClipPlayer(node);
  // Set last, so that after the throw above a later call tries again, when the animator may have
  // been added.
  _isInited = true;
}

Ptr<const AnimationClip> CharacterGraphAnimator::ClipOf(ActionEnum action) {
  CheckInit();
  const auto index = static_cast<int>(action);
  // The range is checked because an enum can hold a number cast from outside data; such an action
  // counts as one without a clip.
  return index >= 0 && index < kActionCount ? Clips[static_cast<size_t>(index)] : nullptr;
}

void CharacterGraphAnimator::PlayAnimation(ActionEnum action) {
  CheckInit();
  _isPlaying = true;
  if (const auto clip = ClipOf(action)) {
    _player.Play(clip);
  } else {
    // A figure without that action keeps its pose, as a soldier without the clip does.
    _player.Stop();
  }
  // Set at each play, so the action after Run goes back to 1. With OverrideRunSpeed 1.5, a delta
  // of 0.02 moves Run on by 0.03.
  _speed = action == ActionEnum::Run ? OverrideRunSpeed : 1;
  // The sound does not depend on the clip: an action without one is still heard.
  if (SoundConfig) SoundConfig->PlaySound(action);
}

// Just the flag drops; the player keeps its clip and position, and the next PlayAnimation raises
// the flag again.
void CharacterGraphAnimator::PauseAnimation() { _isPlaying = false; }

void CharacterGraphAnimator::OnAnimationDeltaTime(float deltaTime) {
  if (_isPlaying && _isInited) _player.Advance(_speed * deltaTime);
}

void CharacterGraphAnimator::SetBodyMatShadow(bool isShadow) {
  for (const Ref<Node>& child : node->Children()) {
    if (!child->Name().starts_with("SG_MX")) continue;
    if (const auto skinned = child->Get<SkinnedMeshRenderer>())
      skinned->OwnMaterial()->SetFloat("_Shadow", isShadow ? 1.f : 0.f);
  }
}

void CharacterGraphAnimator::InspectClips() {
  Log::Info("{} -> InspectClips", node->Name());
  for (int value = 0; value < kActionCount; ++value) {
    const auto action = static_cast<ActionEnum>(value);
    // ClipOf runs CheckInit, so inspecting a figure also stops and disables its animator, and
    // throws on a node without one.
    if (ClipOf(action)) {
      Log::Info("{} -> true", ActionName(action));
    } else {
      Log::Warning("{} -> false", ActionName(action));
    }
  }
  Log::Info("{} -> InspectClips End", node->Name());
}

// ---- Outside battle

Ref<CharacterGraphAnimator> AutoplayCharacterAnimation::Animator() {
  // A null result is not kept: the node is asked again on the next call, so an animator added
  // later is still found.
  if (!_animator) _animator = node->Get<CharacterGraphAnimator>();
  return _animator;
}

Ref<AnimMapBasedAnimator> AutoplayCharacterAnimation::BakedAnimator() {
  if (!_baked) _baked = node->Get<AnimMapBasedAnimator>();
  return _baked;
}

IGameplayAnimator* AutoplayCharacterAnimation::Played() {
  if (const Ref<CharacterGraphAnimator> hero = Animator()) return hero.Get();
  if (const Ref<AnimMapBasedAnimator> baked = BakedAnimator()) return baked.Get();
  return nullptr;
}

void AutoplayCharacterAnimation::OnCreate() {
  if (!Played()) SetEnabled(false);
}

void AutoplayCharacterAnimation::OnEnable() {
  if (PlayOnEnable) Play();
}

void AutoplayCharacterAnimation::OnUpdate() {
  // Speed reaches heroes alone, since the baked animator ignores the delta it is given.
  if (IGameplayAnimator* animator = Played()) animator->OnAnimationDeltaTime(Time::Delta() * Speed);
}

void AutoplayCharacterAnimation::Play() {
  if (IGameplayAnimator* animator = Played()) animator->PlayAnimation(ActionToPlay);
}

void AutoplayCharacterAnimation::PlayDefault() { Play(); }

void AutoplayCharacterAnimation::Play(ActionEnum action) {
  // The action is stored, so the next OnEnable with PlayOnEnable set plays this one again.
  ActionToPlay = action;
  Play();
}

// ---- Names

void AnimMapBasedAnimator::SetCopy(Ref<FigureCrowd> crowd, int copy) {
  crowd_ = std::move(crowd);
  copy_ = copy;
}

const AnimMapClip* AnimMapBasedAnimator::GetClip(ActionEnum action) const {
  if (!crowd_ || !crowd_->Figure()) return nullptr;
  const AnimMapClip* clip = crowd_->Figure()->Find(ActionName(action));
  // A clip entry without its baked map counts as no clip, and the soldier is then paused by
  // PlayAnimation.
  return clip && clip->animMap ? clip : nullptr;
}

void AnimMapBasedAnimator::PlayAnimation(ActionEnum action) { PlayAnimation(action, 0, 60000); }

void AnimMapBasedAnimator::PlayAnimation(ActionEnum action, float startTime, float endTime) {
  if (!GetClip(action)) {
    PauseAnimation();
    return;
  }
  crowd_->Play(copy_, ActionName(action), startTime, endTime);
}

void AnimMapBasedAnimator::PauseAnimation() {
  // Until SetCopy has been called there is no crowd and the copy is -1, so there is nothing to
  // pause.
  if (!crowd_ || copy_ < 0) return;
  crowd_->Pause(copy_);
}

// Written as a shader global, so one write per run serves all the materials that read it, however
// many soldiers there are.
void AnimMapPlaySystem::Execute() { Shader::Globals().SetFloat(kAnimGlobalTime, GameplayContext::GameTime()); }

namespace GameplayNameExtension {

std::string GetLowModelName(std::string_view modelName) { return std::string(modelName) + "_low"; }

std::string GetHorseName(std::string_view modelName) { return std::string(modelName) + "_rider"; }

// The mark may stand anywhere in the name, so "x_rider_low" is a rider too.
bool ModelNameIsRider(std::string_view modelName) { return modelName.find("_rider") != std::string_view::npos; }

std::string GetBattleEffectConfigName(std::string_view effectName) { return std::string(effectName) + "_Config"; }

std::string GetRandomSoundFromModeName(std::string_view modelName) {
  const std::string suffix = LanguageManager::GetLanguageSoundNameSuffix(LanguageManager::CurLanguageType());
  List<std::string> candidates;
  const std::string first = fmt::format("{}_Sound{}", modelName, suffix);
  const bool hasFirst = AC_Characters::IsIn_AC_Characters(first);
  if (hasFirst) candidates.push_back(first);
  // The unnumbered sound counts as the first, so numbering goes on from 2; without it, numbering
  // starts at 1. The search stops at the first gap: with _Sound, _Sound2 and _Sound4 present, two
  // candidates are found and _Sound4 is not reached.
  for (int n = hasFirst ? 2 : 1;; ++n) {
    const std::string name = fmt::format("{}_Sound{}{}", modelName, n, suffix);
    if (!AC_Characters::IsIn_AC_Characters(name)) break;
    candidates.push_back(name);
  }
  return RandomUtils::RandomItem(candidates);
}

}  // namespace GameplayNameExtension
}  // namespace game

/*
 * Plays clips and keeps each started sound in sounds_ until it is stopped or found to have ended.
 * With an open device a Voice does the playing; without one, a sound is only an end time on the
 * real clock, so that IsPlaying, Pause and Stop still work. Running listeners are counted, and
 * AudioOutput is told whether there are any.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioOutput.h"
#include "engine/core/Error.h"
#include "engine/core/Reset.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"

namespace engine {

COMPONENT(AudioSource, Component, OPTIONAL(clip, loop, playOnEnable, volume_));
COMPONENT(AudioListener, Component);

namespace {

Resettable<int> runningListeners;

}  // namespace

bool AudioSource::Sound::HasEnded() const {
  if (voice) return voice->HasEnded();
  return !loop && !paused && Time::RealNow() >= endTime;
}

void AudioSource::Sound::SetPaused(bool pause) {
  if (std::exchange(paused, pause) == pause) return;
  // While paused, endTime holds the seconds left: paused at 10 with its end at 12 it becomes 2,
  // and resuming at 30 makes it 32.
  endTime += pause ? -Time::RealNow() : Time::RealNow();
  if (voice) voice->SetPaused(pause);
}

AudioSource::AudioSource() = default;

AudioSource::~AudioSource() = default;

float AudioSource::Volume() const { return volume_; }

void AudioSource::SetVolume(float volume) {
  // Written so that NaN also becomes 0.
  volume_ = volume > 0 ? std::min(volume, 1.f) : 0;
  for (Sound& sound : sounds_) {
    if (sound.voice) sound.voice->SetVolume(volume_);
  }
}

void AudioSource::Play() {
  const Ref<AudioClip> played = clip;
  // One-shots are spared, and so is a paused sound with the same clip and looping, which is
  // continued and not started anew.
  std::erase_if(sounds_, [&](const Sound& sound) {
    return !sound.oneShot && !(sound.paused && sound.clip == played && sound.loop == loop);
  });
  const bool resumed =
      std::ranges::any_of(sounds_, [&](const Sound& sound) { return sound.paused && sound.clip == played; });
  for (Sound& sound : sounds_) sound.SetPaused(false);
  if (!resumed) Start(played, false);
}

void AudioSource::PlayOneShot(Ref<AudioClip> shot) { Start(shot, true); }

void AudioSource::Pause() {
  // Ended sounds go first: without a voice, a paused sound never counts as ended.
  std::erase_if(sounds_, std::mem_fn(&Sound::HasEnded));
  for (Sound& sound : sounds_) sound.SetPaused(true);
}

void AudioSource::Stop() { sounds_.clear(); }

bool AudioSource::IsPlaying() const {
  return std::ranges::any_of(sounds_, [](const Sound& sound) { return !sound.paused && !sound.HasEnded(); });
}

void AudioSource::OnFieldsChanged() { SetVolume(volume_); }

void AudioSource::OnEnable() {
  SetVolume(volume_);
  if (playOnEnable) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Start(Ref<AudioClip> played, bool oneShot) {
  std::erase_if(sounds_, std::mem_fn(&Sound::HasEnded));
  if (!played || !IsRunning()) return;
  // A damaged click sound must not keep its button from working.
  Guard("Playing a sound", [&] {
    Sound sound{.clip = played, .oneShot = oneShot, .loop = loop && !oneShot, .voice = nullptr};
    if (AudioOutput::IsOpen()) {
      sound.voice = std::make_unique<AudioOutput::Voice>(played->Samples(), sound.loop, volume_);
    } else {
      sound.endTime = Time::RealNow() + played->Length();
    }
    // Stored only after decoding or measuring has succeeded, so a failure adds no sound.
    sounds_.push_back(std::move(sound));
  });
}

// Counted, so one listener stopping does not silence the output while another still runs.
void AudioListener::OnEnable() { AudioOutput::SetListening(++*runningListeners > 0); }

void AudioListener::OnDisable() { AudioOutput::SetListening(--*runningListeners > 0); }

}  // namespace engine

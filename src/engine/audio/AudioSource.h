#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace engine {

namespace AudioOutput {
class Voice;
}

/// Plays clips, without any position in space, whatever the time scale. Without a sound device a clip still takes its
/// length to play, on the frame clock. Disabling the source stops it.
class AudioSource : public Component {
  REFLECTED;

  /// Both are read by the next `Play`.
  AssetRef<AudioClip> clip;
  bool loop = false;
  bool playOnEnable = false;

  AudioSource();
  ~AudioSource() override;

  /// 0 to 1, for everything that the source plays.
  float Volume() const;
  void SetVolume(float volume);

  /// Starts `clip` from its beginning, or goes on where it was paused. A clip that cannot be decoded logs an error.
  void Play();
  /// Plays once, over whatever else the source plays.
  void PlayOneShot(Ref<AudioClip> shot);
  void Pause();
  void Stop();
  /// True while `clip` or a one-shot sounds; not while paused.
  bool IsPlaying() const;

  void OnFieldsChanged() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Sound {
    Ref<AudioClip> clip;
    bool oneShot = false;
    bool loop = false;
    double endTime = 0;  ///< On `Time::RealNow`; while paused, the seconds that remain.
    bool paused = false;
    std::unique_ptr<AudioOutput::Voice> voice;

    bool HasEnded() const;
    void SetPaused(bool pause);
  };

  void Start(Ref<AudioClip> played, bool oneShot);

  float volume_ = 1;
  std::vector<Sound> sounds_;
};

/// Sources are heard only while at least one listener runs.
class AudioListener : public Component {
  REFLECTED;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine

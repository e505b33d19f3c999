#pragma once

#include "common/Prelude.h"

namespace engine {
class AudioClip;
class AudioSource;
class Node;
}  // namespace engine

namespace game {

class IAudioLoader {
 public:
  virtual ~IAudioLoader() = default;
  // None for a name it does not know.
  virtual Ref<AudioClip> LoadAudioClip(std::string_view assetName) = 0;
};

// Sources that share one volume.
class AudioChannel {
 public:
  enum class Type {
    Single = 0,    // One source; a new sound replaces the old.
    Multiply = 1,  // A source for each sound at a time, reused once silent.
  };

  // Sources are added to `parent`.
  AudioChannel(Ref<Node> parent, Ptr<IAudioLoader> loader, Type type);

  // The source that plays, for stopping a loop; none when there is no such clip.
  Ref<AudioSource> Play(std::string_view clipName, bool loop);
  Ref<AudioSource> PickAudioSource();
  void Pause();
  void Resume();
  void Stop();

  float Volume() const { return volume_; }
  // Clamped to 0..1; reaches sounds that are playing.
  void SetVolume(float volume);
  // Forgets the volume it had.
  void Mute();

 private:
  float volume_ = 1;
  List<Ref<AudioSource>> sources_;
  Ref<Node> parent_;
  Ptr<IAudioLoader> loader_;
  Type type_;
};

}  // namespace game

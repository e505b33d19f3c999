#pragma once

#include <memory>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/video/VideoClip.h"

namespace engine {

class RawImage;
class Texture;

/// Plays a film with its sound, in real time whatever the time scale. Disabling the player stops it.
class VideoPlayer : public Component {
  REFLECTED;

  AssetRef<VideoClip> clip;
  /// Is given the picture when a film starts.
  Ref<RawImage> target;
  /// The film has ended. Also raised, after a logged error, when it cannot be decoded, so that nobody waits for ever.
  Event<> loopPointReached;

  VideoPlayer();
  ~VideoPlayer() override;

  /// Starts `clip`, unless a film is playing.
  void Play();
  /// The last picture stays.
  void Stop();
  bool IsPlaying() const;

  /// None until a film has started.
  Ref<Texture> Picture() const;

 protected:
  void OnDisable() override;

 private:
  struct Playback;

  void OnUpdate() override;
  void Open();
  bool Advance();

  std::unique_ptr<Playback> playback_;
  Ptr<Texture> picture_;
};

}  // namespace engine

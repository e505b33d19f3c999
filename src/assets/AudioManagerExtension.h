#pragma once

#include "assets/AC_Audio.h"
#include "common/audio/AudioChannel.h"

namespace game::AudioManagerExtension {

/// Takes clips from the "Audio" container, then from "Characters". An unlisted name is silent.
class AudioLoader : public IAudioLoader {
 public:
  Ref<AudioClip> LoadAudioClip(std::string_view assetName) override;
};

Ref<AudioSource> PlaySound(AC_Audio::Items item, bool loop = false);
Ref<AudioSource> PlayBgm(AC_Audio::Items item);

}  // namespace game::AudioManagerExtension

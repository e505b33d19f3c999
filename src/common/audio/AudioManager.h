#pragma once

#include "common/audio/AudioChannel.h"

namespace engine {
class AudioListener;
}

// All sound of the client: one channel for music and one for effects. Everything throws until `Init` has run.
namespace game::AudioManager {

// Does nothing the second time.
void Init(Ptr<IAudioLoader> loader);
// The start-up screens work before `Init`, silently.
bool IsInited();
// Disabling it silences everything.
Ref<AudioListener> GetAudioListener();

// Both give the source that plays, or none for a name that the loader does not know.
Ref<AudioSource> PlaySound(std::string_view assetName, bool loop = false);
Ref<AudioSource> PlayBgm(std::string_view assetName);
// Until the next `PlayBgm`.
void PauseBgm();

void SetBgmVolume(float volume);
void SetSfxVolume(float volume);

}  // namespace game::AudioManager

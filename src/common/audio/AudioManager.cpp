/*
 * Holds the client's two audio channels and forwards playback and volume calls to them. `Init`
 * puts the listener and the sources of both channels on one persistent node and gives both the
 * same loader.
 */
#include "common/audio/AudioManager.h"

#include "engine/audio/AudioSource.h"

namespace game::AudioManager {
namespace {

struct Mixer {
  Ref<Node> host;
  Ref<AudioListener> listener;
  Ptr<AudioChannel> bgm;
  Ptr<AudioChannel> sfx;
};
Resettable<Mixer> mixer;

}  // namespace

void Init(Ptr<IAudioLoader> loader) {
  // The host marks that `Init` has run; a second pass would create another node and listener.
  if (mixer->host) return;
  const Ref<Node> host = Node::Create("[AudioManager]");
  host->MakePersistent();
  *mixer = {host, host->Add<AudioListener>(), New<AudioChannel>(host, loader, AudioChannel::Type::Single),
            New<AudioChannel>(host, loader, AudioChannel::Type::Multiply)};
}

bool IsInited() { return static_cast<bool>(mixer->host); }

Ref<AudioListener> GetAudioListener() { return mixer->listener; }

Ref<AudioSource> PlaySound(std::string_view assetName, bool loop) { return mixer->sfx->Play(assetName, loop); }

// Music loops, and the single-source channel replaces the previous track.
Ref<AudioSource> PlayBgm(std::string_view assetName) { return mixer->bgm->Play(assetName, true); }

void PauseBgm() { mixer->bgm->Pause(); }

void SetBgmVolume(float volume) { mixer->bgm->SetVolume(volume); }

void SetSfxVolume(float volume) { mixer->sfx->SetVolume(volume); }

}  // namespace game::AudioManager

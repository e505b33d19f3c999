/*
 * Plays clips by name through a pool of sources that grows on demand and does not shrink. `Play`
 * loads the clip, takes a source from `PickAudioSource` and starts it at the channel's volume.
 */
#include "common/audio/AudioChannel.h"

#include "engine/audio/AudioSource.h"

namespace game {

AudioChannel::AudioChannel(Ref<Node> parent, Ptr<IAudioLoader> loader, Type type)
    : parent_(parent), loader_(std::move(loader)), type_(type) {}

Ref<AudioSource> AudioChannel::Play(std::string_view clipName, bool loop) {
  const Ref<AudioClip> clip = loader_->LoadAudioClip(clipName);
  // Checked before a source is picked, so an unknown name does not disturb what is playing.
  if (!clip) return {};
  const Ref<AudioSource> source = PickAudioSource();
  source->loop = loop;
  source->clip = clip;
  // A source added since the last `SetVolume` does not have the channel's volume yet.
  source->SetVolume(volume_);
  if (loop) {
    source->Stop();  // Or a paused source would go on where it was.
    source->Play();
  } else {
    source->PlayOneShot(clip);
  }
  return source;
}

Ref<AudioSource> AudioChannel::PickAudioSource() {
  for (const auto& source : sources_) {
    if (type_ == Type::Single || !source->IsPlaying()) return source;
  }
  return sources_.emplace_back(parent_->Add<AudioSource>());
}

void AudioChannel::Pause() {
  for (const auto& source : sources_) source->Pause();
}

void AudioChannel::Resume() {
  for (const auto& source : sources_) source->Play();
}

void AudioChannel::Stop() {
  for (const auto& source : sources_) source->Stop();
}

void AudioChannel::SetVolume(float volume) {
  volume_ = Clamp01(volume);
  for (const auto& source : sources_) source->SetVolume(volume_);
}

void AudioChannel::Mute() { SetVolume(0); }

}  // namespace game

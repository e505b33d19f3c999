/*
 * Keeps a sound's encoded bytes and, on first demand, measures its length or decodes it through
 * AudioOutput, caching each result.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioOutput.h"

namespace engine {
namespace {

const AssetDecoder kDecoder(AudioClip::kTypeName, [](const AssetData& data) -> Ptr<Asset> {
  return AudioClip::FromEncoded(data.bytes, data.name);
});

}  // namespace

Ptr<AudioClip> AudioClip::FromEncoded(std::string_view bytes, std::string_view name) {
  auto clip = New<AudioClip>();
  clip->name = name;
  clip->encoded_ = bytes;
  return clip;
}

float AudioClip::Length() {
  // A failed measurement throws before anything is stored, so a later call tries again.
  if (!length_) length_ = AudioOutput::MeasureLength(encoded_, name);
  return *length_;
}

std::shared_ptr<AudioSamples> AudioClip::Samples() {
  if (!samples_) samples_ = AudioOutput::Decode(encoded_, name);
  return samples_;
}

}  // namespace engine

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/Asset.h"

namespace engine {

struct AudioSamples;

/// A sound file: WAV, Ogg Vorbis, Opus, FLAC or MP3. It is decoded when first played.
class AudioClip : public Asset {
 public:
  static constexpr std::string_view kTypeName = "AudioClip";

  static Ptr<AudioClip> FromEncoded(std::string_view bytes, std::string_view name = {});

  /// In seconds. Both throw `FormatError` for a file that cannot be decoded.
  float Length();
  std::shared_ptr<AudioSamples> Samples();

 private:
  std::string encoded_;
  std::optional<float> length_;
  std::shared_ptr<AudioSamples> samples_;
};

}  // namespace engine

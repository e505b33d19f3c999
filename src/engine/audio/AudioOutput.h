#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace engine {

/// A decoded sound in the output's format.
struct AudioSamples;

/// The sound device. Game code plays through `AudioSource`, which behaves the same while there is none.
namespace AudioOutput {

/// The output is always 16-bit stereo at this rate.
inline constexpr int kSampleRate = 44100;
inline constexpr int kChannelCount = 2;

/// False, with a warning, when the machine has no sound device. Close it only after the last source is gone.
bool Open();
void Close();
bool IsOpen();

/// Sounds go on unheard while muted, and `Voice`s also while no listener runs.
void SetMuted(bool muted);
void SetListening(bool listening);

/// Both throw `FormatError`, which mentions `name`.
std::shared_ptr<AudioSamples> Decode(std::string_view encoded, std::string_view name);
float MeasureLength(std::string_view encoded, std::string_view name);

/// One sound on the open device, from construction to its end or destruction.
class Voice {
 public:
  Voice(std::shared_ptr<AudioSamples> samples, bool loop, float volume);
  Voice(const Voice&) = delete;
  Voice& operator=(const Voice&) = delete;
  ~Voice();

  void SetVolume(float volume);
  void SetPaused(bool paused);
  bool HasEnded() const;

 private:
  std::shared_ptr<AudioSamples> samples_;
  int channel_;
};

/// Sound that is made as it plays: a film's track. There is one such stream; without a device it drops everything.
void QueueStream(std::span<const std::int16_t> interleaved);
float QueuedStreamSeconds();
void ClearStream();

}  // namespace AudioOutput
}  // namespace engine

/*
 * Runs SDL_mixer's device and two routes to it: mixer channels, each held by a Voice, and a queue
 * of raw samples that the device's own thread drains. The queue is guarded by streamMutex and the
 * mute flag is atomic, since both threads touch them; the channel table has no lock and is left to
 * the calling side. Decoding works without an open device by starting a dummy one for the moment.
 */
#include "engine/audio/AudioOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/core/Error.h"
#include "engine/core/Log.h"

namespace engine {

struct AudioSamples {
  std::unique_ptr<Mix_Chunk, decltype(&Mix_FreeChunk)> chunk;
};

namespace AudioOutput {
namespace {

constexpr int kBufferFrames = 1024;

bool isOpen = false;
bool isListening = false;
std::atomic<bool> isMuted = false;
std::vector<bool> channelTaken;

std::mutex streamMutex;
std::deque<std::int16_t> stream;

// A null driver is the system's choice.
bool OpenMixer(const char* driver) {
  // The override outranks a driver set in the environment; it is reset after the start so that the
  // next one chooses afresh.
  if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
  const bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (!started) return false;
  if (Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, kChannelCount, kBufferFrames, nullptr, 0) == 0) return true;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return false;
}

void CloseMixer() {
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void ApplyMasterVolume() {
  // This volume governs channels only, not the stream, which is why FillFromStream looks at
  // isMuted itself.
  if (isOpen) Mix_MasterVolume(isListening && !isMuted ? MIX_MAX_VOLUME : 0);
}

// On the device's thread; the buffer arrives silent.
void FillFromStream(void*, Uint8* buffer, int byteCount) {
  const std::scoped_lock lock(streamMutex);
  // A request of 4096 bytes takes up to 2048 samples, or 1024 stereo frames; if fewer are queued,
  // the rest of the buffer stays silent.
  const auto end = stream.begin() + std::min<ptrdiff_t>(std::ssize(stream), byteCount / int{sizeof(std::int16_t)});
  if (!isMuted) std::copy(stream.begin(), end, reinterpret_cast<std::int16_t*>(buffer));
  // Dropped even when muted, so the stream keeps its pace.
  stream.erase(stream.begin(), end);
}

// The readers stay ours to close: the mixer leaves one open when no decoder recognises the bytes.
using Reader = std::unique_ptr<SDL_RWops, decltype(&SDL_RWclose)>;
Reader ReaderOf(std::string_view bytes) {
  return {SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), SDL_RWclose};
}

std::optional<float> WavLength(std::string_view encoded) {
  SDL_AudioSpec format;
  Uint8* samples = nullptr;
  Uint32 byteCount = 0;
  if (!SDL_LoadWAV_RW(ReaderOf(encoded).get(), 0, &format, &samples, &byteCount)) return std::nullopt;
  SDL_FreeWAV(samples);
  // For 16-bit stereo at 44100 Hz a frame is 2 * 16 / 8 = 4 bytes, so 176400 bytes last 1 second.
  const int frameSize = format.channels * SDL_AUDIO_BITSIZE(format.format) / 8;
  return static_cast<float>(byteCount) / static_cast<float>(frameSize) / static_cast<float>(format.freq);
}

// The mixer would hand out a channel as soon as its sound ends, while its voice still controls it.
int TakeChannel() {
  const auto channel = static_cast<size_t>(std::ranges::find(channelTaken, false) - channelTaken.begin());
  // The search gives the table's size when nothing is free: with 16 taken, channel 16 is used and
  // the table grows to 32.
  if (channel == channelTaken.size()) channelTaken.resize(channel + 16);
  Mix_AllocateChannels(static_cast<int>(channelTaken.size()));
  channelTaken[channel] = true;
  return static_cast<int>(channel);
}

}  // namespace

bool Open() {
  if (isOpen) return true;
  isOpen = OpenMixer(nullptr);
  if (!isOpen) {
    Log::Warning("Playing without sound: {}", SDL_GetError());
    return false;
  }
  Mix_HookMusic(FillFromStream, nullptr);
  ApplyMasterVolume();
  return true;
}

void Close() {
  if (!std::exchange(isOpen, false)) return;
  // The hook goes first, so the device's thread no longer reads the stream while the mixer is
  // taken down.
  Mix_HookMusic(nullptr, nullptr);
  CloseMixer();
  ClearStream();
  isMuted = false;
}

bool IsOpen() { return isOpen; }

void SetMuted(bool muted) {
  isMuted = muted;
  ApplyMasterVolume();
}

void SetListening(bool listening) {
  isListening = listening;
  ApplyMasterVolume();
}

std::shared_ptr<AudioSamples> Decode(std::string_view encoded, std::string_view name) {
  // The mixer decodes only while it has a device, and a pretended one will do.
  const bool pretending = !isOpen && OpenMixer("dummy");
  auto samples =
      std::make_shared<AudioSamples>(AudioSamples{{Mix_LoadWAV_RW(ReaderOf(encoded).get(), 0), Mix_FreeChunk}});
  // Copied before the mixer closes, which could replace SDL's error text.
  const std::string reason = SDL_GetError();
  if (pretending) CloseMixer();
  if (!samples->chunk) throw FormatError(fmt::format("The sound \"{}\" cannot be decoded: {}", name, reason));
  return samples;
}

float MeasureLength(std::string_view encoded, std::string_view name) {
  // A WAV can be measured without the mixer; anything else is decoded in full and its bytes
  // divided by 176400 per second.
  if (const auto length = WavLength(encoded)) return *length;
  return static_cast<float>(Decode(encoded, name)->chunk->alen) / (kSampleRate * kChannelCount * sizeof(std::int16_t));
}

// Expects an open device. The voice shares ownership of the samples because the mixer reads the
// chunk while it plays.
Voice::Voice(std::shared_ptr<AudioSamples> samples, bool loop, float volume)
    : samples_(std::move(samples)), channel_(TakeChannel()) {
  SetVolume(volume);
  Mix_PlayChannel(channel_, samples_->chunk.get(), loop ? -1 : 0);
}

Voice::~Voice() {
  // Halted before the members go, since the chunk may be freed with them.
  if (isOpen) Mix_HaltChannel(channel_);
  channelTaken[static_cast<size_t>(channel_)] = false;
}

void Voice::SetVolume(float volume) { Mix_Volume(channel_, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME))); }

void Voice::SetPaused(bool paused) { paused ? Mix_Pause(channel_) : Mix_Resume(channel_); }

// A paused channel still counts as playing, so a paused voice has not ended.
bool Voice::HasEnded() const { return !isOpen || Mix_Playing(channel_) == 0; }

void QueueStream(std::span<const std::int16_t> interleaved) {
  if (!isOpen) return;
  const std::scoped_lock lock(streamMutex);
  stream.insert(stream.end(), interleaved.begin(), interleaved.end());
}

float QueuedStreamSeconds() {
  const std::scoped_lock lock(streamMutex);
  // Left and right count separately, so 88200 queued samples are 1 second.
  return static_cast<float>(stream.size()) / (kSampleRate * kChannelCount);
}

void ClearStream() {
  const std::scoped_lock lock(streamMutex);
  stream.clear();
}

}  // namespace AudioOutput
}  // namespace engine

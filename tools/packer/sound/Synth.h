#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tools {

inline constexpr uint32_t kSampleRate = 44100;
using Samples = std::vector<float>;

struct Note {
  float start = 0;   // seconds
  float length = 0;  // seconds; plucked and struck instruments ring on after it
  float pitch = 69;  // semitones, 69 being A4
  float slideTo = 69;
  float volume = 1;
};

// Adds the note to `out`, which grows as needed.
void Play(Samples& out, std::string_view instrument, const Note& note);
// "C4", "F#5", "Bb3".
float ParsePitch(std::string_view name);
// `amount` is 0 (dry) to 1 (a great hall). The sound grows by the tail.
void AddReverb(Samples& samples, float amount);

struct MusicStyle {
  float tempo = 84;
  float key = 62;
  bool minor = false;
  int seed = 1;
  std::string_view lead = "flute", harmony = "pluck", drums = "soft";
};

// Composes and plays a pentatonic tune of 16 bars. Returns its length in samples; its last notes ring on after that.
size_t PlayMusic(Samples& out, const MusicStyle& style);

}  // namespace tools

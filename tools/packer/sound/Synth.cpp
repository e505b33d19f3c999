#include "packer/sound/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "packer/Support.h"

namespace tools {
namespace {

constexpr float kTurn = 2 * std::numbers::pi_v<float>;
constexpr float kRate = kSampleRate;

struct Partial {
  float ratio, level, decay;  // decay: per second
};

struct Instrument {
  std::string_view name;
  float attack;                         // seconds
  float release;                        // seconds that it takes to die away after the note's end
  float vibrato;                        // semitones
  float drop;                           // semitones that the pitch falls at the strike, as a drum skin's does
  float noise, noiseDecay, noiseRatio;  // a band of noise at this multiple of the pitch
  std::vector<Partial> partials;
};

// clang-format off
const Instrument kInstruments[] = {
    {"sine",    .004f, .04f, 0,    0,  0,    0,  1, {{1, 1, 0}}},
    {"pluck",   .002f, .7f,  0,    0,  .15f, 90, 5, {{1, .8f, 3}, {2, .45f, 4.5f}, {3, .3f, 7}, {4, .16f, 10}, {5, .1f, 14}, {6, .06f, 19}}},
    {"bell",    .001f, 1.f,  0,    0,  0,    0,  1, {{1, .8f, 3.5f}, {2, .3f, 5}, {2.76f, .25f, 8}, {5.4f, .12f, 14}}},
    {"coin",    .001f, .3f,  0,    0,  .1f,  120, 3, {{1, .7f, 12}, {2.41f, .4f, 16}, {3.93f, .25f, 22}}},
    {"wood",    .001f, .12f, 0,    1,  .4f,  160, 3, {{1, 1, 38}, {2.7f, .35f, 70}}},
    {"metal",   .001f, .5f,  0,    0,  .6f,  45, 4, {{1, .5f, 8}, {1.47f, .4f, 9}, {2.56f, .4f, 11}, {3.39f, .3f, 13}, {4.83f, .2f, 18}}},
    {"gong",    .01f,  2.5f, .06f, .5f, .2f, 4,  6, {{1, .7f, 1}, {1.52f, .4f, 1.2f}, {2.05f, .35f, 1.5f}, {2.74f, .25f, 1.9f}, {3.9f, .15f, 2.6f}}},
    {"drum",    .001f, .45f, 0,    9,  .5f,  40, 5, {{1, 1.2f, 8}, {1.6f, .35f, 16}, {2.3f, .15f, 26}}},
    {"flute",   .06f,  .14f, .16f, 0,  .07f, 0,  2, {{1, .8f, .2f}, {2, .2f, .2f}, {3, .09f, .2f}}},
    {"horn",    .045f, .14f, .07f, 0,  0,    0,  1, {{1, .5f, .3f}, {2, .4f, .4f}, {3, .28f, .6f}, {4, .17f, .9f}, {5, .1f, 1.2f}, {6, .05f, 1.6f}}},
    {"strings", .25f,  .5f,  .09f, 0,  0,    0,  1, {{.998f, .35f, 0}, {1.002f, .35f, 0}, {2.003f, .22f, 0}, {2.996f, .12f, 0}, {4, .06f, 0}}},
    {"bass",    .008f, .25f, 0,    0,  0,    0,  1, {{1, 1, 1.2f}, {2, .4f, 2.5f}, {3, .12f, 4}}},
    {"noise",   .002f, .15f, 0,    0,  1.4f, 9,  1, {}},
    {"wind",    .12f,  .2f,  0,    0,  1.2f, 0,  1, {}},
};
// clang-format on

const Instrument& FindInstrument(std::string_view name) {
  std::string names;
  for (const Instrument& instrument : kInstruments) {
    if (instrument.name == name) return instrument;
    names.append(" ").append(instrument.name);
  }
  Fail("there is no instrument '{}' (there are: music{})", name, names);
}

float Frequency(float pitch) { return 440 * std::exp2((pitch - 69) / 12); }

}  // namespace

void Play(Samples& out, std::string_view name, const Note& note) {
  const Instrument& instrument = FindInstrument(name);
  auto first = static_cast<size_t>(note.start * kRate);
  auto count = static_cast<size_t>((note.length + instrument.release) * kRate);
  out.resize(std::max(out.size(), first + count));

  Random random(first);
  double turns = 0;
  float low = 0, band = 0;
  for (size_t i = 0; i < count; ++i) {
    float time = static_cast<float>(i) / kRate;
    float pitch = std::lerp(note.pitch, note.slideTo, std::min(time / note.length, 1.f)) +
                  instrument.drop * std::exp(-time * 35) +
                  instrument.vibrato * std::min(time * 2.5f, 1.f) * std::sin(kTurn * 5.2f * time);
    float frequency = Frequency(pitch);
    turns += frequency / kRate;

    float value = 0;
    for (const Partial& partial : instrument.partials) {
      if (frequency * partial.ratio > kRate * 0.45f) continue;
      double phase = turns * partial.ratio;
      value += partial.level * std::exp(-partial.decay * time) *
               std::sin(kTurn * static_cast<float>(phase - std::floor(phase)));
    }
    if (instrument.noise > 0) {
      // A state-variable band-pass; narrow bands pass little, so they are raised to an even loudness.
      float tuning = std::min(kTurn * frequency * instrument.noiseRatio / kRate, 0.9f);
      low += tuning * band;
      band += tuning * (random.Signed() - low - 0.9f * band);
      value += instrument.noise * std::exp(-instrument.noiseDecay * time) * band * 0.6f / std::sqrt(tuning);
    }
    float fade = 1 - std::max(time - note.length, 0.f) / instrument.release;
    out[first + i] += value * note.volume * std::min(time / instrument.attack, 1.f) * fade * fade;
  }
}

float ParsePitch(std::string_view name) {
  constexpr std::string_view kSemitones = "C.D.EF.G.A.B";
  size_t semitone = name.empty() || name[0] == '.' ? name.npos : kSemitones.find(name[0]);
  int accidental = name.size() != 3 ? 0 : name[1] == '#' ? 1 : name[1] == 'b' ? -1 : 0;
  if (semitone == name.npos || name.size() != (accidental ? 3u : 2u) || name.back() < '0' || name.back() > '9')
    Fail("'{}' is not a note such as C4, F#5 or Bb3", name);
  return static_cast<float>(12 * (name.back() - '0' + 1) + static_cast<int>(semitone) + accidental);
}

void AddReverb(Samples& samples, float amount) {
  if (amount <= 0) return;
  samples.resize(samples.size() + static_cast<size_t>((0.4f + 2 * amount) * kRate));
  Samples wet(samples.size());
  float feedback = 0.66f + 0.22f * amount;
  for (size_t delay : {1327, 1559, 1801, 2053, 2311, 2591}) {
    Samples line(delay);
    float damped = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
      float& echo = line[i % delay];
      wet[i] += echo;
      damped = std::lerp(damped, echo, 0.45f);
      echo = samples[i] + damped * feedback;
    }
  }
  // All-pass stages smear the separate echoes.
  for (size_t delay : {557, 211}) {
    Samples line(delay);
    for (size_t i = 0; i < wet.size(); ++i) {
      float delayed = line[i % delay];
      line[i % delay] = wet[i] + delayed * 0.5f;
      wet[i] = delayed - line[i % delay] * 0.5f;
    }
  }
  for (size_t i = 0; i < samples.size(); ++i) samples[i] += wet[i] * amount * 0.22f;
}

}  // namespace tools

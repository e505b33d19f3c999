#include <algorithm>
#include <array>

#include "packer/Support.h"
#include "packer/sound/Synth.h"

namespace tools {
namespace {

constexpr int kBars = 16;
constexpr int kEighthsPerBar = 8;
constexpr int kScaleSize = 5;

// Lengths in eighths.
const std::vector<int> kRhythms[] = {{2, 2, 4}, {3, 1, 2, 2},    {2, 1, 1, 4}, {4, 2, 1, 1},
                                     {3, 1, 4}, {1, 1, 2, 2, 2}, {2, 2, 3, 1}};
const std::vector<int> kCadences[] = {{2, 6}, {1, 1, 6}, {8}};

// Chords, as the scale degree of their root. Each of these degrees has its fifth in the scale.
using Progression = std::array<int, 4>;
constexpr Progression kMajorChords[] = {{0, 4, 1, 3}, {0, 3, 4, 3}, {4, 1, 0, 3}, {4, 3, 1, 3}};
constexpr Progression kMinorChords[] = {{0, 1, 4, 2}, {0, 4, 1, 4}, {2, 0, 1, 4}, {1, 4, 2, 4}};

struct Bar {
  int chord;
  std::vector<std::pair<int, int>> melody;  // scale degree, eighths
};

class Composer {
 public:
  explicit Composer(const MusicStyle& style) : style_(style), random_(static_cast<uint64_t>(style.seed)) {}

  // The form is A A' B A': a question, its answer, a higher contrast, and the answer again.
  std::vector<Bar> Compose() {
    const auto& chords = style_.minor ? kMinorChords : kMajorChords;
    std::vector<Bar> question = Phrase(chords[random_.Below(2)], 2);
    std::vector<Bar> contrast = Phrase(chords[2 + random_.Below(2)], 5);
    std::vector<Bar> answer = question;
    answer.back() = {0, {{1, 2}, {0, 6}}};
    std::vector<Bar> tune;
    for (const auto* phrase : {&question, &answer, &contrast, &answer})
      tune.insert(tune.end(), phrase->begin(), phrase->end());
    return tune;
  }

  float Pitch(int degree) const {
    constexpr int kMajor[] = {0, 2, 4, 7, 9}, kMinor[] = {0, 3, 5, 7, 10};
    int step = (degree % kScaleSize + kScaleSize) % kScaleSize;
    return style_.key + static_cast<float>((degree - step) / kScaleSize * 12 + (style_.minor ? kMinor : kMajor)[step]);
  }

 private:
  int NearestChordTone(int degree, int chord) const {
    for (int distance : {0, 1, -1, 2, -2}) {
      int interval = (static_cast<int>(Pitch(degree + distance) - Pitch(chord)) + 48) % 12;
      if (interval == 0 || interval == 3 || interval == 4 || interval == 7) return degree + distance;
    }
    return chord;
  }

  // The melody moves mostly by steps, drifts back to `centre`, and rests on the chord wherever it is stressed.
  std::vector<Bar> Phrase(const Progression& chords, int centre) {
    const std::vector<int>& motif = kRhythms[random_.Below(std::size(kRhythms))];
    const std::vector<int>* rhythms[] = {&motif, &kRhythms[random_.Below(std::size(kRhythms))], &motif,
                                         &kCadences[random_.Below(std::size(kCadences))]};
    std::vector<Bar> bars;
    int degree = centre;
    for (size_t i = 0; i < chords.size(); ++i) {
      Bar& bar = bars.emplace_back(chords[i]);
      for (int eighths : *rhythms[i]) {
        bool up = random_.Signed() * 3 > static_cast<float>(degree - centre);
        degree += (up ? 1 : -1) * (random_.Below(4) == 0 ? 2 : 1);
        if (bar.melody.empty() || eighths >= 4) degree = NearestChordTone(degree, bar.chord);
        bar.melody.emplace_back(degree, eighths);
      }
    }
    return bars;
  }

  const MusicStyle& style_;
  Random random_;
};

// One character per eighth: D a deep drum, d a light one, w a wood block.
std::string_view DrumPattern(std::string_view drums, bool endsPhrase) {
  if (drums == "none") return "";
  if (drums == "soft") return endsPhrase ? "d...w.ww" : "d...w...";
  if (drums == "march") return endsPhrase ? "D.w.dddd" : "D.w.d.ww";
  if (drums == "war") return endsPhrase ? "DdDdDDDD" : "D.dDw.Dd";
  Fail("drums are none, soft, march or war");
}

}  // namespace

size_t PlayMusic(Samples& out, const MusicStyle& style) {
  if (style.tempo < 40 || style.tempo > 240) Fail("the tempo must be 40 to 240");
  Composer composer(style);
  std::vector<Bar> tune = composer.Compose();
  float eighth = 30 / style.tempo;
  for (int index = 0; index < kBars; ++index) {
    const Bar& bar = tune[index];
    auto play = [&](std::string_view instrument, int at, int eighths, float pitch, float volume) {
      if (instrument == "none") return;
      Play(out, instrument,
           {static_cast<float>(index * kEighthsPerBar + at) * eighth, static_cast<float>(eighths) * eighth * 0.92f,
            pitch, pitch, volume});
    };
    bool lastPhrase = index >= kBars - 4;
    int at = 0;
    for (auto [degree, eighths] : bar.melody) {
      play(style.lead, at, eighths, composer.Pitch(degree), at == 0 ? 0.5f : 0.42f);
      if (lastPhrase) play("bell", at, 1, composer.Pitch(degree) + 12, 0.08f);
      at += eighths;
    }

    float root = composer.Pitch(bar.chord) - (bar.chord >= 3 ? 24.f : 12.f);
    constexpr float kArpeggio[kEighthsPerBar] = {0, 7, 12, 7, 19, 12, 7, 12};
    for (int i = 0; i < kEighthsPerBar; i += index < 4 ? 2 : 1)
      play(style.harmony, i, 1, root + kArpeggio[i], i % 4 == 0 ? 0.24f : 0.15f);
    play("bass", 0, 6, root - (root >= 45 ? 12.f : 0.f), 0.26f);
    for (float interval : {7.f, 12.f}) play("strings", 0, kEighthsPerBar, root + interval, 0.08f);

    std::string_view pattern = DrumPattern(style.drums, index % 4 == 3);
    for (int i = 0; i < std::ssize(pattern); ++i) {
      if (pattern[i] == 'D') play("drum", i, 1, 36, 0.55f);
      if (pattern[i] == 'd') play("drum", i, 1, 43, 0.24f);
      if (pattern[i] == 'w') play("wood", i, 1, 79, 0.12f);
    }
    if (style.drums == "war" && index % 8 == 0) play("gong", 0, 4, style.key - 12, 0.25f);
  }
  return static_cast<size_t>(kBars * kEighthsPerBar * eighth * kSampleRate);
}

}  // namespace tools

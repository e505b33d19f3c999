#include "packer/sound/Sounds.h"

#include <algorithm>
#include <cmath>

#include "packer/Element.h"
#include "packer/Riff.h"

namespace tools {
namespace {

constexpr float kLongestSound = 120;

// "pluck C5 E5:2 step=0.1": an instrument (the tag), options (the attributes) and notes.
struct Layer {
  Element options;
  std::vector<std::string> notes;

  explicit Layer(std::string_view text) {
    for (std::string& word : Split(text)) {
      size_t equals = word.find('=');
      if (equals != word.npos)
        options.Set(word.substr(0, equals), word.substr(equals + 1));
      else if (options.tag.empty())
        options.tag = word;
      else
        notes.push_back(word);
    }
  }
  std::string Take(std::string_view name, std::string_view fallback) {
    return options.Take(name).value_or(std::string(fallback));
  }
};

void PlayNotes(Samples& out, Layer& layer) {
  float step = Number(layer.Take("step", "0.1")), time = Number(layer.Take("at", "0"));
  float volume = Number(layer.Take("vol", "1")), repeats = Number(layer.Take("times", "1"));
  if (layer.notes.empty()) Fail("'{}' has no notes to play", layer.options.tag);
  for (int round = 0; round < static_cast<int>(repeats); ++round)
    for (const std::string& word : layer.notes) {
      std::vector<std::string> parts = Split(word, ":");
      float length = step * (parts.size() > 1 ? Number(parts[1]) : 1);
      if (parts.empty() || length <= 0 || time < 0 || time + length > kLongestSound)
        Fail("'{}' must have a length and lie within {} seconds", word, kLongestSound);
      for (const std::string& voice : Split(parts[0], "+")) {
        if (voice == "-") continue;
        size_t slide = voice.find('>');
        float pitch = ParsePitch(voice.substr(0, slide));
        float target = slide == voice.npos ? pitch : ParsePitch(voice.substr(slide + 1));
        Play(out, layer.options.tag, {time, length, pitch, target, volume});
      }
      time += length;
    }
}

size_t PlayMusicLayer(Samples& out, Layer& layer) {
  std::string lead = layer.Take("lead", "flute"), harmony = layer.Take("harmony", "pluck");
  std::string drums = layer.Take("drums", "soft"), mode = layer.Take("mode", "major");
  if (mode != "major" && mode != "minor") Fail("the mode is major or minor");
  return PlayMusic(out, {Number(layer.Take("tempo", "84")), ParsePitch(layer.Take("key", "D4")), mode == "minor",
                         static_cast<int>(Number(layer.Take("seed", "1"))), lead, harmony, drums});
}

// What rings on past the end is heard at the beginning, so the loop has no seam.
void WrapAround(Samples& samples, size_t length) {
  for (size_t i = length; i < samples.size(); ++i) samples[i % length] += samples[i];
  samples.resize(length);
}

std::string EncodeWav(const Samples& samples) {
  return riff::Chunk(
      "RIFF", "WAVE" + riff::Chunk("fmt ", riff::MonoPcmFormat(kSampleRate)) + riff::Chunk("data", ToPcm(samples)));
}

}  // namespace

Samples Synthesize(std::string_view recipe) {
  Samples samples;
  size_t loop = 0;
  float reverb = 0.12f, peak = 0.6f;
  for (const std::string& text : Split(recipe, "|")) {
    Layer layer(text);
    if (layer.options.tag == "music") {
      loop = PlayMusicLayer(samples, layer);
      reverb = 0.5f;
    } else if (!layer.options.tag.empty()) {
      PlayNotes(samples, layer);
    }
    if (auto value = layer.options.Take("reverb")) reverb = std::clamp(Number(*value), 0.f, 1.f);
    if (auto value = layer.options.Take("peak")) peak = std::clamp(Number(*value), 0.01f, 1.f);
    if (auto value = layer.options.Take("loop"))
      loop = static_cast<size_t>(std::clamp(Number(*value), 0.f, kLongestSound) * kSampleRate);
    if (!layer.options.attributes.empty()) Fail("there is no option '{}'", layer.options.attributes[0].first);
  }
  AddReverb(samples, reverb);
  if (loop > 0) WrapAround(samples, loop);

  float loudest = 0;
  for (float sample : samples) loudest = std::max(loudest, std::abs(sample));
  if (loudest == 0) Fail("the sound is silent");
  for (float& sample : samples) sample *= peak / loudest;
  while (loop == 0 && std::abs(samples.back()) < peak / 1000) samples.pop_back();
  return samples;
}

std::string ToPcm(const Samples& samples) {
  std::string pcm;
  for (float sample : samples) {
    long value = std::lround(sample * 32767);
    pcm.push_back(static_cast<char>(value));
    pcm.push_back(static_cast<char>(value >> 8));
  }
  return pcm;
}

std::vector<Item> ReadSounds(std::string_view file, std::string_view text) {
  std::vector<Item> items;
  ForEachLine(file, text, [&](Location where, std::string_view line) {
    size_t colon = line.find(':');
    if (colon == line.npos) Fail("a sound is: name: instrument notes... | more layers");
    std::string recipe(line.substr(colon + 1));
    Recipe wav{HashOf({"sound", recipe}), [=] { return where.Blame([&] { return EncodeWav(Synthesize(recipe)); }); }};
    for (std::string& name : Split(line.substr(0, colon), " ,"))
      items.push_back({std::move(name), "AudioClip", where, wav});
  });
  return items;
}

}  // namespace tools

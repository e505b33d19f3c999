/*
 * Turns a film element into an item whose bytes are an AVI file of JPEG frames interleaved with
 * 16-bit mono sound. `ReadFilm` expands the drawing once per frame as it reads, and hashes the
 * resulting documents into the item's key. Rasterizing, JPEG coding and sound synthesis wait in
 * the recipe's closure, which runs `EncodeAvi`.
 */
#include "packer/Riff.h"
#include "packer/art/Pictures.h"
#include "packer/art/Svg.h"
#include "packer/sound/Sounds.h"

namespace tools {
namespace {

constexpr float kDesignWidth = 1280, kDesignHeight = 720;
constexpr float kLongestFilm = 120;

struct Film {
  uint32_t width, height, framesPerSecond;
  std::string sound;
  std::vector<std::string> frames;  // SVG documents
};

// The time scale is fixed at 1, so `rate` and `length` count frames for video and samples for
// sound. A `sampleSize` of 0 marks chunks of varying size, as JPEG frames are.
std::string StreamHeader(std::string_view kind, std::string_view codec, uint32_t rate, uint32_t length,
                         uint32_t sampleSize) {
  return riff::Chunk("strh", std::string(kind).append(codec) +
                                 riff::Words({0, 0, 0, 1, rate, 0, length, 0, UINT32_MAX, sampleSize, 0, 0}));
}

std::string EncodeAvi(const Film& film) {
  constexpr uint32_t kHasIndex = 0x10, kInterleaved = 0x100, kKeyFrame = 0x10, kOnePlaneOf24Bits = 24 << 16 | 1;
  auto frameCount = static_cast<uint32_t>(film.frames.size());
  int width = static_cast<int>(film.width), height = static_cast<int>(film.height);
  std::vector<std::string> pictures(frameCount);
  ParallelFor(frameCount,
              [&](size_t i) { pictures[i] = EncodeJpeg(RasterizeSvg(film.frames[i], width, height), width, height); });

  // Each frame's share of sound is a difference of this running total, so rounding does not add up
  // over the film. At 44100 samples and 24 frames a second, frames would get 1837 and 1838 samples
  // by turns.
  auto samplesBefore = [&](uint32_t frame) { return frame * kSampleRate / film.framesPerSecond; };
  std::string pcm = film.sound.empty() ? "" : ToPcm(Synthesize(film.sound));
  // Cuts the sound, or pads it with silence, to the length of the picture, so that the `substr`
  // below stays in range up to the last frame.
  pcm.resize(size_t{2} * samplesBefore(frameCount));

  std::string movie, index;
  auto add = [&](std::string_view id, std::string_view bytes) {
    // The entry is made before the chunk is appended, while `movie.size()` is still the chunk's
    // start. Offsets count from the list's `movi` mark, which `movie` lacks, so the first chunk is
    // at 4.
    index.append(id).append(
        riff::Words({kKeyFrame, static_cast<uint32_t>(movie.size() + 4), static_cast<uint32_t>(bytes.size())}));
    movie += riff::Chunk(id, bytes);
  };
  for (uint32_t frame = 0; frame < frameCount; ++frame) {
    add("00dc", pictures[frame]);
    size_t first = samplesBefore(frame), end = samplesBefore(frame + 1);
    add("01wb", std::string_view(pcm).substr(2 * first, 2 * (end - first)));
  }

  std::string header =
      riff::Chunk("avih", riff::Words({1'000'000 / film.framesPerSecond, 0, 0, kHasIndex | kInterleaved, frameCount, 0,
                                       2, 0, film.width, film.height, 0, 0, 0, 0}));
  header += riff::List("strl", StreamHeader("vids", "MJPG", film.framesPerSecond, frameCount, 0) +
                                   riff::Chunk("strf", riff::Words({40, film.width, film.height, kOnePlaneOf24Bits}) +
                                                           "MJPG" + riff::Words({0, 0, 0, 0, 0})));
  header += riff::List("strl", StreamHeader("auds", riff::Words({0}), kSampleRate, samplesBefore(frameCount), 2) +
                                   riff::Chunk("strf", riff::MonoPcmFormat(kSampleRate)));
  return riff::Chunk("RIFF",
                     "AVI " + riff::List("hdrl", header) + riff::List("movi", movie) + riff::Chunk("idx1", index));
}

}  // namespace

Item ReadFilm(const Element& root, std::string_view fileStem, const Macros& macros) {
  root.AllowOnly("seconds fps density sound");
  float seconds = root.GetNumber("seconds", 5), rate = root.GetNumber("fps", 15);
  float density = root.GetNumber("density", 0.75f);
  if (rate < 1 || rate > 60 || seconds * rate < 1 || seconds > kLongestFilm || density < 0.05f || density > 2)
    root.where.Fail("a film has 1 to 60 frames a second, lasts up to {} seconds and has a density up to 2",
                    kLongestFilm);
  Film film{static_cast<uint32_t>(kDesignWidth * density),
            static_cast<uint32_t>(kDesignHeight * density),
            static_cast<uint32_t>(rate),
            root.Get("sound"),
            {}};

  std::string key = root.ToXml();
  for (int frame = 0; frame < static_cast<int>(seconds * rate); ++frame) {
    // `t` is in seconds: at 15 frames a second, frame 1 gets 0.067.
    Scope scope{&macros.Palette(),
                {{"W", fmt::to_string(kDesignWidth)},
                 {"H", fmt::to_string(kDesignHeight)},
                 {"t", fmt::format("{:.3f}", static_cast<float>(frame) / rate)}}};
    film.frames.push_back(ComposeSvg(macros.Expand(root, scope, scope), kDesignWidth, kDesignHeight));
    // Chains each frame's document into the key, so that a changed part or colour gives a new key
    // even where the film's own XML stays the same.
    key = HashOf({key, film.frames.back()});
  }
  auto encode = [film = std::move(film), where = root.where] { return where.Blame([&] { return EncodeAvi(film); }); };
  return {std::string(fileStem), "VideoClip", root.where, {key, std::move(encode)}};
}

}  // namespace tools

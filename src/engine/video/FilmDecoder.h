#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

/// Reads a film from front to back. The implementation is a module of its own, loaded when a film is first played:
/// its codec libraries take longer to load than the whole engine, and most runs never show a film.
class FilmDecoder {
 public:
  virtual ~FilmDecoder() = default;

  virtual int Width() const = 0;
  virtual int Height() const = 0;

  /// Moves on to that moment of the film. Tells whether another picture has become the current one.
  virtual bool AdvanceTo(double seconds) = 0;
  /// The last picture's time is over.
  virtual bool HasEnded() const = 0;
  /// Writes the current picture as RGBA, bottom row first.
  virtual void ReadPicture(std::span<std::uint8_t> pixels) = 0;

  /// The sound decoded since the last call, as interleaved 16-bit stereo. It runs a little ahead of the picture.
  virtual std::vector<std::int16_t> TakeSound() = 0;
};

/// `file` must outlive the decoder, which the caller owns. Throws `FormatError`.
extern "C" FilmDecoder* OpenFilmDecoder(std::string_view file, int sampleRate);

}  // namespace engine

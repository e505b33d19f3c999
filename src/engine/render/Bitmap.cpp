/*
 * Converts between PNG or JPEG bytes and rows of `Color32`, with SDL surfaces in between. SDL
 * keeps the top row first and `Bitmap` the bottom row, so decoding and encoding both copy row by
 * row through `RowFromBottom`. Failures are thrown, and `Surface` frees what was loaded on the way
 * out.
 */
#include "engine/render/Bitmap.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/Error.h"

namespace engine {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// `doing` completes the message "cannot ...". SDL's error text is read at once, before another
// call can replace it.
Surface Own(SDL_Surface* surface, const char* doing) {
  if (!surface) throw FormatError(fmt::format("cannot {}: {}", doing, SDL_GetError()));
  return {surface, SDL_FreeSurface};
}

uint8_t* RowFromBottom(const SDL_Surface& surface, int y) {
  // Steps by `pitch` because a surface may pad its rows. With a height of 3, row 0 starts 2
  // pitches in.
  return static_cast<uint8_t*>(surface.pixels) + ptrdiff_t{surface.h - 1 - y} * surface.pitch;
}

size_t IndexOf(const Bitmap& bitmap, int x, int y) {
  if (x < 0 || y < 0 || x >= bitmap.width || y >= bitmap.height)
    throw IndexError(fmt::format("pixel ({}, {}) is outside a {} x {} picture", x, y, bitmap.width, bitmap.height));
  // Widened before the product, which could overflow an int.
  return static_cast<size_t>(y) * bitmap.width + x;
}

}  // namespace

Bitmap::Bitmap(int width, int height, Color32 fill) : width(width), height(height) {
  // Must come before the cast below, which would turn a negative width into a huge count.
  if (width < 0 || height < 0) throw ArgumentError(fmt::format("a picture cannot be {} x {}", width, height));
  pixels.assign(static_cast<size_t>(width) * height, fill);
}

Bitmap Bitmap::Decode(std::span<const uint8_t> encoded) {
  SDL_RWops* input = SDL_RWFromConstMem(encoded.data(), static_cast<int>(encoded.size()));
  // Both checks put the stream back where it was, so the load below still starts at the first
  // byte.
  const bool known = input && (IMG_isPNG(input) || IMG_isJPG(input));
  if (!known) {
    if (input) SDL_RWclose(input);
    throw FormatError("cannot decode a picture: it is neither PNG nor JPEG");
  }
  // The 1 makes SDL_image close the stream, even when loading fails.
  Surface surface = Own(IMG_Load_RW(input, 1), "decode a picture");
  // This format has the bytes r, g, b, a in memory on any machine, as `Color32` does, which lets
  // whole rows be copied.
  if (surface->format->format != SDL_PIXELFORMAT_RGBA32)
    surface = Own(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGBA32, 0), "convert a picture");
  Bitmap bitmap(surface->w, surface->h);
  for (int y = 0; y < bitmap.height; ++y)
    std::memcpy(&bitmap.At(0, y), RowFromBottom(*surface, y), bitmap.width * sizeof(Color32));
  return bitmap;
}

std::vector<uint8_t> Bitmap::EncodePng() const {
  Surface surface = Own(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32), "encode a PNG");
  for (int y = 0; y < height; ++y)
    std::memcpy(RowFromBottom(*surface, y), &pixels[IndexOf(*this, 0, y)], width * sizeof(Color32));
  // Room for a picture that does not compress at all.
  std::vector<uint8_t> png(pixels.size() * 5 + height + 4096);
  SDL_RWops* output = SDL_RWFromMem(png.data(), static_cast<int>(png.size()));
  // The 0 leaves the stream open, because its position afterwards is the length of the PNG.
  const bool saved = output && IMG_SavePNG_RW(surface.get(), output, 0) == 0;
  if (output) {
    png.resize(SDL_RWtell(output));
    SDL_RWclose(output);
  }
  if (!saved) throw Error(fmt::format("cannot encode a PNG: {}", SDL_GetError()));
  png.shrink_to_fit();
  return png;
}

// Encodes before it opens the file, so a failed encoding leaves an existing file as it was.
void Bitmap::SavePng(const std::string& path) const {
  const std::vector<uint8_t> png = EncodePng();
  std::error_code ignored;  // a folder that cannot be made shows when the file is written
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // Closing flushes, so a write that fails late, as on a full disk, still shows in the check
  // below.
  file.close();
  if (!file) throw IoError(fmt::format("cannot write {}", path));
}

Color32& Bitmap::At(int x, int y) { return pixels[IndexOf(*this, x, y)]; }
Color32 Bitmap::At(int x, int y) const { return pixels[IndexOf(*this, x, y)]; }

}  // namespace engine

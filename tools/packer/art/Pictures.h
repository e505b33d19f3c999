#pragma once

#include "packer/Item.h"
#include "packer/Macros.h"

namespace tools {

// A <sprites> sheet, or a plain <svg> file, whose one sprite is called `fileStem`.
std::vector<Item> ReadSvg(const Element& root, std::string_view fileStem, const Macros& macros);

// One icon per line: names, an emblem of the theme (a part `Mark<emblem>`), and parameters of the part `Icon`.
std::vector<Item> ReadIcons(std::string_view file, std::string_view text, const Macros& macros);

// A PNG or JPEG file.
Item ReadBitmap(std::string name, Location where, std::string bytes);

// A <film>: a drawing of the time `$t` with a sound recipe, as Motion JPEG in an AVI file.
Item ReadFilm(const Element& root, std::string_view fileStem, const Macros& macros);

std::string EncodePng(std::string_view pixels, int width, int height);
std::string EncodeJpeg(std::string_view pixels, int width, int height);

}  // namespace tools

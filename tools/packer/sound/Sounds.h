#pragma once

#include "packer/Item.h"
#include "packer/sound/Synth.h"

namespace tools {

// One sound per line: "name, another name: layer | layer".
std::vector<Item> ReadSounds(std::string_view file, std::string_view text);

// The part of a line after the colon.
Samples Synthesize(std::string_view recipe);

// 16-bit little-endian samples.
std::string ToPcm(const Samples& samples);

}  // namespace tools

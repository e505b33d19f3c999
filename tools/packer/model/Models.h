#pragma once

#include "packer/Item.h"
#include "packer/Macros.h"

namespace tools {

// What a part's call may carry to place a piece of a model.
inline constexpr std::string_view kModelPlacement = "at rotate scale mirror";

// A <models> file.
std::vector<Item> ReadModels(const Element& root, const Macros& macros);

// An artist's .gltf or .glb file. The files that a .gltf names are taken from `folder` and put inside it.
Item ReadGltf(std::string name, Location where, std::string bytes, const fs::path& folder);

}  // namespace tools

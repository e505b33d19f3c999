#include "packer/Cache.h"

#include "engine/bundle/BundleFormat.h"

namespace tools {

namespace format = engine::bundle_format;

fs::path Cache::PathOf(const Recipe& recipe) const {
  std::string name = HashOf({salt_, recipe.key});
  return folder_ / name.substr(0, 2) / name.substr(2);
}

void Cache::Prepare(const Recipe& recipe) const {
  if (!recipe.isAtHand && !fs::exists(PathOf(recipe))) Block(recipe);
}

std::string Cache::Block(const Recipe& recipe) const {
  if (recipe.isAtHand) return format::Compress(recipe.make());
  fs::path path = PathOf(recipe);
  if (fs::exists(path)) {
    // A crash or a full disk may have left a bad file, which must not reach a bundle.
    if (std::string block = ReadFile(path); format::Decompress(block)) return block;
  }
  std::string block = format::Compress(recipe.make());
  WriteFileAtomically(path, block);
  return block;
}

std::string Cache::Bytes(const Recipe& recipe) const { return format::Decompress(Block(recipe)).value(); }

}  // namespace tools

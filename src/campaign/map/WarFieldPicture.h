#pragma once

#include "common/Prelude.h"

namespace engine {
class RawImage;
}  // namespace engine

namespace game {

/// The picture under a campaign map's cells: the 2D render of its map, framed so that one tile lies under one cell.
namespace WarFieldPicture {

/// Loads the named map into the world map control's 2D layer and shows its render in `image`, which covers the
/// field; an image that shows a render already lets its map go first. Nothing is shown when the map fails to load.
Task<> Show(Ref<RawImage> image, std::string name);
/// Lets the shown map go; nothing when `image` shows none.
void Release(const Ref<RawImage>& image);
/// Draws the render once and stops the 2D layer: a still field needs no drawing every frame.
void Freeze(const Ref<RawImage>& image);

}  // namespace WarFieldPicture

}  // namespace game

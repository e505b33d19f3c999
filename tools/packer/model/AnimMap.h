#pragma once

#include <string>

#include "packer/model/Figure.h"

namespace tools {

// The clips of a figure baked for the client's crowds, in the layout that its baked figures read: the clips one after
// another, each FrameCount rows of frames from start to end; in a row, each node of the model (the joints and the
// nodes that carry their triangles) by the order of its path takes eight texels, the three rows of its transform into
// the figure's space in their red, green and blue bytes, every number in two bytes, high first, from -4 to 4.
struct AnimMapSize {
  int width = 0, height = 0;
};
AnimMapSize AnimMapSizeOf(const Figure& figure);
// RGBA pixels, opaque, top row first: the last frame of the last clip comes first.
std::string BakeAnimMap(const Figure& figure);

}  // namespace tools

#pragma once

#include "packer/Element.h"

namespace tools {

// What a part's call or a <g> may carry to place and dress a drawing.
inline constexpr std::string_view kSvgPlacement = "x y scale rotate flip opacity filter transform clip-path mask";

// A complete SVG document of an expanded drawing, with the gradients and filters that it names.
std::string ComposeSvg(std::vector<Element> drawing, float width, float height, std::string_view viewBox = "");

// RGBA with straight alpha, top row first. Draws the <emoji> elements that `ComposeSvg` leaves in the document.
std::string RasterizeSvg(std::string_view document, int pixelWidth, int pixelHeight);

std::string DataUri(std::string_view mediaType, std::string_view bytes);

}  // namespace tools

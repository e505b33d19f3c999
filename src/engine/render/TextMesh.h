#pragma once

#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Asset.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayout.h"

namespace engine {

class Font;

// A line or two of text in its node's xy plane, as labels over figures in the world are. At characterSize 1, 13
// points of font size make one unit; the anchor is the point of the text that sits on the node.
class TextMesh : public Renderer {
  REFLECTED;

  TextMesh() : Renderer("Sprite") {}

  std::string text;
  /// The default font's faces when none is named.
  AssetRef<Font> font;
  float fontSize = 13;
  float characterSize = 1;
  Color color = kWhite;
  TextAlign anchor = TextAlign::Center;

  // What it covers in its node's space; empty without text.
  Rect LocalBounds();

 private:
  void Draw(DrawList& list) override;
  const std::vector<GlyphQuad>& Quads();

  std::vector<GlyphQuad> quads_;
  Rect bounds_;
  std::string builtText_;
  float builtSize_ = 0;
  TextAlign builtAnchor_ = TextAlign::Center;
  const FontFamily* builtFamily_ = nullptr;
  Color builtColor_ = kWhite;
  bool built_ = false;
};

}  // namespace engine

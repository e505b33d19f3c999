#pragma once

#include <limits>
#include <vector>

#include "engine/text/ShapedText.h"

namespace engine {

// clang-format off
enum class TextAlign {
  TopLeft, Top, TopRight,
  Left, Center, Right,
  BottomLeft, Bottom, BottomRight,
};
// clang-format on

// What becomes of text that does not fit its box. The first line is always shown.
enum class TextOverflow {
  Visible,
  Truncate,
  Ellipsis,  // Truncated, with "…" at the cut.
};

struct LayoutOptions {
  static constexpr float kUnlimited = std::numeric_limits<float>::infinity();

  float width = kUnlimited;
  float height = kUnlimited;
  float fontSize = 22;
  float lineSpacing = 1;
  TextAlign align = TextAlign::TopLeft;
  TextOverflow overflow = TextOverflow::Visible;
  bool wrap = true;
  // Shrinks the text from `fontSize` down to `minFontSize`, in whole steps, until it fits without splitting a word.
  bool bestFit = false;
  float minFontSize = 10;
  float ellipsisWidth = 1;  // In ems.

  bool operator==(const LayoutOptions&) const = default;
};

// Where each character of a shaped text stands. The origin is the box's top left corner, and y grows downwards.
struct TextLayout {
  struct Line {
    size_t start = 0;
    size_t end = 0;  // Past its trailing blanks and its line feed.
    float left = 0;
    float width = 0;  // Without trailing blanks.
    float top = 0;
    float baseline = 0;
    float bottom = 0;
  };

  struct Place {
    float x = 0;
    float width = 0;
    float size = 0;  // The font size here.
    size_t line = 0;
  };

  std::vector<Line> lines;    // The shown ones; at least one.
  std::vector<Place> places;  // One for each character that is not cut off, and one for the position after them.
  float fontSize = 0;         // After best fit.
  float width = 0;            // Of the shown lines.
  float height = 0;
  bool truncated = false;

  size_t ShownCount() const { return places.size() - 1; }
  // The caret position nearest to a point.
  size_t IndexAt(const ShapedText& text, float x, float y) const;
};

TextLayout LayOutText(const ShapedText& text, const LayoutOptions& options);
// The same into `into`, whose memory it reuses.
void LayOutText(const ShapedText& text, const LayoutOptions& options, TextLayout& into);

struct TextExtent {
  float width = 0;
  float height = 0;
};

// The room that all of the text needs at `options.fontSize`, wrapped to `options.width`; a wrapped text that best
// fit shrinks, at the size that it is drawn at within `options.height`.
TextExtent MeasureText(const ShapedText& text, const LayoutOptions& options);

}  // namespace engine

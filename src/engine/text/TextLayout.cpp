/*
 * Breaks shaped text into lines and gives each character its place in a box, with y running down
 * from the top. FittingSize() picks the font size, LineBreaker builds the lines at that size, and
 * LayOutText() then truncates, aligns and places them; MeasureText() stops at the extent. Since
 * shaped text is in ems, another size can be tried without shaping again. Line buffers are moved
 * into the breaker and back out to save allocations.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/text/Unicode.h"

namespace engine {
namespace {

using Character = ShapedText::Character;
using Line = TextLayout::Line;

// A box made exactly as large as its text must hold it, whatever rounding did on the way.
constexpr float kSlack = 0.01f;

// A text broken into lines at one font size, before alignment.
class LineBreaker {
 public:
  // Breaks into the memory of `reused`.
  LineBreaker(const ShapedText& text, const LayoutOptions& options, float fontSize, std::vector<Line> reused = {})
      : text_(text), options_(options), fontSize_(fontSize) {
    lines = std::move(reused);
    lines.clear();
    const size_t count = text.characters.size();
    size_t start = 0;
    // Runs at least once, so even an empty text has one line and lines.back() is valid everywhere.
    // FindEnd() returns a position beyond `start` while characters remain, which ends the loop.
    do {
      AddLine(start, FindEnd(start));
      start = lines.back().end;
    } while (start < count);
    // After a final newline the caret needs a line to stand on: "a\n" has the lines [0, 2) and [2,
    // 2).
    if (count > 0 && text.characters.back().code == '\n') AddLine(count, count);
  }

  // Size tags shrink along with the text.
  float SizeOf(const Character& c) const {
    // A size tag of 40 in a text of 20 that was shrunk to 10 gives 20.
    return c.style.size ? c.style.size * fontSize_ / options_.fontSize : fontSize_;
  }
  float WidthOf(const Character& c) const { return c.advance * SizeOf(c); }

  TextExtent Extent() const { return {std::ranges::max(lines, {}, &Line::width).width, lines.back().bottom}; }

  bool Fits() const {
    const TextExtent extent = Extent();
    // A word broken in two counts as not fitting even if the lines stay inside the box, so best
    // fit goes on shrinking until words are whole.
    return !splitWord_ && extent.width <= options_.width + kSlack && extent.height <= options_.height + kSlack;
  }

  // Drops what does not fit; false when everything does.
  bool Truncate() {
    const size_t count = lines.size();
    while (lines.size() > 1 && lines.back().bottom > options_.height + kSlack) lines.pop_back();
    Line& last = lines.back();
    // If lines were dropped, the last one left is cut again even when it fits, to make room for
    // the mark.
    if (lines.size() == count && last.width <= options_.width + kSlack) return false;

    const float mark = options_.overflow == TextOverflow::Ellipsis ? options_.ellipsisWidth * fontSize_ : 0;
    size_t end = last.start;
    float x = 0;
    last.width = 0;
    for (size_t i = last.start; i < last.end; ++i) {
      const Character& c = text_.characters[i];
      x += WidthOf(c);
      if (x + mark > options_.width + kSlack || c.code == '\n') break;
      // A hanging character is kept only if a later one still fits. With characters 10 wide, a box
      // of 35 and a mark of 5, "ab cd" keeps "ab" and drops the blank; the width becomes 20 + 5.
      if (unicode::Hangs(c.code)) continue;
      end = i + 1;
      last.width = x;
    }
    last.end = end;
    last.width += mark;
    return true;
  }

  std::vector<Line> lines;

 private:
  size_t FindEnd(size_t start) {
    size_t lastBreak = start;
    float x = 0;
    for (size_t i = start; i < text_.characters.size(); ++i) {
      const Character& c = text_.characters[i];
      if (c.code == '\n') return i + 1;
      // The first character with a width stays on the line even if it is wider than the box;
      // otherwise the line would be empty and the breaking would not advance. Tags before it have
      // no width and do not count.
      const bool first = x == 0;
      if (c.mayStartLine && !first) lastBreak = i;
      x += WidthOf(c);
      if (!options_.wrap || x <= options_.width + kSlack || first || !c.startsCluster || unicode::Hangs(c.code))
        continue;
      // With characters 10 wide and a box of 35, "ab cd" goes back to the break before "c", while
      // "abcd" has none and is split before "d".
      if (lastBreak > start) return lastBreak;
      splitWord_ = true;
      return i;
    }
    return text_.characters.size();
  }

  void AddLine(size_t start, size_t end) {
    Line line{.start = start, .end = end};
    float size = 0, x = 0;
    for (size_t i = start; i < end; ++i) {
      const Character& c = text_.characters[i];
      if (c.style.markup) continue;
      size = std::max(size, SizeOf(c));
      x += WidthOf(c);
      // Blanks at the end are left out of the width, so they do not shift centred or right-aligned
      // lines.
      if (!unicode::Hangs(c.code) && !unicode::IsControl(c.code)) line.width = x;
    }
    // A line of nothing, or of tags alone, is as high as the text's own size.
    if (size == 0) size = fontSize_;
    // A spacing of 1 starts the line at the bottom of the one before. After a line from 0 to 20, a
    // spacing of 1.5 starts it at 30.
    if (!lines.empty()) line.top = std::lerp(lines.back().top, lines.back().bottom, options_.lineSpacing);
    line.baseline = line.top + text_.ascent * size;
    line.bottom = line.baseline + text_.descent * size;
    lines.push_back(line);
  }

  const ShapedText& text_;
  const LayoutOptions& options_;
  float fontSize_;
  bool splitWord_ = false;
};

// The lines of a measure, kept for the next: a layout measures each changed text, and a count-down changes every
// second.
std::vector<Line>& Scratch() {
  thread_local std::vector<Line> lines;
  return lines;
}

TextExtent ExtentAt(const ShapedText& text, const LayoutOptions& options, float fontSize, bool* fits = nullptr) {
  LineBreaker breaker(text, options, fontSize, std::move(Scratch()));
  const TextExtent extent = breaker.Extent();
  // Must be asked before the lines are moved out, as it reads them.
  if (fits) *fits = breaker.Fits();
  Scratch() = std::move(breaker.lines);
  return extent;
}

bool FitsAt(const ShapedText& text, const LayoutOptions& options, float fontSize) {
  bool fits = false;
  ExtentAt(text, options, fontSize, &fits);
  return fits;
}

float FittingSize(const ShapedText& text, const LayoutOptions& options) {
  if (!options.bestFit || FitsAt(text, options, options.fontSize)) return options.fontSize;
  // `tooLarge` is a size known not to fit. `fits` is one that did, or else the minimum, which is
  // returned untested if nothing larger fits. The minimum never enlarges a text.
  float fits = std::min(options.minFontSize, options.fontSize), tooLarge = options.fontSize;
  while (tooLarge - fits > 1) {
    // Tries whole sizes: between 10 and 24 the first is 17, and if that fits the next is 20.
    const float middle = std::ceil((fits + tooLarge - 1) / 2);
    if (middle <= fits) break;
    (FitsAt(text, options, middle) ? fits : tooLarge) = middle;
  }
  return fits;
}

// `step` is 0 at the start of the box, 1 in its middle and 2 at its end.
float Aligned(float room, float length, int step) {
  // Unlimited room has no middle or end, so the text starts at 0. In a room of 100, a length of 60
  // starts at 0, 20 or 40. A text longer than its room gets a negative start and sticks out.
  return std::isfinite(room) ? (room - length) * static_cast<float>(step) / 2 : 0;
}

}  // namespace

TextLayout LayOutText(const ShapedText& text, const LayoutOptions& options) {
  TextLayout layout;
  LayOutText(text, options, layout);
  return layout;
}

void LayOutText(const ShapedText& text, const LayoutOptions& options, TextLayout& layout) {
  layout.fontSize = FittingSize(text, options);
  LineBreaker breaker(text, options, layout.fontSize, std::move(layout.lines));
  // Has to come before the extent is taken, because it shortens the lines that are aligned below.
  layout.truncated = options.overflow != TextOverflow::Visible && breaker.Truncate();
  const TextExtent extent = breaker.Extent();
  layout.width = extent.width;
  layout.height = extent.height;
  // The breaker stays usable for WidthOf() and SizeOf(), which do not need its lines.
  layout.lines = std::move(breaker.lines);

  // The value counts row by row, three to a row: 5 is row 1 and column 2, so half-way down and at
  // the end of the line. The enumeration must keep that order.
  const int align = static_cast<int>(options.align);
  const float down = Aligned(options.height, layout.height, align / 3);
  layout.places.clear();
  layout.places.reserve(layout.lines.back().end + 1);
  float x = 0;
  for (size_t index = 0; index < layout.lines.size(); ++index) {
    Line& line = layout.lines[index];
    line.top += down;
    line.baseline += down;
    line.bottom += down;
    x = line.left = Aligned(options.width, line.width, align % 3);
    for (size_t i = line.start; i < line.end; ++i) {
      const Character& c = text.characters[i];
      // The lines follow each other from character 0 without gaps, so a place has the index of its
      // character.
      layout.places.push_back({x, breaker.WidthOf(c), breaker.SizeOf(c), index});
      x += layout.places.back().width;
    }
  }
  // One more place, behind the last shown character, serves the caret at the end and the ellipsis,
  // and gives an empty text a place too.
  layout.places.push_back({x, 0, layout.fontSize, layout.lines.size() - 1});
}

TextExtent MeasureText(const ShapedText& text, const LayoutOptions& options) {
  // Wrapped at the size that keeps its words whole, a text may take fewer lines than at its own size.
  const float size = options.bestFit && options.wrap ? FittingSize(text, options) : options.fontSize;
  return ExtentAt(text, options, size);
}

size_t TextLayout::IndexAt(const ShapedText& text, float x, float y) const {
  // The last line is left out of the search, so a point below the whole text falls on it.
  const auto line = std::find_if(lines.begin(), lines.end() - 1, [y](const Line& each) { return y < each.bottom; });
  // The position after a line's last character belongs to the next line.
  size_t lastOnLine = line->start;
  for (size_t i = line->start; i < line->end; ++i) {
    // Tags and the later characters of a cluster are passed over, so the caret cannot land on
    // them.
    if (!text.characters[i].startsCluster) continue;
    // The left half of a character means before it, the right half after it.
    if (x < places[i].x + places[i].width / 2) return i;
    lastOnLine = i;
  }
  return line == lines.end() - 1 ? line->end : lastOnLine;
}

}  // namespace engine

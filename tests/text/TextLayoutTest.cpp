/*
 * Follows text from bytes through tags and shaping to laid-out lines and caret positions. Expected
 * wraps are mostly given as the measured width of a sample string, so they do not depend on the
 * font's exact letter widths. Ideographs are one em wide, which makes 20 units each at size 20 and
 * lets the other cases use plain numbers.
 */
#include "engine/text/TextLayout.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Error.h"
#include "engine/text/Unicode.h"

namespace engine {
namespace {

ShapedText Shape(std::string_view text) { return ShapeText(text, FontFamily::System()); }
float WidthOf(std::string_view text) { return MeasureText(Shape(text), {.fontSize = 20}).width; }

// The shown lines, joined with "|".
std::string Lines(std::string_view text, LayoutOptions options) {
  // Line ranges count code points of the source, tags included, so tags appear in the expected
  // lines.
  const std::u32string source = unicode::Decode(text);
  std::string result;
  for (const auto& line : LayOutText(Shape(text), options).lines) {
    result += "|" + unicode::Encode(source.substr(line.start, line.end - line.start));
  }
  // Drops the leading bar. This relies on at least one line being laid out even for empty text, as
  // substr(1) throws on an empty string.
  return result.substr(1);
}

TEST(Unicode, MalformedBytesCostOnlyThemselves) {
  EXPECT_EQ(unicode::Encode(unicode::Decode("aé한😀")), "aé한😀");
  // The first two bytes begin a three-byte sequence that "z" interrupts: each becomes its own
  // replacement character and "z" survives.
  EXPECT_EQ(unicode::Decode("\xE4\xB8z\xFF"), U"\uFFFD\uFFFDz\uFFFD");
  EXPECT_EQ(unicode::Decode("\xED\xA0\x80").front(), U'\uFFFD');
}

TEST(RichText, TagsNestAndTheRestIsText) {
  // Indices count the tags' characters: 11 is "a", 29 is "b" and 38 is "c". The inner color closes
  // before the bold does, so "c" is red again but still bold.
  const auto styles = ParseRichText(U"<color=red>a<color=c5c5c5><b>b</color>c</b></color>d");
  EXPECT_EQ(styles[11].color, 0xFF0000FFu);
  EXPECT_EQ(styles[29], (CharacterStyle{.color = 0xC5C5C5FF, .bold = true}));
  EXPECT_EQ(styles[38], (CharacterStyle{.color = 0xFF0000FF, .bold = true}));
  EXPECT_EQ(styles.back(), CharacterStyle{});
  // An unknown tag stays as text, while a stray closing tag and an unclosed size tag are still
  // removed.
  EXPECT_EQ(StripRichText("1 < 2 <u>x</b> <size=30>open"), "1 < 2 <u>x</b> open");
  // Short colors double each digit, the alpha too: f008 reads as ff000088.
  EXPECT_EQ(ParseTagColor("#f008"), 0xFF000088u);
  EXPECT_EQ(ParseTagColor("#12345"), std::nullopt);
}

TEST(Shaping, FallsBackKernsAndJoinsEmoji) {
  const ShapedText shaped = Shape("A한中👨‍👩‍👧🇰🇷❤️");
  // Three letters and three pictures: the joined family, the two-letter flag and the heart with
  // its selector make one glyph each, and only those from index 3 on come from a color face.
  ASSERT_EQ(shaped.glyphs.size(), 6u);
  for (size_t i = 0; i < shaped.glyphs.size(); ++i) {
    EXPECT_NE(shaped.glyphs[i].id, 0u) << i;
    EXPECT_EQ(shaped.glyphs[i].face->IsColor(), i >= 3) << i;
  }
  EXPECT_LT(WidthOf("To"), WidthOf("T") + WidthOf("o") - 0.5f);
  EXPECT_LT(WidthOf("Don’t"), WidthOf("Donnt"));
  EXPECT_GT(WidthOf("<b>mmm</b>"), WidthOf("mmm"));
  EXPECT_FLOAT_EQ(WidthOf("<size=40>中</size>"), 40);
  EXPECT_THROW(FontFace::Open("/no/such/font.ttf"), Error);
  EXPECT_THROW(FontFace::FromBytes("not a font"), Error);
}

TEST(TextLayout, WrapsByTheRulesOfEachScript) {
  const struct {
    const char *text, *asWideAs, *lines;
  } cases[] = {
      {"one two three", "one two", "one two |three"},
      {"a\n\nb\n", "wide", "a\n|\n|b\n|"},
      {"well-known", "well-kno", "well-|known"},
      {"mmmmm", "mm", "mm|mm|m"},
      {"ab", "", "a|b"},
      {"가나 다라마", "가나 다라", "가나 |다라마"},
      {"一二三。四", "一二三", "一二|三。四"},
      {"<b>one</b> <i>two</i>", "one t", "<b>one</b> <i>|two</i>"},
      {"👍🏽👍🏽", "a", "👍🏽|👍🏽"},
      {"", "a", ""},
  };
  // A space at a break hangs past the width, and a newline belongs to the line it ends, so a final
  // one opens an empty line. A width of zero still puts one character on each line. The
  // ideographic full stop may not begin a line, so it takes the character before it along.
  for (const auto& c : cases) EXPECT_EQ(Lines(c.text, {.width = WidthOf(c.asWideAs), .fontSize = 20}), c.lines);
}

TEST(TextLayout, AlignsAndSpacesLines) {
  const TextLayout layout =
      LayOutText(Shape("中中 \n中"),
                 {.width = 100, .height = 100, .fontSize = 20, .lineSpacing = 2, .align = TextAlign::BottomRight});
  EXPECT_FLOAT_EQ(layout.height, 75);
  // Two ideographs take 40 of the 100, so the line starts at 60; the space after them does not
  // count.
  EXPECT_FLOAT_EQ(layout.lines[0].left, 60);
  EXPECT_FLOAT_EQ(layout.lines[1].left, 80);
  EXPECT_FLOAT_EQ(layout.lines[1].bottom, 100);

  // A trailing space hangs past the edge, but an ideographic one keeps its cell, since a picture may stand on it.
  const auto right = [](std::string_view text) {
    return LayOutText(Shape(text), {.width = 100, .fontSize = 20, .align = TextAlign::Right});
  };
  EXPECT_FLOAT_EQ(right("中 ").lines[0].left, 80);
  const TextLayout square = right("中\u3000");
  EXPECT_FLOAT_EQ(square.lines[0].left, 60);
  EXPECT_FLOAT_EQ(square.places[1].x + square.places[1].width, 100);
  // Two characters fill 40 of the 50, and the wide space would reach 60. It neither hangs nor
  // begins a line, so the second character moves down with it.
  EXPECT_EQ(Lines("中中\u3000中", {.width = 50, .fontSize = 20}), "中|中\u3000|中");
}

TEST(TextLayout, CutsWhatOverflowsButKeepsTheFirstLine) {
  LayoutOptions box{.width = 60, .height = 55, .fontSize = 20, .overflow = TextOverflow::Truncate};
  EXPECT_EQ(Lines("一二三四五六七", box), "一二三|四五六");
  box.overflow = TextOverflow::Ellipsis;
  // The ellipsis needs room on the last line, so the sixth character gives way to it. Lines reads
  // source ranges, so the ellipsis itself is not shown here.
  EXPECT_EQ(Lines("一二三四五六七", box), "一二三|四五");
  EXPECT_EQ(Lines("一二三四五六", box), "一二三|四五六");
  // Lower than a single line, yet the first line stays.
  box.height = 1;
  box.wrap = false;
  EXPECT_EQ(Lines("一二三四", box), "一二");
}

TEST(TextLayout, BestFitTakesTheLargestSizeThatKeepsWordsWhole) {
  const auto fit = [](std::string_view text, float width, float height) {
    return LayOutText(Shape(text), {.width = width, .height = height, .fontSize = 40, .bestFit = true}).fontSize;
  };
  EXPECT_EQ(fit("一二", 200, 200), 40);
  // Four characters at 17 take 68 of the 70, at 18 they would take 72, and two lines of a larger
  // size are too tall for 30.
  EXPECT_EQ(fit("一二三四", 70, 30), 17);
  EXPECT_EQ(fit("Upgrade", WidthOf("Upgrade"), 500), 20);
  // Shrinking stops at 10 here, even though the text still does not fit.
  EXPECT_EQ(fit("Upgrade", 1, 1), 10);
}

// A name breaks at its space; a word too wide for the line splits only where best fit is not allowed to shrink it,
// and a shrunk text is measured in the lines that it is drawn in.
TEST(TextLayout, AWordTooWideForItsLineShrinksWithBestFitAndIsMeasuredAsDrawn) {
  const std::string_view name = "Tobias Greymantle";
  // One unit or more too narrow for the longer word at size 20, so without best fit its last
  // letter is split off.
  LayoutOptions options{.width = std::floor(WidthOf("Greymantle")) - 1, .fontSize = 20};
  const std::string split = Lines(name, options);
  EXPECT_TRUE(split.starts_with("Tobias |Greymantl")) << split;

  options.bestFit = true;
  const TextLayout fitted = LayOutText(Shape(name), options);
  EXPECT_EQ(Lines(name, options), "Tobias |Greymantle");
  EXPECT_LT(fitted.fontSize, 20);
  EXPECT_FLOAT_EQ(MeasureText(Shape(name), options).height, fitted.height);
  // The shrunk text is lower both for its smaller size and for having two lines instead of three.
  EXPECT_LT(fitted.height, MeasureText(Shape(name), {.width = options.width, .fontSize = 20}).height);

  // Where the width leaves room, nothing shrinks.
  options.width = WidthOf(name) + 1;
  EXPECT_EQ(Lines(name, options), "Tobias Greymantle");
  EXPECT_FLOAT_EQ(MeasureText(Shape(name), options).height, LayOutText(Shape(name), {.fontSize = 20}).height);
}

TEST(TextLayout, FindsTheCaretPositionAtAPoint) {
  const ShapedText shaped = Shape("一二\n三");
  const TextLayout layout = LayOutText(shaped, {.fontSize = 20});
  // A point above the text counts as on the first line, and 9 is left of the middle of a character
  // 20 wide, so the caret goes before it; 11 goes after it.
  EXPECT_EQ(layout.IndexAt(shaped, 9, -50), 0u);
  EXPECT_EQ(layout.IndexAt(shaped, 11, 5), 1u);
  // Far to the right gives the end of that line, before its newline; below everything, the end of
  // the text.
  EXPECT_EQ(layout.IndexAt(shaped, 500, 5), 2u);
  EXPECT_EQ(layout.IndexAt(shaped, 500, 500), 4u);
}

}  // namespace
}  // namespace engine

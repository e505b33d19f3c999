/*
 * Pins the exact behaviour of the text layer: writing and parsing numbers, filling patterns,
 * splitting and trimming, UTF-8 indexing and size texts. The functions need no engine host, so
 * plain tests compare tables of inputs with literal outputs. Parsing reports failure by an empty
 * result or an exception, depending on the variant called. Character-based functions must count
 * code points and not bytes, which is why many inputs contain multi-byte characters.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "common/text/Parse.h"
#include "common/text/PropertyStr.h"
#include "common/text/StringUtils.h"
#include "common/text/Strings.h"
#include "common/text/TextId.h"
#include "common/text/Utf8.h"
#include "common/time/DateTime.h"

namespace game {
namespace {

using testing::ElementsAre;

TEST(Format, WritesNumbersInEachStyle) {
  // Doubles show up to 15 significant digits and floats 7, which hides binary noise such as that
  // of 0.1 + 0.2. Rounding works on the decimal digits: 2.675 is stored slightly below that value
  // yet gives 2.68. A result that rounds to zero loses its minus sign, and INT64_MIN must be
  // written without negating it, since its positive does not fit.
  const std::pair<std::string, const char*> cases[] = {
      {ToText(0.1 + 0.2), "0.3"},
      {ToText(0.1f * 3), "0.3"},
      {ToText(1.0 / 3), "0.333333333333333"},
      {ToText(1e14), "100000000000000"},
      {ToText(1e15), "1E+15"},
      {ToText(12345678.f), "1.234568E+07"},
      {ToText(0.0001), "0.0001"},
      {ToText(-0.000015), "-1.5E-05"},
      {ToText(-0.0), "0"},
      {ToText(-INFINITY, "F2"), "-Infinity"},
      {ToText(NAN), "NaN"},
      {ToText(2.675, "F2"), "2.68"},
      {ToText(0.5, "F0"), "1"},
      {ToText(99.995f, "F"), "100.00"},
      {ToText(-0.004, "F2"), "0.00"},
      {ToText(0.006, "F2"), "0.01"},
      {ToText(INT64_MIN, "N0"), "-9,223,372,036,854,775,808"},
      {ToText(999.96, "n1"), "1,000.0"},
      {ToText(0.125f, "P0"), "13%"},
      {ToText(0, "P0"), "0%"},
      {ToText(-7, "D3"), "-007"},
      {ToText(10, "X2"), "0A"},
      {ToText(-1, "x"), "ffffffff"},
      {ToText(5, "00"), "05"},
      {ToText(-123, "00"), "-123"},
      {ToText(0.05f, "00%"), "05%"},
      {ToText(0.12345, "0.00%"), "12.35%"},
      {ToText(1.5, "0.##"), "1.5"},
      {ToText(2.0, "0.##K"), "2K"},
      {ToText(1234567, "#,##0"), "1,234,567"},
  };
  for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

TEST(Format, FillsPlaceholders) {
  // Inserted values are not scanned again, so an argument that looks like a placeholder stays as
  // it is. Doubled braces give one literal brace around the formatted 07.
  EXPECT_EQ(Format("{1}{0}{1} {{{2:00}}}", "{0}", std::string("é"), 7), "é{0}é {07}");
  // Width counts characters: 城 takes three bytes but still gets two spaces. A negative width pads
  // on the right.
  EXPECT_EQ(Format("[{0,3}][{0,-3}][{1,5:F1}]", "城", 1.25), "[  城][城  ][  1.3]");
  // A uint8_t prints as a number, although the language treats it as a character type, while a
  // char prints as itself.
  EXPECT_EQ(Format("{0} {1} {2} {3}", true, 'x', TextId{10393}, uint8_t{7}), "True x 10393 7");
  EXPECT_EQ(Format("{0:HH时mm分}", DateTime(2024, 5, 17, 9, 5)), "09时05分");
  EXPECT_EQ(Format("no values"), "no values");
}

TEST(Format, RejectsBadPatterns) {
  // One double is passed, so index 1 is out of range and the integer style D2 does not apply. The
  // huge width must be refused before any padding is made.
  for (const char* pattern : {"{1}", "{-1}", "{", "{0", "}", "{}", "{x}", "{0,x}", "{0,99999999}", "{0:Q}", "{0:D2}"}) {
    EXPECT_THROW(Format(pattern, 1.5), FormatError) << pattern;
  }
}

TEST(Parse, ReadsOnlyWholeTextsThatFit) {
  EXPECT_EQ(ParseInt(" +12\r"), 12);
  EXPECT_EQ(ParseInt64("-2147483649"), -2147483649);
  // The last text is one above the largest int and must fail instead of wrapping.
  for (const char* text : {"", " ", "+", "+-1", "1.0", "1 2", "1,000", "0x10", "2147483648"}) {
    EXPECT_FALSE(TryParseInt(text)) << text;
  }

  // Commas are accepted in the whole part here, unlike in ParseInt. A value too small becomes 0,
  // whereas 1e999 is too large and is refused.
  const std::pair<const char*, double> decimals[] = {{"1,000.5", 1000.5}, {"-.5", -0.5}, {"+2.", 2},
                                                     {"1E-2", 0.01},      {"1e-999", 0}, {"-Infinity", -INFINITY}};
  for (const auto& [text, value] : decimals) EXPECT_EQ(ParseDouble(text), value);
  for (const char* text : {"", "-", ".", "--1", "1e", "1.2.3", "1.0,0", ",1", "inf", "nan", "0x1p3", "1e999"}) {
    EXPECT_FALSE(TryParseDouble(text)) << text;
  }
  // 1e39 fits a double but not a float, whose limit is about 3.4e38, so the range has to be
  // checked for the narrower type.
  EXPECT_THROW(ParseFloat("1e39"), FormatError);
  EXPECT_TRUE(ParseBool(" TRUE "));
  EXPECT_THROW(ParseBool("1"), FormatError);
}

TEST(Strings, SplitTrimAndReplace) {
  EXPECT_THAT(Split(",a,, b,", ','), ElementsAre("", "a", "", " b", ""));
  // Empty text still gives one empty piece, not an empty list.
  EXPECT_THAT(Split("", ','), ElementsAre(""));
  EXPECT_THAT(Split("a，，b", "，", EmptyPieces::Drop), ElementsAre("a", "b"));
  EXPECT_THAT(SplitAny("a/b\\c", "/\\"), ElementsAre("a", "b", "c"));
  EXPECT_EQ(Join("|", List<std::string>{"", "a"}), "|a");
  EXPECT_EQ(Trim("\u3000 a b\t\n"), "a b");
  EXPECT_EQ(TrimEnd("，一，", "，"), "，一");
  EXPECT_EQ(TrimStart("  "), "");
  // Replaced text is not searched again; otherwise this call would never end.
  EXPECT_EQ(Replace("aaa", "a", "aa"), "aaaaaa");
  EXPECT_EQ(Replace("a", "", "x"), "a");
  // Case is ignored, as by bytes the capital B would sort before a.
  EXPECT_EQ(CompareText("apple", "Banana"), -1);
}

TEST(Utf8, IndexesByCharacter) {
  const std::string text = "aé城😀";
  EXPECT_EQ(Utf8::Length(text), 4);
  EXPECT_EQ(Utf8::At(text, 3), U'😀');
  EXPECT_EQ(Utf8::Substring(text, 1, 2), "é城");
  // Starting exactly at the length is allowed and gives nothing; one further throws.
  EXPECT_EQ(Utf8::Substring(text, 4), "");
  EXPECT_EQ(Utf8::IndexOf(text, "😀"), 3);
  EXPECT_EQ(Utf8::Encode(Utf8::Decode(text)), text);
  EXPECT_THROW(Utf8::At(text, 4), IndexError);
  EXPECT_THROW(Utf8::Substring(text, 5), IndexError);
  EXPECT_THROW(Utf8::Substring(text, -1), IndexError);
}

TEST(Utf8, ReplacesEachMalformedByte) {
  // Overlong, a surrogate, beyond the last character, cut short.
  for (std::string_view bytes : {"\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE5\x9F"}) {
    // Each bad byte yields its own replacement, so the two bytes of a cut-off character give two.
    EXPECT_EQ(Utf8::Decode(bytes), std::u32string(bytes.size(), Utf8::kReplacement));
  }
}

TEST(StringUtils, SizeSuffixTestsAThousandAndDividesBy1024) {
  // The unit changes once the rounded number would reach 1000, though each unit is 1024 of the
  // last. 1023948 bytes are 999.949 KB and show as 999.9 KB; one byte more would round to 1000.0
  // and so becomes 1.0 MB.
  const std::pair<int64_t, const char*> cases[] = {{0, "0.0 bytes"},   {999, "999.0 bytes"},  {1000, "1.0 KB"},
                                                   {1280, "1.3 KB"},   {1023948, "999.9 KB"}, {1023949, "1.0 MB"},
                                                   {-1536, "-1.5 KB"}, {INT64_MIN, "-8.0 EB"}};
  for (const auto& [bytes, text] : cases) EXPECT_EQ(StringUtils::ToSizeSuffix(bytes), text);
  EXPECT_EQ(StringUtils::ToSizeSuffix(1.5), "0.0 bytes");
  EXPECT_EQ(StringUtils::ToSizeSuffix("1536", 2), "1.50 KB");
}

TEST(StringUtils, SmallHelpers) {
  // A leading minus is ignored and the number ends at the second dot, so -3.2.1 reads as 3.2; text
  // without digits gives 0.
  EXPECT_EQ(StringUtils::FindFloat("OpenGL ES -3.2.1 build 415"), 3.2f);
  EXPECT_EQ(StringUtils::FindFloat("v4. 5"), 4);
  EXPECT_EQ(StringUtils::FindFloat("none"), 0);
  EXPECT_EQ(StringUtils::LastStr("a城池", 2), "城池");
  EXPECT_EQ(StringUtils::LastStr("ab", 3), "ab");
  EXPECT_THROW(StringUtils::ToRepeatStr("a", -1), ArgumentError);
  EXPECT_EQ(PropertyStr("a", 1).And("b", false).ToString(), "a = 1\nb = False");
}

}  // namespace
}  // namespace game

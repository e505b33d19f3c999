/*
 * Turns UTF-8 text into glyphs measured in ems. ShapeText() decodes the source, has Describe()
 * give each character its style, tab advance and break flags, then gathers neighbours that share a
 * face, a script and an embolden flag into runs. AppendRun() hands each run to its face and adds
 * the glyph advances to the characters, so Describe() has to come first. The decoded text and the
 * glyph buffer are static and reused, so calls must not overlap.
 */
#include "engine/text/ShapedText.h"

#include <hb.h>

#include <algorithm>

#include "engine/text/Unicode.h"

namespace engine {
namespace {

// In ems and the same wherever the tab falls: at size 24 a tab moves the pen by 24. There are no
// tab stops.
constexpr float kTabWidth = 1.0f;

// Characters that can be shaped together.
struct Run {
  const FontFace* face = nullptr;
  bool embolden = false;
  hb_script_t script = HB_SCRIPT_COMMON;

  bool operator==(const Run&) const = default;
};

// The order of `faces` is their priority. Null when none of them qualifies.
const FontFace* FirstWith(const std::vector<const FontFace*>& faces, char32_t c, bool colorOnly = false) {
  const auto found = std::ranges::find_if(
      faces, [&](const FontFace* face) { return (!colorOnly || face->IsColor()) && face->Has(c); });
  return found == faces.end() ? nullptr : *found;
}

Run ChooseRun(const FontFamily& family, std::u32string_view text, size_t index, bool bold, hb_script_t scriptSoFar) {
  const char32_t c = text[index];
  Run run{.script = hb_unicode_script(hb_unicode_funcs_get_default(), c)};
  // Characters such as spaces and digits have no script of their own and take that of the run so
  // far, so they do not cut a sentence into several runs.
  if (run.script == HB_SCRIPT_COMMON || run.script == HB_SCRIPT_INHERITED) run.script = scriptSoFar;
  if (unicode::PrefersEmoji(text, index)) run.face = FirstWith(family.regular, c, true);
  if (!run.face && bold) run.face = FirstWith(family.bold, c);
  // A face found up to here is a colour face or truly bold, so it needs no emboldening.
  if (run.face) return run;
  run.face = FirstWith(family.regular, c);
  if (!run.face) run.face = family.regular.at(0);  // Shows that face's box for a missing glyph.
  run.embolden = bold && !run.face->IsColor();
  return run;
}

bool HasGlyph(const ShapedText::Character& character) {
  return !character.style.markup && !unicode::IsControl(character.code) && character.code != '\t';
}

void AppendRun(ShapedText& shaped, std::u32string_view text, size_t start, size_t end, const Run& run) {
  static std::vector<FaceGlyph> glyphs;
  glyphs.clear();
  run.face->Shape(text, start, end - start, glyphs);
  for (const FaceGlyph& glyph : glyphs) {
    ShapedText::Character& character = shaped.characters[glyph.character];
    // A space gets no glyph, but its advance still counts below.
    if (!unicode::IsSpace(character.code)) {
      // The advance summed so far is the pen within the cluster. With two glyphs of 0.5 and 0.3 on
      // one character, the second starts at 0.5 and the character ends up 0.8 wide.
      shaped.glyphs.push_back(
          {run.face, glyph.id, glyph.character, character.advance + glyph.offsetX, glyph.offsetY, run.embolden});
    }
    character.advance += glyph.advance;
  }
}

void Describe(ShapedText& shaped, std::u32string_view text, ShapeOptions options) {
  std::vector<CharacterStyle> styles;
  if (options.richText && text.contains(U'<')) styles = ParseRichText(text);
  shaped.characters.resize(text.size());
  char32_t previous = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    ShapedText::Character& character = shaped.characters[i];
    character.code = text[i];
    if (!styles.empty()) character.style = styles[i];
    // Tags keep a zero advance and leave `previous` alone, so in "a<b>b" the line break is judged
    // between the two letters.
    if (character.style.markup) continue;
    character.style.bold |= options.bold;
    character.style.italic |= options.italic;
    if (character.code == '\t') character.advance = kTabWidth;
    character.startsCluster = !unicode::ContinuesCluster(text, i);
    if (!character.startsCluster) continue;
    character.mayStartLine = unicode::CanBreakBetween(previous, character.code);
    previous = character.code;
  }
}

}  // namespace

ShapedText ShapeText(std::string_view source, const FontFamily& family, ShapeOptions options) {
  ShapedText shaped;
  ShapeText(source, family, options, shaped);
  return shaped;
}

void ShapeText(std::string_view source, const FontFamily& family, ShapeOptions options, ShapedText& shaped) {
  static std::u32string text;
  unicode::Decode(source, text);
  shaped.characters.clear();
  shaped.glyphs.clear();
  shaped.ascent = family.ascent;
  shaped.descent = family.descent;
  shaped.glyphs.reserve(text.size());
  Describe(shaped, text, options);

  Run run;
  size_t start = 0;
  // The pass at text.size() compares an empty run and so flushes the last one. "ab\tc" gives the
  // runs [0, 2) and [3, 4), as the tab has no face.
  for (size_t i = 0; i <= text.size(); ++i) {
    Run next;
    if (i < text.size() && HasGlyph(shaped.characters[i])) {
      const ShapedText::Character& character = shaped.characters[i];
      // The rest of a cluster stays in the run of its first character, even where another face
      // would be chosen, so that a base and its marks are shaped together.
      if (!character.startsCluster && run.face) continue;
      next = ChooseRun(family, text, i, character.style.bold, run.script);
    }
    if (next == run) continue;
    if (run.face) AppendRun(shaped, text, start, i, run);
    run = next;
    start = i;
  }
}

}  // namespace engine

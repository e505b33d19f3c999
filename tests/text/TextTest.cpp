/*
 * Follows text from markup to pixels. Markup is instantiated under a canvas and a frame is run, so
 * that sizes, quads, meshes and captured pictures can be compared; a later change needs another
 * frame before node sizes or pixels are read. Some tests replace shared state, such as the
 * translation source, screen size or default font, ahead of the text or frame that is to see it.
 */
#include "engine/text/Text.h"

#include "engine/canvas/Canvas.h"
#include "engine/render/Rendering.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/scene/Template.h"
#include "engine/text/Overlay.h"
#include "engine/text/TextEffects.h"
#include "engine/text/Unicode.h"
#include "support/ScreenTest.h"

namespace engine {
namespace {

class TextTest : public test::ScreenTest {
 protected:
  Ref<Text> Show(const std::string& xml) {
    const Ref<Node> root = InstantiateXml("<Canvas>" + xml + "</Canvas>");
    Frame();
    return root->GetInChildren<Text>();
  }

  // Matches all four channels exactly, so the blended edge pixels of a glyph are not counted.
  static int CountPixels(const Bitmap& picture, Color32 color) {
    return static_cast<int>(std::ranges::count(picture.pixels, color));
  }
};

TEST_F(TextTest, TakesTheSizeOfItsWordsAndRestsWhenNothingChanges) {
  const Ref<Text> text = Show(R"(<Text text="一二三四五" fontSize="20" width="60"/>)");
  // Three characters of 20 fill the width of 60, so five take two lines of 25.
  EXPECT_EQ(text->node->Size(), Vec2(60, 50));
  text->SetText("一");
  EXPECT_EQ(text->PreferredWidth(), 20);
  Frame();
  EXPECT_EQ(text->node->Size().y, 25);

  // Both comparisons below use this snapshot: setting the same words must rebuild nothing, and a
  // new alpha must not lay the text out again.
  const Canvas::Counters before = Canvas::Work();
  text->SetText("一");
  Frame(3);
  EXPECT_EQ(Canvas::Work().rebuilds, before.rebuilds);
  text->SetAlpha(0.5f);
  text->OnFieldsChanged();
  Frame();
  EXPECT_EQ(Canvas::Work().layouts, before.layouts);
}

TEST_F(TextTest, AnIdFollowsTheLanguageButCodeSetsPlainWords) {
  std::string language = "en";
  Translation::SetSource([&](int id) { return language + std::to_string(id); });
  const Ref<Text> text = Show(R"(<Text text="@7"/>)");
  const Ref<Text> copy = text->node->Instantiate(text->node->Parent())->Get<Text>();
  EXPECT_EQ(copy->Value(), "en7");
  // Markup reads "@7" as an id, but SetText takes its words literally, so a change of language
  // must leave this copy alone.
  copy->SetText("@8");

  const float width = text->node->Size().x;
  language = "korean";
  Translation::Invalidate();
  Frame();
  EXPECT_EQ(text->Value(), "korean7");
  EXPECT_GT(text->node->Size().x, width);
  EXPECT_EQ(copy->Value(), "@8");
}

TEST_F(TextTest, AWrappedTextThatBestFitShrinksIsAsTallAsTheLinesItDraws) {
  const float word = MeasureText(ShapeText("Greymantle", FontFamily::System()), {.fontSize = 20}).width;
  // Rounded down and one less, the width is too narrow for the longer word at size 20: a word of
  // 104.6 would get 103. Breaking between the words is then not enough, and best fit has to shrink
  // them.
  const Ref<Text> text = Show(R"(<Text text="Tobias Greymantle" fontSize="20" bestFit="true" width=")" +
                              std::to_string(static_cast<int>(word) - 1) + R"("/>)");
  const TextLayout& layout = text->CurrentLayout();
  EXPECT_EQ(layout.lines.size(), 2u);
  EXPECT_LT(layout.fontSize, 20);
  EXPECT_EQ(text->node->Size().y, std::ceil(layout.height));
}

TEST_F(TextTest, GivesOneQuadForEachCharacter) {
  const Ref<Text> text = Show(R"(<Text text="&lt;color=red>a&lt;/color> 😀" color="#00ff0080"/>)");
  const std::vector<GlyphQuad> quads = text->CharacterQuads();
  // Tags keep their places: 11 characters open the colour, the letter is at 11, 8 close it, the
  // space is at 20 and the emoji at 21.
  ASSERT_EQ(quads.size(), 22u);
  EXPECT_EQ(std::ranges::count_if(quads, [](const GlyphQuad& quad) { return quad.rect.width > 0; }), 2);
  const float alpha = text->GetColor().a;
  EXPECT_EQ(quads[11].color, kRed.WithAlpha(alpha));
  // The emoji is tinted white instead of the text's green, and takes over just its alpha.
  EXPECT_EQ(quads[21].color, kWhite.WithAlpha(alpha));
  EXPECT_TRUE(text->CharacterBox(11).Contains(quads[11].rect.Center()));
  EXPECT_EQ(text->PlainText(), "a 😀");
}

TEST_F(TextTest, IsAsSharpOffThePixelGridAndIsRedrawnForALargerScreen) {
  const Ref<Text> text = Show(R"(<Text text="HEH" fontSize="20" color="#ff0000"/>)");
  const int solid = CountPixels(Rendering::Capture(), {255, 0, 0, 255});
  EXPECT_GT(solid, 20);
  text->node->SetAnchoredPosition({0.4f, 0.4f});
  Frame();
  EXPECT_EQ(CountPixels(Rendering::Capture(), {255, 0, 0, 255}), solid);

  // Height of the first glyph within the atlas, read from the current mesh at each call. It grows
  // when the glyph is drawn again at a larger size, not when the old one is merely stretched.
  const auto atlasHeight = [&] { return text->CurrentMesh().vertices[1].uv.y - text->CurrentMesh().vertices[0].uv.y; };
  const float small = atlasHeight();
  Screen::SetSize(2560, 1440);
  Frame();
  EXPECT_GT(atlasHeight(), small * 1.7f);
}

TEST_F(TextTest, KeepsItsGlyphsWhenTheAtlasStartsAfresh) {
  const Ref<Text> text = Show(R"(<Text text="Kept" outline="#0000ff" outlineWidth="3" fontSize="40"/>)");
  const Bitmap before = Rendering::Capture();
  EXPECT_GT(CountPixels(before, {0, 0, 255, 255}), 100);
  EXPECT_GT(CountPixels(before, {255, 255, 255, 255}), 100);

  const Ref<Texture> firstPage = text->CurrentMesh().parts.at(0).texture;
  std::u32string many;
  // Counts down through 160 different characters, enough at size 250 to make the atlas start
  // afresh.
  for (char32_t c = U'龍'; many.size() < 160; --c) many += c;
  std::vector<GlyphQuad> quads;
  const ShapedText shaped = ShapeText(unicode::Encode(many), FontFamily::System());
  AppendGlyphQuads(shaped, LayOutText(shaped, {.fontSize = 250}), {}, 1, kWhite, quads);
  quads.clear();
  // The text is not dirty yet, so its earlier mesh must still draw correctly from the old page.
  EXPECT_TRUE(Rendering::Capture().pixels == before.pixels);

  text->SetMeshDirty();
  Frame();
  EXPECT_FALSE(firstPage);
  EXPECT_TRUE(Rendering::Capture().pixels == before.pixels);
}

TEST_F(TextTest, UsesTheFontsOfTheContent) {
  const std::string cjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
  AddAsset(Font::kTypeName, Font::kDefaultName,
           Font::Decode(R"(<Font ascent="1.5" descent="0.5"><Face file=")" + cjk + R"("/></Font>)", "Tall.font"));
  // Ascent 1.5 plus descent 0.5 makes a line of 2 × 20 = 40.
  EXPECT_EQ(Show(R"(<Text text="a" fontSize="20"/>)")->PreferredHeight(), 40);
  EXPECT_THROW(Font::Decode(R"(<Font><Face asset="Missing"/></Font>)", "Bad.font"), FormatError);
}

TEST_F(TextTest, OverlayControlsReportWhatThePointerDidAndGoWhenNotDrawn) {
  int clicks = 0;
  float value = 1, scroll = 0;
  Overlay::OnDraw().Add(kNoOwner, [&] {
    // After the first click the button is no longer drawn, so the second tap finds nothing.
    if (clicks == 0 && Overlay::Button({10, 10, 100, 40}, "Console")) ++clicks;
    value = Overlay::Slider({100, 100, 318, 20}, value, 0, 3);
    scroll = Overlay::ScrollText({500, 100, 200, 40}, "1\n2\n3\n4\n5", scroll);
  });
  Frame(2);
  // Pointer y runs up from the bottom, overlay rectangles down from the top: 720 - 690 = 30, the
  // button's middle.
  Tap(Vec2(50, 690));
  Tap(Vec2(50, 690));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(value, 1);
  Tap(Vec2(309, 610));
  EXPECT_NEAR(value, 2, 1e-3f);
  Wheel(Vec2(600, 600), -10);
  EXPECT_EQ(scroll, 60);
}

}  // namespace
}  // namespace engine

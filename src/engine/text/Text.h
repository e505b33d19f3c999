#pragma once

#include <string>
#include <string_view>

#include "engine/canvas/Graphic.h"
#include "engine/canvas/layout/Layout.h"
#include "engine/text/Font.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/Translation.h"

namespace engine {

/// A label: `<Text text="@10963" fontSize="24" color="gold" align="Center" bold="true" outline="ink"/>`.
/// It takes the size of its words on each axis where it is given none. Rich text knows <color>, <size>, <b> and <i>.
/// For words in a 3D scene, put it on a canvas in the world.
class Text : public Graphic, public Measurable {
  REFLECTED;

  Text();

  /// With its tags.
  const std::string& Value() const { return text_.Words(); }
  /// As it reads on screen.
  std::string PlainText() const;
  /// Setting what it already shows costs nothing.
  void SetText(std::string_view text);
  /// Shows that text of the language table, and follows the language.
  void SetTextId(int id);
  int TextId() const { return text_.Id(); }

  /// None stands for the default font.
  Ref<Font> GetFont() const { return font_; }
  void SetFont(Ref<Font> font);
  int FontSize() const { return fontSize_; }
  void SetFontSize(int size);
  float LineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float spacing);
  TextAlign Alignment() const { return align_; }
  void SetAlignment(TextAlign align);
  bool RichText() const { return richText_; }
  void SetRichText(bool rich);
  void SetBold(bool bold);
  void SetItalic(bool italic);
  void SetWrap(bool wrap);
  void SetOverflow(TextOverflow overflow);
  /// Shrinks it, down to `minFontSize`, until it fits its rectangle.
  void SetBestFit(bool bestFit, int minFontSize = 10);

  /// These are right at once after a change, shown or not.
  float PreferredWidth() override;
  float PreferredHeightFor(float width) override;
  /// At its present width.
  float PreferredHeight();

  // Characters are the code points of the displayed text, those of tags included. Rectangles are in the node's space.

  const TextLayout& CurrentLayout();
  /// As wide as its advance and as high as its line. One past the last character is the empty box at the end.
  Rect CharacterBox(size_t character);
  /// The caret position nearest to the point.
  size_t CharacterAt(Vec2 localPoint);
  /// Exactly one for each character. One that draws nothing has no page and an empty rectangle at its pen.
  std::vector<GlyphQuad> CharacterQuads();
  Rect Reach() override;

  void OnFieldsChanged() override;

 protected:
  /// What is laid out. A subclass with markup of its own gives its rewriting of `Value()`.
  virtual std::string DisplayedText() { return Value(); }
  /// The quads that the mesh is made of, in character order. Their pages are kept until the next call.
  const std::vector<GlyphQuad>& BuildQuads();

  void BuildMesh(GraphicMesh& mesh) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnNodeChanged(NodeChange change) override;

 private:
  class Shown;

  template <class T>
  void Change(T& field, T value);
  const FontFamily& Family() const;
  const ShapedText& Shaped();
  LayoutOptions Options(Vec2 size) const;
  Vec2 TopLeft() const;
  float PixelsPerUnit() const;
  bool IsShapeStale() const;
  void AppendEllipsis(float pixelsPerUnit);

  Translatable text_;
  AssetRef<Font> font_;
  int fontSize_ = 22;
  int minFontSize_ = 10;
  float lineSpacing_ = 1;
  TextAlign align_ = TextAlign::Left;
  TextOverflow overflow_ = TextOverflow::Visible;
  bool wrap_ = true;
  bool bestFit_ = false;
  bool bold_ = false;
  bool italic_ = false;
  bool richText_ = true;

  // Each cache is kept with what it was made from.
  struct ShapeKey {
    std::string text;
    const FontFamily* family = nullptr;
    ShapeOptions options;
  };
  ShapeKey shapedFrom_;
  ShapedText shaped_;
  std::optional<LayoutOptions> laidOutWith_;
  TextLayout layout_;
  std::optional<LayoutOptions> announced_;  // What the layout system last heard of.
  std::vector<GlyphQuad> quads_;
  float meshPixelsPerUnit_ = 0;
  size_t shownIndex_ = 0;
};

}  // namespace engine

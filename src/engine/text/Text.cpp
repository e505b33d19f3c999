/*
 * Keeps a label's fields and turns them into a mesh through a chain of caches. A setter only marks
 * things dirty; the work is done on demand, when something measures or draws. Shaped() shapes
 * again if the words, family or style differ from its key, CurrentLayout() lays out again if the
 * options differ, and BuildQuads() and BuildMesh() make the quads and the mesh from that. Code
 * that reads `shaped_` or `layout_` directly relies on one of those two calls having come first.
 * Running texts are also listed in Shown, which marks them dirty after a change of screen size or
 * language.
 */
#include "engine/text/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/Canvas.h"
#include "engine/core/Reset.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Reflect.h"

namespace engine {
namespace {

// A canvas in the world is seen at no fixed scale.
constexpr float kWorldPixelsPerUnit = 2;
constexpr std::string_view kEllipsis = "…";

}  // namespace

/// The running texts, which must follow the language and the size of the screen.
class Text::Shown {
 public:
  // The text remembers its own slot, so that Remove() needs no search.
  static void Add(Text& text) {
    text.shownIndex_ = all->texts_.size();
    all->texts_.push_back(&text);
  }

  static void Remove(const Text& text) {
    std::vector<Ref<Text>>& texts = all->texts_;
    // The slot must really hold this text; removing one that is not listed does nothing.
    if (text.shownIndex_ >= texts.size() || texts[text.shownIndex_].Get() != &text) return;
    // The last text moves into the freed slot and has to learn its new index first. With four
    // texts, removing slot 1 puts the text of slot 3 there, so the list keeps no order.
    if (texts.back()) texts.back()->shownIndex_ = text.shownIndex_;
    texts[text.shownIndex_] = texts.back();
    texts.pop_back();
  }

 private:
  static void Refresh() {
    if (!all.Exists()) return;
    // Both comparisons also store the new value, and both run before the loop, so that a frame in
    // which size and language change together is handled once.
    const bool resized = std::exchange(all->screen_, Screen::Size()) != Screen::Size();
    const bool translated = std::exchange(all->revision_, Translation::Revision()) != Translation::Revision();
    for (size_t i = 0; (resized || translated) && i < all->texts_.size(); ++i) {
      const Ref<Text> text = all->texts_[i];
      // Without an id the words are literal and no language change touches them. A new screen size
      // concerns every text.
      if (!text || (!resized && text->TextId() == 0)) continue;
      text->SetMeshDirty();
      text->SetLayoutDirty();
    }
  }

  static Resettable<Shown> all;
  static const FrameHook hook;

  std::vector<Ref<Text>> texts_;
  Vec2 screen_ = Screen::Size();
  int revision_ = Translation::Revision();
};

Resettable<Text::Shown> Text::Shown::all;
const FrameHook Text::Shown::hook(Phase::LateUpdate, &Refresh);

COMPONENT(Text, Graphic,
          FIELDS(text_, font_, fontSize_, minFontSize_, lineSpacing_, align_, overflow_, wrap_, bestFit_, bold_,
                 italic_, richText_));

Text::Text() { raycastTarget_ = false; }

template <class T>
void Text::Change(T& field, T value) {
  if (std::exchange(field, value) != value) OnFieldsChanged();
}

std::string Text::PlainText() const { return richText_ ? StripRichText(Value()) : Value(); }

void Text::SetText(std::string_view text) {
  // Equal words are not enough when the text has an id: it would go on following the language, so
  // it is replaced by the literal.
  if (TextId() == 0 && Value() == text) return;
  text_ = Translatable(text);
  OnFieldsChanged();
}

void Text::SetTextId(int id) {
  // An id of 0 goes through even when the current one is 0, because that says nothing about which
  // literal is shown.
  if (id != 0 && TextId() == id) return;
  text_ = Translatable::FromId(id);
  OnFieldsChanged();
}

void Text::SetFont(Ref<Font> font) {
  font_ = font;
  // Staleness compares families, so swapping a font for one with the same family causes no work
  // once the text is shaped.
  if (IsShapeStale()) OnFieldsChanged();
}

void Text::SetFontSize(int size) { Change(fontSize_, size); }
void Text::SetLineSpacing(float spacing) { Change(lineSpacing_, spacing); }
void Text::SetAlignment(TextAlign align) { Change(align_, align); }
void Text::SetRichText(bool rich) { Change(richText_, rich); }
void Text::SetBold(bool bold) { Change(bold_, bold); }
void Text::SetItalic(bool italic) { Change(italic_, italic); }
void Text::SetWrap(bool wrap) { Change(wrap_, wrap); }
void Text::SetOverflow(TextOverflow overflow) { Change(overflow_, overflow); }

void Text::SetBestFit(bool bestFit, int minFontSize) {
  Change(bestFit_, bestFit);
  Change(minFontSize_, minFontSize);
}

// A fade writes the colour every frame, and must not cause a layout.
void Text::OnFieldsChanged() {
  SetMeshDirty();
  // Any fixed size with a positive width will do, since only the fields are to be compared. A
  // width of 0 would make Options() hide wrap, overflow and best fit, and changes to them would go
  // unnoticed.
  const LayoutOptions options = Options({1, 1});
  // The exchange stands first so that `announced_` is updated even when the shape is stale too.
  // The second test catches new words, fonts and styles, which are not part of the options.
  if (std::exchange(announced_, options) != options || IsShapeStale()) SetLayoutDirty();
}

const FontFamily& Text::Family() const { return font_ ? font_->family : Font::DefaultFamily(); }

// The key holds Value(), not DisplayedText(), so a subclass's rewriting has to follow from
// Value().
bool Text::IsShapeStale() const {
  return shapedFrom_.family != &Family() || shapedFrom_.options != ShapeOptions{richText_, bold_, italic_} ||
         shapedFrom_.text != Value();
}

const ShapedText& Text::Shaped() {
  if (IsShapeStale()) {
    shapedFrom_ = {Value(), &Family(), {richText_, bold_, italic_}};
    ShapeText(DisplayedText(), *shapedFrom_.family, shapedFrom_.options, shaped_);
    // The options may well be unchanged, but the old lines belong to the old glyphs, so the layout
    // must be made anew.
    laidOutWith_.reset();
  }
  return shaped_;
}

// A node without a width does not confine its text.
LayoutOptions Text::Options(Vec2 size) const {
  // fmax also turns a NaN into 0. The font size is kept at 1 or more because the layout divides by
  // it.
  return {.width = std::fmax(size.x, 0.f),
          .height = std::fmax(size.y, 0.f),
          .fontSize = static_cast<float>(std::max(fontSize_, 1)),
          .lineSpacing = lineSpacing_,
          .align = align_,
          .overflow = size.x > 0 ? overflow_ : TextOverflow::Visible,
          .wrap = wrap_ && size.x > 0,
          .bestFit = bestFit_ && size.x > 0,
          .minFontSize = static_cast<float>(std::max(minFontSize_, 1))};
}

// A width of 0 switches wrapping and best fit off, which leaves the natural width, broken only at
// newlines. Rounded up, 100.2 asks for 101, so the words fit the box they get.
float Text::PreferredWidth() { return std::ceil(MeasureText(Shaped(), Options({0, 0})).width); }

// Any height will do: best fit shrinks the text only as far as its width asks.
float Text::PreferredHeightFor(float width) {
  LayoutOptions options = Options({width, 0});
  options.height = LayoutOptions::kUnlimited;
  return std::ceil(MeasureText(Shaped(), options).height);
}

float Text::PreferredHeight() { return PreferredHeightFor(node->Size().x); }

const TextLayout& Text::CurrentLayout() {
  // This has to precede the comparison below, as reshaping empties `laidOutWith_` and so forces a
  // new layout.
  const ShapedText& shaped = Shaped();
  const LayoutOptions options = Options(node->Size());
  if (std::exchange(laidOutWith_, options) != options) LayOutText(shaped, options, layout_);
  return layout_;
}

// Layout counts y downwards from the top of the box, the node upwards. With a rectangle from -20
// to 20, a line whose bottom is at 12 has its lower edge at 20 - 12 = 8.
Vec2 Text::TopLeft() const {
  const Rect rect = node->LocalRect();
  return {rect.x, rect.y + rect.height};
}

Rect Text::CharacterBox(size_t character) {
  const TextLayout& layout = CurrentLayout();
  // Characters cut off by truncation share the last place, the empty one behind the shown text.
  const TextLayout::Place& place = layout.places[std::min(character, layout.ShownCount())];
  const TextLayout::Line& line = layout.lines[place.line];
  return {TopLeft().x + place.x, TopLeft().y - line.bottom, place.width, line.bottom - line.top};
}

size_t Text::CharacterAt(Vec2 localPoint) {
  return CurrentLayout().IndexAt(shaped_, localPoint.x - TopLeft().x, TopLeft().y - localPoint.y);
}

float Text::PixelsPerUnit() const {
  const Ref<Canvas> canvas = Canvas::Of(node);
  if (!canvas) return 1;
  return canvas->Mode() == CanvasMode::World ? kWorldPixelsPerUnit : std::fmax(canvas->ScaleFactor(), 0.01f);
}

const std::vector<GlyphQuad>& Text::BuildQuads() {
  const TextLayout& layout = CurrentLayout();
  // Remembered so that OnNodeChanged() can tell whether a new parent calls for other glyph images.
  meshPixelsPerUnit_ = PixelsPerUnit();
  quads_.clear();
  AppendGlyphQuads(shaped_, layout, TopLeft(), meshPixelsPerUnit_, GetColor(), quads_);
  if (layout.truncated && overflow_ == TextOverflow::Ellipsis) AppendEllipsis(meshPixelsPerUnit_);
  return quads_;
}

void Text::AppendEllipsis(float pixelsPerUnit) {
  const ShapedText mark = ShapeText(kEllipsis, Family(), shapedFrom_.options);
  const TextLayout layout = LayOutText(mark, {.fontSize = layout_.fontSize});
  // Starts the mark where the kept characters end, in the width that truncation left for it, and
  // puts it on their baseline. If its own baseline is 10 and the last line's is 34, it moves by
  // -24, which is down.
  const Vec2 offset(layout_.places.back().x, layout.lines[0].baseline - layout_.lines.back().baseline);
  const size_t first = quads_.size();
  AppendGlyphQuads(mark, layout, TopLeft() + offset, pixelsPerUnit, GetColor(), quads_);
  // The mark's glyphs were numbered from its own start. One past the last shown character keeps
  // the quads in character order.
  for (size_t i = first; i < quads_.size(); ++i) quads_[i].character = layout_.ShownCount();
}

// A line that does not wrap runs on past the box, as far as its last character.
Rect Text::Reach() {
  const Rect box = node->LocalRect(), first = CharacterBox(0), last = CharacterBox(CurrentLayout().ShownCount());
  return Rect::FromMinMax(glm::min(glm::min(box.Min(), first.Min()), last.Min()),
                          glm::max(glm::max(box.Max(), first.Max()), last.Max()));
}

std::vector<GlyphQuad> Text::CharacterQuads() {
  std::vector<GlyphQuad> result(Shaped().characters.size());
  for (size_t i = 0; i < result.size(); ++i) {
    const Rect box = CharacterBox(i);
    result[i] = {.character = i, .rect = {box.x, box.y, 0, 0}, .uv = {}, .color = GetColor(), .page = {}};
  }
  std::vector<GlyphQuad> drawn;
  // Drawn without the ellipsis, which stands for no character of the text.
  AppendGlyphQuads(shaped_, CurrentLayout(), TopLeft(), PixelsPerUnit(), GetColor(), drawn);
  for (const GlyphQuad& quad : drawn) {
    // A character with several glyphs keeps the first that has a page, so the result stays at one
    // quad each.
    if (!result[quad.character].page) result[quad.character] = quad;
  }
  return result;
}

void Text::BuildMesh(GraphicMesh& mesh) {
  if (const Ref<Canvas> canvas = Canvas::Of(node); canvas && canvas->Mode() != CanvasMode::World) {
    mesh.pixelGrid = PixelsPerUnit();
  }
  const Texture* page = nullptr;
  for (const GlyphQuad& quad : BuildQuads()) {
    // Neighbouring quads on one page share a part of the mesh: pages A, A, B make two switches.
    if (std::exchange(page, quad.page.Get()) != quad.page.Get()) mesh.UseTexture(quad.page);
    mesh.AddRect(quad.rect, quad.uv, quad.color);
  }
}

void Text::OnEnable() {
  Graphic::OnEnable();
  Shown::Add(*this);
}

void Text::OnDisable() {
  Shown::Remove(*this);
  Graphic::OnDisable();
}

void Text::OnNodeChanged(NodeChange change) {
  Graphic::OnNodeChanged(change);
  // Another canvas may have another scale. Only the mesh depends on it, so the layout stays.
  if (change == NodeChange::Parent && meshPixelsPerUnit_ != PixelsPerUnit()) SetMeshDirty();
}

}  // namespace engine

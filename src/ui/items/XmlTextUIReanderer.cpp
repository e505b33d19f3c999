/*
 * Turns a small XML dialect into a column of text and picture nodes. The static Render makes a
 * renderer for one document; its RenderText parses the string, builds a root column and passes
 * each block to the text or the picture method by its type attribute. The width worked out at the
 * start is kept in the renderer as a fallback for text blocks. The root joins its parent only when
 * all blocks are in place.
 */
#include "ui/items/XmlTextUIReanderer.h"

#include <pugixml.hpp>
#include <regex>

#include "assets/AC_Font.h"
#include "assets/AC_UI.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/layout/Layout.h"
#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/render/Sprite.h"
#include "engine/text/Text.h"
#include "protocol/app/Language.h"
#include "ui/localisation/LanguageHandler.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

constexpr float kBlockGap = 14;
constexpr float kTopInset = 20;
constexpr float kLineSpacing = 1.2f;

// English contractions and possessives close the single-quoted attribute early. Only an apostrophe inside a word is
// taken, so that the quote that opens type='text' stays.
std::string BacktickApostrophes(std::string_view xml) {
  // "player's" becomes "player`s" and "don't" becomes "don`t". In type='text' the first quote
  // follows an equals sign and the second is followed by no s or t, so neither matches.
  static const std::regex contraction("([A-Za-z])'([st])");
  return std::regex_replace(std::string(xml), contraction, "$1`$2");
}

}  // namespace

Ref<Node> XmlTextUIReanderer::Render(std::string_view xml, Ref<Node> rectTransform, float viewWidth) {
  return XmlTextUIReanderer().RenderText(xml, rectTransform, viewWidth);
}

std::string XmlTextUIReanderer::Escape(std::string_view text) {
  std::string escaped;
  // Each source character is looked at once, so the ampersand of an entity just written is not
  // escaped again: "a<b" gives "a&lt;b". The bytes of multi-byte UTF-8 characters match no case
  // and pass through unchanged.
  for (const char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '\'': escaped += "&apos;"; break;
      case '"': escaped += "&quot;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

std::string XmlTextUIReanderer::SpaceChange(std::string_view text) { return Replace(text, " ", no_breaking_space); }

Color XmlTextUIReanderer::String2Color(std::string_view text) {
  const List<std::string> parts = Split(text, ',');
  // "1,1,1" has three parts and so comes out clear, not opaque white. Parts after the fourth are
  // ignored, and spaces around a number are trimmed.
  if (parts.Count() < 4) return Color{0, 0, 0, 0};
  return Color{ParseFloat(Trim(parts[0])), ParseFloat(Trim(parts[1])), ParseFloat(Trim(parts[2])),
               ParseFloat(Trim(parts[3]))};
}

void XmlTextUIReanderer::RenderText(Ref<Node> root, const pugi::xml_node& block, int index) {
  const Ref<Node> node = Node::Create("node" + std::to_string(index), root);
  const Ref<Text> text = node->Add<Text>();
  // No-break spaces keep Chinese, Japanese and Korean lines from breaking early; English wraps at its spaces.
  const std::string_view words = block.attribute("textValue").as_string();
  text->SetText(LanguageManager::CurLanguageType() == LanguageType::En ? std::string(words)
                                                                       : XmlTextUIReanderer::SpaceChange(words));
  text->SetColor(XmlTextUIReanderer::String2Color(block.attribute("color").as_string()));
  // Without the attribute the text component keeps the size it started with.
  if (const pugi::xml_attribute size = block.attribute("fontSize")) text->SetFontSize(size.as_int());
  const Ref<FontConfig> fonts = AC_Font::GetAsset<FontConfig>(AC_Font::Items::FontConfig, {}, true);
  if (fonts->FontCn) text->SetFont(fonts->FontCn);
  text->SetLineSpacing(kLineSpacing);
  text->SetRaycastTarget(false);
  node->SetAnchors({0, 1}, {0, 1});
  node->SetPivot({0, 1});
  // The root has no width when the caller passed a view width of 0; the parent's width then stands
  // in for it.
  node->SetWidth(root->Size().x > 0 ? root->Size().x : _parentWidth);
}

void XmlTextUIReanderer::RenderImg(Ref<Node> root, const pugi::xml_node& block, int index) {
  const Ref<Node> node = Node::Create("node_img_" + std::to_string(index), root);
  const Ref<Image> image = node->Add<Image>();
  const std::string_view src = block.attribute("src").as_string();
  // A name that is not in the UI assets leaves the image without a sprite, but the block still
  // takes its width and height in the column.
  if (AC_UI::IsIn_AC_UI(src)) image->SetSprite(AC_UI::GetAssetFromUI<Sprite>(src));
  image->SetRaycastTarget(false);
  node->SetSize({block.attribute("width").as_float(), block.attribute("height").as_float()});
  // The document root takes on its parent's scale only after its blocks are built, so this copies
  // the scale it had before that.
  node->SetLocalScale(root->LocalScale());
}

// Renders the children of any node, numbering them.
void XmlTextUIReanderer::LoopNode(const pugi::xml_node& node, Ref<Node> rootRect) {
  // Counts rendered blocks only: for a text, an unknown type and a picture, the picture gets
  // number 1.
  int index = 0;
  for (const pugi::xml_node& block : node.children()) {
    const std::string_view type = block.attribute("type").as_string();
    if (type == "text") {
      RenderText(rootRect, block, index++);
    } else if (type == "img") {
      RenderImg(rootRect, block, index++);
    }
  }
}

Ref<Node> XmlTextUIReanderer::RenderText(std::string_view xml, Ref<Node> parent, float viewWidth) {
  // A view width of 0 or less falls back to the parent's width, and to 0 when there is no parent
  // either.
  _parentWidth = viewWidth > 0 ? viewWidth : (parent ? parent->Size().x : 0);
  const Ref<Node> root = Node::Create("root");
  const Ref<Column> column = root->Add<Column>();
  column->SetGap(kBlockGap);
  column->SetAlign(Align::Start);
  column->SetPadding(Insets{kTopInset, 0, 0, 0});
  root->Add<ContentFitter>();
  root->SetAnchors({0.5f, 1}, {0.5f, 1});
  root->SetPivot({0.5f, 1});
  root->SetWidth(viewWidth);

  pugi::xml_document document;
  // The parser needs a null-terminated string, which a view does not promise, hence the copy. The
  // apostrophes are replaced only after a first failure, so a document that parses keeps its own.
  if (!document.load_string(std::string(xml).c_str())) {
    const pugi::xml_parse_result retried = document.load_string(BacktickApostrophes(xml).c_str());
    if (!retried) {
      Log::Error("The help text cannot be read ({}): {}", retried.description(), xml);
      // A failed parse can leave the blocks read before the error in the document; loading an
      // empty one keeps them from being drawn.
      document.load_string("<xml></xml>");
    }
  }
  // A document's blocks all carry the number 0 in their names.
  for (const pugi::xml_node& block : document.child("xml").children()) {
    // A block without a type reads as an empty string and is passed over, like one of an unknown
    // type.
    const std::string_view type = block.attribute("type").as_string();
    if (type == "text") {
      RenderText(root, block, 0);
    } else if (type == "img") {
      RenderImg(root, block, 0);
    }
  }
  // Scale and position are relative to the parent, so they are set once the root hangs under it.
  root->SetParent(parent);
  if (parent) root->SetLocalScale(parent->LocalScale());
  root->SetLocalPosition({});
  return root;
}

}  // namespace game

#pragma once

#include "common/Prelude.h"
#include "engine/scene/Node.h"

namespace pugi {
class xml_node;
}

namespace game {

/// Builds a column of text and picture blocks from the help dialect:
///
///     <xml> <node type='text' textValue='...' fontSize='20' color='1,1,1,1' marginTop='19'/>
///           <node type='img' src='SpriteName' width='200' height='120'/> </xml>
///
/// A document that does not parse, even with the apostrophes of English contractions turned into backticks, logs an
/// error and renders nothing.
class XmlTextUIReanderer {
 public:
  static constexpr std::string_view no_breaking_space = "\u00a0";

  static Ref<Node> Render(std::string_view xml, Ref<Node> rectTransform, float viewWidth);
  /// Ready to stand inside a single-quoted attribute of a document.
  static std::string Escape(std::string_view text);
  static std::string SpaceChange(std::string_view text);
  /// "r,g,b,a" from 0 to 1; absent is clear.
  static Color String2Color(std::string_view text);

  Ref<Node> RenderText(std::string_view xml, Ref<Node> parent, float viewWidth);
  /// One block each, named by its number.
  void RenderText(Ref<Node> root, const pugi::xml_node& node, int index);
  void RenderImg(Ref<Node> root, const pugi::xml_node& node, int index);
  /// The blocks among any element's children.
  void LoopNode(const pugi::xml_node& node, Ref<Node> rootRect);

 private:
  float _parentWidth = 0;
};

}  // namespace game

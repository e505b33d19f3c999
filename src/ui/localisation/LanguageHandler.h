#pragma once

#include "common/Prelude.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Component.h"
#include "protocol/Fwd.h"

namespace engine {
class Font;
class Text;
}  // namespace engine

namespace game {

/// Applies the language to its node's text, font, spacing and sprite whenever the node is shown. A label that only
/// needs its words translated does without it: `text="@10963"`.
class LanguageHandler : public Component {
  REFLECTED;

  /// 0 leaves the words alone.
  int TextLanguageId = 0;
  /// These are indexed by language.
  List<int> OverrideFontSize;
  List<Ref<Node>> MultiLanguageObjs;
  List<float> LineSpaces;
  LanguageType CurLanguageType{};

  void Do();
  void Do(LanguageType type);
  void HandleFont(Text& text, LanguageType type);
  void HandleLinseSpace(Text& text, LanguageType type);

 private:
  void OnEnable() override;

  /// The text's own, while a language's replaces it.
  std::optional<Ref<Font>> originFont_;
  float originLinseSpace_ = 0;
};

/// The fonts that languages use.
class FontConfig : public Component {
  REFLECTED;

  AssetRef<Font> FontCn, FontEng, FontKo;
};

}  // namespace game

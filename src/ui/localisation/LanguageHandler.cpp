/*
 * Fits the text, the image and a set of per-language objects of one node to a language, each time
 * the node is enabled or when `Do` is called. The text's own font and line spacing are put aside
 * while a language replaces them, and put back when a later one does not.
 */
#include "ui/localisation/LanguageHandler.h"

#include "assets/AC_Font.h"
#include "assets/AC_UI.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Font.h"
#include "engine/text/Text.h"
#include "protocol/app/Language.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(FontConfig, Component, FIELDS(FontCn, FontEng, FontKo));
COMPONENT(LanguageHandler, Component, FIELDS(TextLanguageId, OverrideFontSize, MultiLanguageObjs, LineSpaces));

void LanguageHandler::OnEnable() { Do(); }

void LanguageHandler::Do() { Do(LanguageManager::CurLanguageType()); }

void LanguageHandler::Do(LanguageType type) {
  CurLanguageType = type;
  if (const Ref<Text> text = node->Get<Text>()) {
    HandleFont(*text, type);
    HandleLinseSpace(*text, type);
    if (TextLanguageId != 0) text->SetText(ToLanguage(TextLanguageId, type));
  }
  if (const Ref<Image> image = node->Get<Image>(); image && image->GetSprite()) {
    const std::string variant = LanguageManager::ToLanguageAssetName(image->GetSprite()->name, false, type);
    // Without a variant in the catalog the image keeps the sprite it has.
    if (AC_UI::IsIn_AC_UI(variant)) image->SetSprite(AC_UI::GetAssetFromUI<Sprite>(variant));
  }
  for (int i = 0; i < MultiLanguageObjs.Count(); ++i) {
    // The list is indexed by the language's value, so one object at most stays shown.
    if (MultiLanguageObjs[i]) MultiLanguageObjs[i]->SetActive(i == std::to_underlying(type));
  }
}

void LanguageHandler::HandleFont(Text& text, LanguageType type) {
  if (type == LanguageType::En || type == LanguageType::Ko) {
    // Saved only once: going from English straight to Korean must not store the English font as
    // the original. Restoring empties it, so the next switch saves afresh.
    if (!originFont_) originFont_ = text.GetFont();
    const Ref<FontConfig> fonts = AC_Font::GetAsset<FontConfig>(AC_Font::Items::FontConfig, {}, true);
    text.SetFont(type == LanguageType::En ? fonts->FontEng : fonts->FontKo);
  } else if (originFont_) {
    text.SetFont(*std::exchange(originFont_, std::nullopt));
  }
  const int index = std::to_underlying(type);
  if (OverrideFontSize.HasIndex(index)) text.SetFontSize(OverrideFontSize[index]);
}

void LanguageHandler::HandleLinseSpace(Text& text, LanguageType type) {
  const int index = std::to_underlying(type);
  if (!LineSpaces.empty()) {
    text.SetLineSpacing(LineSpaces.HasIndex(index) ? LineSpaces[index] : 1);
  } else if (type == LanguageType::Ko) {
    // 0 means that nothing is saved. A text with spacing 1.3 saves 1.3 and gets 1; a second Korean
    // pass stops here, or it would save that 1 instead.
    if (originLinseSpace_ != 0) return;
    originLinseSpace_ = text.LineSpacing();
    text.SetLineSpacing(1);
  } else if (originLinseSpace_ != 0) {
    text.SetLineSpacing(std::exchange(originLinseSpace_, 0));
  }
}

}  // namespace game

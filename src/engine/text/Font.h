#pragma once

#include "engine/scene/Asset.h"
#include "engine/text/FontFace.h"

namespace engine {

/// Either a font file, which falls back on the system's faces, or a ".font" file that lists faces in order:
///
///     <Font ascent="1" descent="0.25">
///       <Face asset="Headline"/>
///       <Face file="/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc" index="1" bold="true"/>
///     </Font>
class Font : public Asset {
 public:
  static constexpr std::string_view kTypeName = "Font";
  /// The asset that a text uses unless it names another.
  static constexpr std::string_view kDefaultName = "DefaultFont";

  /// Throws when the bytes are neither form, or a listed face cannot be opened.
  static Ptr<Font> Decode(std::string_view bytes, std::string_view path);
  /// Those of the default font, or the system's when the content has none.
  static const FontFamily& DefaultFamily();

  FontFamily family;
};

}  // namespace engine

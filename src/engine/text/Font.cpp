/*
 * Turns asset bytes into a font: the first byte decides between a markup list of faces and a raw
 * font file. Faces are borrowed from `FontFace`, which keeps them for the whole process, so a
 * family holds plain pointers. The decoder object ties `Decode` to the asset type's name.
 */
#include "engine/text/Font.h"

#include <fmt/format.h>

#include "engine/scene/Fields.h"

namespace engine {
namespace {

template <class T>
T ValueOf(const Markup& element, std::string_view name, T value) {
  if (const Markup::Attribute* attribute = element.Find(name)) ParseField(attribute->value, value);
  return value;
}

const FontFace& OpenFace(const Markup& face) {
  if (const Markup::Attribute* file = face.Find("file")) return FontFace::Open(file->value, ValueOf(face, "index", 0));
  const Ref<Font> font = FindAsset<Font>(face.Value("asset"));
  if (!font) throw FormatError(fmt::format("{}: a face needs a file or a font asset", face.source.ToString()));
  // Takes just the first regular face. The other asset's fallbacks and bold faces are not carried
  // over.
  return *font->family.regular.at(0);
}

FontFamily ParseFamily(const Markup& root) {
  FontFamily family;
  family.ascent = ValueOf(root, "ascent", family.ascent);
  family.descent = ValueOf(root, "descent", family.descent);
  for (const Markup& face : root.children) {
    (ValueOf(face, "bold", false) ? family.bold : family.regular).push_back(&OpenFace(face));
  }
  // The system's faces are not added to a listed family, so bold faces alone are not enough.
  if (family.regular.empty()) throw FormatError(fmt::format("{}: a font needs a regular face", root.source.ToString()));
  return family;
}

const AssetDecoder decoder(Font::kTypeName,
                           [](const AssetData& data) -> Ptr<Asset> { return Font::Decode(data.bytes, data.path); });

}  // namespace

Ptr<Font> Font::Decode(std::string_view bytes, std::string_view path) {
  const auto font = New<Font>();
  if (bytes.starts_with('<')) {
    font->family = ParseFamily(Markup::Parse(bytes, path));
  } else {
    font->family.regular = FontFamily::System().regular;
    // In front, as order is preference. `bold` stays empty, so bold text is thickened from these
    // faces.
    font->family.regular.insert(font->family.regular.begin(), &FontFace::FromBytes(bytes));
  }
  return font;
}

const FontFamily& Font::DefaultFamily() {
  static const AssetRef<Font> font(kDefaultName);
  return font ? font->family : FontFamily::System();
}

}  // namespace engine

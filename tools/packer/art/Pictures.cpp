/*
 * Turns drawings, icon lists and bitmap files into items that carry a `PictureInfo` and a recipe
 * for RGBA pixels. `ReadSvg` and `ReadIcons` bring their different inputs into one form, a head
 * with the sprite's settings and a body to draw, and pass both to `AddSprite`. Settings are
 * checked and macros expanded while reading, but pixels are made only when a recipe's closure
 * runs. `ReadBitmap` takes a path of its own, since its size comes from the file and nothing has
 * to be composed.
 */
#include "packer/art/Pictures.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cmath>

#include "packer/art/Svg.h"

namespace tools {
namespace {

constexpr int kLargestSide = 4096;
constexpr int kJpegQuality = 85;

// Small things are drawn finer than the design size, so that they stay sharp in a large window.
float DefaultDensity(float longestSide) { return longestSide <= 160 ? 2 : longestSide <= 512 ? 1.5f : 1; }

// Sizes come in design units, and `density` turns them into pixels. Failures here name no place in
// the source; `ReadSvg` adds it by calling `AddSprite` under `Blame`.
PictureInfo ReadInfo(const Element& head, float width, float height) {
  PictureInfo info;
  info.density = head.GetNumber("density", DefaultDensity(std::max(width, height)));
  // Rounds up, so a part of a pixel still gets a whole one: a side of 201 at density 1.5 is 301.5
  // and becomes 302. The range is checked on the floats, before they are cast to int.
  float pixelWidth = std::ceil(width * info.density), pixelHeight = std::ceil(height * info.density);
  if (std::min(pixelWidth, pixelHeight) < 1 || std::max(pixelWidth, pixelHeight) > kLargestSide)
    Fail("a side must be 1 to {} pixels long", kLargestSide);
  info.pixelWidth = static_cast<int>(pixelWidth);
  info.pixelHeight = static_cast<int>(pixelHeight);
  info.unitsPerMetre = head.GetNumber("ppu", info.unitsPerMetre);
  info.repeat = head.GetFlag("repeat");

  std::vector<float> pivot = Numbers(head.Get("pivot", "0.5 0.5"));
  if (pivot.size() != 2) Fail("a pivot is \"x y\", from the bottom-left corner (0 0) to the top-right (1 1)");
  info.pivot = {pivot[0], pivot[1]};

  std::vector<float> border = Numbers(head.Get("border", "0"));
  // Lets 1, 2 or 4 numbers through; the empty case comes first because it would divide by zero.
  // The loop then repeats them in turn, so "4 8" becomes left 4, bottom 8, right 4, top 8.
  if (border.empty() || 4 % border.size() != 0) Fail("a border is \"all\", \"x y\" or \"left bottom right top\"");
  for (size_t side = 0; side < 4; ++side) info.border[side] = border[side % border.size()];
  // Borders are in design units, so they are compared with the design size and not with the
  // pixels.
  if (info.border[0] + info.border[2] > width || info.border[1] + info.border[3] > height)
    Fail("the border is larger than the sprite");
  return info;
}

void AddSprite(std::vector<Item>& items, const Element& head, const Element& raw, const Scope& outer,
               const Macros& macros) {
  head.AllowOnly("name size border pivot density ppu repeat viewBox");
  std::vector<float> size = Numbers(head.Require("size"));
  if (size.empty() || size.size() > 2) Fail("a size is \"width height\", or one number for a square");
  float width = size.front(), height = size.back();
  PictureInfo info = ReadInfo(head, width, height);

  // `shared` knows only the palette and the sprite's size, while `scope` adds the size to what the
  // caller's scope holds. Both live only until the document is composed; the recipe keeps plain
  // text and numbers.
  Scope shared{&macros.Palette(), {{"W", fmt::to_string(width)}, {"H", fmt::to_string(height)}}};
  Scope scope{&outer, shared.values};
  std::string document = ComposeSvg(macros.Expand(raw, scope, shared), width, height, head.Get("viewBox"));
  // The document states the design size but not the density, so the pixel size has to be in the
  // key too. Pivot and border are left out because they do not change the pixels. Each name in the
  // list below gets a copy of this one recipe, and so the same key.
  Recipe pixels{HashOf({document, fmt::format("{}x{}", info.pixelWidth, info.pixelHeight)}),
                [document, w = info.pixelWidth, h = info.pixelHeight, where = head.where] {
                  return where.Blame([&] { return RasterizeSvg(document, w, h); });
                }};
  for (std::string& name : Split(head.Require("name"), " ,"))
    items.push_back({std::move(name), head.tag == "texture" ? "Texture" : "Sprite", head.where, pixels, info});
}

// The <sprite> that a plain SVG file's root stands for.
Element HeadOfPlainSvg(const Element& root, std::string_view fileStem) {
  Element head{root.GetFlag("texture") ? "texture" : "sprite", "", {{"name", std::string(fileStem)}}, {}, root.where};
  for (std::string_view name : {"border", "pivot", "density", "ppu", "repeat", "viewBox"})
    if (const std::string* value = root.Find(name)) head.Set(name, *value);
  std::vector<float> box = Numbers(root.Get("viewBox"));
  // An explicit width or height wins over the viewBox. With neither, `Require` is asked for the
  // attribute. A viewBox of "0 0 24 32" and no other size gives "24 32", and "24px" is read as 24.
  auto side = [&](std::string_view name, size_t boxIndex) {
    if (!root.Find(name) && box.size() == 4) return box[boxIndex];
    std::string_view length = root.Require(name);
    return Number(length.ends_with("px") ? length.substr(0, length.size() - 2) : length);
  };
  head.Set("size", fmt::format("{} {}", side("width", 2), side("height", 3)));
  return head;
}

// An icon's emblem, or its badge, is a part Mark<name> of the theme.
void RequireEmblem(const std::string& name, const Macros& macros) {
  if (name != "none" && !macros.HasPart("Mark" + name)) Fail("the theme has no emblem {} (a part Mark{})", name, name);
}

void Append(void* out, void* bytes, int size) {
  static_cast<std::string*>(out)->append(static_cast<const char*>(bytes), size);
}

}  // namespace

std::vector<Item> ReadSvg(const Element& root, std::string_view fileStem, const Macros& macros) {
  std::vector<Item> items;
  if (root.tag == "svg") {
    // The root's own style (fill="none" and the like) applies to everything in it.
    Element style = root;
    // As a group, the old root must lose its size and viewBox, which the new document's root
    // states, but keep the namespace prefixes that its content may use.
    style.tag = "g";
    std::erase_if(style.attributes, [](const auto& attribute) {
      return !attribute.first.starts_with("fill") && !attribute.first.starts_with("stroke") &&
             !attribute.first.starts_with("xmlns:") && attribute.first != "style";
    });
    Element body{"", "", {}, {std::move(style)}, root.where};
    root.where.Blame([&] { AddSprite(items, HeadOfPlainSvg(root, fileStem), body, macros.Palette(), macros); });
    return items;
  }
  if (root.tag != "sprites") root.where.Fail("the root must be <svg> or <sprites>");
  macros.ForEachItem(root, [&](Element head, const Element& raw, const Scope& scope) {
    if (head.tag != "sprite" && head.tag != "texture") head.where.Fail("expected <sprite>, <texture> or <part>");
    // Attributes of the sheet are defaults for each sprite in it, and a sprite's own value wins.
    // They end up in the head, so `AddSprite` also rejects a sheet attribute that a sprite may not
    // have.
    for (const auto& [name, value] : root.attributes)
      if (!head.Find(name) && !name.starts_with("xmlns")) head.Set(name, value);
    head.where.Blame([&] { AddSprite(items, head, raw, scope, macros); });
  });
  return items;
}

std::vector<Item> ReadIcons(std::string_view file, std::string_view text, const Macros& macros) {
  std::vector<Item> items;
  Element defaults;
  ForEachLine(file, text, [&](Location where, std::string_view line) {
    std::vector<std::string> words = Split(line);
    // A line that starts with an option sets defaults for the icons after it. It starts from an
    // empty element, so it replaces earlier defaults instead of adding to them.
    bool setsDefaults = words[0].contains('=');
    if (!setsDefaults && words.size() < 2) Fail("an icon is: name emblem [option=value...]");
    Element icon = setsDefaults ? Element{} : defaults;
    for (size_t i = setsDefaults ? 0 : 2; i < words.size(); ++i) {
      size_t equals = words[i].find('=');
      if (equals == std::string::npos) Fail("expected option=value, found '{}'", words[i]);
      std::string value = words[i].substr(equals + 1);
      if (words[i].starts_with("badge=")) RequireEmblem(value, macros);
      // A value whose part before the first dot is a palette name becomes a reference: if `gold`
      // is in the palette, `gold.dark` turns into `$gold.dark`. The added ".x" makes sure that the
      // split gives a word even for an empty value.
      icon.Set(words[i].substr(0, equals), macros.Palette().Find(Split(value + ".x", ".")[0]) ? "$" + value : value);
    }
    if (setsDefaults) {
      defaults = icon;
      return;
    }
    RequireEmblem(words[1], macros);
    // `size` and the three options below belong to the sprite and are taken out of `icon`, so that
    // only the drawing's parameters are left on it.
    Element head{"sprite", "", {{"name", words[0]}, {"size", icon.Take("size").value_or("80")}}, {}, where};
    for (std::string_view name : {"pivot", "ppu", "density"})
      if (auto value = icon.Take(name)) head.Set(name, *value);
    icon.tag = "Icon";
    icon.where = where;
    icon.Set("glyph", words[1]);
    AddSprite(items, head, Element{"", "", {}, {icon}, where}, macros.Palette(), macros);
  });
  return items;
}

Item ReadBitmap(std::string name, Location where, std::string bytes) {
  PictureInfo info;
  if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                             &info.pixelWidth, &info.pixelHeight, nullptr))
    where.Fail("not a picture that can be read");
  if (std::max(info.pixelWidth, info.pixelHeight) > kLargestSide) where.Fail("a side is over {} pixels", kLargestSide);
  // Must come before the closure, which moves `bytes` away.
  std::string key = HashOf({"bitmap", bytes});
  auto decode = [bytes = std::move(bytes), where] {
    int width = 0, height = 0;
    // The final 4 asks for RGBA whatever channels the file has, which the size of the copy below
    // relies on. A readable header does not prove the rest intact, so decoding can still fail.
    stbi_uc* decoded = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                             static_cast<int>(bytes.size()), &width, &height, nullptr, 4);
    if (!decoded) where.Fail("the picture is damaged");
    std::string pixels(reinterpret_cast<const char*>(decoded), size_t{4} * width * height);
    stbi_image_free(decoded);
    return pixels;
  };
  return {std::move(name), "Sprite", where, {key, decode}, info, true};
}

std::string EncodePng(std::string_view pixels, int width, int height) {
  std::string png;
  stbi_write_png_to_func(Append, &png, width, height, 4, pixels.data(), 0);
  return png;
}

std::string EncodeJpeg(std::string_view pixels, int width, int height) {
  std::string jpeg;
  // JPEG has no alpha, so the fourth channel is dropped. Pixels that `RasterizeSvg` left fully
  // transparent are all zero and come out black.
  stbi_write_jpg_to_func(Append, &jpeg, width, height, 4, pixels.data(), kJpegQuality);
  return jpeg;
}

}  // namespace tools

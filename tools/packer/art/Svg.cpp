/*
 * Builds complete SVG documents from expanded drawings and turns them into pixels. `ComposeSvg`
 * first lets `Prepare` rewrite the shorthand attributes and collect ids, then writes a definition
 * for each id that is used but not defined. Its result is plain text, which callers can hash to
 * tell whether a picture has changed. Emoji stay as elements in that text, and `RasterizeSvg`
 * swaps them for embedded PNGs just before it draws.
 */
#include "packer/art/Svg.h"

#include <hb-ot.h>
#include <librsvg/rsvg.h>

#include <map>
#include <memory>
#include <set>

#include "packer/Expression.h"

namespace tools {
namespace {

constexpr char kEmojiFont[] = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

// Wraps an object of a C library so that `Release` frees it on each way out, exceptions included.
// A null pointer is never passed to `Release`.
template <auto Release, class T>
auto Own(T* object) {
  return std::unique_ptr<T, decltype([](T* owned) { Release(owned); })>(object);
}

// The end point alone sets a linear gradient's direction, as its start defaults to the top-left
// corner: "v" runs down and "h" runs right. A kind that is not listed gets the off-centre radial
// gradient of the last line.
std::string Gradient(std::string_view id, std::string_view kind, Rgb color) {
  auto stop = [&](float offset, float shade, float opacity = 1) {
    return fmt::format(R"(<stop offset="{}" stop-color="{}" stop-opacity="{}"/>)", offset, color.Shaded(shade).Hex(),
                       opacity);
  };
  auto linear = [&](int x, int y, const std::string& stops) {
    return fmt::format(R"(<linearGradient id="{}" x2="{}" y2="{}">{}</linearGradient>)", id, x, y, stops);
  };
  auto radial = [&](std::string_view shape, const std::string& stops) {
    return fmt::format(R"(<radialGradient id="{}" {}>{}</radialGradient>)", id, shape, stops);
  };
  std::string lit = stop(0, 0.3f) + stop(0.5f, 0) + stop(1, -0.3f);
  if (kind == "v") return linear(0, 1, lit);
  if (kind == "h") return linear(1, 0, lit);
  if (kind == "fade") return linear(0, 1, stop(0, 0) + stop(1, 0, 0));
  if (kind == "glow") return radial("", stop(0, 0.2f) + stop(0.45f, 0, 0.5f) + stop(1, 0, 0));
  return radial(R"(cx=".42" cy=".34" r=".75")", stop(0, 0.4f) + stop(0.55f, 0) + stop(1, -0.45f));
}

// Sets every visible pixel to `color` times its brightness.
std::string Tint(std::string_view id, Rgb color) {
  // The weights add up to 1.2 and the offset adds 0.15, so a grey of 0.5 becomes 0.75 of the
  // colour and black still keeps 0.15 of it. The last row of the matrix passes alpha through.
  std::string matrix;
  for (float channel : {color.r, color.g, color.b})
    matrix += fmt::format("{} {} {} 0 {} ", channel * 0.36f, channel * 0.7f, channel * 0.14f, channel * 0.15f);
  return fmt::format(R"(<filter id="{}" color-interpolation-filters="sRGB"><feColorMatrix values="{}0 0 0 1 0"/>)"
                     "</filter>",
                     id, matrix);
}

// Only the insides of the filters; `Definition` adds the element around them. In "outline", alpha
// becomes 6a - 0.3, which turns the soft blur into a firm edge: below 0.05 it vanishes, and from
// about 0.22 it is solid.
const std::map<std::string_view, std::string_view> kFilters = {
    {"shadow", R"(<feGaussianBlur in="SourceAlpha" stdDeviation="1.6"/><feOffset dy="2"/>
        <feColorMatrix values="0 0 0 0 .08 0 0 0 0 .04 0 0 0 0 .02 0 0 0 .55 0"/>
        <feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge>)"},
    {"outline", R"(<feGaussianBlur in="SourceAlpha" stdDeviation="1"/>
        <feColorMatrix values="0 0 0 0 .16 0 0 0 0 .09 0 0 0 0 .05 0 0 0 6 -.3"/>
        <feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge>)"},
    {"glow", R"(<feGaussianBlur stdDeviation="4"/>
        <feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge>)"},
    {"blur", R"(<feGaussianBlur stdDeviation="4"/>)"},
    {"grain", R"(<feTurbulence type="fractalNoise" baseFrequency=".16" numOctaves="4" stitchTiles="stitch"/>
        <feColorMatrix values="0 0 0 0 .2 0 0 0 0 .12 0 0 0 0 .05 .26 0 0 0 -.08"/>
        <feComposite operator="atop" in2="SourceGraphic"/>)"},
};

std::string Definition(std::string_view id) {
  // The region reaches 30% past the shape on each side, so that blurs and shadows are not cut off
  // at its bounds.
  if (auto filter = kFilters.find(id); filter != kFilters.end())
    return fmt::format(R"(<filter id="{}" x="-.3" y="-.3" width="1.6" height="1.6" color-interpolation-filters="sRGB">)"
                       "{}</filter>",
                       id, filter->second);
  std::vector<std::string> words = Split(id, "-");
  // Names such as `auto-v-804020` describe themselves: a kind, then a colour without its #.
  if (words.size() != 3 || words[0] != "auto") Fail("nothing has the id '{}'", id);
  Rgb color = Rgb::Parse("#" + words[2]);
  return words[1] == "tint" ? Tint(id, color) : Gradient(id, words[1], color);
}

// SVG applies the rightmost transform first, so a group is mirrored, scaled, turned and then
// moved, whatever the order of its attributes. With x="10" and scale="2", the point (3, 0) lands
// on 16. The group's own `transform` comes last in the text and therefore acts before these.
void FoldPlacement(Element& group) {
  std::optional<std::string> x = group.Take("x"), y = group.Take("y");
  std::string transform = x || y ? fmt::format("translate({} {})", x.value_or("0"), y.value_or("0")) : "";
  if (auto rotate = group.Take("rotate")) transform += fmt::format(" rotate({})", *rotate);
  if (auto scale = group.Take("scale")) transform += fmt::format(" scale({})", *scale);
  if (IsTrue(group.Take("flip").value_or(""))) transform += " scale(-1 1)";
  if (!transform.empty()) group.Set("transform", transform + " " + group.Get("transform"));
}

struct Ids {
  std::set<std::string> defined;
  // Where each id is first used, for the error message. The map is sorted, so equal drawings get
  // their definitions in the same order and give equal documents.
  std::map<std::string, Location> used;
};

// The font's own PNG of an emoji, which may be a sequence of several characters.
std::string EmojiPng(std::string_view emoji) {
  // Made on first use and kept for all later calls. C++ lets one thread build it while others
  // wait, which matters because films rasterize frames in parallel.
  static hb_font_t* const font = [] {
    hb_blob_t* file = hb_blob_create_from_file_or_fail(kEmojiFont);
    if (!file) Fail("cannot read the emoji font {}", kEmojiFont);
    return hb_font_create(hb_face_create(file, 0));
  }();
  auto buffer = Own<hb_buffer_destroy>(hb_buffer_create());
  hb_buffer_add_utf8(buffer.get(), emoji.data(), static_cast<int>(emoji.size()), 0, -1);
  // Drops invisible characters such as variation selectors, which could otherwise remain as extra
  // glyphs and fail the count below.
  hb_buffer_set_flags(buffer.get(), HB_BUFFER_FLAG_REMOVE_DEFAULT_IGNORABLES);
  hb_buffer_guess_segment_properties(buffer.get());
  hb_shape(font, buffer.get(), nullptr, 0);
  unsigned count = 0, size = 0;
  const hb_glyph_info_t* glyphs = hb_buffer_get_glyph_infos(buffer.get(), &count);
  if (count != 1) Fail("'{}' is not one emoji", emoji);
  // After shaping, `codepoint` holds the font's glyph number and no longer a Unicode character.
  auto png = Own<hb_blob_destroy>(hb_ot_color_glyph_reference_png(font, glyphs[0].codepoint));
  const char* bytes = hb_blob_get_data(png.get(), &size);
  if (size == 0) Fail("the emoji font has no '{}'", emoji);
  return {bytes, size};
}

// Rewrites come before the scan of the attributes, so that the filter that a tint adds is also
// recorded as used and gets its definition.
void Prepare(Element& element, Ids& ids) {
  if (element.tag == "g") FoldPlacement(element);
  if (element.tag == "emoji") {
    element.AllowOnly("x y size tint opacity filter");
    if (std::string tint = element.Take("tint").value_or(""); IsTrue(tint)) {
      std::string hex = element.where.Blame([&] { return Rgb::Parse(tint).Hex(); });
      element.Set("filter", fmt::format("url(#auto-tint-{})", hex.substr(1)));
    }
  }
  for (const auto& [name, value] : element.attributes) {
    if (name == "id") ids.defined.insert(value);
    if (value.starts_with("url(#") && value.ends_with(')'))
      ids.used.try_emplace(value.substr(5, value.size() - 6), element.where);
  }
  for (Element& child : element.children) Prepare(child, ids);
}

void InlineEmoji(Element& element) {
  for (Element& child : element.children) InlineEmoji(child);
  if (element.tag != "emoji") return;
  std::string png = EmojiPng(Trim(element.InnerText()));
  float size = Number(element.Take("size").value_or("32"));
  // An emoji is placed by its centre but an image by its top-left corner, so at x="10" and size 32
  // the image starts at -6. Opacity and filter stay on the element and apply to the image.
  for (std::string_view axis : {"x", "y"}) element.Set(axis, fmt::to_string(Number(element.Get(axis, "0")) - size / 2));
  for (std::string_view side : {"width", "height"}) element.Set(side, fmt::to_string(size));
  element.Set("xlink:href", DataUri("image/png", png));
  element.tag = "image";
  element.children.clear();
}

}  // namespace

std::string DataUri(std::string_view mediaType, std::string_view bytes) {
  auto base64 = Own<g_free>(g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size()));
  return fmt::format("data:{};base64,{}", mediaType, base64.get());
}

std::string ComposeSvg(std::vector<Element> drawing, float width, float height, std::string_view viewBox) {
  Ids ids;
  // Each element is prepared before any definition is written, since an id may be defined later in
  // the drawing than it is used.
  for (Element& element : drawing) Prepare(element, ids);
  std::string document =
      fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" viewBox="{}")"
                  R"( preserveAspectRatio="none" stroke-linejoin="round" font-family="Noto Serif CJK SC"><defs>)",
                  viewBox.empty() ? fmt::format("0 0 {} {}", width, height) : std::string(viewBox));
  for (const auto& [id, where] : ids.used)
    if (!ids.defined.contains(id)) document += where.Blame([&] { return Definition(id); });
  document += "</defs>";
  for (const Element& element : drawing) element.AppendXml(document);
  return document + "</svg>";
}

std::string RasterizeSvg(std::string_view document, int pixelWidth, int pixelHeight) {
  Element root = Element::Parse("", document);
  InlineEmoji(root);
  std::string svg = root.ToXml();

  auto surface = Own<cairo_surface_destroy>(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight));
  auto context = Own<cairo_destroy>(cairo_create(surface.get()));
  GError* error = nullptr;
  // The stream reads `svg` in place without copying it, so the string has to outlive the stream
  // and the loading.
  auto stream = Own<g_object_unref>(g_memory_input_stream_new_from_data(svg.data(), std::ssize(svg), nullptr));
  auto handle = Own<g_object_unref>(
      rsvg_handle_new_from_stream_sync(stream.get(), nullptr, RSVG_HANDLE_FLAG_UNLIMITED, nullptr, &error));
  RsvgRectangle viewport{0, 0, static_cast<double>(pixelWidth), static_cast<double>(pixelHeight)};
  // The viewport is the whole surface, and the document's `preserveAspectRatio="none"` makes the
  // drawing fill it exactly, even where a pixel size was rounded up.
  if (!handle || !rsvg_handle_render_document(handle.get(), context.get(), &viewport, &error))
    Fail("{}", error ? Own<g_error_free>(error)->message : "cannot be drawn");
  cairo_surface_flush(surface.get());

  // Rows of 32-bit pixels have no padding.
  const auto* premultiplied = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface.get()));
  std::string pixels(size_t{4} * pixelWidth * pixelHeight, '\0');
  for (size_t i = 0; i < pixels.size() / 4; ++i) {
    uint32_t argb = premultiplied[i], alpha = argb >> 24;
    // Such pixels are already zero in `pixels`, and the division below needs an alpha above 0.
    if (alpha == 0) continue;
    // Undoes cairo's premultiplied alpha and reorders ARGB to RGBA: a stored red of 64 at alpha
    // 128 becomes 64 * 255 / 128 = 127.
    for (int channel = 0; channel < 3; ++channel)
      pixels[i * 4 + channel] = static_cast<char>(std::min(255u, (argb >> (16 - 8 * channel) & 255) * 255 / alpha));
    pixels[i * 4 + 3] = static_cast<char>(alpha);
  }
  return pixels;
}

}  // namespace tools

/*
 * Arranges sprites on atlas pages, produces the pixels of a page, and draws an overview picture of
 * many items. LayOutAtlas only decides positions, from sizes and recipe keys; AtlasPage::Pixels
 * wraps a layout in a recipe that fetches and copies the pictures when it is run. Slots point to
 * items and count from the top left corner, while finished pages are stored bottom row first.
 * ContactSheet is independent of the pages and goes through SVG instead.
 */
#include "packer/art/Atlas.h"

#include <algorithm>
#include <map>

#include "packer/art/Pictures.h"
#include "packer/art/Svg.h"

namespace tools {
namespace {

// A picture with a longer side than this gets a page to itself.
constexpr int kLargestSharedSide = 700;
// Each picture's edge is repeated this far, so that filtering and the first mip levels never reach a neighbour.
constexpr int kGutter = 4;

// Adds both gutters and rounds up to a multiple of 8, so that cells begin on 8-pixel borders: 56
// gives 64, and 60 gives 72.
int WithGutters(int side) { return (side + 2 * kGutter + 7) / 8 * 8; }

// Copies a picture together with its gutter. Clamping the source position repeats the edge: with
// slot.x at 4, the columns 0 to 3 all take the picture's column 0. The loops are limited to the
// page, because a picture that stands alone has no room for a gutter.
void Blit(std::string& page, const AtlasPage& layout, const AtlasPage::Slot& slot, std::string_view pixels) {
  int width = slot.item->picture->pixelWidth, height = slot.item->picture->pixelHeight;
  for (int y = std::max(slot.y - kGutter, 0); y < std::min(slot.y + height + kGutter, layout.height); ++y)
    for (int x = std::max(slot.x - kGutter, 0); x < std::min(slot.x + width + kGutter, layout.width); ++x) {
      size_t from =
          static_cast<size_t>(std::clamp(y - slot.y, 0, height - 1)) * width + std::clamp(x - slot.x, 0, width - 1);
      const auto* straight = reinterpret_cast<const uint8_t*>(&pixels[from * 4]);
      // Turns the rows over: y 0 lands in the last row of the buffer.
      char* out = &page[(static_cast<size_t>(layout.height - 1 - y) * layout.width + x) * 4];
      for (int channel = 0; channel < 3; ++channel)
        out[channel] = static_cast<char>((straight[channel] * straight[3] + 127) / 255);
      out[3] = static_cast<char>(straight[3]);
    }
}

}  // namespace

AtlasPage AtlasPage::Alone(const Item& picture) {
  const PictureInfo& info = *picture.picture;
  return {info.pixelWidth, info.pixelHeight, info.repeat, {{&picture, 0, 0}}};
}

Recipe AtlasPage::Pixels(const Cache& cache) const {
  std::string layout = fmt::format("{}x{}", width, height);
  // The key covers the size, the pictures' keys and their positions, so moving one sprite makes a
  // new page.
  for (const Slot& slot : slots) layout += fmt::format(" {} {} {}", slot.item->bytes.key, slot.x, slot.y);
  // The page is copied into the recipe, but the cache and the items behind the slots are only
  // referred to. They must live until the recipe has run.
  return {Md5(layout), [page = *this, &cache] {
            std::string pixels(size_t{4} * page.width * page.height, '\0');
            for (const Slot& slot : page.slots) Blit(pixels, page, slot, cache.Bytes(slot.item->bytes));
            return pixels;
          }};
}

std::vector<AtlasPage> LayOutAtlas(std::vector<const Item*> sprites) {
  std::ranges::sort(sprites, {}, [](const Item* item) {
    // The negative height puts the tallest first; names decide between equal heights.
    return std::pair(-item->picture->pixelHeight, std::string_view(item->name));
  });
  std::vector<AtlasPage> pages;
  if (sprites.empty()) return pages;
  const int pageSide = sprites.front()->placement.atlasPageSide;
  std::map<std::string_view, std::pair<size_t, AtlasPage::Slot>> placed;
  // Shelves, tallest first. `open` is the page that is being filled.
  std::optional<size_t> open;
  int x = 0, y = 0;
  for (const Item* item : sprites) {
    const PictureInfo& info = *item->picture;
    // Pictures with the same key share one place, even on a page that is no longer being filled. A
    // repeating one is excluded, since `repeat` holds for a whole page.
    if (auto twin = placed.find(item->bytes.key); twin != placed.end() && !info.repeat) {
      auto [page, slot] = twin->second;
      pages[page].slots.push_back({item, slot.x, slot.y});
      continue;
    }
    if (info.repeat || std::max(info.pixelWidth, info.pixelHeight) > kLargestSharedSide) {
      pages.push_back(AtlasPage::Alone(*item));
      placed.try_emplace(item->bytes.key, pages.size() - 1, pages.back().slots.back());
      continue;
    }
    int width = WithGutters(info.pixelWidth), height = WithGutters(info.pixelHeight);
    // A new shelf starts below everything placed so far. With a page side of 1024, cells 312 wide
    // fit three to a shelf; the fourth would end at 1248 and moves down.
    if (open && x + width > pageSide) {
      x = 0;
      y = pages[*open].height;
    }
    if (!open || y + height > pageSide) {
      open = pages.size();
      pages.emplace_back();
      x = y = 0;
    }
    AtlasPage& page = pages[*open];
    page.slots.push_back({item, x + kGutter, y + kGutter});
    placed.try_emplace(item->bytes.key, *open, page.slots.back());
    x += width;
    // Pages start empty and grow with their cells, so a sparsely filled page is smaller than
    // `pageSide`.
    page.width = std::max(page.width, x);
    page.height = std::max(page.height, y + height);
  }
  return pages;
}

std::string ContactSheet(const std::vector<Item>& pictures, const Cache& cache) {
  constexpr int kWidth = 1400, kLargestCell = 420, kSmallestCell = 104, kLabel = 22, kGap = 8;
  std::string drawing;
  int x = kGap, y = kGap, bottom = kGap;
  for (const Item& item : pictures) {
    const PictureInfo& info = *item.picture;
    // Undoes the density, but keeps the longer side within the largest cell: 840 by 420 pixels at
    // density 1 is halved to 420 by 210.
    float scale =
        std::min(1 / info.density, kLargestCell / static_cast<float>(std::max(info.pixelWidth, info.pixelHeight)));
    int width = static_cast<int>(static_cast<float>(info.pixelWidth) * scale);
    int height = static_cast<int>(static_cast<float>(info.pixelHeight) * scale);
    // Small pictures still get a cell with room for the label and are centred in it: a width of 40
    // is moved in by (104 - 40) / 2 = 32.
    int cell = std::max(width, kSmallestCell);
    if (x + cell > kWidth) {
      x = kGap;
      y = bottom;
    }
    std::string png = EncodePng(cache.Bytes(item.bytes), info.pixelWidth, info.pixelHeight);
    drawing += fmt::format(R"(<image x="{}" y="{}" width="{}" height="{}" href="{}"/>)"
                           R"(<text x="{}" y="{}" font-size="10" fill="#fff" text-anchor="middle">{}</text>)",
                           x + (cell - width) / 2, y, width, height, DataUri("image/png", png), x + cell / 2,
                           y + height + 12, item.name);
    x += cell + kGap;
    // The lowest edge so far, label included. It is where the next row begins and, at the end, the
    // height of the sheet.
    bottom = std::max(bottom, y + height + kLabel);
  }
  std::string document =
      fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {0} {1}" font-family="sans-serif">)"
                  R"(<rect width="{0}" height="{1}" fill="#57534e"/>{2}</svg>)",
                  kWidth, bottom, drawing);
  return EncodePng(RasterizeSvg(document, kWidth, bottom), kWidth, bottom);
}

}  // namespace tools

/*
 * Turns a press on a grid cell into a call of one shared callback, and tints cells by their grid
 * positions. The manager enters itself into the shared control when it is made, and the control
 * reaches the preview and the cells through it. `Init` therefore has to come after the manager's
 * creation to show an image. A press goes from the button to its cell, then to the control and its
 * callback.
 */
#include "devtools/test/ImageEdit.h"

#include <charconv>

#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/core/Reset.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"

namespace game {
namespace {

constexpr engine::Color kSelected{0.9f, 0.2f, 0.2f, 0.5f};
constexpr engine::Color kClear{1, 1, 1, 0};

engine::Resettable<ImageEditControl> control;

// "3,-2" as (3, -2); anything else is none.
std::optional<IntPair> ParsePosition(std::string_view name) {
  const std::size_t comma = name.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  IntPair position;
  // `from_chars` takes no leading space or plus sign, and the check of `end` refuses leftovers, so
  // "3, -2" and "3,-2,1" are no positions.
  const auto read = [](std::string_view text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc{} && end == text.data() + text.size();
  };
  if (!read(name.substr(0, comma), position.x) || !read(name.substr(comma + 1), position.y)) return std::nullopt;
  return position;
}

}  // namespace

// ---- a cell

IntPair ImageEdit::GetPosition() const { return {x, y}; }

void ImageEdit::SetColor(bool flag) {
  if (image) image->SetColor(flag ? kSelected : kClear);
}

void ImageEdit::OnClick_Select() { ImageEditControl::Instance().OnSelect(this); }

void ImageEdit::OnCreate() {
  // A cell whose name is no position keeps the x and y it already has.
  if (const auto position = ParsePosition(node->Name())) {
    x = position->x;
    y = position->y;
  }
  if (!image) {
    // The cell's own image is tried only when there is no "Image" child; a child without an image
    // leaves `image` empty.
    const Ref<engine::Node> child = node->Find("Image");
    image = child ? child->Get<engine::Image>() : node->Get<engine::Image>();
  }
  if (!button) button = node->Get<engine::Button>();
  if (button) button->onClick.Add(this, &ImageEdit::OnClick_Select);
}

void ImageEdit::OnDestroy() {
  if (button) button->onClick.RemoveAll(this);
}

// ---- the preview and its cells

void ImageEditManager::OnCreate() {
  ImageEditControl::Instance().manager = this;
  // A list that was filled beforehand is kept as it is.
  if (edits.empty()) {
    for (const Ref<ImageEdit>& cell : node->GetAllInChildren<ImageEdit>(true)) edits.push_back(cell);
  }
}

// ---- the control

ImageEditControl& ImageEditControl::Instance() { return *control; }

void ImageEditControl::Init(Ptr<engine::Texture> image, Callback<void(Ref<ImageEdit>)> onSelect) {
  // Stored before the manager is looked for, so presses reach the callback even when there is
  // nothing to show.
  callback = std::move(onSelect);
  if (!manager) return;
  if (manager->preview && image) {
    previewSprite_ = engine::Sprite::Create(image, {0, 0, image->Size().x, image->Size().y}, {0, 0});
    manager->preview->SetSprite(previewSprite_);
    manager->preview->SetNativeSize();
  }
  for (const Ref<ImageEdit>& cell : manager->edits) {
    if (cell) cell->SetColor(false);
  }
}

// Only adds tints: cells outside `positions` keep theirs until `Init` clears them.
void ImageEditControl::AddPosition(const List<IntPair>& positions) {
  if (!manager) return;
  for (const Ref<ImageEdit>& cell : manager->edits) {
    if (!cell) continue;
    const IntPair at = cell->GetPosition();
    if (std::ranges::any_of(positions, [&](const IntPair& p) { return p.x == at.x && p.y == at.y; })) {
      cell->SetColor(true);
    }
  }
}

void ImageEditControl::OnSelect(Ref<ImageEdit> cell) {
  if (callback) callback(cell);
}

COMPONENT(ImageEdit, Component, FIELDS(x, y), OPTIONAL(image, button));
COMPONENT(ImageEditManager, Component, OPTIONAL(preview, edits));

}  // namespace game

#pragma once

#include "engine/canvas/Canvas.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Template.h"
#include "support/ScreenTest.h"

namespace test {

using namespace engine;

class CanvasFixture : public ScreenTest {
 public:
  /// "icon" (40 x 20) and "panel" (30 x 30, border 10) share an atlas; "other" has one of its own.
  CanvasFixture() {
    const Ptr<Texture> atlas = Texture::Create(100, 100), second = Texture::Create(10, 10);
    atlas->Fill(kWhite);
    AddAsset("Sprite", "icon", Sprite::Create(atlas, {0, 0, 40, 20}));
    AddAsset("Sprite", "panel", Sprite::Create(atlas, {50, 50, 30, 30}, Vec2(.5f), 100, Vec4(10)));
    AddAsset("Sprite", "other", Sprite::Create(second));
  }

  /// Puts the elements on an overlay canvas, where a unit is a pixel.
  Ref<Canvas> Show(const std::string& elements) {
    const Ref<Node> root = InstantiateXml("<Canvas>" + elements + "</Canvas>");
    Frame();
    return root->Get<Canvas>();
  }

  template <class T>
  Ref<T> At(std::string_view path) {
    return Find(path)->Get<T>();
  }

  /// "x y width height", from the parent's upper left corner with y down.
  std::string Box(std::string_view path) {
    const Rect rect = CanvasSpace::ScreenRect(Find(path)), parent = CanvasSpace::ScreenRect(Find(path)->Parent());
    return fmt::format("{} {} {} {}", std::lround(rect.x - parent.x), std::lround(parent.Max().y - rect.Max().y),
                       std::lround(rect.width), std::lround(rect.height));
  }
};

}  // namespace test

/*
 * Gives the render tests a fixed screen, camera and white sprite, and matchers that compare what
 * was drawn with what was expected. A test adds nodes with Build, then calls ColorAt, which
 * captures the screen anew on each call, so changes made in between show.
 */
#pragma once

#include "engine/render/Camera.h"
#include "engine/render/Rendering.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Template.h"
#include "support/EngineTest.h"

namespace engine {

inline void PrintTo(Color32 c, std::ostream* out) { *out << fmt::format("({}, {}, {}, {})", c.r, c.g, c.b, c.a); }

MATCHER_P(IsAbout, expected, testing::PrintToString(expected)) {
  if constexpr (std::is_same_v<std::remove_cvref_t<arg_type>, Color32>) {
    const Color32 want = ToColor32(expected);
    // The largest difference of a single channel counts, up to 4 steps of 255, which absorbs
    // rounding and blending errors.
    return std::max({std::abs(arg.r - want.r), std::abs(arg.g - want.g), std::abs(arg.b - want.b),
                     std::abs(arg.a - want.a)}) <= 4;
  } else {
    *result_listener << fmt::format("is ({}, {}, {})", arg.x, arg.y, arg.z);
    return glm::distance(arg, expected) < 1e-3f;
  }
}

// A screen of 100 x 100 under a camera that sees 10 x 10 units around the origin, and a white sprite "square" of one
// unit.
class RenderTest : public test::EngineTest {
 protected:
  RenderTest() {
    Screen::SetSize(100, 100);
    camera = InstantiateXml(R"(<Camera tag="MainCamera" orthographic="true" pos="0 0 -10"/>)")->Get<Camera>();
    // Four pixels at four pixels per unit make the sprite one unit wide.
    AddSprite("square", Bitmap(4, 4, Color32{}), 4);
  }

  static Ptr<Sprite> AddSprite(std::string_view name, const Bitmap& art, float pixelsPerUnit) {
    const Ptr<Sprite> sprite = Sprite::Create(Texture::FromEncoded(art.EncodePng()));
    sprite->pixelsPerUnit = pixelsPerUnit;
    AddAsset(Sprite::kTypeName, name, sprite);
    return sprite;
  }

  static Ref<Node> Build(std::string_view children) {
    return InstantiateXml(fmt::format("<Node name=\"scene\">{}</Node>", children));
  }

  // The colour on screen at a point of the world.
  Color32 ColorAt(float x, float y) const {
    // Ten pixels make a unit, with the origin at the middle: (3, 0) is read at pixel (80, 50).
    const Vec2Int pixel = camera->WorldToScreenPoint({x, y, 0});
    return Rendering::Capture().At(pixel.x, pixel.y);
  }

  Ref<Camera> camera;
};

}  // namespace engine

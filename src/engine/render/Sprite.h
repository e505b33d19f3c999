#pragma once

#include "engine/render/Texture.h"

namespace engine {

// A rectangle of a texture, usually of an atlas.
class Sprite : public Asset {
 public:
  static constexpr std::string_view kTypeName = "Sprite";

  static Ptr<Sprite> Create(AssetRef<Texture> texture, Rect rect, Vec2 pivot = Vec2(0.5f), float pixelsPerUnit = 100,
                            Vec4 border = Vec4(0.f));
  // The whole of the texture.
  static Ptr<Sprite> Create(AssetRef<Texture> texture);

  // In world units. The interface counts 100 of its own units to one, so art drawn at twice its design size has 200
  // pixels per unit.
  Vec2 Size() const { return Vec2(rect.width, rect.height) / pixelsPerUnit; }
  bool HasBorder() const { return border != Vec4(0.f); }
  // Texture coordinates of the rectangle, and of what lies inside its border: (left, bottom, right, top).
  Vec4 OuterUv() const;
  Vec4 InnerUv() const;

  AssetRef<Texture> texture;
  Rect rect;         // in the texture's pixels, from its bottom-left corner
  Vec2 pivot{0.5f};  // as a fraction of the rectangle
  Vec4 border{0.f};  // the edges that slicing does not stretch, in pixels: (left, bottom, right, top)
  float pixelsPerUnit = 100;
};

}  // namespace engine

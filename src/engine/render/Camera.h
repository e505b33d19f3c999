#pragma once

#include <span>

#include "engine/render/RenderTexture.h"
#include "engine/scene/Component.h"

namespace engine {

enum class ClearFlags : uint8_t { Color, Depth, Nothing };

// One bit for each scene layer. Templates list names: "Default UI", "Everything -UI -RenderTexture", "Nothing".
struct CullingMask {
  CullingMask(uint32_t bits = ~0u) : bits(bits) {}
  operator uint32_t() const { return bits; }
  void operator|=(uint32_t other) { bits |= other; }
  void operator&=(uint32_t other) { bits &= other; }
  bool Has(int layer) const { return bits >> (layer & 31) & 1; }

  uint32_t bits;
};
void ParseField(std::string_view text, CullingMask& mask);

// Draws what lies along its node's z axis. The node's scale plays no part.
// A screen point is x and y in pixels of its target from the bottom-left, and z in world units in front of it.
// A viewport point is the same with x and y from 0 to 1.
class Camera : public Component {
  REFLECTED;

  // The first running camera whose node is tagged "MainCamera", or none.
  static Ref<Camera> Main();
  // The running cameras by rising depth. Valid until one is enabled or disabled.
  static std::span<const Ref<Camera>> All();

  Vec2 PixelSize() const;
  float Aspect() const;
  // The height in world units of what it sees at that distance.
  float ViewHeightAt(float distance) const;
  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix() const;

  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  // Both start on the near plane.
  Ray ScreenPointToRay(Vec2 screen) const;
  Ray ViewportPointToRay(Vec2 viewport) const;

  // Draws into `targetTexture` now, running or not. Makes an off-screen context when there is none.
  void Render();

  bool orthographic = false;
  float orthographicSize = 5;  // half the height of the view
  float fieldOfView = 60;      // from bottom to top
  float nearClip = 0.3f;
  float farClip = 1000;
  float depth = 0;  // higher is drawn later; cameras with a target texture come before all others
  CullingMask cullingMask;
  ClearFlags clearFlags = ClearFlags::Color;
  Color backgroundColor = kBlack;
  AssetRef<RenderTexture> targetTexture;  // none: the screen

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine

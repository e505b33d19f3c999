/*
 * Rendering helpers that change the camera, image or material they are given. The node form of
 * ResetShader passes each material of the renderers it finds to the material form.
 */
#include "common/scene/OrloUtils.h"
#include "engine/canvas/Image.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"

namespace game::OrloUtils {
namespace {

// The mask keeps the shift within 0 to 31, as a shift by 32 or more is undefined. Layer 33 gives
// the bit of layer 1.
uint32_t LayerBit(int layer) { return 1u << (layer & 31); }

}  // namespace

void EnableCameraCullMask(Ref<Camera> camera, int layer) { camera->cullingMask |= LayerBit(layer); }

void DisableCameraCullMask(Ref<Camera> camera, int layer) { camera->cullingMask &= ~LayerBit(layer); }

void SetSpriteAndColor(Ref<Image> img, Ref<Sprite> sprite) {
  img->SetSprite(sprite);
  img->SetColor(sprite ? kWhite : kBlack);
}

// On a 1920 by 1080 screen, (960, 270) becomes (0.5, 0.25); z is dropped.
Vec3 ToScreenRatio(Vec3 v) { return {Vec2(v) / Screen::Size(), 0}; }

void ResetShader(Ref<Material> material) {
  if (!material || !material->shader) return;
  if (const auto latest = Shader::Find(material->shader->ShaderName())) material->shader = latest;
}

void ResetShader(Ref<Node> obj) {
  for (const Ref<Renderer>& renderer : obj->GetAllInChildren<Renderer>()) {
    for (const Ref<Material>& material : renderer->Materials()) ResetShader(material);
  }
}

}  // namespace game::OrloUtils

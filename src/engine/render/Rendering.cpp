#include "engine/render/Rendering.h"

#include <algorithm>
#include <deque>
#include <glm/ext/matrix_clip_space.hpp>

#include "engine/core/Reset.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCopy.h"
#include "engine/render/gl/GlDevice.h"
#include "engine/scene/Reflect.h"

namespace engine {

COMPONENT(ImageEffect, Component);

namespace Rendering {
namespace {

// Overlay art may be tilted out of the screen's plane by this many pixels.
constexpr float kOverlayDepth = 10000;

struct Frame {
  Frame() {
    auto corner = [](float u, float v) { return Vertex{.position = {u * 2 - 1, v * 2 - 1, 0}, .uv = {u, v}}; };
    fullTarget.AddQuad(corner(0, 0), corner(0, 1), corner(1, 1), corner(1, 0));
  }

  std::vector<Ref<Camera>> cameras;  // in drawing order
  std::deque<DrawList> lists;        // one for each, kept for their memory
  DrawList overlay;
  Geometry fullTarget;
  FrameStats stats;
};
Resettable<Frame> frame;

View ViewOf(const Camera& camera) {
  const Node& node = *camera.node;
  const Vec3 forward = node.Forward();
  return {camera.ProjectionMatrix() * camera.ViewMatrix(),
          camera.orthographic ? Vec4(-forward, 0) : Vec4(node.Position(), 1),
          node.Right(),
          node.Up(),
          forward,
          Light::For(camera)};
}

View OverlayView() {
  const Vec2 size = Screen::Size();
  return {.viewProjection = glm::orthoLH_NO(0.f, size.x, 0.f, size.y, -kOverlayDepth, kOverlayDepth)};
}

void Gather(DrawList& list, const Camera* camera, FrameStats& stats) {
  list.Reset(camera, camera ? ViewOf(*camera) : OverlayView());
  DrawSources::Submit(list);
  list.Finish();
  stats.draws += static_cast<int>(list.Calls().size());
  for (const Batch& call : list.Calls()) stats.triangles += static_cast<int>(call.indexCount / 3);
}

// Flat art has soft edges of its own; only solid shapes are worth several samples a pixel.
bool HasMeshes(const DrawList& list) { return std::ranges::any_of(list.Calls(), &Batch::mesh); }

// Where a pass ends up. A null texture is the window.
struct Target {
  const RenderTexture* texture = nullptr;
  bool smooth = false;
};

void Cover(const Texture* source, Target target, const Material& material, int pass) {
  GlDevice& device = GlDevice::Instance();
  device.BeginTarget(target.texture, target.smooth);
  device.SetView({});
  device.Draw({.geometry = &frame->fullTarget, .indexCount = 6, .texture = source, .material = &material}, pass);
  device.EndTarget();
}

ScreenCopy* RunningScreenCopy(const Camera* camera) {
  ScreenCopy* copy = camera ? camera->node->RawGet<ScreenCopy>() : nullptr;
  return copy && copy->IsRunning() ? copy : nullptr;
}

bool Translucent(const Batch& call) { return !call.material || call.material->State().blend != BlendMode::Off; }

void DrawCalls(const DrawList& list, Target target, std::optional<Color> clearColor, bool clearDepth) {
  GlDevice& device = GlDevice::Instance();
  device.BeginTarget(target.texture, target.smooth);
  device.Clear(clearColor, clearDepth);
  device.SetView(list.GetView());
  // A camera's screen copy is taken once what is solid is drawn; it draws into a picture of its own (DrawPass).
  ScreenCopy* copy = target.texture ? RunningScreenCopy(list.ForCamera()) : nullptr;
  for (const Batch& call : list.Calls()) {
    if (copy && Translucent(call)) {
      device.EndTarget();
      Cover(target.texture, {&copy->Prepare({target.texture->Width(), target.texture->Height()})},
            *Material::For("Copy"), 0);
      device.BeginTarget(target.texture, target.smooth);
      device.SetView(list.GetView());
      copy = nullptr;
    }
    Guard("drawing", [&] { device.Draw(call); });
  }
  device.EndTarget();
}

ImageEffect* WantedEffect(const std::shared_ptr<Component>& component) {
  auto* effect = dynamic_cast<ImageEffect*>(component.get());
  return effect && effect->IsRunning() && effect->IsWanted() ? effect : nullptr;
}

void DrawPass(const Camera& camera, const DrawList& list, Target target) {
  const bool fills = camera.clearFlags == ClearFlags::Color;
  if (std::ranges::none_of(camera.node->RawComponents(), WantedEffect) && !RunningScreenCopy(&camera)) {
    return DrawCalls(list, target, fills ? std::optional(camera.backgroundColor) : std::nullopt,
                     camera.clearFlags != ClearFlags::Nothing);
  }

  const Vec2Int size = camera.PixelSize();
  Ptr<RenderTexture> picture = RenderTexture::GetTemporary(size.x, size.y, 24);
  DrawCalls(list, {picture.Get(), HasMeshes(list)}, fills ? camera.backgroundColor : kClear, true);
  for (size_t i = 0; i < camera.node->RawComponents().size(); ++i) {
    ImageEffect* effect = WantedEffect(camera.node->RawComponents()[i]);
    if (!effect) continue;
    Ptr<RenderTexture> reworked = RenderTexture::GetTemporary(size.x, size.y);
    if (Guard("an image effect", [&] { effect->OnRenderImage(*picture, *reworked); })) std::swap(picture, reworked);
    RenderTexture::ReleaseTemporary(reworked);
  }
  Cover(picture.Get(), target, *Material::For(fills ? "Copy" : "UI"), 0);
  RenderTexture::ReleaseTemporary(picture);
}

Target TextureTarget(const Camera& camera, const DrawList& list) {
  return {camera.targetTexture.Get(), camera.clearFlags == ClearFlags::Color && HasMeshes(list)};
}

void DrawBuiltFrame(const RenderTexture* screenTexture) {
  Target screen{screenTexture};
  for (size_t i = 0; i < frame->cameras.size(); ++i)
    screen.smooth |= frame->cameras[i] && !frame->cameras[i]->targetTexture && HasMeshes(frame->lists[i]);

  GlDevice& device = GlDevice::Instance();
  device.BeginTarget(screen.texture, screen.smooth);
  device.Clear(kBlack, true);
  for (size_t i = 0; i < frame->cameras.size(); ++i) {
    const Camera* camera = frame->cameras[i].Get();
    if (!camera) continue;
    const DrawList& list = frame->lists[i];
    Guard("drawing a camera",
          [&] { DrawPass(*camera, list, camera->targetTexture ? TextureTarget(*camera, list) : screen); });
  }
  DrawCalls(frame->overlay, screen, std::nullopt, true);
  RenderTexture::TrimTemporaries();
}

}  // namespace

void AttachContext() { GlDevice::Instance().Attach(); }
void DetachContext() { GlDevice::Instance().Detach(); }

FrameStats BuildFrame() {
  DrawSources::Prepare();
  frame->cameras.clear();
  for (bool toTexture : {true, false})
    for (const Ref<Camera>& camera : Camera::All())
      if (static_cast<bool>(camera->targetTexture) == toTexture) frame->cameras.push_back(camera);
  if (frame->lists.size() < frame->cameras.size()) frame->lists.resize(frame->cameras.size());

  FrameStats stats{.cameras = static_cast<int>(frame->cameras.size())};
  for (size_t i = 0; i < frame->cameras.size(); ++i) Gather(frame->lists[i], &*frame->cameras[i], stats);
  Gather(frame->overlay, nullptr, stats);
  return frame->stats = stats;
}

FrameStats DrawFrame() {
  BuildFrame();
  if (GlDevice& device = GlDevice::Instance(); device.HasWindow()) {
    device.Require();
    DrawBuiltFrame(nullptr);
  }
  return Stats();
}

FrameStats Stats() { return frame->stats; }

Bitmap Capture() {
  GlDevice& device = GlDevice::Instance();
  device.Require();
  BuildFrame();
  const Ptr<RenderTexture> screen = RenderTexture::Create(Screen::Width(), Screen::Height());
  DrawBuiltFrame(screen.Get());
  Bitmap picture = device.Read();
  for (Color32& pixel : picture.pixels) pixel.a = 255;
  return picture;
}

void DrawCamera(Camera& camera) {
  if (!camera.targetTexture) throw StateError("a camera draws on demand only into a target texture");
  GlDevice::Instance().Require();
  DrawSources::Prepare();
  DrawList list;
  FrameStats uncounted;
  Gather(list, &camera, uncounted);
  DrawPass(camera, list, TextureTarget(camera, list));
}

void Blit(const Texture* source, const RenderTexture& destination, const Material* material, int pass) {
  GlDevice::Instance().Require();
  Cover(source, {&destination}, material ? *material : *Material::For("Copy"), pass);
}

}  // namespace Rendering
}  // namespace engine

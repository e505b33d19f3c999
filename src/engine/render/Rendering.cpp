#include "engine/render/Rendering.h"

#include <algorithm>
#include <deque>
#include <glm/ext/matrix_clip_space.hpp>

#include "engine/core/Reset.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameFingerprint.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCopy.h"
#include "engine/render/gl/GlDevice.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Scene.h"

namespace engine {

COMPONENT(ImageEffect, Component);

namespace Rendering {
namespace {

// Overlay art may be tilted out of the screen's plane by this many pixels.
constexpr float kOverlayDepth = 10000;

// A pass on the window that keeps its picture while it stays the same, so that later frames only lay that picture on
// the screen. A pass that changes in frame after frame is drawn straight onto the screen instead.
struct Layer {
  const Camera* camera = nullptr;       // none: the overlay
  std::optional<uint64_t> fingerprint;  // of what the picture holds
  std::optional<uint64_t> last;         // of the pass in the last frame
  int changes = 0;                      // frames in a row in which the pass changed
  Ptr<RenderTexture> picture;
};
constexpr int kChangesToDrawStraight = 2;

struct Frame {
  Frame() {
    auto corner = [](float u, float v) { return Vertex{.position = {u * 2 - 1, v * 2 - 1, 0}, .uv = {u, v}}; };
    fullTarget.AddQuad(corner(0, 0), corner(0, 1), corner(1, 1), corner(1, 0));
  }

  std::vector<Ref<Camera>> cameras;  // in drawing order
  std::deque<DrawList> lists;        // one for each, kept for their memory while there are as many cameras
  DrawList overlay;
  Geometry fullTarget;
  FrameStats stats;
  // The fingerprint of the window's picture, while it holds.
  std::optional<uint64_t> shown;
  std::vector<Layer> layers;  // one for each pass drawn on the window, the overlay last
  // For each texture that a camera draws into, the fingerprint of the pass that last filled it.
  std::vector<std::pair<Ref<RenderTexture>, uint64_t>> filled;
  Ref<Scene> scene;  // the active one when a frame was last built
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

// Whether a pass gives the same picture drawn on its own and then laid over what lies below as drawn straight onto
// it: it does not read what lies below (through the depth buffer or a multiplying blend), and nothing in it changes
// on its own.
bool Layerable(const Camera* camera, const DrawList& list, const FrameFingerprint& print) {
  if (list.Calls().empty() || !print.Settled() || (camera && camera->clearFlags == ClearFlags::Nothing)) return false;
  return std::ranges::none_of(list.Calls(), [](const Batch& call) {
    const Material& material = call.material ? *call.material : *Material::DefaultUi();
    return material.State().blend == BlendMode::Multiply;
  });
}

// Draws a pass onto the screen, through its layer while it stays the same.
void DrawOnScreen(const Camera* camera, const DrawList& list, Target screen, Layer* layer,
                  const FrameFingerprint& print) {
  const bool fills = camera && camera->clearFlags == ClearFlags::Color;
  const auto straight = [&] {
    if (camera) return DrawPass(*camera, list, screen);
    DrawCalls(list, screen, std::nullopt, true);
  };
  if (!layer || !Layerable(camera, list, print)) {
    if (layer) *layer = {.camera = camera};
    return straight();
  }
  layer->changes = layer->last == print.Value() ? 0 : layer->changes + 1;
  layer->last = print.Value();
  if (layer->fingerprint != print.Value()) {
    layer->fingerprint.reset();
    if (layer->changes >= kChangesToDrawStraight) {
      // A picture that would be drawn again in every frame is no use: the pass lets go of it until it settles.
      layer->picture = {};
      return straight();
    }
    if (!layer->picture || layer->picture->Width() != Screen::Width() || layer->picture->Height() != Screen::Height()) {
      layer->picture = RenderTexture::Create(Screen::Width(), Screen::Height(), 24);
      // Only its colours are laid on the screen; its depth matters only while it is drawn.
      layer->picture->sharesDepth = true;
    }
    DrawCalls(list, {layer->picture.Get()}, fills ? camera->backgroundColor : kClear, true);
    layer->fingerprint = print.Value();
  }
  Cover(layer->picture.Get(), screen, *Material::For(fills ? "Copy" : "Layer"), 0);
}

// Without `prints` (one for each camera, then the overlay) every pass is drawn straight. With them it is drawn as on
// the window, which has a single sample a pixel.
void DrawBuiltFrame(const RenderTexture* screenTexture, std::span<const FrameFingerprint> prints = {}) {
  Target screen{screenTexture};
  for (size_t i = 0; i < frame->cameras.size() && prints.empty(); ++i)
    screen.smooth |= frame->cameras[i] && !frame->cameras[i]->targetTexture && HasMeshes(frame->lists[i]);

  GlDevice& device = GlDevice::Instance();
  std::vector<Layer>& layers = frame->layers;
  // A pass that keeps what lies below reads the depth that the pass before it left, which a layer does not leave.
  const bool layering = !prints.empty() && std::ranges::none_of(frame->cameras, [](const Ref<Camera>& camera) {
    return camera && !camera->targetTexture && camera->clearFlags == ClearFlags::Nothing;
  });
  size_t onScreen = 0;
  const auto layerFor = [&](const Camera* camera) -> Layer* {
    if (!layering) return nullptr;
    if (layers.size() <= onScreen) layers.resize(onScreen + 1);
    Layer& layer = layers[onScreen++];
    if (layer.camera != camera) layer = {.camera = camera};
    return &layer;
  };
  device.BeginTarget(screen.texture, screen.smooth);
  device.Clear(kBlack, true);
  for (size_t i = 0; i < frame->cameras.size(); ++i) {
    const Camera* camera = frame->cameras[i].Get();
    if (!camera) continue;
    const DrawList& list = frame->lists[i];
    Guard("drawing a camera", [&] {
      if (camera->targetTexture) return DrawPass(*camera, list, TextureTarget(*camera, list));
      DrawOnScreen(camera, list, screen, layerFor(camera), prints.empty() ? FrameFingerprint() : prints[i]);
    });
  }
  DrawOnScreen(nullptr, frame->overlay, screen, layerFor(nullptr), prints.empty() ? FrameFingerprint() : prints.back());
  layers.resize(onScreen);
  RenderTexture::TrimTemporaries();
}

// A texture that a camera draws into holds something new whenever that pass changes, and the passes that show it must
// see so: otherwise a pass that keeps its picture, such as a window's interface, would go on showing what the texture
// held before, a figure that had not loaded yet or had not moved. The cameras that draw into textures come first, so
// the passes that show them are fingerprinted after the change is marked.
void MarkWhatChanges(const Camera& camera, const FrameFingerprint& print) {
  auto& filled = frame->filled;
  std::erase_if(filled, [](const auto& entry) { return !entry.first; });
  const RenderTexture* target = camera.targetTexture.Get();
  const auto entry = std::ranges::find_if(filled, [&](const auto& each) { return each.first.Get() == target; });
  if (entry != filled.end() && print.Settled() && entry->second == print.Value()) return;
  target->MarkChanged();
  if (entry == filled.end()) {
    filled.emplace_back(Ref<RenderTexture>(camera.targetTexture.Get()), print.Value());
  } else {
    entry->second = print.Value();
  }
}

// One for each camera, then the overlay's.
std::vector<FrameFingerprint> Fingerprints() {
  std::vector<FrameFingerprint> prints(frame->cameras.size() + 1);
  for (size_t i = 0; i < frame->cameras.size(); ++i) {
    const Camera* camera = frame->cameras[i].Get();
    prints[i].AddPass(camera, frame->lists[i]);
    if (camera && camera->targetTexture) MarkWhatChanges(*camera, prints[i]);
  }
  prints.back().AddPass(nullptr, frame->overlay);
  return prints;
}

FrameFingerprint Whole(std::span<const FrameFingerprint> prints) {
  FrameFingerprint whole;
  whole.AddScreen(Screen::Width(), Screen::Height());
  for (const FrameFingerprint& print : prints) whole.Add(print);
  return whole;
}

}  // namespace

void AttachContext() {
  GlDevice::Instance().Attach();
  Invalidate();
}
void DetachContext() {
  GlDevice::Instance().Detach();
  Invalidate();
}
void Invalidate() {
  frame->shown.reset();
  frame->layers.clear();
}

namespace {

// A new scene seldom draws what the last one drew. It starts with none of the last one's draw lists, merged meshes and
// kept pictures, and with the driver holding none of the pictures that can be made again, so that the two scenes' art
// is never held at once: only what the new scene draws is sent again. That happens as soon as a load replaces the
// scenes, before the new one's nodes wake and load their own art, and else in the first frame built after.
void ForgetTheLastScene() {
  const Ref<Scene> active = Scenes::Active();
  if (frame->scene == active) return;
  frame->scene = active;
  frame->lists.clear();
  Invalidate();
  GlDevice::Instance().ReleaseFromSource();
}
const SceneSwitchObserver switched(&ForgetTheLastScene);

}  // namespace

FrameStats BuildFrame() {
  ForgetTheLastScene();
  DrawSources::Prepare();
  frame->cameras.clear();
  for (bool toTexture : {true, false})
    for (const Ref<Camera>& camera : Camera::All())
      if (static_cast<bool>(camera->targetTexture) == toTexture) frame->cameras.push_back(camera);
  // A list is kept for the camera that draws in its place the next frame; one that no camera draws any more, such as
  // the city's while a battle is on, gives back its merged meshes and buffers.
  frame->lists.resize(frame->cameras.size());

  FrameStats stats{.cameras = static_cast<int>(frame->cameras.size())};
  for (size_t i = 0; i < frame->cameras.size(); ++i) Gather(frame->lists[i], &*frame->cameras[i], stats);
  Gather(frame->overlay, nullptr, stats);
  return frame->stats = stats;
}

FrameStats DrawFrame() {
  BuildFrame();
  GlDevice& device = GlDevice::Instance();
  if (!device.HasWindow()) return Stats();
  const std::vector<FrameFingerprint> prints = Fingerprints();
  const FrameFingerprint whole = Whole(prints);
  if (whole.Settled() && frame->shown == whole.Value()) return Stats();
  device.Require();
  DrawBuiltFrame(nullptr, prints);
  device.EndFrame();
  frame->shown = whole.Settled() ? std::optional(whole.Value()) : std::nullopt;
  frame->stats.drawn = true;
  return Stats();
}

FrameStats Stats() { return frame->stats; }

std::optional<uint64_t> Fingerprint() {
  const FrameFingerprint whole = Whole(Fingerprints());
  return whole.Settled() ? std::optional(whole.Value()) : std::nullopt;
}

Bitmap Capture(bool asOnTheWindow) {
  GlDevice& device = GlDevice::Instance();
  BuildFrame();
  device.Require();
  const Ptr<RenderTexture> screen = RenderTexture::Create(Screen::Width(), Screen::Height());
  if (asOnTheWindow) {
    DrawBuiltFrame(screen.Get(), Fingerprints());
  } else {
    DrawBuiltFrame(screen.Get());
  }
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
  camera.targetTexture->MarkChanged();
}

void Blit(const Texture* source, const RenderTexture& destination, const Material* material, int pass) {
  GlDevice::Instance().Require();
  Cover(source, {&destination}, material ? *material : *Material::For("Copy"), pass);
  destination.MarkChanged();
}

}  // namespace Rendering
}  // namespace engine

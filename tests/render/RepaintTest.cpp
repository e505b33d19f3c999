// The window is drawn again only when its picture would change, and a pass that stays the same is laid from a
// picture that it keeps.
#include <functional>

#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteRenderer.h"
#include "render/RenderTest.h"

namespace engine {
namespace {

using RepaintTest = RenderTest;

std::optional<uint64_t> Built() {
  Rendering::BuildFrame();
  return Rendering::Fingerprint();
}

TEST_F(RepaintTest, AFrameKeepsItsFingerprintUntilSomethingThatShowsChanges) {
  const Ptr<Texture> art = Texture::Create(4, 4);
  const Ptr<Sprite> painted = Sprite::Create(art);
  AddAsset(Sprite::kTypeName, "painted", painted);
  const Ref<Node> scene = Build(R"(
    <SpriteRenderer name="a" sprite="square" color="#f00"/>
    <SpriteRenderer name="b" sprite="painted" x="3"/>)");
  const Ref<Renderer> a = scene->Find("a")->Get<Renderer>();

  const std::pair<std::string_view, std::function<void()>> changes[] = {
      {"a move", [&] { scene->Find("b")->SetLocalPosition({2, 0, 0}); }},
      {"a renderer's own value", [&] { a->properties.SetColor(kTint, kGreen); }},
      {"a material's value", [&] { a->OwnMaterial()->SetFloat("_Glow", 2); }},
      {"the values every draw reads", [&] { Shader::Globals().SetFloat("_Wind", 1); }},
      {"a texture's pixels", [&] { art->SetPixel(1, 1, kBlue); }},
      {"the camera's background", [&] { camera->backgroundColor = kBlue; }},
      {"the screen's size", [&] { Screen::SetSize(120, 100); }},
      {"something hidden", [&] { scene->Find("b")->SetActive(false); }},
  };
  std::optional<uint64_t> before = Built();
  ASSERT_TRUE(before);
  EXPECT_EQ(Built(), before) << "built again as it was";
  for (const auto& [what, change] : changes) {
    change();
    const std::optional<uint64_t> after = Built();
    ASSERT_TRUE(after) << what;
    EXPECT_NE(after, before) << what;
    EXPECT_EQ(Built(), after) << what << ", then nothing";
    before = after;
  }

  // What reads the clock changes by itself.
  const Ptr<Shader> clock = Shader::Parse("#pragma name Test/Clock\nvec4 Shade() { return vec4(fract(_Time)); }");
  Build(R"(<SpriteRenderer sprite="square" shader="Test/Clock" x="-3"/>)");
  EXPECT_FALSE(Built());
}

TEST_F(RepaintTest, PassesLaidFromTheirPicturesLookAsDrawnStraight) {
  // The scene fills the screen, a block standing before a larger one, which the depth buffer alone keeps in front; a
  // second camera's interface lays translucent, added and masked-free art over it. The passes' pictures share a
  // depth buffer.
  ParseField("Everything -UI", camera->cullingMask);
  camera->backgroundColor = Color{0.2f, 0.3f, 0.4f, 1};
  const Ref<Node> scene = Build(R"(
    <Camera name="ui" orthographic="true" pos="0 0 -10" depth="1" clearFlags="Depth" cullingMask="UI"/>
    <SpriteRenderer sprite="square" scale="6" color="#f80"/>
    <MeshRenderer shape="Cube" pos="1 1 -3" color="#ff0"/>
    <MeshRenderer shape="Cube" scale="3" pos="1 1 -1" color="#808"/>
    <SpriteRenderer sprite="square" scale="3" color="#0f0/0.5" layer="UI"/>
    <SpriteRenderer sprite="square" scale="2" color="#00f/0.6" shader="UIAdditive" layer="UI" x="2"/>
    <SpriteRenderer name="veil" sprite="square" scale="2" color="#fff/0.25" layer="UI" pos="-2 -2 0"/>)");
  const Bitmap straight = Rendering::Capture();
  const auto expectAlike = [&](const Bitmap& picture, std::string_view when) {
    ASSERT_EQ(picture.pixels.size(), straight.pixels.size());
    int worst = 0;
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
      const Color32 p = picture.pixels[i], q = straight.pixels[i];
      worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
    }
    EXPECT_LE(worst, 2) << when;
  };
  expectAlike(Rendering::Capture(true), "drawing the pictures");
  expectAlike(Rendering::Capture(true), "laid from the kept pictures");
  // A pass that changes in frame after frame is drawn straight, without its picture, and takes a new one once it
  // settles.
  const Ref<Node> veil = scene->Find("veil");
  for (int frame = 1; frame <= 4; ++frame) {
    veil->SetLocalPosition({-2 + 0.25f * static_cast<float>(frame), -2, 0});
    Rendering::Capture(true);
  }
  veil->SetLocalPosition({-2, -2, 0});
  expectAlike(Rendering::Capture(true), "drawn straight once more");
  expectAlike(Rendering::Capture(true), "settled into a new picture");
  expectAlike(Rendering::Capture(true), "laid from the new picture");
  // Still the same after a change in the interface.
  scene->Find("ui")->SetActive(false);
  const Bitmap alone = Rendering::Capture();
  const Bitmap laid = Rendering::Capture(true);
  EXPECT_EQ(laid.At(50, 50), alone.At(50, 50));
  EXPECT_NE(laid.At(50, 50), straight.At(50, 50));
}

TEST_F(RepaintTest, APassThatShowsACamerasTextureShowsWhatTheCameraDrewLast) {
  // A stage out of the main camera's sight, drawn by a camera of its own into a texture that the main camera shows;
  // the figure comes, moves and goes after the main camera's pass has settled into a kept picture.
  const Ptr<RenderTexture> picture = RenderTexture::Create(40, 40, 24);
  AddAsset(Sprite::kTypeName, "stagePicture", Sprite::Create(picture));
  ParseField("Everything -RenderTexture", camera->cullingMask);
  const Ref<Node> scene = Build(R"(
    <Camera name="stage" orthographic="true" pos="100 0 -10" cullingMask="RenderTexture" clearFlags="Color"
            backgroundColor="#000"/>
    <SpriteRenderer sprite="stagePicture" scale="10"/>
    <SpriteRenderer name="figure" sprite="square" color="#f00" pos="100 0 0" layer="RenderTexture"/>)");
  scene->Find("stage")->Get<Camera>()->targetTexture = picture;
  const Ref<Node> figure = scene->Find("figure");
  figure->SetActive(false);
  const std::pair<std::string_view, std::function<void()>> changes[] = {
      {"the figure comes", [&] { figure->SetActive(true); }},
      {"the figure moves", [&] { figure->SetLocalPosition({101, 0, 0}); }},
      {"the figure goes", [&] { figure->SetActive(false); }},
  };
  for (const auto& [what, change] : changes) {
    for (int frame = 0; frame < 4; ++frame) Rendering::Capture(true);
    change();
    const Bitmap laid = Rendering::Capture(true);
    const Bitmap laidAgain = Rendering::Capture(true);
    const Bitmap straight = Rendering::Capture();
    for (const Vec2Int& pixel : {Vec2Int{50, 50}, Vec2Int{40, 50}, Vec2Int{60, 50}}) {
      EXPECT_EQ(laid.At(pixel.x, pixel.y), straight.At(pixel.x, pixel.y)) << what << " at " << pixel.x;
      EXPECT_EQ(laidAgain.At(pixel.x, pixel.y), straight.At(pixel.x, pixel.y)) << what << ", then kept";
    }
  }
}

}  // namespace
}  // namespace engine

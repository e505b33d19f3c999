/*
 * Checks how a camera turns world points into pixels and back, which camera counts as the main
 * one, and how several share a frame. The tests adjust the fixture's camera and add others from
 * markup. ColorAt draws the scene anew before it reads a colour, so the statistics read after it
 * belong to that picture.
 */
#include "render/RenderTest.h"

namespace engine {
namespace {

using CameraTest = RenderTest;

TEST_F(CameraTest, ProjectsBothWaysAndAgreesWithItsMatricesAndRays) {
  Screen::SetSize(1280, 720);
  // A point 5 above the middle lands on the top edge, 720; the third number is its distance along
  // the view, 12.
  EXPECT_THAT(camera->WorldToScreenPoint({0, 5, 2}), IsAbout(Vec3(640, 720, 12)));
  camera->node->SetEuler({35, -20, 5});
  camera->node->SetLocalScale(3);
  const Vec3 world(-2, -4, 1);
  for (bool orthographic : {true, false}) {
    camera->orthographic = orthographic;
    const Vec3 screen = camera->WorldToScreenPoint(world);
    EXPECT_THAT(camera->ScreenToWorldPoint(screen), IsAbout(world));
    // Dividing by w takes clip space to -1..1, which is then moved to 0..1 and scaled to pixels.
    // The z is screen's own, so this compares x and y alone.
    const Vec4 clip = camera->ProjectionMatrix() * camera->ViewMatrix() * Vec4(world, 1);
    EXPECT_THAT(Vec3((Vec2(clip) / clip.w + 1.f) / 2.f * Screen::Size(), screen.z), IsAbout(screen));
    const Ray ray = camera->ScreenPointToRay(screen);
    EXPECT_THAT(ray.At(glm::distance(ray.origin, world)), IsAbout(world));
  }
}

TEST_F(CameraTest, MainIsTheRunningTaggedOne) {
  Build(R"(<Camera depth="-1"/>)");
  EXPECT_EQ(Camera::Main(), camera);
  // The camera from the markup still runs, but it lacks the tag and does not step in.
  camera->SetEnabled(false);
  EXPECT_FALSE(Camera::Main());
}

TEST_F(CameraTest, CamerasStackByDepthAndSeeOnlyTheirLayers) {
  ParseField("Everything -UI", camera->cullingMask);
  Build(R"(
    <Camera name="ui" orthographic="true" pos="0 0 -10" depth="1" clearFlags="Depth" cullingMask="UI"/>
    <SpriteRenderer name="ground" sprite="square" scale="8" color="#f00" sortingOrder="9"/>
    <SpriteRenderer name="badge" sprite="square" layer="UI" color="#0f0"/>)");
  // Camera depth outranks sortingOrder 9, and clearing only depth keeps the red ground round the
  // badge.
  EXPECT_THAT(ColorAt(0, 0), IsAbout(kGreen));
  EXPECT_THAT(ColorAt(3, 3), IsAbout(kRed));
  EXPECT_EQ(Rendering::Stats().draws, 2);
  camera->depth = 2;
  EXPECT_THAT(ColorAt(0, 0), IsAbout(kRed));
}

TEST_F(CameraTest, AStageIsDrawnIntoItsTextureBeforeTheScreenShowsIt) {
  ParseField("Default", camera->cullingMask);
  camera->backgroundColor = kBlue;
  // Depth 7 would put the stage after the main camera; its target texture makes it go first. The
  // cube fills the upper half of its view, so row 16 of 64 stays clear.
  const Ref<Node> scene = Build(R"(
    <Camera name="stage" layer="RenderTexture" orthographic="true" orthographicSize="1" pos="0 0 -5" depth="7"
            cullingMask="RenderTexture" backgroundColor="#0000">
      <MeshRenderer shape="Cube" shader="Unlit" color="#f00" pos="0 0.5 5"/>
    </Camera>)");
  const Ptr<RenderTexture> texture = RenderTexture::Create(64, 64);
  scene->Find("stage")->Get<Camera>()->targetTexture = texture;
  const Ptr<Sprite> shown = Sprite::Create(texture);
  shown->pixelsPerUnit = 8;
  AddAsset(Sprite::kTypeName, "stage", shown);
  Build(R"(<SpriteRenderer sprite="stage"/>)");
  EXPECT_THAT(ColorAt(0, 2), IsAbout(kRed));
  EXPECT_THAT(ColorAt(0, -2), IsAbout(kBlue));
  EXPECT_THAT(texture->ReadPixels().At(32, 16), IsAbout(kClear));
}

}  // namespace
}  // namespace engine

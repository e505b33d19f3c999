/*
 * Builds small scenes from XML and checks what is drawn in three ways: by the geometry of an
 * image's mesh, by the canvas's counts of batches and rebuilds, and by the colours of pixels in a
 * captured picture. Show runs a frame itself, so a mesh or a count can be read straight after it.
 * Later changes to sprites, scale or screen size are followed by a further Frame before the result
 * is read. The positions expected in pixels rest on the overlay canvas having one unit to a pixel
 * at the usual screen size.
 */
#include "canvas/CanvasFixture.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/render/Camera.h"
#include "engine/render/Rendering.h"
#include "engine/render/Screen.h"

namespace test {
namespace {

using DrawingTest = CanvasFixture;

/// The area that the mesh covers, and its centre of mass.
std::pair<float, Vec2> Coverage(const GraphicMesh& mesh) {
  float total = 0;
  Vec2 moment(0);
  for (size_t i = 0; i < mesh.indices.size(); i += 3) {
    const auto corner = [&](size_t n) { return mesh.vertices[mesh.indices[i + n]].position; };
    // Half the length of the cross product is the triangle's area whichever way it winds.
    // Overlapping triangles count twice, so a mesh that covers a spot more than once comes out too
    // large.
    const float area = glm::length(glm::cross(corner(1) - corner(0), corner(2) - corner(0))) / 2;
    total += area;
    moment += Vec2(corner(0) + corner(1) + corner(2)) * area / 3.f;
  }
  // An empty mesh has no area to divide by, so its centre is given as zero, which the case with a
  // radial fill of 0 relies on.
  return {total, total > 0 ? moment / total : moment};
}

TEST_F(DrawingTest, ImageKindsCoverWhatTheyShould) {
  // The image is 100 by 100 around the origin, so its edges lie at -50 and 50. Keeping its shape,
  // the 40 x 20 icon becomes 100 x 50, or 5000. A panel without its centre loses 80 x 80, leaving
  // 3600. A fill of 0.3 is a strip 30 wide from the left, centred at -50 + 15 = -35. Half of a
  // radial90 fill is the triangle above the diagonal, whose centre is a third of 50 away on both
  // axes.
  const struct {
    std::string attributes;
    float area;
    Vec2 centre;
  } cases[] = {
      {"sprite='icon' preserveAspect='true'", 5000, {0, 0}},
      {"sprite='icon' cover='true'", 10000, {0, 0}},
      {"sprite='panel' fillCenter='false'", 3600, {0, 0}},
      {"sprite='panel' borderScale='9'", 10000, {0, 0}},
      {"sprite='icon' kind='tiled'", 10000, {0, 0}},
      {"sprite='panel' fillAmount='0.3'", 3000, {-35, 0}},
      {"fillMethod='vertical' fillOrigin='top' fillAmount='0.5'", 5000, {0, 25}},
      {"fillMethod='radial360' fillAmount='0.25'", 2500, {25, 25}},
      {"fillMethod='radial360' fillOrigin='right' clockwise='false' fillAmount='0.5'", 5000, {0, 25}},
      {"fillMethod='radial180' fillAmount='0.5'", 5000, {-25, 0}},
      {"fillMethod='radial90' fillAmount='0.5'", 5000, {-16.67f, 16.67f}},
      {"fillMethod='radial360' fillAmount='0'", 0, {0, 0}},
  };
  for (const auto& [attributes, area, centre] : cases) {
    SCOPED_TRACE(attributes);
    const Ref<Canvas> canvas = Show("<Image size='100' " + attributes + "/>");
    const auto [actualArea, actualCentre] = Coverage(At<Image>("Image")->CurrentMesh());
    EXPECT_NEAR(actualArea, area, 1);
    EXPECT_LT(glm::distance(actualCentre, centre), .1f);
    // Gone before the next case, so that the path "Image" finds the new image and not this one.
    canvas->node->DestroyNow();
  }
}

// A backdrop keeps its shape on any screen: a landscape picture in a square shows its middle half.
TEST_F(DrawingTest, ACoveringImageCutsItsSpriteAtTheEdges) {
  Show("<Image name='fitted' size='100' sprite='icon'/><Image name='covering' size='100' sprite='icon' cover='true'/>");
  const auto spanOf = [&](std::string_view name) {
    float low = INFINITY, high = -INFINITY;
    for (const auto& vertex : At<Image>(name)->CurrentMesh().vertices) {
      low = std::min(low, vertex.uv.x);
      high = std::max(high, vertex.uv.x);
    }
    return high - low;
  };
  // To cover 100 x 100 the icon grows to 200 x 100, and half its width is cut off. The two spans
  // are compared with each other because the icon is a part of its atlas and does not run from 0
  // to 1.
  EXPECT_NEAR(spanOf("covering"), spanOf("fitted") / 2, 1e-4f);
}

TEST_F(DrawingTest, BatchesByTextureUnlessThatWouldChangeThePicture) {
  const Ref<Canvas> canvas = Show(R"(<Column>
    <Image name="row{i}" repeat="10" sprite="panel" size="100 40"><Image sprite="other"/></Image>
  </Column>)");
  // The rows alternate between two textures but do not overlap, so the panels can be drawn
  // together and the small images after them.
  EXPECT_EQ(canvas->BatchCount(), 2);
  // The icon shares the panels' atlas but lies over row3's small image. Drawn with the panels it
  // would end up beneath that image, so it needs a third batch.
  Node::Create("over", Find("row3"))->Add<Image>()->SetSprite(FindAsset<Sprite>("icon"));
  Frame();
  EXPECT_EQ(canvas->BatchCount(), 3);
}

TEST_F(DrawingTest, OnlyWhatChangedIsRebuilt) {
  // The column is a canvas of its own, which keeps the moving image apart from the twenty buttons.
  Show(R"(<Column component="Canvas" overrideSorting="true"><Image name="moving" sprite="icon"/></Column>
          <ScrollRect size="200"><Column><Button name="b{i}" repeat="20" sprite="panel"/></Column></ScrollRect>)");
  MoveTo("b1");
  // The counters are totals for all canvases, so they are compared with this earlier reading. The
  // pointer is already over a button by then.
  const Canvas::Counters before = Canvas::Work();
  Frame(10);
  EXPECT_EQ(Canvas::Work().rebuilds, before.rebuilds);

  Find("moving")->SetLocalScale(2);
  Frame();
  // One canvas is put together again. Scaling the node alters neither the image's own mesh nor any
  // layout.
  EXPECT_EQ(Canvas::Work().rebuilds, before.rebuilds + 1);
  EXPECT_EQ(Canvas::Work().meshes, before.meshes);
  EXPECT_EQ(Canvas::Work().layouts, before.layouts);
}

TEST_F(DrawingTest, FollowsASpriteThatComesLateAndGoesAway) {
  const Ref<Canvas> canvas = Show("<Image sprite='late'/>");
  EXPECT_EQ(canvas->BatchCount(), 0);
  const Ptr<Texture> texture = Texture::Create(8, 4);
  AddAsset("Sprite", "late", Sprite::Create(texture));
  Frame(10);
  EXPECT_EQ(canvas->BatchCount(), 1);
  // With no size given, the image takes its sprite's 8 x 4 pixels once the sprite arrives.
  EXPECT_EQ(Find("Image")->Size(), Vec2(8, 4));

  FindAsset<Sprite>("late")->MarkDestroyed();
  texture->MarkDestroyed();
  Frame();
  EXPECT_EQ(canvas->BatchCount(), 0);
}

TEST_F(DrawingTest, ScalesToTheScreenAsAnOverlayAndThroughACamera) {
  const Ref<Canvas> canvas = Show("<Button name='corner' anchor='top-right' size='100 50'/>");
  const Ref<Camera> camera = InstantiateXml("<Camera pos='5 6 -7' rotation='20 30 0'/>")->Get<Camera>();
  Screen::SetSize(2560, 1600);
  for (const CanvasMode mode : {CanvasMode::Overlay, CanvasMode::Camera}) {
    canvas->SetCamera(camera);
    canvas->SetMode(mode);
    Frame();
    EXPECT_EQ(canvas->node->Size(), Vec2(1280, 800));
    // At 2560 x 1600 a unit is two pixels, so the 100 x 50 button is 200 x 100 in the corner, with
    // its centre 100 and 50 pixels in from the edges. The camera is moved and turned, yet the
    // canvas must land on the same pixels.
    EXPECT_LT(glm::distance(CenterOf("corner"), Vec2(2460, 1550)), .5f);
    EXPECT_EQ(WhyNotTappable("corner"), "");
  }
  // A match of 1 scales by height, so the canvas is 720 units high instead of 1280 wide.
  canvas->node->Add<CanvasScaler>()->SetMatch(1);
  Frame();
  EXPECT_NEAR(canvas->node->Size().y, 720, .01f);
  // The screen size outlives the test, so it is put back for those that follow.
  Screen::SetSize(1280, 720);
}

TEST_F(DrawingTest, MasksGroupsAndSortingOrdersShowInThePicture) {
  Show(R"(<Image name="back" anchor="stretch" color="#000"/>
    <Mask name="clip" anchor="bottom-left" size="100"><Image size="400" color="#f00"/></Mask>
    <Image name="wedge" component="Mask" shaped="true" showGraphic="false" anchor="bottom-left" x="200" size="100"
           fillMethod="radial360" fillAmount="0.25"><Image size="400" color="#0f0"/></Image>
    <Node name="faded" anchor="bottom-left" x="400" size="100" alpha="0.5">
      <Image component="Canvas" overrideSorting="true" sortingOrder="1" anchor="stretch"/>
    </Node>
    <Image name="later" anchor="bottom-left" x="400" size="100" color="#000"/>)");
  const Bitmap picture = Rendering::Capture();
  const auto at = [&](int x, int y) { return picture.At(x, y); };
  EXPECT_EQ(at(90, 90).r, 255);
  EXPECT_EQ(at(110, 90).r, 0);
  // The wedge spans x 200 to 300, and its quarter fill keeps the upper right part. Green therefore
  // shows at 275 but not at 225, although the child is 400 wide.
  EXPECT_EQ(at(275, 75), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(at(225, 75).g, 0);
  // The white image is on a canvas sorted above "later", so half of it over black gives about 128.
  // The group's alpha thus reaches into a nested canvas.
  EXPECT_NEAR(at(450, 50).b, 128, 2);

  At<CanvasGroup>("faded")->SetAlpha(1);
  EXPECT_EQ(Rendering::Capture().At(450, 50).b, 255);
}

TEST_F(DrawingTest, RenderersSortBetweenCanvasesThatShareACamera) {
  // An orthographic size of 3.6 shows 7.2 units over 720 pixels, or 100 pixels to a unit. The cube
  // at x -4 is therefore centred at 640 - 400 = 240.
  InstantiateXml(R"(<Node>
    <Camera name="eye" orthographic="true" orthographicSize="3.6" pos="0 0 -10" backgroundColor="#000"/>
    <Canvas name="below" mode="camera" camera="eye"><Image anchor="stretch" color="#f00"/></Canvas>
    <SpriteRenderer sprite="icon" color="#0f0" scale="10 10 1" sortingOrder="5"/>
    <MeshRenderer shape="Cube" shader="Unlit" color="#ff0" x="-4" sortingOrder="5"/>
    <Canvas name="above" mode="camera" camera="eye" sortingOrder="10"><Image size="100" color="#00f"/></Canvas>
  </Node>)");
  Frame();
  const Bitmap picture = Rendering::Capture();
  EXPECT_EQ(picture.At(640, 360), (Color32{0, 0, 255, 255}));    // the upper canvas
  EXPECT_EQ(picture.At(790, 360), (Color32{0, 255, 0, 255}));    // the sprite, 400 x 200 pixels
  EXPECT_EQ(picture.At(240, 360), (Color32{255, 255, 0, 255}));  // the cube
  EXPECT_EQ(picture.At(100, 100), (Color32{255, 0, 0, 255}));    // the lower canvas
}

}  // namespace
}  // namespace test

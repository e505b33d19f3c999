#include <map>

#include "engine/render/SpriteRenderer.h"
#include "engine/render/gl/GlDevice.h"
#include "engine/scene/Scene.h"
#include "render/RenderTest.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::Pair;
using TextureTest = RenderTest;

TEST_F(TextureTest, PngKeepsItsPixelsAndRowOrderAndOtherBytesAreRefused) {
  Bitmap art(3, 2);
  art.At(2, 0) = {200, 100, 50, 128};
  EXPECT_EQ(Bitmap::Decode(art.EncodePng()).pixels, art.pixels);
  EXPECT_THAT(ToColor32(Texture::FromEncoded(art.EncodePng())->GetPixel(2, 0)), IsAbout(ToColor(art.At(2, 0))));
  EXPECT_THROW(Texture::FromEncoded({1, 2, 3}), FormatError);
  EXPECT_THROW(Texture::Create(2, 2)->SetPixel(2, 0, kRed), IndexError);
}

TEST_F(TextureTest, PixelsAreFetchedOnlyWhenDrawnAndDamageIsReportedOnce) {
  int fetches = 0;
  Build("<SpriteRenderer/>")->GetInChildren<SpriteRenderer>()->sprite = Sprite::Create(Texture::FromSource(64, 64, [&] {
    ++fetches;
    return std::vector<uint8_t>(5);
  }));
  EXPECT_EQ(Rendering::DrawFrame().draws, 1);
  EXPECT_EQ(fetches, 0);
  ExpectError("damaged");
  Rendering::Capture();
  Rendering::Capture();
  EXPECT_EQ(fetches, 1);
}

// Where a picture is drawn is read from its texels once, and the pixels decoded for that are let go at once: a measured
// picture keeps no copy beside the driver's. Every other block of it at the same threshold, as the pictures of an atlas
// are measured one after another, is answered without decoding it again. An edit is measured afresh.
TEST_F(TextureTest, APictureIsMeasuredOnceAndKeepsNoPixelsForIt) {
  int fetches = 0;
  // 4 x 2, drawn at texel (1, 0) in full and at (2, 1) in part.
  const auto texture = Texture::FromSource(4, 2, [&] {
    ++fetches;
    std::vector<uint8_t> pixels(32, 0);
    pixels[1 * 4 + 3] = 255;
    pixels[(4 + 2) * 4 + 3] = 200;
    return pixels;
  });
  const struct {
    Rect block;
    float alpha;
    std::optional<Rect> opaque;
    int fetches;
  } cases[] = {
      {{0, 0, 4, 2}, .5f, Rect{1, 0, 2, 2}, 1},   {{0, 0, 4, 2}, .5f, Rect{1, 0, 2, 2}, 1},  // known
      {{0, 0, 2, 2}, .5f, Rect{1, 0, 1, 1}, 1},   {{2, 0, 2, 2}, .5f, Rect{2, 1, 1, 1}, 1},  // another block
      {{0, 0, 4, 2}, .9f, Rect{1, 0, 1, 1}, 2},   {{2, 0, 2, 2}, .9f, std::nullopt, 2},      // another threshold
      {{-1, -1, 9, 9}, .5f, Rect{1, 0, 2, 2}, 2},  // what lies outside the texture is no texel
  };
  for (const auto& c : cases) {
    EXPECT_EQ(texture->OpaqueBlock(c.block, c.alpha), c.opaque) << c.block.x << " " << c.block.width << " " << c.alpha;
    EXPECT_EQ(fetches, c.fetches) << c.block.x << " " << c.block.width << " " << c.alpha;
  }
  EXPECT_EQ(texture->GetPixel(1, 0).a, 1);
  EXPECT_EQ(fetches, 3) << "the pixels decoded for a measure were kept";
  texture->SetPixel(3, 1, kWhite);
  EXPECT_EQ(texture->OpaqueBlock({0, 0, 4, 2}, .5f), (Rect{1, 0, 3, 2}));
  EXPECT_EQ(texture->OpaqueBlock({2, 0, 2, 2}, .5f), (Rect{2, 1, 2, 1}));
  EXPECT_EQ(fetches, 3) << "an edited texture keeps its pixels, as they are all there is of it";
}

// A software rasteriser keeps the driver's copy of every picture in main memory.
TEST_F(TextureTest, APictureThatFramesStopDrawingIsSentAgainFromItsSourceWhenNextDrawn) {
  int fetches = 0;
  const Ref<Node> scene = Build(R"(<SpriteRenderer scale="200"/>)");
  scene->GetInChildren<SpriteRenderer>()->sprite = Sprite::Create(Texture::FromSource(2, 2, [&] {
    ++fetches;
    return std::vector<uint8_t>(16, 255);
  }));
  GlDevice& device = GlDevice::Instance();
  const auto frames = [&](int count) {
    for (int frame = 0; frame < count; ++frame) device.EndFrame();
  };
  for (int drawn = 0; drawn < 3; ++drawn) {
    EXPECT_THAT(ColorAt(0, 0), IsAbout(kWhite));
    frames(120);
  }
  EXPECT_EQ(fetches, 1) << "drawn often enough to keep";

  scene->SetActive(false);
  frames(200);
  scene->SetActive(true);
  EXPECT_THAT(ColorAt(0, 0), IsAbout(kWhite));
  EXPECT_EQ(fetches, 2);
}

// The driver holds the art of one scene at a time: the first frame of the next one sends again only what it draws.
TEST_F(TextureTest, ASceneChangeLeavesTheDriverNoPictureOfTheSceneLeft) {
  for (const char* name : {"City", "Battle"}) AddAsset("Scene", name, DecodeAsset("Scene", {name, name, "<Scene/>"}));
  camera->node->MakePersistent();
  std::map<std::string, int> fetches;
  const auto picture = [&](const std::string& name) {
    return Texture::FromSource(2, 2, [&fetches, name] {
      ++fetches[name];
      return std::vector<uint8_t>(16, 255);
    });
  };
  const auto show = [](const Ptr<Texture>& texture, float x) {
    const Ref<Node> node = Build(fmt::format(R"(<SpriteRenderer scale="100" pos="{} 0 0"/>)", x));
    node->GetInChildren<SpriteRenderer>()->sprite = Sprite::Create(texture);
    return node;
  };
  const Ptr<Texture> city = picture("city"), battle = picture("battle"), banner = picture("banner");

  Scenes::Load("City");
  show(city, -3);
  show(banner, 3)->MakePersistent();  // drawn in every scene
  Rendering::Capture();
  Rendering::Capture();
  EXPECT_THAT(fetches, ElementsAre(Pair("banner", 1), Pair("city", 1))) << "one scene keeps what it draws";

  Scenes::Load("Battle");
  Frame();
  show(battle, 0);
  EXPECT_THAT(ColorAt(0, 0), IsAbout(kWhite));
  EXPECT_THAT(fetches, ElementsAre(Pair("banner", 2), Pair("battle", 1), Pair("city", 1)));
  show(city, -3);
  Rendering::Capture();
  Rendering::Capture();
  EXPECT_THAT(fetches, ElementsAre(Pair("banner", 2), Pair("battle", 1), Pair("city", 2)))
      << "the city's picture was given back when the battle came";
}

TEST_F(TextureTest, EditsShowAfterItWasDrawn) {
  for (TextureFormat format : {TextureFormat::Rgba32, TextureFormat::Alpha8}) {
    const Ptr<Texture> texture = Texture::Create(3, 3, format);
    texture->filter = FilterMode::Point;
    const Ref<Node> scene = Build(R"(<SpriteRenderer scale="200" color="#f00"/>)");
    scene->GetInChildren<SpriteRenderer>()->sprite = Sprite::Create(texture);
    EXPECT_THAT(ColorAt(2, 2), IsAbout(kBlack));
    texture->SetPixel(2, 2, kWhite);
    EXPECT_THAT(ColorAt(2, 2), IsAbout(kRed));
    EXPECT_THAT(ColorAt(2, -2), IsAbout(kBlack));
    scene->DestroyNow();
  }
}

TEST_F(TextureTest, ShrunkArtHasNeitherDarkFringesNorSparkle) {
  Bitmap stripes(64, 64, {0, 0, 0, 0});
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; x += 4) stripes.At(x, y) = Color32{};
  AddSprite("stripes", stripes, 70);
  Build(R"(<SpriteRenderer sprite="stripes"/>)");
  camera->backgroundColor = kRed;
  for (float x : {-0.2f, -0.1f, 0.f, 0.1f}) EXPECT_THAT(ColorAt(x, 0), IsAbout(Color{1, 0.25f, 0.25f, 1}));
}

}  // namespace
}  // namespace engine

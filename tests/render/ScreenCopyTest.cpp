/*
 * Checks that the screen copy is taken after solid things are drawn and before translucent ones,
 * and that it is offered to shaders through the globals only while its component is enabled. The
 * screen and the copy are read at the same spot, so the difference between them is the translucent
 * sprite.
 */
#include "engine/render/MeshRenderer.h"
#include "engine/render/ScreenCopy.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "render/RenderTest.h"

namespace engine {
namespace {

using ScreenCopyTest = RenderTest;

// What a texture holds at its middle, read through a copy in bytes.
Color32 MiddleOf(const RenderTexture& texture) {
  const Ptr<RenderTexture> bytes = RenderTexture::Create(texture.Width(), texture.Height(), 0);
  Rendering::Blit(&texture, *bytes);
  return bytes->ReadPixels().At(texture.Width() / 2, texture.Height() / 2);
}

TEST_F(ScreenCopyTest, TheCopyHoldsWhatIsSolidAndNotWhatIsTranslucent) {
  Build(R"(<MeshRenderer shape="Quad" scale="20 20 1" pos="0 0 1" shader="Unlit" color="red"/>
           <SpriteRenderer sprite="square" scale="4 4 1" color="lime/0.8" sortingOrder="5"/>)");
  const Ref<ScreenCopy> copy = camera->node->Add<ScreenCopy>();
  EXPECT_TRUE(Shader::Globals().IsKeywordEnabled(kDistortionEnable));
  Frame();
  const Color32 seen = ColorAt(0, 0);
  // At an opacity of 0.8 the lime gives about 204 of green over the red quad.
  EXPECT_GT(seen.g, 150) << "the sprite is drawn over the copy's moment";
  ASSERT_TRUE(copy->Texture());
  EXPECT_EQ(copy->Texture()->Size(), Vec2(50, 50));
  EXPECT_EQ(Shader::Globals().GetTexture(kScreenCopyTexture).Get(), copy->Texture().Get());
  EXPECT_THAT(MiddleOf(*copy->Texture()), IsAbout(kRed));

  // The globals are shared by all shaders, so disabling has to take back both the keyword and the
  // texture.
  copy->SetEnabled(false);
  EXPECT_FALSE(Shader::Globals().IsKeywordEnabled(kDistortionEnable));
  EXPECT_FALSE(Shader::Globals().GetTexture(kScreenCopyTexture));
}

}  // namespace
}  // namespace engine

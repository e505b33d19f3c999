/*
 * Draws small sprites with chosen shaders and materials and reads single pixels back, so that a
 * colour on screen proves which value won, how it was blended or how far light spread. Within a
 * test the steps build on each other: a value stays in force until a higher-ranking source covers
 * it or it is removed.
 */
#include <fstream>

#include "engine/render/Bloom.h"
#include "engine/render/SpriteRenderer.h"
#include "render/RenderTest.h"

namespace engine {
namespace {

using MaterialTest = RenderTest;
using testing::HasSubstr;
using testing::ThrowsMessage;

// _Shift has no initial value and reads as zero, so the square stays at the origin until its
// renderer's block moves it.
constexpr std::string_view kPaint = R"(#pragma name Test/Paint
uniform vec4 _Paint = vec4(1.0, 1.0, 0.0, 1.0);
uniform float _Shift;
#pragma vertex
void Displace(inout vec3 position, inout vec3 normal) { position.x += _Shift; }
#pragma fragment
vec4 Shade() { return _Paint; }
)";

TEST_F(MaterialTest, AValueComesFromTheBlockThenTheMaterialThenTheGlobalsThenTheShader) {
  const Ptr<Shader> shader = Shader::Parse(kPaint);
  const auto renderer = Build(R"(<SpriteRenderer sprite="square" shader="Test/Paint"/>)")->GetInChildren<Renderer>();
  EXPECT_THAT(ColorAt(0, 0), IsAbout(Color{1, 1, 0, 1}));
  Shader::Globals().SetColor("_Paint", kRed);
  EXPECT_THAT(ColorAt(0, 0), IsAbout(kRed));
  renderer->OwnMaterial()->SetColor("_Paint", kGreen);
  EXPECT_THAT(ColorAt(0, 0), IsAbout(kGreen));
  renderer->properties.SetColor("_Paint", kBlue);
  renderer->properties.SetFloat("_Shift", 3);
  EXPECT_THAT(ColorAt(3, 0), IsAbout(kBlue));

  renderer->properties.Clear();
  // With the block empty and the material marked destroyed, the red still held by the globals
  // shows again, not the shader's own yellow.
  renderer->OwnMaterial()->MarkDestroyed();
  EXPECT_THAT(ColorAt(0, 0), IsAbout(kRed));
}

TEST_F(MaterialTest, MaterialsAreReadFromContent) {
  camera->backgroundColor = kBlue;
  AddAsset(Material::kTypeName, "glow",
           Material::Parse(R"(<Material shader="Sprite" blend="Add" _Color="#f00/0.5"/>)"));
  Build(R"(<SpriteRenderer sprite="square" material="glow"/>)");
  // Half of the red is added to the blue background: (1, 0, 0) * 0.5 + (0, 0, 1) = (0.5, 0, 1).
  EXPECT_THAT(ColorAt(0, 0), IsAbout(Color{0.5f, 0, 1, 1}));
  EXPECT_THAT([] { Material::Parse(R"(<Material _Oops="1"/>)", "m.xml"); },
              ThrowsMessage<FormatError>(HasSubstr("m.xml:1")));
}

TEST_F(MaterialTest, AWrongShaderNamesItsLineOnceAndSparesTheRestOfTheFrame) {
  EXPECT_THAT([] { Shader::Parse("#pragma name A\n#pragma blend soft", "a.shader"); },
              ThrowsMessage<FormatError>(HasSubstr("a.shader:2")));
  const Ptr<Shader> broken = Shader::Parse("#pragma name Broken\n\nvec4 Shade() { return oops; }");
  Build(R"(<SpriteRenderer name="a" sprite="square" shader="Broken"/><SpriteRenderer sprite="square" x="3"/>)");
  ExpectError("\"Broken\" does not compile");
  EXPECT_THAT(ColorAt(0, 0), IsAbout(kBlack));
  EXPECT_THAT(ColorAt(3, 0), IsAbout(kWhite));
  // Both captures above drew with the broken shader, yet its error, on the third line of the
  // source, is logged once.
  EXPECT_EQ(Logged(":3("), 1);
}

TEST_F(MaterialTest, TheInterfaceEffectGreysTintsBrightensAndCuts) {
  std::ifstream file(test::SourceDir() / "content/ui/CommonRes/UISpecialEffect.shader");
  const Ptr<Material> effect = Material::Create(Shader::Parse(std::string(std::istreambuf_iterator<char>(file), {})));
  Build(R"(<SpriteRenderer sprite="square" color="#f00"/>)")->GetInChildren<Renderer>()->material = effect;
  EXPECT_EQ(effect->GetFloat("_ImageSaturation"), 1);
  EXPECT_THAT(ColorAt(0, 0), IsAbout(kRed));
  effect->SetFloat("_ImageSaturation", 0);
  EXPECT_THAT(ColorAt(0, 0), IsAbout(Color{0.3f, 0.3f, 0.3f, 1}));
  effect->SetColor(kTint, kGreen);
  effect->SetFloat("_ImageLight", 2);
  // Grey comes before tint and light: 0.3 * green * 2 = 0.6. Tinting the red first would leave
  // nothing to brighten.
  EXPECT_THAT(ColorAt(0, 0), IsAbout(Color{0, 0.6f, 0, 1}));
  effect->SetTexture("_MultiplyTex", Texture::Transparent());
  EXPECT_THAT(ColorAt(0, 0), IsAbout(kBlack));
}

TEST_F(MaterialTest, BloomSpreadsOnlyWhatIsBright) {
  Build(R"(<SpriteRenderer name="a" sprite="square" x="-3" scale="1.6"/>
           <SpriteRenderer sprite="square" x="3" scale="1.6" color="#888"/>)");
  const Ptr<BloomEffectProfile> profile = New<BloomEffectProfile>();
  profile->InterNum = 2;
  camera->node->Add<Bloom>()->Profile = profile;
  // A square scaled to 1.6 ends 0.8 from its middle, so probes at y = 1 read only light that has
  // spread.
  EXPECT_GT(ColorAt(-3, 1).r, 30);
  EXPECT_GT(ColorAt(-2, 1).r, 10);
  EXPECT_THAT(ColorAt(3, 1), IsAbout(kBlack));
  profile->Style = BloomStyle::Star;
  EXPECT_GT(ColorAt(-3, 1.3f).r, 20);
  EXPECT_THAT(ColorAt(-1.7f, 1.3f), IsAbout(kBlack));
}

}  // namespace
}  // namespace engine

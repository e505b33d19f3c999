/*
 * Tests showing a 3D model inside a window. A camera on a separate stage draws the model into a
 * texture, and RenderTextureTool puts that texture on the window's RawImage, swaps models under
 * its Root and turns them by drag. The fixture joins the two templates by hand, since neither can
 * name nodes of the other. The last test covers CharacterContainer, which puts its model straight
 * into the scene without camera or texture.
 */
#include "engine/canvas/Image.h"
#include "engine/render/Camera.h"
#include "engine/scene/Template.h"
#include "support/journey/ClientTest.h"
#include "ui/framework/UIManager.h"
#include "ui/widgets/ModelContainers.h"

namespace game {
namespace {

// The stage stands in the world, far from the canvas; the window shows its picture.
constexpr std::string_view kStage = R"(
  <Node name="Stage" pos="0 -500 0">
    <Camera name="stageCamera" pos="0 1.3 -5.6" fieldOfView="34" cullingMask="RenderTexture" clearFlags="Color"
            backgroundColor="#00000000"/>
    <Light rotation="40 -30 0"/>
    <Node name="modelRoot" rotation="0 180 0"/>
  </Node>)";

constexpr std::string_view kWindow = R"(
  <Dialog name="Hall" title="Hall of Heroes" onClose="" width="720">
    <Row gap="16">
      <Node name="tool" component="RenderTextureTool" size="360 360" DragX="true" fullScreen="false">
        <RawImage name="picture" anchor="stretch"/>
      </Node>
      <Column grow="1" gap="8"><Text style="heading" text="Edgar the Bold"/><Text style="note" text="Drag him to turn him."/></Column>
    </Row>
  </Dialog>)";

class RenderTextureJourney : public test::ClientTest {
 protected:
  RenderTextureJourney() {
    const Ref<Node> stage = InstantiateXml(kStage);
    InstantiateXml(kWindow, UIManager::Instance().root);
    tool = Find("Hall/tool")->Get<RenderTextureTool>();
    tool->RenderCamera = stage->FindDeep("stageCamera")->Get<Camera>();
    tool->Root = stage->FindDeep("modelRoot");
    // The tool was already active when the template was built, before it had a camera, so it has
    // to go off and on again to set up its texture.
    tool->SetActive(false);
    tool->SetActive(true);  // takes its texture now that it has a camera
  }

  Ref<RenderTextureTool> tool;
};

TEST_F(RenderTextureJourney, DrawsTheModelInTheWindowAndTurnsItByDrag) {
  const Ref<Node> model = tool->SetModel("A001");
  ASSERT_TRUE(model);
  // The stage camera draws only what its RenderTexture mask lets through, so a model left on its
  // own layer would be missing from the picture.
  EXPECT_EQ(model->Layer(), 8);
  EXPECT_TRUE(tool->RImag->GetTexture());
  Picture("TestRenderTextureTool");

  const Quat before = model->LocalRotation();
  Drag("Hall/tool", {100, 0});
  EXPECT_NE(model->LocalRotation(), before);
  // An empty result does not always mean failure: asking for the model already shown returns
  // nothing and leaves it in place, so callers that need the node should read CurrGo.
  EXPECT_FALSE(tool->SetModel("A001"));  // the same again does nothing
  EXPECT_EQ(tool->CurrGo(), model);

  const Ref<Node> knight = tool->SetModel("K001");
  EXPECT_FLOAT_EQ(knight->LocalScale().x, 0.8f);
  // Adding 360 before the remainder makes both forms of the angle agree: -50 gives 310, and 310
  // gives 670, which also leaves 310.
  EXPECT_NEAR(std::fmod(knight->LocalEuler().y + 360, 360.f), 310, 0.01);  // -50
  Picture("TestRenderTextureKnight");
}

// The first and third requests name the same model, so the name alone cannot tell which load is
// current. Each superseded load ends with an empty result, and only one figure remains under Root.
TEST_F(RenderTextureJourney, OfOverlappingLoadsOnlyTheLastShows) {
  const auto first = tool->SetModelAsync("A001");
  const auto second = tool->SetModelAsync("K001");
  const auto third = tool->SetModelAsync("A001");
  RunUntil([&] { return !first.IsPending() && !second.IsPending() && !third.IsPending(); });
  EXPECT_FALSE(first.Result());
  EXPECT_FALSE(second.Result());
  ASSERT_TRUE(third.Result());
  EXPECT_EQ(tool->CurrGo(), third.Result());
  Frame();
  EXPECT_EQ(tool->Root->ChildCount(), 1);

  ExpectError("ModelContainerCore::模型 NoSuchModel 找不到");
  // A model that cannot be found logs an error and returns nothing, but the figure already on show
  // stays.
  EXPECT_FALSE(tool->SetModel("NoSuchModel"));
  EXPECT_EQ(tool->CurrGo(), third.Result());
}

TEST_F(RenderTextureJourney, TheTextureLivesWhileTheToolIsShown) {
  tool->SetModel("A001");
  tool->SetActive(false);
  EXPECT_FALSE(tool->RImag->GetTexture());
  EXPECT_FALSE(tool->RenderCamera->targetTexture);
  // Without a target the stage camera would draw the hidden window's figure onto the screen.
  EXPECT_FALSE(tool->RenderCamera->Enabled());
  tool->SetActive(true);
  EXPECT_TRUE(tool->RImag->GetTexture());
  EXPECT_TRUE(tool->RenderCamera->Enabled());
  EXPECT_TRUE(tool->CurrGo());
  // A knight's name is K with three more characters: K123 passes, K1234 is too long and A123 has
  // the wrong letter.
  EXPECT_TRUE(ModelNameSpecialHandling::IsKnight("K123"));
  EXPECT_FALSE(ModelNameSpecialHandling::IsKnight("K1234"));
  EXPECT_FALSE(ModelNameSpecialHandling::IsKnight("A123"));
}

TEST_F(RenderTextureJourney, AContainerLoadsItsModelIntoTheSceneAtItsScale) {
  const Ref<Node> yard = InstantiateXml(R"(<Node name="yard" component="CharacterContainer" ModelName="A001"/>)");
  Frame(3);
  const Ref<CharacterContainer> container = yard->Get<CharacterContainer>();
  ASSERT_TRUE(container->Core().CurrGo());
  EXPECT_EQ(container->Core().CurrGo()->Parent(), yard);
  EXPECT_EQ(container->Core().CurrGo()->Layer(), 0);  // its own layer, not the stages'
  // The scale is set on the container's own node, not on the model below it. A selfscaleVal given
  // later takes effect when the next model is set, here turning 0.3 into 0.5.
  EXPECT_FLOAT_EQ(yard->LocalScale().x, 0.3f);
  container->selfscaleVal = 0.5f;
  container->SetModel("K001");
  EXPECT_FLOAT_EQ(yard->LocalScale().x, 0.5f);
}

}  // namespace
}  // namespace game

/*
 * Builds one dialog from XML and drives its widgets: buttons with a press effect and an
 * unavailable state, a caption that counts down, and two kinds of bar. The fixture creates the
 * dialog anew for each test before the test's first line, so the count-down starts from its full
 * time. The tests find widgets by node path, move the clock with Frame and Advance, and read the
 * widgets' fields and materials.
 */
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Image.h"
#include "engine/render/Material.h"
#include "engine/scene/Template.h"
#include "engine/text/Text.h"
#include "support/journey/ClientTest.h"
#include "ui/effects/UISpecialEffect.h"
#include "ui/framework/UIManager.h"
#include "ui/widgets/ButtonEffect.h"
#include "ui/widgets/ProgressBars.h"

namespace game {
namespace {

// Attributes such as isZoom, time or MaxWidth set up the component named beside them, while
// Content, leftMark, rightMark, sliderSpark and slideImg refer to other nodes by name. Renaming a
// node means changing those references and the paths in the tests too. The callback of the
// count-down hides the whole "auto" button, and its caption with it.
constexpr std::string_view kScreen = R"xml(
  <Dialog name="Forge" title="Forge" onClose="" width="760">
    <Row gap="24" justify="center">
      <Button name="forge" text="Forge" icon="GlyphStar" component="ButtonEffect" isZoom="true"/>
      <Button name="grey" style="primary" text="Claim" component="ButtonEffect" pressTheMode="Grayscale"/>
      <Button name="auto" style="go">
        <Text name="caption" component="ButtonCountDown" time="3" btnTextId="10573" callback="auto:SetActive(false)"
              style="fit" bold="true"/>
      </Button>
    </Row>
    <Node name="barBox" height="30">
      <Image name="barBack" sprite="BarTrack" anchor="stretch"/>
      <Node name="bar" component="ProgressBar" anchor="left" size="600 30" MaxWidth="600" Content="barFill">
        <Image name="barFill" sprite="BarFill" color="jade" anchor="left" size="0 30"/>
      </Node>
    </Node>
    <Node name="levelBox" height="30">
      <Node name="leftEnd" anchor="left" size="2"/><Node name="rightEnd" anchor="right" size="2"/>
      <Image name="level" sprite="BarFill" color="gold" anchor="stretch" fillMethod="horizontal" fillAmount="0"/>
      <Image name="spark" sprite="ShapeGlow" size="40" active="false"/>
      <Node name="levelBar" component="AnimationProcessBar" leftMark="leftEnd" rightMark="rightEnd" sliderSpark="spark"
            slideImg="level" anchor="stretch"/>
    </Node>
  </Dialog>)xml";

class ButtonAndBarTest : public test::ClientTest {
 protected:
  ButtonAndBarTest() { InstantiateXml(kScreen, UIManager::Instance().root); }

  static float Saturation(Ref<Graphic> graphic) {
    const Ref<Material> material = graphic->GetMaterial();
    // A graphic without a material of its own is drawn in its plain colours, which counts as full
    // saturation; 0 is grey.
    return material ? material->GetFloat(UISpecialEffectProperties::Consts::ImageSaturation) : 1;
  }
};

TEST_F(ButtonAndBarTest, APressedButtonBrightensShrinksAndSpringsBack) {
  const Ref<ButtonEffect> forge = Find("Forge/forge")->Get<ButtonEffect>();
  Press("Forge/forge");
  // Four frames are enough for the shrinking to end, which zoomEnd confirms.
  Frame(4);
  EXPECT_LT(forge->node->LocalScale().x, 0.85f);
  EXPECT_TRUE(forge->zoomEnd);
  EXPECT_FLOAT_EQ(forge->graphic->GetMaterial()->GetFloat(UISpecialEffectProperties::Consts::ImageLight), 1.6f);
  Release();
  // Checked with no frame in between: the release itself restores the exact scale and takes the
  // material off.
  EXPECT_EQ(forge->node->LocalScale().x, 1);
  EXPECT_FALSE(forge->graphic->GetMaterial());

  const Ref<ButtonEffect> grey = Find("Forge/grey")->Get<ButtonEffect>();
  Press("Forge/grey");
  Frame();
  // This button's press mode is Grayscale, so a press drains its colour where the first button
  // brightens.
  EXPECT_EQ(Saturation(grey->graphic), 0);
  EXPECT_EQ(grey->node->LocalScale().x, 1);  // no zoom
  Release();
}

TEST_F(ButtonAndBarTest, AnUnavailableButtonIsGreyAndLetsThePointerThrough) {
  const Ref<ButtonEffect> forge = Find("Forge/forge")->Get<ButtonEffect>();
  forge->SetStatus(true, true);
  Picture("ButtonEffect");
  // Goes through the children as well, since the icon and the caption must turn grey with the
  // button.
  for (const Ref<Graphic>& graphic : forge->node->GetAllInChildren<Graphic>()) {
    EXPECT_EQ(Saturation(graphic), 0) << graphic->node->Name();
  }
  EXPECT_FALSE(CanTap("Forge/forge"));
  EXPECT_EQ(forge->materialPool.Count(), 1);  // one material for the button, its icon and its caption

  // Undoes both effects at once: the colours return and the button takes taps again.
  forge->SetStatus(false, false);
  EXPECT_EQ(Saturation(forge->graphic), 1);
  EXPECT_TRUE(CanTap("Forge/forge"));
}

TEST_F(ButtonAndBarTest, ACountDownFiresOnceAndStopsAtNothing) {
  // Kept in a variable because the caption is also read while its button is hidden.
  const Ref<Text> label = Find("Forge/auto/caption")->Get<Text>();
  const auto caption = [&] { return label->Value(); };
  EXPECT_EQ(caption(), "Confirm <size=20>(3)</size>");
  Advance(3.1s);
  // After three whole seconds the number is 0. A second later the callback has hidden the button,
  // and the number has not gone below 0.
  EXPECT_EQ(caption(), "Confirm <size=20>(0)</size>");
  Advance(1s);
  EXPECT_FALSE(IsShown("Forge/auto"));
  EXPECT_EQ(caption(), "Confirm <size=20>(0)</size>");

  // Shown again, it starts over, and one firing hides it once.
  Find("Forge")->FindDeep("auto")->SetActive(true);
  Advance(1.1s);
  EXPECT_EQ(caption(), "Confirm <size=20>(2)</size>");
  // Hidden with 2 s left. When it is shown again the caption reads 3 at once, before any frame:
  // showing it restarts the count and does not resume it.
  Find("Forge/auto")->SetActive(false);
  Advance(5s);
  Find("Forge")->FindDeep("auto")->SetActive(true);
  EXPECT_EQ(caption(), "Confirm <size=20>(3)</size>");
}

TEST_F(ButtonAndBarTest, BarsJumpGlideAndWrap) {
  const Ref<ProgressBar> bar = Find("Forge/bar")->Get<ProgressBar>();
  bar->SetPercent(1.5f);
  // The width stops at MaxWidth, 600, while Percent keeps the 1.5 it was given.
  EXPECT_EQ(bar->Content->Size().x, 600);
  EXPECT_EQ(bar->Percent, 1.5f);
  bar->FadeToPercent(1.f);  // half a bar at 3 s a bar
  // The way from 1.5 to 1 takes 0.5 × 3 = 1.5 s. After 1 s the bar is still at about 1.17; after
  // 1.6 s it has arrived.
  Advance(1s);
  EXPECT_GT(bar->Percent, 1.f);
  Advance(0.6s);
  EXPECT_FLOAT_EQ(bar->Percent, 1.f);
  bar->SetPercent(0.5f);
  // A target only 0.0004 away starts no glide, so Percent stays at exactly 0.5.
  bar->FadeToPercent(0.5004f);
  Frame();
  EXPECT_EQ(bar->Percent, 0.5f);
  // The second argument shortens the glide: at the default pace this quarter of a bar would take
  // 0.75 s, longer than the 0.6 s allowed here. The final width is 0.75 × 600 = 450.
  bar->FadeToPercent(0.75f, 0.5f);
  Advance(0.6s);
  EXPECT_EQ(bar->Content->Size().x, 450);

  const Ref<AnimationProcessBar> level = Find("Forge/levelBar")->Get<AnimationProcessBar>();
  level->ShowAtOnece(0.5f);
  level->Show(2.25f);
  Advance(0.5s);
  // Half a second in, the value is midway between 0.5 and 2.25. The tolerance leaves room for the
  // length of the frames.
  EXPECT_NEAR(level->thisVal.Value(), 1.375f, 0.1f);
  // The bar draws only the fraction of the value: 1.375 fills 0.375, and the final 2.25 fills
  // 0.25.
  EXPECT_NEAR(level->slideImg->FillAmount(), 0.375f, 0.1f);
  Advance(0.6s);
  EXPECT_FLOAT_EQ(level->slideImg->FillAmount(), 0.25f);
  EXPECT_TRUE(IsShown("Forge/spark"));
  Picture("ProgressBars");
  level->ShowAtOnece(3);
  // A whole number has no fraction, so 3 leaves the bar empty and not full.
  EXPECT_EQ(level->slideImg->FillAmount(), 0);
}

}  // namespace
}  // namespace game

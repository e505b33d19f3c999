/*
 * Checks widgets whose look changes over time or is computed from geometry: a rolling number, a
 * text gradient, a shake, a fade, an arc of elements, a drawn line and a countdown. The timed ones
 * are started, left to run to a chosen moment and read there, then read again past their end,
 * where the exact final value is expected. The others are called directly and compared with values
 * worked out by hand. The fade and the line build their own nodes; the rest use the shared dialog.
 */
#include "engine/scene/Template.h"
#include "engine/text/Text.h"
#include "network/ServerConnector.h"
#include "network/connection/GameNetworkSetting.h"
#include "support/NetworkTest.h"
#include "support/journey/ClientTest.h"
#include "ui/framework/UIManager.h"
#include "ui/widgets/ArcAndGraph.h"
#include "ui/widgets/SmallAnimations.h"
#include "ui/widgets/TextEffects.h"

namespace game {
namespace {

constexpr std::string_view kScreen = R"(
  <Dialog name="Hall" title="Treasury" onClose="" width="720">
    <Row gap="24" align="center" height="300">
      <Text name="power" text="0" fontSize="48" bold="true" component="AnimatableText UITextGradientEffect"
            topColor="gold" bottomColor="amber" center="0.25"/>
      <Image name="chest" sprite="GlyphStar" size="64" component="ShookAnimation"/>
      <Node name="ring" size="10" component="RoundUiItems">
        <Image name="s0" sprite="RedDot" size="32"/><Image name="s1" sprite="RedDot" size="32"/>
        <Image name="s2" sprite="RedDot" size="32"/>
      </Node>
    </Row>
  </Dialog>)";

class EffectWidgetTest : public test::ClientTest {
 protected:
  // The settings are handed over by address, which is why they are a member and not a local of
  // this constructor. ToLanguage answers with the id's own digits, so no language table is needed.
  EffectWidgetTest() {
    GameNetworkSetting::SetSetting(&settings, kNoOwner);
    ServerConnector::Init({.ToLanguage = [](int id) { return std::to_string(id); }});
    InstantiateXml(kScreen, UIManager::Instance().root);
  }

  test::NetworkSettings settings;
};

TEST_F(EffectWidgetTest, ANumberRollsAlongItsCurveAndAGradientHasItsMiddleWhereAsked) {
  const Ref<AnimatableText> power = Find("Hall/power")->Get<AnimatableText>();
  power->text = Find("Hall/power")->Get<Text>();
  // Without animation the number is on show at once, with no frame in between.
  power->SetNum(100, false);
  EXPECT_EQ(TextOf("Hall/power"), "100");
  // Back to 0 first, so that the roll has the whole way to 100 to cover; half a second in, it
  // should be about half-way.
  power->SetNum(0, false);
  power->SetNum(100, true);
  Advance(0.5s);
  EXPECT_NEAR(std::stoi(TextOf("Hall/power")), 50, 4);
  Advance(0.6s);
  EXPECT_EQ(TextOf("Hall/power"), "100");
  // The reached number becomes the old value, the one the next roll sets out from.
  EXPECT_EQ(power->oldValue, 100);
  // From one end of the range to the other: the numbers on the way stay numbers of the range.
  power->SetNum(std::numeric_limits<int>::min(), false);
  // The distance between these two ends is 4294967295, which does not fit in an int. The middle is
  // about 0, and the wide tolerance still catches a value that has wrapped round towards either
  // end.
  power->SetNum(std::numeric_limits<int>::max(), true);
  Advance(0.5s);
  EXPECT_NEAR(std::stod(TextOf("Hall/power")), 0, 1e9);
  Advance(0.6s);
  EXPECT_EQ(TextOf("Hall/power"), std::to_string(std::numeric_limits<int>::max()));

  const Ref<UITextGradientEffect> gradient = Find("Hall/power")->Get<UITextGradientEffect>();
  // The dialog sets the centre to 0.25, so at 0.25 the colour is the even mix of both ends,
  // although that is only a quarter of the way.
  const Color mid = gradient->CenterColor(gradient->bottomColor, gradient->topColor, 0.25f);
  EXPECT_NEAR(mid.r, (gradient->bottomColor.r + gradient->topColor.r) / 2, 1e-4);
  // A centre of 0 is a case of its own: the first colour comes back unchanged even at 0.9, with no
  // blending.
  gradient->center = 0;
  EXPECT_EQ(gradient->CenterColor(gradient->bottomColor, gradient->topColor, 0.9f), gradient->bottomColor);
  Picture("TextEffects");
}

TEST_F(EffectWidgetTest, AShakeSwellsShrinksAndEndsAtOne) {
  const Ref<ShookAnimation> chest = Find("Hall/chest")->Get<ShookAnimation>();
  chest->Shook(0.2f);
  // The argument of Shook is the swing around 1: a sixth of the way in the scale is 1 + 0.2, at
  // half-way 1 - 0.2.
  EXPECT_NEAR(chest->GetScale(1.f / 6), 1.2f, 1e-5);
  EXPECT_NEAR(chest->GetScale(0.5f), 0.8f, 1e-5);
  Advance(1.2s);
  // Compared exactly, so the shake has to finish on 1 itself and not merely near it.
  EXPECT_EQ(chest->node->LocalScale().x, 1);
}

TEST_F(EffectWidgetTest, AFadeShowsItsStartDuringTheDelayThenRisesFromZeroAtEveryShowing) {
  const Ref<Node> seal = InstantiateXml(R"(<Image name="seal" sprite="GlyphStar" size="64" component="AlphaImageEffect"
                                                delaySec="0.5" duraion="1" startVal="0.6" endVal="0.9"/>)",
                                        Find("Hall"));
  const Ref<Graphic> image = seal->Get<Graphic>();
  // The second round proves that hiding and showing the node starts the delay and the fade afresh;
  // otherwise it would begin at 0.9.
  for (int showing = 0; showing < 2; ++showing) {
    Advance(0.2s);
    EXPECT_NEAR(image->GetColor().a, 0.6f, 1e-4) << showing;
    Advance(0.5s);  // 0.2 s into the fade: below where the delay stood
    // A rise from the start value would read at least 0.6 here, while an even rise from zero to
    // 0.9 would read about 0.18. The limit of 0.45 separates the two without fixing the exact
    // curve.
    EXPECT_LT(image->GetColor().a, 0.45f) << showing;
    EXPECT_GT(image->GetColor().a, 0.f) << showing;
    Advance(1s);
    EXPECT_NEAR(image->GetColor().a, 0.9f, 1e-4) << showing;
    seal->SetActive(false);
    Frame();
    seal->SetActive(true);
  }
}

TEST_F(EffectWidgetTest, AnArcSpreadsItsElementsAndGrows) {
  const Ref<RoundUiItems> ring = Find("Hall/ring")->Get<RoundUiItems>();
  const Vec3 centre = ring->node->Position();
  ring->Radius = 2;
  ring->ShowList({Find("Hall/s0")});
  EXPECT_NEAR(Find("Hall/s0")->Position().y, centre.y - 2, 1e-4);  // straight below
  ring->ShowList({Find("Hall/s0"), Find("Hall/s1")});
  const Vec3 second = Find("Hall/s1")->Position() - centre;
  // atan2 gives this direction as -60 degrees, and adding 360 turns it into 300: 30 degrees to the
  // side of straight down, which is 270.
  EXPECT_NEAR(glm::degrees(std::atan2(second.y, second.x)) + 360, 300, 1e-3);
  ring->ShowList({});
  EXPECT_TRUE(ring->Items().empty());

  // The empty list has just dropped all elements, so Init comes before the move; s1 is then
  // expected on the new radius again.
  ring->Init();
  ring->OutToRadius(6, 0.3f);
  Advance(0.4s);
  EXPECT_FLOAT_EQ(ring->Radius, 6);
  EXPECT_NEAR(glm::distance(Find("Hall/s1")->Position(), ring->node->Position()), 6, 1e-3);
}

TEST_F(EffectWidgetTest, ALineColoursEachPixelUpToItsEnd) {
  const Ref<Node> graph = InstantiateXml(R"(<Node name="graph" component="Draw2DUILine" bgImage="picture">
      <RawImage name="picture"/></Node>)",
                                         UIManager::Instance().root);
  Frame();
  const Ref<Draw2DUILine> line = graph->Get<Draw2DUILine>();
  const Color32 red{255, 0, 0, 255};
  line->pixelsDrawLine = line->pixelsBg;
  // A line that ends where it starts paints no pixel.
  line->DrawLine({10, 10}, {10, 10}, red);
  EXPECT_EQ(line->pixelsDrawLine, line->pixelsBg);
  // The exact heights at x = 0, 1, 2, 3 are 0, 0.5, 1 and 1.5. The halves go to the even row, 0.5
  // to 0 and 1.5 to 2, and the end point itself stays unpainted.
  line->DrawLine({0, 0}, {4, 2}, red);
  const auto at = [&](int x, int y) { return line->pixelsDrawLine[static_cast<size_t>(x + line->widthPixels * y)]; };
  EXPECT_EQ(at(0, 0), red);
  EXPECT_EQ(at(1, 0), red);
  EXPECT_EQ(at(2, 1), red);
  EXPECT_EQ(at(3, 2), red);
  EXPECT_NE(at(4, 2), red);
}

TEST_F(EffectWidgetTest, ACountDownReportsOnceASecondAndZeroAtTheEnd) {
  const Ref<UITextTime> timer = Find("Hall/power")->GetOrAdd<UITextTime>();
  List<int64_t> heard;
  timer->SetTimeWithRemainMillisecond(2500, {kNoOwner, [&](int64_t left) { heard.push_back(left); }});
  // The callback hears the full time at once, before any frame has run.
  EXPECT_EQ(heard, List<int64_t>{2500});
  for (int i = 0; i < 150; ++i) Frame();
  EXPECT_EQ(heard.back(), 0);
  // At least the starting value, one report on the way and the final 0.
  EXPECT_GE(heard.Count(), 3);
  const int told = heard.Count();
  Advance(3s);
  // After the 0 the timer is silent, however long it is left.
  EXPECT_EQ(heard.Count(), told);
}

}  // namespace
}  // namespace game

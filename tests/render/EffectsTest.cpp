/*
 * Checks particles, lines and trails by what they leave in the scene after a given time. The
 * particle tests count live particles or look for their colour; the line and trail tests read
 * colours at chosen points. Time moves only as the tests run frames, so the order of moving a node
 * and running a frame decides where things appear.
 */
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "render/RenderTest.h"

namespace engine {
namespace {

using EffectsTest = RenderTest;

TEST_F(EffectsTest, EmissionFollowsTheSettings) {
  // Looping bursts at 0, 1 and 2 seconds give 21. At speed 4, half a second counts as two, and the
  // burst is gone. A rate of 10 has emitted 25 by 2.55 seconds, of which the last second's 10
  // live. Times such as 2.55 and 0.55 fall between two emissions, so a frame more or less does not
  // change the count.
  const struct {
    std::string_view attributes;
    float seconds;
    int particles;
    // Stays true while particles live, even once emission has ended, as in the row with duration
    // 0.55.
    bool playing;
  } cases[] = {
      {R"(burst="7")", 0.5f, 7, true},
      {R"(burst="7")", 1.5f, 0, false},
      {R"(burst="7" delay="1")", 0.5f, 0, true},
      {R"(burst="7" loop="true" lifetime="9")", 2.5f, 21, true},
      {R"(burst="7" simulationSpeed="4")", 0.5f, 0, false},
      {R"(burst="7" playOnEnable="false")", 0.5f, 0, false},
      {R"(rate="10")", 2.55f, 10, true},
      {R"(rate="10" prewarm="true")", 0.05f, 10, true},
      {R"(rate="10" loop="false" duration="0.55" lifetime="9")", 2, 5, true},
      {R"(rate="1e9" maxParticles="12" lifetime="9")", 0.5f, 12, true},
  };
  for (const auto& row : cases) {
    const auto system = InstantiateXml(fmt::format("<ParticleSystem {}/>", row.attributes))->Get<ParticleSystem>();
    Frame(static_cast<int>(row.seconds / kFrameSeconds));
    EXPECT_EQ(system->ParticleCount(), row.particles) << row.attributes;
    EXPECT_EQ(system->IsPlaying(), row.playing) << row.attributes;
  }
}

TEST_F(EffectsTest, RestartReachesChildrenAndWorldSpaceParticlesStayBehind) {
  const Ref<Node> effect = InstantiateXml(R"(
    <ParticleSystem playOnEnable="false">
      <ParticleSystem playOnEnable="false" burst="1" speed="0" lifetime="9" worldSpace="true" sprite="square"
                      startSize="1" colors="#0f0"/>
    </ParticleSystem>)");
  // Neither system plays by itself, so the green particle can only come from the parent's restart
  // reaching the child.
  effect->Get<ParticleSystem>()->Restart();
  Frame();
  effect->SetLocalPosition({3, 0, 0});
  EXPECT_THAT(ColorAt(0, 0), IsAbout(kGreen));
  // Drops the particle left behind at 0 and emits a new one where the effect now stands, at 3.
  effect->Get<ParticleSystem>()->Restart();
  Frame();
  EXPECT_THAT(ColorAt(0, 0), IsAbout(kBlack));
  EXPECT_THAT(ColorAt(3, 0), IsAbout(kGreen));
}

TEST_F(EffectsTest, ALineKeepsItsWidthRoundCornersAndRepeatsItsSprite) {
  Bitmap halves(8, 1, {255, 0, 0, 255});
  for (int x = 4; x < 8; ++x) halves.At(x, 0) = {0, 255, 0, 255};
  AddSprite("halves", halves, 1);
  // Each 2-unit tile is red for one unit and green for the next, counted from x -4. The repeated
  // point makes a segment without direction, which must not spoil the corner.
  Build(
      R"(<LineRenderer positions="-4 0 0; 2.5 0 0; 2.5 0 0; 2.5 4 0" startWidth="1" sprite="halves" tileLength="2"/>)");
  EXPECT_THAT(ColorAt(-3.5f, 0.3f), IsAbout(kRed));
  EXPECT_THAT(ColorAt(-2.5f, 0), IsAbout(kGreen));
  EXPECT_THAT(ColorAt(-1.5f, 0), IsAbout(kRed));
  EXPECT_THAT(ColorAt(-1.5f, 0.7f), IsAbout(kBlack));
  // Past the end of the first segment and below the start of the second, so only a filled outer
  // corner covers it.
  EXPECT_THAT(ColorAt(2.8f, -0.4f), IsAbout(kRed));
}

TEST_F(EffectsTest, ATrailFollowsItsNodeAndFades) {
  const auto trail = InstantiateXml(R"(<TrailRenderer startWidth="1" time="0.5"/>)")->Get<TrailRenderer>();
  // Gives the trail its starting point at 0 before the node jumps to 4.
  Frame();
  trail->node->SetLocalPosition({4, 0, 0});
  Frame();
  EXPECT_THAT(ColorAt(2, 0), IsAbout(kWhite));
  Advance(1s);
  EXPECT_THAT(ColorAt(2, 0), IsAbout(kBlack));
}

}  // namespace
}  // namespace engine

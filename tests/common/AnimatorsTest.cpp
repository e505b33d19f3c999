/*
 * Runs time-driven components on nodes built from XML templates and checks what each has done
 * after a known number of steps. The fixture registers three small sprites as assets, and Spawn
 * turns a template into a live node. Tick then moves the clock, and the tests read the outcome
 * from the node itself or from callbacks. Time moves just when a test steps it, so every expected
 * value can be worked out from the authored fields and the tick count.
 */
#include "common/animate/ProgressiveUpdater.h"
#include "common/animate/SpriteAnimation.h"
#include "common/scene/DelayAction.h"
#include "engine/canvas/Image.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Template.h"
#include "support/EngineTest.h"

namespace game {
namespace {

using testing::ElementsAre;

class Animators : public test::EngineTest {
 protected:
  // The letter is set on the sprite as well as used as its asset key: templates look frames up by
  // the key, while tests read the name back.
  Animators() {
    for (const char* name : {"a", "b", "c"}) {
      const Ptr<Sprite> sprite = Sprite::Create(Texture::Create(8, 4));
      sprite->name = name;
      AddAsset(Sprite::kTypeName, name, sprite);
    }
  }

  // A copy of a template, as the game would make it.
  static Ref<Node> Spawn(std::string_view xml) { return Template::Parse(xml, "sample")->Instantiate(); }

  // A quarter of a second is exact in binary, so two ticks make 0.5 and four make 1 without
  // rounding. The tests that check a boundary depend on that.
  void Tick(int count = 1) {
    for (int i = 0; i < count; ++i) Step(0.25f);
  }

  // The sprite shown after each tick; '-' for none.
  std::string Film(Ref<Node> node, int ticks) {
    std::string shown;
    for (int i = 0; i < ticks; ++i) {
      Tick();
      const auto& sprite = node->Get<SpriteRenderer>()->sprite;
      shown += sprite ? sprite.Name() : "-";
    }
    return shown;
  }
};

TEST_F(Animators, ATemplateAnimatesByItself) {
  const Ref<Node> panel = Spawn(R"(
    <Node component="ProgressiveUpdater UpdateRectTransform UpdateRotation UpdateGraphicListAlpha"
          Duration="1" TriggerOnEnable="true" PositionEnd="100 0" PositionCurve="0:0 0.5:1.2 1:1"
          ScaleBegin="0" ScaleCurve="linear" rotationBegin="0 0 350" rotationEnd="0 0 10" rotationCurve="linear"
          Graphics="icon" Curve="0:1 1:0">
      <Image name="icon" color="#ff0000"/>
    </Node>)");
  // Two ticks are half of the duration. The position curve peaks there at 1.2, so x overshoots to
  // 120. Rotation goes from 350 to 10 by plain interpolation, through 180 and not the short way
  // through 0.
  Tick(2);
  EXPECT_FLOAT_EQ(panel->AnchoredPosition().x, 120);
  EXPECT_EQ(panel->LocalScale(), Vec3(0.5f));
  EXPECT_NEAR(panel->Euler().z, 180, 0.01);
  EXPECT_EQ(panel->GetInChildren<Image>()->GetColor(), kRed.WithAlpha(0.5f));
  // Seven ticks pass the one-second duration, yet x rests at 100, the curve's last value.
  Tick(5);
  EXPECT_FLOAT_EQ(panel->AnchoredPosition().x, 100);
}

TEST_F(Animators, ProgressIsAnnouncedUntilItArrivesAndCompletesOnce) {
  const auto updater = Spawn(R"(<ProgressiveUpdater Duration="0.5"/>)")->Get<ProgressiveUpdater>();
  Tick();
  // Lies outside the 0 to 1 range of progress, so completion can share one list with the progress
  // values and its order among them shows.
  constexpr float kCompleted = -1;
  List<float> heard;
  updater->OnProgressUpdate.Add(kNoOwner, [&](float progress) { heard.push_back(progress); });
  updater->OnComplete = {kNoOwner, [&] { heard.push_back(kCompleted); }};
  updater->Toggle();
  Tick(4);
  // Taking the list out with exchange leaves it empty, so the second half of the test starts from
  // nothing.
  EXPECT_THAT(std::exchange(heard, {}), ElementsAre(0, 0.5, 1, kCompleted));

  updater->Trigger();
  Tick();
  updater->Toggle();
  updater->IsPause = [] { return true; };
  Tick();
  updater->IsPause = nullptr;
  // Elapsed time over duration would be 0/0 here. The expected values stay finite, and no second
  // completion is heard.
  updater->Duration = 0;
  Step(0);
  EXPECT_THAT(heard, ElementsAre(0, 0.5, 1, 0));
}

TEST_F(Animators, ListenersCatchUpWithTheInitialValueAndReturnToIt) {
  const Ref<Node> marker = Spawn(R"(
    <Node component="ProgressiveUpdater UpdateTransform" InitProgressValue="0.5" ResetOnDisable="true"
          PositionEnd="0 0 8" PositionCurve="linear"/>)");
  Tick();
  EXPECT_EQ(marker->LocalPosition().z, 4);
  // Progress 1 would put z at 8. Hiding the node brings it to 4, the authored 0.5 of 8, and not to
  // the value last passed in.
  marker->Get<ProgressiveUpdater>()->InitProgress(1);
  marker->SetActive(false);
  EXPECT_EQ(marker->LocalPosition().z, 4);
}

TEST_F(Animators, SpriteFramesFollowTheirAuthoredFields) {
  // The first advance leads to the second frame, hence "b" at the start. At 3 FPS a frame lasts a
  // third of a second: 0.25 is too short, 0.5 shows b, and the leftover is dropped, so c needs two
  // more ticks. Offset -5 wraps to index 1 of three, and the next frame is c.
  const std::pair<std::string, const char*> cases[] = {
      {R"(Loop="true")", "bcabc"},
      {R"(Loop="true" FPS="3")", "-bbcc"},
      {R"(Loop="true" FrameOffset="-5")", "cabca"},
      {R"(Loop="true" FPS="0")", "-----"},
      {"", "bcccc"},
  };
  for (const auto& [fields, shown] : cases) {
    const auto xml = R"(<SpriteRenderer component="U2DSpriteAnimation" SpriteFrames="a b c" AutoPlay="true" )" + fields;
    EXPECT_EQ(Film(Spawn(xml + "/>"), 5), shown) << fields;
  }
}

TEST_F(Animators, AFinishedRunReplaysOnlyBackwardsOrRewound) {
  const Ref<Node> node = Spawn(R"(<SpriteRenderer component="U2DSpriteAnimation" SpriteFrames="c a b"/>)");
  const auto animation = node->Get<SpriteAnimation>();
  animation->Sort();
  EXPECT_EQ(Film(node, 1), "-");
  // Rewind also starts the run: frames move afterwards although neither AutoPlay nor Play was
  // used.
  animation->Rewind();
  EXPECT_EQ(Film(node, 3), "bcc");
  // The run already rests on its last frame, so Play has nowhere to go. PlayReverse shows c once
  // more, then b and a, and stops.
  animation->Play();
  EXPECT_EQ(Film(node, 2), "cc");
  animation->PlayReverse();
  EXPECT_EQ(Film(node, 4), "cbaa");
  EXPECT_FALSE(animation->IsPlaying);
}

TEST_F(Animators, AnImageTakesTheSizeOfItsFrame) {
  const Ref<Node> node = Spawn(
      R"(<Image component="UGUISpriteAnimation" SpriteFrames="a b" nativeSize="true" AutoPlay="true" size="50"/>)");
  Tick();
  EXPECT_EQ(node->Get<Image>()->GetSprite()->name, "b");
  EXPECT_EQ(node->Size(), Vec2(8, 4));
}

TEST_F(Animators, DelayActionHidesOrDestroysStrictlyAfterItsTime) {
  const Ref<Node> flash = Spawn(R"(<DelayAction Time="0.5"/>)");
  const Ref<Node> spark = Spawn(R"(<DelayAction Time="0.5" ActionEnum="Destroy"/>)");
  // Exactly 0.5 has passed, which is not yet enough; the third tick acts.
  Tick(2);
  EXPECT_TRUE(flash->ActiveSelf() && spark);
  Tick();
  EXPECT_FALSE(flash->ActiveSelf() || spark);
  // Reset shows the hidden node again and counts from zero, so two more ticks leave it visible.
  flash->Get<DelayAction>()->Reset();
  Tick(2);
  EXPECT_TRUE(flash->ActiveSelf());
}

TEST_F(Animators, ATrailIsClearedWhenItsNodeIsHidden) {
  const Ref<Node> arrow = Spawn(R"(<TrailRenderer component="TrailRenderClearOnDisable"/>)");
  Frame();
  ASSERT_GT(arrow->Get<TrailRenderer>()->PositionCount(), 0);
  arrow->SetActive(false);
  EXPECT_EQ(arrow->Get<TrailRenderer>()->PositionCount(), 0);
}

}  // namespace
}  // namespace game

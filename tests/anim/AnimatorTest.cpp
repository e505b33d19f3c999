/*
 * Plays clips on a small node tree and checks the poses, events, state changes and errors that
 * follow. The cases built from XML put one lamp on the root to take event calls and one on the arm
 * to be animated, then step time in fixed frames and read the nodes back. The last case makes its
 * track in code and seeks straight to a time.
 */
#include "engine/anim/Animator.h"

#include "AnimTest.h"
#include "engine/anim/JointedFigure.h"
#include "engine/scene/Reflect.h"

namespace engine {

class AnimatedLamp : public Component {
  REFLECTED;

  void Note(std::string mark) { notes += mark; }
  // Destroys the root when called on its lamp, and with it the animator still busy firing events.
  void Vanish() { node->DestroyNow(); }
  void OnFieldsChanged() override { ++changes; }

  Color color;
  std::string notes;
  int changes = 0;
};

// Tracks reach a field, and events an action, by the names registered here.
COMPONENT(AnimatedLamp, Component, FIELDS(color), ACTIONS(Note, Vanish));

namespace {

class AnimatorTest : public AnimTest {
 protected:
  void Build(const std::string& clips, const std::string& type = "Animator") {
    root = InstantiateXml(R"(<Node component="AnimatedLamp"><)" + type + R"( name="figure">)" + clips +
                          R"(<Node name="arm" component="AnimatedLamp" pos="10 20"/></)" + type + "></Node>");
    animator = root->GetInChildren<Animator>();
    arm = root->FindDeep("arm");
  }

  Ref<Node> root, arm;
  Ref<Animator> animator;
};

TEST_F(AnimatorTest, TracksDriveOnlyThePartsTheyName) {
  Build(R"(<clip name="wave">
             <track path="arm" field="pos.y" relative="true" keys="0: 0; 1: 10"/>
             <track path="arm" field="rotation" keys="0: 0; 1 OutQuad: 40"/>
             <track path="arm" field="AnimatedLamp.color.a" keys="0: 1; 1: 0"/>
             <track path="arm" field="active" keys="0: true; 0.9: false"/>
           </clip>)");
  const Ref<AnimatedLamp> lamp = arm->Get<AnimatedLamp>();
  animator->Play("wave");
  // Set after Play, as is x below: the tracks may write only alpha and pos.y, so green and x must
  // keep these values.
  lamp->color = kRed;
  arm->SetAnchoredPosition({77, 0});
  Advance(0.5f);
  // Relative keys add to the rest position: 20 + 5 halfway through.
  EXPECT_NEAR(arm->AnchoredPosition().y, 25, 1e-3f);
  EXPECT_EQ(arm->AnchoredPosition().x, 77);
  // OutQuad has covered 0.75 of the 40 degrees at half time.
  EXPECT_NEAR(arm->LocalEuler().z, 30, 1e-2f);
  EXPECT_NEAR(lamp->color.a, 0.5f, 1e-3f);
  EXPECT_EQ(lamp->color.g, 0);
  EXPECT_TRUE(arm->ActiveSelf());
  Advance(2);
  EXPECT_FALSE(arm->ActiveSelf());
  EXPECT_FALSE(animator->IsPlaying());
  // One notice for each of the 20 frames the one-second clip lasts, and none in the 30 frames
  // after it.
  EXPECT_EQ(lamp->changes, 20);
}

TEST_F(AnimatorTest, EventsFireOnceALoopAndMayDestroyThePlayer) {
  Build(R"(<clip name="tick" loop="true" length="1">
             <event time="0.5" call="Note" argument="b"/><event time="0" call="Note" argument="a"/>
           </clip>
           <clip name="end"><event time="0.1" call="Vanish"/><event time="0.1" call="Note"/></clip>)");
  animator->speed = 3;
  animator->Play("tick");
  Advance(0.75f);
  // At speed 3 the clip runs 2.25 s: a at 0, 1 and 2, b at 0.5 and 1.5, in order of time although
  // b is written first.
  EXPECT_EQ(root->Get<AnimatedLamp>()->notes, "ababa");
  animator->Play("end");
  Advance(0.5f);
  EXPECT_FALSE(root);
}

TEST_F(AnimatorTest, FollowsTransitionsAndFadesBackToRest) {
  Build(R"(<clip name="idle"/>
           <clip name="raise"><track path="arm" field="scale" keys="0: 1; 0.2: 3"/></clip>
           <clip name="jolt" length="0.2"/>
           <transition from="idle" to="raise" when="up"/>
           <transition from="raise" to="idle" when="!up" fade="0.4"/>
           <transition to="jolt" when="hit"/>
           <transition from="jolt" to="idle"/>)");
  animator->Play("idle");
  animator->SetBool("up", true);
  Advance(1);
  EXPECT_EQ(arm->LocalScale(), Vec3(3));
  animator->SetBool("up", false);
  Advance(0.2f);
  // Halfway through the 0.4 s fade, the scale lies midway between 3 and its rest value of 1.
  EXPECT_NEAR(arm->LocalScale().x, 2, 1e-3f);
  // The transition to jolt names no source state, so it applies even during a fade.
  animator->SetTrigger("hit");
  Advance(0.1f);
  EXPECT_EQ(animator->State(), "jolt");
  Advance(1);
  EXPECT_EQ(animator->State(), "idle");
  EXPECT_EQ(arm->LocalScale(), Vec3(1));
}

TEST_F(AnimatorTest, MistakesNameWhatIsWrong) {
  for (const char* track : {R"(field="scale" keys="1: 0; 0: 1")", R"(field="scale" keys="0 Wobble: 1")",
                            R"(field="scale" keys="0: 1" ease="Wobble")", R"(field="scale" key="0: 1")"}) {
    EXPECT_THROW(Build(std::string(R"(<clip name="c"><track )") + track + "/></clip>"), FormatError) << track;
  }
  Build(R"(<clip name="c"><track path="leg" field="scale" keys="0: 2"/><track field="scale" keys="0: 2"/></clip>)");
  animator->Play("c");
  animator->Play("c");
  animator->Play("nothing");
  EXPECT_EQ(animator->node->LocalScale(), Vec3(2));
  // Two plays report the missing part once, and the other track still runs on the animator's own
  // node.
  EXPECT_EQ(Logged("leg"), 1);
  ExpectError("leg");
  ExpectError("nothing");
}

TEST_F(AnimatorTest, AFigureComposesQueuesAndTints) {
  Build(R"(<clip name="cloth"><track path="arm" field="pos.x" keys="0: 0; 1: 10"/></clip>
           <clip name="lion"><track path="arm" field="scale" keys="0: 2"/></clip>)",
        "JointedFigure");
  const Ref<JointedFigure> figure = animator.As<JointedFigure>();
  figure->SetAnimation("cloth", false);
  // The underscore joins two clips, which play together as one animation.
  figure->QueueAnimation("cloth_lion", true, 1.29f);
  Advance(1.25f);
  EXPECT_EQ(arm->AnchoredPosition().x, 10);
  Advance(1.55f);
  // The queued animation starts on the frame at 1.30 s, the first past 1.29; at 2.80 s it is 1.5 s
  // in, which loops to 0.5.
  EXPECT_NEAR(arm->AnchoredPosition().x, 5, 1e-3f);
  EXPECT_EQ(arm->LocalScale(), Vec3(2));
  figure->SetColor(kRed);
  figure->SetColor(kBlue);
  EXPECT_EQ(arm->Get<AnimatedLamp>()->color, kBlue);
}

TEST_F(AnimatorTest, AModelClipIsSampledByHand) {
  const Quat end = FromEuler({0, 270, 0});
  const auto clip = New<AnimationClip>();
  clip->AddTrack({.path = "",
                  .field = "orientation",
                  .keys = {{0, {0, 0, 0, 1}}, {2, {end.x, end.y, end.z, end.w}}},
                  .blending = Blending::Quaternion});
  root = Node::Create();
  ClipPlayer player(root);
  player.Play(clip);
  player.Seek(1);
  // The turn takes the shorter way, from 0 back to -90, so its middle is -45, or 315; blending
  // plain angles would give 135.
  EXPECT_NEAR(root->LocalEuler().y, 315, 1e-2f);
}

}  // namespace
}  // namespace engine

/*
 * Drives one node's position, scale, rotation and alpha with tweens and checks values and callback
 * order at chosen moments. Advance carries the clock on, so most expected values are elapsed time
 * worked through by hand, while Complete and Kill end a tween without waiting. Callbacks made by
 * Note add one letter each to a shared string, so a single comparison covers which ran, how often
 * and in what order. Await adds a letter in the same way once a coroutine waiting on a tween
 * resumes.
 */
#include "engine/anim/Tween.h"

#include "AnimTest.h"
#include "engine/anim/TweenAnimation.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Time.h"
#include "engine/tasks/PressContext.h"

namespace engine {
namespace {

class TweenTest : public AnimTest {
 protected:
  Tween MoveX(float to, float seconds) { return Tweens::LocalMoveX(node, to, seconds).SetEase(Ease::Linear); }
  float X() const { return node->LocalPosition().x; }
  // The action has no owner, so the node's death alone does not silence it; a missing mark then
  // means the tween itself held it back.
  Action Note(char mark) {
    return {kNoOwner, [this, mark] { notes += mark; }};
  }

  Ref<Node> node = Node::Create();
  std::string notes;
};

// Both parameters are taken by value, so the coroutine's frame holds them across the wait. Callers
// may drop the returned Task and the wait still goes on.
Task<> Await(Tween tween, Action then) {
  co_await tween;
  then();
}

TEST_F(TweenTest, ReadsItsStartAfterItsDelayAndEndsExactly) {
  const Tween tween = MoveX(20, 1).SetDelay(0.5f).OnStart(Note('s')).OnComplete(Note('c'));
  Await(tween, Note('a'));
  Advance(0.4f);
  node->SetLocalPosition({10, 7, 0});
  EXPECT_EQ(notes, "");
  // One second has passed, half of it delay. The start is read as the delay ends, so x runs from
  // 10, not 0: 10 + 0.5 * (20 - 10) = 15.
  Advance(0.6f);
  EXPECT_NEAR(X(), 15, 1e-3f);
  Advance(0.5f);
  EXPECT_EQ(node->LocalPosition(), Vec3(20, 7, 0));
  EXPECT_EQ(notes, "sca");
  EXPECT_FALSE(tween.IsPlaying());
}

TEST_F(TweenTest, LoopsAndIgnoresTheTimeScaleWhenAsked) {
  Time::SetScale(0);
  Tweens::Scale(node, 5, 0.1f);
  MoveX(10, 1).SetLoops(2, LoopType::Yoyo).SetUnscaled().OnComplete(Note('c'));
  // The second loop is a quarter through and runs backwards: 10 - 2.5 = 7.5. The Scale tween keeps
  // scaled time, which stands still at 0, so the node's scale stays 1.
  Advance(1.25f);
  EXPECT_NEAR(X(), 7.5f, 1e-3f);
  Advance(1);
  EXPECT_EQ(X(), 0);
  EXPECT_EQ(notes, "c");
  EXPECT_EQ(node->LocalScale(), Vec3(1));
}

TEST_F(TweenTest, CompletingSilentlyStillStartsIt) {
  Await(MoveX(10, 1).SetDelay(5).OnStart(Note('s')).OnComplete(Note('c')), Note('a'));
  // False drops only the OnComplete mark: the tween still starts, although its delay of 5 has not
  // passed, and whoever awaits it resumes.
  Tweens::Complete(node, false);
  EXPECT_EQ(X(), 10);
  Await(MoveX(0, 1).OnComplete(Note('c')), Note('k'));
  // A kill leaves x where it is and skips OnComplete, but the awaiting coroutine resumes, hence
  // the 'k'.
  Tweens::Kill(node);
  Advance(1);
  EXPECT_EQ(X(), 10);
  EXPECT_EQ(notes, "sak");
}

TEST_F(TweenTest, DiesWithItsTargetEvenFromItsOwnCallback) {
  const Task<> flow = Await(MoveX(10, 1).OnComplete(Note('c')), Note('a'));
  // The node dies from inside a tween's callback at 0.2 seconds. Unlike after a kill, the waiting
  // coroutine never resumes and its task counts as abandoned.
  Tweens::Scale(node, 2, 1).SetDelay(0.2f).OnStart({kNoOwner, [this] { node->DestroyNow(); }});
  Tweens::DelayedCall(0.5f, {node, [this] { notes += 'd'; }});
  Advance(2);
  EXPECT_EQ(notes, "");
  EXPECT_TRUE(flow.IsAbandoned());
}

TEST_F(TweenTest, ACallbackMayHoldItsOwnTween) {
  const auto witness = std::make_shared<int>();
  const Tween tween = MoveX(10, 1);
  // The tween holds a callback that holds the tween, a cycle that must be broken when it ends. The
  // witness is back to one owner only if the callback was destroyed. The kill comes in the first
  // update, 0.05 seconds in, so x stops at 0.5.
  tween.OnUpdate({node, [tween, witness] { tween.Kill(); }});
  Advance(1);
  EXPECT_NEAR(X(), 0.5f, 1e-3f);
  EXPECT_EQ(witness.use_count(), 1);
}

TEST_F(TweenTest, AFailingCallbackEndsOnlyItsOwnTween) {
  Tweens::Value(0, 1, 1, [](float) { throw StateError("broken"); });
  MoveX(10, 1);
  Advance(1);
  EXPECT_EQ(X(), 10);
  EXPECT_EQ(Logged("broken"), 1);
  ExpectError("broken");
}

// What a press sets going at a tween's end is still that press's, as a flow's resumption is; one made outside every
// press leaves whoever moves it on at work.
TEST_F(TweenTest, ItsCallbacksRunUnderThePressThatMadeIt) {
  const auto pressOfNow = [this](char mark) {
    return Action{kNoOwner, [this, mark] { notes += mark + std::to_string(PressContext::Now().press) + " "; }};
  };
  {
    const PressScope press({.control = node, .press = 7});
    MoveX(10, 1).OnStart(pressOfNow('s')).OnComplete(pressOfNow('c'));
    Tweens::DelayedCall(0.5f, pressOfNow('d'));
  }
  // Still running after 1.5 of its 3 seconds, so press 9 is the one that completes it and is
  // noted, since no press made it.
  const Tween outside = MoveX(10, 3).OnComplete(pressOfNow('o'));
  Advance(1.5f);
  EXPECT_EQ(PressContext::Now().press, 0u);
  {
    const PressScope later({.control = node, .press = 9});
    outside.Complete();
  }
  EXPECT_EQ(notes, "s7 d7 c7 o9 ");
}

TEST_F(TweenTest, SequencesChainValuesAndRepeatTheirCallbacks) {
  Sequence(node)
      .AppendCallback(Note('0'))
      .Append(MoveX(10, 0.5f))
      .Join(Tweens::Scale(node, 2, 0.25f))
      .AppendInterval(0.25f)
      .Append(MoveX(30, 0.5f))
      .AppendCallback(Note('1'))
      .SetLoops(2)
      .OnComplete(Note('c'));
  // One round lasts 1.25 seconds: move, interval, move. At 1 second the second move is half done,
  // from 10 to 30, so x is 20.
  Advance(1);
  EXPECT_NEAR(X(), 20, 1e-3f);
  EXPECT_EQ(node->LocalScale(), Vec3(2));
  // At 1.5 seconds the second round is 0.25 in, and its first move starts from 0 again: half of 10
  // is 5.
  Advance(0.5f);
  EXPECT_NEAR(X(), 5, 1e-3f);
  Advance(1);
  EXPECT_EQ(X(), 30);
  EXPECT_EQ(notes, "0101c");
}

TEST_F(TweenTest, RotatesTheShortWayAndShakesBackToRest) {
  node->SetLocalEuler({0, 0, 350});
  node->SetLocalPosition({3, 4, 5});
  // From 350 to 30 the short way is 40 degrees up through 360, so halfway is 370, which reads as
  // 10.
  Tweens::Rotate(node, {0, 0, 30}, 1).SetEase(Ease::Linear);
  Tweens::ShakePosition(node, Vec3(10), 1);
  Advance(0.5f);
  EXPECT_NEAR(node->LocalEuler().z, 10, 1e-2f);
  EXPECT_NE(node->LocalPosition(), Vec3(3, 4, 5));
  Advance(0.5f);
  EXPECT_EQ(node->LocalPosition(), Vec3(3, 4, 5));
}

TEST_F(TweenTest, FadesGraphicsAndGroupsAndIsFoundByTheirNode) {
  const Ref<Image> image = node->Add<Image>();
  Tweens::Fade(image, 0.25f, 1);
  Tweens::FadeGroup(node, 0.5f, 1);
  Advance(0.5f);
  // Changing the colour midway shows that the fade writes only alpha: red survives the completion.
  // Completing by node also finds the tween made on the image.
  image->SetColor(kRed);
  Tweens::Complete(node);
  EXPECT_EQ(image->GetColor(), kRed.WithAlpha(0.25f));
  EXPECT_EQ(node->Get<CanvasGroup>()->Alpha(), 0.5f);
}

TEST_F(TweenTest, ATemplateTweenPlaysBothWaysAndRestartsWhenShown) {
  // The relative start is 100 - 40 = 60, and the tween ends at the position given in the template.
  node = InstantiateXml(R"(<Node component="TweenAnimation" pos="100 5" field="pos.x" from="-40"
                                 relative="true" duration="1" ease="Linear"/>)");
  const Ref<TweenAnimation> animation = node->Get<TweenAnimation>();
  animation->onComplete.Add(Note('c'));
  EXPECT_EQ(X(), 60);
  Advance(1.5f);
  EXPECT_EQ(node->AnchoredPosition(), Vec2(100, 5));
  animation->PlayBackwards();
  Advance(0.25f);
  EXPECT_NEAR(X(), 90, 1e-3f);
  // Hiding cuts the backward run short without a 'c'. Showing the node starts the forward run
  // again from 60, and its end gives the second 'c'.
  node->SetActive(false);
  node->SetActive(true);
  EXPECT_EQ(X(), 60);
  Advance(1);
  EXPECT_EQ(notes, "cc");
}

}  // namespace
}  // namespace engine

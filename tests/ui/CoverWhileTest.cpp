#include <stdexcept>

#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Template.h"
#include "engine/tasks/PressContext.h"
#include "engine/tasks/Waits.h"
#include "support/journey/ClientTest.h"
#include "ui/framework/CoverWhile.h"
#include "ui/framework/UIManager.h"

namespace game {
namespace {

constexpr std::string_view kScreen = R"(
  <Dialog name="Deal" title="Card table" onClose="" width="760">
    <Row gap="24" justify="center">
      <Button name="deal" text="Deal"/>
      <Node name="effect" size="10"/>
    </Row>
    <PointerArea name="cover" anchor="stretch" ignoreLayout="true" active="false"/>
  </Dialog>)";

Task<> CoverFor(Ref<Node> cover, float seconds, Ref<Node> owner) {
  const CoverWhile held(cover);
  co_await WaitSeconds(seconds, owner);
}

Task<> CoverThenFail(Ref<Node> cover) {
  const CoverWhile held(cover);
  co_await NextFrame();
  throw std::runtime_error("the effect broke off");
}

Task<> HoldAllFor(Ref<Node> cover, Ref<Button> control, BusyMark busy, float seconds, Ref<Node> owner) {
  const CoverWhile covered(cover);
  const GreyWhile greyed(control);
  const BusyMark::Held marked = busy.Hold();
  co_await WaitSeconds(seconds, owner);
}

class CoverWhileTest : public test::ClientTest {
 protected:
  CoverWhileTest() { InstantiateXml(kScreen, UIManager::Instance().root); }
};

// The cover stands while any flow that raised it runs, and goes with the last however that flow ends: at its end, by a
// throw, or dropped with what it waited on.
TEST_F(CoverWhileTest, TheCoverGoesWithTheLastFlowThatHoldsItOnEveryPath) {
  const Ref<Node> cover = Find("Deal")->FindDeep("cover");
  const Ref<Node> effect = Find("Deal/effect");
  ASSERT_TRUE(CanTap("Deal/deal"));

  CoverFor(cover, 1, effect);
  CoverFor(cover, 2, effect);
  EXPECT_FALSE(CanTap("Deal/deal"));
  EXPECT_EQ(CoverWhile::Holders(*cover), 2);
  Advance(1.5s);
  EXPECT_FALSE(CanTap("Deal/deal")) << "the second flow still holds it";
  Advance(1s);
  EXPECT_TRUE(CanTap("Deal/deal"));
  EXPECT_EQ(CoverWhile::Holders(*cover), 0);

  ExpectError("the effect broke off");
  CoverThenFail(cover);
  EXPECT_FALSE(CanTap("Deal/deal"));
  Frame(2);
  EXPECT_TRUE(CanTap("Deal/deal"));

  CoverFor(cover, 100, effect);
  Frame(2);
  EXPECT_FALSE(CanTap("Deal/deal"));
  effect->Destroy();
  Frame(2);
  EXPECT_TRUE(CanTap("Deal/deal")) << "the flow waited on what is gone, and went with it";
  EXPECT_EQ(CoverWhile::Holders(*cover), 0);
}

// What a press keeps up is told as held past its wait when a request of that press timed out and its waiters left it
// up: one made after the give-up, or let go by its waiter, is not.
TEST_F(CoverWhileTest, WhatAPressStillHoldsAfterItsRequestTimedOutIsNamed) {
  const BusyMark busy, later;
  const engine::PressScope scope({.press = 31, .pressedAt = "Deal/deal"});
  const BusyMark::Held held = busy.Hold();
  EXPECT_TRUE(engine::HeldWhileWaiting::HeldPastTheirWait().empty());
  engine::HeldWhileWaiting::RequestGaveUp(31);
  EXPECT_EQ(engine::HeldWhileWaiting::HeldPastTheirWait(), std::vector<std::string>{"Deal/deal (press 31)"});
  const BusyMark::Held afterwards = later.Hold();
  engine::HeldWhileWaiting::WaitGaveUp();
  EXPECT_FALSE(busy.IsBusy());
  EXPECT_FALSE(later.IsBusy()) << "a wait of the press gave up after it was made";
  EXPECT_TRUE(engine::HeldWhileWaiting::HeldPastTheirWait().empty());
  const BusyMark::Held anew = later.Hold();
  EXPECT_TRUE(later.IsBusy());
  EXPECT_TRUE(engine::HeldWhileWaiting::HeldPastTheirWait().empty()) << "made after the give-up";
}

// What a press's flow keeps up across a wait (a cover, a greyed button, a busy mark) goes when a wait of that press
// gives up at its time-out, while the flow may still wait for the late answer, and the flow's end takes nothing more
// down: another press's hold on the same cover stands, and a wait that no press made frees nothing.
TEST_F(CoverWhileTest, WhatAPressHoldsAcrossAWaitGoesWhenTheWaitGivesUpAndOnlyOnce) {
  const Ref<Node> cover = Find("Deal")->FindDeep("cover");
  const Ref<Node> effect = Find("Deal/effect");
  const Ref<Button> deal = Find("Deal/deal")->Get<Button>();
  const BusyMark busy;
  const auto gaveUp = [](uint64_t press) {
    const engine::PressScope scope({.press = press});
    engine::HeldWhileWaiting::WaitGaveUp();
  };
  {
    const engine::PressScope scope({.press = 7});
    HoldAllFor(cover, deal, busy, 10, effect);
  }
  {
    const engine::PressScope scope({.press = 8});
    CoverFor(cover, 20, effect);
  }
  EXPECT_EQ(CoverWhile::Holders(*cover), 2);
  EXPECT_FALSE(deal->Interactable());
  EXPECT_TRUE(busy.IsBusy());

  gaveUp(0);
  gaveUp(9);
  EXPECT_EQ(CoverWhile::Holders(*cover), 2);
  EXPECT_FALSE(deal->Interactable());
  gaveUp(7);
  EXPECT_EQ(CoverWhile::Holders(*cover), 1) << "press 8 still holds it";
  EXPECT_TRUE(cover->ActiveSelf());
  EXPECT_TRUE(deal->Interactable());
  EXPECT_FALSE(busy.IsBusy());
  gaveUp(7);
  EXPECT_EQ(CoverWhile::Holders(*cover), 1);

  Advance(11s);
  EXPECT_EQ(CoverWhile::Holders(*cover), 1) << "the flow that let go at its time-out takes nothing down at its end";
  EXPECT_TRUE(cover->ActiveSelf());
  EXPECT_TRUE(deal->Interactable());
  EXPECT_FALSE(busy.IsBusy());
  Advance(10s);
  EXPECT_EQ(CoverWhile::Holders(*cover), 0);
  EXPECT_FALSE(cover->ActiveSelf());
}

}  // namespace
}  // namespace game

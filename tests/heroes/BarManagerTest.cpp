/*
 * Drives the bar's manager from both sides of a test server: pushed party messages go in and must
 * reach the registered listeners, while draw requests go out and must open no window.
 */
#include "heroes/RosterTest.h"
#include "heroes/recruit/BarManager.h"
#include "protocol/city/Party.h"
#include "protocol/heroes/Recruiting.h"

namespace game {
namespace {

class BarManagerTest : public test::RosterTest {
 protected:
  BarManagerTest() { LogIn(); }
  static BarManager& Bar() { return *Document().BarManager; }
};

TEST_F(BarManagerTest, PartyPushesReachTheListenersOfTheMomentAndAreNotKept) {
  // Nobody listens yet: the push is dropped quietly.
  server->Push(SC_PartyInfo{.Info = {New<PartyHeroInfo>(PartyHeroInfo{.HeroId = 1})}});
  Frame(2);

  std::string heard;
  const void* first = nullptr;
  const void* second = nullptr;
  // The listeners write to this test's locals by reference, so they must not run after it returns.
  Bar().PartyInfo.Add(kNoOwner, [&](const Ptr<SC_PartyInfo>& info) {
    heard += fmt::format("a{} ", info->Info.size());
    first = info.Get();
  });
  Bar().PartyInfo.Add(kNoOwner, [&](const Ptr<SC_PartyInfo>& info) {
    heard += "b ";
    second = info.Get();
  });
  Bar().PartyHeroInfo.Add(kNoOwner, [&](const Ptr<SC_PartyHeroInfo>& info) {
    heard += fmt::format("hero{}:{}", info->Info->HeroId, info->Info->Feel);
  });
  server->Push(SC_PartyInfo{
      .Info = {New<PartyHeroInfo>(PartyHeroInfo{.HeroId = 1}), New<PartyHeroInfo>(PartyHeroInfo{.HeroId = 2})}});
  server->Push(SC_PartyHeroInfo{.Info = New<PartyHeroInfo>(PartyHeroInfo{.HeroId = 7, .Feel = 500})});
  Frame(2);
  // "a2" with no "a1" before it shows the early one-hero push was not replayed; the rest fixes the
  // order, listeners as added and pushes as sent.
  EXPECT_EQ(heard, "a2 b hero7:500");
  // Equal addresses mean both listeners got the same message object, not a copy each.
  EXPECT_EQ(first, second);
}

TEST_F(BarManagerTest, TheBareDrawRequestsShowNothingAndSendAnEmptyDraw) {
  // Windows may already be open after login, so the test compares counts instead of expecting
  // zero.
  const int windows = static_cast<int>(FindAll("Window").size());
  server->Answer<CS_RollCardInfo>(SC_RollCardInfo{.Result = 2});
  server->Answer<CS_RollCard>(SC_RollCard{.Result = 2});
  Bar().RequestRoleCardInfo();
  Bar().RequestRoleCard();
  Frame(4);
  ASSERT_EQ(server->Received<CS_RollCardInfo>().size(), 1u);
  ASSERT_EQ(server->Received<CS_RollCard>().size(), 1u);
  EXPECT_EQ(server->Received<CS_RollCard>()[0]->CalculateSize(), 0);
  EXPECT_EQ(Logged("role card info"), 1);
  EXPECT_EQ(static_cast<int>(FindAll("Window").size()), windows);

  // Unanswered, the info request still only logs.
  server->Withhold<CS_RollCardInfo>();
  AllowError("");
  Bar().RequestRoleCardInfo();
  Advance(30s);
  // The count is cumulative: one entry for the answered request, one for this one.
  EXPECT_EQ(Logged("role card info"), 2);
}

}  // namespace
}  // namespace game

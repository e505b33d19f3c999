/*
 * Builds a small street scene from XML, then checks a CitySoldier's walk along its route by
 * advancing the test clock, and its heading calculation by moving one waypoint.
 */
#include "city/scene/CitySoldier.h"
#include "engine/scene/Template.h"
#include "support/journey/ClientTest.h"

namespace game {
namespace {

// The two waypoints lie 4 units apart, so at moveSpeed 2 each leg takes 2 seconds; the timings
// below depend on this.
constexpr std::string_view kWalker = R"(
  <Node name="street">
    <Node name="walker" component="CitySoldier" path="route" model="model" moveSpeed="2" turnSpeed="1">
      <Node name="model"/>
    </Node>
    <Node name="route"><Node name="a" pos="0 0 0"/><Node name="b" pos="4 0 0"/></Node>
  </Node>)";

class CitySoldierTest : public test::ClientTest {};

TEST_F(CitySoldierTest, AShuttleArrivesAtTheEndAndWalksBack) {
  const auto street = InstantiateXml(kWalker);
  const auto walker = street->Find("walker")->Get<CitySoldier>();
  int arrivals = 0;
  walker->arriveCallback = {kNoOwner, [&] { ++arrivals; }};
  walker->MoveToStartPoint();
  Advance(1s);
  EXPECT_NEAR(walker->node->Position().x, 2, 0.1f);
  // At 2.5 s in total, the walker reached x=4 at 2 s and is half a second into its return, near
  // x=3.
  Advance(1.5s);
  EXPECT_EQ(arrivals, 1);
  EXPECT_TRUE(walker->isReturn);
  EXPECT_LT(walker->node->Position().x, 4);
  Advance(2.5s);
  EXPECT_FALSE(walker->isReturn);  // back at the start, and out again
  // Reaching the start at 4 s flips isReturn but must not fire the callback.
  EXPECT_EQ(arrivals, 1);
}

TEST_F(CitySoldierTest, TheHeadingTurnsOnlyAboutTheUpright) {
  const auto street = InstantiateXml(kWalker);
  const auto from = street->Find("route/a"), to = street->Find("route/b");
  // Level with the target: no turn.
  EXPECT_EQ(CitySoldier::GetEurleAngle(from, to), Vec3(0));
  // With from at the origin, the expected y angle runs clockwise from +Y through 0 to 360, so
  // offset (-1, 1) gives 315, not -45.
  to->SetPosition(Vec3(1, 1, 0));
  EXPECT_NEAR(CitySoldier::GetEurleAngle(from, to).y, 45, 0.01f);
  to->SetPosition(Vec3(1, -1, 0));
  EXPECT_NEAR(CitySoldier::GetEurleAngle(from, to).y, 135, 0.01f);
  to->SetPosition(Vec3(-1, -1, 0));
  EXPECT_NEAR(CitySoldier::GetEurleAngle(from, to).y, 225, 0.01f);
  to->SetPosition(Vec3(-1, 1, 0));
  EXPECT_NEAR(CitySoldier::GetEurleAngle(from, to).y, 315, 0.01f);
}

}  // namespace
}  // namespace game

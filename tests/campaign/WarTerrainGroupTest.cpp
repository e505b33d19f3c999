/*
 * Taps cells through OnClick and checks how they share one selection: a cell with a group follows
 * the group's rule and is remembered as its last terrain, while a cell without one keeps its own
 * state.
 */
#include <gtest/gtest.h>

#include "campaign/war/WarTerrainItem.h"
#include "engine/scene/Node.h"
#include "support/EngineTest.h"

namespace game {
namespace {

class WarTerrainGroupTest : public test::EngineTest {
 protected:
  // `group` may be empty, which leaves the cell to itself.
  Ref<WarTerrainEmpty> Cell(std::string_view name, const Ref<WarTerrainToggleGroup>& group) {
    const Ref<WarTerrainEmpty> cell = Node::Create(std::string(name))->Add<WarTerrainEmpty>();
    cell->group = group;
    return cell;
  }
};

TEST_F(WarTerrainGroupTest, OneCellIsOnAndASecondTapSwitchesItOffUnlessRepeatsAreAllowed) {
  const Ref<WarTerrainToggleGroup> group = Node::Create("Group")->Add<WarTerrainToggleGroup>();
  group->AllowRepeatClick = false;
  const Ref<WarTerrainEmpty> a = Cell("A", group), b = Cell("B", group);

  a->OnClick();
  EXPECT_TRUE(a->isOn());
  a->OnClick();
  EXPECT_FALSE(a->isOn());
  // The second tap left `a` off, so it is switched on again here to give the tap on `b` something
  // to switch off.
  a->OnClick();
  b->OnClick();
  EXPECT_FALSE(a->isOn());
  EXPECT_TRUE(b->isOn());
  EXPECT_EQ(group->lastTerrain, b);
  group->ToggleOff();
  EXPECT_FALSE(b->isOn());

  group->AllowRepeatClick = true;
  b->OnClick();
  b->OnClick();
  EXPECT_TRUE(b->isOn());

  // Without a group a cell flips itself.
  const Ref<WarTerrainEmpty> alone = Cell("Alone", {});
  alone->OnClick();
  EXPECT_TRUE(alone->isOn());
  alone->OnClick();
  EXPECT_FALSE(alone->isOn());
}

}  // namespace
}  // namespace game

/*
 * Builds a one-row dialog from XML and drives the container in that row through Show. Show returns
 * a result that stays pending while the icons pop in, so the tests step frames until it settles
 * and then read the views from it. Icon scale is the measure of progress: 0 before an icon's turn,
 * 1 once it has popped.
 */
#include "battle/view/GameEndItemContainer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "protocol/battle/Results.h"
#include "support/journey/ClientTest.h"
#include "ui/framework/UIManager.h"
#include "ui/items/ItemShowView.h"

namespace game {
namespace {

constexpr std::string_view kRewards = R"(
  <Dialog name="Rewards" title="Victory" onClose="">
    <Row name="items" component="GameEndItemContainer" gap="16" justify="center" minWidth="480" minHeight="120"/>
  </Dialog>)";

class GameEndItemContainerTest : public test::ClientTest {
 protected:
  GameEndItemContainerTest() {
    InstantiateXml(kRewards, UIManager::Instance().root);
    container = Find("Rewards/items")->Get<GameEndItemContainer>();
  }

  static List<Ptr<ItemSturct>> Items(std::initializer_list<std::pair<int, int>> items) {
    List<Ptr<ItemSturct>> list;
    // The first number of a pair is the item's id and the second its count, so {10, 120} shows the
    // text "120".
    for (const auto [id, count] : items) list.push_back(New<ItemSturct>(ItemSturct{.Itemid = id, .ItemNum = count}));
    return list;
  }

  Ref<GameEndItemContainer> container;
};

TEST_F(GameEndItemContainerTest, TheRewardsPopInOneAfterAnother) {
  const auto showing = container->Show(Items({{10, 120}, {13, 5000}, {14, 3000}}));
  Frame();
  RunUntil([&] { return !showing.IsPending(); }, 3s);
  const auto views = showing.Result();
  ASSERT_EQ(views.Count(), 3);
  for (const auto& view : views) EXPECT_FLOAT_EQ(view->node->LocalScale().x, 1);
  EXPECT_TRUE(Shows("120")) << AllTexts();
  Picture("GameEndItemContainer");

  // A second showing reuses the icons; an empty one shows none at once.
  const auto again = container->Show(Items({{11, 7}}));
  RunUntil([&] { return !again.IsPending(); }, 3s);
  EXPECT_EQ(again.Result().Count(), 1);
  // Compares the pointers, not the contents: the view that showed item 10 must now be the one
  // showing item 11.
  EXPECT_EQ(again.Result()[0].Get(), views[0].Get());
  const auto none = container->Show({});
  // No frame runs between Show and this check, so an empty list has to finish within the call
  // itself.
  EXPECT_FALSE(none.IsPending());
  EXPECT_TRUE(none.Result().empty());
}

TEST_F(GameEndItemContainerTest, IconsGrowFromNothingAFrameLater) {
  const auto showing = container->Show(Items({{10, 1}, {12, 2}}));
  EXPECT_TRUE(showing.IsPending());
  const auto icons = Find("Rewards/items")->Children();
  ASSERT_GE(icons.size(), 2u);
  EXPECT_FLOAT_EQ(icons[0]->LocalScale().x, 0);
  EXPECT_FLOAT_EQ(icons[1]->LocalScale().x, 0);
  Advance(100ms);
  EXPECT_FLOAT_EQ(icons[1]->LocalScale().x, 0);  // the second waits for the first
  RunUntil([&] { return !showing.IsPending(); }, 3s);
}

}  // namespace
}  // namespace game

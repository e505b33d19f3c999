/*
 * Checks development helpers of two kinds: a linked list of units that closes gaps with its last
 * unit, and scene components that work on the nodes assigned to them. The list tests change the
 * list directly and walk it again to compare both its order and its links. The component tests
 * build a small tree, assign the references, and then run a frame or raise a click before reading
 * what the component wrote.
 */
#include <gmock/gmock.h>

#include "devtools/ServerHitTest.h"
#include "devtools/test/ImageEdit.h"
#include "devtools/test/TestBehaviours.h"
#include "devtools/test/UnitLinkedList.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "support/EngineTest.h"

namespace game {
namespace {

class DebugBehavioursTest : public test::EngineTest {};

class UnitLinkedListTest : public test::EngineTest {
 protected:
  // Units 1 to `count`, in order.
  List<std::shared_ptr<Unit>> Fill(int count) {
    List<std::shared_ptr<Unit>> units;
    for (int i = 0; i < count; ++i) {
      units.push_back(std::make_shared<Unit>());
      // The returned pointers keep removed units alive, so `units[i]` stays the unit with id i + 1
      // however the list is rearranged.
      list.AddUnit(units.back());
    }
    return units;
  }

  // The ids from the start, checking that each right link is mirrored by a left one.
  List<int64_t> Ids() const {
    List<int64_t> ids;
    std::shared_ptr<Unit> previous;
    list.forEachList([&](const std::shared_ptr<Unit>& unit) {
      // `previous` starts out empty, so the first unit must have no left neighbour.
      EXPECT_EQ(unit->left.lock(), previous) << unit->id;
      ids.push_back(unit->id);
      previous = unit;
    });
    // After the walk `previous` is the last unit visited. For an empty list both sides are null.
    EXPECT_EQ(list.end, previous);
    return ids;
  }

  UnitLinkedList list;
};

TEST_F(UnitLinkedListTest, RemovingMovesTheLastUnitIntoTheGap) {
  const auto units = Fill(5);
  EXPECT_EQ(units[0]->id, 1);
  EXPECT_TRUE(units[0]->isSame(*list.start));
  // From 1 2 3 4 5, unit 5 leaves the end and is linked between 1 and 3, which makes 4 the new
  // end.
  list.reMoveUnit(units[1]);  // 5 takes the place of 2
  EXPECT_THAT(Ids(), testing::ElementsAre(1, 5, 3, 4));
  EXPECT_EQ(Logged("remove:2"), 1);
  EXPECT_EQ(Logged("start:1 end:4"), 1);
  list.reMoveUnit(units[0]);  // the last becomes the first
  EXPECT_THAT(Ids(), testing::ElementsAre(4, 5, 3));
  list.reMoveUnit(units[4]);  // next to the last: the last stays where it is
  EXPECT_THAT(Ids(), testing::ElementsAre(4, 3));
  list.reMoveUnit(units[2]);  // the last just goes
  EXPECT_THAT(Ids(), testing::ElementsAre(4));
  list.reMoveUnit(units[3]);
  EXPECT_THAT(Ids(), testing::IsEmpty());
  EXPECT_FALSE(list.start);
  EXPECT_EQ(Logged("start:-1 end:-1"), 1);
}

TEST_F(UnitLinkedListTest, ShowsTheChainAndStopsAWalkThatLoops) {
  const auto units = Fill(2);
  list.listVisioable();
  // Each unit prints its left neighbour, itself and its right neighbour, with -1 where there is
  // none.
  EXPECT_EQ(Logged("<-[-1]{1}[2]-><-[1]{2}[-1]->"), 1);
  units[1]->right = units[0];  // a loop
  ExpectError("存在循环引用！");
  int visited = 0;
  list.forEachList([&](const std::shared_ptr<Unit>&) { ++visited; });
  // The walk gives up after 10,000 visits, which is 5,000 rounds of these two units.
  EXPECT_EQ(visited, 10'000);
  // Opens the loop again, so that the list is a plain chain when the fixture is destroyed.
  units[1]->right.reset();
}

TEST_F(DebugBehavioursTest, TheAngleOfTheTargetNamesTheNodeAndTurnsTheFigure) {
  const auto root = engine::Node::Create("root");
  const auto origin = engine::Node::Create("origin", root);
  const auto target = engine::Node::Create("target", root);
  const auto figure = engine::Node::Create("figure", root);
  origin->SetPosition({1, 1, 0});
  target->SetPosition({1, 3, 0});
  const auto test = root->Add<AngleTest>();
  test->origin = origin;
  test->target = target;
  test->Avator = figure;
  Frame();
  // The target lies at (0, 2) from the origin, straight up, hence 90 degrees.
  EXPECT_FLOAT_EQ(test->angle, 90);
  EXPECT_EQ(root->Name(), "AngleTest 90");
  // The z part of a quaternion for a turn about z is the sine of half the angle: 90 degrees give
  // sin 45, about 0.707.
  EXPECT_NEAR(figure->Rotation().z, std::sin(glm::radians(45.0f)), 1e-5f);
}

TEST_F(DebugBehavioursTest, TheHitTestSceneWritesEachWeightAndDrawsItsAreas) {
  const auto root = engine::Node::Create("root");
  const auto place = [&](std::string_view name, engine::Vec3 position) {
    const auto node = engine::Node::Create(name, root);
    node->SetPosition(position);
    return node;
  };
  const auto test = root->Add<ServerHitTest>();
  test->targetPos = place("target", {4, 0, 0});
  test->circlePos = place("circle", {0, 0, 0});
  test->sectorPos = place("apex", {0, 0, 0});
  test->sectorPosEnd = place("sectorEnd", {10, 0, 0});
  test->rayPos = place("rayStart", {-3, 5, 0});
  test->rayPosEnd = place("rayEnd", {-3, 15, 0});
  test->targetRadius = 1;
  test->circleRadius = 4;
  test->sectorAngle = 90;
  test->rayWidth = 2;
  Frame();
  // The target's centre is 4 away from a circle of radius 4, exactly on its edge, and counts half.
  // In the sector it lies on the axis, 4 along a length of 10, and counts fully.
  EXPECT_EQ(test->circleTest, "circle:0.5");
  EXPECT_EQ(test->sectorTest, "sector:1");
  EXPECT_EQ(test->rayTest, "ray:0");  // behind the ray's start
  // Directions are end minus start and keep their length: (-3, 15) - (-3, 5) is (0, 10).
  EXPECT_EQ(test->sectorDir, engine::Vec2(10, 0));
  EXPECT_EQ(test->rayDir, engine::Vec2(0, 10));
  EXPECT_FALSE(engine::DebugDraw::Segments().empty());
}

TEST_F(DebugBehavioursTest, ACellsPressReachesTheCallbackAndPositionsAreTinted) {
  const auto root = engine::InstantiateXml(R"(
    <Canvas component="ImageEditManager" preview="preview">
      <Image name="preview"/>
      <Node name="2,3" component="ImageEdit Button"><Image name="Image"/></Node>
      <Node name="4,-1" component="ImageEdit Button"><Image name="Image"/></Node>
    </Canvas>)");
  const auto manager = root->Get<ImageEditManager>();
  ASSERT_EQ(manager->edits.size(), 2u);
  EXPECT_EQ(ImageEditControl::Instance().manager, manager);
  const Ref<ImageEdit> second = manager->edits[1];
  // A cell takes its position from its node's name, so the names in the template above are data,
  // signs included.
  EXPECT_EQ(second->GetPosition().x, 4);
  EXPECT_EQ(second->GetPosition().y, -1);

  List<std::string> chosen;
  ImageEditControl::Instance().Init(engine::Texture::Create(64, 32), {engine::kNoOwner, [&](Ref<ImageEdit> cell) {
                                                                        chosen.push_back(cell->node->Name());
                                                                      }});
  EXPECT_EQ(manager->preview->node->Size(), engine::Vec2(64, 32));
  EXPECT_EQ(second->image->GetColor().a, 0);
  second->button->onClick.Raise();
  EXPECT_THAT(chosen, testing::ElementsAre("4,-1"));
  // No cell stands at (9, 9), and that position is passed over. The cell not listed stays
  // transparent.
  ImageEditControl::Instance().AddPosition({{4, -1}, {9, 9}});
  EXPECT_EQ(second->image->GetColor().r, 0.9f);
  EXPECT_EQ(manager->edits[0]->image->GetColor().a, 0);
}

}  // namespace
}  // namespace game

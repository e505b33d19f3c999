#include <stdexcept>

#include "engine/scene/Template.h"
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

}  // namespace
}  // namespace game

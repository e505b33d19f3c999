/*
 * Checks widgets that fit their own size to their content, and a strip that glides to a chosen
 * element. The fitters are called directly and their sizes read straight afterwards, with no frame
 * in between, so they must not depend on a later layout pass. The strip is first asked which
 * element an offset belongs to, then sent to one and given time to arrive.
 */
#include "engine/scene/Template.h"
#include "engine/text/Text.h"
#include "support/journey/ClientTest.h"
#include "ui/framework/UIManager.h"
#include "ui/widgets/Fitters.h"
#include "ui/widgets/SliderSelection.h"

namespace game {
namespace {

constexpr std::string_view kScreen = R"(
  <Dialog name="Report" title="Battle report" onClose="" width="900">
    <Row gap="16" align="start">
      <Node name="gridBox" size="240 10" component="Grid UIContentHeightFitter" grid="." columns="2" cell="100 100" gap="10 10"
            padding="5">
        <Image repeat="5" name="cell{i}" sprite="PanelCard"/>
        <Image name="hidden" sprite="PanelCard" active="false"/>
      </Node>
      <Node name="columnBox" size="300 10" component="Column UIContentHeightFitter" vertical="." gap="8" padding="10">
        <Text name="line" text="The walls held." fontSize="32" width="300"/>
        <Image name="block" sprite="PanelCard" height="60"/>
        <Image name="gone" sprite="PanelCard" height="60" active="false"/>
      </Node>
      <Image name="chip" sprite="PanelGlass" component="UITextSiziFitter" padding="10 10 4 4">
        <Text name="chipText" text="Victory" anchor="center" wrap="false"/>
      </Image>
    </Row>
    <Mask name="strip" size="600 100">
      <Row name="content" anchor="left" pivot="0 0.5"><Image repeat="6" name="e{i}" sprite="PanelCard" size="200 100"/></Row>
      <PointerArea name="touch" anchor="stretch" component="TouchablePanel SliderSelection" touchablePanel="." Content="content"
                   _elemWorldWidth="200"/>
    </Mask>
  </Dialog>)";

class FitterTest : public test::ClientTest {
 protected:
  FitterTest() { InstantiateXml(kScreen, UIManager::Instance().root); }
};

TEST_F(FitterTest, FittersSizeTheirRectanglesAtOnce) {
  Find("Report/gridBox")->Get<UIContentHeightFitter>()->SetHeight();
  EXPECT_EQ(Find("Report/gridBox")->Size().y, 330);  // 3 rows of 100, 2 gaps of 10, margins of 5

  Find("Report/columnBox")->Get<UIContentHeightFitter>()->SetHeight();
  // The text's height depends on the font, so it is read and not written down. To it come the
  // block's 60, one gap of 8 and two margins of 10; the inactive image adds neither its 60 nor a
  // second gap.
  const float line = Find("Report/line")->Size().y;
  EXPECT_EQ(Find("Report/columnBox")->Size().y, line + 60 + 8 + 20);

  const Ref<Node> chip = Find("Report/chip");
  chip->Get<UITextSiziFitter>()->ChangeRect();
  // The padding "10 10 4 4" adds 10 + 10 to the width and 4 + 4 to the height.
  EXPECT_EQ(chip->Size().x, Layout::PreferredWidth(Find("Report/chipText")) + 20);
  EXPECT_EQ(chip->Size().y, Layout::PreferredHeight(Find("Report/chipText")) + 8);
}

TEST_F(FitterTest, TheStripGlidesToTheChosenElement) {
  const Ref<SliderSelection> strip = Find("Report/touch")->Get<SliderSelection>();
  strip->_touchPanelInitPosition = Find("Report/touch")->Position();
  // The element's width is wanted in world units, so the 200 of the layout is multiplied by the
  // node's world scale.
  strip->_elemWorldWidth = 200 * Find("Report/touch")->WorldScale().x;
  // Elements are 200 wide without gaps: 280 / 200 = 1.4 gives 1, while 300 / 200 = 1.5 already
  // gives 2. An offset to the other side of the start gives 0.
  EXPECT_EQ(strip->GetNearlyIndexOfLocal(-280), 1);
  EXPECT_EQ(strip->GetNearlyIndexOfLocal(-300), 2);
  EXPECT_EQ(strip->GetNearlyIndexOfLocal(50), 0);
  strip->SetPIndex(3);
  Frame(60);
  // Element 3 starts at 3 * 200, so the content has moved by exactly -600.
  EXPECT_EQ(Find("Report/content")->AnchoredPosition().x, -600);
  EXPECT_EQ(strip->CurrentState(), SliderSelection::State::InStatic);
}

}  // namespace
}  // namespace game

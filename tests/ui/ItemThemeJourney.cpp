/*
 * Builds one sample screen with a grid of item cells, a row of costs and two tips, and pictures
 * them together. The cells come out of the XML empty and are filled afterwards by name, so the
 * repeat count, the name pattern and the list of ids have to agree.
 */
#include "engine/scene/Template.h"
#include "support/journey/ClientTest.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/items/ItemShowControler.h"
#include "ui/items/ItemShowView.h"

namespace game {
namespace {

class ItemThemeJourney : public test::ClientTest {};

// Item frames by grade, cost rows and tips beside the rest of the theme. SCREEN_SIZE pictures it at other sizes.
TEST_F(ItemThemeJourney, FramesCostsAndTipsSitTogether) {
  const Ref<Node> sampler = InstantiateXml(R"(
    <FullScreen name="Armoury" title="Armoury" onClose="">
      <CostRow slot="header" icon="GoldIcon" text="5,000"/>
      <Panel title="By grade">
        <Grid name="grades" cell="96" gap="30 40" padding="0 0 30" columns="7" justify="center">
          <ItemShowView repeat="7" name="grade{n}"/>
        </Grid>
      </Panel>
      <Panel title="Costs">
        <Row gap="16">
          <CostRow icon="FoodIcon" text="&lt;color=green&gt;12K&lt;/color&gt;/8K"/>
          <CostRow icon="IronIcon" text="&lt;color=red&gt;300&lt;/color&gt;/2K"/>
          <CostRow icon="SilverIcon" text="1.2M"><IconButton slot="after" icon="GlyphPlus" size="36" inset="9"/></CostRow>
          <Spacer/>
          <Button style="primary" text="Forge"><Cost icon="GoldIcon" text="120" iconSize="26"/></Button>
        </Row>
      </Panel>
    </FullScreen>)",
                                           UIManager::Instance().root);
  const int items[] = {12, 13, 3001001, 4000101, 5001003, 21, 10};
  // The index starts at 0 but the cell names at 1, so items[0] goes to grade1. Counts run from 700
  // to 4,900, which puts both plain and shortened numbers in the picture.
  for (int i = 0; i < 7; ++i) {
    const auto controler = sampler->FindDeep(fmt::format("grade{}", i + 1))
                               ->Get<ItemShowView>()
                               ->SetConfigId(items[i], (i + 1) * 700, true);
    // The sword shows its level and upgrade mark as an owned piece does.
    if (items[i] == 3001001) controler->SetItemStrenth(3);
  }
  UIUtils::SimpleTips("The smiths have finished your sword.");
  UIUtils::SimpleItemTips(3001001, 1, 0.2f, 2);
  // Far enough in for the tips to show, and early enough that the first is still up.
  Advance(200ms);
  Picture("TestItemTheme");
  EXPECT_TRUE(Shows("The smiths have finished your sword."));
  // The cell must still take a tap while the tips are on screen.
  EXPECT_TRUE(CanTap("Armoury/grade4"));
}

}  // namespace
}  // namespace game

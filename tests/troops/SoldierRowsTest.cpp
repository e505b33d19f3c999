/*
 * Builds two row components from XML under the UI root and calls their methods directly instead of
 * tapping them. One test sends counts through the slider and the click handlers and reads back the
 * clamped number; the other fills a report row and reads its texts.
 */
#include "city/troops/window/SoldierCountListItem.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/scene/Template.h"
#include "engine/text/Text.h"
#include "support/journey/ClientTest.h"
#include "ui/framework/UIManager.h"

namespace game {
namespace {

// The names are what the tests rely on: Find walks Rows/count and Rows/report, and ui.slider names
// the child that is bound to the row.
constexpr std::string_view kRows = R"(
  <Column name="Rows">
    <Node name="count" component="SoldierCountListItem" size="400 60" ui.slider="slider">
      <Slider name="slider" size="300 40" max="100"/>
    </Node>
    <Row name="report" component="SoldierItemBase">
      <Image name="SoldierIcon" size="40"/><Text name="SoldierName"/><Text name="SoldierNum"/>
    </Row>
  </Column>)";

class SoldierRowsTest : public test::ClientTest {
 protected:
  SoldierRowsTest() { InstantiateXml(kRows, UIManager::Instance().root); }
};

TEST_F(SoldierRowsTest, TheCountFollowsTheSliderAndStaysWithinItsRange) {
  const auto row = Find("Rows/count")->Get<SoldierCountListItem>();
  row->maxCount = 8;
  row->Init(std::any(42));  // data of another type leaves none and still binds the slider
  EXPECT_FALSE(row->data);
  // The fraction is dropped, not rounded: 7.9 gives 7, which is below the maximum of 8, so
  // clamping cannot explain it.
  row->ui.slider->SetValue(7.9f);
  EXPECT_EQ(row->seleteCount, 7);
  row->OnClick_ChangeSoldier(20);
  EXPECT_EQ(row->seleteCount, 8);
  row->OnClick_AddSoldier();
  EXPECT_EQ(row->seleteCount, 8);
  row->OnClick_ChangeSoldier(-2);
  EXPECT_EQ(row->seleteCount, 0);
  row->OnClick_RemoveSoldier();
  EXPECT_EQ(row->seleteCount, 0);
}

TEST_F(SoldierRowsTest, AReportRowFindsItsPartsByNameAndMarksWhatIsUnknown) {
  const auto report = Find("Rows/report")->Get<SoldierItemBase>();
  ASSERT_TRUE(report->NameTxt);
  ASSERT_TRUE(report->NumTxt);
  report->SetData(0, 1001, 25);
  EXPECT_EQ(report->NameTxt->Value(), "Swordsmen");
  EXPECT_EQ(report->NumTxt->Value(), "25");
  AllowError("99999");
  report->SetData(0, 99999, -1);
  EXPECT_EQ(report->NameTxt->Value(), "???");
  EXPECT_EQ(report->NumTxt->Value(), "???");
}

}  // namespace
}  // namespace game

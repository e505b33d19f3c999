/*
 * Builds single report rows from inline XML, feeds each one a table of inputs and compares the
 * texts and visibility that result. Both tests make a new row for every case, so nothing an
 * earlier case wrote or hid can carry over.
 */
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/text/Text.h"
#include "social/reports/BattleMailGroupItem.h"
#include "support/journey/ClientTest.h"

namespace game {
namespace {

using ReportRowsTest = test::ClientTest;

// The rows find their texts by name, as a template lays them out.
TEST_F(ReportRowsTest, AnAnalysisRowHidesAnOwnNumberThatIsMissingOrNothing) {
  constexpr int kMissing = BattleMailAnalysisItem::kMissing;
  struct Case {
    int self, target;
    // The first is the flag handed to SetData, the second the active state expected of the row
    // afterwards.
    bool hide, shown;
    std::string selfText, targetText;
  };
  // With the flag set, an own number of 0 or kMissing hides the row, while -4 keeps it, as does a
  // missing target. The texts are filled in even on a hidden row.
  const Case cases[] = {
      {kMissing, 7, true, false, "???", "7"},  {0, 7, true, false, "0", "7"},  {0, 7, false, true, "0", "7"},
      {12, kMissing, true, true, "12", "???"}, {-4, 0, true, true, "-4", "0"},
  };
  for (const Case& c : cases) {
    const Ref<Node> row = InstantiateXml(R"(<Node component="BattleMailAnalysisItem">
                                              <Text name="ownSelfNum"/><Text name="enemyTargetNum"/>
                                            </Node>)");
    const Ref<BattleMailAnalysisItem> item = row->Get<BattleMailAnalysisItem>();
    ASSERT_TRUE(item->SelfLbl && item->TargetLbl);
    item->SetData(c.self, c.target, c.hide);
    EXPECT_EQ(row->ActiveSelf(), c.shown) << c.self << " " << c.hide;
    EXPECT_EQ(item->SelfLbl->PlainText(), c.selfText);
    EXPECT_EQ(item->TargetLbl->PlainText(), c.targetText);
  }
}

TEST_F(ReportRowsTest, AnAttributeRowShowsTheCountWithTheChangesSign) {
  struct Case {
    std::string name;
    int count, add;
    std::string shownName, countText, addText;
  };
  // The change gives only the sign: count 5 with change -1 reads "-5", not "-1", and a change of 0
  // leaves the text empty.
  const Case cases[] = {
      {"Attack", 5, -1, "Attack", "5", "-5"},
      {"Attack", 5, 3, "Attack", "5", "+5"},
      {"Attack", 5, 0, "Attack", "5", ""},
      {"", 8, 2, "Defence", "8", "+8"},  // no name keeps the one the row had
  };
  for (const Case& c : cases) {
    const Ref<Node> row = InstantiateXml(R"(<Node component="BattleMailAtributeItem">
                                              <Text name="Name" text="Defence"/><Text name="Count"/><Text name="AddNum"/>
                                            </Node>)");
    const Ref<BattleMailAtributeItem> item = row->Get<BattleMailAtributeItem>();
    ASSERT_TRUE(item->data.nameTxt && item->data.countTxt && item->data.addTxt);
    item->Show(c.name, c.count, c.add);
    EXPECT_EQ(item->data.nameTxt->PlainText(), c.shownName);
    EXPECT_EQ(item->data.countTxt->PlainText(), c.countText);
    EXPECT_EQ(item->data.addTxt->PlainText(), c.addText) << c.add;
    // Green for a gain, red for a loss.
    const std::string& tagged = item->data.addTxt->Value();
    // Value() keeps the markup that PlainText() drops, so a difference shows that some tag is
    // there, though not which colour.
    if (c.add != 0) EXPECT_NE(tagged, c.addText) << "no colour on " << c.add;
  }
}

}  // namespace
}  // namespace game

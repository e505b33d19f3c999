/*
 * Checks how the office rows and the ranks' chart turn table rows and server records into text,
 * visibility and layout. The fixture keeps the tables as bytes in memory and serves them to
 * TableLoader. A test encodes its rows with SetRows, builds a row component from a small XML tree,
 * calls its show method and reads the nodes back. The tables must be set before a row is shown by
 * id. The layout test fills no table of its own and works on node geometry.
 */
#include "court/office/OfficialRows.h"

#include <gtest/gtest.h>

#include "config/app/Global.h"
#include "config/court/Offices.h"
#include "config/player/Bonuses.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "court/office/OfficialListWindow.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/text/Text.h"
#include "protocol/court/Offices.h"
#include "protocol/wire/ConfDefine.h"
#include "support/journey/ClientTest.h"
#include "ui/widgets/UISelectGroup.h"

namespace game {
namespace {

using namespace tables;

// The rows over tables held in memory, in the sample language: every table empty but those a test fills.
class OfficialRowsTest : public test::ClientTest {
 protected:
  OfficialRowsTest() {
// Tables.inc expands TABLE once for each table it lists, which gives files one entry with empty
// bytes per name.
#define TABLE(Name) files.push_back({#Name, {}});
#include "config/Tables.inc"
#undef TABLE
    // The function reads files when it is called, not now, so bytes that SetRows replaces later
    // are seen by the next load. It holds this and is good only for the fixture's lifetime.
    TableLoader::SetBytesDicFunc([this] { return files; });
    SetRows<GlobalConfigDefine>(
        {{.DispatchResBuildPos = "3,5", .EveryMonthCradLower = "10:1,12:1", .EveryMonthCradHigh = "10:1,12:1"}});
  }

  // Encodes the rows as one table file and puts it in place of that table's bytes. Nothing is
  // appended: a second call for the same row type drops the earlier rows, as the bonus test does
  // when it sets signed_ alone.
  template <class Row>
  void SetRows(std::initializer_list<Row> rows) {
    ConfDefine<Row> file;
    for (const Row& row : rows) file.Rows.push_back(New<Row>(row));
    const std::string_view rowName = Row::kMessageType.name;
    // The table is named after the row's message, cut before its last "Define":
    // GuanZhiTargetDefine gives GuanZhiTarget.
    const std::string_view table = rowName.substr(0, rowName.rfind("Define"));
    // The result of the find is used unchecked, so the row type must belong to a table listed in
    // Tables.inc.
    std::ranges::find(files, table, &TableFile::name)->bytes = file.ToByteArray();
    // Unloading comes after the bytes are replaced, so that what is loaded next comes from the new
    // ones.
    TableLoader::UnLoad();
    Bake();
  }

  // The attributes tie the component's fields to the children by name, so the two sets of names
  // must agree.
  static Ref<OfficialConditionItem> ConditionRow() {
    return InstantiateXml(R"(<Node component="OfficialConditionItem" data.content="content" data.num="num"
                                   data.goBtn="go" data.stateSelect="state">
                               <Text name="content"/><Text name="num"/><Button name="go"/>
                               <Node name="state" component="UISelectGroup"/>
                             </Node>)")
        ->Get<OfficialConditionItem>();
  }

  static Ref<OfficialBuffItem> BuffRow() {
    return InstantiateXml(R"(<Node component="OfficialBuffItem" content="content" forward="forward" behind="behind"
                                   arrow="arrow">
                               <Text name="content"/><Text name="forward"/><Node name="arrow"/><Text name="behind"/>
                             </Node>)")
        ->Get<OfficialBuffItem>();
  }

  TableFiles files;
};

TEST_F(OfficialRowsTest, ATargetCountsTowardsTheAmountItsDataEndsIn) {
  // The amount is the number after the colon: "3:30" needs 30, while "1001:" and "3:level" give
  // none and need 0. The count is capped by it, so 4 recorded against row 3 reads 0/0.
  SetRows<GuanZhiTargetDefine>({
      {.Id = 1, .DesId = 67020, .Data = "3:30", .QuickOpen = {"1", "MainCityWindow"}},
      {.Id = 2, .DesId = 67020, .Data = "1001:"},
      {.Id = 3, .DesId = 67020, .Data = "3:level"},
      {.Id = 4, .DesId = 67020, .Data = "3:30", .QuickOpen = {""}},
  });
  const auto record = [](int cur, int state) {
    return New<GuanZhiTargetInfo>(GuanZhiTargetInfo{.State = state, .Cur = cur});
  };
  // A target is done when its record's state is 1 or its rank lies below the player's: a count of
  // 7 with state 0 is done at rank -1. The go button shows only on the player's own rank, for an
  // undone target whose QuickOpen names a way.
  struct Case {
    int id;
    Ptr<GuanZhiTargetInfo> record;
    int current;  // the rank against the player's: -1 below, 0 the same, 1 above
    bool done;
    std::string num;
    bool go;
  };
  const Case cases[] = {
      {1, nullptr, 0, false, "0/30", true},
      {1, record(12, 0), 0, false, "12/30", true},
      {1, record(45, 1), 0, true, "30/30", false},  // done: the count is hidden and never above the amount
      {1, nullptr, -1, true, "0/30", false},        // a rank below the player's is passed
      {1, record(7, 0), -1, true, "7/30", false},
      {1, record(5, 0), 1, false, "5/30", false},  // a rank above offers no way there yet
      {2, nullptr, 0, false, "0/0", false},        // no amount at the end: 0 needed
      {3, record(4, 0), 0, false, "0/0", false},
      {4, nullptr, 0, false, "0/30", false},  // a way that names nothing is none
  };
  for (const Case& c : cases) {
    const auto row = ConditionRow();
    EXPECT_EQ(row->Show(c.id, c.record, c.current), c.done) << c.id << " " << c.num;
    EXPECT_FALSE(row->IsItem);
    // The text is compared even where the next check expects it hidden, which is how the cap of 45
    // to 30/30 is seen.
    EXPECT_EQ(row->data.num->PlainText(), c.num) << c.id;
    EXPECT_EQ(row->data.num->node->ActiveSelf(), !c.done) << c.id << " " << c.num;
    EXPECT_EQ(row->data.stateSelect->index, c.done ? 2 : 1) << c.id << " " << c.num;
    EXPECT_EQ(row->data.goBtn->node->ActiveSelf(), c.go) << c.id << " " << c.num;
  }
}

TEST_F(OfficialRowsTest, ABonusIsDividedByItsFormatTowardZero) {
  SetRows<AdditiveDefine>({
      {.Id = 1, .DescId = 67040, .ValueFormat = "{0}%", .Format = 100},
      {.Id = 2, .DescId = 67040, .ValueFormat = "+{0} troops", .Format = 0},
  });
  struct Case {
    int id, value;
    std::string shown;
  };
  // The remainder is dropped toward zero: -250 by 100 gives -2, where rounding down would give -3.
  // A Format of 0, as in row 2, leaves the value undivided.
  for (const Case& c : {Case{1, 250, "2%"}, Case{1, -250, "-2%"}, Case{1, 99, "0%"}, Case{2, 250, "+250 troops"}}) {
    const auto row = BuffRow();
    row->ShowData({c.id, c.value});
    EXPECT_EQ(row->behind->PlainText(), c.shown) << c.id << " " << c.value;
    EXPECT_FALSE(row->forward->node->ActiveSelf() || row->arrow->ActiveSelf());
  }

  struct Plus {
    int value, format;
    std::string shown;
  };
  // ShowPlus works from the row handed to it, which has no Id here. It also treats a Format of 0
  // differently from ShowData: 250 becomes 0%, not 250.
  for (const Plus& c : {Plus{250, 100, "2%"}, Plus{-250, 100, "-2%"}, Plus{250, 0, "0%"}}) {
    const auto row = BuffRow();
    row->ShowPlus(AdditiveDefine{.Value = c.value, .DescId = 67040, .Format = c.format});
    EXPECT_EQ(row->behind->PlainText(), c.shown) << c.value << "/" << c.format;
  }

  // The ranks' chart writes "{0}%" whatever form the row has of its own; the offices window keeps the row's form.
  const AdditiveDefine signed_{.Id = 1, .Value = 50, .DescId = 67040, .ValueFormat = "+{0}%", .Format = 10};
  SetRows<AdditiveDefine>({signed_});
  const auto chart = BuffRow(), offices = BuffRow();
  chart->ShowPlus(signed_);
  offices->ShowData({1, 50});
  EXPECT_EQ(chart->behind->PlainText(), "5%");
  EXPECT_EQ(offices->behind->PlainText(), "+5%");
  // 50 and 150 by 10 give 5 and 15, and the plus sign in ValueFormat is left out on both sides of
  // the arrow.
  chart->ShowNormalAndPlus(signed_,
                           AdditiveDefine{.Value = 150, .DescId = 67040, .ValueFormat = "+{0}%", .Format = 10});
  EXPECT_EQ(chart->forward->PlainText(), "5%");
  EXPECT_EQ(chart->behind->PlainText(), "15%");

  const auto row = BuffRow();
  // Each side is divided by itself: 150 by 100 is cut to 1 and -250 by 100 to -2.
  row->ShowNormalAndPlus(AdditiveDefine{.Value = 150, .DescId = 67040, .Format = 100},
                         AdditiveDefine{.Value = -250, .DescId = 67040, .Format = 100});
  EXPECT_TRUE(row->forward->node->ActiveSelf() && row->arrow->ActiveSelf() && row->behind->node->ActiveSelf());
  EXPECT_EQ(row->forward->PlainText(), "1%");
  EXPECT_EQ(row->behind->PlainText(), "-2%");
}

// Laying out the chart: a badge takes its pictures, the backdrop and name at their own sizes, and its place; a
// connector spans two badges from the middle between them, turned from one toward the other.
TEST_F(OfficialRowsTest, TheChartsLayoutPlacesABadgeAndStretchesAConnectorBetweenTwo) {
  const auto chart = InstantiateXml(R"(<Node size="800 600">
      <Node name="badge" component="OfficialListItem" Icon="icon" Bg="bg" Name="name" size="100">
        <Image name="icon" size="40"/><Image name="bg" size="10"/><Image name="name" size="10"/>
      </Node>
      <Node name="other" size="100" pos="240 480"/>
      <Image name="line" component="OfficialListLine" line="." size="10 6"/>
    </Node>)");
  const auto badge = chart->Find("badge")->Get<OfficialListItem>();
  // The textures differ in size, so swapped pictures, or a node left at the 10 the XML gave it,
  // would show.
  const Ptr<Sprite> icon = Sprite::Create(Texture::Create(8, 8)), bg = Sprite::Create(Texture::Create(64, 32)),
                    name = Sprite::Create(Texture::Create(48, 16));
  badge->Set(icon, bg, name, {-60, 80, 0});
  EXPECT_EQ(badge->Icon->GetSprite(), icon);
  EXPECT_EQ(badge->Bg->GetSprite(), bg);
  EXPECT_EQ(badge->Name->GetSprite(), name);
  EXPECT_EQ(badge->Icon->node->Size(), Vec2(40)) << "the icon keeps its frame";
  EXPECT_EQ(badge->Bg->node->Size(), badge->Bg->NativeSize());
  EXPECT_EQ(badge->Name->node->Size(), badge->Name->NativeSize());
  EXPECT_NE(badge->Bg->node->Size(), badge->Name->node->Size());
  EXPECT_EQ(badge->node->LocalPosition(), Vec3(-60, 80, 0));

  const auto line = chart->Find("line")->Get<OfficialListLine>();
  const Ref<Node> other = chart->Find("other");
  // The badge's end comes from the place Set gave it, so that call must come first. The middle is
  // ((-60 + 240) / 2, (80 + 480) / 2), or (90, 280).
  line->SetLine(badge->node, other);
  EXPECT_FLOAT_EQ(line->node->Size().x, 500) << "from (-60, 80) to (240, 480): 300 across and 400 up";
  EXPECT_FLOAT_EQ(line->node->Size().y, 6);
  EXPECT_EQ(line->node->LocalPosition(), Vec3(90, 280, 0));
  // Turning the x axis by the line's rotation gives its direction: 300/500 across is 0.6 and
  // 400/500 up is 0.8.
  const Vec3 along = line->node->Rotation() * Vec3{1, 0, 0};
  EXPECT_NEAR(along.x, 0.6, 1e-5);
  EXPECT_NEAR(along.y, 0.8, 1e-5);
  // Back the other way it is the same length, half a turn round.
  line->SetLine(other, badge->node);
  EXPECT_FLOAT_EQ(line->node->Size().x, 500);
  // Length and middle are the same both ways, so only the sign of the direction tells which end
  // the line starts from.
  EXPECT_NEAR((line->node->Rotation() * Vec3{1, 0, 0}).y, -0.8, 1e-5);
}

}  // namespace
}  // namespace game

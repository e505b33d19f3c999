#include "engine/scene/Reflect.h"
#include "engine/scene/Template.h"
#include "engine/text/Text.h"
#include "support/journey/ClientTest.h"
#include "ui/framework/UIManager.h"
#include "ui/lists/ListView.h"

namespace game {

/// A row that shows its number and counts what it hears.
class NumberRow : public BaseListViewItem {
  REFLECTED;

  Ref<Text> label;
  int binds = 0;
  static inline int virtualized = 0;

  void SetData(const std::any& data, Ref<ListView> listView) override {
    BaseListViewItem::SetData(data, listView);
    ++binds;
    label->SetText(fmt::format("Road {}", *DataAs<int>(data)));
  }
  void Virtualize() { ++virtualized; }
};
COMPONENT(NumberRow, BaseListViewItem, FIELDS(label), ACTIONS(Virtualize));

/// A row that is a button, and notes which road each tap on it claimed.
class ClaimRow : public BaseListViewItem {
  REFLECTED;

  Ptr<int> road;
  static inline List<int> claimed;

  void SetData(const std::any& data, Ref<ListView> listView) override {
    BaseListViewItem::SetData(data, listView);
    road = *DataAs<Ptr<int>>(data);
  }
  uint64_t ShownEntry() const override { return road ? static_cast<uint64_t>(*road) : 0; }
  void OnClaim() { claimed.push_back(*road); }
};
COMPONENT(ClaimRow, BaseListViewItem, ACTIONS(OnClaim));

namespace {

// A band of 400 units; rows of 50 in three columns of 120.
constexpr std::string_view kList = R"(
  <FullScreen name="Roads" title="Roads of the realm" onClose="">
    <Row grow="1" gap="16">
      <Panel width="400" height="400" padding="0">
        <List name="list" height="400">
          <Image name="row" sprite="PanelCard" component="NumberRow" anchor="top-left" size="116 46" active="false"
                 LineCount="3" ItemWidth="120" ItemHeight="50">
            <Text bind="label" anchor="stretch" style="center small"/>
          </Image>
        </List>
      </Panel>
      <Node name="arrows" size="60 400">
        <Node name="up" component="ListViewArrow" ListView="list" Symbol="upMark" size="44"><Image name="upMark" sprite="GlyphUp" size="44"/></Node>
        <Node name="down" component="ListViewArrow" ListView="list" Symbol="downMark" IsDown="true" size="44"><Image name="downMark" sprite="GlyphDown" size="44"/></Node>
      </Node>
    </Row>
  </FullScreen>)";

class ListViewTest : public test::ClientTest {
 protected:
  ListViewTest() {
    InstantiateXml(kList, UIManager::Instance().root);
    list = Find("Roads/list")->Get<ListView>();
    NumberRow::virtualized = 0;
  }

  static List<int> Numbers(int count) {
    List<int> numbers;
    for (int i = 0; i < count; ++i) numbers.push_back(i);
    return numbers;
  }

  /// The rows that have a copy, by index.
  List<int> Realised() const {
    List<int> indices;
    for (int i = 0; i < list->DataCount(); ++i) {
      if (list->ContentAt(i)) indices.push_back(i);
    }
    return indices;
  }

  /// Copies in use under the content root.
  int Copies() const {
    int copies = 0;
    for (const Ref<Node>& child : list->Root->Children()) copies += child->Get<NumberRow>() ? 1 : 0;
    return copies;
  }

  void Glide(float velocity, int frames) {
    list->OnScroll(velocity);
    Frame(frames);
  }

  /// A list of claim rows showing roads 1, 2 and 3, each entry an object of its own, none claimed yet.
  Ref<ListView> ClaimsList() {
    InstantiateXml(R"(
      <Panel name="Claims" width="400" height="200" padding="0">
        <List name="list" height="200">
          <Image name="row" sprite="PanelCard" component="ClaimRow" anchor="top-left" size="396 46" active="false"
                 ItemHeight="50" onClick="OnClaim"/>
        </List>
      </Panel>)",
                   UIManager::Instance().root);
    const auto claims = Find("Claims/list")->Get<ListView>();
    ClaimRow::claimed.clear();
    claimRoads = {New<int>(1), New<int>(2), New<int>(3)};
    claims->UpdateList(claimRoads);
    Frame();
    return claims;
  }

  Ref<ListView> list;
  List<Ptr<int>> claimRoads;
};

TEST_F(ListViewTest, HoldsOnlyTheRowsInItsBandAndScrollsThem) {
  list->UpdateList(Numbers(100));
  EXPECT_EQ(list->ContentHeight(), 1700);  // 34 rows
  EXPECT_EQ(list->MaxRootPosY, 1300);
  EXPECT_EQ(Copies(), 27);  // rows 0 to 8: the ninth touches the band's bottom
  EXPECT_EQ(TextOf("Roads/list/Root/row(Clone)"), "Road 0");
  Frame();
  EXPECT_FALSE(IsShown("Roads/up/upMark"));
  Picture("ListView");

  Drag("Roads/list/Root/row(Clone)", {0, 150});
  EXPECT_GT(list->RootPosY(), 100);
  EXPECT_EQ(Realised().front() / 3, static_cast<int>(list->RootPosY()) / 50);
  EXPECT_EQ(Copies(), Realised().Count());
  EXPECT_TRUE(IsShown("Roads/up/upMark"));

  // A flick far past the end springs back to it; the last row then shows.
  Glide(3000, 120);
  EXPECT_EQ(list->RootPosY(), 1300);
  EXPECT_EQ(Realised().back(), 99);
  EXPECT_FALSE(IsShown("Roads/down/downMark"));
  EXPECT_LE(Copies(), 30);
  Picture("ListViewAtEnd");

  list->SetScrollPercent(0);
  EXPECT_EQ(Realised().front(), 0);
  EXPECT_EQ(list->ScrollPercent(), 0);
}

TEST_F(ListViewTest, FollowsVelocityDecayAndSpringsBack) {
  list->UpdateList(Numbers(100));
  struct Case {
    float velocity;
    float firstMove;
  };
  for (const auto [velocity, firstMove] : {Case{0.03f, 0}, Case{0.031f, 0.031f}, Case{500, 500}}) {
    list->SetScrollPercent(0.5f);
    const float start = list->RootPosY();
    Glide(velocity, 1);
    EXPECT_NEAR(list->RootPosY() - start, firstMove, 1e-3) << velocity;
    if (velocity == 500) {
      const float before = list->RootPosY();
      Frame();
      EXPECT_NEAR(list->RootPosY() - before, 100, 1e-3);  // capped at MaxSpeed after the decay
    }
    list->OnScroll(0);
  }

  // Pulled 100 past the start, it returns a tenth of the gap per frame and snaps at the end.
  list->SetRootPosY(-100);
  Frame();
  EXPECT_FLOAT_EQ(list->RootPosY(), -90);
  Frame(100);
  EXPECT_EQ(list->RootPosY(), 0);
}

TEST_F(ListViewTest, AJumpLongerThanTheBandStillShowsRows) {
  list->UpdateList(Numbers(3000));
  Glide(5000, 1);  // the first frame moves by the whole velocity
  EXPECT_FLOAT_EQ(list->RootPosY(), 5000);
  ASSERT_FALSE(Realised().empty());
  EXPECT_EQ(Realised().front(), (5000 / 50 - 1) * 3);  // row 99 touches the top
  EXPECT_EQ(TextOf("Roads/list/Root/row(Clone)"), fmt::format("Road {}", Realised().front()));
}

TEST_F(ListViewTest, RebindingShorterClampsAndParksTheRowsLeftOver) {
  list->UpdateList(Numbers(100));
  list->SetScrollPercent(1);
  const int shown = Copies();
  list->UpdateList(Numbers(40));  // 14 rows: the end is 300
  EXPECT_EQ(list->MaxRootPosY, 300);
  EXPECT_EQ(list->RootPosY(), 300);
  EXPECT_EQ(Realised().back(), 39);
  EXPECT_GE(NumberRow::virtualized, shown);

  list->UpdateList(List<int>{});
  EXPECT_EQ(Copies(), 0);
  EXPECT_TRUE(list->IsAtFirstIndex() && list->IsAtLastIndex());
  EXPECT_EQ(list->MaxRootPosY, 0);
  Frame();
  EXPECT_FALSE(IsShown("Roads/up/upMark") || IsShown("Roads/down/downMark"));

  // Rows that fit in the band do not scroll.
  list->UpdateList(Numbers(6));
  Glide(300, 300);
  EXPECT_EQ(list->RootPosY(), 0);
  EXPECT_EQ(list->ScrollPercent(), 0);
}

// A row whose binding finds its entry gone binds the list again, shorter, from inside the binding: that waits for the
// band under way, then the list stands as the new entries alone, each row bound to its own.
TEST_F(ListViewTest, ARowWhoseBindingShortensTheListLeavesOnlyTheNewEntriesShown) {
  bool shortened = false;
  list->UpdateList<int, NumberRow>(New<List<int>>(Numbers(12)), {kNoOwner, [&](const int& road, Ref<NumberRow>) {
                                                                   if (road != 4 || std::exchange(shortened, true))
                                                                     return;
                                                                   list->UpdateList(Numbers(3));
                                                                 }});
  ASSERT_TRUE(shortened);
  EXPECT_EQ(list->DataCount(), 3);
  EXPECT_EQ(Realised(), (List<int>{0, 1, 2}));
  EXPECT_EQ(Copies(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(list->ContentAt(i)->Get<NumberRow>()->label->PlainText(), fmt::format("Road {}", i));
  }
}

TEST_F(ListViewTest, RedrawsInPlaceOnlyTheRowsShown) {
  const auto roads = New<List<int>>(Numbers(100));
  List<int> drawn;
  list->UpdateList<int, NumberRow>(roads, {kNoOwner, [&](const int& road, Ref<NumberRow>) { drawn.push_back(road); }});
  drawn.clear();
  (*roads)[1] = 77;
  list->UpdateList();
  EXPECT_EQ(drawn.Count(), Realised().Count());
  EXPECT_TRUE(Shows("Road 77"));

  EXPECT_EQ(list->ContentAt(60), nullptr);
  list->SetScrollPercent(1);
  EXPECT_TRUE(Shows("Road 99"));
}

TEST_F(ListViewTest, ARowThatDoesNotDragLeavesTheListStill) {
  list->UpdateList(Numbers(100));
  for (const Ref<NumberRow>& row : list->Root->GetAllInChildren<NumberRow>()) row->drag = false;
  Drag("Roads/list/Root/row(Clone)", {0, 150});
  EXPECT_EQ(list->RootPosY(), 0);
}

// A tap that wavers sideways, as a mouse or a thumb does, is not a scroll.
TEST_F(ListViewTest, OnlyTheVerticalPartOfADragScrollsTheList) {
  list->UpdateList(Numbers(100));
  list->SetScrollPercent(0.5f);
  const float middle = list->RootPosY();
  const Ref<Node> row = list->ContentAt(Realised()[4]);
  const engine::Vec2 at = CenterOf(row);
  Press(row);
  for (int step = 1; step <= 8; ++step) MoveTo(at + engine::Vec2(3.f * static_cast<float>(step), 0));
  Release();
  Frame(30);
  EXPECT_EQ(list->RootPosY(), middle);

  // Up and to the side scrolls as far as straight up would.
  Drag(row, {0, 120});
  Frame(30);
  const float straight = list->RootPosY() - middle;
  list->SetScrollPercent(0.5f);
  Drag(list->ContentAt(Realised()[4]), {160, 120});
  Frame(30);
  EXPECT_GT(straight, 60);
  EXPECT_NEAR(list->RootPosY() - middle, straight, 1);
}

TEST_F(ListViewTest, AGridThatFillsItsWidthSharesItAmongItsColumnsAndFollowsIt) {
  list->ListViewItem->FillWidth = true;
  list->UpdateList(Numbers(9));
  Frame();
  // Where a row stands across the list and how wide it is; the template leaves a gap of 4 beside each cell.
  const auto cell = [&](int index) {
    const Ref<Node> row = list->ContentAt(index);
    return std::pair{row->LocalPosition().x, row->Size().x};
  };
  struct Case {
    float panel, pitch;
  };
  // Wider than three columns of 120 the cells share the width; narrower, they keep the template's size and pitch.
  for (const auto& [panel, pitch] : {Case{400, 400.f / 3}, Case{700, 700.f / 3}, Case{300, 120}}) {
    list->node->Parent()->SetWidth(panel);
    Frame();
    for (const int index : {0, 4, 8}) {
      EXPECT_NEAR(cell(index).first, pitch * static_cast<float>(index % 3), 0.01) << panel << " " << index;
      EXPECT_NEAR(cell(index).second, pitch - 4, 0.01) << panel << " " << index;
    }
  }
  EXPECT_EQ(list->ContentAt(7)->LocalPosition().y, -100);  // rows keep their height
}

// A grid that fills its columns takes as many of its pitch as its width holds, never fewer than it names, and takes
// them again when its width changes: a bag of six columns left half of a wide screen empty.
TEST_F(ListViewTest, AGridThatFillsItsColumnsTakesAsManyAsItsWidthHolds) {
  list->ListViewItem->FillColumns = true;
  list->UpdateList(Numbers(20));
  Frame();
  struct Case {
    float panel;
    int columns;
  };
  for (const auto& [panel, columns] : {Case{400, 3}, Case{610, 5}, Case{250, 3}, Case{1000, 8}}) {
    list->node->Parent()->SetWidth(panel);
    Frame();
    SCOPED_TRACE(panel);
    for (const int index : {0, columns - 1, columns, 11}) {
      const Vec3 at = list->ContentAt(index)->LocalPosition();
      EXPECT_NEAR(at.x, 120.f * static_cast<float>(index % columns), 0.01) << index;
      EXPECT_NEAR(at.y, -50.f * static_cast<float>(index / columns), 0.01) << index;
    }
    // The scroll follows the rows the columns leave.
    EXPECT_FLOAT_EQ(list->ContentHeight(), 50.f * static_cast<float>((20 + columns - 1) / columns));
  }
}

// A list sorted again after a claim puts other entries under rows that stay in place.
TEST_F(ListViewTest, ARowThatARefillGaveAnotherEntryTakesNoTapUntilItHasStoodStill) {
  const auto claims = ClaimsList();
  const Ptr<int> first = claimRoads[0], second = claimRoads[1], third = claimRoads[2];
  const auto row = [&](int index) { return claims->ContentAt(index); };
  Tap(row(1));
  EXPECT_EQ(ClaimRow::claimed, List<int>{2});

  // The claimed road goes last: the first row keeps its road and its taps, the two below show others.
  claims->UpdateList(List<Ptr<int>>{first, third, second});
  Tap(row(1));
  Tap(row(2));
  Tap(row(0));
  EXPECT_EQ(ClaimRow::claimed, (List<int>{2, 1}));
  EXPECT_TRUE(claims->IsSettling());

  // A content that pops in or glides is not still: the time counts from when it stops.
  Advance(0.2s);
  claims->Root->SetLocalScale(1.2f);
  Advance(0.4s);
  claims->Root->SetLocalScale(1);
  Advance(0.3s);
  Tap(row(1));
  EXPECT_EQ(ClaimRow::claimed, (List<int>{2, 1}));
  Advance(0.3s);
  EXPECT_FALSE(claims->IsSettling());
  Tap(row(1));
  EXPECT_EQ(ClaimRow::claimed, (List<int>{2, 1, 3}));

  // Redrawn with the same entries, or with entries that its rows cannot tell apart, nothing is held.
  claims->UpdateList();
  Tap(row(2));
  list->UpdateList(Numbers(3));
  list->UpdateList(List<int>{2, 1, 0});
  EXPECT_FALSE(list->IsSettling());
  EXPECT_EQ(ClaimRow::claimed, (List<int>{2, 1, 3, 2}));
}

// The finger went down before the refill: what it let go of is not what it pressed.
TEST_F(ListViewTest, APressThatBeganOnAnotherEntryClicksNothingOnRelease) {
  const auto claims = ClaimsList();
  const Ptr<int> first = claimRoads[0], second = claimRoads[1], third = claimRoads[2];
  const auto row = [&](int index) { return claims->ContentAt(index); };

  // Down on road 2; the list is sorted again under the finger and road 3 takes the row.
  Press(row(1));
  claims->UpdateList(List<Ptr<int>>{first, third, second});
  Frame();
  Release();
  EXPECT_TRUE(ClaimRow::claimed.empty());

  // Once the rows have stood still, a new press on it claims what it shows; one on a row that kept its road always
  // did.
  Press(row(0));
  claims->UpdateList(List<Ptr<int>>{first, second, third});
  Release();
  Advance(0.6s);
  Tap(row(1));
  EXPECT_EQ(ClaimRow::claimed, (List<int>{1, 2}));
}

TEST_F(ListViewTest, WarnsWhenScrolledBeforeItHasData) {
  list->OnScroll(20);
  Frame();
  EXPECT_EQ(Logged("ListView haven't updated list yet"), 1);
  EXPECT_EQ(list->RootPosY(), 0);
  EXPECT_EQ(list->DataCount(), 0);
}

}  // namespace
}  // namespace game

/*
 * Drives a horizontal pager and a vertical list with drags, flicks and jumps, then checks where
 * they rest, which index they report and what their listeners hear. Both come from one XML screen,
 * and a test must call UpdateCount before it uses a controller. Items fill their labels from the
 * index alone. Offsets become more negative towards later entries, and motion is spread over
 * frames, so the checks follow a run of Frame calls.
 */
#include <climits>

#include "engine/scene/Reflect.h"
#include "engine/scene/Template.h"
#include "engine/text/Text.h"
#include "support/journey/ClientTest.h"
#include "ui/framework/UIManager.h"
#include "ui/lists/PagedListViews.h"

namespace game {

class SamplePageItem : public HListViewItem {
  REFLECTED;

  Ref<Text> label;
  static inline int draws = 0;

  void SetData(int index) override {
    ++draws;
    label->SetText(fmt::format("VIP {}", index + 1));
  }
};
COMPONENT(SamplePageItem, HListViewItem, FIELDS(label));

class SampleRankItem : public VListViewItem {
  REFLECTED;

  Ref<Text> label;

  // The highest index under a count of INT_MAX is INT_MAX - 1, so adding one still fits in an int.
  void SetData(int index) override { label->SetText(fmt::format("Rank {}", index + 1)); }
};
COMPONENT(SampleRankItem, VListViewItem, FIELDS(label));

namespace {

constexpr std::string_view kScreen = R"(
  <FullScreen name="Ranks" title="Rankings" onClose="">
    <Row grow="1" gap="24">
      <Mask name="pager" component="HListView TouchablePanel" sprite="PanelWell" size="600 300" TouchablePanel="."
            ListViewRectTransform="." ListViewItem="page" AutoFit="true" Speed="12">
        <Column name="page" component="SamplePageItem" label="pageLabel" HListView="pager" anchor="left" size="600 300"
                style="parchment" justify="center">
          <Text name="pageLabel" style="heading center" color="ink" fontSize="40"/>
        </Column>
      </Mask>
      <Mask name="board" component="VLlistView TouchablePanel" sprite="PanelWell" size="420 400" TouchablePanel="."
            ListViewRectTransform="." ListViewItem="row" Speed="12">
        <Row name="row" component="SampleRankItem" label="rowLabel" VListView="board" anchor="top" size="400 80" style="card">
          <Text name="rowLabel" grow="1"/>
        </Row>
      </Mask>
    </Row>
  </FullScreen>)";

class StaticCounter : public Object, public ISimActor {
 public:
  void Tell(const std::any& message, ISimActor*) override {
    // The cast throws if a message holds anything other than a std::string, so this listener suits
    // only senders of strings.
    if (std::any_cast<std::string>(message) == "static") ++count;
  }
  int count = 0;
};

class IndexRecorder : public Object, public IHListViewListener {
 public:
  void OnIndexChange(int oldIndex, int newIndex) override { changes.emplace_back(oldIndex, newIndex); }
  List<std::pair<int, int>> changes;
};

class PagedListTest : public test::ClientTest {
 protected:
  PagedListTest() {
    InstantiateXml(kScreen, UIManager::Instance().root);
    pager = Find("Ranks/pager")->Get<HListView>();
    board = Find("Ranks/board")->Get<VLlistView>();
    // This frame runs before either list has been given a count.
    Frame();
  }

  Ref<HListView> pager;
  Ref<VLlistView> board;
};

TEST_F(PagedListTest, APagerKeepsARingOfViewsAndSnapsToTheNearestPage) {
  pager->UpdateCount(10);
  HListViewControler<int>& control = *pager->Controller();
  // One page fills the pager's width of 600, and three views serve all ten pages.
  EXPECT_EQ(control.Items().Count(), 3);
  // Ten pages of 600 make 6000. The end offset stops one page earlier, at -5400, so that the last
  // page fills the view; page 4 starts at -4 * 600 = -2400.
  EXPECT_EQ(control.GetMaxLength(), 6000);
  EXPECT_EQ(control.GetEndPos(), -5400);
  EXPECT_EQ(control.GetPosByIndex(4), -2400);
  // Valid indices are 0 to 9, so the count itself is already out of range.
  EXPECT_THROW(control.GetPosByIndex(10), ArgumentError);

  IndexRecorder recorder;
  pager->ListenersFacecade.AddListener(&recorder);
  Drag("Ranks/pager", {-500, 0});  // past half a page at every screen shape, short of a whole one: the next one
  Frame(60);
  EXPECT_EQ(pager->InIndex(), 1);
  EXPECT_EQ(control.Pos(), -600);
  EXPECT_EQ(pager->GetMoveState(), MoveState::InStatic);
  // Only the latest change is checked, so the test does not depend on how many were reported on
  // the way.
  EXPECT_EQ(recorder.changes.back().second, 1);
  EXPECT_TRUE(Shows("VIP 2"));
  Picture("HListView");

  pager->ToggleToIndexQuik(9);
  // No frame is stepped before this check: the jump takes effect at once, whereas ToggleToIndex
  // below is given 60 frames to glide.
  EXPECT_EQ(control.Pos(), -5400);
  pager->PageNext();
  // Page 9 is the last, so asking for the next one stays there.
  EXPECT_EQ(pager->InIndex(), 9);
  pager->ToggleToIndex(3);
  Frame(60);
  EXPECT_NEAR(control.Pos(), -1800, 0.01);

  // A swipe long enough turns one page even where the fit would not.
  pager->sliderChangePageNum = 100;
  Drag("Ranks/pager", {-150, 0});
  Frame(60);
  EXPECT_EQ(pager->InIndex(), 4);
}

TEST_F(PagedListTest, AVerticalListCoastsSpringsBackAndSaysWhenItRests) {
  StaticCounter counter;
  board->ActorListeners.Add(&counter);
  board->UpdateCount(INT_MAX);  // as many as an int counts
  Frame();
  EXPECT_EQ(counter.count, 1);  // the first frame with a controller
  // Five rows of 80 fill the height of 400, and the ring holds 7 views however large the count is.
  EXPECT_EQ(board->Controller()->Items().Count(), 7);

  Flick("Ranks/board", {0, 300});  // up: towards later rows; the speed falls by a tenth a frame
  Frame(120);
  // Resting further than the 300 of the flick shows that the list coasted on after the release.
  EXPECT_LT(board->GetPos(), -300);
  EXPECT_EQ(board->GetMoveState(), MoveState::InStatic);
  EXPECT_EQ(counter.count, 2);
  EXPECT_GT(board->InIndex(), 3);
  Picture("VLlistView");

  board->ToggleToAtOnce(0);
  Drag("Ranks/board", {0, -200});  // down past the start
  Frame(120);
  EXPECT_EQ(board->GetPos(), 0);
  // The jump to the start and the drag with its spring back add just one message between them.
  EXPECT_EQ(counter.count, 3);

  board->ToggleToAtOnce(INT_MAX - 1);
  Frame();
  // At 80 a row this entry lies about 172 billion units along, where neighbouring float values are
  // 16384 apart. An index worked out from a float offset could not hit it exactly.
  EXPECT_EQ(board->InIndex(), INT_MAX - 1);
  EXPECT_TRUE(Shows("Rank 2147483647"));
}

}  // namespace
}  // namespace game

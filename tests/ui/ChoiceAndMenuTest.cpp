/*
 * Drives a sliding choice switch and a drop-down menu as a player would, by taps in a small
 * settings dialog. Each widget is given its options with a callback and a starting index; the
 * tests then compare three things after every tap: the widget's own state, the text on show, and
 * the indices the callback received. Time has to pass between a tap on a switch and its checks,
 * because the choice changes only when the knob has arrived.
 */
#include "assets/AC_UI.h"
#include "engine/canvas/Canvas.h"
#include "engine/scene/Template.h"
#include "engine/text/Text.h"
#include "support/journey/ClientTest.h"
#include "ui/framework/UIManager.h"
#include "ui/widgets/ChoiceToggle.h"

namespace game {
namespace {

constexpr std::string_view kScreen = R"(
  <Dialog name="Settings" title="Settings" onClose="" width="720">
    <Row gap="16"><Text text="Music" style="label" width="200"/><Row name="musicSlot"/></Row>
    <Row gap="16"><Text text="Graphics" style="label" width="200"/><Row name="qualitySlot"/></Row>
    <Row gap="16" height="300" align="start"><Text text="Gather" style="label" width="200"/><Row name="menuSlot"/></Row>
  </Dialog>)";

class ChoiceAndMenuTest : public test::ClientTest {
 protected:
  // Both switches come from the same asset, so each node gets a name of its own. The menu's name
  // is also what paths such as "Settings/menu/head" are built on.
  ChoiceAndMenuTest() {
    const Ref<Node> dialog = InstantiateXml(kScreen, UIManager::Instance().root);
    music = AC_UI::GetAssetFromUI<Node>("ChoiceToggle", dialog->FindDeep("musicSlot"))->Get<ChoiceToggle>();
    music->node->SetName("music");
    quality = AC_UI::GetAssetFromUI<Node>("ChoiceToggle", dialog->FindDeep("qualitySlot"))->Get<ChoiceToggle>();
    quality->node->SetName("quality");
    menu = AC_UI::GetAssetFromUI<Node>("SlidDownUi", dialog->FindDeep("menuSlot"))->Get<SlidDownUi>();
    menu->node->SetName("menu");
  }

  std::string Knob(const Ref<ChoiceToggle>& toggle) const { return toggle->MoveHandleText->Value(); }

  Ref<ChoiceToggle> music, quality;
  Ref<SlidDownUi> menu;
  // Indices passed to the callbacks, in order of arrival; one log serves every widget of a test.
  List<int> told;
};

TEST_F(ChoiceAndMenuTest, ATwoWaySwitchFlipsAtAnyTap) {
  music->Setup({"Off", "On"}, {kNoOwner, [this](int index) { told.push_back(index); }}, 1);
  Frame(3);
  EXPECT_EQ(music->GetToggleIndex(), 1);
  EXPECT_EQ(Knob(music), "On");
  EXPECT_TRUE(told.empty());
  // The added 10 tells the two switches apart in the shared log: index 1 of this one arrives as
  // 11.
  quality->Setup({"Low", "Medium", "High"}, {kNoOwner, [this](int index) { told.push_back(index + 10); }}, 0);
  Frame(3);
  Picture("ChoiceToggle");

  Tap(music->Items()[1].Transform);       // the segment under the knob: a two-way switch still flips
  EXPECT_EQ(music->GetToggleIndex(), 1);  // until the knob arrives
  Advance(0.3s);
  EXPECT_EQ(Knob(music), "Off");
  EXPECT_EQ(told, List<int>{0});
  EXPECT_NEAR(music->MoveHandle->Position().x, music->Items()[0].Text->node->Position().x, 0.01);

  Tap(quality->Items()[1].Transform);
  Advance(0.3s);
  EXPECT_EQ(quality->GetToggleIndex(), 1);
  Tap(quality->Items()[1].Transform);  // where it stands: only placed again
  Advance(0.3s);
  EXPECT_EQ(told, (List<int>{0, 11}));
}

TEST_F(ChoiceAndMenuTest, BadSetupsLogAndKeepOrClear) {
  ExpectError("错误的索引");
  ExpectError("长度不符合");
  // Index 5 lies outside two options, so nothing is built.
  music->Setup({"Off", "On"}, {}, 5);
  EXPECT_TRUE(music->Items().empty());
  music->Setup({"Off", "On"}, {}, 1);
  // A single option is refused as well, and the refusal also clears the two options accepted just
  // before.
  music->Setup({"Only"}, {}, 0);
  EXPECT_TRUE(music->Items().empty());
  music->Setup({"A", "B", "C"}, {}, -1);  // the start from before stays
  Frame(3);
  // The start passed last before the -1 was 0, so 0 is expected here and not the 1 of the earlier
  // call.
  EXPECT_EQ(music->InitToggglePos, 0);
}

TEST_F(ChoiceAndMenuTest, ALongDropDownScrollsAboveTheScreensEdge) {
  List<std::string> names;
  for (int i = 0; i < 30; ++i) names.push_back(fmt::format("Plot {}", i));
  menu->Show(names, {kNoOwner, [this](int index) { told.push_back(index); }}, 0, false);
  Tap("Settings/menu/head");
  Frame();
  EXPECT_GT(CanvasSpace::ScreenRect(menu->Body).y, 0);
  Tap(menu->Items[29]->node);
  EXPECT_EQ(told, List<int>{29});
}

TEST_F(ChoiceAndMenuTest, ADropDownMarksOneAndCloses) {
  List<bool> opened;
  // Hooked up before Show, because Show itself reports the closed state: the log already holds one
  // false before any tap.
  menu->OnOpenInvoke = {kNoOwner, [&](bool open, Ref<SlidDownUi>) { opened.push_back(open); }};
  menu->Show({"Food", "Wood", "Stone"}, {kNoOwner, [this](int index) { told.push_back(index); }}, 1, false);
  EXPECT_EQ(TextOf("Settings/menu/head/label"), "Wood");
  EXPECT_EQ(opened, List<bool>{false});
  EXPECT_FALSE(IsShown("Settings/menu/body"));

  Tap("Settings/menu/head");
  EXPECT_TRUE(menu->IsOpen());
  Picture("SlidDownUi");
  Tap(menu->Items[2]->node);
  EXPECT_EQ(told, List<int>{2});
  EXPECT_EQ(TextOf("Settings/menu/head/label"), "Stone");
  EXPECT_FALSE(menu->IsOpen());
  EXPECT_TRUE(menu->Items[2]->IsSelected && !menu->Items[1]->IsSelected);

  // With single selection off, a tapped entry is still reported, but the tap neither marks it nor
  // closes the menu.
  menu->SetSelctedOnlyOne(false);
  menu->SetOpen(true);
  Tap(menu->Items[0]->node);
  EXPECT_TRUE(menu->IsOpen());
  EXPECT_FALSE(menu->Items[0]->IsSelected);
  EXPECT_EQ(told.back(), 0);

  menu->Show({"Iron"}, {}, -1, false);  // pooled entries come back; the head keeps its label
  EXPECT_EQ(menu->Items.Count(), 1);
  EXPECT_EQ(TextOf("Settings/menu/head/label"), "Stone");
  // In order: the first Show, the tap on the head, the choice of Stone, SetOpen(true), and the
  // second Show. The tap on entry 0 adds nothing, since the menu stayed open.
  EXPECT_EQ(opened, (List<bool>{false, true, false, true, false}));
}

}  // namespace
}  // namespace game

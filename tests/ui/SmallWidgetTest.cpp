#include "engine/scene/Reflect.h"
#include "engine/scene/Template.h"
#include "engine/text/Text.h"
#include "support/journey/ClientTest.h"
#include "ui/framework/UIManager.h"
#include "ui/widgets/SmallSwitches.h"
#include "ui/widgets/ToggleList.h"

namespace game {

/// A tab for the controller, as a view would write one.
class SampleTitle : public Component, public ITabTitle {
  REFLECTED;

  Ref<Node> page;
  // Depth and selection are only stored, for the tests to read back what the controller last set.
  int depth = 0;
  bool selected = false;

  void SetContainer(Ref<TabPageController>) override {}
  Ref<Node> TitleGameObject() override { return node; }
  Ref<Node> TitlePage() override { return page; }
  void SetDepth(int value) override { depth = value; }
  void OnSelected(bool value) override { selected = value; }
};
// The tab t3 below names no page, so the field is registered as optional.
COMPONENT(SampleTitle, Component, OPTIONAL(page));

namespace {

// Several starting states matter to the tests: p1 is the only active page, which makes t1 the
// first chosen tab; TopDepth is 10; and the switch's two halves sit at x -60 and 60, where its tag
// has to land.
constexpr std::string_view kScreen = R"(
  <Dialog name="Misc" title="Odds and ends" onClose="" width="900">
    <Row gap="16" align="start">
      <Column name="categories" component="ToggleList" ToggleListItemMod="entry" gap="4" width="220">
        <Row name="entry" component="ToggleListItem Button" onClick="OnClick" Name="entryName" SelectImg="entryOn"
             SelectTextColor="gold" UnSelectTextColor="sand" sprite="PanelCard" height="48" padding="0 12">
          <Image name="entryOn" sprite="PanelSelected" anchor="stretch" ignoreLayout="true" raycastTarget="false"/>
          <Text name="entryName" grow="1"/>
        </Row>
      </Column>
      <Column name="tabs" component="TabPageController" TopDepth="10" gap="4">
        <Text name="t0" text="One" component="SampleTitle" page="p0"/><Text name="t1" text="Two" component="SampleTitle" page="p1"/>
        <Text name="t2" text="Three" component="SampleTitle" page="p2"/><Text name="t3" text="Four" component="SampleTitle"/>
        <Text name="p0" text="Page one" active="false"/><Text name="p1" text="Page two"/><Text name="p2" text="Page three" active="false"/>
      </Column>
      <Column gap="12">
        <Node name="switch" component="TagSwitchButton" size="240 50" btns="offLabel onLabel" tagValue="tagText">
          <Node name="off" pos="-60 0" size="120 50"><Text name="offLabel" text="Off" anchor="stretch" style="center"/></Node>
          <Node name="on" pos="60 0" size="120 50"><Text name="onLabel" text="On" anchor="stretch" style="center"/></Node>
          <Image name="tag" sprite="ButtonGold" size="116 46"><Text name="tagText" anchor="stretch" style="center"/></Image>
        </Node>
        <Image name="badge" sprite="RedDot" size="32" component="UINewMesssageItem" numLbl="badgeNum">
          <Text name="badgeNum" anchor="stretch" style="center small"/>
        </Image>
        <Mask name="strip" component="WorldMsgBlock" image="stripBack" msgText="stripText" size="300 40" speed="0.01">
          <Image name="stripBack" sprite="PanelGlass" anchor="stretch"/>
          <Text name="stripText" anchor="left" pivot="0 0.5" wrap="false"/>
        </Mask>
      </Column>
    </Row>
  </Dialog>)";

// An entry that answers a choice with a fixed yes or no and counts how often it was asked,
// refusals included.
class Category : public IToggleListData {
 public:
  Category(std::string name, bool accepts) : name_(std::move(name)), accepts_(accepts) {}
  std::string Name() override { return name_; }
  bool Selected() override {
    ++chosen;
    return accepts_;
  }
  int chosen = 0;

 private:
  std::string name_;
  bool accepts_;
};

class SmallWidgetTest : public test::ClientTest {
 protected:
  SmallWidgetTest() { InstantiateXml(kScreen, UIManager::Instance().root); }
};

TEST_F(SmallWidgetTest, AToggleListMarksTheEntriesWhoseChoiceTakesEffect) {
  const Ref<ToggleList> list = Find("Misc/categories")->Get<ToggleList>();
  // The handles are kept so that the test can read the entries' counters after the list has used
  // them.
  const auto power = New<Category>("Power", true), locked = New<Category>("Locked", false),
             heroes = New<Category>("Heroes", true);
  list->Show({power, locked, heroes})->SelectItem(power);
  EXPECT_TRUE(IsShown("Misc/entry0/entryOn"));
  // The locked entry is asked, as its counter shows, but answers false, so the mark stays on
  // entry0.
  Tap("Misc/entry1");
  EXPECT_EQ(locked->chosen, 1);
  EXPECT_TRUE(IsShown("Misc/entry0/entryOn"));
  Tap("Misc/entry2");
  EXPECT_TRUE(IsShown("Misc/entry2/entryOn"));
  EXPECT_FALSE(IsShown("Misc/entry0/entryOn"));
  // Power and Heroes both match and both accept. Only one entry carries the mark, so the later
  // one, Heroes at entry2, ends up with it.
  list->SelectMatch([](IToggleListData& data) { return data.Name() != "Locked"; });
  EXPECT_TRUE(IsShown("Misc/entry2/entryOn"));  // the last accepted match
  EXPECT_EQ(list->ToggleListDatas().Count(), 3);
  Picture("SmallWidgets");
}

TEST_F(SmallWidgetTest, TitleTabsStackAroundTheChosenOne) {
  const Ref<TabPageController> tabs = Find("Misc/tabs")->Get<TabPageController>();
  const auto title = [&](int i) { return Find(fmt::format("Misc/t{}", i))->Get<SampleTitle>(); };
  EXPECT_TRUE(title(1)->selected);  // its page was the one shown
  // Depth falls by one for each place away from the chosen tab: with t1 on top at 10, t0 and t2
  // get 9 and t3, two places off, gets 8.
  EXPECT_EQ((List<int>{title(0)->depth, title(1)->depth, title(2)->depth, title(3)->depth}), (List<int>{9, 10, 9, 8}));
  tabs->SelectTitle(title(2).Get(), true);
  EXPECT_TRUE(IsShown("Misc/p2"));
  EXPECT_FALSE(IsShown("Misc/p1"));
  tabs->SelectTitle(title(3).Get(), false);  // a tab without a page still hides the old one
  EXPECT_FALSE(IsShown("Misc/p2"));
  EXPECT_TRUE(title(3)->selected);
  // A second Init must not collect the same tabs again, which would make eight titles.
  tabs->Init();
  EXPECT_EQ(tabs->Titles.Count(), 4);
}

TEST_F(SmallWidgetTest, TheTagTakesTheLabelOfTheLastChoice) {
  const Ref<TagSwitchButton> tag = Find("Misc/switch")->Get<TagSwitchButton>();
  int completed = 0;
  tag->onComplete.Add(kNoOwner, [&] { ++completed; });
  // Choices are numbered in the order of btns, so 0 is Off and 1 is On.
  tag->SetSwitch(1);
  Frame(2);
  EXPECT_EQ(TextOf("Misc/tagText"), "On");
  EXPECT_EQ(Find("Misc/tag")->LocalPosition().x, 60);
  // The second click follows with no frame between, so it overtakes the first. The label must end
  // as On, not as the choice that was overtaken.
  tag->OnClick_SelectBtn(0);
  tag->OnClick_SelectBtn(1);
  Advance(0.5s);
  EXPECT_EQ(TextOf("Misc/tagText"), "On");
  // Three completions for three choices: the SetSwitch and both clicks, although one of them was
  // overtaken.
  EXPECT_EQ(completed, 3);
}

TEST_F(SmallWidgetTest, BadgesCountAndTheStripScrollsItsQueue) {
  const Ref<UINewMesssageItem> badge = Find("Misc/badge")->Get<UINewMesssageItem>();
  badge->SetCount(12);
  EXPECT_EQ(TextOf("Misc/badge"), "12");
  // A count below zero hides the badge rather than showing a negative number.
  badge->SetCount(-3);
  EXPECT_FALSE(IsShown("Misc/badge"));

  // The strip hides itself while running, so it needs a frame before the check.
  Frame();
  EXPECT_FALSE(IsShown("Misc/strip"));  // an empty queue hides it at once
  // The strip is inactive by now, so it is reached from the dialog's node with FindDeep instead of
  // by its path.
  const Ref<WorldMsgBlock> strip = Find("Misc")->FindDeep("strip")->Get<WorldMsgBlock>();
  strip->AddMsg("Lord Varn has taken Ashby.");
  strip->AddMsg("The guild Red Cliff rises to level 5.");
  strip->Show();
  EXPECT_TRUE(Shows("Lord Varn"));
  // By 8 s the second message is in view, and by 18 s both have passed and the empty queue hides
  // the strip again. Changing the strip's speed or width, or the length of the messages, shifts
  // these times.
  Advance(8s);
  EXPECT_TRUE(IsShown("Misc/strip"));
  EXPECT_TRUE(Shows("Red Cliff"));
  Advance(10s);
  EXPECT_FALSE(IsShown("Misc/strip"));
}

}  // namespace
}  // namespace game

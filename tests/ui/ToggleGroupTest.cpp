/*
 * Builds one dialog from an inline template and drives its three kinds of button row through taps
 * and direct calls. The fixture's constructor makes the dialog and hooks a listener to the tab
 * group, so each test starts with a fresh screen and an empty record of choices. Tests then
 * compare that record with the group's stored value, the toggles' states, the label colours and
 * the visible nodes. Steps within a test build on one another: counts and selected items carry
 * over from one block to the next.
 */
#include "engine/canvas/widgets/Toggle.h"
#include "engine/scene/Template.h"
#include "engine/text/Text.h"
#include "support/journey/ClientTest.h"
#include "ui/framework/UIManager.h"
#include "ui/widgets/ToggleGroups.h"
#include "ui/widgets/UISelectGroup.h"

namespace game {
namespace {

// Order matters here, because tests address tabs by position: 0 is all, 1 foot, 2 horse and 3 bow.
// The tab named all starts on, while the foot mark and both easy pages start inactive, so a test
// that later sees them shown knows a choice did it.
constexpr std::string_view kScreen = R"(
  <Dialog name="Filters" title="Barracks" onClose="" width="900">
    <Row name="tabs" gap="8" component="ToggleGroup UIToggleGroup" NormalColor="sand" SelectColor="gold">
      <Tab name="all" text="All" isOn="true" component="UIToggleItem" value="all"/>
      <Tab name="foot" text="Infantry" component="UIToggleItem" value="foot" objs="footMark"><Dot name="footMark" active="false"/></Tab>
      <Tab name="horse" text="Cavalry" component="UIToggleItem" value="horse"/>
      <Tab name="bow" text="Archers" component="UIToggleItem" value="bow"/>
    </Row>
    <Row name="states" component="UISelectGroup" height="56" justify="center">
      <Button name="claim" style="go" text="Claim"/>
      <Button name="claimed" text="Claimed"/>
      <Button name="locked" style="danger" text="Locked"/>
    </Row>
    <Row name="easy" component="EasyTabToggleGroup" gap="12" justify="center">
      <Button name="dayTab" component="EasyTabToggle" group="easy" objMode="true" targetObj="dayPage" text="Day"/>
      <Button name="nightTab" component="EasyTabToggle" group="easy" objMode="true" targetObj="nightPage" text="Night"/>
      <Text name="dayPage" text="The sun is up." active="false"/>
      <Text name="nightPage" text="The watch is set." active="false"/>
    </Row>
  </Dialog>)";

class ToggleGroupTest : public test::ClientTest {
 protected:
  ToggleGroupTest() {
    InstantiateXml(kScreen, UIManager::Instance().root);
    group = Find("Filters/tabs")->Get<UIToggleGroup>();
    // Hooked up after the template is built, so the tab that starts on leaves no entry in the
    // record. The first test relies on this when it expects foot alone after one tap.
    group->OnSelect = {kNoOwner, [this](std::string value) { chosen.push_back(value); }};
  }

  bool IsOn(std::string_view tab) const { return Find(fmt::format("Filters/tabs/{}", tab))->Get<Toggle>()->IsOn(); }
  Color LabelColor(std::string_view tab) const {
    return Find(fmt::format("Filters/tabs/{}/label", tab))->Get<Text>()->GetColor();
  }

  Ref<UIToggleGroup> group;
  // Values in the order the listener heard them, repeats included, so its count shows how often
  // the group spoke.
  List<std::string> chosen;
};

TEST_F(ToggleGroupTest, TellsEachNewChoiceOnceAndColoursTheLabels) {
  // The group colours no label as it is made: the template's own colours stand until a choice changes them.
  const Color own = LabelColor("horse");
  // Were the two colours equal, the later check that the deselected label takes NormalColor would
  // pass even if nothing had been coloured.
  EXPECT_NE(own, group->NormalColor);
  EXPECT_EQ(LabelColor("all"), own);
  Tap("Filters/tabs/foot");
  EXPECT_EQ(chosen, List<std::string>{"foot"});
  EXPECT_TRUE(IsOn("foot") && !IsOn("all"));
  EXPECT_EQ(LabelColor("foot"), group->SelectColor);
  EXPECT_EQ(LabelColor("all"), group->NormalColor);
  EXPECT_TRUE(IsShown("Filters/tabs/foot/footMark"));
  Picture("ToggleGroups");

  Tap("Filters/tabs/foot");  // the chosen one again
  EXPECT_EQ(chosen.Count(), 1);
  // With the flag set, a tap on the tab already chosen is told again, taking the count from 1 to
  // 2.
  group->repeatClick = true;
  Tap("Filters/tabs/foot");
  EXPECT_EQ(chosen.Count(), 2);
  group->repeatClick = false;

  group->Select(1);  // already on: told once more, before the value is stored
  EXPECT_EQ(chosen.Count(), 3);
  group->Select(2);
  EXPECT_EQ(chosen.back(), "horse");
  EXPECT_FALSE(IsShown("Filters/tabs/foot/footMark"));
  // Past the last index, 3, so the choice stays on horse.
  group->Select(9);
  EXPECT_EQ(*group->value, "horse");

  // A listener that someone else added to that toggle at run time goes with it.
  int othersHeard = 0;
  group->lists[3]->toggle->onValueChanged.Add(kNoOwner, [&](bool) { ++othersHeard; });
  group->SelectWithoutCallback(3);
  // Still the four from before: foot three times, then horse. The silent selection stores its
  // value and moves the colours but tells the listener nothing.
  EXPECT_EQ(chosen.Count(), 4);
  EXPECT_EQ(*group->value, "bow");
  EXPECT_TRUE(IsOn("bow") && !IsOn("horse"));
  EXPECT_EQ(LabelColor("horse"), group->NormalColor);
  Tap("Filters/tabs/all");  // it still hears the silent one's group
  EXPECT_EQ(chosen.back(), "all");
  EXPECT_EQ(othersHeard, 0);

  group->ResetItems();  // the template's choice
  EXPECT_TRUE(IsOn("all"));
}

TEST_F(ToggleGroupTest, AnItemOutOfPlayKeepsItsStateAndComesBack) {
  group->Select(1);
  // Taken out of play, foot is no longer switched off by its neighbours, so tapping horse leaves
  // two tabs on together.
  group->lists[1]->EnableToggle(false);
  Tap("Filters/tabs/horse");  // Select(2) would turn off every other one itself
  EXPECT_TRUE(IsOn("foot") && IsOn("horse"));
  group->lists[1]->EnableToggle(true);
  // Foot never went off, yet the tap must still turn horse off now that the item is back.
  Tap("Filters/tabs/foot");
  EXPECT_TRUE(IsOn("foot") && !IsOn("horse"));

  // Two names for four tabs: the first two are relabelled by position and the remaining two are
  // hidden.
  group->SetList({"Spears", "Swords"});
  EXPECT_EQ(TextOf("Filters/tabs/all"), "Spears");
  EXPECT_EQ(TextOf("Filters/tabs/foot"), "Swords");
  EXPECT_FALSE(IsShown("Filters/tabs/horse") || IsShown("Filters/tabs/bow"));
}

TEST_F(ToggleGroupTest, AListGivenInTheTemplateIsKeptEvenEmpty) {
  struct Case {
    // Raw attribute text, pasted into the Row tag in place of the braces; empty means the
    // attribute is absent altogether.
    std::string_view lists;
    List<std::string> items;
  };
  // An absent list takes in both child tabs, while one written as empty stays empty unless
  // ForceGetItemsInChildren overrules it.
  for (const auto& [lists, items] :
       std::initializer_list<Case>{{R"(lists="")", {}},
                                   {R"(lists="second")", {"second"}},
                                   {"", {"first", "second"}},
                                   {R"(lists="" ForceGetItemsInChildren="true")", {"first", "second"}}}) {
    SCOPED_TRACE(lists);
    const Ref<Node> row = InstantiateXml(fmt::format(R"(
      <Row name="picked" component="ToggleGroup UIToggleGroup" {}>
        <Tab name="first" text="Day" isOn="true" component="UIToggleItem"/>
        <Tab name="second" text="Night" component="UIToggleItem"/>
      </Row>)",
                                                     lists),
                                         UIManager::Instance().root);
    List<std::string> names;
    for (const Ref<UIToggleItem>& item : row->Get<UIToggleGroup>()->lists) names.push_back(item->node->Name());
    EXPECT_EQ(names, items);
    // Each pass makes a row with the same name under the same root, so the old one goes first.
    row->Destroy();
  }
}

// A tab made after its group (a window's tabs built from a table) is heard as the template's are, however it joined,
// and a tap on its label chooses it, once.
TEST_F(ToggleGroupTest, ATabMadeAfterTheGroupIsChosenByATapOnItsLabel) {
  // The first pass joins through Add, the second writes to the list directly and calls ResetItems.
  for (const bool added : {true, false}) {
    SCOPED_TRACE(added ? "added" : "put in the list");
    const Ref<Node> tab = InstantiateXml(
        R"(<Tab name="siege" text="Siege Engines" component="UIToggleItem" value="siege"/>)", Find("Filters/tabs"));
    const Ref<UIToggleItem> item = tab->Get<UIToggleItem>();
    if (added) {
      group->Add(item);
      group->Add(item);  // once only
    } else {
      group->lists.push_back(item);
      group->ResetItems();
    }
    // Four from the template plus this one; the second Add of the same item must not make it six.
    EXPECT_EQ(group->lists.Count(), 5);
    // Drops what earlier steps recorded, such as siege and horse from the first pass, so that the
    // next check sees this tap alone.
    chosen.clear();
    Tap(CenterOf(Find("Filters/tabs/siege/label")));
    EXPECT_EQ(chosen, List<std::string>{"siege"});
    EXPECT_EQ(group->value, "siege");
    EXPECT_TRUE(IsOn("siege") && !IsOn("all"));
    EXPECT_EQ(LabelColor("siege"), group->SelectColor);
    Tap("Filters/tabs/horse");
    EXPECT_EQ(LabelColor("siege"), group->NormalColor);
    // The new tab was appended last, so this removes it and brings the list back to four for the
    // next pass.
    group->lists.pop_back();
    tab->Destroy();
    Frame();
  }
}

TEST_F(ToggleGroupTest, ASelectGroupShowsTheStatesOfItsMask) {
  const Ref<UISelectGroup> states = Find("Filters/states")->Get<UISelectGroup>();
  struct Case {
    int mask;
    List<bool> shown;
    std::string current;
  };
  // Bit n of the mask shows child n, and the highest shown one becomes current: 3 shows claim and
  // claimed, with claimed current. Masks 0 and 8 match no child, so the current item stays as the
  // preceding case left it, which makes the order of the cases matter.
  for (const auto& [mask, shown, current] :
       {Case{1, {true, false, false}, "claim"}, Case{0, {false, false, false}, "claim"},
        Case{3, {true, true, false}, "claimed"}, Case{4, {false, false, true}, "locked"},
        Case{8, {false, false, false}, "locked"}}) {
    states->Show(mask);
    List<bool> seen;
    for (const Ref<UISelectItem>& item : states->GetChildrens()) seen.push_back(item->node->ActiveSelf());
    EXPECT_EQ(seen, shown) << mask;
    EXPECT_EQ(states->currentItem->node->Name(), current) << mask;
  }
}

TEST_F(ToggleGroupTest, EasyTabsSwitchTheirPagesAndLeaveHiddenTabsAlone) {
  Frame();
  const Ref<EasyTabToggleGroup> easy = Find("Filters/easy")->Get<EasyTabToggleGroup>();
  EXPECT_EQ(easy->toggles.Count(), 2);
  easy->SetDefault();
  EXPECT_TRUE(IsShown("Filters/easy/dayPage"));
  Tap("Filters/easy/nightTab");
  EXPECT_TRUE(IsShown("Filters/easy/nightPage"));
  EXPECT_FALSE(IsShown("Filters/easy/dayPage"));

  // Hiding the tab takes it off the group's list, from two to one, while its page stays shown.
  Find("Filters/easy/nightTab")->SetActive(false);
  EXPECT_EQ(easy->toggles.Count(), 1);
  easy->CancelSelect();
  EXPECT_TRUE(Find("Filters/easy")->Find("nightPage")->ActiveSelf());  // the hidden tab is not in the list
  easy->SetDefault();                                                  // one tab: nothing
  EXPECT_FALSE(IsShown("Filters/easy/dayPage"));
}

}  // namespace
}  // namespace game

/*
 * Feeds markup to the template parser and checks the nodes, fields and error messages that result.
 * Caption, Shop and Reward are reflected types covering the field kinds the markup can fill:
 * texts, colours, enums, lists, records, references and events. A test registers a template or
 * theme, makes instances of it and looks at the component fields. Mistakes in names and values are
 * collected by Check, whereas malformed markup already throws while being parsed. The last test
 * follows the count of prototype nodes as a template is used and released.
 */
#include "engine/scene/Template.h"

#include "engine/scene/Reflect.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Markup writes these in lower case with hyphens, so "very-angry" stands for VeryAngry.
enum class Mood { Calm, VeryAngry };

class Caption : public Component {
  REFLECTED;
  std::string words;
  Color ink;
  Event<int> onPick;
};
COMPONENT(Caption, Component, FIELDS(words, ink, onPick));

struct Reward {
  REFLECTED;
  int count = 0;
  Ref<Caption> label;
};
RECORD(Reward, FIELDS(count, label));

// Holds one field of each kind that child nodes bind to. The attribute for mood_ is written
// without the underscore.
class Shop : public Component {
  REFLECTED;
  void Pick(int index) { picked.push_back(index); }

  Ref<Caption> title;
  Ref<Node> rowTemplate;
  List<Ref<Node>> tabs;
  List<Reward> rewards;
  List<int> picked;
  Mood mood_ = Mood::Calm;
};
// title is needed, so a Shop to which nothing is bound as title is reported. rowTemplate is
// optional and may stay empty.
COMPONENT(Shop, Component, FIELDS(title, tabs, rewards, mood_), OPTIONAL(rowTemplate), ACTIONS(Pick));

class TemplateTest : public test::EngineTest {
 protected:
  static Ref<Template> Add(std::string_view name, std::string_view xml) {
    // The made-up file name is what error messages quote, as in "Broken.xml:3".
    AddAsset(Template::kTypeName, name, Template::Parse(xml, name, fmt::format("{}.xml", name)));
    return FindAsset<Template>(name);
  }
};

TEST_F(TemplateTest, FieldsAreReadAndCopiesReferToTheirOwnNodes) {
  const Ref<Template> row = Add("ShopRow", "<Node/>");
  // In a repeat, {n} counts from 1 and {i} from 0, so tabs[1] is the node tab2 and its pick passes
  // 1. A node without a name takes the last part of its binding, which is how rewards[1].label
  // gives a node named label.
  const Ref<Node> first = Add("ShopWindow", R"xml(
    <Shop mood="very-angry" rowTemplate="ShopRow">
      <rewards><item count="3" label="title"/><item count="4"/></rewards>
      <Caption bind="title" onPick="Pick"/>
      <Caption repeat="2" name="tab{n}" bind="tabs" onPick="Pick({i})"/>
      <Caption bind="rewards[1].label"/>
    </Shop>)xml")
                              ->Instantiate();
  // A copy of a copy, to show that references and actions point into the new tree and not back to
  // the one it was made from.
  const Ref<Node> second = first->Instantiate();
  const Ref<Shop> shop = second->Get<Shop>();

  EXPECT_EQ(first->Name(), "ShopWindow(Clone)");
  EXPECT_EQ(shop->mood_, Mood::VeryAngry);
  // A template named in a Node field yields its shared prototype, not a new instance.
  EXPECT_EQ(shop->rowTemplate, row->Prototype());
  EXPECT_EQ(shop->rewards[0].label, shop->title);
  EXPECT_EQ(shop->rewards[1].label->node, second->Find("label"));
  EXPECT_EQ(shop->tabs[1], second->Find("tab2"));

  // Clear leaves the action that the markup bound, so the raise below still reaches Pick.
  shop->title->onPick.Clear();
  shop->title->onPick.Raise(7);
  shop->tabs[1]->Get<Caption>()->onPick.Raise(7);
  // Plain "Pick" passes on the raised 7, while "Pick({i})" passes its written argument, 1,
  // whatever was raised.
  EXPECT_THAT(shop->picked, ElementsAre(7, 1));
  EXPECT_TRUE(first->Get<Shop>()->picked.empty());
}

TEST_F(TemplateTest, PartsTakeParametersContentAndStyles) {
  // The style named Caption applies to captions without being asked for, while price must be
  // named. An empty note makes its "if" drop the node, and the unnamed Slot takes whatever the use
  // of Frame contains.
  Theme::Add(R"(
    <Theme>
      <Color name="gold" value="#ffff00"/>
      <Style name="Caption" ink="black" words="plain"/>
      <Style name="price" ink="gold/0.5"/>
      <Define name="Frame" heading="" note="">
        <Shop size="10">
          <Caption bind="title" words="[{heading}]"/>
          <Caption name="note" if="{note}"/>
          <Node name="body"><Slot/></Node>
          <Node name="foot"><Slot name="footer"><Node name="fallback"/></Slot></Node>
        </Shop>
      </Define>
    </Theme>)",
             "theme");
  const Ref<Node> root = InstantiateXml(R"(
    <Shop><Frame heading="Wares" size="20"><Caption name="own" bind="title" style="price"/></Frame></Shop>)");
  const Ref<Node> frame = root->Find("Frame");

  // The size written where the part is used wins over the 10 on the part's own root.
  EXPECT_EQ(frame->Size(), Vec2(20));
  EXPECT_EQ(frame->Get<Shop>()->title->words, "[Wares]");
  EXPECT_FALSE(frame->Find("note"));
  // Nothing was given for the footer slot, so its own content stays.
  EXPECT_TRUE(frame->Find("foot/fallback"));
  // The binding means the component of the file that wrote it, although the frame's is nearer.
  const Ref<Caption> own = root->Get<Shop>()->title;
  EXPECT_EQ(own->node, frame->Find("body/own"));
  // Both styles apply: the words come from the Caption style, and the ink of price replaces its
  // black. "gold/0.5" is gold with an alpha of 0.5.
  EXPECT_EQ(own->words, "plain");
  EXPECT_EQ(own->ink, (Color{1, 1, 0, .5f}));
}

TEST_F(TemplateTest, StretchedNodesTakeTheirSlotsSizeOverWhatPartsAndStylesDeclare) {
  Theme::Add(R"(
    <Theme>
      <Style name="tall" height="40"/>
      <Define name="Knob"><Node size="150 56"/></Define>
    </Theme>)",
             "theme");
  const Ref<Node> root = InstantiateXml(R"(
    <Node size="400 80">
      <Knob name="whole" anchor="stretch"/>
      <Knob name="across" anchor="stretch-x"/>
      <Knob name="own" anchor="stretch" height="30"/>
      <Node name="styled" anchor="stretch-y" width="20" style="tall"/>
    </Node>)");
  // On a stretched axis the size from a part or style is ignored, on the other it holds: across
  // keeps Knob's height of 56 but takes the slot's width of 400. For own, the height of 30 is
  // added to 80.
  const std::pair<const char*, Vec2> cases[] = {
      {"whole", {400, 80}},
      {"across", {400, 56}},
      // What the use itself writes still adds to the slot, as on any stretched node.
      {"own", {400, 110}},
      {"styled", {20, 80}},
  };
  for (const auto& [name, size] : cases) EXPECT_EQ(root->Find(name)->Size(), size) << name;
}

TEST_F(TemplateTest, MistakesGiveFileLineAndReason) {
  const std::pair<const char*, const char*> cases[] = {
      {"<Captoin/>", "no component, part or template is named \"Captoin\""},
      {"<Caption colour='red'/>", "has the field \"colour\""},
      {"<Caption onPick='Buy'/>", "has the action \"Buy\""},
      {"<Caption style='loud'/>", "unknown style \"loud\""},
      {"<Caption bind='titel'/>", "no component above has the field \"titel\""},
      {"<Node bind='title'/>", "lacks the component"},
      {"<Node size='wide'/>", "a number is needed"},
      {"<Shop mood='sad'/>", "one of Calm, VeryAngry is needed"},
      {"<Shop/>", "Shop needs its field \"title\""},
      {"<Node name='a'/><Node name='a'/>", "a sibling already has the name"},
      {"<Node anchor='right' rotation='0 0 180'/>", "turned about the edge it is anchored to"},
      {"<Node anchor='top-left' rotation='90'/>", "turned about the edge it is anchored to"},
  };
  for (const auto& [line, reason] : cases) {
    const Ref<Template> broken = Add("Broken", fmt::format("<Shop>\n<Caption bind='title'/>\n{}\n</Shop>", line));
    EXPECT_THAT(broken->Check().problems, testing::Contains(AllOf(HasSubstr("Broken.xml:3: "), HasSubstr(reason))));
  }
  EXPECT_THAT([] { Add("Torn", "<Node>\n<Node>\n</Nod>"); },
              testing::ThrowsMessage<FormatError>(HasSubstr("Torn.xml:3")));

  // Turned about its middle, or anchored at its middle, or not turned at all, a node stays where it is placed.
  for (const char* line :
       {"<Node anchor='right' pivot='0.5 0.5' rotation='0 0 180'/>", "<Node anchor='center' rotation='45'/>",
        "<Node anchor='stretch' rotation='180'/>", "<Node anchor='right' rotation='0 0 360'/>"}) {
    EXPECT_TRUE(Add("Turned", fmt::format("<Node>\n{}\n</Node>", line))->Check().problems.empty()) << line;
  }

  // Ping may name Pong before it exists, since names are looked up later. Building Pong then leads
  // back to itself and must throw instead of recursing without end.
  Add("Ping", "<Node><Pong/></Node>");
  EXPECT_THROW(Add("Pong", "<Node><Ping/></Node>")->Instantiate(), FormatError);
}

// What leak checks leave out: each template's own prototype, once, however many copies are made of it.
TEST_F(TemplateTest, PrototypesAreCountedOnceAndOnlyWhileTheirTemplateLives) {
  const int before = Template::PrototypeNodeCount();
  const int liveBefore = Node::LiveCount();
  Ptr<Template> banner = Template::Parse("<Node><Node name='pole'/><Node name='cloth'/></Node>", "Banner");
  // Parsing alone builds no nodes; the first instance brings the prototype into being.
  EXPECT_EQ(Template::PrototypeNodeCount(), before);

  const Ref<Node> copy = banner->Instantiate();
  banner->Instantiate(copy);
  EXPECT_EQ(Template::PrototypeNodeCount(), before + 3);
  // Three nodes belong to the prototype and three to each of the two copies.
  EXPECT_EQ(Node::LiveCount(), liveBefore + 3 + 6);  // the copies count as nodes of the scene

  const int live = Node::LiveCount();
  // Releasing the last owner takes the template away and its prototype with it.
  banner = nullptr;
  EXPECT_EQ(Template::PrototypeNodeCount(), before);
  Frame();  // a destroyed node's memory goes at the end of the frame
  EXPECT_EQ(Node::LiveCount(), live - 3);
  EXPECT_TRUE(copy);  // the copies stay
}

}  // namespace
}  // namespace engine

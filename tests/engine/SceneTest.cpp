/*
 * Runs small node trees through the engine and compares what happens with an expected order or
 * placing. Recorder and Listener components append "node step" texts to one shared list, which a
 * test empties and checks after each stage, so both the calls and their order are pinned. Markup
 * or code builds the nodes, and Frame() or a scene load drives them. Other tests cover lookup,
 * transforms, rectangles and messages by reading the nodes directly. The last test needs no scene
 * and checks how often reset callbacks run.
 */
#include "engine/scene/Scene.h"

#include "engine/core/Reset.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Template.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

using testing::ElementsAre;

// Shared by the components and the test bodies, since a component built from markup has no other
// way to reach the running test.
std::vector<std::string> steps;

class Recorder : public Component {
  REFLECTED;
  bool hideOnEnable = false;

 private:
  void Note(std::string_view step) { steps.push_back(fmt::format("{} {}", node->Name(), step)); }
  void OnCreate() override { Note("create"); }
  void OnEnable() override {
    Note("enable");
    // Deactivates the component's own node while its enable step is still running, the case in
    // which a disable could get lost or come twice.
    if (hideOnEnable) SetActive(false);
  }
  void OnFirstFrame() override { Note("first"); }
  void OnUpdate() override { Note("update"); }
  void OnLateUpdate() override { Note("late"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }
  void OnQuit() override { Note("quit"); }
};
COMPONENT(Recorder, Component, FIELDS(hideOnEnable));

class Listener : public Component {
  REFLECTED;

 public:
  // The step is noted before the throw or the destruction, so the list shows that the call arrived
  // even when it ends badly. The node's name picks the behaviour.
  void Virtualize() {
    steps.push_back(fmt::format("{} virtualize", node->Name()));
    if (node->Name() == "fails") throw Error("cannot park");
    if (node->Name() == "leaves") node->DestroyNow();
  }
};
COMPONENT(Listener, Component, ACTIONS(Virtualize));

class SceneTest : public test::EngineTest {
 protected:
  SceneTest() { steps.clear(); }
  // Hands over the steps and leaves an empty list, so each check sees only what happened since the
  // one before it.
  static std::vector<std::string> Taken() { return std::exchange(steps, {}); }
};

void ExpectNear(Vec3 actual, Vec3 expected) {
  EXPECT_LT(glm::distance(actual, expected), 1e-3f) << actual.x << ' ' << actual.y << ' ' << actual.z;
}

TEST_F(SceneTest, StepsRunInOrder) {
  const Ref<Node> a =
      InstantiateXml(R"(<Recorder name="a"><Recorder name="b"/><Recorder name="c" active="false"/></Recorder>)");
  // Children wake before their parent, and each node is enabled right after its own creation. The
  // inactive c gets no step at all, not even create.
  EXPECT_THAT(Taken(), ElementsAre("b create", "b enable", "a create", "a enable"));
  Frame();
  // Each phase finishes for the whole tree before the next begins: both first-frame steps come
  // before any update, and both updates before any late update.
  EXPECT_THAT(Taken(), ElementsAre("b first", "a first", "b update", "a update", "b late", "a late"));

  // Disabling takes effect at once, while Destroy waits for the end of the frame. That is why a
  // still updates once more, b does not, and b gets no second disable when it goes.
  a->Find("b")->Get<Recorder>()->SetEnabled(false);
  a->Destroy();
  EXPECT_TRUE(a);
  Frame();
  EXPECT_THAT(Taken(), ElementsAre("b disable", "a update", "a late", "a disable", "a destroy", "b destroy"));
  EXPECT_FALSE(a);
  EXPECT_THROW(a->Name(), NoneError);
  EXPECT_EQ(Node::LiveCount(), 0);
}

TEST_F(SceneTest, AStepThatDeactivatesItsNodeLeavesEnableAndDisablePaired) {
  InstantiateXml(R"(<Recorder name="a" hideOnEnable="true"/>)");
  Frame();
  // The node went inactive before its first frame, so neither first nor update follows, and the
  // one enable is matched by exactly one disable.
  EXPECT_THAT(Taken(), ElementsAre("a create", "a enable", "a disable"));
}

TEST_F(SceneTest, LoadingASceneKeepsOnlyPersistentAndAdditiveCompany) {
  for (const char* name : {"City", "Map", "Overlay"}) {
    const std::string xml = fmt::format(R"(<Scene><Node name="{0}Root" tag="{0}"/></Scene>)", name);
    AddAsset("Scene", name, DecodeAsset("Scene", {name, name, xml}));
  }
  Scenes::Load("City");
  InstantiateXml(R"(<Recorder name="kept"/>)")->MakePersistent();

  // The asynchronous load leaves the old scene in place until the next frame, so City can still be
  // found here.
  const auto loading = Scenes::LoadAsync("Map");
  EXPECT_TRUE(Scenes::FindWithTag("City"));
  Frame();
  EXPECT_EQ(loading.Result(), Scenes::Active());
  // An additive load joins Map instead of replacing it. CityRoot is gone since the Map load, while
  // the persistent node outlived both changes.
  Scenes::Load("Overlay", SceneMode::Additive);
  EXPECT_FALSE(Scenes::Find("CityRoot"));
  EXPECT_TRUE(Scenes::Find("MapRoot") && Scenes::Find("OverlayRoot") && Scenes::Find("/kept"));
  EXPECT_THROW(Scenes::Load("Nowhere"), ArgumentError);

  // Drops the steps noted so far, such as the creation of kept, so that the list below holds those
  // of the shutdown alone.
  Taken();
  FrameLoop::Shutdown();
  EXPECT_THAT(Taken(), ElementsAre("kept quit", "kept disable", "kept destroy"));
}

// As the renderer hears it, to give back the last scene's art before the new scene's nodes load their own.
const SceneSwitchObserver heardSwitch([] { steps.push_back(fmt::format("switch to {}", Scenes::Active()->Name())); });

TEST_F(SceneTest, ALoadThatReplacesTheScenesIsHeardOnceTheOthersAreGoneAndBeforeTheNewNodesWake) {
  for (const char* name : {"City", "Battle", "Banner"}) {
    const std::string xml = fmt::format(R"(<Scene><Recorder name="{}Root"/></Scene>)", name);
    AddAsset("Scene", name, DecodeAsset("Scene", {name, name, xml}));
  }
  Scenes::Load("City");
  Frame();
  Taken();
  Scenes::Load("Battle");
  // The order matters to an observer of the switch: it runs when the old nodes have been destroyed
  // and the new scene is already the active one, but before any new node is created.
  EXPECT_THAT(Taken(), ElementsAre("CityRoot disable", "CityRoot destroy", "switch to Battle", "BattleRoot create",
                                   "BattleRoot enable"));
  Scenes::Load("Banner", SceneMode::Additive);
  EXPECT_THAT(Taken(), ElementsAre("BannerRoot create", "BannerRoot enable")) << "an additive load replaces nothing";
}

TEST_F(SceneTest, NodesKeepTheirOrderAndAreFoundByPathTagAndType) {
  const Ref<Node> camp = InstantiateXml(R"(<Node name="camp" layer="UI">
    <Node name="a" component="Listener"/>
    <Node name="b" tag="Gate"><Node name="inner" component="Listener"/></Node>
    <Node name="c" active="false" component="Listener"/>
  </Node>)");
  const auto names = [&] {
    std::string all;
    for (const Ref<Node>& child : camp->Children()) all += child->Name();
    return all;
  };
  const Ref<Node> c = camp->Find("c");
  // Moving c to the front shifts the others back without swapping: a, b, c becomes c, a, b.
  c->SetSiblingIndex(0);
  EXPECT_EQ(names(), "cab");
  c->SetAsLastSibling();
  EXPECT_EQ(names(), "abc");
  EXPECT_EQ(camp->Find("a")->SiblingIndex(), 0);

  // Paths from a node reach inactive ones; a search of the scenes only finds what is active.
  const Ref<Node> inner = camp->Find("b/inner");
  // The first ".." leads from inner to b, the second to camp, and from there the path goes down to
  // a.
  EXPECT_EQ(inner->Find("../../a"), camp->Find("a"));
  EXPECT_EQ(Scenes::Find("inner"), inner);
  EXPECT_EQ(Scenes::Find("/camp/b/inner"), inner);
  // A leading slash anchors the path at a root node. inner lies deeper, so only its full path or
  // its bare name finds it.
  EXPECT_FALSE(Scenes::Find("/inner"));
  EXPECT_TRUE(camp->Find("c"));
  EXPECT_FALSE(Scenes::Find("c"));
  EXPECT_EQ(Scenes::FindWithTag("Gate"), camp->Find("b"));
  // The search counts the listeners on a and inner. Passing true below adds the one on the
  // inactive c, which makes three.
  EXPECT_EQ(Scenes::FindAll<Listener>().Count(), 2);
  EXPECT_EQ(camp->GetAllInChildren<Listener>(true).Count(), 3);
  // The search upwards starts at the node itself, so inner's own listener wins.
  EXPECT_EQ(inner->GetInParent<Listener>(), inner->Get<Listener>());

  // Children take their parent's layer.
  EXPECT_EQ(inner->Layer(), Layers::kUI);
  EXPECT_EQ(inner->Path(), "camp/b/inner");
}

TEST_F(SceneTest, TransformsComposeAndSurviveReparenting) {
  const Ref<Node> parent =
      InstantiateXml(R"(<Node pos="10 0 0" rotation="0 90 0" scale="2"><Node pos="0 0 1"/></Node>)");
  const Ref<Node> child = parent->Child(0);
  // The local (0, 0, 1) is scaled to (0, 0, 2), turned 90 degrees about y to (2, 0, 0) and moved
  // by 10, giving x = 12.
  ExpectNear(child->Position(), {12, 0, 0});
  ExpectNear(child->ToLocal(child->ToWorld({1, 2, 3})), {1, 2, 3});
  ExpectNear(ToEuler(FromEuler({30, 200, 70})), {30, 200, 70});

  // With true the placing in the world is kept, so the parent's turn and its scale of 2 move into
  // the child's own local values.
  child->SetParent({}, true);
  ExpectNear(child->Position(), {12, 0, 0});
  ExpectNear(child->Forward(), {1, 0, 0});
  ExpectNear(child->LocalScale(), Vec3(2));
  child->SetParent(parent);
  // A node can't go under its own child, as that would close a loop in the tree.
  EXPECT_THROW(parent->SetParent(child), ArgumentError);
}

TEST_F(SceneTest, RectanglesFollowTheirParent) {
  const Ref<Node> panel = InstantiateXml(R"(
    <Node size="200 100">
      <Node name="fill" anchor="stretch" margin="10 20"><Node name="close" anchor="top-right" size="8" margin="2"/></Node>
    </Node>)");
  // The margin gives vertical before horizontal: fill is 200 - 2 * 20 = 160 wide and 100 - 2 * 10
  // = 80 high. Its top right corner lies at (80, 40), and the margin of 2 leads to (78, 38). The
  // size of 8 plays no part, as the position is that of the anchored corner.
  ExpectNear(panel->Find("fill/close")->Position(), {78, 38, 0});
  panel->SetSize({400, 200});
  EXPECT_EQ(panel->Find("fill")->Size(), Vec2(360, 180));
  ExpectNear(panel->Find("fill/close")->Position(), {178, 88, 0});
}

TEST_F(SceneTest, AMessageReachesTheComponentsThatListItsAction) {
  const Ref<Node> row = Node::Create("row");
  row->Add<Recorder>();
  row->Add<Listener>();
  Taken();
  row->Add<Listener>();
  // The result counts the components reached. The Recorder on the same node doesn't list the
  // action and is passed over.
  EXPECT_EQ(row->SendMessage("Virtualize"), 2);
  EXPECT_EQ(row->SendMessage("NoSuchAction"), 0);

  ExpectError("cannot park");
  const Ref<Node> fails = Node::Create("fails"), leaves = Node::Create("leaves");
  fails->Add<Listener>();
  fails->Add<Listener>();
  leaves->Add<Listener>();
  leaves->Add<Listener>();
  // An error in one component is logged and doesn't stop the next, and the failing one still
  // counts as reached.
  EXPECT_EQ(fails->SendMessage("Virtualize"), 2);
  // The second component went with its node.
  EXPECT_EQ(leaves->SendMessage("Virtualize"), 1);
  EXPECT_FALSE(leaves);
  EXPECT_THAT(Taken(), ElementsAre("row virtualize", "row virtualize", "fails virtualize", "fails virtualize",
                                   "leaves virtualize"));
}

std::string& ResetTrace() {
  // Built on first use and never freed, so a callback can write to it at any point of the
  // process's life.
  static auto& trace = *new std::string;
  return trace;
}

// A reset asked for once runs at the next shut-down only; one that a static initialiser asks for runs at every
// shut-down, after the others, so that every boot of one process starts clean.
TEST(Resets, OnceRunsAtTheNextShutDownAndEveryAtEach) {
  // Uses up one-time resets left by earlier tests, and the trace is cleared afterwards because a
  // callback registered in a previous repetition would have written to it.
  RunResets();
  ResetTrace().clear();
  // The static makes the registration happen once per process, however often the test is repeated.
  // The comma expression only supplies a value to initialise it with.
  static const bool registered = (OnEveryReset([] { ResetTrace() += "every;"; }), true);
  (void)registered;
  OnReset([] { ResetTrace() += "once;"; });
  RunResets();
  RunResets();
  EXPECT_EQ(ResetTrace(), "once;every;every;");
}

}  // namespace
}  // namespace engine

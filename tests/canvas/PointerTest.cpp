#include "canvas/CanvasFixture.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/PressHold.h"
#include "engine/input/Collider.h"
#include "engine/input/Pointers.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/tasks/Task.h"
#include "engine/text/Text.h"

namespace test {
namespace {

using testing::HasSubstr;
using Kind = InputEvent::Kind;

std::string heard;
std::string Heard() { return std::exchange(heard, {}); }

// A double tap at the point whose four events all come to one frame, as a busy client takes them: pressed at `at` and
// 70 ms later, each press let go 20 ms after it.
void PostADoubleTapForOneFrame(Vec2 point, double at) {
  for (const double made : {at, at + .02, at + .07, at + .09}) {
    Input::Post(
        {.kind = made == at || made == at + .07 ? Kind::MouseDown : Kind::MouseUp, .position = point, .time = made});
  }
}

class Listener : public Component {
 protected:
  void Note(std::string_view what) {
    const std::string entry = fmt::format("{}:{} ", node->Name(), what);
    if (!heard.ends_with(entry)) heard += entry;
  }
};

class Tapped : public Listener,
               public PressHandler,
               public ClickHandler,
               public DropHandler,
               public FocusHandler,
               public ColliderHandler {
  REFLECTED;
  void OnPointerDown(PointerEvent&) override { Note("down"); }
  void OnPointerUp(PointerEvent&) override { Note("up"); }
  void OnPointerClick(PointerEvent&) override { Note("click"); }
  void OnDrop(PointerEvent& event) override { Note("drop-" + event.dragged->Name()); }
  void OnTyping(const InputEvent& event) override { Note(event.text); }
  void OnColliderPress() override { Note("press"); }
  void OnColliderTap() override { Note("tap"); }
  void OnColliderRelease() override { Note("release"); }
};
COMPONENT(Tapped, Component);

class Dragged : public Listener, public DragHandler {
  REFLECTED;
  void OnBeginDrag(PointerEvent&) override { Note("begin"); }
  void OnDrag(PointerEvent&) override { Note("drag"); }
  void OnEndDrag(PointerEvent&) override { Note("end"); }
};
COMPONENT(Dragged, Component);

class Hovered : public Listener, public HoverHandler {
  REFLECTED;
  void OnPointerEnter(PointerEvent&) override { Note("enter"); }
  void OnPointerExit(PointerEvent&) override { Note("exit"); }
};
COMPONENT(Hovered, Component);

struct PointerTest : CanvasFixture {
  PointerTest() { heard.clear(); }
};

TEST_F(PointerTest, ATapPostedWithinOneFrameIsStillSeenToBeginAndEnd) {
  Input::Post({.kind = Kind::MouseDown, .position = {5, 5}});
  Input::Post({.kind = Kind::MouseMove, .position = {9, 5}});
  Input::Post({.kind = Kind::MouseUp, .position = {9, 5}});
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(5, 5));
  EXPECT_TRUE(Input::WasPressed(MouseButton::Left));
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).delta, Vec2(4, 0));
  Frame();
  EXPECT_THROW(Input::GetTouch(0), IndexError);

  Pinch(Vec2(300, 300), 200, 100);
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(1).position, Vec2(350, 300));
}

TEST_F(PointerTest, EventsBubbleAndADragTakesOverFromAClick) {
  Show(R"(<Dragged name="list"><Tapped name="a"><Image name="picture" size="100"/></Tapped></Dragged>
          <Tapped name="b" component="PointerArea" x="300" size="100"/>)");
  Drag("picture", {9, 0});
  EXPECT_EQ(Heard(), "a:down a:up a:click ");
  Drag("picture", {20, 0});
  EXPECT_EQ(Heard(), "a:down a:up list:begin list:drag list:end ");
  DragTo("picture", "b");
  EXPECT_THAT(Heard(), testing::EndsWith("b:drop-list list:end "));
  DragTo("b", "picture");
  EXPECT_EQ(Heard(), "b:down b:up ");

  Press("b");
  Send({.kind = Kind::Cancel});
  EXPECT_EQ(Heard(), "b:down b:up ");

  PointerEvent event;
  EXPECT_FALSE(Pointers::Send(Find("picture"), PointerAction::Click, event));
  EXPECT_EQ(Pointers::Bubble(Find("picture"), PointerAction::Click, event), Find("a"));
  EXPECT_EQ(Heard(), "a:click ");
}

TEST_F(PointerTest, HoverCoversAncestorsAndEndsWhenAFingerLifts) {
  Show(
      R"(<Hovered name="row"><Image name="a" component="Hovered" size="50"/><Image name="b" x="50" size="50"/></Hovered>)");
  MoveTo("a");
  MoveTo("b");
  MoveTo(Vec2(1, 1));
  EXPECT_EQ(Heard(), "a:enter row:enter a:exit row:exit ");
  Send({.kind = Kind::TouchDown, .position = CenterOf("b"), .fingerId = 3});
  EXPECT_TRUE(Pointers::IsOverInterface(3));
  Send({.kind = Kind::TouchUp, .position = CenterOf("b"), .fingerId = 3});
  EXPECT_EQ(Heard(), "row:enter row:exit ");
}

TEST_F(PointerTest, WhatStopsATapIsNamed) {
  const std::pair<std::string, std::string> cases[] = {
      {"<Button size='50'/><Image name='veil' size='99' color='#0000'/>", "covered by Canvas/veil"},
      {"<Image name='top' component='Canvas' overrideSorting='true' sortingOrder='1' size='99'/><Button size='50'/>",
       "covered by Canvas/top"},
      {"<Mask size='50'><Button x='200' size='50'/></Mask>", "passes through"},
      {"<Node blocksRaycasts='false'><Button size='50'/></Node>", "passes through"},
      {"<Node scale='0'><Button size='50'/></Node>", "passes through"},
      {"<CanvasGroup interactable='false'><Button size='50'/></CanvasGroup>", "not interactable"},
      {"<Button x='900' size='50'/>", "off the screen"},
  };
  for (const auto& [xml, reason] : cases) {
    const Ref<Canvas> canvas = Show(xml);
    EXPECT_THAT(WhyNotTappable("Button"), HasSubstr(reason)) << xml;
    EXPECT_THROW(Tap("Button"), Error);
    canvas->node->DestroyNow();
  }
  Show(
      "<Button size='50'/><Image size='99' raycastTarget='false'/><Image name='turned' size='200 4' x='60' "
      "rotation='60'/>");
  EXPECT_EQ(Pointers::Raycast(CenterOf("Button") + Vec2(20, 0)).node, Find("Button"));
}

TEST_F(PointerTest, AHandlerMayDestroyTheWholeCanvas) {
  const Ref<Node> root = Show("<Button component='Tapped' size='50'/>")->node;
  At<Button>("Button")->onClick.Add(root, [root] { root->DestroyNow(); });
  Tap("Button");
  EXPECT_FALSE(root);
  EXPECT_TRUE(Pointers::IsOverInterface()) << "the scene behind must not take the same tap";
  Frame();
  EXPECT_FALSE(Pointers::IsOverInterface());
}

// What a press asked for, at once or after a wait; what it claims stays with it.
std::vector<Ptr<PressClaim>> claims;

Task<> AskAfter(Task<> wait, std::string what) {
  co_await wait;
  claims.push_back(PressHold::Claim(std::move(what)));
}

TEST_F(PointerTest, APressHoldsItsButtonUntilWhatItAskedForEndsAndAMomentAfter) {
  claims.clear();
  Show("<Button name='buy' size='80'/><Button name='far' x='300' size='80'/>");
  int presses = 0;
  const TaskSource<> answer(At<Button>("buy"));
  At<Button>("buy")->onClick.Add(kNoOwner, [&] {
    ++presses;
    claims.push_back(PressHold::Claim("CS_Buy"));
    AskAfter(answer.GetTask(), "CS_Confirm");
  });
  QuickTaps("buy", {70ms, 70ms});
  EXPECT_EQ(presses, 1);
  EXPECT_THAT(WhyNotTappable("buy"), HasSubstr("CS_Buy"));
  EXPECT_TRUE(WhyNotTappable("far").empty()) << "another button is not held";
  // Outside every press, the flow that the press started still asks on its behalf.
  EXPECT_EQ(PressHold::Claim("CS_Nobody"), nullptr);
  claims.at(0)->End();
  answer.Resolve();
  ASSERT_EQ(claims.size(), 2u);
  ASSERT_TRUE(claims.at(1));
  EXPECT_THAT(WhyNotTappable("buy"), HasSubstr("CS_Confirm"));
  claims.clear();  // a claim that goes ends
  EXPECT_THAT(WhyNotTappable("buy"), HasSubstr("a moment after its answer"));
  Advance(0.6s);
  EXPECT_TRUE(WhyNotTappable("buy").empty());
  Tap("buy");
  EXPECT_EQ(presses, 2);
  EXPECT_TRUE(PressHold::TakeBreaches().empty());

  // A flow of the first press that asks while the second press's request is out breaks the rule, and says so.
  const Ref<Button> buy = At<Button>("buy");
  {
    const PressScope earlier({.control = buy, .press = 1});
    claims.push_back(PressHold::Claim("CS_Late"));
  }
  const std::vector<std::string> breaches = PressHold::TakeBreaches();
  ASSERT_EQ(breaches.size(), 1u);
  EXPECT_THAT(breaches[0], HasSubstr("Canvas/buy sent CS_Late while CS_Buy"));
  claims.clear();
}

// A busy frame takes the events that came during it one a frame: the second tap of a double tap may be taken after the
// first one's answer, though it was made while that was out. It is judged as of when it was made.
TEST_F(PointerTest, ATapMadeWhileItsButtonsRequestWasOutIsHeldHoweverLateItIsTaken) {
  claims.clear();
  Show("<Button name='buy' size='80'/>");
  int presses = 0;
  At<Button>("buy")->onClick.Add(kNoOwner, [&] {
    ++presses;
    claims.push_back(PressHold::Claim("CS_Buy"));
  });
  const Vec2 point = CenterOf("buy");
  const auto doubleTap = [&](double gap) {
    const double at = Time::RealNow();
    for (const double made : {at, at + .02, at + gap, at + gap + .02}) {
      const bool down = made == at || made == at + gap;
      Input::Post({.kind = down ? Kind::MouseDown : Kind::MouseUp, .position = point, .time = made});
    }
  };
  doubleTap(.07);
  Frame(2);
  ASSERT_EQ(presses, 1);
  claims.clear();  // answered before the frame that takes the second tap, which comes late
  Step(.7f);
  Frame(2);
  EXPECT_EQ(presses, 1);
  EXPECT_FALSE(Input::HasPendingEvents());

  // Made after the answer's moment, a tap is taken, however late; a time from another clock in the future counts as
  // now.
  Advance(.6s);
  doubleTap(.07);
  Frame(2);
  EXPECT_EQ(presses, 2);
  claims.clear();
  Advance(.6s);
  Input::Post({.kind = Kind::MouseDown, .position = point, .time = Time::RealNow() + 100});
  Input::Post({.kind = Kind::MouseUp, .position = point, .time = Time::RealNow() + 100});
  Frame(3);
  EXPECT_EQ(presses, 3);
  claims.clear();
  EXPECT_TRUE(PressHold::TakeBreaches().empty());

  // A press that reaches the button made while its request was out breaks the rule, however late it is taken.
  Advance(.6s);
  const double made = Time::RealNow();
  {
    const PressScope press(PressHold::Take(*At<Button>("buy"), point));
    claims.push_back(PressHold::Claim("CS_Buy"));
  }
  claims.clear();
  Advance(.1s);
  const PressScope late(PressHold::Take(*At<Button>("buy"), point, made));
  const std::vector<std::string> breaches = PressHold::TakeBreaches();
  ASSERT_EQ(breaches.size(), 1u);
  EXPECT_THAT(breaches[0], HasSubstr("Canvas/buy took a press made 0.10 s before it was taken"));
}

// A window that closes ends the presses of its buttons: a box shown again from the pool takes presses as a new one
// does, and what a flow of the old press sends later (the scene that its answer led into) holds no button.
TEST_F(PointerTest, APressEndsWhenItsWindowCloses) {
  claims.clear();
  Show("<Image name='box' size='300'><Button name='ok' size='80'/></Image><Button name='far' x='400' size='80'/>");
  int presses = 0;
  const TaskSource<> answer(At<Button>("far"));
  At<Button>("ok")->onClick.Add(kNoOwner, [&] {
    ++presses;
    claims.push_back(PressHold::Claim("CS_Leave"));
    if (presses == 1) AskAfter(answer.GetTask(), "CS_Enter");
  });
  Tap("ok");
  ASSERT_EQ(claims.size(), 1u);
  const Ref<Node> box = Find("box");
  box->SetActive(false);
  PressHold::EndPressesIn(*box);
  EXPECT_FALSE(claims.at(0)->IsOpen());

  box->SetActive(true);
  Advance(0.6s);  // shown again where the last press was, it waits that moment as any control that comes there
  Tap("ok");
  EXPECT_EQ(presses, 2) << "the box shown again takes a press although the first one's request is still out";
  ASSERT_EQ(claims.size(), 2u);
  ASSERT_TRUE(claims.at(1));
  answer.Resolve();
  ASSERT_EQ(claims.size(), 3u);
  EXPECT_EQ(claims.at(2), nullptr) << "the first press ended with its window";
  EXPECT_TRUE(PressHold::TakeBreaches().empty());
  // The new press holds its button as ever.
  EXPECT_THAT(WhyNotTappable("ok"), HasSubstr("CS_Leave"));
  claims.clear();
}

TEST_F(PointerTest, AButtonThatTakesPressesMeanwhileSaysSo) {
  claims.clear();
  Show("<Button name='more' size='80' keepsTakingPresses='true'/>");
  int presses = 0;
  At<Button>("more")->onClick.Add(kNoOwner, [&] {
    ++presses;
    claims.push_back(PressHold::Claim("CS_More"));
  });
  QuickTaps("more", {70ms, 70ms});
  EXPECT_EQ(presses, 3);
  EXPECT_TRUE(PressHold::TakeBreaches().empty());
  claims.clear();
}

// A control that takes the place of the one just pressed, or that now reads otherwise, takes no press for a moment.
TEST_F(PointerTest, TheControlThatComesUnderTheLastPressWaitsAMoment) {
  Show(
      "<Button name='equip' size='120 60'><Text text='Equip All'/></Button>"
      "<Button name='remove' size='120 60'><Text text='Remove All'/></Button>"
      "<Button name='row' y='200' size='120 60'><Text text='Ann'/></Button>");
  int removed = 0, rows = 0;
  const Ref<Node> equip = Find("equip"), remove = Find("remove");
  remove->SetActive(false);
  At<Button>("equip")->onClick.Add(kNoOwner, [&] {
    equip->SetActive(false);
    remove->SetActive(true);
  });
  remove->Get<Button>()->onClick.Add(kNoOwner, [&] { ++removed; });
  QuickTaps("equip", {70ms});
  EXPECT_EQ(removed, 0);
  EXPECT_THAT(WhyNotTappable("remove"), HasSubstr("it has just come where Canvas/equip was pressed"));
  Advance(0.6s);
  Tap("remove");
  EXPECT_EQ(removed, 1);

  // A row given the next one's data under the finger.
  At<Button>("row")->onClick.Add(kNoOwner, [&] {
    ++rows;
    Find("row")->GetInChildren<Text>()->SetText("Cedric");
  });
  QuickTaps("row", {70ms});
  EXPECT_EQ(rows, 1);
  Advance(0.6s);
  Tap("row");
  EXPECT_EQ(rows, 2);

  // Shown again, as a box is with the next question: it reads as before but has just come.
  Advance(0.6s);
  const Ref<Node> row = Find("row");
  row->GetInChildren<Text>()->SetText("Cedric");  // as the first handler leaves it
  At<Button>("row")->onClick.Add(kNoOwner, [row] {
    row->SetActive(false);
    row->SetActive(true);
  });
  QuickTaps("row", {70ms});
  EXPECT_EQ(rows, 3);
}

// A full-screen window opened by a press and closed by code shows the opener again where that press was: while the
// press's moment lasts the opener waits a moment of its own, and once it is over the opener takes the next press.
// The opener is tapped by its slot, as a HUD's button is: a tap waits for the hold of the button inside.
TEST_F(PointerTest, AControlShownWhereThePressWasWaitsOnlyIfItCameWithinThatPressesMoment) {
  Show("<Node name='slot' size='120 60'><Button name='opener' size='120 60'><Text text='Heroes'/></Button></Node>");
  const Ref<Node> opener = Find("slot/opener");
  int opened = 0;
  At<Button>("slot/opener")->onClick.Add(kNoOwner, [&] { ++opened; });
  struct Case {
    Seconds shownAfter;  // from the press to the opener shown again
    bool held;           // 0.1 s after it came
  };
  for (const auto& [shownAfter, held] : {Case{0.3s, true}, Case{0.6s, false}, Case{3s, false}}) {
    SCOPED_TRACE(shownAfter.count());
    Advance(1s);
    const int before = opened;
    Tap("slot");
    ASSERT_EQ(opened, before + 1);
    opener->SetActive(false);
    Advance(shownAfter);
    opener->SetActive(true);
    Advance(0.1s);
    if (held) {
      EXPECT_THAT(WhyNotTappable("slot"), HasSubstr("it has just come where Canvas/slot/opener was pressed"));
    } else {
      EXPECT_EQ(WhyNotTappable("slot"), "");
    }
    // A player waits out what holds it: the tap is taken either way.
    Tap("slot");
    EXPECT_EQ(opened, before + 2);
  }
}

// A dialog's Confirm that closes the dialog once its request is answered: the second tap of a double tap, coming as
// the dialog goes, lands on nothing, whether a button or another control (a slider) lies beneath; once the press's
// moment is over, both take presses again. A dialog hidden rather than destroyed uncovers them the same way.
TEST_F(PointerTest, WhatAClosingDialogUncoversUnderThePressWaitsThatPressesMoment) {
  for (const bool destroyed : {true, false}) {
    SCOPED_TRACE(destroyed ? "destroyed" : "hidden");
    claims.clear();
    const Ref<Canvas> canvas = Show(
        "<Button name='details' size='160 80'/><Tapped name='slider' component='PointerArea' x='200' size='160 80'/>"
        "<Node name='dialog' size='400 80'><Button name='confirm' size='160 80'/>"
        "<Button name='train' x='200' size='160 80'/></Node>");
    int details = 0;
    At<Button>("details")->onClick.Add(kNoOwner, [&] { ++details; });
    for (const char* button : {"dialog/confirm", "dialog/train"})
      At<Button>(button)->onClick.Add(kNoOwner, [&] { claims.push_back(PressHold::Claim("CS_Train")); });
    const Ref<Node> dialog = Find("dialog");
    const auto close = [&] {
      claims.clear();  // answered
      if (destroyed) {
        dialog->DestroyNow();
      } else {
        dialog->SetActive(false);
      }
    };
    const Vec2 onDetails = CenterOf("details"), onSlider = CenterOf("slider");
    Tap("dialog/confirm");
    Advance(0.7s);  // a slow answer: the moment after the press alone is over
    close();
    Send({.kind = Kind::MouseDown, .position = onDetails});
    Send({.kind = Kind::MouseUp, .position = onDetails});
    EXPECT_EQ(details, 0) << "the button beneath took the tap meant for Confirm";
    EXPECT_THAT(WhyNotTappable("details"), HasSubstr("it has just been uncovered where"));
    Advance(0.6s);
    Tap("details");
    EXPECT_EQ(details, 1);

    // The same for a control that is not a button.
    if (!destroyed) {
      dialog->SetActive(true);
      Advance(1s);
      Heard();
      Tap("dialog/train");
      Advance(0.7s);
      close();
      Send({.kind = Kind::MouseDown, .position = onSlider});
      Send({.kind = Kind::MouseUp, .position = onSlider});
      EXPECT_EQ(Heard(), "") << "the slider beneath took the tap meant for the dialog";
      EXPECT_THAT(WhyNotTappable("slider"), HasSubstr("it has just been uncovered where"));
      Advance(0.6s);
      Tap("slider");
      EXPECT_EQ(Heard(), "slider:down slider:up slider:click ");
    }
    EXPECT_TRUE(PressHold::TakeBreaches().empty());
    canvas->node->DestroyNow();
    Advance(1s);
  }
}

// On a busy client the second tap of a double tap on Confirm is taken after the answer closed the dialog, however long
// after: made within the press's moment, it lands on nothing, not on what the dialog uncovered.
TEST_F(PointerTest, WhatAClosingDialogUncoversWaitsForATapMadeInThePressesMomentHoweverLateItIsTaken) {
  for (const bool button : {true, false}) {
    SCOPED_TRACE(button ? "a button beneath" : "a slider beneath");
    claims.clear();
    const Ref<Canvas> canvas =
        Show(std::string(button ? "<Button name='details' size='160 80'/>"
                                : "<Tapped name='details' component='PointerArea' size='160 80'/>") +
             "<Node name='dialog' size='400 80'><Button name='confirm' size='160 80'/></Node>");
    int details = 0;
    if (button) At<Button>("details")->onClick.Add(kNoOwner, [&] { ++details; });
    At<Button>("dialog/confirm")->onClick.Add(kNoOwner, [&] { claims.push_back(PressHold::Claim("CS_Train")); });
    const Vec2 point = CenterOf("dialog/confirm");
    PostADoubleTapForOneFrame(point, Time::RealNow());
    Frame(2);
    ASSERT_EQ(claims.size(), 1u);
    claims.clear();  // answered, and the dialog goes
    Find("dialog")->SetActive(false);
    Heard();
    Step(.7f);
    Frame(2);
    EXPECT_FALSE(Input::HasPendingEvents());
    EXPECT_EQ(details, 0) << "the button beneath took the tap meant for Confirm";
    EXPECT_EQ(Heard(), "") << "the slider beneath took the tap meant for Confirm";
    Advance(.6s);
    Tap("details");
    EXPECT_EQ(button ? std::to_string(details) : Heard(), button ? "1" : "details:down details:up details:click ");
    EXPECT_TRUE(PressHold::TakeBreaches().empty());
    canvas->node->DestroyNow();
    Advance(1s);
  }
}

TEST_F(PointerTest, TypingGoesToTheSelectedNodeUntilAPressElsewhere) {
  Show("<Tapped name='field'><Image size='50'/></Tapped>");
  Tap("field/Image");
  Type("한");
  EXPECT_THAT(Heard(), HasSubstr("field:한"));
  Tap(Vec2(1, 1));
  EXPECT_FALSE(Focus::Selected());
}

TEST_F(PointerTest, RaysHitTransformedBoxesAndConcavePolygons) {
  InstantiateXml(R"(<Node>
    <BoxCollider name="box" pos="0 0 10" rotation="0 90 0" scale="4 1 1"/>
    <PolygonCollider name="corner" layer="UI" pos="0 0 5" points="-1 -1; 3 -1; 3 1; 1 1; 1 3; -1 3"/>
  </Node>)");
  const Ray ray{{0, 0, 0}, {0, 0, 2}};
  const List<RayHit> hits = Colliders::RaycastAll(ray);
  ASSERT_EQ(hits.Count(), 2);
  EXPECT_EQ(hits[0].node, Find("corner"));
  EXPECT_NEAR(hits[1].distance, 8, 1e-4);
  EXPECT_NEAR(hits[1].normal.z, -1, 1e-4);
  EXPECT_FALSE(Colliders::Raycast(ray, 7, 1 << Layers::kDefault));
  EXPECT_EQ(Colliders::AtPoint({2, 0}).Count(), 1);
  EXPECT_EQ(Colliders::AtPoint({2, 2}).Count(), 0);
  Find("box")->SetActive(false);
  EXPECT_EQ(Colliders::RaycastAll(ray).Count(), 1);
}

// A picture whose left half is clear is opaque only on its right half, as it is laid out: flipped, moved and scaled
// with its node, and not at all off the picture.
TEST_F(PointerTest, ASpriteIsOpaqueOnlyWhereItsPictureIsDrawn) {
  Bitmap picture(4, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 2; x < 4; ++x) picture.At(x, y) = {200, 100, 50, 255};
  }
  const Ptr<Texture> texture = Texture::FromBitmap(picture);
  const Ptr<Sprite> art = Sprite::Create(AssetRef<Texture>(texture), {0, 0, 4, 2}, Vec2(.5f), 1);
  const Ref<Node> front = InstantiateXml("<Node name='front' pos='10 0 1' scale='2 2 1'/>");
  const auto renderer = front->Add<SpriteRenderer>();
  renderer->sprite = AssetRef<Sprite>(art);
  struct Case {
    bool flipX;
    Vec3 point;
    bool opaque;
  };
  for (const Case& c : {Case{false, {8, 0, 0}, false}, Case{false, {12, 0, 5}, true}, Case{true, {8, 0, 0}, true},
                        Case{true, {12, 0, 0}, false}, Case{false, {12, 2.5f, 0}, false},
                        Case{false, {13.5f, 0, 0}, true}, Case{false, {14.5f, 0, 0}, false}}) {
    renderer->flipX = c.flipX;
    EXPECT_EQ(renderer->IsOpaqueAt(c.point, .5f), c.opaque) << c.flipX << " " << c.point.x << "," << c.point.y;
  }
}

// What a picture draws, in its node's space: its clear margins left out, turned with it, and nothing for a clear one.
TEST_F(PointerTest, ASpritesDrawnBoundsLeaveItsClearMarginsOut) {
  Bitmap picture(8, 4);
  // Drawn at columns 5 and 6 of rows 1 to 2; a faint texel at column 1 is below the threshold.
  for (int y = 1; y < 3; ++y) {
    for (int x = 5; x < 7; ++x) picture.At(x, y) = {200, 100, 50, 255};
  }
  picture.At(1, 0) = {200, 100, 50, 10};
  const Ptr<Sprite> art = Sprite::Create(AssetRef<Texture>(Texture::FromBitmap(picture)), {0, 0, 8, 4}, Vec2(.5f), 1);
  const Ref<Node> holder = InstantiateXml("<Node name='holder'/>");
  const auto renderer = holder->Add<SpriteRenderer>();
  renderer->sprite = AssetRef<Sprite>(art);
  struct Case {
    bool flipX, flipY;
    Rect drawn;
  };
  for (const Case& c : {Case{false, false, {1, -1, 2, 2}}, Case{true, false, {-3, -1, 2, 2}},
                        Case{false, true, {1, -1, 2, 2}}, Case{true, true, {-3, -1, 2, 2}}}) {
    renderer->flipX = c.flipX;
    renderer->flipY = c.flipY;
    EXPECT_EQ(renderer->DrawnBounds(.5f), c.drawn) << c.flipX << " " << c.flipY;
  }
  renderer->flipX = renderer->flipY = false;
  EXPECT_EQ(renderer->DrawnBounds(.01f), (Rect{-3, -2, 6, 3})) << "the faint texel counts at a lower threshold";
  EXPECT_EQ(renderer->DrawnBounds(1.5f), std::nullopt);
}

TEST_F(PointerTest, SceneObjectsHearThePointerUnlessTheInterfaceIsInTheWay) {
  const Ref<Node> camera = InstantiateXml("<Camera pos='0 0 -10' orthographic='true'/>");
  InstantiateXml("<BoxCollider name='hall' component='Tapped' x='2'/>");
  Tap("hall");
  EXPECT_EQ(Heard(), "hall:press hall:tap hall:release ");
  camera->Add("SceneRaycaster");
  Tap("hall");
  EXPECT_THAT(Heard(), HasSubstr("hall:click"));
  EXPECT_FALSE(Pointers::IsOverInterface());

  Show("<Image anchor='stretch'/>");
  Tap(CenterOf("hall"));
  EXPECT_EQ(Heard(), "");
}

// The second tap of a double tap on a button whose answer hid its box is taken, on a busy client, after the answer and
// long after it was made: the scene that the box uncovered does not take it.
TEST_F(PointerTest, TheSceneBeneathWaitsForATapMadeInThePressesMomentHoweverLateItIsTaken) {
  claims.clear();
  InstantiateXml("<Camera pos='0 0 -10' orthographic='true'/>")->Add("SceneRaycaster");
  InstantiateXml("<BoxCollider name='hall' component='Tapped' x='2'/>");
  const Vec2 point = CenterOf("hall");
  const Ref<Canvas> canvas = Show("<Node name='box' anchor='stretch'><Button name='close' anchor='stretch'/></Node>");
  At<Button>("box/close")->onClick.Add(kNoOwner, [&] { claims.push_back(PressHold::Claim("CS_Close")); });
  PostADoubleTapForOneFrame(point, Time::RealNow());
  Frame(2);
  ASSERT_EQ(claims.size(), 1u);
  claims.clear();  // answered, and the box goes
  Find("box")->SetActive(false);
  Heard();
  Step(.7f);
  Frame(3);
  EXPECT_FALSE(Input::HasPendingEvents());
  EXPECT_THAT(Heard(), Not(HasSubstr("tap"))) << "the scene beneath took the tap meant for the box";
  Advance(.6s);
  Tap("hall");
  EXPECT_THAT(Heard(), HasSubstr("hall:tap"));
  EXPECT_TRUE(PressHold::TakeBreaches().empty());
  canvas->node->DestroyNow();
}

}  // namespace
}  // namespace test

/*
 * Keeps a pool of real canvas nodes behind controls that are asked for anew in each frame. Pointer
 * events that arrive between two passes are stored in the activity of the node they hit. RunPass,
 * hooked into the late update, raises onDraw; in its handlers each control call takes the next
 * node through Next, and those that react to the pointer read the stored activity. Afterwards the
 * activity is wiped and nodes not taken are hidden, so the order of the calls is what ties a
 * control to its input.
 */
#include "engine/text/Overlay.h"

#include <algorithm>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Mask.h"
#include "engine/core/Reset.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"

// The n-th call of a frame is shown by the n-th node of a canvas, so controls are drawn and hit like any others.
namespace engine::Overlay {
namespace {

constexpr int kSortingOrder = 32000;
constexpr float kWheelStep = 40;
constexpr float kSliderHandleWidth = 18;
constexpr int kSmallestButtonFont = 8;
constexpr Color kHandleColor{0.85f, 0.85f, 0.85f};
constexpr Color kPressedTint{0.6f, 0.6f, 0.6f};

// What the pointer did to a control since the last pass.
struct Activity {
  bool clicked = false;
  std::optional<float> pointerX;
  float scrolled = 0;
};

class Control : public Component, public PressHandler, public ClickHandler, public DragHandler, public WheelHandler {
 public:
  void OnPointerDown(PointerEvent& event) override {
    activity.pointerX = event.position.x;
    background->SetTint(kPressedTint);
  }
  void OnPointerUp(PointerEvent&) override { background->SetTint(kWhite); }
  void OnPointerClick(PointerEvent&) override { activity.clicked = true; }
  void OnDrag(PointerEvent& event) override {
    activity.pointerX = event.position.x;
    // Dragging up raises y and so moves further down the text, as if the text were pulled; turning
    // the wheel up does the opposite.
    activity.scrolled += event.delta.y;
  }
  void OnWheel(PointerEvent& event) override { activity.scrolled -= event.wheel.y * kWheelStep; }

  Rect rect;
  Activity activity;
  Ref<Image> background, handle;
  Ref<Text> label;
  Ref<Mask> mask;
};

struct State {
  Event<> onDraw;
  Ref<Node> root;
  std::vector<Ref<Control>> controls;
  size_t used = 0;
};

Resettable<State> state;

Ref<Node> AddCorner(std::string_view name, Ref<Node> parent) {
  const Ref<Node> node = Node::Create(name, parent);
  node->SetAnchors({0, 1}, {0, 1});
  node->SetPivot({0, 1});
  return node;
}

void Place(Node& node, Rect rect) {
  // Nodes hang from the parent's top left corner with y growing upwards, so a rectangle at y 30 is
  // placed at -30.
  node.SetAnchoredPosition({rect.x, -rect.y});
  node.SetSize(rect.Size());
}

Ref<Control> AddControl() {
  if (!state->root) {
    state->root = Node::Create("[Overlay]");
    state->root->MakePersistent();
    state->root->Add<CanvasScaler>()->scaleMode = ScaleMode::Pixels;
    state->root->Add<Canvas>()->SetSortingOrder(kSortingOrder);
  }
  const Ref<Node> node = AddCorner(std::to_string(state->controls.size()), state->root);
  const Ref<Control> control = node->Add<Control>();
  control->background = node->Add<Image>();
  control->mask = node->Add<Mask>();
  control->label = AddCorner("label", node)->Add<Text>();
  control->handle = AddCorner("handle", node)->Add<Image>();
  control->handle->SetColor(kHandleColor);
  return control;
}

struct Look {
  bool solid = true;
  bool handle = false;
  bool clipped = false;
  /// One line, made smaller until it fits: a button's label.
  bool fit = false;
};

Control& Next(Rect rect, std::string_view text, const Style& style, Look look) {
  // The pool grows on demand. It holds references, so a Control already returned stays where it is
  // when the vector reallocates.
  if (state->used == state->controls.size()) state->controls.push_back(AddControl());
  Control& control = *state->controls[state->used++];
  // After a change of layout, what was done to the control that stood here is not meant for this one.
  if (std::exchange(control.rect, rect) != rect) control.activity = {};
  control.SetActive(true);
  Place(*control.node, rect);
  if (!look.clipped) Place(*control.label->node, {0, 0, rect.width, rect.height});
  control.background->SetEnabled(look.solid);
  control.background->SetColor(style.background);
  control.mask->SetEnabled(look.clipped);
  control.handle->SetActive(look.handle);
  control.label->SetText(text);
  control.label->SetFontSize(style.fontSize);
  control.label->SetColor(style.textColor);
  control.label->SetAlignment(style.align);
  control.label->SetWrap(!look.fit);
  control.label->SetBestFit(look.fit, kSmallestButtonFont);
  return control;
}

void RunPass() {
  if (!state.Exists()) return;
  // The root can be gone while the state lives on. Its controls went with it, and AddControl then
  // makes both anew.
  if (!state->root) state->controls.clear();
  state->used = 0;
  state->onDraw.Raise();
  for (size_t i = 0; i < state->controls.size(); ++i) {
    // Wiped only after the handlers have read it, so a click counts in one pass and not again in
    // the next.
    state->controls[i]->activity = {};
    if (i >= state->used) state->controls[i]->SetActive(false);
  }
}

const FrameHook hook(Phase::LateUpdate, &RunPass);

}  // namespace

Event<>& OnDraw() { return state->onDraw; }

void Label(Rect rect, std::string_view text, const Style& style) { Next(rect, text, style, {.solid = false}); }

void Box(Rect rect, std::string_view text, const Style& style) { Next(rect, text, style, {}); }

bool Button(Rect rect, std::string_view text, const Style& style) {
  Style centred = style;
  centred.align = TextAlign::Center;
  return Next(rect, text, centred, {.fit = true}).activity.clicked;
}

float Slider(Rect rect, float value, float min, float max, const Style& style) {
  const Control& control = Next(rect, {}, style, {.handle = true});
  const float travel = rect.width - kSliderHandleWidth, start = rect.x + kSliderHandleWidth / 2;
  // With x 0 and width 218, start is 9 and travel 200: a pointer at 109 gives one half, which puts
  // the handle's left edge at 100.
  if (const auto x = control.activity.pointerX) value = Lerp(min, max, InverseLerp(start, start + travel, *x));
  Place(*control.handle->node, {travel * InverseLerp(min, max, value), 0, kSliderHandleWidth, rect.height});
  return value;
}

float ScrollText(Rect rect, std::string_view text, float scroll, float barWidth, const Style& style) {
  const Control& control = Next(rect, text, style, {.handle = true, .clipped = true});
  const float width = rect.width - barWidth;
  // Being at least 1 and at least the box's height, this is no zero divisor, and the clamp below
  // gets an upper end that is not negative.
  const float height = std::max({control.label->PreferredHeightFor(width), rect.height, 1.f});
  const float shown = rect.height / height;
  // An empty pointerX compares as less than any number, so without a press or drag this is false.
  const bool onBar = control.activity.pointerX > rect.x + width && shown > 0;
  // In a box 100 high with text of 400, `shown` is 0.25, so dragging the bar down by 10 pixels
  // scrolls the text by 40.
  scroll += onBar ? -control.activity.scrolled / shown : control.activity.scrolled;
  scroll = std::clamp(scroll, 0.f, height - rect.height);
  Place(*control.label->node, {0, -scroll, width, height});
  Place(*control.handle->node, {width, scroll * shown, barWidth, rect.height * shown});
  return scroll;
}

}  // namespace engine::Overlay

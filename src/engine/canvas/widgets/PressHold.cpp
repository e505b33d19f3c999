#include "engine/canvas/widgets/PressHold.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/core/Reset.h"
#include "engine/input/Pointers.h"
#include "engine/scene/Time.h"
#include "engine/text/Text.h"

namespace engine {
namespace {

// Where the last press was taken, and what took it.
struct LastPress {
  Ref<Button> button;
  Vec2 point{0};
  Rect rect;
  std::string look;
  double at = 0;
  uint64_t press = 0;
  // When its button's last claim ended, and when the button went or was hidden (its window closed): the moment of
  // the press lasts from each of them, so that what a closing window uncovers waits as what came there does.
  double answered = -INFINITY, gone = -INFINITY;
};

struct State {
  std::vector<PressClaim*> open;
  // When each button's last claim ended, while that still matters.
  std::vector<std::pair<Ref<Button>, double>> answered;
  std::optional<LastPress> last;
  uint64_t presses = 0;
  // For each button whose window has closed, the last of its presses that closing ended.
  std::vector<std::pair<Ref<Button>, uint64_t>> ended;
  std::vector<std::string> breaches;
};
Resettable<State> state;

// What a player reads on the control: a row given other data, or a button that now does the other thing, reads
// otherwise.
std::string LookOf(const Button& button) {
  std::string look = button.node->Name();
  for (const Ref<Text>& label : button.node->GetAllInChildren<Text>()) look += '|' + label->PlainText();
  return look;
}

bool Within(const Button& button, const Node& root) {
  for (const Node* at = button.node.Get(); at; at = at->RawParent()) {
    if (at == &root) return true;
  }
  return false;
}

// Whether its window closed after that press: the press is over, whatever its flows still do.
bool Ended(const Button& button, uint64_t press) {
  return std::ranges::any_of(state->ended,
                             [&](const auto& entry) { return entry.first.Get() == &button && press <= entry.second; });
}

std::string PathOf(const Ref<Button>& button) { return button ? button->node->Path() : std::string("a button gone"); }

const PressClaim* OpenClaimOf(const Button& button) {
  const auto it =
      std::ranges::find_if(state->open, [&](const PressClaim* claim) { return claim->Owner().Get() == &button; });
  return it == state->open.end() ? nullptr : *it;
}

double AnsweredAt(const Button& button) {
  for (const auto& [who, at] : state->answered) {
    if (who.Get() == &button) return at;
  }
  return -INFINITY;
}

// Its own claims, and the moment after them.
// `at` is when the press was made: one made before the answer came, or in the moment after it, is held, even when a
// busy frame takes it after that.
std::string WhyHeld(const Button& button, double at) {
  if (button.keepsTakingPresses) return {};
  if (const PressClaim* claim = OpenClaimOf(button))
    return fmt::format("it holds its press until {} is answered", claim->What());
  if (at < AnsweredAt(button) + PressHold::kSettleSeconds) return "it holds its press a moment after its answer";
  return {};
}

// When a press was made, never later than now: none, or one from another clock in the future, is now.
double MadeAt(std::optional<double> madeAt) { return std::min(madeAt.value_or(Time::RealNow()), Time::RealNow()); }

// How far from the last press a tap still counts as landing where it did, in drag thresholds.
constexpr float kFingerReach = 4;

bool UnderTheFinger(Vec2 point) {
  const std::optional<LastPress>& last = state->last;
  return last && glm::distance(point, last->point) <= kFingerReach * Pointers::DragThreshold();
}

// When the last press's moment is over, once what it asked for has ended: a little after the press, after its
// button's last answer and after the button went.
double MomentOver(const LastPress& last) {
  const double answered = last.button ? std::max(last.answered, AnsweredAt(*last.button)) : last.answered;
  return std::max({last.at, answered, last.gone}) + PressHold::kSettleSeconds;
}

// Whether the button of the last press has gone from where it was pressed: destroyed, or hidden with its window.
bool PressedButtonWent(const LastPress& last) {
  return !last.button || !last.button->node->ActiveInHierarchy() || last.gone > last.at;
}

// Whether it stands where it stood, as near as a press's own look (a button that shrinks while held) or a pivot off its
// middle lets it.
bool StandsStill(const Rect& now, const Rect& then) {
  const Vec2 moved = glm::abs(now.Center() - then.Center());
  return moved.x <= .15f * then.width + 1 && moved.y <= .15f * then.height + 1;
}

// Whether the control has just taken the place of the last press's, at that point: another control, or the same one
// shown again since, moved there or reading otherwise.
std::string WhySlidUnder(const Button& button, Vec2 point, double at) {
  const std::optional<LastPress>& last = state->last;
  // Under the finger: where a second tap of a double tap lands.
  if (!UnderTheFinger(point)) return {};
  const Button* before = last->button.Get();
  if (before == &button && button.ShownAt() < last->at && LookOf(button) == last->look &&
      StandsStill(CanvasSpace::ScreenRect(button.node), last->rect))
    return {};
  // The moment lasts while what that press asked for is out, and a little after it. A control that came meanwhile
  // waits a moment of its own; one that comes once it is over has come under no finger, since the press has ended.
  if (!before || !OpenClaimOf(*before)) {
    const double over = MomentOver(*last);
    const double shown = button.ShownAt();
    // Shown before the press and uncovered since, as by the window of the pressed button closing: it waits out the
    // press's moment, as one that came within it does.
    if (shown < last->at && PressedButtonWent(*last)) {
      if (at >= over) return {};
      return fmt::format("it has just been uncovered where {} was pressed",
                         before ? before->node->Path() : "a control now gone");
    }
    if (shown >= over || at >= std::max(over, shown + PressHold::kSettleSeconds)) return {};
  }
  return fmt::format("it has just come where {} was pressed", before ? before->node->Path() : "a control now gone");
}

}  // namespace

PressClaim::PressClaim(Ref<Button> button, uint64_t press, std::string what)
    : button_(button), press_(press), what_(std::move(what)) {}

PressClaim::~PressClaim() { End(); }

void PressClaim::End() {
  if (!std::exchange(open_, false)) return;
  std::erase(state->open, this);
  auto& answered = state->answered;
  const double now = Time::RealNow();
  if (std::optional<LastPress>& last = state->last; last && (last->press == press_ || last->button == button_))
    last->answered = now;
  std::erase_if(answered, [&](const auto& entry) {
    return !entry.first || entry.first == button_ || entry.second + PressHold::kSettleSeconds < now;
  });
  if (button_) answered.emplace_back(button_, now);
}

Ptr<PressClaim> PressHold::Claim(std::string what) {
  const PressContext& press = PressContext::Now();
  const Ref<Button> button = press.control.As<Button>();
  if (!button || Ended(*button, press.press)) return nullptr;
  if (!button->keepsTakingPresses) {
    for (const PressClaim* claim : state->open) {
      if (claim->Owner() != button || claim->Press() == press.press) continue;
      state->breaches.push_back(fmt::format("{} sent {} while {}, which an earlier press of it sent, was still out",
                                            PathOf(button), what, claim->What()));
      break;
    }
  }
  auto claim = std::make_shared<PressClaim>(button, press.press, std::move(what));
  state->open.push_back(claim.get());
  return claim;
}

void PressHold::Sending() {
  if (const Ref<Button> button = PressContext::Now().control.As<Button>()) ++button->claimsMade;
}

std::string PressHold::WhyRefused(const Button& button, Vec2 screenPoint, std::optional<double> madeAt) {
  const double at = MadeAt(madeAt);
  std::string why = WhyHeld(button, at);
  return why.empty() ? WhySlidUnder(button, screenPoint, at) : why;
}

std::string PressHold::WhyRefusedBeneath(Vec2 screenPoint, std::optional<double> madeAt) {
  const std::optional<LastPress>& last = state->last;
  if (!UnderTheFinger(screenPoint)) return {};
  const Button* before = last->button.Get();
  if ((!before || !OpenClaimOf(*before)) && MadeAt(madeAt) >= MomentOver(*last)) return {};
  return fmt::format("it lands where {} was just pressed", before ? before->node->Path() : "a control now gone");
}

std::string PressHold::WhyUncovered(Vec2 screenPoint, std::optional<double> madeAt) {
  const std::optional<LastPress>& last = state->last;
  if (!UnderTheFinger(screenPoint) || !PressedButtonWent(*last) || MadeAt(madeAt) >= MomentOver(*last)) return {};
  return fmt::format("it has just been uncovered where {} was pressed",
                     last->button ? last->button->node->Path() : "a control now gone");
}

void PressHold::Went(const Button& button) {
  std::optional<LastPress>& last = state->last;
  if (last && last->button.Get() == &button) last->gone = Time::RealNow();
}

void PressHold::EndPressesIn(const Node& window) {
  std::vector<PressClaim*> over;
  for (PressClaim* claim : state->open) {
    if (const Ref<Button> owner = claim->Owner(); owner && Within(*owner, window)) over.push_back(claim);
  }
  for (PressClaim* claim : over) claim->End();
  // Its presses end with it, not with an answer: shown again, it has no moment to wait.
  std::erase_if(state->answered, [&](const auto& entry) { return !entry.first || Within(*entry.first, window); });
  std::erase_if(state->ended, [&](const auto& entry) { return !entry.first || Within(*entry.first, window); });
  for (const Ref<Button>& button : window.GetAllInChildren<Button>(true)) {
    if (button) state->ended.emplace_back(button, state->presses);
  }
}

bool PressHold::Holds(const Button& button) { return !WhyHeld(button, Time::RealNow()).empty(); }

bool PressHold::AwaitsAnswer(const Button& button) { return OpenClaimOf(button) != nullptr; }

PressContext PressHold::Take(Button& button, Vec2 screenPoint, std::optional<double> madeAt) {
  // A press that gets here while the rule says no, or that was made when it said no, is a fault below the buttons,
  // and is told as one.
  if (const std::string why = WhyRefused(button, screenPoint, madeAt); !why.empty()) {
    const double late = Time::RealNow() - MadeAt(madeAt);
    state->breaches.push_back(late > 0 ? fmt::format("{} took a press made {:.2f} s before it was taken although {}",
                                                     button.node->Path(), late, why)
                                       : fmt::format("{} took a press although {}", button.node->Path(), why));
  }
  state->last = LastPress{.button = &button,
                          .point = screenPoint,
                          .rect = CanvasSpace::ScreenRect(button.node),
                          .look = LookOf(button),
                          .at = Time::RealNow(),
                          .press = ++state->presses};
  return {.control = &button, .press = state->presses, .pressedAt = button.node->Path()};
}

std::vector<std::string> PressHold::TakeBreaches() { return std::exchange(state->breaches, {}); }

}  // namespace engine

#include "support/journey/FreshWindow.h"

#include <fmt/format.h>
#include <regex>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/PressHold.h"
#include "engine/canvas/widgets/ScrollRect.h"
#include "engine/canvas/widgets/Selectable.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/core/ScopeExit.h"
#include "engine/input/Pointers.h"
#include "engine/io/IoActivity.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/text/Text.h"
#include "network/ServerConnector.h"
#include "network/connection/GameSvrConnectProcessor.h"
#include "network/connection/MessageProcessor.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/EasyGrid.h"
#include "ui/lists/ListView.h"
#include "ui/widgets/TextEffects.h"
#include "ui/widgets/ToggleGroups.h"

namespace test {

std::string WithoutRunningTime(const std::string& text) {
  // A span in words ("4d 23h 59m", "59s"), a clock, or days and a clock ("1d 00:00:00"): one "#" each, so that a
  // span that loses a unit as it turns ("1h 0m" to "59m") reads the same.
  static const std::regex running(R"((\b\d+[dhms]\b ?)+(\d+:\d\d(:\d\d)?)?|\d+:\d\d(:\d\d)?)");
  return std::regex_replace(text, running, "#");
}

namespace {

bool IsBadge(std::string_view name) {
  return name == "redPoint" || name == "RedPoint" || name == "red" || name == "badge" || name == "redDot";
}

// Scaled to nothing, it shows nothing: a gain's figure between its flights keeps the last one's text.
bool Shows(const engine::Ref<engine::Node>& node) {
  const engine::Vec3 scale = node->LocalScale();
  return node->ActiveSelf() && scale.x != 0 && scale.y != 0;
}

void Read(const engine::Ref<engine::Node>& node, const std::string& path, bool scrolled, ShownState& state) {
  if (!Shows(node)) return;
  // A list that scrolls itself shows the rows of its band, which follow where it was scrolled to.
  if (!scrolled && (node->Get<engine::ScrollRect>() || node->Get<game::ListView>() || node->Get<game::EasyGrid>()))
    return;
  if (const auto text = node->Get<engine::Text>(); text && text->Enabled()) {
    state[path] = "text \"" + WithoutRunningTime(text->Value()) + "\"";
  }
  if (const auto button = node->Get<engine::Selectable>()) {
    state[path + " (button)"] = button->Interactable() ? "shown" : "shown, greyed";
  }
  // A number drawn in digit pictures (a page's counter) reads as the number it shows.
  if (const auto number = node->Get<game::SpriteNumGroup>(); number && number->Enabled()) {
    state[path + " (number)"] = std::to_string(std::lround(number->CurrentNumber));
  }
  if (IsBadge(node->Name())) state[path] = "badge shown";
  // Namesakes count among what shows: a pool's hidden spares (a card kept for a hero who left) are nothing shown, and
  // a fresh opening that made none still names its first card as the first.
  std::map<std::string, int> seen;
  for (const engine::Ref<engine::Node>& child : node->Children()) {
    if (!Shows(child)) continue;
    const int index = seen[child->Name()]++;
    Read(child, path + "/" + child->Name() + (index > 0 ? "#" + std::to_string(index) : ""), scrolled, state);
  }
}

// What names a control's record: its pictures (a resource's icon, a reward's item). Its texts and badges also tell
// the record's state (a count, a claim waiting), which may change while the record stays.
void Pictures(const engine::Ref<engine::Node>& node, const std::string& path, ShownState& look) {
  if (!Shows(node) || IsBadge(node->Name())) return;
  if (const auto image = node->Get<engine::Image>(); image && image->Enabled()) {
    const engine::Ref<engine::Sprite> sprite = image->GetSprite();
    look[path + " (picture)"] = sprite ? sprite->name : std::string();
  }
  std::map<std::string, int> seen;
  for (const engine::Ref<engine::Node>& child : node->Children()) {
    if (!Shows(child)) continue;
    const int index = seen[child->Name()]++;
    Pictures(child, path + "/" + child->Name() + (index > 0 ? "#" + std::to_string(index) : ""), look);
  }
}

ShownState LookOf(const engine::Ref<engine::Node>& control) {
  ShownState look;
  if (control) Pictures(control, control->Name(), look);
  return look;
}

// What holds the control with what names its record: a button laid over an item's icon and count (a reward's tap
// area) shows nothing of the item itself.
engine::Ref<engine::Node> HolderOf(const engine::Ref<engine::Node>& control) {
  const engine::Ref<engine::Node> parent = control ? control->Parent() : nullptr;
  return parent && !parent->Get<game::WindowBase>() ? parent : control;
}

uint64_t SentSoFar() { return engine::IoActivity::GetTotals().tcpBytesSent; }

bool AwaitsAReply() {
  return game::ServerConnector::Instance() && game::ServerConnector::GameSvrMsgSender().IsWaiting();
}

// A row of a list, in a scrolling list or made from a template (a bag's slot), may show another record by the time
// it is tapped again (the bag sorts what was new once it has been looked at): what it opened is opened again by it
// only while it shows what it showed when it was pressed.
bool IsARow(const engine::Ref<engine::Node>& control) {
  for (engine::Ref<engine::Node> node = control; node && !node->Get<game::WindowBase>(); node = node->Parent()) {
    if (node->Get<engine::ScrollRect>() || node->Name().ends_with("(Clone)")) return true;
  }
  return false;
}

// The row that holds a control of a list: what it shows names its record.
engine::Ref<engine::Node> RowOf(const engine::Ref<engine::Node>& control) {
  for (engine::Ref<engine::Node> node = control; node && !node->Get<game::WindowBase>(); node = node->Parent()) {
    if (node->Name().ends_with("(Clone)")) return node;
  }
  return control->Parent() ? control->Parent() : control;
}

// Whether the node lies in the window of that opening, or in a window that the window holds.
bool InWindow(const engine::Ref<engine::Node>& node, const uint64_t opening) {
  for (engine::Ref<game::WindowBase> window = node->GetInParent<game::WindowBase>(); window;) {
    if (window->Opening == opening) return true;
    const engine::Ref<engine::Node> above = window->node->Parent();
    window = above ? above->GetInParent<game::WindowBase>() : nullptr;
  }
  return false;
}

// A control that chooses while it sends (a row, a toggle, one of a group of tabs): an opening afresh, given none of
// the sends, would not have chosen it either.
bool IsAToggle(const engine::Ref<engine::Node>& control) {
  for (engine::Ref<engine::Node> node = control; node && !node->Get<game::WindowBase>(); node = node->Parent()) {
    if (node->Get<engine::Toggle>() || node->Get<game::UIToggleItem>()) return true;
  }
  return false;
}

bool IsAChoice(const engine::Ref<engine::Node>& control) { return IsARow(control) || IsAToggle(control); }

}  // namespace

engine::Ref<game::WindowBase> TopWindowShown() {
  const engine::Ref<engine::Node> windows = game::UIManager::Instance().root;
  if (!windows || !windows->ActiveInHierarchy()) return {};
  engine::Ref<game::WindowBase> top;
  int highest = 0;
  for (const auto& child : windows->RawChildren()) {
    if (!child || !child->ActiveInHierarchy()) continue;
    const engine::Ref<game::WindowBase> window = child->Get<game::WindowBase>();
    if (!window || !window->canvas || window->winStatus == game::WindowStatus::End ||
        window->winStatus == game::WindowStatus::Destroyed)
      continue;
    const int order = window->canvas->SortingOrder();
    if (!top || order >= highest) {
      top = window;
      highest = order;
    }
  }
  return top;
}

bool AwaitsItsData(const engine::Ref<game::WindowBase>& window) {
  return AwaitsAReply() || (window && window->WillAskAgain());
}

ShownState ShownStateOf(const engine::Ref<engine::Node>& window, bool scrolled) {
  ShownState state;
  if (window) Read(window, window->Name(), scrolled, state);
  return state;
}

std::string Differences(const ShownState& shown, const ShownState& afresh) {
  std::string out;
  for (const auto& [control, value] : shown) {
    const auto other = afresh.find(control);
    const std::string fresh = other == afresh.end() ? "not shown" : other->second;
    if (fresh != value) out += control + ": shows " + value + ", opened afresh " + fresh + "\n";
  }
  for (const auto& [control, value] : afresh) {
    if (!shown.contains(control)) out += control + ": not shown, opened afresh " + value + "\n";
  }
  return out;
}

void FreshWindows::BeginAction() {
  const engine::Ref<game::WindowBase> top = TopWindowShown();
  topBefore_ = top ? top->Opening : 0;
  before_ = OpenWindows();
  sentBefore_ = SentSoFar();
  pressed_.clear();
  presses_ = 0;
  tappedPaths_.clear();
  tapNow_.reset();
  cameOnTop_.clear();
  pressedRow_ = nullptr;
  pressedRowShown_.clear();
  pressedAtPoint_ = nullptr;
  pressedLook_.clear();
  coming_ = 0;
  comingPath_.clear();
  landedButton_ = nullptr;
  serverWatch_ = watchTheServer ? watchTheServer() : nullptr;
  holdsWatch_ = watchWhatTheLordHolds ? watchWhatTheLordHolds() : nullptr;
  inAction_ = true;
}

void FreshWindows::Pressing(const engine::Ref<engine::Node>& node, const std::string& path) {
  for (engine::Ref<game::WindowBase> window = node ? node->GetInParent<game::WindowBase>() : nullptr; window;) {
    pressed_.insert(window->Opening);
    // The path stands for the tap only in the window that it was given to; another tap in the action makes it none.
    if (auto [at, fresh] = tappedPaths_.try_emplace(window->Opening, path); !fresh) at->second.clear();
    const engine::Ref<engine::Node> above = window->node->Parent();
    window = above ? above->GetInParent<game::WindowBase>() : nullptr;
  }
}

void FreshWindows::Pressing(const engine::Vec2 point, const std::string& path) {
  ++presses_;
  Noted(engine::Pointers::Raycast(point).node, path);
}

void FreshWindows::PressComing(const std::string& path) {
  ++presses_;
  ++coming_;
  comingPath_ = path;
}

void FreshWindows::Landed(const engine::Ref<engine::Node>& node) {
  if (!inAction_) return;
  if (coming_ > 0) {
    --coming_;
  } else {
    ++presses_;
  }
  const engine::Ref<engine::Button> button = node ? node->GetInParent<engine::Button>() : nullptr;
  landedButton_ = button ? button->node : nullptr;
  Noted(node, std::exchange(comingPath_, {}));
}

// A press goes to the nearest node from the one it hit up that takes a press or a drag.
void FreshWindows::Noted(const engine::Ref<engine::Node>& hit, const std::string& path) {
  if (!hit) return;
  // What the row under the press shows as it comes, which names the record that the press chose.
  const engine::Ref<engine::Node> clicked = engine::Pointers::FindHandler(hit, engine::PointerAction::Click);
  pressedAtPoint_ = clicked;
  pressedLook_ = LookOf(HolderOf(clicked));
  if (clicked && IsARow(clicked)) {
    pressedRow_ = RowOf(clicked);
    pressedRowShown_ = ShownStateOf(pressedRow_);
  }
  std::set<const engine::Node*> handlers;
  for (const auto action :
       {engine::PointerAction::Down, engine::PointerAction::Click, engine::PointerAction::BeginDrag}) {
    const engine::Ref<engine::Node> handler = engine::Pointers::FindHandler(hit, action);
    if (handler && handlers.insert(handler.Get()).second) Pressing(handler, handlers.size() == 1 ? path : "");
  }
}

namespace {
std::set<uint64_t> OpeningsOnTheStack() {
  std::set<uint64_t> openings;
  if (const engine::Ref<engine::Node> windows = game::UIManager::Instance().root) {
    for (const auto& child : windows->RawChildren()) {
      const engine::Ref<game::WindowBase> window = child ? child->Get<game::WindowBase>() : nullptr;
      if (window && window->winStatus != game::WindowStatus::End && window->winStatus != game::WindowStatus::Destroyed)
        openings.insert(window->Opening);
    }
  }
  return openings;
}
}  // namespace

void FreshWindows::FrameBegins() {
  for (const uint64_t opening : OpeningsOnTheStack()) {
    if (!atFrameEnd_.contains(opening) && byCode_.insert(opening).second)
      setUpBy_.try_emplace(opening, "opened by the test's code");
  }
}

void FreshWindows::FrameEnded() { atFrameEnd_ = OpeningsOnTheStack(); }

void FreshWindows::Watch() {
  if (!inAction_) return;
  const engine::Ref<game::WindowBase> top = TopWindowShown();
  if (top && top->Opening != topBefore_) cameOnTop_.insert(top->Opening);
}

void FreshWindows::EndAction(const std::optional<Spot>& tapped) {
  if (!inAction_) return;
  inAction_ = false;
  const engine::Ref<game::WindowBase> top = TopWindowShown();
  const uint64_t topNow = top ? top->Opening : 0;
  const bool sent = SentSoFar() != sentBefore_;
  // What sent changed what the server keeps (a claim, a purchase) or only asked (a tab that asks for its page): read
  // once, where it is asked.
  std::optional<bool> actedNow;
  const auto acted = [&] {
    if (!actedNow) actedNow = sent && serverWatch_ && serverWatch_();
    return *actedNow;
  };
  std::optional<bool> changedWhatItHolds;
  const auto actedForTheLord = [&] {
    if (!changedWhatItHolds) changedWhatItHolds = sent && holdsWatch_ && holdsWatch_();
    return *changedWhatItHolds;
  };
  // A tap that took no button (a building) opens again by its own spot.
  const std::optional<Spot> opener = tapped ? tapped : tapNow_;
  if (topNow != topBefore_) {
    if (top && opener) {
      // A row opens again what it opened only while it shows the same record.
      const engine::Ref<engine::Node> row = opener->node && IsARow(opener->node) ? RowOf(opener->node) : nullptr;
      cameOnTop_.insert(topNow);
      for (const uint64_t opened : cameOnTop_) {
        // A window that was open before, brought back on top by a close above it, keeps what opened it.
        if (before_.contains(opened)) continue;
        openedBy_.insert_or_assign(opened, *opener);
        if (pressedAtPoint_) {
          openerLook_.insert_or_assign(opened, Look{.node = HolderOf(pressedAtPoint_), .shown = pressedLook_});
        } else {
          openerLook_.erase(opened);
        }
        if (opener->point && pressedAtPoint_) {
          openerAtPoint_.insert_or_assign(opened, pressedAtPoint_);
        } else {
          openerAtPoint_.erase(opened);
        }
        openedFrom_.insert_or_assign(opened, topBefore_);
        // A window that an act brought (a wish's draw, a purchase's gains) opens again only by acting again.
        if (actedForTheLord()) {
          openedByAnAct_.insert(opened);
        } else {
          openedByAnAct_.erase(opened);
        }
        if (chainFrom_ == topBefore_ && !chain_.empty()) chains_.insert_or_assign(opened, chain_);
        if (row) {
          rows_.insert_or_assign(opened, Row{.node = row, .shown = ShownAtThePress(row)});
        } else {
          rows_.erase(opened);
        }
      }
    }
    if (top && !byCode_.contains(topNow) && !openedBy_.contains(topNow))
      setUpBy_.try_emplace(topNow, !opener ? "opened in an action with no tap" : "opened by a row");
    chain_.clear();
    chainFrom_ = topNow;
  } else if (tapNow_ && pressed_.empty() && !sent && chainFrom_ == topNow) {
    chain_.push_back(*tapNow_);
  } else {
    chain_.clear();
    chainFrom_ = topNow;
  }
  if (pressed_.empty() && showsLater_.empty()) return;
  const std::map<uint64_t, ShownState> after = OpenWindows();
  // A press whose window changed only once its action was over (a page that slides in) counts as one whose change
  // came at once, unless the window was pressed again first: a tap given again navigates, another press chose.
  // Pressed again before its change showed, what changes in this action may be the earlier press's doing as well.
  // A change that came before this action began (while a comparison waited for the window to settle) came before
  // this action's press, whatever it pressed.
  std::map<uint64_t, Later> pressedAgain;
  for (auto later = showsLater_.begin(); later != showsLater_.end();) {
    const auto now = after.find(later->first);
    const auto began = before_.find(later->first);
    const bool cameBefore = began != before_.end() && began->second != later->second.shown;
    if (now == after.end() || (pressed_.contains(later->first) && !cameBefore)) {
      if (now != after.end()) pressedAgain.insert_or_assign(later->first, later->second);
      later = showsLater_.erase(later);
    } else if (cameBefore || now->second != later->second.shown) {
      // A press that no path or control gives again chose in a way that no tap gives again.
      if (!later->second.tap) {
        Touch(later->first, "a press changed it once its action was over");
      } else if (!touched_.contains(later->first)) {
        navigated_[later->first].push_back(*later->second.tap);
      }
      later = showsLater_.erase(later);
    } else {
      ++later;
    }
  }
  if (pressed_.empty()) return;
  // The button that sent, where it asked the server and chose nothing.
  const engine::Ref<engine::Node> control = tapped ? tapped->node : nullptr;
  const engine::Ref<engine::Button> sender =
      sent && control && !IsAChoice(control) ? control->Get<engine::Button>() : nullptr;
  std::set<uint64_t> answeredNow;
  const std::set<uint64_t> pressed = std::exchange(pressed_, {});
  for (const uint64_t opening : pressed) {
    const auto was = before_.find(opening);
    const auto now = after.find(opening);
    const auto path = tappedPaths_.find(opening);
    const bool byPath = path != tappedPaths_.end() && !path->second.empty();
    // A tap at a control that no path names alone (one of a row's buttons) is given again at the control itself,
    // where the fresh copy is the same window and the row shows what it showed.
    const engine::Ref<engine::Node> at = tapNow_ && tapNow_->node ? tapNow_->node : nullptr;
    const bool byNode = !byPath && at && InWindow(at, opening);
    const auto given = [&](const bool sends) {
      return byPath ? Given{.path = path->second, .sent = sends}
                    : Given{.node = at, .row = IsARow(at) ? ShownAtThePress(RowOf(at)) : ShownState(), .sent = sends};
    };
    if (was != before_.end() && now != after.end() && was->second == now->second && !sent) {
      // Nothing changed yet: what the tap set going may show once its action is over. Where an earlier press's
      // change is still to come too, both are given again in order, or the window chose where either no tap gives.
      if (topNow == topBefore_ && !touched_.contains(opening)) {
        std::optional<Given> tap = byPath || byNode ? std::optional<Given>(given(false)) : std::nullopt;
        if (const auto earlier = pressedAgain.find(opening); earlier != pressedAgain.end()) {
          if (!earlier->second.tap) {
            tap.reset();
          } else if (tap) {
            navigated_[opening].push_back(*earlier->second.tap);
          }
        }
        showsLater_.insert_or_assign(opening, Later{.tap = tap, .shown = now->second});
      } else if (const auto earlier = pressedAgain.find(opening); earlier != pressedAgain.end()) {
        showsLater_.insert_or_assign(opening, earlier->second);  // still to come, under what this press opened
      }
      continue;
    }
    // The earlier press's change came as this one was made (a page that a drag set sliding): the earlier tap is given
    // again before this one, and a press that no tap gives again chose in the window.
    if (const auto earlier = pressedAgain.find(opening); earlier != pressedAgain.end()) {
      if (!earlier->second.tap) {
        Touch(opening, "a press that no tap gives again changed it as another came");
      } else if (!touched_.contains(opening)) {
        navigated_[opening].push_back(*earlier->second.tap);
      }
    }
    if (sent && was != before_.end() && now != after.end()) {
      // A plain button that sent and left its window as it was asked the server, and what changed what the server
      // keeps (a claim, also from a row) shows its answer: compared once it is answered.
      if (sender && was->second == now->second) {
        answered_.insert_or_assign(opening, sender);
        beforeItsAnswer_.insert_or_assign(opening, now->second);
        answeredNow.insert(opening);
        continue;
      }
      // What it shows may be what the answer told or what the press chose (a tab that asks for its page), which a
      // fresh copy given none of the sends cannot tell apart. Where what it sent only asked, the fresh copy is given
      // the same tap with the server answering; a tap that changed what the server keeps (a claim, a purchase) also
      // leaves what it did on show (the gains of an upgrade), which no fresh copy shows.
      if (acted()) {
        choseAndSent_.insert_or_assign(opening, "what sent changed the server and the window");
        continue;
      }
      if ((byPath || byNode) && topNow == topBefore_ && !touched_.contains(opening)) {
        navigated_[opening].push_back(given(true));
        beforeItsAnswer_.erase(opening);  // the fresh copy is given this send too
        if (control && control->Get<engine::Button>())
          answered_.insert_or_assign(opening, control->Get<engine::Button>());
        continue;
      }
      if (control) {
        choseAndSent_.try_emplace(opening, "what sent may also have chosen in it");
        continue;
      }
    }
    const bool navigated =
        !sent && was != before_.end() && now != after.end() && topNow == topBefore_ && (byPath || byNode);
    if (navigated && !touched_.contains(opening)) {
      navigated_[opening].push_back(given(false));
    } else if (sent) {
      Touch(opening, control ? "a press sent as the stack changed" : "a press sent with no button tapped");
    } else if (was == before_.end() || now == after.end()) {
      Touch(opening, "a press changed it as the stack changed");
    } else if (topNow != topBefore_) {
      Touch(opening, "a press changed it and the top");
    } else if (!byPath) {
      Touch(opening, "a press at no named control changed it");
    } else {
      Touch(opening, "a press changed it after a choice");
    }
  }
  for (const auto& [opening, shown] : after) {
    const auto was = before_.find(opening);
    if (pressed.contains(opening) || was == before_.end() || was->second == shown || navigated_.contains(opening) ||
        answeredNow.contains(opening))
      continue;
    // Another window's plain button asked the server, and its answer changed this one: compared once it is answered.
    if (sender) {
      answered_.insert_or_assign(opening, sender);
    } else {
      Touch(opening, sent ? "it changed as a choice in another window sent" : "it changed as a press went elsewhere");
    }
  }
  before_.clear();
}

std::map<uint64_t, ShownState> FreshWindows::OpenWindows() {
  std::map<uint64_t, ShownState> shown;
  const engine::Ref<engine::Node> windows = game::UIManager::Instance().root;
  if (!windows) return shown;
  for (const auto& child : windows->RawChildren()) {
    const engine::Ref<game::WindowBase> window = child ? child->Get<game::WindowBase>() : nullptr;
    if (window && child->ActiveInHierarchy()) shown[window->Opening] = ShownStateOf(window->node);
  }
  return shown;
}

FreshWindows::Line FreshWindows::LineNow() const {
  Line line;
  if (game::ServerConnector::Instance())
    line.state = static_cast<int>(game::ServerConnector::GameSvrConnector().ServerState());
  if (linesMade) line.made = linesMade();
  return line;
}

bool FreshWindows::CannotOpenAgain(const game::WindowBase& window) const {
  return !window.OpenedWith && !openedBy_.contains(window.Opening);
}

// What the window shows once it stands still, or nothing when it does not, is no longer on top or waits. Up to 2 s
// for what is asked to be answered; on a bad line it may never be.
std::optional<ShownState> FreshWindows::Settled(const engine::Ref<game::WindowBase>& window, const int readings) {
  const uint64_t opening = window->Opening;
  const auto stands = [&] {
    return TopWindowShown() == window && window->Opening == opening &&
           window->winStatus == game::WindowStatus::Active && !AwaitsItsData(window);
  };
  for (int frame = 0; frame < 60 && AwaitsItsData(window); ++frame) test_.Frame();
  test_.Frame(3);
  if (!stands()) return std::nullopt;
  // Read half a second apart until two readings agree: a page that a tap given again slides into place takes a moment
  // more.
  ShownState first = ShownStateOf(window->node, false);
  for (int reading = 0; reading < readings; ++reading) {
    test_.Advance(0.5s);
    if (!stands()) return std::nullopt;
    ShownState second = ShownStateOf(window->node, false);
    if (second == first) return second;
    first = std::move(second);
  }
  ++unsettled[std::string(window->WinName())];
  return std::nullopt;
}

// Closes the window and opens it again as it was opened: the new opening, or none.
engine::Ref<game::WindowBase> FreshWindows::OpenAgain(const engine::Ref<game::WindowBase>& window) {
  const std::string name(window->WinName());
  const uint64_t opening = window->Opening;
  const std::optional<engine::List<std::string>> with = window->OpenedWith;
  const auto opener = openedBy_.find(opening);
  const std::optional<Spot> by = opener == openedBy_.end() ? std::nullopt : std::optional<Spot>(opener->second);
  whyNotAgain_.clear();
  // A comparison never acts for the player: the taps that an act opened, given again, would act again at his cost.
  if (!with && OpenedByAnAct(opening, OpenWindows()))
    return whyNotAgain_ = "what opened it changed what the server keeps", nullptr;
  window->FinishWindow();
  test_.Frame(2);
  // The control that opened it, gone with what held it, opens nothing.
  const auto lands = [&](const Spot& spot) {
    return (!spot.path.empty() || spot.point || (spot.node && spot.node->ActiveInHierarchy())) &&
           (spot.path.empty() || test_.IsShown(spot.path)) && test_.CanTap(spot);
  };
  // A tap given again may act on a window beneath where it opens nothing (the tab that a press took as a notice came
  // over it, with the tab list still sliding, and did not turn): the window it changed was chosen in, as by a player's
  // tap, whether or not this one opens again.
  const std::map<uint64_t, ShownState> beneath = with ? std::map<uint64_t, ShownState>() : OpenWindows();
  const engine::ScopeExit touchBeneath([&] {
    if (beneath.empty()) return;
    for (const auto& [below, shown] : OpenWindows()) {
      const auto was = beneath.find(below);
      if (was != beneath.end() && was->second != shown) Touch(below, "a tap given again to open another changed it");
    }
  });
  if (with) {
    game::UIManager::Instance().OpenWindowByStrAndParam(name, *with, game::kPopUp);
  } else if (by && lands(*by)) {
    if (!RowStillShows(opening)) return whyNotAgain_ = "its row shows another record or is gone", nullptr;
    // A tap at a point opens it again only where the same control still takes the press there: the layout may have
    // moved another one under it (a resource shown since shifts the bar's buttons).
    if (const auto at = openerAtPoint_.find(opening); by->point && at != openerAtPoint_.end()) {
      const engine::Ref<engine::Node> hit = engine::Pointers::Raycast(*by->point).node;
      if (!hit || engine::Pointers::FindHandler(hit, engine::PointerAction::Click) != at->second)
        return whyNotAgain_ = "its tap's point lands on another control", nullptr;
    }
    // A control bound again to another record since (a pooled resource counter, a reward slot read again) opens
    // that record's window: it opens it again only while it shows what it showed as it was pressed.
    if (const auto look = openerLook_.find(opening);
        look != openerLook_.end() && (!look->second.node || LookOf(look->second.node) != look->second.shown))
      return whyNotAgain_ = "its control shows another record", nullptr;
    test_.Tap(*by);
  } else {
    // Its opener went with the menu or window that held it: the taps that raised that are given again first.
    std::vector<Spot> chain = ChainOf(opening, OpenWindows());
    if (chain.size() < 2) return nullptr;
    const uint64_t sent = SentSoFar();
    for (const Spot& spot : chain) {
      if (!lands(spot)) return whyNotAgain_ = "its chain of taps no longer lands", nullptr;
      const bool last = &spot == &chain.back();
      test_.Tap(spot);
      test_.Frame(3);
      if (!last && SentSoFar() != sent) return whyNotAgain_ = "a tap of its chain sent", nullptr;
    }
  }
  test_.Frame();
  const engine::Ref<game::WindowBase> afresh = TopWindowShown();
  if (!afresh || afresh->WinName() != name || afresh->Opening == opening) return nullptr;
  if (by) openedBy_.insert_or_assign(afresh->Opening, *by);
  if (const auto at = openerAtPoint_.find(opening); at != openerAtPoint_.end())
    openerAtPoint_.insert_or_assign(afresh->Opening, at->second);
  if (const auto look = openerLook_.find(opening); look != openerLook_.end())
    openerLook_.insert_or_assign(afresh->Opening, look->second);
  if (const auto row = rows_.find(opening); row != rows_.end()) rows_.insert_or_assign(afresh->Opening, row->second);
  if (const auto from = openedFrom_.find(opening); from != openedFrom_.end())
    openedFrom_.insert_or_assign(afresh->Opening, from->second);
  if (const auto chain = chains_.find(opening); chain != chains_.end())
    chains_.insert_or_assign(afresh->Opening, chain->second);
  if (openedByAnAct_.contains(opening)) openedByAnAct_.insert(afresh->Opening);
  return afresh;
}

bool FreshWindows::OpenedByAnAct(const uint64_t opening, const std::map<uint64_t, ShownState>& open,
                                 const int depth) const {
  if (openedByAnAct_.contains(opening)) return true;
  // The window it was opened from, gone, is opened again first, by its own taps.
  const auto from = openedFrom_.find(opening);
  return depth <= 4 && from != openedFrom_.end() && from->second != 0 && !open.contains(from->second) &&
         OpenedByAnAct(from->second, open, depth + 1);
}

std::vector<Spot> FreshWindows::ChainOf(const uint64_t opening, const std::map<uint64_t, ShownState>& open,
                                        const int depth) const {
  const auto by = openedBy_.find(opening);
  if (by == openedBy_.end() || depth > 4) return {};
  std::vector<Spot> taps;
  // The window it was opened from, gone, is opened again first; one still open (or the scene) is where it begins.
  if (const auto from = openedFrom_.find(opening);
      from != openedFrom_.end() && from->second != 0 && !open.contains(from->second)) {
    taps = ChainOf(from->second, open, depth + 1);
    if (taps.empty()) return {};
  }
  if (const auto chain = chains_.find(opening); chain != chains_.end())
    taps.insert(taps.end(), chain->second.begin(), chain->second.end());
  if (!RowStillShows(opening)) return {};
  taps.push_back(by->second);
  return taps;
}

std::string FreshWindows::GiveTheTapsAgain(const uint64_t from, const uint64_t to) {
  const auto found = navigated_.find(from);
  if (found == navigated_.end()) return {};
  const std::vector<Given> taps = found->second;
  // The copy's own taps are those it took: where one does not take, the copy stays open without it and the rest, and
  // the next copy made of it is given only what it took.
  std::vector<Given> given;
  const auto took = [&](std::string why) {
    if (given.empty()) {
      navigated_.erase(to);
    } else {
      navigated_[to] = std::move(given);
    }
    return why;
  };
  // A tap that sent is given again only where the server can tell that the taps given again changed nothing it keeps.
  std::function<bool()> acted;
  if (std::ranges::any_of(taps, &Given::sent)) {
    if (!givesSentTapsAgain) return took("a tap that sent is not given again where the play goes on");
    if (watchTheServer) acted = watchTheServer();
    if (!acted) return took("a tap that sent cannot be given again without a server");
  }
  for (const Given& tap : taps) {
    if (!tap.path.empty() ? !test_.IsShown(tap.path)
                          : !tap.node || !tap.node->ActiveInHierarchy() || !InWindow(tap.node, to) ||
                                (!tap.row.empty() && ShownStateOf(RowOf(tap.node)) != tap.row))
      return took("a tap given again took no more or sent");
    const Spot spot = tap.path.empty() ? Spot(tap.node) : Spot(tap.path);
    if (!test_.CanTap(spot)) return took("a tap given again took no more or sent");
    const uint64_t sent = SentSoFar();
    test_.Tap(spot);
    given.push_back(tap);
    test_.Frame(2);
    if (!tap.sent && SentSoFar() != sent) return took("a tap given again took no more or sent");
    for (int frame = 0; frame < 60 && tap.sent && AwaitsAReply(); ++frame) test_.Frame();
  }
  if (acted && acted()) {
    actedOnTheServer_ = true;
    return took("a tap given again acted");
  }
  return took({});
}

ShownState FreshWindows::ShownAtThePress(const engine::Ref<engine::Node>& row) const {
  return row == pressedRow_ ? pressedRowShown_ : ShownStateOf(row);
}

bool FreshWindows::RowStillShows(const uint64_t opening) const {
  const auto row = rows_.find(opening);
  return row == rows_.end() || (row->second.node && row->second.node->ActiveInHierarchy() &&
                                ShownStateOf(row->second.node) == row->second.shown);
}

std::string FreshWindows::HowOpened(const uint64_t opening) const {
  if (byCode_.contains(opening)) return "opened by the test's code";
  if (chains_.contains(opening)) return "opened by a chain";
  if (openedBy_.contains(opening)) return "opened by a tap";
  return "opened by name";
}

std::optional<std::string> FreshWindows::CompareTheTop() {
  const engine::Ref<game::WindowBase> top = TopWindowShown();
  if (!top || top->winStatus != game::WindowStatus::Active || top->PartOfScreen) return std::nullopt;
  const uint64_t opening = top->Opening;
  const std::string name(top->WinName());
  if (name == "MainCityWindow" || game::UIManager::Instance().IsPartOfScreen(name)) return std::nullopt;
  // Set up by code, it opens again as the player opened it: by the same control, still there under it.
  if (CannotOpenAgain(*top)) {
    const auto by = setUpBy_.find(opening);
    return Skip(name, "set up by code, " + (by == setUpBy_.end() ? std::string("before any action") : by->second)),
           std::nullopt;
  }
  if (const auto why = excluded_.find(opening); why != excluded_.end()) return Skip(name, why->second), std::nullopt;
  if (const auto why = touched_.find(opening); why != touched_.end())
    return Skip(name, "touched, " + why->second), std::nullopt;
  if (const auto why = choseAndSent_.find(opening); why != choseAndSent_.end())
    return Skip(name, why->second), std::nullopt;
  if (const auto sender = answered_.find(opening);
      sender != answered_.end() && sender->second && engine::PressHold::AwaitsAnswer(*sender->second))
    return Skip(name, "what it sent is not all answered"), std::nullopt;
  // A window once seen to add to what its next opening shows adds on every opening, also where its list is full and
  // a third opening looks like the second: a new entry only pushes out the oldest.
  if (addsOnOpening_.contains(name)) return Skip(name, "its opening adds to what it shows"), std::nullopt;
  // The line as the comparison begins: a drop that the client has not yet read is still to come in its frames.
  const Line line = LineNow();
  static constexpr std::string_view kLineTurned = "the line went down or was made again as it was compared";
  const std::optional<ShownState> shown = Settled(top);
  if (LineNow() != line) return Skip(name, std::string(kLineTurned)), std::nullopt;
  if (!shown) return Skip(name, "not settled"), std::nullopt;
  // A press of the action just over whose change came only as the window settled counts as at the end of the next
  // action: a tap given again navigates, another press chose.
  if (const auto later = showsLater_.find(opening);
      later != showsLater_.end() && ShownStateOf(top->node) != later->second.shown) {
    const std::optional<Given> tap = later->second.tap;
    showsLater_.erase(later);
    if (!tap) {
      Touch(opening, "a press changed it once its action was over");
      return Skip(name, "touched, a press changed it once its action was over"), std::nullopt;
    }
    if (!touched_.contains(opening)) navigated_[opening].push_back(*tap);
  }
  std::string why;
  bool settled = false;
  const std::optional<std::string> result = AgainstAfresh(top, *shown, why, settled);
  if (LineNow() != line) return Skip(name, std::string(kLineTurned)), std::nullopt;
  if (settled) {
    ++compared;
    ++comparedByName[name];
  }
  if (!result) return Skip(name, why), std::nullopt;
  return result;
}

std::optional<std::string> FreshWindows::AgainstAfresh(const engine::Ref<game::WindowBase>& window,
                                                       const ShownState& shown, std::string& why, bool& settled) {
  const uint64_t opening = window->Opening;
  const std::string name(window->WinName());
  const engine::Ref<game::WindowBase> afresh = OpenAgain(window);
  if (afresh) why = GiveTheTapsAgain(opening, afresh->Opening);
  if (!why.empty()) return std::nullopt;
  const auto tapsGiven = [&](const engine::Ref<game::WindowBase>& copy) {
    const auto taps = navigated_.find(copy->Opening);
    return taps != navigated_.end() && !taps->second.empty() ? 3 : 1;
  };
  const std::optional<ShownState> fresh = afresh ? Settled(afresh, tapsGiven(afresh)) : std::nullopt;
  if (!fresh) {
    why = afresh                 ? "not settled afresh"
          : whyNotAgain_.empty() ? "did not open again, " + HowOpened(opening)
                                 : whyNotAgain_;
    return std::nullopt;
  }
  settled = true;
  if (Differences(shown, *fresh).empty()) return std::string();
  // What changes on its own a few seconds on, and what differs between two fresh openings, is no state that the
  // window was told.
  test_.Advance(3s);
  if (TopWindowShown() != afresh || afresh->winStatus != game::WindowStatus::Active)
    return why = "gone while looked at", std::nullopt;
  const ShownState later = ShownStateOf(afresh->node, false);
  const uint64_t afreshOpening = afresh->Opening;
  const engine::Ref<game::WindowBase> again = OpenAgain(afresh);
  if (again) why = GiveTheTapsAgain(afreshOpening, again->Opening);
  if (!why.empty()) return std::nullopt;
  const std::optional<ShownState> freshAgain = again ? Settled(again, tapsGiven(again)) : std::nullopt;
  if (!freshAgain) return why = "did not open a third time", std::nullopt;
  // An opening that adds to what the next one shows finds the state changed.
  if (std::ranges::any_of(*freshAgain, [&](const auto& control) { return !fresh->contains(control.first); })) {
    addsOnOpening_.insert(name);
    return why = "its opening adds to what it shows", std::nullopt;
  }
  ShownState told = shown, afreshTold = *fresh;
  for (const auto& [control, value] : *fresh) {
    const auto on = later.find(control);
    const auto other = freshAgain->find(control);
    if (on == later.end() || on->second != value || other == freshAgain->end() || other->second != value) {
      told.erase(control);
      afreshTold.erase(control);
      ++drawn[name];
    }
  }
  for (const auto& [control, value] : later) {
    if (!fresh->contains(control)) told.erase(control);
  }
  // What its own answer brought (the page of the stage that its press asked for) a fresh copy given none of its sends
  // cannot show; what the answer left as it was must agree, so a window that kept its old value is still caught.
  if (const auto was = beforeItsAnswer_.find(opening); was != beforeItsAnswer_.end()) {
    for (const auto& [control, value] : shown) {
      const auto before = was->second.find(control);
      if (before == was->second.end() || before->second != value) {
        told.erase(control);
        afreshTold.erase(control);
      }
    }
    for (const auto& [control, value] : was->second) {
      if (!shown.contains(control)) {
        told.erase(control);
        afreshTold.erase(control);
      }
    }
  }
  const std::string differences = Differences(told, afreshTold);
  if (differences.empty() || navigated_.contains(opening) || answered_.contains(opening)) return differences;
  return PickedItself(again, shown) ? std::string() : differences;
}

bool FreshWindows::PickedItself(const engine::Ref<game::WindowBase>& copy, const ShownState& shown) {
  // A list's window picks its first entry as it opens and keeps that pick as its list is sorted again under it (a
  // level gained in a battle moves a hero up); a fresh copy picks the new first. Where no press chose in the window,
  // it agrees when a tap at one of the copy's rows makes the copy show what it shows. A row whose tap sends or opens
  // another window is no pick.
  std::vector<engine::Ref<engine::Node>> rows;
  const auto collect = [&](this const auto& self, const engine::Ref<engine::Node>& node, const bool inList) -> void {
    if (!node->ActiveSelf()) return;
    if (inList && node->Name().ends_with("(Clone)")) {
      if (engine::Pointers::FindHandler(node, engine::PointerAction::Click) && test_.CanTap(Spot(node)))
        rows.push_back(node);
      return;
    }
    const bool list = inList || node->Get<game::ListView>() || node->Get<engine::ScrollRect>();
    for (const engine::Ref<engine::Node>& child : node->Children()) self(child, list);
  };
  collect(copy->node, false);
  for (const engine::Ref<engine::Node>& row : rows) {
    if (!row || !row->ActiveInHierarchy() || TopWindowShown() != copy || !test_.CanTap(Spot(row))) continue;
    const uint64_t sent = SentSoFar();
    test_.Tap(Spot(row));
    test_.Frame(2);
    if (const engine::Ref<game::WindowBase> over = TopWindowShown(); over && over != copy) {
      over->FinishWindow();  // what the row opened goes as it came, and the row is no pick
      test_.Frame(2);
      return false;
    }
    if (SentSoFar() != sent) return false;
    const std::optional<ShownState> picked = Settled(copy, 3);
    if (!picked) return false;
    if (Differences(shown, *picked).empty()) return true;
  }
  return false;
}

}  // namespace test

/*
 * Records every log line reported while a test runs and judges the errors among them when the
 * fixture is destroyed. The observer set in the constructor appends to a list under a mutex, and
 * the query methods take the same mutex. Time moves through the virtual `Step`, which `Frame`,
 * `Advance` and `RunUntil` call, so a fixture that overrides it has its extra work done by all
 * three. Node lookups share one recursive walk that starts at the scene roots.
 */
#include "support/EngineTest.h"

#include <chrono>

#include "engine/io/Clock.h"
#include "engine/io/Folders.h"
#include "engine/io/Pending.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"

namespace test {

using namespace engine;

namespace {

// Compares before stripping, so "Window(Clone)(Clone)" answers to "Window", to "Window(Clone)" and
// to its full name.
bool HasName(const Node& node, std::string_view name) {
  std::string_view own = node.Name();
  constexpr std::string_view kCopy = "(Clone)";
  while (own != name && own.ends_with(kCopy)) own.remove_suffix(kCopy.size());
  return own == name;
}

void Match(Node& node, std::string_view path, std::vector<Ref<Node>>& found) {
  // An inactive node ends the walk here, so nothing beneath it is found either.
  if (!node.ActiveInHierarchy()) return;
  const size_t slash = path.find('/');
  if (HasName(node, path.substr(0, slash))) {
    if (slash == path.npos) {
      found.emplace_back(&node);
    } else {
      // A matched name is used up for the whole subtree; a node that does not match passes the
      // path on unchanged, which is what lets names lie at any depth. With "RenameWindow/confirm",
      // the children of RenameWindow are searched for "confirm" alone.
      path.remove_prefix(slash + 1);
    }
  }
  for (const auto& child : node.RawChildren()) Match(*child, path, found);
}

}  // namespace

EngineTest::EngineTest() {
  Folders::SetPersistentData(Folder() / "data");
  oldHandler_ = Log::SetHandler({});
  // The observer captures `this`, so the destructor has to remove it before the members go.
  // `TEST_LOG` counts as set with whatever value, even an empty one.
  Log::SetObserver([this, echo = std::getenv("TEST_LOG") != nullptr](LogLevel level, std::string_view text) {
    const std::scoped_lock lock(mutex_);
    lines_.push_back({level, std::string(text)});
    if (echo) fmt::print(stderr, "{}\n", text);
  });
}

EngineTest::~EngineTest() {
  // Shutting down comes first, while the observer is still in place, so that errors logged during
  // the shutdown are judged too.
  FrameLoop::Shutdown();
  Log::SetObserver({});
  Log::SetHandler(oldHandler_);

  // A set, so an error repeated at each frame is reported once. Its views point into `lines_`.
  std::set<std::string_view> errors;
  for (const Line& line : lines_) {
    if (line.level >= LogLevel::Error) errors.insert(line.text);
  }
  for (const std::string_view error : errors) {
    if (std::ranges::none_of(allowed_, [&](const std::string& text) { return error.contains(text); })) {
      ADD_FAILURE() << "unexpected error in the log: " << error;
    }
  }
  for (const std::string& text : expected_) {
    if (std::ranges::none_of(errors, [&](std::string_view error) { return error.contains(text); })) {
      ADD_FAILURE() << "no error was logged that contains: " << text;
    }
  }
}

void EngineTest::Step(float seconds) { FrameLoop::Step(seconds); }

void EngineTest::Frame(int count) {
  for (int i = 0; i < count; ++i) Step(kFrameSeconds);
}

void EngineTest::Advance(Seconds span) {
  constexpr double kFineTail = 1, kSlack = 1e-4;
  for (double left = span.count(); left > kSlack;) {
    // Long steps stop about a second before the end, so the last stretch runs at the normal frame
    // rate. A span that is no whole number of frames is overrun: 0.05 s takes two frames of 1/30
    // s. The slack keeps a rounding remainder from costing one more.
    const float step = left > kFineTail + Time::kMaxDelta ? Time::kMaxDelta : kFrameSeconds;
    Step(step);
    left -= step;
  }
}

bool EngineTest::RunUntil(const std::function<bool()>& condition, Seconds limit) {
  // The condition is asked before the first frame, so one that already holds runs none. With a
  // limit of 0 it still gets one frame to come true.
  for (double passed = 0; !condition(); passed += kFrameSeconds) {
    if (passed > limit.count()) {
      ADD_FAILURE() << "the condition did not come true within " << limit.count() << " s";
      return false;
    }
    Step(kFrameSeconds);
  }
  return true;
}

void EngineTest::FollowTheClock(float seconds) {
  // The transfers must end before the clock moves, or time-outs could pass while data is still
  // under way.
  AwaitTransfers();
  Clock::Advance(std::chrono::round<std::chrono::microseconds>(Seconds(seconds)));
}

void EngineTest::AwaitTransfers() {
  // Generous, for a machine under any load; past it something hangs, and it is reported once rather than waited for
  // again at every frame.
  constexpr std::chrono::seconds kPatience{60};
  // Once stuck, the wait is zero and the result is ignored, so a hang costs the patience and a
  // failure once per test.
  if (Pending::WaitUntilNone(stuck_ ? std::chrono::milliseconds(0) : kPatience) || stuck_) return;
  stuck_ = true;
  ADD_FAILURE() << "still pending after " << kPatience.count() << " s of real time: " << Pending::Describe();
}

std::vector<Ref<Node>> EngineTest::FindAll(std::string_view path) const {
  std::vector<Ref<Node>> found;
  // Parents come before their children, which decides the node that `TryFind` takes when several
  // match.
  for (const Ref<Node>& root : Scenes::Roots()) Match(*root, path, found);
  return found;
}

Ref<Node> EngineTest::TryFind(std::string_view path) const {
  const auto found = FindAll(path);
  return found.empty() ? Ref<Node>() : found.front();
}

Ref<Node> EngineTest::Find(std::string_view path) const {
  const Ref<Node> found = TryFind(path);
  if (!found) throw NoneError(fmt::format("nothing active is at \"{}\"", path));
  return found;
}

void EngineTest::ExpectError(std::string text) {
  // Copied here and moved on the next line; the order matters. An expected error must be allowed
  // as well, or it would fail the test as unexpected.
  expected_.push_back(text);
  AllowError(std::move(text));
}

void EngineTest::AllowError(std::string text) { allowed_.push_back(std::move(text)); }

std::vector<std::string> EngineTest::LastLogged(size_t count) const {
  const std::scoped_lock lock(mutex_);
  std::vector<std::string> last;
  // Comparing first avoids unsigned wrap-around: 12 lines and a count of 10 start at 2, while 3
  // lines start at 0.
  for (size_t i = lines_.size() > count ? lines_.size() - count : 0; i < lines_.size(); ++i)
    last.push_back(lines_[i].text);
  return last;
}

size_t EngineTest::LinesLogged() const {
  const std::scoped_lock lock(mutex_);
  return lines_.size();
}

std::vector<std::string> EngineTest::UnexpectedErrorsSince(size_t from) const {
  const std::scoped_lock lock(mutex_);
  std::vector<std::string> errors;
  // `from` is a count taken earlier from `LinesLogged`. Repeated errors stay repeated here, unlike
  // in the destructor.
  for (size_t i = from; i < lines_.size(); ++i) {
    const Line& line = lines_[i];
    if (line.level >= LogLevel::Error &&
        std::ranges::none_of(allowed_, [&](const std::string& text) { return line.text.contains(text); }))
      errors.push_back(line.text);
  }
  return errors;
}

int EngineTest::Logged(std::string_view text) const {
  const std::scoped_lock lock(mutex_);
  return static_cast<int>(std::ranges::count_if(lines_, [&](const Line& line) { return line.text.contains(text); }));
}

}  // namespace test

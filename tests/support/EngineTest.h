#pragma once

#include <gmock/gmock.h>

#include <chrono>
#include <mutex>
#include <string>

#include "engine/core/Callback.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "support/Environment.h"

using namespace std::chrono_literals;

namespace test {

using Seconds = std::chrono::duration<double>;

/// Runs the engine on a virtual clock and shuts it down afterwards. An error that is logged and was not expected fails
/// the test. Set TEST_LOG=1 to see the log.
class EngineTest : public testing::Test {
 public:
  static constexpr float kFrameSeconds = 1.f / 30;

  EngineTest();
  ~EngineTest() override;

  void Frame(int count = 1);
  /// Runs frames until that much time has passed. Long spans are covered in long frames.
  void Advance(Seconds span);
  /// Runs frames until the condition holds; fails the test when it does not within the limit, in frame time.
  bool RunUntil(const std::function<bool()>& condition, Seconds limit = 30s);

  /// The active node at a path such as "RenameWindow/confirm". Each name may lie at any depth below the one before,
  /// and "(Clone)" may be left out. Throws when there is none.
  engine::Ref<engine::Node> Find(std::string_view path) const;
  /// None when there is none.
  engine::Ref<engine::Node> TryFind(std::string_view path) const;
  std::vector<engine::Ref<engine::Node>> FindAll(std::string_view path) const;
  bool IsShown(std::string_view path) const { return static_cast<bool>(TryFind(path)); }

  /// Errors containing this text are fine, and the test fails unless one is logged by its end.
  void ExpectError(std::string text);
  /// Errors containing this text are fine.
  void AllowError(std::string text);
  /// How many lines of any level contain the text.
  int Logged(std::string_view text) const;
  /// The last lines logged, oldest first.
  std::vector<std::string> LastLogged(size_t count) const;
  /// How many lines have been logged so far, and the errors among those logged after the first `from` that no
  /// `AllowError` names: what a long test checks after each of its steps.
  size_t LinesLogged() const;
  std::vector<std::string> UnexpectedErrorsSince(size_t from) const;

  /// A folder of this test's own.
  const std::filesystem::path& Folder() const { return folder_.Path(); }

 protected:
  /// One frame. A fixture with more to pump overrides it.
  virtual void Step(float seconds);
  /// For a fixture on a virtual clock, before it moves the clock: waits in real time, without a frame, while a socket,
  /// web request or peer in this process is still at work, so that the clock runs on only while the client waits for
  /// silence. A server that stays silent, holds a request or drops the line leaves nothing pending, and the client's
  /// time-outs come as they would.
  void AwaitTransfers();
  /// What a fixture on a virtual clock does before each frame: awaits the transfers, then moves the clock by the frame.
  void FollowTheClock(float seconds);

 private:
  struct Line {
    engine::LogLevel level;
    std::string text;
  };

  TempDir folder_;
  mutable std::mutex mutex_;
  std::vector<Line> lines_;
  std::vector<std::string> expected_, allowed_;
  engine::Log::Handler oldHandler_;
  bool stuck_ = false;
};

}  // namespace test

/*
 * Runs the loading screen's start-up tasks with a middle task that throws, and checks how the
 * start ends. Each case loads the login scene, runs three named tasks, waits for the failure
 * dialog, taps its button and reads the outcome from the returned Task.
 */
#include "app/startup/AssetUpdateController.h"
#include "assets/AC_Scenes.h"
#include "support/journey/ClientTest.h"

namespace game {
namespace {

class StartupTasksJourney : public test::ClientTest {
 protected:
  Ref<AssetUpdateController> ShowTheLoadingScreen() {
    for (const std::string& bundle : AssetUpdateController::ConstBundleList()) OpenBundle(bundle);
    LoadScene(AC_Scenes::Items::Login);
    Frame(2);
    return AssetUpdateController::Instance();
  }
};

TEST_F(StartupTasksJourney, ATaskThatThrowsAnythingEndsTheStartWithItsNameAndReason) {
  struct Case {
    std::string_view what;
    std::function<void()> fail;
    std::string shown;
  };
  // The int 42 carries no message, so "unknown error" is shown for it; the empty runtime_error
  // leaves nothing after the line break.
  const List<Case> cases{
      {"not a standard exception", [] { throw 42; }, "The game could not start. The step Patch failed:\nunknown error"},
      {"an error without a message", [] { throw std::runtime_error(""); },
       "The game could not start. The step Patch failed:\n"},
  };
  for (const Case& failure : cases) {
    SCOPED_TRACE(failure.what);
    const Ref<AssetUpdateController> screen = ShowTheLoadingScreen();
    ASSERT_TRUE(screen);
    List<std::string> ran;
    ExpectError("init task Patch failed");
    // Patch stands between two recording tasks, so a final list of just "First" shows that the
    // earlier task ran and nothing after the failure did.
    const Task<bool> started = screen->RunTasks({{"First", [&] { ran.push_back("First"); }},
                                                 {"Patch", failure.fail},
                                                 {"Last", [&] { ran.push_back("Last"); }}});
    ASSERT_TRUE(RunUntil([&] { return IsShown("LoginUpdateDialog/OkButton"); }, 5s));
    EXPECT_TRUE(Shows(failure.shown));
    Tap("LoginUpdateDialog/OkButton");
    ASSERT_TRUE(RunUntil([&] { return !started.IsPending(); }, 5s));
    EXPECT_FALSE(started.Result());
    EXPECT_THAT(ran, testing::ElementsAre("First"));
  }
}

}  // namespace
}  // namespace game

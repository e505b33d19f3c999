/*
 * Starts the game against a test PatchServer, then changes the published version while it runs.
 * The constructor sets folders, hooks and the server address before it loads GameStart, and waits
 * for the login window; the test then rewrites version.txt and calls Check() to compare again. A
 * change in the last number shows no dialog, while one in the third pauses the game until the
 * player confirms and it quits.
 */
#include "PatchServer.h"
#include "app/GameController.h"
#include "app/patching/CustomVersionFlowFactory.h"
#include "assets/Catalog.h"
#include "config/ConfigInitRuntime.h"
#include "engine/bundle/Bundle.h"
#include "engine/io/Folders.h"
#include "engine/io/Preferences.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "support/journey/ClientTest.h"

namespace game {
namespace {

// A version published while the game runs.
class VersionCheckJourney : public test::ClientTest {
 protected:
  VersionCheckJourney() : ClientTest(Unbooted{}) {
    Folders::SetPersistentData(Folder().string());
    Preferences::SetInt("k47_korean_proto", 1);
    Bundle::BuiltIn();
    AssetContainerCollector::Install();
    AssetBundleRefChecker::Install();
    ConfigInitRuntime::Install();
    const Ptr<UpdateServers> updates = New<UpdateServers>();
    updates->PublicServer = server.Url();
    AddAsset(UpdateServers::kTypeName, UpdateServers::ResourceName, updates);
    // Equal to the sample package's own version, so the start-up finds nothing to patch.
    server.Put("/release/android/version.txt", "1.0.0.0");
    AllowError("savedApproach:");
    AllowError("Init Leaderboard");
    AllowError("current Logged");
    Scenes::Load("GameStart");
    // The start-up went through the version check of the channel "release", against this server.
    RunUntil([&] { return IsShown("KoreanLoginWindow"); });
  }
  // The folder setting outlives the fixture, so it is cleared here for later tests.
  ~VersionCheckJourney() override { Folders::SetPersistentData({}); }

  class QuietView : public IVersionFlowView {
   public:
    void SetTextInfo(std::string_view) override {}
    void SetProgress(float) override {}
    void SetTotalProgress(float) override {}
    Task<bool> OnShowDialog(std::string, bool) override { co_return true; }
  };

  // Keeps the returned task in a local while three frames run.
  void Check() {
    const auto check = GameController::CheckVersion();
    Frame(3);
  }

  // As a member it is built before the constructor body asks for its Url().
  PatchServer server;
};

TEST_F(VersionCheckJourney, AnOptionalPatchWaitsAndAForcedOneStopsTheGame) {
  server.Put("/release/android/version.txt", "1.0.0.1");
  Check();
  EXPECT_FALSE(IsShown("CriticalCanvans"));

  server.Put("/release/android/version.txt", "1.0.1.0");
  Check();
  ASSERT_TRUE(RunUntil([&] { return IsShown("CriticalCanvans/CriticalDialog"); }, 5s));
  EXPECT_TRUE(Shows("A new version of the game has been published"));
  // Game time stands still until the dialog is answered; OK sets the scale back to 1.
  EXPECT_EQ(Time::Scale(), 0);
  Picture("CriticalTip");
  Tap("CriticalDialog/OkButton");
  EXPECT_EQ(Time::Scale(), 1);
  EXPECT_TRUE(RunUntil([] { return FrameLoop::QuitRequested(); }, 2s));
}

}  // namespace
}  // namespace game

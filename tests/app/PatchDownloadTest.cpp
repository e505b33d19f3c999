/*
 * Runs the version flow against a local HTTP server and checks what it downloads, what it leaves
 * on the disk and which version counts afterwards. A test publishes a version to the server, runs
 * the flow frame by frame until its task ends, then compares the server's request counts with the
 * files in the patch folder. The view answers dialogs by itself, so no test waits for a user. Each
 * test has its own server and view, while the flow's static state is reset before it starts.
 */
#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include "PatchServer.h"
#include "app/patching/VersionFlow.h"
#include "common/value/CommonUtils.h"
#include "engine/bundle/Bundle.h"
#include "engine/io/Device.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/io/IoActivity.h"
#include "engine/scene/FrameLoop.h"
#include "io/LoopbackServer.h"
#include "support/journey/ClientTest.h"

namespace game {
namespace {

// Answers every dialog with OK and keeps what it was shown.
class RecordingView : public IVersionFlowView {
 public:
  void SetTextInfo(std::string_view text) override { texts.emplace_back(text); }
  void SetProgress(float) override {}
  void SetTotalProgress(float progress) override { total = progress; }
  // Returns at once, so a dialog never holds up the flow; true stands for OK.
  Task<bool> OnShowDialog(std::string text, bool) override {
    dialogs.push_back(std::move(text));
    co_return true;
  }
  std::vector<std::string> texts, dialogs;
  float total = 0;
};

std::string Md5(std::string_view text) {
  return CommonUtils::ComputeHash(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// The package is version 1.0.0.0; the channel "release" publishes under /release/android/.
class PatchDownloadTest : public test::ClientTest {
 protected:
  // VersionFlow and Folders are reached through static calls, so the folder is set and the flow
  // reset before each test, lest one test's patch be seen by the next.
  PatchDownloadTest() : ClientTest(Unbooted{}) {
    Bundle::BuiltIn();
    Folders::SetPersistentData(Folder().string());
    Device::SetReachability(NetworkReachability::LocalNetwork);
    VersionFlow::Reset();
  }
  ~PatchDownloadTest() override { Folders::SetPersistentData({}); }

  // Hash and size in the list always describe the good content, even when the server is told to
  // damage the first replies, so a damaged download fails to match its entry. "new login bundle"
  // is listed with SizeInByte 16 and IsBundle true. Only the listed files can be damaged, not
  // version.txt or Patch.json. Names go into the JSON unescaped, so they must hold no quotes or
  // backslashes.
  void Publish(const std::string& version, const std::map<std::string, std::string>& files, int damagedTimes = 0) {
    server.Put("/release/android/version.txt", version);
    std::string items;
    for (const auto& [name, content] : files) {
      if (!items.empty()) items += ",";
      items += fmt::format(R"({{"FileName":"{}","Hash":"{}","SizeInByte":{},"IsBundle":{}}})", name, Md5(content),
                           content.size(), name.ends_with(".bundle"));
      server.Put(fmt::format("/release/android/{}/{}", version, name), content, damagedTimes);
    }
    server.Put(fmt::format("/release/android/{}/Patch.json", version),
               fmt::format(R"({{"Version":"{}","Items":[{}]}})", version, items));
  }

  bool RunFlow() {
    const auto flow = VersionFlow::Start(New<TestChannel>(server.Url()), view, false, nullptr);
    // The flow moves on only while frames run, so the result is read after this loop, once the
    // task is no longer pending.
    RunUntil([&] { return !flow.IsPending(); });
    return flow.Result();
  }
  static std::string Local(const std::string& name) {
    return Files::ReadAllText(VersionFlow::PatchBundleLocalFolder() + "/" + name);
  }

  PatchServer server;
  Ptr<RecordingView> view = New<RecordingView>();
};

TEST_F(PatchDownloadTest, ANewerVersionFetchesOnlyWhatIsMissingAndIsUsedAtOnce) {
  // The same bytes as the published file, and so the same hash: this is why the flow asks the
  // server for it zero times.
  Files::WriteAllText(VersionFlow::PatchBundleLocalFolder() + "/kept.bundle", "kept bytes");
  Publish("1.0.0.1", {{"ui_login.bundle", "new login bundle"}, {"kept.bundle", "kept bytes"}, {"main.manifest", "m"}});
  EXPECT_TRUE(RunFlow());
  EXPECT_EQ(server.Requests("/release/android/1.0.0.1/ui_login.bundle"), 1);
  EXPECT_EQ(server.Requests("/release/android/1.0.0.1/kept.bundle"), 0);
  EXPECT_EQ(Local("ui_login.bundle"), "new login bundle");

  // Made after the flow, when the patch is installed. Bundles are looked up without their
  // extension: "ui_login" leads to ui_login.bundle in the patch folder.
  const VersionFlow::AssetBundleLoader loader;
  EXPECT_EQ(VersionFlow::GetLocalVersion(false).Obj.ToString(), "1.0.0.1");
  EXPECT_TRUE(loader.Patched().contains("ui_login"));
  EXPECT_EQ(loader.GetLoadingPath("ui_login"), VersionFlow::PatchBundleLocalFolder() + "/ui_login.bundle");
  EXPECT_FALSE(loader.Patched().contains("main"));  // a manifest is no bundle

  // Back to the package's own content.
  server.Put("/release/android/version.txt", "1.0.0.0");
  EXPECT_TRUE(RunFlow());
  // The patch files were not removed by the test; publishing the package's own version is enough
  // for the flow to stop using them.
  EXPECT_FALSE(VersionFlow::GetLocalVersion(false).IsFromPatch);
}

TEST_F(PatchDownloadTest, ADamagedFileIsFetchedAgainBeforeThePatchCounts) {
  // The first reply is damaged and the second is good, which makes exactly two requests.
  Publish("1.0.0.2", {{"ui_login.bundle", "good bytes"}}, 1);
  EXPECT_TRUE(RunFlow());
  EXPECT_EQ(server.Requests("/release/android/1.0.0.2/ui_login.bundle"), 2);
  EXPECT_EQ(Local("ui_login.bundle"), "good bytes");

  // A file damaged on the disk afterwards is found at the next start.
  Files::WriteAllText(VersionFlow::PatchBundleLocalFolder() + "/ui_login.bundle", "rotten");
  // The version has not changed since the last run, so only a check of the file itself can find
  // the damage. The server has used up its one damaged reply and now sends good bytes.
  EXPECT_TRUE(RunFlow());
  EXPECT_EQ(Local("ui_login.bundle"), "good bytes");
}

TEST_F(PatchDownloadTest, AListWithAPathInItStopsTheUpdateBeforeAnythingIsWritten) {
  server.Put("/release/android/version.txt", "1.0.0.4");
  // Written by hand because the list needs a file name that climbs out of the patch folder, with
  // no such file on the server.
  server.Put("/release/android/1.0.0.4/Patch.json",
             R"({"Version":"1.0.0.4","Items":[{"FileName":"../../escape.bundle","Hash":"00","IsBundle":true}]})");
  ExpectError("is not the name of a file in the patch folder");
  ExpectError("the patch list is unreadable");  // the flow ends there, and the application quits
  const auto flow = VersionFlow::Start(New<TestChannel>(server.Url()), view, false, nullptr);
  // Waits for the dialog and not for a result, since this flow ends in an error and RunFlow would
  // go on to read one.
  RunUntil([&] { return !view->dialogs.empty(); });
  EXPECT_THAT(view->dialogs[0], testing::HasSubstr("补丁文件有问题"));
  EXPECT_FALSE(Files::Exists(Folder().string() + "/escape.bundle"));
  // The list itself must not be saved either, or a later start could take the patch for an
  // installed one.
  EXPECT_FALSE(Files::Exists(VersionFlow::LocalPatchPath()));
}

}  // namespace
}  // namespace game

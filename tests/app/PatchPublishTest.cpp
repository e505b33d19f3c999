// A patch published with the packer into the sandbox's content server, fetched by the real client.

#include <gmock/gmock.h>

#include <regex>

#include "Programs.h"
#include "support/Environment.h"

namespace {

using namespace std::chrono_literals;
using test::Process, test::ReadFile;
namespace fs = std::filesystem;

constexpr char kEnglishSettings[] = R"({"SoudValue":1,"IsSoundOn":true,"MusicValue":0.5,"IsMusicOn":true,)"
                                    R"("GraphicLevel":1,"IsShowTittle":true,"IsShowVip":true,"Languange":1})";

int CountLines(const std::string& text, const std::string& pattern) {
  const std::regex line(pattern);
  return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), line), std::sregex_iterator()));
}

class PatchPublishTest : public testing::Test {
 protected:
  PatchPublishTest() {
    fs::current_path(root);
    fs::create_directories(root / "client");
    // Past the terms, so that the version check comes first.
    std::ofstream(root / "client/preferences.txt")
        << "text\tSettingSaveGame_dev\t" << kEnglishSettings << "\nint\tk47_korean_proto\t1\nend\n";
  }

  Process StartClient(const std::string& output) {
    return Process({(bin / "client").string(), "--content", (test::BuildDir() / "content").string(), "--data",
                    (root / "client").string(), "--test-log", "--web-port",
                    std::to_string(test::PortIn(root / "sandbox.log", "web port"))},
                   {"DISPLAY=" + screen.Display(), "SDL_VIDEODRIVER=x11", "ASAN_OPTIONS=detect_leaks=0"},
                   root / output);
  }
  int Publish(const std::string& version) {
    return std::system(fmt::format("'{}' publish '{}' {} '{}' >'{}' 2>&1", (bin / "packer").string(),
                                   (test::BuildDir() / "content").string(), version,
                                   (root / "sandbox/patches/release/android").string(), (root / "packer.log").string())
                           .c_str());
  }
  static int BundlesIn(const fs::path& folder) {
    if (!fs::exists(folder)) return 0;
    return static_cast<int>(std::ranges::count_if(fs::directory_iterator(folder), [](const fs::directory_entry& file) {
      return file.path().extension() == ".bundle";
    }));
  }

  test::TempDir folder;
  const fs::path root = folder.Path(), bin = test::BuildDir() / "bin";
  const fs::path patchFolder = root / "client/AssetBundle", log = root / "client/client.log";
  test::VirtualScreen screen{root};
};

TEST_F(PatchPublishTest, AKillDuringTheDownloadLeavesAGameThatStartsAndFetchesOnlyWhatIsMissing) {
  ASSERT_TRUE(screen.Started());
  ASSERT_EQ(Publish("1.0.0.1"), 0) << ReadFile(root / "packer.log");
  const int published = BundlesIn(root / "sandbox/patches/release/android/1.0.0.1");
  ASSERT_GT(published, 10);

  // Free ports, which the client is told: other checkouts on this machine may run their sandboxes.
  Process sandbox({(bin / "sandbox").string(), "--data", (root / "sandbox").string(), "--web-port", "0"},
                  {"ASAN_OPTIONS=detect_leaks=0"}, root / "sandbox.log");
  ASSERT_TRUE(test::WaitFor(root / "sandbox.log", "web port ", 30s)) << ReadFile(root / "sandbox.log");

  {
    Process client = StartClient("client.out");
    // Killed a few files into the download.
    bool downloading = false;
    for (auto end = std::chrono::steady_clock::now() + 60s; !downloading && std::chrono::steady_clock::now() < end;) {
      downloading = CountLines(ReadFile(log), "download:https") >= 3;
      if (!downloading) std::this_thread::sleep_for(5ms);
    }
    ASSERT_TRUE(downloading) << ReadFile(log);
    client.Kill();
  }
  const int kept = BundlesIn(patchFolder);
  EXPECT_FALSE(fs::exists(patchFolder / "Patch.json")) << "the kill came after the end of the download";
  EXPECT_LT(kept, published);

  // The next start is the package's until the patch is complete, and then the patch's. The client is a real
  // process fetching every missing bundle: on a loaded machine that takes minutes, so the bound is generous.
  fs::remove(log);
  Process again = StartClient("again.out");
  ASSERT_TRUE(test::WaitFor(log, "savedApproach:", 300s)) << ReadFile(log);
  const std::string second = ReadFile(log);
  EXPECT_THAT(second, testing::HasSubstr("GetLocalVersion:1.0.0.0, from BuildConfig"));
  EXPECT_EQ(CountLines(second, "download:https"), published - kept);
  EXPECT_EQ(ReadFile(patchFolder / "Patch.json"),
            ReadFile(root / "sandbox/patches/release/android/1.0.0.1/Patch.json"));
  EXPECT_THAT(second, testing::HasSubstr("VersionFlowLoader:"));
  EXPECT_EQ(again.Terminate(20s), 0) << ReadFile(root / "again.out");

  // A third start finds the patch installed and current, and downloads nothing.
  fs::remove(log);
  Process third = StartClient("third.out");
  ASSERT_TRUE(test::WaitFor(log, "savedApproach:", 300s)) << ReadFile(log);
  EXPECT_THAT(ReadFile(log), testing::HasSubstr("GetLocalVersion:1.0.0.1, from"));
  EXPECT_EQ(CountLines(ReadFile(log), "download:https"), 0);
  EXPECT_EQ(third.Terminate(20s), 0) << ReadFile(root / "third.out");
  EXPECT_EQ(sandbox.Terminate(10s), 0);
}

}  // namespace

/*
 * Checks the device-side helpers inside the engine test host, which supplies the clock, the assets
 * and a scratch folder. The performance cases write a DeviceInfo into shared device state, ask for
 * a check and read back the stored rating, so that order matters. The other tests let the clock
 * run towards a delayed quit, load a build config before and after its asset exists, and compare
 * converted or searched paths with exact texts.
 */
#include "common/device/ApplicationUtils.h"
#include "common/device/BuildConfig.h"
#include "common/device/DeviceEnvironment.h"
#include "common/device/FilePathUtils.h"
#include "engine/io/Device.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Time.h"
#include "support/EngineTest.h"

namespace game {
namespace {

using namespace FilePathUtils;
using testing::ElementsAre;
using testing::HasSubstr;
using Host = test::EngineTest;

TEST_F(Host, IsRatedByProcessorsAndMemory) {
  // Read before the loop, because the checks below overwrite the stored rating; until then the
  // summary reports a score of 0 and High.
  EXPECT_THAT(DeviceEnvironment::GetSummary(), HasSubstr("\nPerformanceScore = 0\nPerformanceRating = High\n"));
  // Both values must reach a minimum: 3 cores stay Low even with 8000 MB, and 4 cores turn Middle
  // at exactly 1500 MB. Above that one strong value is enough for High, as with 8 cores and 2000
  // MB or 6 cores and 5000 MB.
  const std::tuple<int, int, PerformanceRating> cases[] = {
      {4, 1499, PerformanceRating::Low},  {4, 1500, PerformanceRating::Middle}, {7, 4999, PerformanceRating::Middle},
      {8, 2000, PerformanceRating::High}, {6, 5000, PerformanceRating::High},   {3, 8000, PerformanceRating::Low}};
  for (const auto& [cores, memory, rating] : cases) {
    DeviceInfo device;
    device.processorCount = cores;
    device.systemMemoryMegabytes = memory;
    Device::SetInfo(device);
    DeviceEnvironment::CheckPerformance();
    EXPECT_EQ(DeviceEnvironment::PerformanceRating(), rating) << cores << " " << memory;
  }
}

TEST_F(Host, QuitsHalfASecondLaterEvenWhilePaused) {
  // With scaled time stopped, the quit delay can pass only if it counts unscaled time.
  Time::SetScale(0);
  ApplicationUtils::Quit();
  Advance(0.4s);
  EXPECT_FALSE(FrameLoop::QuitRequested());
  Advance(0.2s);
  EXPECT_TRUE(FrameLoop::QuitRequested());
}

TEST_F(Host, ReadsItsBuildConfigResource) {
  // A missing asset gives an empty result, and that result must not be remembered, since the same
  // call succeeds once the asset is added.
  EXPECT_FALSE(BuildConfig::LoadCurrentBuildConfig());
  constexpr std::string_view kXml = R"(<BuildConfig PackageName="game" VersionFlowConfig="live" DefineList="A;B"/>)";
  AddAsset("Settings", "BuildConfig", DecodeAsset("Settings", {"BuildConfig", "BuildConfig.xml", kXml}));
  EXPECT_EQ(BuildConfig::LoadCurrentBuildConfig()->ToString(), "game live (A;B) natro:False lan:0");

  // A cloned symbol starts outside any group.
  const BuildConfig::DefineSymbol symbol{.Name = "HOT", .Desc = "patching", .Group = "net"};
  const BuildConfig::DefineSymbol clone = symbol.CloneNewSymbol();
  EXPECT_EQ(clone.Name, "HOT");
  EXPECT_EQ(clone.Desc, "patching");
  EXPECT_EQ(clone.Group, "");
}

TEST_F(Host, ConvertsPaths) {
  // A resource path loses everything from the first dot after the Resources folder, so a.b.png
  // becomes a, while the dot in v1.2 does no harm.
  const std::pair<std::string, const char*> cases[] = {
      {ToOrloResPath(R"(Assets\Game\Resources\UI\Icons\gold.png)"), "UI/Icons/gold"},
      {ToOrloResPath("v1.2/Resources/a.b.png"), "a"},
      {ToOrloAssetsPath(R"(C:\Proj\Assets\Art\x.png)"), "Assets/Art/x.png"},
      {ToOrloAssetsPath("Art/x.png"), ""},
      {GetRelativePath("/proj/Assets/x.png", "/proj/"), "Assets/x.png"},
      {GetRelativePath("/proj", "/proj"), ""},
      {ToOrloProjRelativePath(ToAbsolutePath("a/b")), "a/b"},
      {GetParentFolderName(R"(a/b\c.txt)"), "b"},
      {GetParentFolderName("c.txt"), ""},
  };
  for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
  EXPECT_THAT(GetAllParentFolderPath("/a/b/c.txt"), ElementsAre("/a/b", "/a"));
  // The first path holds /proj but not at its start; the second starts with the same letters but
  // names another folder. Both must be refused.
  for (const char* path : {"/x/proj/a.png", "/projects/a.png"}) {
    EXPECT_THAT([&] { GetRelativePath(path, "/proj"); },
                testing::ThrowsMessage<Error>(HasSubstr(" not contain /proj")));
  }
}

TEST_F(Host, SearchesFilesBySeveralPatterns) {
  const std::string root = Folder().string() + "/";
  for (const char* name : {"B.bundle", "a.manifest", "c.txt", "sub/d.bundle"}) Files::WriteAllText(root + name, "");
  // Results of the patterns are not merged: a.manifest fits two of them and is listed twice. The
  // order ignores case, since by bytes B would come before a.
  EXPECT_THAT(SearchFiles(Folder().string(), "*.bundle|*.manifest|a.*", Files::Depth::TopFolderOnly),
              ElementsAre(root + "a.manifest", root + "a.manifest", root + "B.bundle"));
  EXPECT_EQ(SearchFiles(root, "*.bundle", Files::Depth::AllFolders).Count(), 2);
}

}  // namespace
}  // namespace game

/*
 * Exercises the patching rules directly, without booting the game. The fixture points persistent
 * data at a test folder, and its helpers plant bundle files and an installed patch list there; the
 * tests then ask VersionFlow which version is installed, which files are missing and what a
 * published version demands. Parsing of lists and versions and the lookup of channels are checked
 * alongside.
 */
#include "app/patching/CustomVersionFlowFactory.h"
#include "app/patching/VersionFlow.h"
#include "common/value/CommonUtils.h"
#include "engine/bundle/Bundle.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/scene/Asset.h"
#include "support/journey/ClientTest.h"

namespace game {
namespace {

// The package of the sample content is version 1.0.0.0.
class VersionFlowTest : public test::ClientTest {
 protected:
  VersionFlowTest() : ClientTest(Unbooted{}) {
    Bundle::BuiltIn();
    Folders::SetPersistentData(Folder().string());
    Files::CreateFolder(VersionFlow::PatchBundleLocalFolder());
  }
  ~VersionFlowTest() override { Folders::SetPersistentData({}); }

  // Returns the hash of the very bytes written, so a Row carrying it describes this file's
  // content.
  static std::string Put(const std::string& name, std::string_view content) {
    Files::WriteAllText(VersionFlow::PatchBundleLocalFolder() + "/" + name, content);
    return CommonUtils::ComputeHash(std::span(reinterpret_cast<const uint8_t*>(content.data()), content.size()));
  }
  // The size is a fixed 5 whatever the file holds. "one" has 3 bytes and its row still counts as
  // present, so the size takes no part in that match.
  static BundleFileItem Row(std::string name, std::string hash) {
    return {.FileName = std::move(name), .Hash = std::move(hash), .SizeInByte = 5, .IsBundle = true};
  }
  // The items text goes in as raw JSON and must be a whole array; the doubled braces are fmt's
  // escape for literal ones.
  static void InstallList(std::string_view version, std::string_view items = "[]") {
    Files::WriteAllText(VersionFlow::LocalPatchPath(), fmt::format(R"({{"version":"{}","items":{}}})", version, items));
  }
};

TEST_F(VersionFlowTest, AListWhoseFileNameIsNoPlainNameIsUnreadable) {
  // Four backslashes here are two in the JSON text, which decode to the single one in a\b.bundle.
  // The empty name is refused as well.
  for (const char* name : {"../evil.bundle", "sub/a.bundle", "..", "C:a.bundle", "a\\\\b.bundle", ""}) {
    const std::string json = fmt::format(R"({{"Version":"1.0.0.1","Items":[{{"FileName":"{}","Hash":"x"}}]}})", name);
    EXPECT_THROW(BundlePatch::Parse(json), FormatError) << name;
  }
  // The keys are spelled in another case than in the list above, yet they fill the same fields.
  const BundlePatch patch = BundlePatch::Parse(
      R"({"VERSION":"1.0.0.1","items":[{"fileName":"ui.bundle","hash":"ab","sizeInByte":12,"isBundle":true}]})");
  EXPECT_EQ(patch.Version, "1.0.0.1");
  ASSERT_EQ(patch.Items.Count(), 1);
  EXPECT_EQ(patch.Items[0].SizeInByte, 12);
  EXPECT_THROW(BundlePatch::Parse("not json"), FormatError);
}

TEST_F(VersionFlowTest, AFileIsPresentOnlyUnderItsOwnNameWithItsOwnContent) {
  const std::string uiHash = Put("ui.bundle", "one");
  const std::string oldHash = Put("old.bundle", "two");
  Put("stale.bundle", "old content");

  const List<BundleFileItem> missing = VersionFlow::CalculateMismatchedBundle({
      Row("ui.bundle", uiHash),     // present
      Row("copy.bundle", oldHash),  // same content under another name: not present
      Row("stale.bundle", "0123456789abcdef0123456789abcdef"),
      Row("twin.bundle", uiHash),  // equal hashes count for each name
      Row("absent.bundle", "ffff"),
  });
  List<std::string> names;
  for (const BundleFileItem& item : missing) names.push_back(item.FileName);
  // The missing rows keep the order in which they were passed in.
  EXPECT_THAT(names, testing::ElementsAre("copy.bundle", "stale.bundle", "twin.bundle", "absent.bundle"));
}

TEST_F(VersionFlowTest, ADownloadTakesFilesOfTheSameContentFromTheFolderWithoutAsking) {
  const std::string hash = Put("old.bundle", "reused bytes");
  VersionFlow::Reset();
  const auto task = VersionFlow::DownloadPatch(VersionObject::Parse("1.0.0.1"), {Row("new.bundle", hash)}, nullptr,
                                               New<VersionFlowDefaultTranslator>());
  // Files that are all at hand need no channel, no view and no network.
  EXPECT_FALSE(task.IsPending());
  EXPECT_EQ(Files::ReadAllText(VersionFlow::PatchBundleLocalFolder() + "/new.bundle"), "reused bytes");
}

TEST_F(VersionFlowTest, TheLocalVersionIsThePatchOnlyWhileItFitsThePackage) {
  // With no list installed, the version comes from the package.
  EXPECT_FALSE(VersionFlow::GetLocalVersion(false).IsFromPatch);
  InstallList("1.0.2.3");
  EXPECT_EQ(VersionFlow::GetLocalVersion(false).Obj.ToString(), "1.0.2.3");
  // The second number, 1 against the package's 0, rules this patch out.
  InstallList("1.1.0.4");  // another package's patch
  EXPECT_EQ(VersionFlow::GetLocalVersion(false).Obj.ToString(), "1.0.0.0");
  // An unreadable version is logged and falls back to the package instead of throwing to the
  // caller.
  InstallList("garbage");
  EXPECT_FALSE(VersionFlow::GetLocalVersion(false).IsFromPatch);
  ExpectError("VersionDefine:: garbage parse failed");
}

TEST_F(VersionFlowTest, AnInstalledPatchExpiresOnlyWhenBehindTheBuildInBothNumbers) {
  constexpr std::string_view kBuild = R"(<BuildConfig BundleVersion="1.0.5.5"/>)";
  AddAsset("Settings", "BuildConfig", DecodeAsset("Settings", {"BuildConfig", "BuildConfig.xml", kBuild}));
  const std::pair<const char*, bool> cases[] = {{"1.0.4.4", false}, {"1.0.4.6", true}, {"1.0.6.4", true}};
  for (const auto& [installed, used] : cases) {
    InstallList(installed);
    EXPECT_EQ(VersionFlow::GetLocalVersion(false).IsFromPatch, used) << installed;
  }
}

TEST_F(VersionFlowTest, AnyDifferenceInThePatchNumbersPatches) {
  using R = VersionCompareResult;
  InstallList("1.0.3.4");
  const std::vector<std::pair<const char*, R>> cases{{"1.0.3.5", R::OptionalPatch}, {"1.0.3.3", R::OptionalPatch},
                                                     {"1.0.4.0", R::ForcePatch},    {"1.0.0.0", R::UninstallPatch},
                                                     {"1.1.0.0", R::ForceUpdate},   {"1.0.3.4", R::Success}};
  for (const auto& [published, expected] : cases) {
    EXPECT_EQ(VersionFlow::VersionCompareDecision(VersionObject::Parse(published), false), expected) << published;
  }
  // The recheck compares the list's version as text and finds the bundle that is not there.
  EXPECT_EQ(VersionFlow::VersionCompareDecision(VersionObject::Parse("1.0.3.4"), true), R::Success);
  // The trailing space parses to the same four numbers but survives in the kept text, so the text
  // comparison fails.
  EXPECT_EQ(VersionFlow::VersionCompareDecision(VersionObject::Parse("1.0.3.4 "), true), R::ForcePatch);
  // Here the version text matches, so the missing gone.bundle alone forces the patch.
  InstallList("1.0.3.4", R"([{"FileName":"gone.bundle","Hash":"aa","IsBundle":true}])");
  EXPECT_EQ(VersionFlow::VersionCompareDecision(VersionObject::Parse("1.0.3.4"), true), R::ForcePatch);
}

TEST_F(VersionFlowTest, VersionsParseFourNumbersAndKeepTheirText) {
  // Spaces around a number are tolerated and a fifth number is ignored, so SubPatchCode is 4.
  const VersionObject version = VersionObject::Parse(" 1. 2 .3.4.9");
  EXPECT_EQ(version.SubPatchCode, 4);
  EXPECT_EQ(version.ToString(), " 1. 2 .3.4.9");
  // Rebuilt from the parsed numbers, unlike ToString(), so the spaces are gone and the last two
  // places are zero.
  EXPECT_EQ(version.BaseVersionStr(), "1.2.0.0");
  EXPECT_TRUE(VersionObject::Parse("1.3.0.0").IsBeyond(version));
  // Too few numbers, a part that is no number, and empty text each log an error and throw.
  for (const char* bad : {"1.2.3", "1.2.x.4", ""}) {
    ExpectError(fmt::format("VersionDefine:: {} parse failed", bad));
    EXPECT_THROW(VersionObject::Parse(bad), FormatError);
  }
}

TEST_F(VersionFlowTest, ChannelsAreFoundByTheirExactKeys) {
  CustomVersionFlowFactory factory;
  EXPECT_EQ(factory.Create("koreanbeta")->ConfigName(), "koreanbeta");
  // The key used for the lookup and the configuration's own name may differ.
  EXPECT_EQ(factory.Create("copyright")->ConfigName(), "copyright2");
  EXPECT_EQ(factory.Create("koreanofficial")->UploaderType(), VersionFlowUploaderType::Ftp);
  // The lookup is case-sensitive, and an unknown key throws rather than falling back to a default
  // channel.
  EXPECT_THROW(factory.Create("Release"), KeyError);
  EXPECT_EQ(factory.AllConfigs().size(), 12u);
}

}  // namespace
}  // namespace game

/*
 * Tests how asset bundles open, pull in their dependencies, fail and close, mostly through the
 * static AssetBundleManager. A typical test writes bundles, then the manifest, and then opens them
 * either at once, by reading or caching, or through a task that RunUntil drives frame by frame. A
 * wrapper goes from Unloaded through Loading to Loaded, and back to Unloaded on a failed open or a
 * close. Two loaders defined here replace the default one to redirect paths or to raise errors.
 * The last two tests leave the manager aside and check the look-up by name and the rule for
 * dependencies.
 */
#include "BundleFolder.h"
#include "assets/AssetBundleLoader.h"
#include "engine/bundle/Bundle.h"
#include "engine/tasks/Waits.h"

namespace game {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;
using State = AssetBundleWrapper::State;

using BundleTest = BundleFolder;

/// Takes the bundles of one list from a patch folder, and the rest from the package.
class PatchLoader : public DefaultAssetBundleLoader {
 public:
  PatchLoader(std::string folder, std::set<std::string> patched)
      : folder_(std::move(folder)), patched_(std::move(patched)) {}

  // Only the path differs for a patched bundle; the opening itself stays with the default loader.
  // Names are matched exactly.
  std::string GetLoadingPath(std::string_view bundleName) const override {
    if (!patched_.contains(std::string(bundleName))) return DefaultAssetBundleLoader::GetLoadingPath(bundleName);
    return Concat(folder_, "/", bundleName, AssetBundleManager::AssetBundleFileExtension);
  }

 private:
  std::string folder_;
  std::set<std::string> patched_;
};

/// Fails every asynchronous open, as a loader with a fault would.
class FaultyLoader : public IAssetBundleLoader {
 public:
  Ref<Bundle> Load(std::string_view) override { return {}; }
  // The name is taken by value so that it survives the wait. Failing one frame late makes the
  // error arrive while the bundle is Loading, not during the call that started it.
  Task<Ref<Bundle>> LoadAsync(std::string bundleName) override {
    co_await NextFrame();
    throw IoError("the disk went away under " + bundleName);
  }
};

// Opens the bundle if needed and leaves it open. An asset that is not there gives "none", while a
// bundle that cannot be read raises an error, which passes through to the caller.
std::string TextIn(std::string_view bundle, std::string_view name) {
  const auto text = AssetBundleManager::LoadAssetInAssetBundle<TextAsset>(Concat("Assets/", name), bundle, false);
  return text ? text->bytes : "none";
}

TEST_F(BundleTest, OnlyTheManifestsOwnBundleComesBeforeTheManifest) {
  // The manifest's own bundle has to be reachable first, or the manifest could never be read. The
  // name is compared with its case: "assetbundles" is refused here, and is an ordinary unopened
  // bundle once the manifest is loaded.
  const auto manifestBundle = AssetBundleManager::GetAssetBundleWrapper("AssetBundles");
  EXPECT_TRUE(manifestBundle->DependentWrappers.empty());
  EXPECT_THAT([] { AssetBundleManager::GetAssetBundleWrapper("assetbundles"); },
              ThrowsMessage<StateError>("Call LoadManifest before use it."));
  EXPECT_THAT([] { AssetBundleManager::GetAssetBundleWrapper(""); },
              ThrowsMessage<ArgumentError>("GetAssetBundleWrapper:: bundleName null"));

  WriteManifest({});
  EXPECT_EQ(StateOf("assetbundles"), State::Unloaded);
  EXPECT_TRUE(AssetBundleManager::GetLoadedBundleList().empty());
}

TEST_F(BundleTest, OpensABundleWithEverythingItNeeds) {
  WriteBundle("a", {Text("one")});
  WriteBundle("b", {Text("two")});
  WriteBundle("c", {Text("three")});
  WriteManifest({{"a", {"b", "c"}}, {"b", {"c"}}});

  EXPECT_EQ(TextIn("a", "one"), "text of one");
  // Opening b along with a does not make b's assets part of a: "two" has to be asked for in b.
  EXPECT_EQ(TextIn("a", "two"), "none");
  EXPECT_EQ(StateOf("b"), State::Loaded);
  EXPECT_EQ(StateOf("c"), State::Loaded);
  // The first list is what c needs, the second who needs c. c is reached both from a directly and
  // through b, yet each appears once.
  EXPECT_EQ(AssetBundleManager::GetAssetBundleWrapper("c")->ReportInfo(), "c: Loaded \n--->[]\n<---[b, a]");

  // Closing one leaves its dependencies as they are; the asset read with `disposeBundle` stays valid.
  const auto text = AssetBundleManager::LoadAssetInAssetBundle<TextAsset>("Assets/two", "b", true);
  EXPECT_EQ(StateOf("b"), State::Unloaded);
  EXPECT_EQ(StateOf("c"), State::Loaded);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->bytes, "text of two");
}

TEST_F(BundleTest, ACycleOfBundlesThatCannotOpenEndsAndNamesTheBundle) {
  // Each bundle needs the other two and none has a file, so both ways of opening must stop by
  // themselves instead of going round.
  WriteManifest({{"a", {"b", "c"}}, {"b", {"a", "c"}}, {"c", {"a", "b"}}});
  AssetBundleManager::CacheAssetBundle("a");
  const Task<> opening = AssetBundleManager::CacheAssetBundleAsync("b");
  ASSERT_TRUE(RunUntil([&] { return opening.IsDone(); }));
  // Result raises what the task failed with, so this line checks that caching a missing bundle is
  // no error. Only the read below turns it into one.
  opening.Result();
  for (const char* name : {"a", "b", "c"}) EXPECT_EQ(StateOf(name), State::Unloaded) << name;

  EXPECT_THAT([] { TextIn("c", "one"); }, ThrowsMessage<IoError>(HasSubstr("bundle c cannot be opened")));
}

TEST_F(BundleTest, ReadingFromABundleThatIsStillOpeningFails) {
  WriteBundle("a", {Text("one")});
  WriteManifest({});
  // The open begins within the call, so the state is Loading before any frame has run. Until it
  // ends, reading, caching at once and unloading all raise an error, and none of them may disturb
  // the open.
  const Task<> opening = AssetBundleManager::CacheAssetBundleAsync("a");
  EXPECT_EQ(StateOf("a"), State::Loading);
  EXPECT_THAT([] { TextIn("a", "one"); }, ThrowsMessage<IoError>(HasSubstr("bundle a is still opening")));
  EXPECT_THAT([] { AssetBundleManager::CacheAssetBundle("a"); },
              ThrowsMessage<StateError>("AssetBundleWrapper::Load failed, a, Loading"));
  EXPECT_THAT([] { AssetBundleManager::GetAssetBundleWrapper("a")->UnLoad(false); },
              ThrowsMessage<StateError>("AssetBundleWrapper::UnLoad failed, a, Loading"));

  // A second request waits for the first open instead of opening again.
  const Task<> again = AssetBundleManager::CacheAssetBundleAsync("a");
  ASSERT_TRUE(RunUntil([&] { return opening.IsDone() && again.IsDone(); }));
  EXPECT_EQ(TextIn("a", "one"), "text of one");
}

TEST_F(BundleTest, AnOpenThatRaisesLeavesTheBundleToBeTriedAgain) {
  WriteBundle("a", {Text("one")});
  WriteManifest({});
  AssetBundleManager::SetupLoader(New<FaultyLoader>());
  const Task<> opening = AssetBundleManager::CacheAssetBundleAsync("a");
  ASSERT_TRUE(RunUntil([&] { return opening.IsDone(); }));
  // The error stays in the task until Result is called. The wrapper has gone back to Unloaded
  // rather than staying in Loading, where every later read would fail.
  EXPECT_THAT([&] { opening.Result(); }, ThrowsMessage<IoError>(HasSubstr("disk went away under a")));
  EXPECT_EQ(StateOf("a"), State::Unloaded);

  // The wrapper already exists, so this also shows that it uses the loader set at the time of the
  // open.
  AssetBundleManager::SetupLoader(New<DefaultAssetBundleLoader>());
  EXPECT_EQ(TextIn("a", "one"), "text of one");
}

TEST_F(BundleTest, ABundleOpensBeforeItsDependenciesAndALaterRequestMayNotWaitForThem) {
  WriteBundle("a", {Text("one")});
  WriteBundle("b", {Text("two")});
  WriteManifest({{"a", {"b"}}});
  const Task<> first = AssetBundleManager::CacheAssetBundleAsync("a");
  EXPECT_EQ(StateOf("a"), State::Loading);
  EXPECT_EQ(StateOf("b"), State::Unloaded);
  // This request finds a already opening and ends as soon as a is open, while the first goes on to
  // b. A caller that needs b as well has to wait for the first task.
  const Task<> second = AssetBundleManager::CacheAssetBundleAsync("a");
  ASSERT_TRUE(RunUntil([&] { return second.IsDone(); }));
  EXPECT_EQ(StateOf("a"), State::Loaded);
  // Not compared with one state, since b may or may not have begun to open by now.
  EXPECT_NE(StateOf("b"), State::Loaded);
  ASSERT_TRUE(RunUntil([&] { return first.IsDone(); }));
  EXPECT_EQ(StateOf("b"), State::Loaded);
}

TEST_F(BundleTest, AMissingBundleFileOpensAsNoneAndSaysNothing) {
  DefaultAssetBundleLoader loader;
  // Both ways give an empty reference; the error about a bundle that cannot be opened comes from
  // reading through the manager.
  EXPECT_FALSE(loader.Load("nosuch"));
  const Task<Ref<Bundle>> later = loader.LoadAsync("nosuch");
  RunUntil([&] { return !later.IsPending(); });
  EXPECT_FALSE(later.Result());
  EXPECT_EQ(Logged("nosuch"), 0);
}

TEST_F(BundleTest, AfterANewLoaderAndManifestPatchedBundlesComeFromThePatchFolder) {
  WriteBundle("old", {Text("one", "packaged")});
  WriteBundle("kept", {Text("two", "packaged")});
  WriteManifest({});
  EXPECT_EQ(TextIn("kept", "two"), "packaged");

  const std::filesystem::path patches = Folder() / "data/AssetBundle";
  std::filesystem::create_directories(patches);
  // WriteBundle writes only into the package, so the patched copy is made there and moved away
  // before the packaged one is written again. With different bytes in the two files, the text read
  // tells which was opened.
  WriteBundle("old", {Text("one", "patched")});
  std::filesystem::rename(BundlePath("old"), patches / "old.bundle");
  WriteBundle("old", {Text("one", "packaged")});
  WriteBundle("new", {Text("three", "patched")});
  std::filesystem::rename(BundlePath("new"), patches / "new.bundle");
  // "old" has not been opened yet, so its first open already takes the new path. "new" exists in
  // the patch folder alone and could not be found without the loader.
  AssetBundleManager::SetupLoader(New<PatchLoader>(patches.string(), std::set<std::string>{"old", "new"}));
  AssetBundleManager::LoadManifest();

  EXPECT_EQ(TextIn("old", "one"), "patched");
  EXPECT_EQ(TextIn("new", "three"), "patched");
  EXPECT_EQ(TextIn("kept", "two"), "packaged");

  // A wrapper keeps the dependencies of the manifest it was made under.
  WriteManifest({{"kept", {"new"}}, {"fresh", {"new"}}});
  EXPECT_TRUE(AssetBundleManager::GetAssetBundleWrapper("kept")->DependentWrappers.empty());
  EXPECT_EQ(AssetBundleManager::GetAssetBundleWrapper("fresh")->DependentWrappers.Count(), 1);
}

TEST_F(BundleTest, AForbiddenDependencyIsLoggedOnceAndStillLoads) {
  WriteBundle("ui_uicommon", {Text("shared")});
  WriteBundle("ui_zhihuan_001", {Text("own")});
  WriteBundle("mail", {Text("letter")});
  WriteManifest({{"mail", {"ui_uicommon", "ui_zhihuan_001"}}});
  ExpectError("检测到资源包非法引用 mail -> ui_zhihuan_001, 请截图上报！");

  AssetBundleManager::CacheAssetBundle("mail");
  // Without this close the second call would find the bundle open, and the single log entry would
  // prove nothing.
  AssetBundleManager::GetAssetBundleWrapper("mail")->UnLoad(false);
  AssetBundleManager::CacheAssetBundle("mail");
  EXPECT_EQ(StateOf("ui_zhihuan_001"), State::Loaded);
  EXPECT_EQ(Logged("非法引用"), 1);
}

// Look-ups are remembered only while no bundle opens or closes and nothing is added: a name that was missing is found
// once its bundle opens, the latest bundle comes first, and a closed bundle's assets are found no more.
TEST_F(BundleTest, FindingByNameFollowsTheBundlesThatOpenAndClose) {
  WriteBundle("a", {Text("one", "first")});
  WriteBundle("b", {Text("one", "second"), Text("two")});
  const auto textOf = [](std::string_view name) {
    const Ref<TextAsset> text = FindAsset<TextAsset>(name);
    return text ? text->bytes : "none";
  };
  // Looked up before any bundle is open, so that a remembered miss would spoil the next check.
  EXPECT_EQ(textOf("one"), "none");
  // Opened directly and not through the manager, so no manifest is needed.
  const Ref<Bundle> a = Bundle::Open(BundlePath("a").string());
  EXPECT_EQ(textOf("one"), "first");
  const Ref<Bundle> b = Bundle::Open(BundlePath("b").string());
  EXPECT_EQ(textOf("one"), "second");
  // Nothing has changed since the line before, so this is the case where a remembered answer may
  // serve.
  EXPECT_EQ(textOf("one"), "second");
  b->Unload(true);
  EXPECT_EQ(textOf("one"), "first");
  EXPECT_EQ(textOf("two"), "none");
  const Ptr<TextAsset> added = New<TextAsset>();
  added->bytes = "added";
  // "two" was missed just above, so the addition must also clear that remembered miss.
  AddAsset(TextAsset::kTypeName, "two", added);
  EXPECT_EQ(textOf("two"), "added");
  // One destroyed while its bundle stays open is looked for again, and not found.
  a->LoadByName("one")->MarkDestroyed();
  // b is closed by now, so no second "one" is left to take its place.
  EXPECT_EQ(textOf("one"), "none");
  a->Unload(true);
}

TEST(ReferenceRule, OnlyTheSharedInterfaceAndCharacterBundlesMayBeDependedOn) {
  // The shared interface name must match as a whole, as "ui_uicommon2" is refused. Names that
  // start with neither ui_ nor cha_ pass, and case counts: "UI_effect" is allowed although "ui_"
  // is not.
  const std::pair<const char*, bool> cases[] = {
      {"ui_uicommon", true}, {"ui_zhihuan_001", false}, {"ui_uicommon2", false}, {"ui_", false},
      {"UI_effect", true},   {"cha_k005_k006", true},   {"cha_1_1", false},      {"languagebytes", true},
  };
  for (const auto& [target, allowed] : cases) {
    EXPECT_EQ(AssetBundleRefChecker::AssetBundleRefCheck("cha_k005_k006", target), allowed) << target;
  }
}

}  // namespace
}  // namespace game

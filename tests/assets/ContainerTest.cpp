/*
 * Runs the asset containers against small catalogs, bundles and manifests that each test writes to
 * a folder of its own. A container reads its catalog when it is first used and keeps it, so the
 * files have to be in place before that. A fetch then goes from the name to its bundle, loads the
 * bundle if needed and caches the asset. Copies that are tied to a bundle hold it, and with
 * automatic collection on, the bundle is unloaded shortly after its last holder has gone. The
 * tests follow this path through success, failure, pooling, release and preloading.
 */
#include "BundleFolder.h"
#include "assets/AC_Characters.h"
#include "assets/AC_ConfigBytes.h"
#include "assets/AC_ConfigJsons.h"
#include "assets/AC_UI.h"
#include "battle/view/CharacterAnimation.h"
#include "engine/bundle/BundleFormat.h"
#include "engine/core/Reset.h"
#include "engine/io/Preferences.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/tasks/Waits.h"
#include "player/GameSettingManager.h"
#include "protocol/app/Language.h"

namespace game {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;
using State = AssetBundleWrapper::State;

/// The container "UI" over a catalog of the test's own.
class ContainerTest : public BundleFolder {
 protected:
  // The usual setup in one call: the catalog, a bundle for what it lists, and the manifest. The
  // map names, for a bundle, the bundles it depends on. Tests that want a file absent or damaged
  // call the steps one by one.
  void Write(const std::vector<Listed>& items, const std::map<std::string, std::vector<std::string>>& needs = {}) {
    WriteCatalog("UI", items);
    WriteBundlesOf(items);
    WriteManifest(needs);
  }

  // The first call in a test is what makes the container, so an unreadable catalog throws from
  // here.
  static BundleAssetContainer& UI() { return AC_UI::Container(); }
  // Dereferences the result at once, so it suits only names that give a text or are expected to
  // throw.
  static std::string TextOf(std::string_view name) { return UI().GetAsset<TextAsset>(name)->bytes; }
};

TEST_F(ContainerTest, FetchesWhatItsCatalogListsAndTheDefaultOfExactlyThatType) {
  Write({{"Alpha", "ui_a"}, {"Beta", "ui_a"}, {"Spare", "ui_uicommon"}});
  EXPECT_EQ(TextOf("Alpha"), "text of Alpha");
  EXPECT_FALSE(UI().GetAsset<TextAsset>(""));
  EXPECT_TRUE(AC_UI::IsIn_AC_UI("Beta"));
  EXPECT_FALSE(AC_UI::IsIn_AC_UI("beta"));
  // Without a default for the type, an unlisted name is an error.
  EXPECT_THAT([] { TextOf("Gamma"); },
              ThrowsMessage<KeyError>("Gamma not found in UI, and haven't set default asset for TextAsset yet."));

  UI().SetDefaultAsset<TextAsset>("Spare");
  // A type takes its default only once. The message names the one already set, and the fetch below
  // confirms that "Spare" was not replaced.
  EXPECT_THAT([] { UI().SetDefaultAsset<TextAsset>("Beta"); },
              ThrowsMessage<StateError>("Default TextAsset asset is already exist: Spare"));
  EXPECT_EQ(TextOf("Gamma"), "text of Spare");
  EXPECT_EQ(Logged("AssetContainer Gamma not found in UI, use default asset Spare instead!"), 1);
  // The default was set for TextAsset and does not stand in for a Node, so this fetch fails as if
  // there were none.
  EXPECT_THROW(UI().GetAsset<Node>("Gamma", {}, true), KeyError);
  // The fallback is cached under its own name and not under "Gamma". "Beta" was only asked about,
  // which loads nothing.
  EXPECT_THAT(UI().GetAllCachedAssets(), testing::ElementsAre("Alpha", "Spare"));
}

TEST_F(ContainerTest, AwaitedFetchesShareOneLoadAndASynchronousOneMeanwhileFails) {
  Write({{"Alpha", "ui_a"}, {"Beta", "ui_a"}});
  const Task<Ref<TextAsset>> first = UI().GetAssetAsync<TextAsset>("Alpha");
  const Task<Ref<TextAsset>> second = AC_UI::GetAssetAsyncFromUI<TextAsset>("Alpha");
  EXPECT_TRUE(UI().IsBusy());
  // A synchronous fetch cannot wait for frames, so it fails while the bundle is on its way, even
  // though "Beta" is not the asset being awaited.
  EXPECT_THAT([] { TextOf("Beta"); },
              ThrowsMessage<StateError>("UI BundledAssetContainer::CacheAsset when loading bundle -> ui_a"));
  ASSERT_TRUE(RunUntil([&] { return AssetBundleManager::GetAssetBundleState("ui_a") == State::Loaded; }));
  // The asset may already have arrived in the frame in which the bundle did. Only if it has not
  // can the second stage, loading the asset out of the loaded bundle, be observed.
  if (!first.IsDone()) {
    EXPECT_THAT([] { TextOf("Alpha"); },
                ThrowsMessage<StateError>("UI BundledAssetContainer::CacheAsset when loading asset -> Alpha"));
  }
  ASSERT_TRUE(RunUntil([&] { return first.IsDone() && second.IsDone(); }));
  // Both tasks yield the same object, although one fetch went through the container and the other
  // through the catalog class.
  EXPECT_EQ(first.Result(), second.Result());
  EXPECT_FALSE(UI().IsBusy());
  EXPECT_EQ(TextOf("Beta"), "text of Beta");

  // Once the asset is cached, the whole chain of a fetch by item completes within the call.
  WriteCatalog("UI", {{"CsvConfig", "ui_a"}});
  WriteBundlesOf({{"CsvConfig", "ui_a"}});
  // The container keeps the catalog it has read, so the rewritten one counts only after a reset.
  // The registry and the manifest are then set up again before the next fetch.
  RunResets();
  AssetContainerCollector::Install();
  AssetBundleManager::LoadManifest();
  // This synchronous fetch fills the cache, so the awaited one after it has nothing to wait for
  // and is done without a frame being run.
  AC_UI::GetAsset<TextAsset>(AC_UI::Items::CsvConfig);
  const Task<Ref<TextAsset>> cached = AC_UI::GetAssetAsync<TextAsset>(AC_UI::Items::CsvConfig);
  ASSERT_TRUE(cached.IsDone());
  EXPECT_EQ(cached.Result()->bytes, "text of CsvConfig");
}

TEST_F(ContainerTest, AMissingOrDamagedBundleIsAnErrorThatLeavesTheContainerFree) {
  // "Alpha" points to a bundle without a file and "Beta" to a file that is no bundle; both must
  // end in the same kind of error.
  WriteCatalog("UI", {{"Alpha", "ui_gone"}, {"Beta", "ui_broken"}, {"Bare", ""}});
  Files::WriteAllText(BundlePath("ui_broken").string(), "BNDL and then nothing that makes sense");
  WriteManifest({});

  for (const char* name : {"Alpha", "Beta"}) {
    const Task<Ref<TextAsset>> fetch = UI().GetAssetAsync<TextAsset>(name);
    ASSERT_TRUE(RunUntil([&] { return fetch.IsDone(); }, 5s)) << name;
    EXPECT_THROW(fetch.Result(), IoError) << name;
    // The failure has to clear the busy state as well, or the synchronous fetch below would be
    // turned away with a StateError instead of reaching the file.
    EXPECT_FALSE(UI().IsBusy());
    EXPECT_THAT([&] { TextOf(name); }, ThrowsMessage<IoError>(HasSubstr(" cannot be opened")));
  }
  EXPECT_THAT([] { TextOf("Bare"); }, ThrowsMessage<KeyError>("UI GetBundleName:Bare asset bundle not found!"));
  // The message says that the resource path was not found and that the resource configuration may
  // not have been refreshed.
  EXPECT_THAT([] { UI().GetLoadingPath("Nothing"); },
              ThrowsMessage<KeyError>("UI GetLoadingPath::Nothing 资源路径找不到，可能是忘了刷新资源配置"));

  // Once the file is there the next fetch succeeds.
  WriteBundlesOf({{"Alpha", "ui_gone"}});
  // The earlier failure is not remembered: the same container, without a reset, opens the file now
  // that it exists.
  EXPECT_EQ(TextOf("Alpha"), "text of Alpha");
}

TEST_F(ContainerTest, AContainerWhoseCatalogCannotBeReadIsTriedAgain) {
  WriteManifest({});
  // Each step below gets one stage further than the one before: no file, an unreadable file, a
  // bundle without the catalog asset, a catalog with a bad row, a repeated name, and at last a
  // good catalog.
  EXPECT_THAT([] { AC_UI::Container(); }, ThrowsMessage<IoError>(HasSubstr("assetcontainer_ui cannot be opened")));
  Files::WriteAllText(BundlePath("assetcontainer_ui").string(), "damaged");
  EXPECT_THROW(AC_UI::IsIn_AC_UI("Alpha"), IoError);
  WriteBundle("assetcontainer_ui", {Text("Alpha")});
  EXPECT_THAT([] { AC_UI::Container(); },
              ThrowsMessage<IoError>("Assets/Etc/AssetContainer_Auto/UI.asset not found, bundle:assetcontainer_ui!"));

  // The asset is now found at its expected path, but its only row has just two fields, and the
  // content is refused.
  WriteBundle("assetcontainer_ui", {{"UI", "AssetItemConfig", "Assets/Etc/AssetContainer_Auto/UI.asset",
                                     engine::bundle_format::EncodeRows({{"Alpha", "Assets/Alpha"}})}});
  EXPECT_THAT([] { AC_UI::Container(); }, ThrowsMessage<FormatError>(HasSubstr("is damaged")));
  WriteCatalog("UI", {{"Alpha", "ui_a"}, {"Alpha", "ui_a"}});
  // A repeated name is refused even though both rows agree, so a name can never stand for two
  // rows.
  EXPECT_THROW(AC_UI::Container(), KeyError);
  WriteCatalog("UI", {{"Alpha", "ui_a"}});
  // No reset was needed on the way here, so none of the failed attempts left a half-made container
  // behind.
  EXPECT_TRUE(AC_UI::IsIn_AC_UI("Alpha"));
}

// One name in two catalogs is two items, each looked up in its own container, which each catalog makes once.
TEST_F(ContainerTest, EachCatalogFetchesFromItsOwnContainerMadeAtItsFirstUse) {
  WriteCatalog("ConfigBytes", {{"CitySkinHotFix", "config_bytes"}});
  WriteCatalog("ConfigJsons", {{"CitySkinHotFix", "config_jsons"}});
  WriteBundle("config_bytes", {Text("CitySkinHotFix", "from the table files")});
  WriteBundle("config_jsons", {Text("CitySkinHotFix", "from the patch lists")});
  WriteManifest({});

  // Asking whether a name is listed is already a use: it makes the container and reads the
  // catalog, which is why the file can be removed next.
  EXPECT_FALSE(AC_ConfigJsons::IsIn_AC_ConfigJsons(""));
  std::filesystem::remove(BundlePath(AssetContainer::GetConfigBundleName("ConfigJsons")));  // Read once, kept.
  EXPECT_EQ(&AC_ConfigJsons::Container(), &AC_ConfigJsons::Container());
  EXPECT_NE(&AC_ConfigJsons::Container(), &AC_ConfigBytes::Container());
  EXPECT_EQ(AC_ConfigBytes::GetAsset<TextAsset>(AC_ConfigBytes::Items::CitySkinHotFix)->bytes, "from the table files");
  EXPECT_EQ(AC_ConfigJsons::GetAssetFromConfigJsons<TextAsset>("CitySkinHotFix")->bytes, "from the patch lists");
  // Fetching by item and by name ends at the same cached object, not at two equal ones.
  EXPECT_EQ(AC_ConfigJsons::GetAsset<TextAsset>(AC_ConfigJsons::Items::CitySkinHotFix),
            AC_ConfigJsons::GetAssetFromConfigJsons<TextAsset>("CitySkinHotFix"));
}

TEST_F(ContainerTest, TheLastHolderOfABundleUnloadsItAFrameLater) {
  WriteCatalog("UI", {{"Window", "ui_window"}, {"Icon", "ui_window"}, {"Kept", "ui_uicommon"}, {"Board", "ui_board"}});
  WriteBundle("ui_window", {Prefab("Window"), Text("Icon")});
  WriteBundle("ui_uicommon", {Prefab("Kept")});
  WriteBundle("ui_board", {Prefab("Board")});
  WriteManifest({{"ui_board", {"ui_uicommon"}}});
  // Unloading on release happens only with automatic collection switched on, so the test asks for
  // it explicitly.
  UI().SetAutoGC(true).EnableGameObjectPool();
  const auto whiteList = New<BundleAssetContainer::NameSet>();
  // The container is given the set itself, so a name inserted later in the test still takes
  // effect.
  UI().SetGCWhiteList(whiteList);

  // Fetches the template, copies it by hand and ties the copy to its bundle. Destroying the copy
  // is then what gives up the hold.
  const auto open = [](const char* name) {
    const Ref<Node> window = UI().GetAsset<Node>(name, {}, true)->Instantiate();
    UI().SetGameObjectBundleRef(window, UI().GetBundleName(name), name);
    return window;
  };
  Ref<Node> window = open("Window");
  // A plain fetch holds nothing: this reference will not keep the bundle loaded.
  const Ref<TextAsset> icon = UI().GetAsset<TextAsset>("Icon");

  // Closed and opened again within a frame, it keeps its bundle.
  window->Destroy();
  // The new hold is taken before the delayed unload comes round, which then finds the bundle in
  // use.
  window = open("Window");
  // Three frames are more than the delay of one, so an unload that was still pending would have
  // happened by now.
  Frame(3);
  EXPECT_EQ(StateOf("ui_window"), State::Loaded);

  window->Destroy();
  Frame(3);
  EXPECT_EQ(StateOf("ui_window"), State::Unloaded);
  // The cache entry must go with the bundle, or the next open would copy a template that has been
  // destroyed.
  EXPECT_FALSE(UI().HasCached("Window"));
  // A reference to a destroyed asset tests as false, just like one that was never set;
  // WasDestroyed tells the two apart.
  EXPECT_FALSE(icon);
  EXPECT_TRUE(icon.WasDestroyed());
  window = open("Window");
  EXPECT_EQ(StateOf("ui_window"), State::Loaded);

  // A bundle that another loaded one needs stays, and goes with it; a white-listed one never goes.
  Ref<Node> kept = open("Kept"), board = open("Board");
  // Nothing holds ui_uicommon directly any more, but the manifest says that the loaded ui_board
  // needs it.
  kept->Destroy();
  Frame(3);
  EXPECT_EQ(StateOf("ui_uicommon"), State::Loaded);
  // Letting go of ui_board frees both: the bundle itself and, since nothing else needs it, the one
  // it depended on.
  board->Destroy();
  Frame(3);
  EXPECT_EQ(StateOf("ui_uicommon"), State::Unloaded);
  EXPECT_EQ(StateOf("ui_board"), State::Unloaded);

  whiteList->insert("ui_window");
  window->Destroy();
  Frame(3);
  EXPECT_EQ(StateOf("ui_window"), State::Loaded);
  // The bundle is reported with 0 holders and an empty list, so it is the white list that keeps it
  // and not a forgotten hold.
  EXPECT_EQ(UI().ReportDetailInfo(), "ui_window:0:[]\n\n\nIsBusy:False\n");
}

TEST_F(ContainerTest, RowsComeFromThePoolUnderTheirParentAndAreReused) {
  WriteCatalog("UI", {{"Row", "ui_uicommon"}, {"Plain", "ui_uicommon"}});
  WriteBundle("ui_uicommon",
              {Prefab("Row", R"(<SpriteRenderer><Node name="label"/></SpriteRenderer>)"), Prefab("Plain")});
  WriteManifest({});
  // Without a pool a released copy has nowhere to go: the container logs this error and destroys
  // the node.
  ExpectError("AssetContainer:Release Row(Clone) in UI but GameObject pool not found");
  const Ref<Node> loose = UI().GetAsset<Node>("Row");
  UI().ReleaseToGameObjectPool(loose);
  Frame();
  EXPECT_TRUE(loose.WasDestroyed());

  UI().EnableGameObjectPool();
  const Ref<Node> list = Node::Create("list");

  const Ref<Node> first = UI().GetAsset<Node>("Row", list);
  EXPECT_EQ(first->Parent(), list);
  UI().ReleaseToGameObjectPool(first);
  // A released row leaves its parent at once, so the list no longer shows it while it waits in the
  // pool.
  EXPECT_NE(first->Parent(), list);
  // The pool hands the same node back instead of making a second copy.
  EXPECT_EQ(UI().GetAsset<Node>("Row", list), first);
  // With the last argument true the fetch gives the template itself, so two calls agree; without
  // it they would be two separate copies.
  EXPECT_EQ(UI().GetAsset<Node>("Row", list, true), UI().GetAsset<Node>("Row", list, true));

  // A component is taken from a new copy; a template without it gives none.
  const Ref<SpriteRenderer> icon = UI().GetAsset<SpriteRenderer>("Row", list);
  ASSERT_TRUE(icon);
  // "first" is in use again at this point, so the component has to come from another node.
  EXPECT_NE(icon->node, first);
  EXPECT_EQ(icon->node->Parent(), list);
  EXPECT_FALSE(UI().GetAsset<SpriteRenderer>("Plain", list));
  EXPECT_THAT([] { UI().GetAsset<TextAsset>("Plain"); },
              ThrowsMessage<ArgumentError>("fetching TextAsset from a GameObject prefab Plain is not allowed"));
  // Asking for a text where the catalog has a prefab throws when a copy is wanted, but gives
  // nothing when the template is wanted.
  EXPECT_FALSE(UI().GetAsset<TextAsset>("Plain", {}, true));
}

TEST_F(ContainerTest, ACharacterCopyHoldsItsBundleButAComponentFetchDoesNot) {
  // SetupAssetContainers also works on these other containers, so their catalogs must be readable.
  // Only cha_hero gets a bundle, so the setup has to manage with the catalogs alone.
  WriteCatalog("UI", {{"TY026_Xiangqing_normal", "ui_uicommon"}});
  WriteCatalog("Battle", {});
  WriteCatalog("CityBuild", {{"buildBase", "citybuild"}});
  WriteCatalog("Characters", {{"Hero", "cha_hero"}});
  WriteBundle("cha_hero", {Prefab("Hero", "<SpriteRenderer/>")});
  WriteManifest({});
  SetupAssetContainers();
  BundleAssetContainer& characters = AC_Characters::Container();

  const Ref<Node> hero = AC_Characters::GetAssetFromCharacters<Node>("Hero");
  // The test never ties this copy to its bundle itself: after the setup, a character fetched as a
  // Node arrives already holding it.
  ASSERT_TRUE(hero->Get<GameObjectBundleRef>());
  // One holder, listed by its name and address. The address differs from run to run, so only the
  // start is compared.
  EXPECT_THAT(characters.ReportDetailInfo(), testing::StartsWith("cha_hero:1:[Hero(Clone) 0x"));
  // The template must stay free of the hold, since it belongs to the bundle and would otherwise
  // keep it loaded for good.
  EXPECT_FALSE(AC_Characters::GetAssetFromCharacters<Node>("Hero", {}, true)->Get<GameObjectBundleRef>());
  EXPECT_FALSE(AC_Characters::GetAssetFromCharacters<SpriteRenderer>("Hero")->node->Get<GameObjectBundleRef>());
  EXPECT_TRUE(AssetBundleRefChecker::exclusiveCha()->contains("cha_k005_k006"));

  // The copy that the component came from holds nothing, so the bundle goes with the one held copy.
  characters.SetAutoGC(true);
  hero->Destroy();
  Frame(3);
  EXPECT_EQ(StateOf("cha_hero"), State::Unloaded);
}

TEST_F(ContainerTest, ReleasingWhatIsNotHeldOnlyLogs) {
  Write({{"Alpha", "ui_a"}});
  // The two errors mark two levels of lookup: first a bundle that nobody holds, then a bundle that
  // is held, but under another key.
  ExpectError("ReleaseAssetBundle:: bundleName not found! ui_a first");
  ExpectError("ReleaseAssetBundle:: keyInfo not found! ui_a second");
  UI().ReleaseAssetBundle("ui_a", "first");
  UI().RetainAssetBundle("ui_a", "first");
  // Holding twice under one key counts once, so the single release further down is enough to empty
  // the entry.
  UI().RetainAssetBundle("ui_a", "first");
  UI().ReleaseAssetBundle("ui_a", "second");
  UI().ReleaseAssetBundle("ui_a", "first");
  // The entry is gone altogether and not left behind with a count of 0.
  EXPECT_EQ(UI().ReportDetailInfo(), "\nIsBusy:False\n");

  // Killing a bundle that holds none of the container's items does nothing.
  WriteBundle("other", {Text("Else")});
  // Loaded past the container, so the container has no items in it to drop.
  AssetBundleManager::CacheAssetBundle("other");
  EXPECT_THROW(UI().KillBundle("other", true).Result(), KeyError);
  EXPECT_EQ(StateOf("other"), State::Loaded);
  EXPECT_EQ(TextOf("Alpha"), "text of Alpha");
  // Unlike a release, this unloads the bundle without waiting for holders, and the cached asset
  // goes with it.
  UI().KillBundle("ui_a", true).Result();
  EXPECT_FALSE(UI().HasCached("Alpha"));
  EXPECT_EQ(StateOf("ui_a"), State::Unloaded);
}

TEST_F(ContainerTest, PreloadingReportsEachAssetBeforeItAndGoesOnPastAFailure) {
  // "C" is listed, but its bundle is never written, so it fails in the middle of the run with
  // assets still to come after it.
  WriteCatalog("UI", {{"A", "ui_a"}, {"B", "ui_a"}, {"C", "ui_gone"}});
  WriteCatalog("Characters", {{"D", "cha_d"}, {"E", "cha_d"}});
  WriteBundlesOf({{"A", "ui_a"}, {"B", "ui_a"}, {"D", "cha_d"}, {"E", "cha_d"}});
  WriteManifest({});
  ExpectError("preload C failed");

  std::vector<std::pair<float, std::string>> progress;
  // The bundle name is matched without regard to case, and the container's two assets in that
  // bundle are gathered into a single request.
  const auto requests = AssetContainer::CreateRequestsByBundleList({"CHA_D"}, {&AC_Characters::Container()});
  ASSERT_EQ(requests.Count(), 1);
  EXPECT_EQ(requests[0]->ToString(), "PreloadRequest Characters 2");
  const auto configs = PreloadRequestConfig::ParseList(R"([{"ContainerName": "UI", "AssetList": ["A", "C", "B"]}])");
  // The empty entry in the middle must be skipped without disturbing the count or the order.
  const Task<> preload = AssetContainer::PreLoadContainers(
      [&](float fraction, std::string_view name) { progress.emplace_back(fraction, name); },
      {New<PreloadRequest>(configs[0]), nullptr, requests[0]});
  ASSERT_TRUE(RunUntil([&] { return preload.IsDone(); }));
  preload.Result();

  using Step = std::pair<float, std::string>;
  // Five assets make steps of a fifth: "A" is reported at 0/5 and "E" at 4/5. As the report comes
  // before the load, 1 never appears, and the failing "C" still uses up its step.
  EXPECT_THAT(progress,
              testing::ElementsAre(Step{0, "A"}, Step{.2f, "C"}, Step{.4f, "B"}, Step{.6f, "D"}, Step{.8f, "E"}));
  EXPECT_THAT(UI().GetAllCachedAssets(), testing::ElementsAre("A", "B"));

  const Task<> unknown = AssetContainer::PreLoadContainers(
      [](float, std::string_view) {}, {New<PreloadRequest>(PreloadRequestConfig{"Nowhere", {"A"}})});
  // A failed asset is only logged, but a container that does not exist fails the whole preload.
  EXPECT_THROW(unknown.Result(), ArgumentError);
}

TEST_F(ContainerTest, AVoiceIsDrawnOnlyFromTheNamesTheCatalogListsInOrder) {
  // This hero has a voice without a counter and numbered ones, not in every language.
  WriteCatalog("Characters", {{"taishici_Sound", "cha_v"},
                              {"taishici_Sound__4", "cha_v"},
                              {"taishici_Sound1", "cha_v"},
                              {"taishici_Sound1__1", "cha_v"},
                              {"taishici_Sound1__4", "cha_v"},
                              {"taishici_Sound2", "cha_v"},
                              {"taishici_Sound2__1", "cha_v"},
                              {"taishici_Sound2__4", "cha_v"}});
  // No bundle is written for the voices: drawing a name needs the catalog alone.
  WriteManifest({});
  // Sets the language the way the game does, by storing the settings text and loading it again, so
  // the key in the text must be spelled exactly as the reader expects it.
  const auto voicesIn = [](LanguageType language) {
    Preferences::SetString(std::string(GameSettingManager::SettingSaveName),
                           Concat(R"({"Languange":)", std::to_underlying(language), "}"));
    GameSettingManager::GetInstance().LoadLocalSetting();
    std::set<std::string> heard;
    // With two candidates, 200 even draws practically never miss one. Comparing the whole set also
    // shows that no other name is ever drawn.
    for (int i = 0; i < 200; ++i) heard.insert(GameplayNameExtension::GetRandomSoundFromModeName("taishici"));
    return heard;
  };
  // Once the voice without a counter is listed, counting starts at 2.
  EXPECT_THAT(voicesIn(LanguageType::Ch), testing::UnorderedElementsAre("taishici_Sound", "taishici_Sound2"));
  // "taishici_Sound__1" is not listed, so counting starts at 1 here and ends at 2, as there is no
  // third voice.
  EXPECT_THAT(voicesIn(LanguageType::En), testing::UnorderedElementsAre("taishici_Sound1__1", "taishici_Sound2__1"));
  // "taishici_Sound1__4" is listed and yet never heard: the voice without a counter takes its
  // place and counting goes on at 2.
  EXPECT_THAT(voicesIn(LanguageType::Ko), testing::UnorderedElementsAre("taishici_Sound__4", "taishici_Sound2__4"));
}

}  // namespace
}  // namespace game

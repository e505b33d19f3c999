// The asset system over the sample package, as the client starts it.

#include "app/AppSettings.h"
#include "assets/AC_Audio.h"
#include "assets/AC_CityBuild.h"
#include "assets/AC_CommonRes.h"
#include "assets/AC_ConfigBytes.h"
#include "assets/AC_Font.h"
#include "assets/AC_ILAssembly.h"
#include "assets/AC_UI.h"
#include "assets/AssetBundleManager.h"
#include "assets/PatchSource.h"
#include "common/text/Strings.h"
#include "engine/audio/AudioClip.h"
#include "engine/bundle/Bundle.h"
#include "engine/bundle/BundleManifest.h"
#include "engine/bundle/SpriteAtlas.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/Font.h"
#include "hotfix/HotMgr.h"
#include "support/journey/ClientTest.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIWindowLoadConnector.h"
#include "ui/localisation/LanguageHandler.h"

namespace game {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;
using State = AssetBundleWrapper::State;

using SamplePackageTest = test::ClientTest;

TEST_F(SamplePackageTest, EveryContainerReadsItsCatalog) {
  // The same number as the types in the registry, so here each of them really has a container
  // behind it.
  EXPECT_EQ(AssetContainer::GetAllContainers().Count(), 14);
  for (const std::string& type : AssetContainer::GetAllContainerTypes()) {
    // Drops the three characters of "AC_", as the lookup wants the bare name: "AC_UI" is found as
    // "UI".
    const auto container = AssetContainer::GetContainerByName(std::string_view(type).substr(3));
    ASSERT_TRUE(container) << type;
    EXPECT_EQ("AC_" + container->ToString(), type);
  }
  // The registry and the catalog class must lead to one object, or each would have its own cache
  // and its own holders.
  EXPECT_EQ(AssetContainer::GetContainerByName("UI").Get(), &AC_UI::Container());
}

TEST_F(SamplePackageTest, GivesEachKindOfAsset) {
  // A few clips stand for the rest; the table files, in contrast, are gone through completely
  // below.
  for (const auto item : {AC_Audio::Items::login01, AC_Audio::Items::city01, AC_Audio::Items::dianji}) {
    EXPECT_TRUE(AC_Audio::GetAsset<AudioClip>(item)) << AC_Audio::ToStringQuick(item);
  }
  EXPECT_TRUE(AC_CommonRes::GetAsset<Shader>(AC_CommonRes::Items::UISpecialEffect));
  EXPECT_EQ(AC_CommonRes::GetAsset<AppSettings>(AC_CommonRes::Items::AppSettings)->GameId, "1001");
  const auto fonts = AC_Font::GetAsset<FontConfig>(AC_Font::Items::FontConfig, {}, true);
  ASSERT_TRUE(fonts);
  EXPECT_TRUE(fonts->FontCn && fonts->FontEng && fonts->FontKo);
  EXPECT_FALSE(AC_ILAssembly::GetAsset<TextAsset>(AC_ILAssembly::Items::DyncDll_dll)->bytes.empty());
  for (const auto item : AC_ConfigBytes::AllItems()) {
    // Every listed table must really be in the package. A missing one is reported under its own
    // name and the loop goes on.
    EXPECT_TRUE(AC_ConfigBytes::GetAsset<TextAsset>(item)) << AC_ConfigBytes::ToStringQuick(item);
  }
}

TEST_F(SamplePackageTest, ABuildingWithoutATemplateStandsOnTheBase) {
  // Outside the city a building's name names no plot, which it reports.
  ExpectError("format error");
  const Ref<Node> hall = AC_CityBuild::GetAsset<Node>(AC_CityBuild::Items::build1001);
  ASSERT_TRUE(hall);
  // The base comes back already dressed for the building asked for, here with the sprite of
  // build1001.
  EXPECT_EQ(hall->Get<SpriteRenderer>()->sprite->name, "zhujianzhu_1");

  // The awaited way has to dress the base as the synchronous one does. This building carries its
  // sprite on a child node, so the child is what gets checked.
  const Task<Ref<Node>> wall = AC_CityBuild::GetAssetAsync<Node>(AC_CityBuild::Items::build1007);
  ASSERT_TRUE(RunUntil([&] { return wall.IsDone(); }));
  EXPECT_EQ(wall.Result()->Find("back")->Get<SpriteRenderer>()->sprite->name, "chengmen_1_back");

  // This name is not in the catalog at all, so the container falls back to its default node,
  // buildBase, and logs it once.
  const Ref<Node> barracks = AC_CityBuild::GetAssetFromCityBuild<Node>("build1002_102");
  ASSERT_TRUE(barracks);
  EXPECT_TRUE(barracks->Find("scaffold"));
  EXPECT_EQ(Logged("AssetContainer build1002_102 not found in CityBuild, use default asset buildBase instead!"), 1);
  // The default of this container covers nodes only, so an unlisted sprite is still an error.
  EXPECT_THAT([] { AC_CityBuild::GetAssetFromCityBuild<Sprite>("zhujianzhu_7"); },
              ThrowsMessage<KeyError>(HasSubstr("haven't set default asset for Sprite yet")));
}

TEST_F(SamplePackageTest, AnUnlistedInterfaceSpriteGivesTheDefaultAndAnythingElseAnError) {
  // Fetches the default under its own item first, so that the fallback below can be compared by
  // identity and not just for being present.
  const Ref<Sprite> fallback = AC_UI::GetAsset<Sprite>(AC_UI::Items::TY026_Xiangqing_normal);
  ASSERT_TRUE(fallback);
  EXPECT_EQ(AC_UI::GetAssetFromUI<Sprite>("jinangmiaoji"), fallback);
  EXPECT_EQ(Logged("AssetContainer jinangmiaoji not found in UI, use default asset TY026_Xiangqing_normal instead!"),
            1);
  EXPECT_FALSE(AC_UI::GetAssetFromUI<Sprite>(""));
  // Interface nodes have no default: a misspelt window name must fail instead of opening something
  // else.
  EXPECT_THAT([] { AC_UI::GetAssetFromUI<Node>("jinangmiaoji", {}, true); },
              ThrowsMessage<KeyError>("jinangmiaoji not found in UI, and haven't set default asset for Node yet."));
  // Having been served by the default does not make the name a listed one.
  EXPECT_FALSE(AC_UI::IsIn_AC_UI("jinangmiaoji"));
}

TEST_F(SamplePackageTest, AWindowsBundleGoesAFrameAfterItsLastWindow) {
  BundleAssetContainer& ui = AC_UI::Container();
  const std::string bundle = ui.GetBundleName("MsgWindow");
  // The window is copied from its template and tied to the bundle by hand, so destroying it gives
  // up the only hold.
  const auto open = [&] {
    const Ref<Node> window = AC_UI::GetAssetFromUI<Node>("MsgWindow", {}, true)->Instantiate();
    ui.SetGameObjectBundleRef(window, bundle, "MsgWindow");
    return window;
  };
  open()->Destroy();
  Frame(3);
  EXPECT_EQ(AssetBundleManager::GetAssetBundleState(bundle), State::Unloaded);
  EXPECT_FALSE(ui.HasCached("MsgWindow"));
  // The shared interface bundle must outlast the window, whose own bundle goes alone.
  EXPECT_EQ(AssetBundleManager::GetAssetBundleState("ui_uicommon"), State::Loaded);
  // The second round shows that the unload left nothing stale: the window can be loaded, opened
  // and dropped again.
  open()->Destroy();
  Frame(3);
  EXPECT_EQ(AssetBundleManager::GetAssetBundleState(bundle), State::Unloaded);
}

TEST_F(SamplePackageTest, TheLoadConnectorGivesTemplatesByName) {
  UIWindowLoadConnector connector;
  // The canvas is the one already standing in the scene and not a second copy.
  EXPECT_EQ(connector.LoadCanvas("UICanvasRoot"), UICanvasRoot::Instance()->node);
  EXPECT_TRUE(connector.LoadUI("maskLayer"));
  const Task<Ref<Node>> loading = connector.AsyncLoadUI("MsgWindow");
  ASSERT_TRUE(RunUntil([&] { return loading.IsDone(); }));
  // The "(Clone)" suffix shows that the caller gets a copy, which it may change without touching
  // the template.
  EXPECT_EQ(loading.Result()->Name(), "MsgWindow(Clone)");
  EXPECT_THROW(connector.Release(), NotImplementedError);
}

TEST_F(SamplePackageTest, TheFirstBundlesNeedNoOthersAndNoBundleNeedsAForbiddenOne) {
  const auto manifest =
      AssetBundleManager::LoadAssetInAssetBundle<BundleManifest>("AssetBundleManifest", "AssetBundles", true);
  ASSERT_TRUE(manifest);
  // These bundles must open on their own, without any other bundle being loaded for them, so each
  // is checked for an empty list of needs and then really loaded.
  for (const char* first : {"loginscene", "login", "font"}) {
    EXPECT_TRUE(manifest->AllDependencies(first).empty()) << first;
    AssetBundleManager::CacheAssetBundle(first);
    EXPECT_EQ(AssetBundleManager::GetAssetBundleState(first), State::Loaded) << first;
  }
  EXPECT_TRUE(AssetBundleManager::LoadAssetInAssetBundle<SpriteAtlas>(
      "Assets/StaticAssets/Login/LoginAtlas.spriteAtlas", "login", false));
  for (const auto& [bundle, needs] : manifest->dependencies) {
    // Bundle names are kept in lower case throughout, since a name in mixed case would not match
    // its lower-case form in a lookup.
    EXPECT_EQ(bundle, ToLower(bundle));
    for (const std::string& need : needs) {
      // Goes over every dependency in the manifest, so one asset that pulls in a forbidden bundle
      // is enough to fail, and the message names the pair.
      EXPECT_TRUE(AssetBundleRefChecker::AssetBundleRefCheck(bundle, need)) << bundle << " -> " << need;
    }
  }
}

TEST_F(SamplePackageTest, ThePackagesOwnPatchComesFromItsContainer) {
  // The source has to be in place before the start, which gets the patch through it.
  PatchSource::Install();
  // The callback must not run when the patch comes from the package; if it does, the test fails
  // there.
  HotMgr::Start([] { FAIL(); });
  EXPECT_TRUE(HotMgr::IsStarted());
  // Being started is not enough: a method that the patch brings along must be known by name.
  EXPECT_TRUE(HotMgr::Appdomain().Has("hot.HotUtils", "GetSkillDes"));
}

}  // namespace
}  // namespace game

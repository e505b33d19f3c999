/*
 * Checks the item catalogs as plain lists, before any bundle comes into play: each value must give
 * its name, and each name must lead back to its value. One helper runs the same checks over every
 * catalog, driven by a table of sizes and names pinned to fixed values. The other tests cover what
 * callers build on top of that: stepping from an item to its neighbour, the errors for unknown
 * names and values, and the registry through which containers are found by name.
 */
#include "assets/AC_Audio.h"
#include "assets/AC_Battle.h"
#include "assets/AC_BattleStandFiles.h"
#include "assets/AC_Characters.h"
#include "assets/AC_CityBuild.h"
#include "assets/AC_CommonRes.h"
#include "assets/AC_ConfigBytes.h"
#include "assets/AC_ConfigJsons.h"
#include "assets/AC_Font.h"
#include "assets/AC_ILAssembly.h"
#include "assets/AC_Scenes.h"
#include "assets/AC_SdkConfigRes.h"
#include "assets/AC_UI.h"
#include "assets/AC_WorldMap.h"
#include "support/EngineTest.h"

namespace game {
namespace {

using testing::ThrowsMessage;

// Takes a plain int so that a test can step past an item or loop over values. The view is copied
// into a std::string because the results are joined with + and compared with map entries.
template <class Items>
std::string NameOf(std::string_view (*toString)(Items), int value) {
  return std::string(toString(static_cast<Items>(value)));
}

// Each catalog: its size, and a name that its callers rely on at a fixed value.
template <class Items>
void ExpectCatalog(std::span<const char* const> names, std::string_view (*toString)(Items),
                   Items (*parse)(std::string_view), int size, std::map<int, std::string> fixed) {
  // Fatal, because the loop below indexes names up to size and would read past the end of a
  // shorter list.
  ASSERT_EQ(std::ssize(names), size);
  for (int value = 0; value < size; ++value) {
    // The way there and back also proves the names distinct: if two values shared a name, parsing
    // it could return only one of them and the other would fail here. The assertion leaves just
    // this helper, so a shifted catalog reports its first bad value and the next catalogs are
    // still checked.
    ASSERT_EQ(static_cast<int>(parse(toString(static_cast<Items>(value)))), value) << names[value];
  }
  // The loop above would still pass if every item had moved by one place, so these pairs pin the
  // absolute values.
  for (const auto& [value, name] : fixed) EXPECT_EQ(NameOf(toString, value), name);
  // Valid values run from 0 to size - 1. For Font, with its single item, both 1 and -1 must throw.
  EXPECT_THROW(toString(static_cast<Items>(size)), IndexError);
  EXPECT_THROW(toString(static_cast<Items>(-1)), IndexError);
}

TEST(CatalogTest, EveryCatalogHasItsNamesAtTheirValues) {
// Pasting Name yields the class and its parser, so Audio becomes AC_Audio::ParseToAudioItemQuick.
// The rest is variadic because the preprocessor splits the braced list at its commas and would
// otherwise see too many arguments.
#define EXPECT_CATALOG(Name, ...) \
  ExpectCatalog(AC_##Name::EnumNames(), &AC_##Name::ToStringQuick, &AC_##Name::ParseTo##Name##ItemQuick, __VA_ARGS__)
  EXPECT_CATALOG(Audio, 318,
                 {{0, "battle01"}, {2, "battleWin"}, {3, "city01"}, {4, "login01"}, {317, "zhugong_shengji"}});
  // An effect is followed by its settings asset, except "jianfang", which has none.
  EXPECT_CATALOG(Battle, 150,
                 {{71, "jiafang_jiagongji_Config"},
                  {72, "jianfang"},
                  {73, "jianren"},
                  {137, "Formation"},
                  {146, "VisualConfigHigh"}});
  EXPECT_CATALOG(BattleStandFiles, 13, {{0, "BakedMaps"}, {12, "yuanxing"}});
  // The name at 1547 is the one at 1548 without its last letter, so a parser has to compare whole
  // names and not stop at a common prefix.
  EXPECT_CATALOG(Characters, 1694, {{0, "attack_chui_01"}, {1547, "zhonghui_Soun"}, {1548, "zhonghui_Sound"}});
  EXPECT_CATALOG(CityBuild, 151,
                 {{3, "build1001"},
                  {29, "buildBase"},
                  {38, "UpGradeEffect"},
                  {39, "UpGradeEffect_small"},
                  {57, "chengmen_1_front_"},
                  {137, "路灯序列0000"},
                  {149, "路灯序列0012"},
                  {150, "tree"}});
  EXPECT_CATALOG(CommonRes, 50, {{0, "AppSettings"}, {28, "BloomShader"}, {48, "UISpecialEffect"}});
  EXPECT_CATALOG(ConfigBytes, 212, {{15, "BufferConifg"}, {70, "GlobalConfig"}, {211, "ConfigBytes_ugly"}});
  EXPECT_CATALOG(ConfigJsons, 17, {{11, "MsgId"}});
  EXPECT_CATALOG(Font, 1, {{0, "FontConfig"}});
  EXPECT_CATALOG(ILAssembly, 3, {{0, "DyncDll_dll"}});
  EXPECT_CATALOG(Scenes, 26, {{2, "buzhenBG4"}, {12, "GameStart"}, {16, "Login"}, {17, "MyCity"}, {22, "WorldMap"}});
  EXPECT_CATALOG(SdkConfigRes, 2, {{0, "KoreanAdjustConfig"}});
  EXPECT_CATALOG(WorldMap, 750, {{0, "EnemyData"}});
  // "TimeBG" at 369 and "Timebg" at 960 differ only in case and are two items, which is why
  // parsing must not fold case.
  EXPECT_CATALOG(UI, 4406,
                 {{369, "TimeBG"},
                  {417, "RankActivitView"},
                  {483, "CsvConfig"},
                  {960, "Timebg"},
                  {1034, "MyCityUIInterface"},
                  {701, "jinangmiaoji__1"},
                  {704, "jinangmiaoji__4"},
                  {1005, "NoticeBoardWindow"},
                  {1611, "TestWindow"},
                  {2912, "TB_not_Fond"},
                  {3381, "TY026_Xiangqing_normal"},
                  {3549, "TY098__Biankuang01"},
                  {4196, "maskLayer"},
                  {4216, "UICanvasRoot"},
                  {4272, "WikiAltas"},
                  {4337, "HotCitySkinWindow"},
                  {4405, "ZeroPackWindow"}});
#undef EXPECT_CATALOG
}

TEST(CatalogTest, CallersMayCountOnTheNeighboursOfAnItem) {
  const auto ui = [](int value) { return NameOf(&AC_UI::ToStringQuick, value); };
  EXPECT_EQ(ui(static_cast<int>(AC_UI::Items::TY268_Flag01) + 1), "TY268_Flag02");
  // The neighbour follows the order of the list and not a shared prefix: the item after a TY199
  // one is a TY200 one.
  EXPECT_EQ(ui(static_cast<int>(AC_UI::Items::TY199_Difangzhanling) + 1), "TY200_Wofangzhanling");
  // The values 3096, 3097 and 3098 are joined so that one comparison covers the run; 3095, just
  // before it, is checked on its own below.
  EXPECT_EQ(ui(3094 + 2) + ui(3094 + 3) + ui(3094 + 4), "TB0342_IconQiang04TB0343_Icongong03TB0344_Qibing01");
  EXPECT_EQ(ui(3095), "TB0341_IconDao05");
}

TEST(CatalogTest, ATextThatNamesNoItemIsAnError) {
  // The catalog has "battleWin", so a difference in the first letter alone is enough to fail. The
  // message carries the parser's name and the text as given.
  EXPECT_THAT([] { AC_Audio::ParseToAudioItemQuick("BattleWin"); },
              ThrowsMessage<Error>("ParseToAudioItemQuick::BattleWin not found"));
  EXPECT_THAT([] { AC_UI::ParseToUIItemQuick("timebg"); },
              ThrowsMessage<Error>("ParseToUIItemQuick::timebg not found"));
  EXPECT_THAT([] { AC_Scenes::ParseToScenesItemQuick(""); },
              ThrowsMessage<Error>("ParseToScenesItemQuick:: not found"));
  // Its language variants are listed, the base name is not.
  EXPECT_THROW(AC_UI::ParseToUIItemQuick("jinangmiaoji"), Error);
  // TryParse reports an unknown name through an empty result, for callers to whom a miss is no
  // error.
  EXPECT_FALSE(AC_Scenes::TryParse("worldmap"));
  EXPECT_EQ(AC_Scenes::TryParse("WorldMap"), AC_Scenes::Items::WorldMap);
  EXPECT_EQ(AC_ConfigBytes::AllItems().back(), AC_ConfigBytes::Items::ConfigBytes_ugly);
}

TEST(CatalogTest, AnAwaitedFetchOfAnItemOutOfRangeFailsInItsTask) {
  // 4406 is the size of the catalog, hence the first value past the last item, 4405.
  const Task<Ref<TextAsset>> fetch = AC_UI::GetAssetAsync<TextAsset>(static_cast<AC_UI::Items>(4406));
  // The call itself must not throw. The error is kept in a task that is already complete, with no
  // frame run, and comes out only when the result is asked for.
  ASSERT_TRUE(fetch.IsDone());
  EXPECT_THROW(fetch.Result(), IndexError);
}

TEST(CatalogTest, TheRegistryNamesTheCatalogsWithoutMakingTheirContainers) {
  AssetContainerCollector::Install();
  // The comparison includes the order, so moving a registration in the collector shows up here.
  EXPECT_EQ(AssetContainer::GetAllContainerTypes(),
            (List<std::string>{"AC_Battle", "AC_CityBuild", "AC_WorldMap", "AC_Characters", "AC_BattleStandFiles",
                               "AC_Scenes", "AC_UI", "AC_Audio", "AC_CommonRes", "AC_ILAssembly", "AC_Font",
                               "AC_ConfigBytes", "AC_ConfigJsons", "AC_SdkConfigRes"}));
  // Names are matched exactly, without the "AC_" prefix, and an unknown one gives nothing instead
  // of throwing.
  for (const char* name : {"ui", "Ui", "", "Nowhere"}) EXPECT_FALSE(AssetContainer::GetContainerByName(name)) << name;
}

}  // namespace
}  // namespace game

// The configuration store as the client reads it: from the container "ConfigBytes" and the interface's assets.

#include <regex>

#include "assets/AC_Characters.h"
#include "assets/AC_ConfigBytes.h"
#include "battle/layout/StandPositions.h"
#include "battle/logic/GameplayFactory.h"
#include "config/RowAssets.h"
#include "config/army/Armies.h"
#include "config/battle/Battle.h"
#include "config/heroes/Heroes.h"
#include "config/heroes/Skills.h"
#include "config/items/Items.h"
#include "config/store/RowTexts.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "config/worldmap/Map.h"
#include "engine/render/Sprite.h"
#include "support/journey/ClientTest.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

using TablesInThePackageTest = test::ClientTest;

TEST_F(TablesInThePackageTest, ReadsEveryFileOfTheContainerInItsOrder) {
  TableLoader::UnLoad();
  std::vector<std::string> lines;
  const auto former = Log::SetHandler([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
  TableLoader::Config();
  Log::SetHandler(former);

  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(std::ranges::count(lines[0], '('), 212);
  EXPECT_TRUE(lines[0].starts_with("TableLoader Activity("));
  EXPECT_TRUE(lines[0].ends_with(",ConfigBytes_ugly(0)"));
  EXPECT_EQ(&TableLoader::Config(), &TableLoader::Config());
}

TEST_F(TablesInThePackageTest, TheCurrenciesHaveAWorthAndAColouredName) {
  for (int id = 10; id <= 16; ++id) {
    const auto item = ToItemDefine(id);
    ASSERT_TRUE(item) << id;
    EXPECT_GT(item->Cost, 0) << id;
    EXPECT_THAT(ItemNameWithColor(item), testing::MatchesRegex("<color=#[0-9a-f]{6}>[A-Z][a-z]+</color>")) << id;
  }
  EXPECT_EQ(ItemNameWithColor(ToItemDefine(10)), "<color=#e8b64a>Gold</color>");
  EXPECT_EQ(ToSoldierTypeStr(2) + "," + ToSoldierTypeStr(3), "Spearmen,Archers");
}

TEST_F(TablesInThePackageTest, TextsAndIconsOfTheInterfaceComeFromItsCatalog) {
  EXPECT_EQ(GetCsvById("confirm"), "Confirm");
  EXPECT_EQ(GetCsvById("cancel"), "Cancel");
  EXPECT_EQ(GetCsvById("gone"), "id = gone的消息找不到!");
  EXPECT_EQ(ToHeroLeixingIcon(2)->name, "TY023_YuanchengIcon");
  EXPECT_EQ(ToHeroLeixingIcon(1)->name, "TY023_JinzhanIcon");
}

// "for 1 seconds": one of anything is never counted in the plural, in any text of the pack; nor is a count written
// as "wish(es)" or "recruit(s)", for a count the text is given.
TEST_F(TablesInThePackageTest, NoTextCountsOneInThePlural) {
  const std::regex pluralOne(R"((^|[^0-9.,])1 (seconds|minutes|hours|days|times|fights|troops|points|items)\b)");
  const std::regex eitherForm(R"([A-Za-z]\((s|es)\))");
  std::vector<std::string> found;
  for (const auto& [id, info] : LanguageManager::Languages()) {
    const std::string text = ToLanguage(id);
    if (std::regex_search(text, pluralOne) || std::regex_search(text, eitherForm))
      found.push_back(std::to_string(id) + ": " + text);
  }
  EXPECT_THAT(found, testing::IsEmpty());
}

TEST_F(TablesInThePackageTest, EveryBattleSceneIsASceneOfTheCatalog) {
  for (const auto row : TableLoader::Config().BattleScenes()) {
    EXPECT_TRUE(AC_Scenes::TryParse(row->SceneName)) << row->BattleType << " " << row->SceneName;
  }
}

// The map's search table is grouped into its tabs by rank, so its ranks run 1 to N over the whole table, once each.
TEST_F(TablesInThePackageTest, TheMapSearchRanksRunOneToNOnce) {
  std::vector<int> ranks;
  for (const auto row : TableLoader::Config().MapSearch()) ranks.push_back(row->Rank);
  std::ranges::sort(ranks);
  for (size_t i = 0; i < ranks.size(); ++i) EXPECT_EQ(ranks[i], static_cast<int>(i) + 1);
}

// A figure beyond its layout's slots stands on the last slot with others, and a layout switch warns about it.
TEST_F(TablesInThePackageTest, EverySoldiersLayoutsHoldTheHeroAndEachFigure) {
  for (const auto row : TableLoader::Config().Soldier()) {
    if (row->FormationUnits == 0) continue;  // the estimates' levies never take the field
    for (const std::string& name : {row->StandFormation, row->SkillFormation}) {
      EXPECT_GE(StandPositionDAO::GetStandPositionDao(name, 0)->Count(), row->FormationUnits + 1)
          << row->Id << " " << name;
    }
  }
}

// Any hero of the table may come to a lord (shards, writs, the console's "autoteam"): each stands on the unit editor's
// stage and in battle as a figure of its own, rates each kind of soldier, and grows by stars. (Its actions in battle:
// the battle's tuning tests.)
TEST_F(TablesInThePackageTest, EveryHeroHasAFigureARatingForEachSoldierAndItsStars) {
  int heroes = 0;
  for (const auto hero : TableLoader::Config().Hero()) {
    ++heroes;
    SCOPED_TRACE(hero->Id);
    EXPECT_TRUE(AC_Characters::Container().IsInContainer(hero->Model)) << hero->Model;
    EXPECT_TRUE(AC_Characters::Container().IsInContainer(GameplayFactory::GetLowModelName(hero->Model)));
    for (const std::string& rating : {hero->Dao, hero->Qiang, hero->Gong, hero->Qibing, hero->Qixie}) {
      EXPECT_THAT(rating, testing::MatchesRegex("[SABC]"));
    }
    EXPECT_TRUE(ToSkillConfig(hero->Skill));
    EXPECT_TRUE(hero->Kind >= 1 && hero->Kind <= 3) << hero->Kind;
    EXPECT_GT(hero->MaxLv, 0);
    for (int star = 0; star <= hero->MaxStar; ++star) {
      EXPECT_TRUE(std::ranges::any_of(TableLoader::Config().HeroUp(),
                                      [&](const auto& row) { return row->Id == hero->Id && row->Star == star; }))
          << "star " << star;
    }
  }
  EXPECT_GE(heroes, 15);
}

TEST_F(TablesInThePackageTest, ABattleTypeWithoutASceneIsAnErrorThatNamesIt) {
  EXPECT_THAT([] { ToBattleSceneItem(42); }, ThrowsMessage<KeyError>(HasSubstr("42")));
  EXPECT_EQ(Logged("在BattleScenesDefine字典里找不到Key:42"), 1);
}

}  // namespace
}  // namespace game

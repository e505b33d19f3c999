/*
 * Follows the tables from the provider's bytes to parsed rows: the first access loads and keeps
 * them, while a failed load logs a hint and is tried again at the next access. Indexes are built
 * separately by the bake, so they can lag behind reloaded tables.
 */
#include "ConfigFixture.h"
#include "config/events/Activities.h"
#include "config/heroes/Heroes.h"
#include "protocol/wire/WireFormat.h"

namespace game {
namespace {

using TableLoaderTest = ConfigFixture;

TEST_F(TableLoaderTest, ParsesOnceAndListsEveryFile) {
  // Field 1 holds a row of 6 bytes (1, 100, 50); the trailing 0x10 0x07 is a field the table does
  // not know and must skip. The log counts all 10 bytes.
  File("HeroExp").bytes = {0x0A, 0x06, 0x08, 0x01, 0x10, 0x64, 0x18, 0x32, /* another field */ 0x10, 0x07};
  // These bytes are no valid message, so the load passes only because a file without a table is
  // listed but not parsed.
  files.push_back({"WarTowerHotFix", {0xFF, 0xFF}});

  const auto& levels = TableLoader::Config().HeroExp();
  ASSERT_EQ(levels.Count(), 1);
  EXPECT_EQ(levels[0]->BaseExp, 100);
  EXPECT_TRUE(TableLoader::Config().Hero().empty());
  EXPECT_EQ(&TableLoader::Config().HeroExp(), &levels);
  EXPECT_EQ(loads, 1);

  ASSERT_EQ(infos.size(), 1u);
  EXPECT_TRUE(infos[0].starts_with("TableLoader Activity(0),Additive(0),"));
  EXPECT_TRUE(infos[0].contains(",HeroExp(10),"));
  EXPECT_TRUE(infos[0].ends_with(",WarTowerHotFix(2)"));
}

TEST_F(TableLoaderTest, AFailedLoadLogsItsHintAndIsTriedAgain) {
  File("Hero").name = "hero";
  EXPECT_THROW(TableLoader::Config(), KeyError);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(errors[0].contains("数据文件找不到"));

  // The row claims 6 bytes but one follows, so the name is found and the parse fails.
  File("hero") = {"Hero", {0x0A, 0x06, 0x08}};
  EXPECT_THROW(ToHeroDefine(1), proto::InvalidProtocolBufferException);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_TRUE(errors[1].contains("数据文件和包装类不匹配"));

  SetRows<HeroDefine>({{.Id = 1}});
  EXPECT_TRUE(ToHeroDefine(1));
  EXPECT_EQ(loads, 3);
}

// The container's error for an item it cannot give is of the missing-key kind too, but no table is missing.
TEST_F(TableLoaderTest, AFileTheContainerCannotGiveIsAFaultOfTheFilesNotAMissingTable) {
  TableLoader::SetBytesDicFunc([]() -> TableFiles {
    throw KeyError("Hero not found in ConfigBytes, and haven't set default asset for TextAsset yet.");
  });
  EXPECT_THROW(TableLoader::Config(), KeyError);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(errors[0].contains("数据文件和包装类不匹配"));
}

TEST_F(TableLoaderTest, ReadsTheGlobalSettingsFirst) {
  // Parsing these broken bytes first would raise another error; the KeyError shows that
  // GlobalConfig comes before.
  File("Activity").bytes = {0x0A};
  File("GlobalConfig").name = "Lost";
  EXPECT_THROW(TableLoader::Config(), KeyError);
}

TEST_F(TableLoaderTest, NeedsAProvider) {
  TableLoader::SetBytesDicFunc(nullptr);
  EXPECT_THROW(TableLoader::Config(), StateError);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], "configNameList 尚未初始化");
  EXPECT_TRUE(errors[1].contains("数据文件和包装类不匹配"));
}

TEST_F(TableLoaderTest, GlobalConfigIsTheFirstRow) {
  SetRows<GlobalConfigDefine>({{.ChatUnlock = 1}, {.ChatUnlock = 2}});
  EXPECT_EQ(TableLoader::GlobalConfig().ChatUnlock, 1);

  File("GlobalConfig").bytes.clear();
  // Without this the rows already parsed would be kept and the cleared bytes not read.
  TableLoader::UnLoad();
  EXPECT_THROW(TableLoader::GlobalConfig(), IndexError);
}

TEST_F(TableLoaderTest, IndexesKeepTheOldRowsAfterAReloadUntilTheNextBake) {
  SetRows<HeroDefine>({{.Id = 1, .NameId = 10}});
  const auto before = ToHeroDefine(1);
  SetRows<HeroDefine>({{.Id = 1, .NameId = 20}});
  TableLoader::Load();

  EXPECT_EQ(ToHeroDefine(1), before);
  Bake();
  EXPECT_EQ(ToHeroDefine(1)->NameId, 20);
  EXPECT_EQ(before->NameId, 10);
}

TEST_F(TableLoaderTest, AListOfOneEmptyTextIsNotAnEmptyList) {
  // An empty text in a list still writes its tag and a zero length, so the count of 1 survives.
  SetRows<ActivityDefine>({{.Id = 1, .OrUnlock = {""}}, {.Id = 2}});
  EXPECT_EQ(ToActivityDefine(1)->OrUnlock.Count(), 1);
  EXPECT_EQ(ToActivityDefine(2)->OrUnlock.Count(), 0);
}

}  // namespace
}  // namespace game

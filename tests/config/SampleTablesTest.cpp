/*
 * Compiles the sample content, writes it to a temporary folder, then loads and bakes the tables
 * from there through the provider that TableLoader calls for its bytes, so compiler, files and
 * loader are checked as one chain.
 */
#include "ConfigFixture.h"
#include "common/text/ParseExcelStringTool.h"
#include "config/items/Items.h"
#include "support/Environment.h"
#include "tools/tablec/ContentCompiler.h"

namespace game {
namespace {

using SampleTablesTest = ConfigFixture;

TEST_F(SampleTablesTest, LoadFromAFolderAndBakeWithoutComplaint) {
  const tools::CompiledContent content = tools::CompileContent(test::SourceDir() / "content");
  ASSERT_EQ(content.errors, Lines{});
  const test::TempDir folder;
  tools::WriteContent(content, folder.Path());

  TableLoader::SetBytesDicFunc([&] { return ReadTableFolder(folder.Path() / "tables"); });
  Bake();
  EXPECT_EQ(errors, Lines{});
  // The load logs a single line with a "Name(size)" entry for each file, so counting the opening
  // brackets counts the files.
  EXPECT_EQ(std::ranges::count(infos.at(0), '('), 212);
  EXPECT_GT(AdvanceMonthCardDailyGold(), LowMonthCardDailyGold());

  const GlobalConfigDefine& settings = TableLoader::GlobalConfig();
  EXPECT_GE(settings.RankCachePageNum, 1);
  EXPECT_FALSE(ParseExcelStringTool::GetIntVec2(settings.ResLuckRollCost, ',', ':')->empty());
  EXPECT_FALSE(ParseExcelStringTool::GetIntVec2(settings.BossNumBuy, ',', ':')->empty());
  for (int id = 10; id <= 16; ++id) EXPECT_TRUE(ToItemQuatityDefine(ToItemDefine(id)->Grade)) << id;
}

}  // namespace
}  // namespace game

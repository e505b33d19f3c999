#include "ConfigFixture.h"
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
  EXPECT_EQ(std::ranges::count(infos.at(0), '('), 212);
  EXPECT_GT(AdvanceMonthCardDailyGold(), LowMonthCardDailyGold());
}

}  // namespace
}  // namespace game

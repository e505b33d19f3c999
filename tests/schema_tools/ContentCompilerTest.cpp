/*
 * Feeds small CSV and JSON sources to the content compiler and checks the exact protobuf bytes,
 * the error texts and the files written. Sources lie in feature folders under one temporary root,
 * which each compilation reads. The first three tests pass the small schema below; the last passes
 * none and reads the output back with the client's parsers.
 */
#include "tools/tablec/ContentCompiler.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "config/app/Global.h"
#include "protocol/app/Language.h"
#include "protocol/wire/ConfDefine.h"

namespace tools {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using Files = std::map<std::string, std::string>;

constexpr std::string_view kSchema = R"(syntax = "proto3"; package tables;
  message Point { int32 X = 1; }
  message ThingDefine {
    option key = "Id,Level";
    int32 Id = 1; int32 Level = 2; string Name = 3; float Cost = 4;
    repeated int32 Uses = 5; repeated string Tags = 6; Point At = 7;
  }
  message SettingsDefine { option single_row = true; int32 A = 1; int32 B = 2; })";

class ContentCompilerTest : public testing::Test {
 protected:
  ~ContentCompilerTest() override { fs::remove_all(root_); }

  void Put(const Files& files) {
    // Several cases of one test share the root, so a source left behind would be compiled into the
    // next case.
    fs::remove_all(root_);
    for (const auto& [path, text] : files) WriteIfChanged(root_ / path, text);
  }

  CompiledContent Compile(const Files& files) {
    Put(files);
    return CompileContent(root_, Schema({ParseSchemaFile("config/T.proto", kSchema)}));
  }

  // The process id keeps test programs running side by side out of each other's folder.
  const fs::path root_ = fs::temp_directory_path() / ("content-test-" + std::to_string(getpid()));
};

TEST_F(ContentCompilerTest, EncodesEachKindOfCell) {
  // A tag is the field number times 8 plus the wire type: Cost gives 4 * 8 + 5 = 0x25. Fields
  // follow their numbers, not the columns; a zero or empty cell writes nothing, but zeros and
  // empty strings inside a list stay. Literals are split where a following letter would extend the
  // hex escape, and the s suffix keeps embedded zero bytes.
  const std::pair<std::string, std::string> cases[] = {
      {"Name, Id\n\"a,\"\"b\" , 7\r\n",
       "\x08\x07\x1A\x04"
       "a,\"b"},
      {"Id,Cost,Tags\n0,1.5,", "\x25\0\0\xC0\x3F"s},
      {"Uses\n1 | 0", "\x2A\x02\x01\0"s},
      {"Tags\n[\"\"]", "\x32\0"s},
      {"Tags\na|b",
       "\x32\x01"
       "a\x32\x01"
       "b"},
      {"At\n{\"X\":2}", "\x3A\x02\x08\x02"},
  };
  for (const auto& [csv, row] : cases) {
    const CompiledContent compiled = Compile({{"a/tables/Thing.csv", csv}});
    EXPECT_EQ(compiled.errors, std::vector<std::string>{});
    // Rows are field 1 of the table, hence 0x0A and a length, which fits one byte only below 128.
    EXPECT_EQ(compiled.tables.at("Thing").bytes, "\x0A"s + static_cast<char>(row.size()) + row) << csv;
  }
}

TEST_F(ContentCompilerTest, JoinsTheRowsAndColumnsOfSeveralFeatures) {
  // Both Thing rows have Id 2 but differ in Level, 0 and 1, so their keys differ. The two Settings
  // layouts merge into one row, and B may repeat because both files say 4.
  const CompiledContent compiled = Compile({{"b/tables/Thing.json", R"([{"Id": 2, "Level": 1}])"},
                                            {"a/tables/Thing.csv", "Id\n# comment\n\n2"},
                                            {"a/tables/Settings.csv", "B\n4"},
                                            {"b/tables/Settings.csv", "column,value\nA,3\nB,4"}});
  EXPECT_EQ(compiled.tables.at("Thing").bytes, "\x0A\x02\x08\x02\x0A\x04\x08\x02\x10\x01");
  EXPECT_EQ(compiled.tables.at("Settings").bytes, "\x0A\x04\x08\x03\x10\x04");
}

TEST_F(ContentCompilerTest, ReportsMistakesWithFileAndLine) {
  const std::pair<Files, std::string> cases[] = {
      {{{"a/tables/Thing.csv", "Id,Nmae"}}, "Thing.csv:1: ThingDefine has no column 'Nmae'"},
      {{{"a/tables/Thing.csv", "Name,Id\n\"a\nb\",1\nc,1.5"}}, "Thing.csv:4: '1.5' in column Id is not of type int32"},
      {{{"a/tables/Thing.csv", "Id\n3000000000"}}, "Thing.csv:2: '3000000000'"},
      {{{"a/tables/Thing.csv", "Name\na,b"}}, "Thing.csv:2: 2 cells under a header of 1"},
      {{{"a/tables/Thing.csv", "Name\n\"a"}}, "Thing.csv:2: a quote is not closed"},
      {{{"a/tables/Thing.csv", "Id\n1"}, {"b/tables/Thing.json", "[\n{},\n{\"Id\": 1, \"Level\": 0}]"}},
       "Thing.json:3: the same Id and Level as in"},
      {{{"a/tables/Thing.json", "[{},\n{\"Id\" 1}]"}}, "Thing.json:2: "},
      {{{"a/tables/Things.csv", "Id"}}, "there is no table Things"},
      {{{"a/tables/Settings.csv", "A\n1\n2"}}, "Settings.csv:3: A has another value in"},
      {{{"a/texts/t.csv", "id,en\n1,Yes"}, {"b/texts/u.csv", "id,en\n1,No"}}, "u.csv:2: text 1 is \"Yes\" in"},
      {{{"a/texts/t.csv", "id,en\n1,Yes, sir"}}, "t.csv:2: more cells than languages"},
  };
  for (const auto& [files, error] : cases) {
    const std::vector<std::string> errors = Compile(files).errors;
    ASSERT_EQ(errors.size(), 1u) << error;
    EXPECT_TRUE(errors[0].contains(error)) << errors[0];
  }
}

TEST_F(ContentCompilerTest, WritesFilesThatTheClientReads) {
  Put({{"a/texts/t.csv", "id,en\n5,One\\nTwo"},
       {"b/texts/t.csv", "id,en,ko\n5,One\\nTwo,Hana"},
       {"b/tables/GlobalConfig.csv", "column,value\nCreateGang,10:500"}});
  const CompiledContent compiled = CompileContent(root_);
  WriteContent(compiled, root_ / "out");
  // Only one table has a source here, so tables without any get a file too.
  EXPECT_EQ(FindSources(root_ / "out/tables", ".bytes").size(), 212u);

  const std::string settings = ReadSource(root_ / "out/tables/GlobalConfig.bytes");
  EXPECT_EQ(
      tables::ConfDefine<tables::GlobalConfigDefine>::Parser.ParseFrom(engine::AsBytes(settings))->Rows[0]->CreateGang,
      "10:500");
  const auto language = proto::LanguageTable::Parser.ParseFrom(engine::AsBytes(compiled.language));
  // The source spells the break as a backslash and an n; the compiled text holds a real line
  // break.
  EXPECT_EQ(language->Infos[0]->Content[0].ToStringUtf8(), "One\nTwo");
  EXPECT_EQ(language->Infos[0]->Content[4].ToStringUtf8(), "Hana");
}

}  // namespace
}  // namespace tools

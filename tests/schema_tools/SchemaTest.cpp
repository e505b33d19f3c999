/*
 * Checks the schema compiler's error messages, the id list's rules and one detail of the generated
 * C++. Compile builds a schema of two files from a test's text, and FailureOf turns a thrown
 * SourceError into its message, so that a table of cases can compare plain strings.
 */
#include <gtest/gtest.h>

#include "tools/schemac/CppWriter.h"

namespace tools {
namespace {

Schema Compile(const std::string& body) {
  const std::string head = "syntax = \"proto3\"; package proto;\n";
  return Schema({ParseSchemaFile("protocol/A.proto", head + body),
                 ParseSchemaFile("protocol/B.proto", head + "message Other {}")});
}

std::string FailureOf(auto action) {
  try {
    // Only SourceError is caught; another exception escapes and fails the test.
    action();
  } catch (const SourceError& error) {
    return error.what();
  }
  return "no failure";
}

TEST(Schema, ReportsMistakesWithFileAndLine) {
  const std::pair<std::string, std::string> cases[] = {
      {"message M {\n int32 A = 1\n}", "protocol/A.proto:4: expected ';' but found '}'"},
      {"message M { int32 A = 1;", "protocol/A.proto:2: expected a type but found the end of the file"},
      {"/*\n*/ message M { double A = 1; }", "protocol/A.proto:3: unknown type double"},
      {"message M { int32 A = 1;\n int32 B = 1; }", "protocol/A.proto:3: number 1 is taken by A"},
      {"message M { int32 A = 1; int32 A = 2; }", "protocol/A.proto:2: field A occurs twice"},
      {"message M { int32 A = 0; }", "protocol/A.proto:2: field numbers run from 1 to 2047"},
      {"message M { Other A = 1; }", "protocol/A.proto:2: Other needs import \"protocol/B.proto\""},
      {"message M { option key = \"Id\"; }", "protocol/A.proto:2: key Id is not a field"},
      {"import \"protocol/C.proto\";", "protocol/A.proto:2: there is no schema file protocol/C.proto"},
      {"enum Other { A = 0; }", "protocol/B.proto:2: Other is already defined at protocol/A.proto:2"},
      {"import \"protocol/B.proto\"; message M { Other Other = 1; }", "no failure"},
  };
  for (const auto& [body, failure] : cases) EXPECT_EQ(FailureOf([&] { Compile(body); }), failure);
}

TEST(Schema, ReportsMistakesInTheIdList) {
  // Even with an empty body the schema holds Other, from the second file, for the ids to refer to.
  const Schema schema = Compile("");
  const std::pair<std::string, std::string> cases[] = {
      {"# ids\n1 A -\n1 B hotfix", "ids:3: id 1 is already used in line 2"},
      {"1 A Other\n2 B Other", "ids:2: class Other is already used in line 1"},
      {"1 A Missing", "ids:1: unknown message Missing"},
      {"40000 A -", "ids:1: expected an id from 0 to 32767, a name, and a class, '-' or 'hotfix'"},
  };
  for (const auto& [text, failure] : cases)
    EXPECT_EQ(FailureOf([&] { ParseMessageIds("ids", text, schema); }), failure);
}

TEST(Schema, RenamesAFieldThatIsAKeyword) {
  const GeneratedFiles files = GenerateCpp(Compile("message M { int32 friend = 1; }"), {});
  // A friend member would not compile in C++, so the name gets an underscore.
  EXPECT_TRUE(files.at("protocol/A.h").contains("int32_t friend_{};"));
}

}  // namespace
}  // namespace tools

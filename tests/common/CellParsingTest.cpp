/*
 * Feeds short table cells to the parsing functions and pins down how strict each one is. Some
 * raise on a bad piece, some log and stop, and others read it as zero or drop it. The readers also
 * differ on what counts as blank, so swapping one for another can change the result of the same
 * cell.
 */
#include "common/text/ParseExcelStringTool.h"
#include "support/EngineTest.h"

namespace game {
namespace {

using namespace ParseExcelStringTool;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::IsEmpty;
using CellParsing = test::EngineTest;

TEST_F(CellParsing, ItemPairsKeepRepeatsAndRaiseOnAnyBadPiece) {
  // A space before an id is accepted and a third field is ignored.
  EXPECT_THAT(ParseItemStrToListParas("1:5, 2:0.5:9,1:5"),
              ElementsAre(FieldsAre(1, 5, ""), FieldsAre(2, 0.5, ""), FieldsAre(1, 5, "")));
  EXPECT_THAT(ParseItemStrToListParas(" \r"), IsEmpty());
  // A trailing comma leaves an empty piece, which raises, as does a fractional id. A lone tab
  // raises too, unlike the blank cell above.
  for (const char* cell : {"1:5,", "1", "1:x", "1.5:1", "\t"}) {
    EXPECT_THROW(ParseItemStrToListParas(cell), FormatError) << cell;
  }
}

TEST_F(CellParsing, AttributesSkipUnknownIdsAndStopAtABadPiece) {
  SetAttributeNameLookup([](int id) { return id == 999 ? std::nullopt : std::optional<std::string>("Attack"); });
  for (const char* line : {"key:999", "no row", "解析以下的字符串出错:", "999:1,1:2,oops,2:3", "'oops'"})
    ExpectError(line);
  // Id 999 is skipped and parsing goes on, but "oops" ends it: the valid 2:3 behind it is missing
  // from the result.
  EXPECT_THAT(ParseAttrStrToListParas("999:1,1:2,oops,2:3"), ElementsAre(FieldsAre(1, 2, "Attack")));
}

TEST_F(CellParsing, AttributeMapTakesTheLastValueAndNamesItsSourceOnFailure) {
  enum class Stat { Attack = 1 };
  // The repeated key 1 keeps its first place and takes the later 0.75. Key 7 has no enumerator and
  // is kept all the same.
  EXPECT_THAT(ParseAttrToNewDic<Stat>("1:0.5,7:2,1:0.75", "").Values(), ElementsAre(0.75, 2));
  EXPECT_THAT([] { ParseAttrToNewDic<Stat>("1:x", "Archer"); },
              testing::ThrowsMessage<Error>(testing::StartsWith("Archer 1:x ")));
}

TEST_F(CellParsing, LenientPairsReadNonNumbersAsZero) {
  EXPECT_THAT(*ToVec2("a:7:9", ':'), FieldsAre(0, 7));
  EXPECT_FALSE(ToVec2("3", ':'));
  // "x" becomes 0 and its pair stays, while "-1:5", " :4" and the lone "5" are dropped.
  EXPECT_THAT(*GetIntVec2("1:2,-1:5,x:3, :4,5", ',', ':'), ElementsAre(FieldsAre(1, 2), FieldsAre(0, 3)));
  EXPECT_THAT(*GetStringVec2("a#b#z;c;", ';', '#'),
              ElementsAre(FieldsAre("a", "b"), FieldsAre("c", ""), FieldsAre("", "")));
}

TEST_F(CellParsing, EachListReaderHasItsOwnBlank) {
  // No result and an empty list are different answers: the empty cell gives the first, a single
  // space the second.
  EXPECT_FALSE(GetIntVec2("", ',', ':'));
  EXPECT_THAT(*GetIntVec2(" ", ',', ':'), IsEmpty());
  EXPECT_FALSE(ToIntList("\t", ','));
  EXPECT_FALSE(ToStringList(" \n", ':'));
  EXPECT_THAT(*ToStringList("a::", ':'), ElementsAre("a", "", ""));
  EXPECT_THAT(*ToIntList("3, -4", ','), ElementsAre(3, -4));
  EXPECT_THROW(ToIntList("3,", ','), FormatError);
}

}  // namespace
}  // namespace game

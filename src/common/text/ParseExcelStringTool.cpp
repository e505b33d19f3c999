/*
 * Splits table cells at their separators and reads the pieces strictly, with ParseInt and
 * ParseFloat throwing, or leniently, with a non-number turned into 0. The Paras readers share
 * PairTexts and ReadPair, and GetIntVec2 filters what GetStringVec2 splits. Attribute names come
 * from one shared lookup, which must be set before ParseAttrStrToListParas can name anything.
 */
#include "common/text/ParseExcelStringTool.h"

#include "common/Prelude.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "common/value/CommonUtils.h"

namespace game::ParseExcelStringTool {

namespace {

Resettable<AttributeNameLookup> attributeName;

List<std::string> PairTexts(std::string_view cell) {
  return CommonUtils::IsNullOrAllSpace(cell) ? List<std::string>() : Split(cell, ',');
}

// "1001:5" gives key 1001 and value 5; parts after the second are ignored. The key is read first,
// so an empty piece, as after a trailing comma, fails as a bad number.
Paras ReadPair(std::string_view text) {
  const auto parts = Split(text, ':');
  const int key = ParseInt(parts[0]);
  if (parts.size() < 2) throw FormatError(Concat("'", text, "' has no ':' and value."));
  return {key, ParseFloat(parts[1]), {}};
}

// A number too large for an int also reads as 0.
IntPair ReadLenient(std::string_view x, std::string_view y) {
  return {TryParseInt(x).value_or(0), TryParseInt(y).value_or(0)};
}

}  // namespace

void SetAttributeNameLookup(AttributeNameLookup lookup) { *attributeName = std::move(lookup); }

List<Paras> ParseItemStrToListParas(std::string_view strData) {
  List<Paras> pairs;
  for (const std::string& text : PairTexts(strData)) pairs.push_back(ReadPair(text));
  return pairs;
}

List<Paras> ParseAttrStrToListParas(std::string_view strData) {
  List<Paras> pairs;
  // The try surrounds the whole loop, so pairs read before a malformed piece are still returned:
  // "1:2,x,3:4" can give only the first.
  try {
    for (const std::string& text : PairTexts(strData)) {
      const Paras pair = ReadPair(text);
      // Calling an empty std::function throws, so it is tested first; with no lookup set, every
      // attribute is skipped as unknown.
      if (const auto name = *attributeName ? (*attributeName)(pair.key) : std::nullopt) {
        pairs.push_back({pair.key, pair.val, *name});
      } else {
        Log::Error(Concat("key:", pair.key));
        Log::Error("The attribute table has no row with this id.");
      }
    }
  } catch (const Error& error) {
    Log::Error("解析以下的字符串出错:");
    Log::Error(strData);
    Log::Error(error.what());
  }
  return pairs;
}

List<Paras> ParseAttrPairs(std::string_view strData, std::string_view debugInfo) {
  try {
    return ParseItemStrToListParas(strData);
  } catch (const Error& error) {
    throw FormatError(Concat(debugInfo, " ", strData, " ", error.what()));
  }
}

Ptr<IntPair> ToVec2(std::string_view str, char char1) {
  if (IsWhiteSpace(str)) return nullptr;
  const auto parts = Split(str, char1);
  if (parts.size() < 2) return nullptr;
  return New<IntPair>(ReadLenient(parts[0], parts[1]));
}

Ptr<List<IntPair>> GetIntVec2(std::string_view str, char char1, char char2) {
  const auto texts = GetStringVec2(str, char1, char2);
  if (!texts) return nullptr;
  auto pairs = New<List<IntPair>>();
  for (const auto& [x, y] : *texts) {
    if (IsWhiteSpace(x) || IsWhiteSpace(y)) continue;
    // The sign is tested after the lenient read, so "abc" becomes 0 and is kept while "-1" is
    // dropped. The second number may be negative.
    if (const IntPair pair = ReadLenient(x, y); pair.x >= 0) pairs->push_back(pair);
  }
  return pairs;
}

// With ';' and ':', "a:1;b" gives (a, 1) and (b, empty). A cell of spaces is not none here, unlike
// in ToVec2.
Ptr<List<StringPair>> GetStringVec2(std::string_view str, char char1, char char2) {
  if (str.empty()) return nullptr;
  auto pairs = New<List<StringPair>>();
  for (const std::string& piece : Split(str, char1)) {
    const auto parts = Split(piece, char2);
    pairs->push_back({parts[0], parts.size() > 1 ? parts[1] : ""});
  }
  return pairs;
}

Ptr<List<int>> ToIntList(std::string_view str, char splitChar) {
  if (IsWhiteSpace(str)) return nullptr;
  auto numbers = New<List<int>>();
  // ParseInt trims blanks, so "1, 2" split at ',' reads as 1 and 2.
  for (const std::string& piece : Split(str, splitChar)) numbers->push_back(ParseInt(piece));
  return numbers;
}

Ptr<List<std::string>> ToStringList(std::string_view str, char splitChar) {
  if (IsWhiteSpace(str)) return nullptr;
  // Empty pieces stay as empty strings: "a,,b" gives three.
  return New<List<std::string>>(Split(str, splitChar));
}

}  // namespace game::ParseExcelStringTool

#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "common/Prelude.h"
#include "common/containers/OrderedMap.h"

namespace game {

// Two values of a table cell, such as an item id and a count. (`Vec2` is the engine's float vector.)
template <class T1, class T2>
struct Pair {
  T1 x{};
  T2 y{};
};
using IntPair = Pair<int, int>;
using StringPair = Pair<std::string, std::string>;

// Reads the small lists that table cells hold as text. Pieces are never trimmed or dropped by the split, and each
// reader has its own idea of a blank cell and of a bad number: tables rely on the differences.
// A result that can be none is a checked pointer.
namespace ParseExcelStringTool {

struct Paras {
  int key = 0;
  float val = 0;
  std::string strKey;
};

// "1001:5,1002:10". A cell of spaces is an empty list; a malformed piece throws.
List<Paras> ParseItemStrToListParas(std::string_view strData);

// The same, with each attribute's display name in `strKey`. Never throws: an unknown attribute is logged and skipped,
// a malformed piece is logged and ends the list.
List<Paras> ParseAttrStrToListParas(std::string_view strData);

// Gives the display name of an attribute, or nothing when the attribute table has no such row.
// The layer that owns tables and texts installs it at start-up.
using AttributeNameLookup = std::function<std::optional<std::string>(int id)>;
void SetAttributeNameLookup(AttributeNameLookup lookup);

// Like `ParseItemStrToListParas`, but the error it throws starts with `debugInfo` and the cell.
List<Paras> ParseAttrPairs(std::string_view strData, std::string_view debugInfo);

// The last occurrence of a key wins.
template <class T>
  requires std::is_enum_v<T>
OrderedMap<T, float> ParseAttrToNewDic(std::string_view strData, std::string_view debugInfo) {
  OrderedMap<T, float> values;
  for (const Paras& pair : ParseAttrPairs(strData, debugInfo)) values.Set(static_cast<T>(pair.key), pair.val);
  return values;
}

// None for a blank cell or one without the separator. A part that is no number reads as 0.
Ptr<IntPair> ToVec2(std::string_view str, char char1);
// None for an empty cell. Skips pairs with a blank part or a negative first number; any other non-number reads as 0.
Ptr<List<IntPair>> GetIntVec2(std::string_view str, char char1, char char2);
// None for an empty cell. Every piece gives a pair.
Ptr<List<StringPair>> GetStringVec2(std::string_view str, char char1, char char2);
// None for a blank cell. Throws on an empty piece or a non-number.
Ptr<List<int>> ToIntList(std::string_view str, char splitChar);
// None for a blank cell.
Ptr<List<std::string>> ToStringList(std::string_view str, char splitChar);

}  // namespace ParseExcelStringTool
}  // namespace game

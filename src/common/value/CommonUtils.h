#pragma once

#include <algorithm>
#include <functional>
#include <span>
#include <string>

#include "common/Prelude.h"
#include "common/containers/OrderedMap.h"
#include "common/value/Enums.h"

namespace game::CommonUtils {

inline constexpr float ToleranceFloat = 0.001f;

// Empties the slot and then calls what it held, so the action may fill the slot again.
void SafeInvokeOneshot(Action& slot);

bool IsNullOrEmpty(std::string_view text);
// Spaces and carriage returns only: a tab or a line feed is not blank here.
bool IsNullOrAllSpace(std::string_view text);

bool IsNearZero(float f, float tolerance = ToleranceFloat);
bool IsNear(float f1, float f2, float tolerance = ToleranceFloat);
// The nearest multiple of `step`; halves go to the even multiple.
float RoundStep(float t, float step);

// MD5 as 32 lower-case hexadecimal digits. The file form gives the empty text when there is no such file.
std::string ComputeHash(const std::string& filePath);
std::string ComputeHash(std::span<const uint8_t> bytes);
// Decodes UTF-8.
std::string ToText(std::span<const uint8_t> bytes);

void Loop(const std::function<void()>& action, int count);

// 0 for the first element and 1 for the last.
template <class Collection>
float PercentByIndex(const Collection& collection, int index) {
  return static_cast<float>(index) / static_cast<float>(std::ssize(collection) - 1);
}

// Calls `action(value)` or `action(value, position, count)` for each value, ascending.
template <class T, class Visit>
void LoopEnum(Visit action) {
  const List<T> values = EnumValues<T>();
  for (int i = 0; i < values.Count(); ++i) {
    if constexpr (std::is_invocable_v<Visit&, T, int, int>) {
      action(values[i], i, values.Count());
    } else {
      action(values[i]);
    }
  }
}

template <class T, class Y>
OrderedMap<T, Y> InitEnumDictionary() {
  OrderedMap<T, Y> map;
  for (T value : EnumValues<T>()) map.Add(value, Y());
  return map;
}

// Every item whose key occurs more than once, grouped by key in order of first occurrence.
template <class T, class Key = std::identity>
List<T> GetDuplicatedItems(const List<T>& list, Key key = {}) {
  OrderedMap<std::remove_cvref_t<std::invoke_result_t<Key&, const T&>>, List<T>> groups;
  for (const T& item : list) groups[std::invoke(key, item)].push_back(item);
  List<T> duplicated;
  for (const auto& group : groups) {
    if (group.second.size() > 1) duplicated.Append(group.second);
  }
  return duplicated;
}

// Without `keepOrder` the last item comes first.
template <class T>
List<T> TakeLast(const List<T>& list, int count, bool keepOrder = true) {
  List<T> last(list.end() - std::clamp(count, 0, list.Count()), list.end());
  if (!keepOrder) std::ranges::reverse(last);
  return last;
}

}  // namespace game::CommonUtils

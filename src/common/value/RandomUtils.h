#pragma once

#include <string>

#include "common/Prelude.h"

// The shared random generator of the main thread. It is seeded from the clock, so a run on a virtual clock repeats.
// Not fit for secrets.
namespace game::RandomUtils {

// From `min` up to but not including `max`; `min` when they are equal. Throws when `min` is above `max`.
int RandomInt(int min, int max);
// Like `RandomInt`, but with reversed bounds it counts down from `from`.
int Range(int from, int to);
// Both ends included.
float Range(float from, float to);
// `percent` is a fraction: 0 never hits, above 1 always does.
bool RandomHit(float percent = 0.5f);
// Capital letters.
std::string RandomStr(int size);

// A default value for an empty list.
template <class T>
T RandomItem(const List<T>& list) {
  return list.empty() ? T{} : list[RandomInt(0, list.Count())];
}

// Up to `count` items, each position at most once, in the order drawn.
template <class T>
List<T> RandomItems(List<T> list, int count) {
  List<T> drawn;
  while (drawn.Count() < count && !list.empty()) {
    const int index = RandomInt(0, list.Count());
    drawn.push_back(std::move(list[index]));
    list.RemoveAt(index);
  }
  return drawn;
}

}  // namespace game::RandomUtils

/*
 * Exercises the project's containers where callers are most likely to be surprised: changes during
 * a loop or callback, failing callbacks, repeated entries and empty input. Most tests run a short
 * script of calls and compare the final order or a running count, so one number often covers
 * several rules. Bell is the shared listener, adding up the amounts it is rung with.
 */
#include <numeric>
#include <random>

#include "common/containers/AutoRemovableList.h"
#include "common/containers/ListTraversal.h"
#include "common/containers/ListenersFacecade.h"
#include "common/containers/NullableAction.h"
#include "common/containers/OrderedMap.h"
#include "common/containers/QueueValue.h"
#include "common/containers/ResizableList.h"
#include "common/containers/Sort.h"
#include "common/debug/DebugUtils.h"
#include "support/EngineTest.h"

namespace game {
namespace {

using testing::ElementsAre;
using Containers = test::EngineTest;

TEST_F(Containers, MapKeepsOrderAndAddressesThroughChurn) {
  OrderedMap<int, std::string> map{{9, "a"}, {1, "b"}, {5, "c"}};
  // Taken before the hundred insertions and removals, to show that a value stays at its address
  // while other entries come and go.
  const std::string* kept = &map.at(5);
  map.erase(9);
  for (int key = 100; key < 200; ++key) {
    map[key] = "passing";
    map.erase(key);
  }
  // An erased key that is added again goes to the end, whereas Set on an existing key leaves it in
  // its place.
  map.Add(9, "d");
  map.Set(1, "e");
  EXPECT_EQ(DebugUtils::ToDebuggingStr(map), "[1:e, 5:c, 9:d]");
  EXPECT_EQ(&map.at(5), kept);

  auto copy = map;
  copy.erase(1);
  EXPECT_EQ(map.find(1)->second, "e");
  EXPECT_THROW(map.Add(1, ""), KeyError);
  EXPECT_THROW(copy.at(1), KeyError);
  // Find accepts a missing key; the error comes when its result is dereferenced.
  EXPECT_THROW(copy.Find(1)->size(), NoneError);
}

TEST_F(Containers, MapLoopSurvivesErasingAndRefusesAdding) {
  OrderedMap<int, int> map{{1, 0}, {2, 0}, {3, 0}, {4, 0}};
  List<int> visited;
  for (const auto [key, value] : map) {
    visited.push_back(key);
    map.erase(key);
    // Removes an entry the loop has not reached yet, so 2 is never visited. Later rounds erase it
    // again without harm.
    map.erase(2);
  }
  EXPECT_THAT(visited, ElementsAre(1, 3, 4));

  // The loop above emptied the map, so it needs an entry for the next loop to run at all.
  map[1] = 0;
  EXPECT_THROW(for (const auto& entry : map) map[entry.first + 1] = 0, StateError);
}

TEST_F(Containers, SortIsStableAndLosesNothingToABadComparator) {
  List<std::string> words{"ccc", "b", "aa", "a", "bb"};
  SortByDescending(words, [](const std::string& word) { return word.size(); });
  // Equal lengths keep their earlier order: "aa" before "bb", and "b" before "a".
  EXPECT_THAT(words, ElementsAre("ccc", "aa", "bb", "b", "a"));
  EXPECT_THROW(StableSort(words, [](auto&, auto&) -> int { throw Error("no"); }), Error);
  EXPECT_THAT(words, ElementsAre("ccc", "aa", "bb", "b", "a"));

  List<int> numbers(301);
  std::iota(numbers.begin(), numbers.end(), 0);
  const List<int> sorted = numbers;
  std::mt19937 coin;
  // The comparator contradicts itself, so the order is arbitrary but repeatable, since the
  // generator has its default seed. Sorting properly afterwards gives back 0 to 300, which shows
  // that no item was lost or doubled.
  StableSort(numbers, [&](int, int) { return coin() % 2 == 0; });
  EXPECT_NE(numbers, sorted);
  StableSort(numbers, [](int a, int b) { return a - b; });
  EXPECT_EQ(numbers, sorted);

  // A room kept from sort to sort, as a list sorted in every frame keeps one, holds nothing over from the last.
  SortRoom room;
  List<std::pair<int, char>> pairs{{3, 'c'}, {1, 'a'}, {2, 'b'}, {1, 'd'}, {0, 'e'}, {3, 'f'}};
  const auto letters = [&] {
    std::string shown;
    for (const auto& pair : pairs) shown += pair.second;
    return shown;
  };
  SortBy(pairs, [](const auto& pair) { return pair.first; }, room);
  EXPECT_EQ(letters(), "eadbcf");
  // Leaves e, a and d for a room that last served six pairs. With its key raised to 9, e must move
  // behind a and d, and none of the dropped letters may return.
  pairs.resize(3);
  pairs[0].first = 9;
  SortBy(pairs, [](const auto& pair) { return pair.first; }, room);
  EXPECT_EQ(letters(), "ade");
}

struct IBell : IListener {
  virtual void Ring(int times) = 0;
};
struct Bell : Object, IBell {
  void Ring(int times) override { rung += times; }
  int rung = 0;
};

TEST_F(Containers, ActionCountsRepeatsAndPassesFailuresOn) {
  Bell bell;
  NullableAction<int> action;
  action += {&bell, &Bell::Ring};
  action += {&bell, &Bell::Ring};
  action.Invoke(1);
  action -= {&bell, &Bell::Ring};
  action.Invoke(10);
  // Set replaces the whole list, so the bell is added anew behind the failing callback. The
  // exception ends the call before the bell is reached.
  action.Set([] { throw Error("no"); });
  action.Add(&bell, &Bell::Ring);
  EXPECT_THROW(action.Invoke(100), Error);
  action.Set(nullptr);
  action.Invoke(100);
  // Two rings of 1 and one of 10. Neither call with 100 reaches the bell.
  EXPECT_EQ(bell.rung, 12);
}

TEST_F(Containers, ListenersAreUniqueWeakAndFixedDuringAVisit) {
  ListenersFacecade<IBell> listeners;
  Bell bell;
  auto doomed = std::make_unique<Bell>();
  listeners.AddListener(doomed.get());
  listeners.AddListener(&bell);
  listeners.AddListener(&bell);
  // The listener is destroyed without being removed. The visit has to pass over it, and it no
  // longer counts afterwards.
  doomed.reset();
  listeners.ForEach([](IBell& listener) { listener.Ring(1); });
  EXPECT_EQ(bell.rung, 1);
  EXPECT_EQ(listeners.GetCount(), 1);

  // The removal itself takes effect before the visit throws, which is why the next removal finds
  // no listener and logs that.
  EXPECT_THROW(listeners.ForEach([&](IBell& listener) { listeners.RomoveListener(&listener); }), StateError);
  listeners.RomoveListener(&bell);
  EXPECT_EQ(Logged("there is already a listener"), 1);
  EXPECT_EQ(Logged("there is not a listener"), 1);
}

TEST_F(Containers, QueueReportsOnlyRealChanges) {
  QueueValue<int> queue;
  int changes = 0;
  queue.OnChanged.Add(kNoOwner, [&] { ++changes; });
  EXPECT_EQ(queue.Dequeue(), 0);
  for (int item : {7, 8, 9}) queue.Enqueue(item);
  EXPECT_FALSE(queue.Remove(1));
  EXPECT_TRUE(queue.Remove(7));
  EXPECT_EQ(queue.Dequeue(), 8);
  // Three additions, one successful removal and one successful dequeue. The dequeue on the empty
  // queue gives 0 and, like the failed removal, reports nothing.
  EXPECT_EQ(changes, 5);
}

TEST_F(Containers, ItemsExpireAndCallbacksMayChangeTheList) {
  AutoRemovableList<int> list;
  std::string calls;
  list.AddItem(1, 1, {kNoOwner, [&] { calls += "by hand;"; }});
  list.AddItem(2, 1, {kNoOwner, [&] {
                        calls += "first;";
                        // Clears the list from inside an expiry callback, while item 3 is due in
                        // the same update. Item 3's callback must then stay silent, and the newly
                        // added 9 must survive that update.
                        list.ClearItem();
                        list.AddItem(9, 1);
                      }});
  list.AddItem(3, 1, {kNoOwner, [&] { calls += "cleared;"; }});
  // Removing an item by hand does not run its callback.
  list.Remove(1);
  list.Update(0.5f);
  EXPECT_THAT(list, ElementsAre(2, 3));
  list.Update(0.5f);
  EXPECT_EQ(calls, "first;");
  EXPECT_THAT(list, ElementsAre(9));
}

TEST_F(Containers, ResizingBringsItemsBackToTheirPlaces) {
  int made = 0;
  List<int> parked;
  ResizableList<int> list({kNoOwner, [&] { return made++; }}, {kNoOwner, [&](int item) { parked.push_back(item); }});
  // Shrinking from 5 to 2 parks items from the end: 4, 3, 2. Growing to 6 takes the last parked
  // first, so 2, 3 and 4 regain their indexes and just 5 is newly made.
  for (int count : {5, 2, 6}) list.Resize(count);
  EXPECT_THAT(parked, ElementsAre(4, 3, 2));
  EXPECT_THAT(list, ElementsAre(0, 1, 2, 3, 4, 5));
  EXPECT_THROW(list.Resize(-1), IndexError);
  EXPECT_TRUE(StackPool<Ptr<Bell>>().Get());
}

TEST_F(Containers, TraversalWrapsOverTheSharedList) {
  const auto list = New<List<int>>();
  ListTraversal<int> cursor(list);
  // An empty list gives the default value and leaves the cursor at the start, so 4 comes first
  // once the list is filled.
  EXPECT_EQ(cursor.Next(), 0);
  *list = {4, 5};
  for (int expected : {4, 5, 4}) EXPECT_EQ(cursor.Next(), expected);
  // The cursor wraps as it advances and now points at index 1. With one item left that index is
  // out of range, and Next throws instead of starting over.
  list->pop_back();
  EXPECT_THROW(cursor.Next(), IndexError);
}

}  // namespace
}  // namespace game

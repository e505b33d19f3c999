#pragma once

// What the walk's runners share (RequestWalk.cpp, GeneratedWalk.cpp): the registry that the features' macros fill,
// the readings of the goods of both sides, and the requests by name. The features' files need only RequestWalk.h.

#include <map>
#include <string>
#include <vector>

#include "protocol/wire/MessageType.h"
#include "walk/RequestWalk.h"

namespace test::walk {

template <class T>
struct Registered {
  std::string feature;
  std::vector<T> (*list)();
};

template <class T>
std::vector<Registered<T>>& Registry() {
  static std::vector<Registered<T>> registry;
  return registry;
}

// "item 10: -500, soldiers 1001: +10", or "nothing".
std::string Describe(const Goods& goods);
// What changed from one reading to the next, changes alone.
Goods Change(const Goods& before, const Goods& after);
Goods WithoutZeros(Goods goods);
// Without the soldiers and heroes, which only the stand-in's reading has.
Goods ItemsOnly(Goods goods);

// A request's class, by its name.
struct RequestType {
  int16_t id = 0;
  const proto::MessageType* type = nullptr;
};
std::map<std::string, RequestType, std::less<>> RequestTypes();

// The goods of both sides at one moment.
struct Reading {
  Goods server, client;
};

// A walk that compares readings.
class Compared : public Walk {
 protected:
  Reading Read() {
    Frame(3);
    return {OnTheServer(), AsTheClientHolds()};
  }
  // That the goods changed from `before` by `expected` on both sides (the client holds the items of it).
  void ExpectChange(const Reading& before, const Goods& expected, std::string_view when) {
    const Reading after = Read();
    EXPECT_EQ(Describe(Change(before.server, after.server)), Describe(expected))
        << when << ": the stand-in's goods changed otherwise";
    EXPECT_EQ(Describe(Change(before.client, after.client)), Describe(ItemsOnly(expected)))
        << when << ": the client holds another change";
  }
};

}  // namespace test::walk

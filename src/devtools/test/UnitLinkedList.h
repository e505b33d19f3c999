#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace game {

class UnitLinkedList;

/// A node of `UnitLinkedList`. Ids come from one counter; the first unit made gets 1.
class Unit : public std::enable_shared_from_this<Unit> {
 public:
  Unit();

  bool isSame(const Unit& other) const;

  int64_t id = 0;
  /// The list owns each unit through the link on its left.
  std::shared_ptr<Unit> right;
  std::weak_ptr<Unit> left;
  UnitLinkedList* list = nullptr;
};

/// A doubly linked list of units that removes one in constant time by moving the last unit into its place, so the
/// order is not kept.
class UnitLinkedList {
 public:
  ~UnitLinkedList();

  void AddUnit(const std::shared_ptr<Unit>& unit);
  void reMoveUnit(const std::shared_ptr<Unit>& unit);
  /// From `start` to the right; a walk past 10,000 units is taken for a loop and ends with an error.
  void forEachList(const std::function<void(const std::shared_ptr<Unit>&)>& visitor) const;
  /// Logs each id, then the whole chain as "<-[left]{id}[right]->" segments, -1 for no neighbour.
  void listVisioable() const;
  /// Logs the ids of the first and the last unit.
  void mesShow() const;

  std::shared_ptr<Unit> start;
  std::shared_ptr<Unit> end;
};

}  // namespace game

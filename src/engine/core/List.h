/*
 * Adds checked, signed indexes and search helpers to std::vector. Indexing, front, back, pop_back,
 * Insert and RemoveAt pass through Checked, which throws IndexError, while iterators and the other
 * inherited members behave as in any vector. The searches build on IndexWhere, which walks from
 * the front and gives the first match.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Error.h"

namespace engine {

/// A vector whose bad index throws `IndexError`. As with any vector, walk a copy when the walk may change it.
template <class T>
class List : public std::vector<T> {
  using Base = std::vector<T>;

 public:
  using Base::Base;
  List() = default;
  // Left implicit so that a plain vector converts; a temporary is moved in, not copied.
  List(Base items) : Base(std::move(items)) {}

  int Count() const { return static_cast<int>(this->size()); }
  // One comparison covers both ends: as unsigned, -1 becomes the largest 64-bit value and fails
  // too.
  bool HasIndex(int64_t index) const { return static_cast<uint64_t>(index) < this->size(); }

  Base::reference operator[](int64_t index) { return Base::operator[](Checked(index)); }
  Base::const_reference operator[](int64_t index) const { return Base::operator[](Checked(index)); }
  Base::reference front() { return (*this)[0]; }
  Base::const_reference front() const { return (*this)[0]; }
  // On an empty list this asks for index -1, so it throws where a vector's back would be
  // undefined.
  Base::reference back() { return (*this)[Count() - 1]; }
  Base::const_reference back() const { return (*this)[Count() - 1]; }
  void pop_back() { RemoveAt(Count() - 1); }

  void Insert(int64_t index, T item) {
    // The end is a valid place to insert but not a valid index: with 3 items, 0 to 3 are accepted,
    // -1 and 4 throw.
    if (index != Count()) Checked(index);
    this->insert(this->begin() + index, std::move(item));
  }
  void RemoveAt(int64_t index) { this->erase(this->begin() + Checked(index)); }
  void Append(const Base& items) { this->insert(this->end(), items.begin(), items.end()); }

  /// -1 when absent.
  int IndexOf(const T& item) const {
    return IndexWhere([&](const T& other) { return other == item; });
  }
  template <class Predicate>
  int IndexWhere(Predicate matches) const {
    for (int i = 0; i < Count(); ++i) {
      // The loop keeps i in range, so the base operator skips a second check.
      if (matches(Base::operator[](i))) return i;
    }
    return -1;
  }
  bool Contains(const T& item) const { return IndexOf(item) >= 0; }

  /// The first match, or a default value (none, for pointers).
  template <class Predicate>
  T Find(Predicate matches) const {
    const int index = IndexWhere(matches);
    return index < 0 ? T{} : Base::operator[](index);
  }
  template <class Predicate>
  List Where(Predicate matches) const {
    List found;
    for (const T& item : *this) {
      if (matches(item)) found.push_back(item);
    }
    return found;
  }

  /// Removes the first equal item, and tells whether there was one.
  bool Remove(const T& item) {
    // The index is found before anything is erased, so `item` may refer to an element of this same
    // list.
    const int index = IndexOf(item);
    if (index >= 0) RemoveAt(index);
    return index >= 0;
  }
  template <class Predicate>
  int RemoveWhere(Predicate matches) {
    return static_cast<int>(std::erase_if(static_cast<Base&>(*this), matches));
  }

 private:
  size_t Checked(int64_t index) const {
    if (!HasIndex(index)) ThrowBadIndex(index, this->size());
    return static_cast<size_t>(index);
  }
};

}  // namespace engine

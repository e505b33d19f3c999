#pragma once

#include <initializer_list>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/Prelude.h"

namespace game {

// A hash map that iterates in insertion order. A value stays where it is until its key is erased.
// Erasing during a loop is safe; adding a key during a loop makes the loop throw at its next step.
template <class K, class V>
class OrderedMap {
 public:
  using key_type = K;
  using mapped_type = V;
  using value_type = std::pair<const K, V>;

  template <class Entry>
  class Iterator {
   public:
    using value_type = OrderedMap::value_type;
    using difference_type = std::ptrdiff_t;
    using reference = Entry&;
    using pointer = Entry*;
    using iterator_category = std::forward_iterator_tag;

    Iterator() = default;
    Iterator(const OrderedMap* map, size_t slot) : map_(map), slot_(slot), additions_(map->additions_) { SkipErased(); }

    Entry& operator*() const {
      if (AtEnd() || !map_->slots_[slot_]) throw StateError("The map has no entry here.");
      return *map_->slots_[slot_];
    }
    Entry* operator->() const { return &**this; }
    Iterator& operator++() {
      if (additions_ != map_->additions_) throw StateError("The map grew during a loop over it.");
      ++slot_;
      SkipErased();
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const Iterator& other) const { return AtEnd() ? other.AtEnd() : slot_ == other.slot_; }

   private:
    bool AtEnd() const { return !map_ || slot_ >= map_->slots_.size(); }
    void SkipErased() {
      while (!AtEnd() && !map_->slots_[slot_]) ++slot_;
    }

    const OrderedMap* map_ = nullptr;
    size_t slot_ = 0;
    size_t additions_ = 0;
  };
  using iterator = Iterator<value_type>;
  using const_iterator = Iterator<const value_type>;

  OrderedMap() = default;
  OrderedMap(std::initializer_list<value_type> entries) {
    for (const auto& [key, value] : entries) Add(key, value);
  }
  OrderedMap(const OrderedMap& other) {
    for (const auto& [key, value] : other) Append(key, value);
  }
  OrderedMap(OrderedMap&&) noexcept = default;
  OrderedMap& operator=(OrderedMap other) {
    slots_.swap(other.slots_);
    index_.swap(other.index_);
    ++additions_;
    return *this;
  }

  iterator begin() { return {this, 0}; }
  iterator end() { return {this, kEnd}; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, kEnd}; }
  iterator find(const K& key) { return {this, SlotOf(key)}; }
  const_iterator find(const K& key) const { return {this, SlotOf(key)}; }

  size_t size() const { return index_.size(); }
  int Count() const { return static_cast<int>(index_.size()); }
  bool empty() const { return index_.empty(); }
  bool contains(const K& key) const { return index_.contains(key); }

  // Throws KeyError when the key is missing.
  V& at(const K& key) { return *Require(key); }
  const V& at(const K& key) const { return *Require(key); }
  // None when the key is missing.
  Maybe<V> Find(const K& key) { return Lookup(key); }
  Maybe<const V> Find(const K& key) const { return Lookup(key); }
  // A copy of the value, or the fallback: for a map of pointers, the pointer or none.
  V Get(const K& key, V fallback = V()) const {
    const V* value = Lookup(key);
    return value ? *value : std::move(fallback);
  }
  // Adds a default value when the key is missing.
  V& operator[](const K& key) {
    V* value = Lookup(key);
    return value ? *value : Append(key, V());
  }

  // Throws KeyError when the key is there already.
  V& Add(const K& key, V value) {
    if (contains(key)) throw KeyError("An item with the same key has already been added.");
    return Append(key, std::move(value));
  }
  bool TryAdd(const K& key, V value) {
    if (contains(key)) return false;
    Append(key, std::move(value));
    return true;
  }
  // A key that is there already keeps its place in the order.
  V& Set(const K& key, V value) {
    V* present = Lookup(key);
    return present ? *present = std::move(value) : Append(key, std::move(value));
  }

  // Values die only after the map is consistent again, since their destructors may use it.
  bool erase(const K& key) {
    const auto found = index_.find(key);
    if (found == index_.end()) return false;
    const auto erased = std::move(slots_[found->second]);
    index_.erase(found);
    return true;
  }
  void clear() {
    index_.clear();
    const auto erased = std::exchange(slots_, {});
  }

  List<K> Keys() const {
    List<K> keys;
    for (const auto& entry : *this) keys.push_back(entry.first);
    return keys;
  }
  List<V> Values() const {
    List<V> values;
    for (const auto& entry : *this) values.push_back(entry.second);
    return values;
  }

 private:
  static constexpr size_t kEnd = static_cast<size_t>(-1);

  size_t SlotOf(const K& key) const {
    const auto found = index_.find(key);
    return found == index_.end() ? kEnd : found->second;
  }
  V* Lookup(const K& key) const {
    const size_t slot = SlotOf(key);
    return slot == kEnd ? nullptr : &slots_[slot]->second;
  }
  V* Require(const K& key) const {
    if (V* value = Lookup(key)) return value;
    throw KeyError("The given key is not in the map.");
  }
  V& Append(const K& key, V value) {
    if (slots_.size() > 2 * index_.size()) Compact();
    ++additions_;
    slots_.push_back(std::make_unique<value_type>(key, std::move(value)));
    index_.emplace(key, slots_.size() - 1);
    return slots_.back()->second;
  }
  void Compact() {
    std::erase(slots_, nullptr);
    for (size_t slot = 0; slot < slots_.size(); ++slot) index_[slots_[slot]->first] = slot;
  }

  std::vector<std::unique_ptr<value_type>> slots_;  // An erased entry leaves an empty slot until the next compaction.
  std::unordered_map<K, size_t> index_;
  size_t additions_ = 0;
};

}  // namespace game

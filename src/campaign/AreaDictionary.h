#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/Prelude.h"

namespace game {

/// The war's areas by id, enumerated in the order of their slots: a new id takes the slot that was emptied last,
/// else a new slot at the end, and a value set again for an id keeps its slot. After a unit dies and another
/// appears, the newcomer stands where the dead one stood, so "the first area that..." keeps meaning the same unit
/// for the server and the client. Clearing forgets every slot. Erasing during a loop is safe.
template <class K, class V>
class AreaDictionary {
 public:
  using value_type = std::pair<const K, V>;

  template <class Entry>
  class Iterator {
   public:
    using value_type = AreaDictionary::value_type;
    using difference_type = std::ptrdiff_t;
    using reference = Entry&;
    using pointer = Entry*;
    using iterator_category = std::forward_iterator_tag;

    Iterator() = default;
    Iterator(const AreaDictionary* map, size_t slot) : map_(map), slot_(slot) { SkipEmpty(); }

    Entry& operator*() const { return *map_->slots_[slot_]; }
    Entry* operator->() const { return map_->slots_[slot_].get(); }
    Iterator& operator++() {
      ++slot_;
      SkipEmpty();
      return *this;
    }
    bool operator==(const Iterator& other) const { return AtEnd() ? other.AtEnd() : slot_ == other.slot_; }

   private:
    bool AtEnd() const { return !map_ || slot_ >= map_->slots_.size(); }
    void SkipEmpty() {
      while (!AtEnd() && !map_->slots_[slot_]) ++slot_;
    }

    const AreaDictionary* map_ = nullptr;
    size_t slot_ = 0;
  };
  using iterator = Iterator<value_type>;
  using const_iterator = Iterator<const value_type>;

  iterator begin() { return {this, 0}; }
  iterator end() { return {this, kEnd}; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, kEnd}; }

  size_t size() const { return index_.size(); }
  int Count() const { return static_cast<int>(index_.size()); }
  bool empty() const { return index_.empty(); }
  bool contains(const K& key) const { return index_.contains(key); }

  /// A copy of the value, or the fallback when the key is missing.
  V Get(const K& key, V fallback = V()) const {
    const auto found = index_.find(key);
    return found == index_.end() ? std::move(fallback) : slots_[found->second]->second;
  }

  V& Set(const K& key, V value) {
    if (const auto found = index_.find(key); found != index_.end()) {
      return slots_[found->second]->second = std::move(value);
    }
    size_t slot = slots_.size();
    if (free_.empty()) {
      slots_.emplace_back();
    } else {
      slot = free_.back();
      free_.pop_back();
    }
    slots_[slot] = std::make_unique<value_type>(key, std::move(value));
    index_.emplace(key, slot);
    return slots_[slot]->second;
  }

  /// The value dies only after the dictionary is consistent again, since its destructor may use it.
  bool erase(const K& key) {
    const auto found = index_.find(key);
    if (found == index_.end()) return false;
    const size_t slot = found->second;
    const auto erased = std::move(slots_[slot]);
    index_.erase(found);
    free_.push_back(slot);
    return true;
  }

  void clear() {
    index_.clear();
    free_.clear();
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

  std::vector<std::unique_ptr<value_type>> slots_;  // An empty slot waits in free_ for the next new id.
  std::vector<size_t> free_;                        // The slot emptied last is at the back.
  std::unordered_map<K, size_t> index_;
};

}  // namespace game

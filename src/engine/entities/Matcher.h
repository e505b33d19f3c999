#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "engine/core/List.h"

namespace engine::entities {

class Entity;

/// A set of component indices and a rule: all of some, any of others, none of the rest. A context keeps one group of
/// entities per distinct matcher.
class Matcher {
 public:
  static Matcher AllOf(std::span<const int> indices);
  static Matcher AllOf(std::initializer_list<int> indices) { return AllOf(std::span(indices.begin(), indices.size())); }
  static Matcher AllOf(std::span<const Matcher* const> matchers);
  static Matcher AnyOf(std::span<const int> indices);
  static Matcher AnyOf(std::initializer_list<int> indices) { return AnyOf(std::span(indices.begin(), indices.size())); }
  static Matcher AnyOf(std::span<const Matcher* const> matchers);

  /// Adds to the rule.
  Matcher& AnyOfThese(std::span<const int> indices);
  Matcher& NoneOf(std::span<const int> indices);

  const std::vector<int>& allOfIndices() const { return allOf_; }
  const std::vector<int>& anyOfIndices() const { return anyOf_; }
  const std::vector<int>& noneOfIndices() const { return noneOf_; }
  /// Every index named, once each, in order.
  const std::vector<int>& indices() const { return indices_; }

  /// Names the components in `ToString` in place of their indices.
  void SetComponentNames(const List<std::string>* names) { names_ = names; }
  /// Says that this object lives for the whole run, so that contexts may find its group by its address alone.
  void MarkLasting() { lasting_ = true; }
  bool isLasting() const { return lasting_; }

  bool Matches(const Entity& entity) const;
  std::string ToString() const;

  bool operator==(const Matcher& other) const {
    return allOf_ == other.allOf_ && anyOf_ == other.anyOf_ && noneOf_ == other.noneOf_;
  }
  size_t Hash() const;

 private:
  /// A matcher of one kind (all of, any of) over these indices, or over the indices of these matchers.
  static Matcher Of(std::vector<int> Matcher::* kind, std::span<const int> indices);
  static Matcher Of(std::vector<int> Matcher::* kind, std::span<const Matcher* const> matchers);
  void Merge();

  std::vector<int> allOf_, anyOf_, noneOf_, indices_;
  const List<std::string>* names_ = nullptr;
  bool lasting_ = false;
};

}  // namespace engine::entities

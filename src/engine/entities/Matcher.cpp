/*
 * Builds matching rules from component indices and tests entities against them. Each factory or
 * chained call puts its indices through AddSorted and then rebuilds the merged list with Merge.
 * Because every part is kept sorted and free of duplicates, equality and hashing do not depend on
 * the order in which indices were given.
 */
#include "engine/entities/Matcher.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/entities/Component.h"
#include "engine/entities/Entity.h"

namespace engine::entities {
namespace {

// Adding {5, 2} to {2, 9} leaves {2, 5, 9}. The sort has to come first, since unique drops only
// neighbouring duplicates.
void AddSorted(std::vector<int>& into, std::span<const int> indices) {
  into.insert(into.end(), indices.begin(), indices.end());
  std::ranges::sort(into);
  into.erase(std::unique(into.begin(), into.end()), into.end());
}

// Takes the single index out of each matcher and throws on a null one or on one naming several
// components. Repeated indices stay in the result until AddSorted removes them.
std::vector<int> IndicesOf(std::span<const Matcher* const> matchers) {
  std::vector<int> indices;
  for (const Matcher* matcher : matchers) {
    if (!matcher) throw ArgumentError("A matcher to combine is none");
    if (matcher->indices().size() != 1) {
      throw ContextError(fmt::format("Cannot combine {}!", matcher->ToString()),
                         "Only matchers of exactly one component can be combined.");
    }
    indices.push_back(matcher->indices()[0]);
  }
  return indices;
}

}  // namespace

Matcher Matcher::Of(std::vector<int> Matcher::* kind, std::span<const int> indices) {
  Matcher matcher;
  AddSorted(matcher.*kind, indices);
  matcher.Merge();
  return matcher;
}

Matcher Matcher::Of(std::vector<int> Matcher::* kind, std::span<const Matcher* const> matchers) {
  const std::vector<int> indices = IndicesOf(matchers);
  Matcher matcher = Of(kind, std::span<const int>(indices));
  // Names come from the first matcher alone; the emptiness test guards the access to element 0.
  if (!matchers.empty()) matcher.names_ = matchers[0]->names_;
  return matcher;
}

Matcher Matcher::AllOf(std::span<const int> indices) { return Of(&Matcher::allOf_, indices); }
Matcher Matcher::AllOf(std::span<const Matcher* const> matchers) { return Of(&Matcher::allOf_, matchers); }
Matcher Matcher::AnyOf(std::span<const int> indices) { return Of(&Matcher::anyOf_, indices); }
Matcher Matcher::AnyOf(std::span<const Matcher* const> matchers) { return Of(&Matcher::anyOf_, matchers); }

Matcher& Matcher::AnyOfThese(std::span<const int> indices) {
  AddSorted(anyOf_, indices);
  Merge();
  return *this;
}

Matcher& Matcher::NoneOf(std::span<const int> indices) {
  AddSorted(noneOf_, indices);
  Merge();
  return *this;
}

void Matcher::Merge() {
  indices_.clear();
  AddSorted(indices_, allOf_);
  AddSorted(indices_, anyOf_);
  AddSorted(indices_, noneOf_);
}

// An empty part sets no condition, so a matcher without indices accepts every entity.
bool Matcher::Matches(const Entity& entity) const {
  return (allOf_.empty() || entity.HasComponents(allOf_)) && (anyOf_.empty() || entity.HasAnyComponent(anyOf_)) &&
         (noneOf_.empty() || !entity.HasAnyComponent(noneOf_));
}

// The step after each part marks where it ends, so the same index hashes differently by kind:
// AllOf(1) goes 17, 528, 69175, while AnyOf(1) goes 17, 2234, 69255. Names and the lasting flag
// stay out, as they do in operator==, so equal matchers hash alike.
size_t Matcher::Hash() const {
  size_t hash = 17;
  for (const std::vector<int>* part : {&allOf_, &anyOf_, &noneOf_}) {
    for (const int index : *part) hash = hash * 31 + static_cast<size_t>(index);
    hash = hash * 131 + 7;
  }
  return hash;
}

std::string Matcher::ToString() const {
  const auto list = [this](const std::vector<int>& indices) {
    std::string text;
    for (const int index : indices) {
      if (!text.empty()) text += ", ";
      // Falls back to the number when there are no names or the index has none, giving text such
      // as "AllOf(1, 2).NoneOf(4)".
      text += names_ && names_->HasIndex(index) ? (*names_)[index] : fmt::format("{}", index);
    }
    return text;
  };
  std::string text;
  if (!allOf_.empty()) text += "AllOf(" + list(allOf_) + ")";
  if (!anyOf_.empty()) text += (text.empty() ? "" : ".") + std::string("AnyOf(") + list(anyOf_) + ")";
  if (!noneOf_.empty()) text += (text.empty() ? "" : ".") + std::string("NoneOf(") + list(noneOf_) + ")";
  return text;
}

}  // namespace engine::entities

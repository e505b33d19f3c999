#include "ui/framework/CoverWhile.h"

#include <algorithm>
#include <vector>

#include "engine/core/Reset.h"
#include "engine/scene/Node.h"

namespace game {
namespace {

// Each cover held, with its holders; a cover gone with its window is forgotten at the next change.
engine::Resettable<std::vector<std::pair<Ref<Node>, int>>> held;

std::pair<Ref<Node>, int>* EntryOf(const Node& cover) {
  const auto it = std::ranges::find_if(*held, [&](const auto& entry) { return entry.first.Get() == &cover; });
  return it == held->end() ? nullptr : &*it;
}

}  // namespace

CoverWhile::CoverWhile(Ref<Node> cover) : cover_(std::move(cover)) {
  if (!cover_) return;
  std::erase_if(*held, [](const auto& entry) { return !entry.first; });
  if (auto* entry = EntryOf(*cover_)) {
    ++entry->second;
  } else {
    held->emplace_back(cover_, 1);
  }
  cover_->SetActive(true);
}

CoverWhile::~CoverWhile() {
  if (!cover_) return;
  auto* entry = EntryOf(*cover_);
  if (entry && --entry->second > 0) return;
  std::erase_if(*held, [&](const auto& other) { return !other.first || other.first.Get() == cover_.Get(); });
  cover_->SetActive(false);
}

int CoverWhile::Holders(const Node& cover) {
  const auto* entry = EntryOf(cover);
  return entry ? entry->second : 0;
}

}  // namespace game

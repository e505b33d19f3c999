/*
 * Stores listeners as untyped pointers and counts every change to the list, so that a walk can
 * tell when a callback has altered it.
 */
#include "engine/entities/ListenerList.h"

#include <algorithm>

namespace engine::entities {

void ListenerListBase::AddUntyped(void* listener) {
  items_.push_back(listener);
  ++version_;
}

void ListenerListBase::RemoveUntyped(void* listener) {
  if (const auto found = std::ranges::find(items_, listener); found != items_.end()) {
    items_.erase(found);
    ++version_;
  }
}

void* ListenerListBase::At(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= items_.size()) ThrowBadIndex(index, items_.size());
  return items_[static_cast<size_t>(index)];
}

void ListenerListBase::Walk(void (*tell)(void* listener, void* context), void* context) const {
  // Empty when no shared pointer owns the list; the walk then runs without holding it.
  const std::shared_ptr<const ListenerListBase> keep = weak_from_this().lock();
  const uint32_t version = version_;
  for (size_t i = 0; i < items_.size(); ++i) {
    tell(items_[i], context);
    // Tested straight after each call, so a change made by the last listener throws too.
    if (version_ != version) throw StateError("A listener list was modified while its listeners were being told");
  }
}

}  // namespace engine::entities

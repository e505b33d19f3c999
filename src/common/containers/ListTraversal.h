#pragma once

#include "common/Prelude.h"

namespace game {

// An endless cursor over a list that it shares with its owner.
template <class T>
class ListTraversal {
 public:
  explicit ListTraversal(Ptr<List<T>> list) : list_(std::move(list)) {}

  // A default value when the list is none or empty. Throws when the list has shrunk below the cursor.
  T Next() {
    if (!list_ || list_->empty()) return T{};
    T item = (*list_)[index_];
    index_ = (index_ + 1) % list_->Count();
    return item;
  }

 private:
  int index_ = 0;
  Ptr<List<T>> list_;
};

}  // namespace game

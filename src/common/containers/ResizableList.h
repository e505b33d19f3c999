#pragma once

#include "common/Prelude.h"

namespace game {

// Spare items; the last released is the first reused. Without a factory a new item is a default `T`, or for a
// `Ptr<U>` a new `U`.
template <class T>
class StackPool {
 public:
  explicit StackPool(Callback<T()> createFunc = {}, Callback<void(T&)> onPush = {})
      : createFunc_(std::move(createFunc)), onPush_(std::move(onPush)) {}

  T Get() {
    if (stack_.empty()) return createFunc_ ? createFunc_() : Fresh(static_cast<T*>(nullptr));
    T item = std::move(stack_.back());
    stack_.pop_back();
    return item;
  }

  void Release(T item) {
    onPush_(item);
    stack_.push_back(std::move(item));
  }
  void Release(const List<T>& itemList) {
    for (const T& item : itemList) Release(item);
  }

  void Drain() { stack_.clear(); }

 private:
  static T Fresh(void*) { return T{}; }
  template <std::default_initializable U>
  static T Fresh(Ptr<U>*) {
    return New<U>();
  }

  List<T> stack_;
  Callback<T()> createFunc_;
  Callback<void(T&)> onPush_;
};

// A list that parks the items it sheds and takes them back, to their old positions, when it grows again.
template <class T>
class ResizableList : public List<T> {
 public:
  explicit ResizableList(Callback<T()> createFunc = {}, Callback<void(T&)> onPush = {})
      : stackPool_(std::move(createFunc), std::move(onPush)) {}

  void Resize(int newCount) {
    while (this->Count() > newCount) {
      stackPool_.Release(this->back());
      this->pop_back();
    }
    while (this->Count() < newCount) this->push_back(stackPool_.Get());
  }

 private:
  StackPool<T> stackPool_;
};

}  // namespace game

#pragma once

#include "common/Prelude.h"

namespace game {

// A first-in first-out queue that reports every change. When empty it gives default values and reports nothing.
template <class T>
class QueueValue {
 public:
  void Enqueue(T obj) {
    objList_.push_back(std::move(obj));
    OnChanged.RaiseUnguarded();
  }

  T Dequeue() {
    if (IsEmpty()) return T{};
    T front = std::move(objList_.front());
    objList_.RemoveAt(0);
    OnChanged.RaiseUnguarded();
    return front;
  }

  bool Remove(const T& obj) {
    if (!objList_.Remove(obj)) return false;
    OnChanged.RaiseUnguarded();
    return true;
  }

  T Peek() const { return IsEmpty() ? T{} : objList_.front(); }
  bool IsEmpty() const { return objList_.empty(); }

  Event<> OnChanged;

 private:
  List<T> objList_;
};

}  // namespace game

#pragma once

#include "common/Prelude.h"

namespace game {

// A list whose items leave it when their time is up, each then running its callback. An item that was taken out by
// hand expires silently. Callbacks may change the list.
template <class T>
class AutoRemovableList : public List<T> {
 public:
  struct AutoRemovableItem {
    T Item;
    float Time;
    Action Callback;
  };
  using Record = Ptr<AutoRemovableItem>;

  Record AddItem(T item, float time, Action callback = {}) {
    this->push_back(item);
    itemList_.push_back(New<AutoRemovableItem>(std::move(item), time, std::move(callback)));
    return itemList_.back();
  }

  void Update(float deltaTime) {
    List<Record> expired;
    for (const Record& record : itemList_) {
      record->Time -= deltaTime;
      if (record->Time <= 0) expired.push_back(record);
    }
    for (const Record& record : expired) RemoveItem(record);
  }

  void RemoveItem(Record record) {
    itemList_.Remove(record);
    if (this->Remove(record->Item)) record->Callback();
  }

  // Runs no callback.
  void ClearItem() {
    this->clear();
    itemList_.clear();
  }

 private:
  List<Record> itemList_;
};

}  // namespace game

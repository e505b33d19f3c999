#pragma once

#include <any>

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace game {

class GameObjectPool;

/// Base of the items of an `EasyGrid`; an override of `SetData` draws the entry.
class EasyGridItem : public Component {
  REFLECTED;

  /// Calls `callback` with the entry first, when it is set.
  void SetData(const std::any& data, const Callback<void(const std::any&)>& callback);
  virtual void SetData(const std::any& data);
  virtual void Select();
};

/// A short list of items filled in order, laid out by the engine's groups; the rest are hidden. In pool mode it makes
/// more copies of a template when the data outnumber its items.
class EasyGrid : public Component {
  REFLECTED;

  struct UI {
    REFLECTED;
    List<Ref<EasyGridItem>> list;
    bool UsePool = false;
    Ref<Node> template_;
  };

  UI ui;

  Ref<GameObjectPool> Pool();
  template <class T>
  void UpdateList(const List<T>* list, Callback<void(const std::any&)> callback = {}) {
    List<std::any> entries;
    if (list) {
      for (const T& entry : *list) entries.emplace_back(entry);
    }
    Fill(list ? &entries : nullptr, callback);
  }
  template <class T>
  void UpdateList(const List<T>& list, Callback<void(const std::any&)> callback = {}) {
    UpdateList(&list, std::move(callback));
  }
  void UsePoolUpdate(const List<std::any>* list, const Callback<void(const std::any&)>& callback);
  void NonusePoolUpdate(const List<std::any>* list, const Callback<void(const std::any&)>& callback);
  /// Takes every item below it, with pool mode off.
  void Reset();

 private:
  void Fill(const List<std::any>* list, const Callback<void(const std::any&)>& callback);

  Ref<GameObjectPool> pool;
};

}  // namespace game

#pragma once

#include <any>

#include "common/Prelude.h"
#include "engine/scene/Component.h"
#include "ui/lists/VirtualItem.h"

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

/// A virtualised grid of `EasyGridItem` rows on the list machinery. Nothing binds data to it yet: it keeps its
/// interface, every copy stands at the root's origin, its rows count as 50 high, and a variant supplies its band.
class UGUIEasyGrid : public Component {
  REFLECTED;

  using VirtualItem = game::VirtualItem<EasyGridItem>;

  static constexpr float kRowHeight = 50;

  Ref<EasyGridItem> ListViewItem;
  bool Reset = true;
  int RangeStart = 0, RangeEnd = 0;

  template <class T>
  void UpdateList(const List<T>* list) {
    Init();
    auto entries = New<List<std::any>>();
    if (list) {
      for (const T& entry : *list) entries->emplace_back(entry);
    }
    _internalItemUpdate = {this, [entries](Ref<EasyGridItem> item, int index) { item->SetData(entries->at(index)); }};
    Resize(entries->Count());
  }
  template <class T>
  void UpdateList(const List<T>& list) {
    UpdateList(&list);
  }
  void UpdateList();
  void SetScrollPercent(float percent);
  int DataCount() const { return _inited ? _virtualItems.Count() : 0; }
  float RootPosY() const;
  void SetRootPosY(float y);
  void RefreshAllItems();
  void OnItemUpdate(Ref<EasyGridItem> item, int index);
  bool ShouldRealize(const VirtualItem& item) const;

  virtual void Init();
  /// No band of its own: a variant gives it.
  virtual float GetClipStartY() const;
  virtual float GetClipEndY() const;

 private:
  void OnUpdate() override;
  void Resize(int count);

  Ref<Node> _root;
  Ref<GameObjectPool> _pool;
  List<Ptr<VirtualItem>> _virtualItems;
  List<Ptr<VirtualItem>> _spare;
  Callback<void(Ref<EasyGridItem>, int)> _internalItemUpdate;
  bool _inited = false;
  float _velocity = 0, _maxRootPosY = 0, _minRootPosY = 0;
};

}  // namespace game

#pragma once

#include <any>
#include <set>

#include "common/Prelude.h"
#include "common/text/Format.h"
#include "engine/scene/Component.h"

namespace game {

class GameObjectPool;
namespace AC_UI {
enum class Items;
}

/// Base of the rows of a `UIGridCount`.
class UIGridItemBase : public Component {
  REFLECTED;

  /// Its place among the rows of the current fill.
  int index = 0;

  virtual void ShowData(const std::any& data);
};

/// Fills its container with pooled copies of a row template; each fill first parks the whole previous one.
class UIGridCount : public Component {
  REFLECTED;

  using OnItem = Callback<void(Ref<UIGridItemBase>, int)>;

  Ref<Node> Template;
  Ref<GameObjectPool> pool;
  /// The copies of the current fill, in order.
  List<Ref<Node>> ItemUsed;

  void InitPool();
  void SetCount(int count);
  void SetCount(int count, OnItem OnInstantiate);
  void SetCount(AC_UI::Items templateName, int count, OnItem OnInstantiate);
  void SetCount(std::string_view templateName, int count, OnItem OnInstantiate);
  template <class T>
  void SetCount(const List<T>* datas) {
    InitPool();
    Release();
    if (!datas) return;
    for (const T& entry : *datas) {
      const Ref<UIGridItemBase> item = Take();
      if (!item) continue;
      item->ShowData(std::any(entry));
    }
  }
  template <class T>
  void SetCount(const List<T>& datas) {
    SetCount(&datas);
  }
  template <class T>
  void SetCount(AC_UI::Items templateName, const List<T>& datas) {
    UseCatalogTemplate(templateName);
    SetCount(&datas);
  }
  /// A hidden copy of the catalog's template becomes the template.
  template <class T>
  void SetCount(std::string_view templateName, const List<T>& datas) {
    UseCopiedTemplate(templateName);
    SetCount(&datas);
  }
  void Release();
  Ref<Node> CreateObj();
  void ReleaseObj(Ref<Node> obj);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  /// A copy appended to the fill with its index, or none (it went back) when it is no row.
  Ref<UIGridItemBase> Take();
  void UseCatalogTemplate(AC_UI::Items templateName);
  void UseCatalogTemplate(std::string_view templateName);
  void UseCopiedTemplate(std::string_view templateName);
};

/// Copies of one template component beside it: `Get` hands out a free one, `Recycle` hides it and takes it back.
template <class T>
class GoPool {
 public:
  explicit GoPool(Ref<T> go) : _mod(go) { _mod->node->SetActive(false); }

  Ref<T> Get(bool putNewItemToLast) {
    if (_pool.empty()) {
      const Ref<Node> copy = _mod->node->Instantiate(_mod->node->Parent());
      copy->SetLocalScale(_mod->node->LocalScale());
      copy->SetActive(true);
      if (!_pool.insert(copy->template Get<T>()).second) Log::Error("have same item in pool");
    }
    const Ref<T> item = *_pool.begin();
    _pool.erase(_pool.begin());
    item->node->SetActive(true);
    if (putNewItemToLast) item->node->SetAsLastSibling();
    _inUsing.insert(item);
    return item;
  }

  List<Ref<T>> ContentList(int num) {
    RecycleAll();
    List<Ref<T>> items;
    for (int i = 0; i < num; ++i) items.push_back(Get(true));
    return items;
  }

  void Recycle(Ref<T> item) {
    item->node->SetActive(false);
    _inUsing.erase(item);
    _pool.insert(item);
  }

  void RecycleAll() {
    for (const Ref<T>& item : std::set<Ref<T>, Order>(_inUsing)) Recycle(item);
  }

  const auto& InUsingSet() const { return _inUsing; }
  List<Ref<T>> GetInUseList() const { return {_inUsing.begin(), _inUsing.end()}; }

  void DesdroyAll() {
    for (const Ref<T>& item : _pool) item->node->Destroy();
    for (const Ref<T>& item : _inUsing) item->node->Destroy();
    _pool.clear();
    _inUsing.clear();
  }

  std::string Log(bool logName) const {
    std::string text = Format("   _inPool[{0}]:(", static_cast<int>(_pool.size()));
    if (logName) {
      for (const Ref<T>& item : _pool) text += item->node->Name() + ",";
    }
    text += Format(",)  _inUsing[{0}]:(", static_cast<int>(_inUsing.size()));
    if (logName) {
      for (const Ref<T>& item : _inUsing) text += item->node->Name() + ",";
    }
    return text + ",) ";
  }

 private:
  // Any stable order serves: callers take whichever copy is free.
  struct Order {
    bool operator()(const Ref<T>& a, const Ref<T>& b) const { return a.Get() < b.Get(); }
  };

  Ref<T> _mod;
  std::set<Ref<T>, Order> _pool;
  std::set<Ref<T>, Order> _inUsing;
};

}  // namespace game

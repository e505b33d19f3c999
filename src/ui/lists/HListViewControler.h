#pragma once

#include "common/Prelude.h"
#include "common/value/Numbers.h"

namespace game {

/// What a touch-driven list gives its controller.
class IHListView {
 public:
  virtual ~IHListView() = default;
  /// The port's extent along the scrolling axis.
  virtual float GetPortWidth() = 0;
  virtual class IHListViewItem* GetNewItem() = 0;
  virtual void RemoveItem(IHListViewItem* item) = 0;
  virtual float GetItemWidth() = 0;
};

class IHListViewItem {
 public:
  virtual ~IHListViewItem() = default;
  virtual void RefreshData(int index, bool init) = 0;
  virtual void InitRefresh() = 0;
  virtual void SetPos(float x) = 0;
  virtual void Hide() = 0;
  virtual void Show() = 0;
  virtual void resetOldId() = 0;
  virtual void DoSomeThing(int someThing) = 0;
};

/// The position and the ring of item views of a touch-driven list: as many views as can be partly in the port, each
/// given the index that falls on it. Positions run from 0 at the start to negative values towards the end; they are
/// doubles, so that a list of as many entries as an int counts still places its last rows exactly.
template <class T = int>
class HListViewControler {
 public:
  /// The view outlives its controller, which it owns.
  explicit HListViewControler(IHListView* hListView) : _hListView(hListView) {}

  void UpdateList(int itemCount) {
    _itemCount = itemCount;
    const float item = _hListView->GetItemWidth(), port = _hListView->GetPortWidth();
    const int wanted = (item > 0 ? TruncateToInt(port / item) : 0) + 2;
    if (_listViewItemList.Count() < wanted) {
      while (_listViewItemList.Count() < wanted) _listViewItemList.push_back(_hListView->GetNewItem());
    } else if (_listViewItemList.Count() > wanted) {
      _listViewItemList.pop_back();
    }
    _vXmax = static_cast<double>(item) * itemCount;
    _inPercentX = _vXmax - port;
    _endPos = _inPercentX < 0 ? 0 : -_inPercentX;
    Refresh(true);
  }

  void Refresh(bool init) {
    const double percent = _vXmax == 0 ? 0 : _percentPosition;
    _listViewPos = -percent * _vXmax;
    const int ring = _listViewItemList.Count();
    // Saturating: a list may hold as many entries as an int counts.
    const int64_t first = TruncateToInt(_itemCount * percent);
    if (std::ssize(_itemsShowFlag) != ring) _itemsShowFlag.assign(ring, false);
    std::fill(_itemsShowFlag.begin(), _itemsShowFlag.end(), false);
    const float item = _hListView->GetItemWidth();
    for (int64_t index = first; index < first + ring; ++index) {
      if (index < 0 || index >= _itemCount) continue;
      const auto slot = static_cast<int>(index % ring);
      _itemsShowFlag[slot] = true;
      _listViewItemList[slot]->RefreshData(static_cast<int>(index), init);
      _listViewItemList[slot]->SetPos(static_cast<float>(_listViewPos + static_cast<double>(item) * index));
    }
    for (int slot = 0; slot < ring; ++slot) {
      if (_itemsShowFlag[slot]) {
        _listViewItemList[slot]->Show();
      } else {
        _listViewItemList[slot]->Hide();
      }
    }
  }

  double PercentPosition() const { return _percentPosition; }
  void SetPercentPosition(double value) {
    _percentPosition = value;
    Refresh(false);
  }
  double Pos() const { return _pos; }
  void SetPos(double value) {
    _pos = value;
    SetPercentPosition(_vXmax == 0 ? 0 : -value / _vXmax);
  }
  double ScrolPosition() const { return _scrolPosition; }
  void SetScrolPosition(double value) {
    _scrolPosition = value;
    SetPercentPosition(_vXmax == 0 ? 0 : _inPercentX * value / _vXmax);
  }
  double GetEndPos() const { return _endPos; }
  double GetMaxLength() const { return _vXmax; }
  int GetListDataCount() const { return _itemCount; }
  double GetPosByIndex(int index) const {
    if (index < 0 || index >= _itemCount) throw ArgumentError("index out of range");
    return -(static_cast<double>(index) / _itemCount) * _vXmax;
  }
  const List<IHListViewItem*>& Items() const { return _listViewItemList; }
  void Init() {}

 private:
  IHListView* _hListView;
  List<IHListViewItem*> _listViewItemList;
  double _vXmax = 0;
  double _inPercentX = 0;
  double _percentPosition = 0;
  double _scrolPosition = 0;
  double _endPos = 0;
  double _pos = 0;
  int _itemCount = 0;
  double _listViewPos = 0;
  std::vector<bool> _itemsShowFlag;
};

}  // namespace game

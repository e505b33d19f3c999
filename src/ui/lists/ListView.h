#pragma once

#include <any>
#include <functional>

#include "common/Prelude.h"
#include "common/containers/ResizableList.h"
#include "engine/input/PointerEvent.h"
#include "engine/scene/Component.h"
#include "ui/lists/VirtualItem.h"

namespace game {

class GameObjectPool;
class ListView;

/// Base of every row template of a `ListView`. Its pitch lays out all rows of the list; a drag on it scrolls the list.
class BaseListViewItem : public Component, public DragHandler {
  REFLECTED;

  /// The list that bound data to it last.
  Ref<ListView> mListView;
  /// Rows side by side, at least 1.
  int LineCount = 1;
  int ItemWidth = 100;
  /// Also the height that decides whether a row shows.
  int ItemHeight = 100;
  bool drag = true;
  /// Takes its list's width at each binding, so that a row of a single-column list reaches across on wide screens;
  /// in a grid the `LineCount` columns share the width, keeping the gap that `ItemWidth` leaves.
  bool FillWidth = false;
  /// A grid of at least `LineCount` columns that takes as many more as its list's width holds at `ItemWidth`, so that
  /// a bag or a roster spreads over a wide screen rather than leaving half of it empty.
  bool FillColumns = false;

  /// Overrides call this first and then draw the entry.
  virtual void SetData(const std::any& data, Ref<ListView> listView);
  /// A key of the entry shown, which stays with it when the list is sorted again and is new for another entry; 0, as
  /// here, when the row cannot tell. Rows of lists that sort again after a claim give one.
  virtual uint64_t ShownEntry() const;
  /// Whether a refill of the list put another entry here and the row has not stood still since for long enough to be
  /// seen: a tap on it then was aimed at the entry before.
  bool JustReplaced() const;

  /// The entry as given to the list, or null when it is of another type.
  template <class T>
  static const T* DataAs(const std::any& data) {
    return std::any_cast<T>(&data);
  }

  /// Keeps a press on a row that was just replaced from clicking.
  void OnDragPossible(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  /// Gives it its list's width when it asks for `FillWidth`.
  void FitToList();

 protected:
  void OnNodeChanged(NodeChange change) override;

 private:
  friend class ListView;

  double replacedAt_ = -1e9;
};

/// A vertical list that makes copies of its row template only for the entries inside its band, parks them in a pool
/// as they leave it, and scrolls itself with a velocity that decays each frame and springs back past either end.
/// The band runs from the list's own origin down by the height of its clip rectangle, so give the list's node a pivot
/// at its top. Speeds are in local units per frame.
///
///     list->UpdateList<Ptr<HeroInfoOne>, HeroRow>(heroes, {this, [](const Ptr<HeroInfoOne>& hero, Ref<HeroRow> row) {
///     ... }});
class ListView : public Component {
  REFLECTED;

  using VirtualItem = game::VirtualItem<BaseListViewItem>;

  bool EnableDebug = false;
  Ref<BaseListViewItem> ListViewItem;
  bool ResetPositionOnEnable = true;
  float MaxSpeed = 100;
  /// The content that moves; made by `Init` when the template names none.
  Ref<Node> Root;
  /// The scroll end; the start is always 0.
  float MaxRootPosY = 0;
  float MinRootPosY = 0;
  int RangeStart = 0;
  int RangeEnd = 0;

  /// Binds the list, which the caller may change in place and redraw with `UpdateList()`. None binds as empty.
  template <class T>
  void UpdateList(Ptr<List<T>> list) {
    UpdateList(list, Callback<void(const T&, Ref<BaseListViewItem>)>{});
  }
  template <class T>
  void UpdateList(List<T> list) {
    UpdateList(New<List<T>>(std::move(list)));
  }
  /// Also calls `onItemUpdated` after each binding, with the row taken as a `TItemView` (none if it is another class).
  template <class T, class TItemView>
  void UpdateList(Ptr<List<T>> list, Callback<void(const T&, Ref<TItemView>)> onItemUpdated) {
    if (_bindingDepth > 0) {
      _afterBinding = [this, list, onItemUpdated] { UpdateList(list, onItemUpdated); };
      return;
    }
    Init();
    const int count = list ? list->Count() : 0;
    _internalItemUpdate = {this, [this, list, onItemUpdated](Ref<BaseListViewItem> item, int index) {
                             const T& entry = list->at(index);
                             item->SetData(std::any(entry), this);
                             if (onItemUpdated) onItemUpdated(entry, item.template As<TItemView>());
                           }};
    Bind(count);
  }
  template <class T, class TItemView>
  void UpdateList(List<T> list, Callback<void(const T&, Ref<TItemView>)> onItemUpdated) {
    UpdateList(New<List<T>>(std::move(list)), std::move(onItemUpdated));
  }
  /// Binds rows 0 to `count` - 1 by their index; `fill` draws each row after it is bound.
  void BindRows(int count, Callback<void(const int&, Ref<BaseListViewItem>)> fill) {
    List<int> indices;
    for (int i = 0; i < count; ++i) indices.push_back(i);
    UpdateList<int, BaseListViewItem>(std::move(indices), std::move(fill));
  }
  /// Binds a row for each of `records`, a member of `owner` that it may refill in place; each row is drawn by its
  /// `TRow`'s `ShowData(record, index)`.
  template <class TRow, class T>
  void BindRecords(Owner owner, const List<T>& records) {
    BindRows(records.Count(), {owner, [&records](const int& index, Ref<BaseListViewItem> item) {
                                 if (const auto row = item.template As<TRow>()) row->ShowData(records[index], index);
                               }});
  }
  /// Rebinds the rows that show, for entries changed in place.
  void UpdateList();
  /// Gives the rows of a one-column list heights of their own, the first entry's first, for the next binding: a row
  /// beyond them takes the template's `ItemHeight`. None gives every row that height again.
  void SetRowHeights(List<float> heights);
  /// The height of the row of entry `index`.
  float RowHeight(int index) const;

  float RootPosY() const;
  /// Neither clamps nor redraws.
  void SetRootPosY(float y);
  /// 0 at the start, 1 at the end.
  float ScrollPercent() const;
  void SetScrollPercent(float percent);
  /// Sets the velocity, as a drag does.
  void OnScroll(float deltaY);

  int DataCount() const;
  bool IsAtFirstIndex() const;
  bool IsAtLastIndex() const;
  float ContentHeight() const;
  /// Whether the records have been made.
  bool Inited() const { return _inited; }

  // For variants and helpers.
  virtual void Init();
  void InitScrolling();
  void RefreshAllItems();
  /// Measures the scroll ends again and redraws every row when the clip rectangle's height differs from the last
  /// call's; a list that now fits goes back to its top, a longer one stops at its last row. Called each frame by the
  /// list's owner: a list filled before its window was laid out gets its rows and ends once it has its height, and
  /// again whenever the screen changes it.
  void RefreshWhenResized();
  /// Scrolls so that row `index` stands at the top, as far as the ends allow, for rows of one height.
  void ScrollToRow(int index);
  void OnItemUpdate(Ref<BaseListViewItem> item, int index);
  virtual Vec3 GetItemLocalPosition(Ref<BaseListViewItem> item, int index) const;
  /// The distance between a grid's columns: `ItemWidth`, or a share of the list's width for a row that fills it.
  float ColumnPitch(const BaseListViewItem& item) const;
  /// The columns of its grid at the list's width now.
  int Columns(const BaseListViewItem& item) const;
  /// The width of a row that fills the list, or 0 when its rows keep their own.
  float FilledRowWidth() const;
  virtual Rect GetClipRect() const;
  static float GetClipStartY(const Rect& rect);
  static float GetClipEndY(const Rect& rect);
  bool ShouldRealize(const VirtualItem& item) const;
  /// Lays the list's own children out as rows.
  void SortChildren();

  /// The realised copy of an entry, or none.
  Ref<Node> ContentAt(int index) const;
  /// Whether a refill put other entries under rows lately and the rows have not stood still long enough since to be
  /// seen; the rows that it replaced take no tap until then.
  bool IsSettling() const;

 protected:
  void OnEnable() override;
  void OnNodeChanged(NodeChange change) override;

 private:
  void OnUpdate() override;
  void Bind(int count);
  /// The entries that the rows in the band show, by index.
  List<std::pair<int, uint64_t>> ShownEntries() const;
  /// Marks the rows that now show another entry than `before` said, so that a tap aimed at the old one goes nowhere.
  void MarkReplacedRows(const List<std::pair<int, uint64_t>>& before);
  std::pair<Vec3, Vec3> RootPose() const;
  void FollowSettling();
  Ptr<VirtualItem> CreateItem();
  /// After a move longer than the band, the realised edge rows are all out of view: redraw from scratch.
  void RefreshIfBandLost();

  /// Where the row of entry `index` starts below the first one's top, with the heights given.
  float RowTop(int index) const;

  Ref<GameObjectPool> _pool;
  Ptr<ResizableList<Ptr<VirtualItem>>> _virtualItems;
  // The heights given, and where each row starts, one more than there are heights.
  List<float> _rowHeights;
  List<float> _rowTops;
  bool _rowsMoved = false;
  // A row's binding may bind the list again (a row that finds its entry gone): that waits until the rows under way
  // are bound, since the band being bound stands on the entries as they were.
  int _bindingDepth = 0;
  std::function<void()> _afterBinding;
  void RunAfterBinding();
  Callback<void(Ref<BaseListViewItem>, int)> _internalItemUpdate;
  bool _inited = false;
  float _velocity = 0;
  float _drawnClipHeight = 0;
  int _drawnColumns = 0;
  // Since when the rows replaced by refills have been settling, and standing still.
  double _settlingFrom = -1e9;
  double _stillSince = -1e9;
  std::pair<Vec3, Vec3> _settlingPose;
  int _enabledFrame = 0;
  friend class BaseListViewItem;
};

/// The usual list, clipped by the rectangle of `Mask`.
class UGUIListView : public ListView {
  REFLECTED;

  Ref<Node> Mask;
  Rect GetClipRect() const override;
};

/// The bag's list, clipped by its own mask.
class PackageCellListView : public ListView {
  REFLECTED;

  Ref<Node> Mask;
  Rect GetClipRect() const override;

 protected:
  void OnFirstFrame() override;
};

/// Shows `Symbol` while rows remain beyond its end of the list.
class ListViewArrow : public Component {
  REFLECTED;

  bool IsDown = false;
  Ref<Node> Symbol;
  Ref<game::ListView> ListView;

 private:
  void OnUpdate() override;
};

}  // namespace game

#pragma once

#include <limits>

#include "common/containers/ListenersFacecade.h"
#include "common/flow/SimActor.h"
#include "engine/scene/Component.h"
#include "ui/lists/ActorListeners.h"
#include "ui/lists/HListViewControler.h"

namespace game {

class HListView;
class TouchablePanel;
class VLlistView;

enum class MoveState {
  ControleByTouch = 0,
  ControleByAim = 1,
  ControleBySpeed = 2,
  ContoleToSide = 3,
  InStatic = 4,
  ControleByIndex = 5
};

class IHListViewListener : public IListener {
 public:
  virtual void OnIndexChange(int oldIndex, int newIndex) = 0;
};

/// What the pages of an `HListView` and the rows of a `VLlistView` share: an override of `SetData` draws the entry of
/// that index, which is drawn again only when the index changes.
class PagedListItem : public Component, public IHListViewItem {
  REFLECTED;

  /// Its own rectangle.
  Ref<Node> RectTransform() const { return node; }
  virtual void SetData(int index);
  void RefreshData(int index, bool init) override;
  void InitRefresh() override {}
  void Hide() override;
  void Show() override;
  void resetOldId() override { _oldId = -1; }
  void DoSomeThing(int) override {}

 private:
  int _oldId = -1;
};

/// Base of the pages of an `HListView`.
class HListViewItem : public PagedListItem {
  REFLECTED;

  Ref<game::HListView> HListView;

  void SetPos(float x) override;
};

/// Base of the rows of a `VLlistView`.
class VListViewItem : public PagedListItem {
  REFLECTED;

  Ref<VLlistView> VListView;

  void SetPos(float x) override;
};

/// What `HListView` and `VLlistView` share: the controller that rings copies of the item template over the entries,
/// the index, whose changes its listeners hear, and the state of the move that follows the finger.
class PagedListView : public Component, public IHListView {
  REFLECTED;

  ListenersFacecade<IHListViewListener> ListenersFacecade;
  Ref<game::TouchablePanel> TouchablePanel;
  float ItemWidth = 0;
  Ref<Node> ListViewRectTransform;
  float autoMoveFactor = 0.1f;
  bool AutoFit = false;
  Vec2 InitModPosition{0};
  double AimPos = 0;
  float Speed = 10;

  IHListViewItem* GetNewItem() override;
  void RemoveItem(IHListViewItem* item) override;

  void UpdateList(const List<int>& indexList);
  void UpdateCount(int count);
  int InIndex() const { return _inIndex; }
  void SetInIndex(int value);
  void PageNext();
  void PagePrev();
  virtual void ToggleToIndex(int index) = 0;
  void ToggleToPos(float) {}
  int GetItemCount() const;
  float GetWorldPerUI();
  MoveState GetMoveState() const { return _moveState; }
  HListViewControler<int>* Controller() { return _hCtr.get(); }

 protected:
  /// The item template: hidden at the first frame, and copied for each view.
  virtual Ref<PagedListItem> Model() const = 0;
  /// After the listeners have heard of the change.
  virtual void OnIndexChanged(int /*index*/) {}
  void OnFirstFrame() override;
  void EnsureController();
  /// Begins a frame's move from `pos`: a new aim takes over, and a touch that begins follows the finger. True when the
  /// finger was lifted since the last frame.
  bool BeginStep(double pos);
  /// The index whose item lies nearest the start of the port, kept to the entries when `limited`.
  int NearestIndex(bool limited) const;
  /// Puts the list at `pos` at once and ends any move under way.
  void JumpTo(double pos);

  std::unique_ptr<HListViewControler<int>> _hCtr;
  int _inIndex = 0;
  int _oldIndex = -1;
  double _oldPos = 0;
  bool _isLastFramTouched = false;
  double _startTouchPos = 0;
  double _lastFramePos = 0;
  double _touchMoveSpeed = 0;
  MoveState _moveState = MoveState::InStatic;

 private:
  float _ui2World = 0;
};

/// A horizontal pager that follows the finger and snaps to whole pages.
class HListView : public PagedListView {
  REFLECTED;

  Ref<HListViewItem> ListViewItem;
  Callback<void(int)> OnIndexChangeAction;
  /// A swipe at least this long turns one page; none is, unless a template says otherwise.
  float sliderChangePageNum = std::numeric_limits<float>::max();

  float GetPortWidth() override;
  float GetItemWidth() override;

  void ToggleToIndex(int index) override;
  void ToggleToIndexQuik(int index);
  void ToggleToPersent(float per);
  int GetInIndexByPos() const;
  void OnSlider(float num);

 protected:
  Ref<PagedListItem> Model() const override { return ListViewItem; }
  void OnIndexChanged(int index) override;

 private:
  void OnUpdate() override;
};

/// A vertical list that follows the finger, coasts, springs back at both ends and tells its actors "static" whenever
/// it comes to rest.
class VLlistView : public PagedListView, public ISimActor {
  REFLECTED;

  Ref<VListViewItem> ListViewItem;
  /// Coasting ends below this speed.
  float staticSpeed = 10;
  /// Brakes in proportion to the speed; else by a constant 2,000 units a second per second.
  bool dynamicFactor = true;
  float TestPos = 0;
  game::ActorListeners ActorListeners;

  float GetPortWidth() override;
  float GetItemWidth() override;
  void Tell(const std::any&, ISimActor*) override {}

  void ToggleToIndex(int index) override;
  void ToggleToAtOnce(int index);
  double GetPos() const;
  double GetEndPos() const;
  void OnStaticIn() {}

 protected:
  Ref<PagedListItem> Model() const override { return ListViewItem; }

 private:
  void OnUpdate() override;

  MoveState _lastState = MoveState::ControleByTouch;
};

}  // namespace game

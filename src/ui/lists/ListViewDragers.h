#pragma once

#include "common/Prelude.h"
#include "engine/input/PointerEvent.h"
#include "engine/scene/Component.h"
#include "ui/widgets/BindableProperty.h"

namespace engine {
class Image;
class Scrollbar;
class Slider;
}  // namespace engine

namespace game {

class ListView;

/// A surface whose vertical drags scroll a list.
class UGUIListViewDrager : public Component, public DragHandler {
  REFLECTED;

  Ref<ListView> mListView;

  void Set(Ref<ListView> listView) { mListView = listView; }
  void OnDrag(PointerEvent& event) override;

 protected:
  void OnFirstFrame() override;
};

/// Passes the drags of a control inside a row on to `scroll`, so that buttons do not stop a list from scrolling.
class OnScrollDragger : public Component, public DragHandler {
  REFLECTED;

  Ref<Node> scroll;

  void OnBeginDrag(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  void OnEndDrag(PointerEvent& event) override;
};

/// Moves a list by an engine scroll bar.
class UGUIScrollbar : public Component, public DragHandler, public PressHandler {
  REFLECTED;

  Ref<ListView> view;
  Ref<Scrollbar> bar;

  void UpdateVal(float val);
  void OnDrag(PointerEvent& event) override;
  void OnPointerUp(PointerEvent& event) override;

 protected:
  void OnFirstFrame() override;

 private:
  void Follow();
};

/// A slim indicator beside a list, shown only when the rows do not all fit; its slider scrolls the list.
class ListViewSlider : public Component {
  REFLECTED;

  Ref<ListView> listView;
  Ref<Slider> slider;
  BindableProperty<float> Val;
  Ref<Image> handle;
  Ref<Image> bgImg;
  Ref<Node> Top, Bottom;
  int MaxInViewCount = 1;
  Rect DefHandleRect;

  int MaxCount() const { return _maxCount; }
  void SetMaxCount(int count);
  void OnValChange(float f);

 protected:
  void OnCreate() override;

 private:
  void OnUpdate() override;
  float Ratio() const;

  int _maxCount = 0;
};

}  // namespace game

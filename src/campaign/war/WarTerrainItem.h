#pragma once

#include <unordered_map>

#include "campaign/map/WarMapData.h"
#include "common/Prelude.h"
#include "engine/input/PointerEvent.h"
#include "engine/input/Pointers.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
}  // namespace engine

namespace game {

class WarTerrainBase;

/// The press of a cell: a tap, or a long press that is never also a tap; sliding off the cell ends a press.
class WarTerrainPointHandler : public Component, public PressHandler, public HoverHandler, public ClickHandler {
  REFLECTED;

 public:
  float LongPressDuration = 0.8f;
  Event<> OnClick, OnPressDown, OnPressUp;
  float timePressStarted = 0;
  bool isPointerDown = false;
  bool longPressTriggered = false;
  bool longPressTriggeredEnd = true;

  void OnPointerDown(PointerEvent& event) override;
  void OnPointerUp(PointerEvent& event) override;
  void OnPointerExit(PointerEvent& event) override;
  void OnPointerClick(PointerEvent& event) override;
  void UpdateEvent();

 protected:
  void OnUpdate() override { UpdateEvent(); }

 private:
  void LongPressedTriggerEnd();
};

/// Single selection among terrain views. With repeated clicks allowed, tapping the selected view selects it again.
class WarTerrainToggleGroup : public Component {
  REFLECTED;

 public:
  bool AllowRepeatClick = true;
  Ref<WarTerrainBase> lastTerrain;

  void ChangeCurrentTerrain(Ref<WarTerrainBase> view);
  void ToggleOff();
};

/// A cell view that a group switches on and off; switching on selects it.
class WarTerrainBase : public Component {
  REFLECTED;

 public:
  Ref<Image> box;
  Ref<WarTerrainPointHandler> EventHandler;
  Ref<WarTerrainToggleGroup> group;
  Ptr<WarTerrain> warTerrain;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool value);
  void OnClick();
  void SetTerrain(Ptr<WarTerrain> cell);
  void SetLocalPostion();
  void Selected();
  void UnSelected();
  void SetItemColor(Color color);
  virtual void SetEventHandlerEnabled(bool enabled);

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  virtual void OnSelect() {}
  virtual void UnSelect() {}
  virtual void OnPressDown();
  virtual void OnPressUp();
  virtual void OnAwake() {}

 private:
  void FindEventHandler();
  void AddListenerToEventHandler();
  void RemoveListenerFromEventHandler();

  bool isOn_ = false;
};

/// A cell view with the base's behaviour only: the group switches it, and nothing is selected.
class WarTerrainEmpty : public WarTerrainBase {
  REFLECTED;
};

/// A cell of the war map: a tap hands it to the selection.
class WarTerrainItem : public WarTerrainBase {
  REFLECTED;

 protected:
  void OnSelect() override;
  void UnSelect() override;
  void OnPressDown() override;
  void OnPressUp() override;
};

/// The map's cell views by cell id.
class WarTerrainManager : public Component {
  REFLECTED;

 public:
  std::unordered_map<int32_t, Ref<WarTerrainItem>> terrainDic;

  void CreateTerrains(const List<Ptr<WarTerrain>>& cells, Ref<WarTerrainToggleGroup> group);
  /// None for a cell without a view.
  Ref<WarTerrainItem> GetWarTerrainItem(int32_t posId) const;
};

}  // namespace game

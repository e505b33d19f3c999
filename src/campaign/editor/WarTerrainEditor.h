#pragma once

#include "campaign/war/WarTerrainItem.h"
#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
class InputField;
class Text;
class Toggle;
}  // namespace engine

namespace game {

class UIGridCount;
class WarObstructPanel;
class WarTerrainSettingPanelEditor;

/// A cell of the map being edited: its terrain and army type written on it; selecting it opens the setting panel.
class WarTerrainEditor : public WarTerrainBase {
  REFLECTED;

 public:
  Ref<Text> text;
  Ref<Image> armyImage;
  Ref<Node> imageCollider;
  Ref<WarTerrainSettingPanelEditor> setPanel;

  void SetTerrain(Ptr<WarTerrain> cell);
  void SetTerrainStateDesc();
  void SetDescTextActive(bool on);
  void SetEventHandlerEnabled(bool on) override;

 protected:
  void OnSelect() override;
  void UnSelect() override;

 private:
  void Refresh();
};

/// Chooses the terrain and army type of the selected cell; the record is the map store's own.
class WarTerrainSettingPanelEditor : public Component {
  REFLECTED;

 public:
  Ptr<WarTerrain> currentTerrain;
  Ref<UIGridCount> GridCount;
  Ref<Text> content;
  List<Ref<Toggle>> terrainToggles;
  List<Ref<Toggle>> armyToggles;
  Action OnChange;

  void Show(int32_t mapid, int32_t id, Action onChange);
  void ShowContent();
  void SetTerrainType(int32_t type);
  void SetArmyType(int32_t type);
  /// Gathers the toggles of the template's two banks.
  void Set1();

 protected:
  void OnCreate() override;

 private:
  void OnArmyToggle(bool on, int32_t type);
};

/// An obstacle or tree of the map being edited; selecting it opens the obstruct panel.
class WarObstructEditor : public WarTerrainBase {
  REFLECTED;

 public:
  Ref<Image> image;
  Ptr<WarObstruct> warObstruct;
  Ref<WarObstructPanel> warPanel;
  Callback<void(Ref<WarObstructEditor>)> OnPressDownAction, OnPressUpAction, OnClickAction;

  void SetObstruct(Ptr<WarObstruct> obstruct);
  void UpdateObstruct();
  void SetEventHandlerEnabled(bool on) override;

 protected:
  void OnSelect() override;
  void UnSelect() override;
  void OnPressDown() override;
  void OnPressUp() override;
};

/// Moves the selected obstacle to typed coordinates, or deletes it.
class WarObstructPanel : public Component {
  REFLECTED;

 public:
  Ref<InputField> inputX, inputY;
  Ref<Text> desc;
  Ref<WarObstructEditor> warObstruct;

  void ShowObstruct(Ref<WarObstructEditor> view);
  void ConfirmChange();
  void DeleteObstruct();
};

/// A bank of filter toggles, one a type, with an "all" toggle that switches every one on.
class WarSwitchBase : public Component {
  REFLECTED;

 public:
  List<Ref<Toggle>> Toggles;
  Ref<Toggle> ToggleAll;
  bool isAll = false;
  bool isOne = false;

  virtual void SetAll() {}
  void ToggleOneAction(bool on);
  void ToggleAllAction(bool on);
  /// Gathers the toggles of the direct children; the child named with "all" is the "all" toggle.
  void Set();

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  virtual void BuildToggles() {}
};

/// Shows the cells of the terrain types switched on.
class WarSwitchTerrain : public WarSwitchBase {
  REFLECTED;

 public:
  void SetAll() override;
};

/// Shows the cells of the army types switched on; its toggles come from the army icon table.
class WarSwitchArmy : public WarSwitchBase {
  REFLECTED;

 public:
  Ref<UIGridCount> GridCount;

  void SetAll() override;

 protected:
  void BuildToggles() override;
};

/// Shows or hides the description on every cell.
class WarSwitchText : public Component {
  REFLECTED;

 public:
  Ref<Toggle> toggle;

 protected:
  void OnCreate() override;

 private:
  void OnToggle(bool on);
};

/// Fills a bank of army type toggles: "none" first, then one per row of the army icon table in type order.
List<Ref<Toggle>> BuildArmyToggles(UIGridCount& grid);

}  // namespace game

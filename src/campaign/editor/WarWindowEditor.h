#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/UIGridCount.h"

namespace engine {
class RawImage;
class Text;
class Toggle;
}  // namespace engine

namespace game {

class WarCreaterEditor;
class WarTerrainSettingPanelEditor;
struct WarMap;

/// The start object of the map editor's scene: it opens the editor.
class GodsWarScene : public Component {
  REFLECTED;

 protected:
  void OnFirstFrame() override;
};

/// A row of the editor's name lists: a toggle with a text that reports itself when switched on, and empty when off.
class WarGridItemEditor : public UIGridItemBase {
  REFLECTED;

 public:
  Ref<Toggle> toggle;
  Ref<Text> title;
  Callback<void(std::string)> OnSelect;

  using UIGridItemBase::ShowData;
  void ShowData(std::string text, Callback<void(std::string)> onSelect);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnToggle(bool on);
};

/// Makes, opens, deletes and saves maps: the background list for a new map and the list of existing maps.
class WarCreatePanelEditor : public Component {
  REFLECTED;

 public:
  Ref<UIGridCount> grid, deleteGrid;
  Ref<Text> content, deleteContent;
  std::string mapName;
  Ptr<WarMap> selectMap;
  Callback<void(int32_t)> OpenMapAction;

  void ShowData();
  void UpdateData();
  void UpdateDeleteData();
  void CreateMap();
  void DeleteMap();
  void OpenMap();
  void SaveToFile();

 private:
  void OnSelectName(std::string name);
  void OnSelectDeleteName(std::string text);
  void ConfirmDelete();
};

/// The developer's campaign map editor: the map's picture with a view per cell and obstacle, terrain and obstacle
/// modes, the filters and the create panel. Q and W hide and show the editing buttons.
class WarWindowEditor : public WindowBase {
  REFLECTED;

 public:
  Ref<RawImage> MapRawImage;
  Ref<WarCreatePanelEditor> editPanel;
  Ref<WarTerrainSettingPanelEditor> setPanel;
  Ref<WarCreaterEditor> creater;
  Ref<Node> EditorBtns;
  List<std::string> warMapNames;
  Ref<Toggle> terrainToggle, obstructToggle;
  Ref<Node> ObstructMenu;
  float timeInterval = 0;

  void OpenMapByID(int32_t id);
  Task<> CreateMapAndTerrain();
  Task<> LoadMapBG(std::string name);
  void OpenEditorPanel();
  void DisableObstructEditor();
  void SwitchTerrain(bool on);
  void SwitchObstruct(bool on);
  void CloseEditorPanel();
  /// After a map was deleted: the open map, if it was the one, leaves the screen with its views.
  void OnMapDeleted();

 protected:
  void OnAwake() override;
  void OnStart() override;
  void OnDestroy() override;
  void OnUpdate() override;
};

}  // namespace game

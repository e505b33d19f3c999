#pragma once

#include <deque>
#include <filesystem>

#include "battle/layout/StandPositions.h"
#include "battle/result/LoseWindow.h"
#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace engine {
class InputField;
class Text;
class Toggle;
}  // namespace engine

namespace game {

/// The editor's modes. `deadAnmationEnd` is never entered.
enum class WorkState {
  CameraMoveToShow = 0,
  CameraMoveToEdite = 1,
  editing = 2,
  showDeadAnimation = 3,
  deadAnmationEnd = 4
};

/// The developers' stand-position editor: one marker per slot on an editing field and an aim point; markers are
/// dragged, added and deleted, layouts are loaded and saved, a preview shows a formation emptying as its figures fall,
/// and the maps between every pair of layouts are baked into one file.
class ArmyFunction : public Component {
  REFLECTED;

  Ref<Node> battleLand;
  Ref<Node> showland;
  Ref<Node> aimPoint;
  Ref<Node> unit;
  Ref<Node> showUnit;
  Ref<Node> seleMark;
  Ref<Node> editUI;
  Ref<Toggle> moveCellToggle;
  Ref<Node> fileListContent;
  Ref<Node> listElem;
  Ref<Text> mesBoardView;
  Ref<Text> log;
  Ref<InputField> fileNameInput;
  Ref<Text> viewStanPositionNumber;
  Ref<Node> cameraPosition1_edit;
  Ref<Node> cameraPosition2_show;

  std::string fileDirName = "BattleStandFiles";
  std::string inEditingFileName;
  float startX = 0, startZ = 0, w = 0, h = 0;
  List<Ref<Node>> unitsInEdit;
  List<Ref<Node>> unitsInShow;
  List<UnitEntity> unitEntityList;
  UnitEntity aimPositionEntity{0, {}};
  WorkState workState = WorkState::editing;
  float cameraMoveSpeed = 10;
  int32_t addedPositionIndex = 0;
  std::deque<std::string> logQueue;
  float lastDeletTieme = 0;
  int32_t deletIndex = 0;
  bool isDraging = false;
  Ref<Node> DragingObj;
  Ref<Node> selectedUnit;
  int32_t planLayer = 0, unitLayer = 0;
  MesBoard MesBoard;

  void creatCubeArm();
  void addOne();
  void deleteSelectedUnit();
  void clearInEdit();
  void onFileClicked(Ref<Node> row);
  void loadFile(const std::string& fileName);
  void save();
  void newSave();
  /// Writes the editor's CSV form beside the file being edited, as "<name>.csv".
  void trySave();
  void deleteFile();
  void showDeadAinmation();
  void Bake();

  List<std::string> getFileList();
  List<UnitEntity> loadListFromFileBytes(const std::string& path);
  List<UnitEntity> loadListFromFileCsv(const std::string& path);
  /// Markers to data: slot 0 is the marker nearest the aim point, the last the farthest.
  void viewToModle();
  static void sortByDistence(List<Vec2>& points, Vec2 aimPoint);
  static float getDistence(Vec2 a, Vec2 b);
  List<Ptr<StandPositionDAO>> GetAllData();
  List<OldAndNewStandPositionMapPair> BakeAllMap(const List<Ptr<StandPositionDAO>>& allStandPositionDaos);
  void showLog(std::string_view text);

  /// The trials of each pair's bake; fewer for a quick look.
  int64_t bakeTrials = OldAndNewStandPositionMapPair::kBakeTrials;

  /// The text after the last separator, either slash.
  static std::string FileNameOf(std::string_view path);
  Vec2 ToLayout(Vec3 world) const;
  Vec3 ToWorld(Vec2 layout, float height) const;
  /// The marker under a screen point, and where a screen point meets the field.
  Ref<Node> MarkerAt(Vec2 screen) const;
  std::optional<Vec3> FieldPointAt(Vec2 screen) const;
  /// Moves the dragged marker to a point of the field, whole units with the snap switch on.
  void DropAt(Vec3 hit);

 protected:
  void OnFirstFrame() override;
  void OnUpdate() override;

 private:
  std::filesystem::path PathOf(std::string_view name) const;
  Ref<Node> PlaceMarker(Vec3 at);
  void Drag();
  void StepPreview();
  void StartPreview();
  void MoveCamera(float direction, const Ref<Node>& stop, WorkState arrived);
};

/// A row of the editor's file list.
class ArmyFileRow : public Component {
  REFLECTED;

  Ref<ArmyFunction> editor;
  Ref<Text> label;

  void OnClick();
};

}  // namespace game

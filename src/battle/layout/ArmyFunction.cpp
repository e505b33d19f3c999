/*
 * Lets a user place markers on a field, store the layout in files, preview it on a second field,
 * and bake mappings between the stored layouts. Markers in the scene are the working copy:
 * viewToModle turns them into field fractions sorted by distance to the aim point, and both the
 * save paths and the preview read that list. OnUpdate runs one step of workState per frame:
 * dragging while editing, then camera travel, figures vanishing one by one, and the camera's
 * return. OnFirstFrame must run first, since it sets the field's corner, its size and the full
 * folder path that the other methods use. User actions report their progress through showLog,
 * which also shows the name of the current file.
 */
#include "battle/layout/ArmyFunction.h"

#include <fmt/format.h>

#include <chrono>
#include <fstream>

#include "common/time/DateTime.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/input/Input.h"
#include "engine/io/Bytes.h"
#include "engine/io/Folders.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/text/InputField.h"
#include "engine/text/Text.h"
#include "protocol/battle/StandPositions.h"

namespace game {

// The references under FIELDS are used without a null check, so a scene has to supply them. The
// four references under OPTIONAL are tested before each use.
COMPONENT(ArmyFunction, Component,
          FIELDS(battleLand, showland, aimPoint, unit, showUnit, seleMark, editUI, fileListContent, listElem, log,
                 cameraPosition1_edit, cameraPosition2_show),
          OPTIONAL(moveCellToggle, mesBoardView, fileNameInput, viewStanPositionNumber, fileDirName, cameraMoveSpeed),
          ACTIONS(creatCubeArm, addOne, deleteSelectedUnit, clearInEdit, save, newSave, trySave, deleteFile,
                  showDeadAinmation, Bake));
COMPONENT(ArmyFileRow, Component, OPTIONAL(label), ACTIONS(OnClick));

namespace {

constexpr int kLogLines = 6;
// Limits how far along a pointer ray OnPlane accepts a hit.
constexpr float kReach = 100;
constexpr float kPreviewStep = 0.2f;
constexpr float kMinCameraSize = 3;
constexpr float kWheelZoom = 3;
// The grid step as a share of the field's width, used for both axes.
constexpr float kGridStepShare = 0.25f;
// How close to a marker's middle a pointer picks it.
constexpr float kMarkerPickRadius = 0.6f;
const Vec3 kAimPointRest{0, 0.8f, 6.18f};

// Binary mode keeps the bytes as stored, which the layout parser needs. An unopenable file throws
// IoError, while an empty one gives an empty string.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw IoError(fmt::format("cannot read {}", path.string()));
  return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces an existing file's content. The folder must exist already, because opening a stream
// does not create one.
void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out || !out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())))
    throw IoError(fmt::format("cannot write {}", path.string()));
}

// A view, not a copy: `bytes` has to outlive the result.
std::string_view AsText(const Bytes& bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

// Where the ray meets the horizontal plane at `height`. From y = 10 with direction y = -1 and
// height 0, the distance is (0 - 10) / -1 = 10. A nearly level ray is refused before the division,
// and so is a plane behind the origin or beyond kReach.
std::optional<Vec3> OnPlane(const Ray& ray, float height) {
  if (std::abs(ray.direction.y) < 1e-6f) return std::nullopt;
  const float distance = (height - ray.origin.y) / ray.direction.y;
  if (distance < 0 || distance > kReach) return std::nullopt;
  return ray.At(distance);
}

}  // namespace

// ---- Set-up and frames

void ArmyFunction::OnFirstFrame() {
  // The configured value is a folder below StaticAssets; from here on it holds the full path. This
  // has to precede getFileList, which reads that folder.
  fileDirName = (std::filesystem::path(Folders::PersistentData()) / "StaticAssets" / fileDirName).string();
  const Vec3 at = battleLand->Position();
  const Vec3 size = battleLand->LocalScale();
  // The land's position is its middle and its scale its size, so half a size back gives the corner
  // with the lowest x and z. A middle of 5 and a size of 10 give 0.
  startX = at.x - size.x * 0.5f;
  startZ = at.z - size.z * 0.5f;
  w = size.x;
  h = size.z;
  // These three nodes are templates. They stay hidden, so each clone has to be activated after it
  // is made.
  unit->SetActive(false);
  showUnit->SetActive(false);
  listElem->SetActive(false);
  planLayer = 256;
  unitLayer = 512;
  workState = WorkState::editing;
  editUI->SetActive(true);
  getFileList();
  clearInEdit();
}

void ArmyFunction::OnUpdate() {
  switch (workState) {
    case WorkState::CameraMoveToShow: MoveCamera(-1, cameraPosition2_show, WorkState::showDeadAnimation); break;
    case WorkState::CameraMoveToEdite: MoveCamera(1, cameraPosition1_edit, WorkState::editing); break;
    case WorkState::editing: Drag(); break;
    case WorkState::showDeadAnimation: StepPreview(); break;
    case WorkState::deadAnmationEnd: break;
  }
  // Zoom works in every state. A wheel step of 1 takes a size of 10 to 7, but a size of 5 stops at
  // 3.
  if (const Ref<Camera> camera = Camera::Main(); camera && Input::Wheel().y != 0)
    camera->orthographicSize = std::max(kMinCameraSize, camera->orthographicSize - kWheelZoom * Input::Wheel().y);
  if (viewStanPositionNumber) viewStanPositionNumber->SetText(fmt::format("当前站位个数：{}", unitsInEdit.Count()));
}

// Moves the camera along its own up axis and judges arrival by z alone. Direction -1 expects z to
// fall to the stop, 1 expects it to rise.
void ArmyFunction::MoveCamera(float direction, const Ref<Node>& stop, WorkState arrived) {
  const Ref<Camera> camera = Camera::Main();
  if (!camera) return;
  const Ref<Node> eye = camera->node;
  eye->SetPosition(eye->Position() + eye->Up() * (direction * cameraMoveSpeed * Time::Delta()));
  const Vec3 at = eye->Position();
  const float target = stop->Position().z;
  if (direction < 0 ? at.z < target : at.z > target) {
    // A frame's step can overshoot, so z is set back to the stop exactly; x and y stay as
    // travelled.
    eye->SetPosition({at.x, at.y, target});
    if (arrived == WorkState::showDeadAnimation) {
      StartPreview();
    } else {
      workState = WorkState::editing;
      editUI->SetActive(true);
    }
  }
}

// ---- Markers

Vec2 ArmyFunction::ToLayout(Vec3 world) const { return {(world.x - startX) / w, (world.z - startZ) / h}; }

// The inverse of ToLayout: 0.75 * 20 - 10 gives 5 again. A layout has no height, so the caller
// supplies it.
Vec3 ArmyFunction::ToWorld(Vec2 layout, float height) const {
  return {layout.x * w + startX, height, layout.y * h + startZ};
}

// Adds the marker to unitsInEdit, the list that picking, saving and clearing work on.
Ref<Node> ArmyFunction::PlaceMarker(Vec3 at) {
  const Ref<Node> marker = unit->Instantiate(unit->Parent());
  marker->SetActive(true);
  marker->SetPosition(at);
  marker->SetLayer(9);
  unitsInEdit.push_back(marker);
  return marker;
}

void ArmyFunction::creatCubeArm() {
  clearInEdit();
  const float step = w * kGridStepShare;
  // With a step of 0 the loops below would never end.
  if (step <= 0) return;
  const float height = unit->Position().y;
  for (float x = startX; x <= startX + w; x += step) {
    // The depth uses the width's step too: a field 20 wide and 10 deep has a step of 5, hence 5
    // columns of 3 markers. The last one placed ends up selected.
    for (float z = startZ; z <= startZ + h; z += step) selectedUnit = PlaceMarker({x + 12, height, z});
  }
}

void ArmyFunction::addOne() {
  // The number of columns, half the field's width rounded down. It divides below, so 0 has to be
  // turned away first.
  const int c = static_cast<int>(std::floor(w * 0.5f));
  if (c <= 0) {
    showLog("场地太窄，无法添加");
    return;
  }
  const int k = addedPositionIndex++;
  // New markers queue in rows beside the field, starting one unit past its right edge. With c = 5,
  // k = 7 goes to column 2 of row 1. The index counts on after a deletion and restarts when a file
  // is loaded.
  PlaceMarker({startX + w + 1 + static_cast<float>(k % c), unit->Position().y, startZ + static_cast<float>(k / c)});
}

void ArmyFunction::deleteSelectedUnit() {
  if (selectedUnit) {
    // Leaves the list before it is destroyed, so later passes over unitsInEdit do not meet a
    // destroyed marker.
    std::erase_if(unitsInEdit, [&](const Ref<Node>& marker) { return marker.Get() == selectedUnit.Get(); });
    selectedUnit->Destroy();
  }
  selectedUnit = nullptr;
  // Parks the selection mark away at -100, even when nothing was selected.
  seleMark->SetPosition({-100, seleMark->Position().y, -100});
}

// Also sends the aim point back to its rest place, so a caller that wants another aim must set it
// afterwards.
void ArmyFunction::clearInEdit() {
  for (const auto& marker : unitsInEdit) {
    if (marker) marker->Destroy();
  }
  unitsInEdit.clear();
  aimPoint->SetPosition(kAimPointRest);
}

Ref<Node> ArmyFunction::MarkerAt(Vec2 screen) const {
  const Ref<Camera> camera = Camera::Main();
  if (!camera) return nullptr;
  // The pointer is projected onto the plane at the template's height, and distances are then
  // measured in x and z alone.
  const auto hit = OnPlane(camera->ScreenPointToRay(screen), unit->Position().y);
  if (!hit) return nullptr;
  Ref<Node> nearest;
  float best = kMarkerPickRadius;
  for (const auto& marker : unitsInEdit) {
    const Vec3 at = marker->Position();
    const float d = glm::distance(Vec2(at.x, at.z), Vec2(hit->x, hit->z));
    // Strictly less: a marker exactly at the pick radius is not taken, and of two equally near the
    // earlier in the list wins.
    if (d < best) {
      best = d;
      nearest = marker;
    }
  }
  return nearest;
}

std::optional<Vec3> ArmyFunction::FieldPointAt(Vec2 screen) const {
  const Ref<Camera> camera = Camera::Main();
  if (!camera) return std::nullopt;
  return OnPlane(camera->ScreenPointToRay(screen), battleLand->Position().y);
}

void ArmyFunction::DropAt(Vec3 hit) {
  if (!DragingObj) return;
  const bool snap = moveCellToggle && moveCellToggle->IsOn();
  // Snapping rounds down, not to the nearest: 3.7 becomes 3 and -0.2 becomes -1. The result is not
  // clamped to the field.
  const float x = snap ? std::floor(hit.x) : hit.x;
  const float z = snap ? std::floor(hit.z) : hit.z;
  DragingObj->SetPosition({x, DragingObj->Position().y, z});
  if (selectedUnit) {
    const Vec3 at = selectedUnit->Position();
    seleMark->SetPosition({at.x, seleMark->Position().y, at.z});
  }
}

// Works from the button's held state. The frame that finds a marker just picks it; moving starts
// on the next frame. Releasing the button ends the drag but keeps the selection.
void ArmyFunction::Drag() {
  if (!Input::IsHeld(MouseButton::Left)) {
    isDraging = false;
    DragingObj = nullptr;
    return;
  }
  const Vec2 pointer = Input::MousePosition();
  if (isDraging) {
    // When the pointer's ray misses the field's plane, the marker stays put and the drag goes on.
    if (const auto hit = FieldPointAt(pointer)) DropAt(*hit);
    return;
  }
  if (const Ref<Node> marker = MarkerAt(pointer)) {
    isDraging = true;
    DragingObj = marker;
    selectedUnit = marker;
  }
}

// ---- Layout data

float ArmyFunction::getDistence(Vec2 a, Vec2 b) { return glm::distance(a, b); }

void ArmyFunction::sortByDistence(List<Vec2>& points, Vec2 aim) {
  // A stable sort keeps markers at equal distance in their list order, so the same markers give
  // the same order each time.
  std::ranges::stable_sort(points, {}, [aim](const Vec2& p) { return getDistence(p, aim); });
}

// Takes the snapshot that saving and the preview use; later marker moves do not reach it until the
// next call. Each marker gets type 1 and the aim type 0.
void ArmyFunction::viewToModle() {
  List<Vec2> points;
  for (const auto& marker : unitsInEdit) {
    if (marker) points.push_back(ToLayout(marker->Position()));
  }
  const Vec2 aim = ToLayout(aimPoint->Position());
  // Distances are in field fractions, not world units. On a field 20 wide and 10 deep, 2 units
  // count as 0.1 across but 0.2 in depth.
  sortByDistence(points, aim);
  aimPositionEntity = {0, aim};
  unitEntityList.clear();
  for (const Vec2& point : points) unitEntityList.push_back({1, point});
}

// ---- Files

std::string ArmyFunction::FileNameOf(std::string_view path) {
  const size_t cut = path.find_last_of("/\\");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::filesystem::path ArmyFunction::PathOf(std::string_view name) const {
  return std::filesystem::path(fileDirName) / std::string(name);
}

List<std::string> ArmyFunction::getFileList() {
  for (const auto& row : fileListContent->Children()) {
    // The row template lives among the rows and must survive, since the new rows are cloned from
    // it.
    if (row.Get() != listElem.Get()) row->Destroy();
  }
  List<std::string> paths;
  std::error_code error;
  // With the error code, a folder that cannot be opened yields an empty list instead of an
  // exception. Subfolders are not entered.
  for (const auto& entry : std::filesystem::directory_iterator(fileDirName, error)) {
    if (!entry.is_regular_file()) continue;
    const std::string path = entry.path().string();
    paths.push_back(path);
    // Other files are returned and counted but get no row, so callers have to filter the result by
    // ending.
    if (!path.ends_with(".bytes")) continue;
    const Ref<Node> row = listElem->Instantiate(fileListContent);
    row->SetActive(true);
    // The row's name doubles as the file name that onFileClicked loads.
    row->SetName(FileNameOf(path));
    if (const Ref<ArmyFileRow> item = row->Get<ArmyFileRow>()) {
      item->editor = this;
      if (item->label) item->label->SetText(row->Name());
    }
  }
  std::ranges::sort(paths);
  showLog(fmt::format("已经加载{}个文件", paths.Count()));
  return paths;
}

void ArmyFunction::onFileClicked(Ref<Node> row) {
  try {
    loadFile(row->Name());
    // Set after loading succeeded, so a failed load keeps the earlier file as the target of save.
    // It comes before showLog, which displays it.
    inEditingFileName = row->Name();
    showLog("打开：" + row->Name());
  } catch (const std::exception& error) {
    showLog("文件加载失败");
    Log::Info("苏打水 {}", error.what());
  }
}

void ArmyFunction::loadFile(const std::string& fileName) {
  addedPositionIndex = 0;
  const List<UnitEntity> units = loadListFromFileBytes(PathOf(fileName).string());
  // Reading comes first: if it throws, the markers on the field remain. The aim point has to be
  // placed after this call, which resets it.
  clearInEdit();
  const float height = unit->Position().y;
  for (const UnitEntity& slot : units) PlaceMarker(ToWorld(slot.position, height));
  aimPoint->SetPosition(ToWorld(aimPositionEntity.position, aimPoint->Position().y));
}

List<UnitEntity> ArmyFunction::loadListFromFileBytes(const std::string& path) {
  const std::string bytes = ReadFile(path);
  const auto map = proto::BattleStandingMap::Parser.ParseFrom(AsBytes(bytes));
  List<UnitEntity> units;
  for (const auto& entry : map->BattleStandingPositionList) units.push_back({entry->UnitType, {entry->X, entry->Y}});
  // A file without an aim point leaves the previous aim in place.
  if (map->AimPointPosition) aimPositionEntity = {0, {map->AimPointPosition->X, map->AimPointPosition->Y}};
  return units;
}

List<UnitEntity> ArmyFunction::loadListFromFileCsv(const std::string& path) {
  UnitEntity aim{0, {}};
  List<UnitEntity> units = StandPositionDAO::ParseCsv(ReadFile(path), &aim);
  // Assigned after reading and parsing, so a file that cannot be read leaves the current aim
  // unchanged.
  aimPositionEntity = aim;
  showLog("成功读取");
  return units;
}

void ArmyFunction::save() {
  try {
    // Refreshes the list first, so the file holds the markers as they stand now, nearest to the
    // aim first.
    viewToModle();
    proto::BattleStandingMap map;
    for (const UnitEntity& slot : unitEntityList) {
      auto entry = New<proto::BattleStandingPosition>();
      entry->X = slot.position.x;
      entry->Y = slot.position.y;
      entry->UnitType = slot.unitType;
      map.BattleStandingPositionList.push_back(entry);
    }
    map.AimPointPosition = New<proto::BattleStandingPosition>();
    map.AimPointPosition->X = aimPositionEntity.position.x;
    map.AimPointPosition->Y = aimPositionEntity.position.y;
    const Bytes bytes = map.ToByteArray();
    showLog(fmt::format("文件大小：{}", bytes.size()));
    // A missing name goes through the same catch as a failed write, so both end as a log line.
    if (inEditingFileName.empty()) throw IoError("no file name");
    WriteFile(PathOf(inEditingFileName), AsText(bytes));
    showLog(fmt::format("文件已经保存{}/{}", fileDirName, inEditingFileName));
  } catch (const std::exception& error) {
    showLog(fmt::format("文件保存失败{}", error.what()));
  }
}

void ArmyFunction::newSave() {
  const std::string name = fileNameInput ? fileNameInput->Text() : std::string();
  if (name.empty()) {
    showLog("保存失败，请输入文件名字");
    return;
  }
  // The ending is added whatever was typed: "a" becomes a.bytes, and "a.bytes" becomes
  // a.bytes.bytes. The new name stays current for later saves.
  inEditingFileName = name + ".bytes";
  save();
  getFileList();
}

void ArmyFunction::trySave() {
  // The readable form goes beside the layout, so the binary file being edited stays as it was.
  if (inEditingFileName.empty()) {
    showLog("保存失败，请输入文件名字");
    return;
  }
  viewToModle();
  // Swaps the ending: a.bytes gives a.csv.
  const std::string name = std::filesystem::path(inEditingFileName).stem().string() + ".csv";
  try {
    WriteFile(PathOf(name), StandPositionDAO::ToCsv(unitEntityList, aimPositionEntity));
    showLog(fmt::format("文件已经保存{}/{}", fileDirName, name));
  } catch (const std::exception& error) {
    showLog(fmt::format("文件保存失败{}", error.what()));
  }
}

void ArmyFunction::deleteFile() {
  if (inEditingFileName.empty()) {
    showLog("没有需要删除的文件");
    return;
  }
  std::error_code error;
  // This overload reports failure through `error` instead of throwing, for instance when access is
  // denied.
  std::filesystem::remove(PathOf(inEditingFileName), error);
  showLog("删除了文件" + inEditingFileName);
  getFileList();
}

void ArmyFunction::showLog(std::string_view text) {
  const DateTime now = DateTime::Now();
  logQueue.push_back(fmt::format("[{}:{}:{}] > {}", now.Hour(), now.Minute(), now.Second(), text));
  while (static_cast<int>(logQueue.size()) > kLogLines) logQueue.pop_front();
  std::string all;
  // Each line starts with a line break, the first included. Hours, minutes and seconds are not
  // padded, so 9:05:03 shows as 9:5:3.
  for (const auto& line : logQueue) all += "\r\n" + line;
  log->SetText(all);
  if (mesBoardView) mesBoardView->SetText("当前选择：" + inEditingFileName);
}

// ---- The fall preview

void ArmyFunction::showDeadAinmation() {
  // Captures the layout before the camera leaves; StartPreview builds its figures from this list
  // on arrival.
  viewToModle();
  workState = WorkState::CameraMoveToShow;
}

void ArmyFunction::StartPreview() {
  editUI->SetActive(false);
  const Vec3 at = showland->Position();
  const Vec3 size = showland->LocalScale();
  const float left = at.x - size.x * 0.5f, near = at.z - size.z * 0.5f;
  // The figures of the previous preview were merely hidden, so they are destroyed here before new
  // ones are made.
  for (const auto& figure : unitsInShow) {
    if (figure) figure->Destroy();
  }
  unitsInShow.clear();
  for (const UnitEntity& slot : unitEntityList) {
    const Ref<Node> figure = showUnit->Instantiate(showUnit->Parent());
    figure->SetActive(true);
    // The same fractions are spread over the show land, so a layout fits it even when its size
    // differs from the field's.
    figure->SetPosition({slot.position.x * size.x + left, showUnit->Position().y, slot.position.y * size.z + near});
    unitsInShow.push_back(figure);
  }
  workState = WorkState::showDeadAnimation;
  // Starts at the end of the sorted list, so the figures farthest from the aim vanish first.
  deletIndex = unitsInShow.Count() - 1;
  // Starting the clock now gives the full line-up one whole step before the first figure goes.
  lastDeletTieme = static_cast<float>(Time::Now());
}

void ArmyFunction::StepPreview() {
  const float now = static_cast<float>(Time::Now());
  if (now - lastDeletTieme <= kPreviewStep) return;
  lastDeletTieme = now;
  // An empty layout starts at -1; this check skips it, and the camera then turns back after one
  // step.
  if (deletIndex >= 0 && deletIndex < unitsInShow.Count() && unitsInShow[deletIndex])
    unitsInShow[deletIndex]->SetActive(false);
  --deletIndex;
  // With three figures, indexes 2, 1 and 0 are hidden in turn; hiding the last one also starts the
  // camera's return.
  if (deletIndex < 0) workState = WorkState::CameraMoveToEdite;
}

// ---- Baking

List<Ptr<StandPositionDAO>> ArmyFunction::GetAllData() {
  const List<std::string> paths = getFileList();
  List<Ptr<StandPositionDAO>> layouts;
  for (int i = 0; i < paths.Count(); ++i) {
    showLog(fmt::format("正在计算 {}/{}", i, paths.Count()));
    // Skips files such as the .csv copies that trySave puts in the same folder.
    if (!paths[i].ends_with("bytes")) continue;
    const std::string name = std::filesystem::path(FileNameOf(paths[i])).stem().string();
    showLog("fileName:" + name);
    layouts.push_back(StandPositionDAO::GetDaoByByte(ReadFile(paths[i]), 0, name));
  }
  return layouts;
}

List<OldAndNewStandPositionMapPair> ArmyFunction::BakeAllMap(const List<Ptr<StandPositionDAO>>& allStandPositionDaos) {
  List<OldAndNewStandPositionMapPair> pairs;
  for (const auto& from : allStandPositionDaos) {
    // Each ordered pair is baked, both directions and a layout with itself included: 3 layouts
    // give 9 pairs. The work grows with the square of the number of layouts.
    for (const auto& to : allStandPositionDaos) {
      showLog(from->Name() + " =>" + to->Name());
      const auto start = std::chrono::steady_clock::now();
      pairs.push_back(OldAndNewStandPositionMapPair::GetMapListBake(*from, *to, bakeTrials));
      showLog(
          fmt::format("costTime:{}", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()));
    }
  }
  return pairs;
}

void ArmyFunction::Bake() {
  const auto pairs = BakeAllMap(GetAllData());
  proto::BakedStandPositionMaps baked;
  for (const auto& pair : pairs) {
    auto entry = New<proto::BakedStandPositionMapPair>();
    entry->OldStandPositionName = pair.OldName;
    entry->NewStandPositionName = pair.NewName;
    for (const auto& map : pair.Maps) {
      auto element = New<proto::BakedStandPositionMap>();
      element->OldIndex = map.OldIndex;
      element->NewIndex = map.NewIndex;
      entry->Map.push_back(element);
    }
    baked.Pairs.push_back(entry);
  }
  const Bytes bytes = baked.ToByteArray();
  // A subfolder keeps the result out of getFileList, so the next bake does not take it for a
  // layout.
  const std::filesystem::path folder = std::filesystem::path(fileDirName) / "BakedMaps";
  // Needed before writing; a folder that exists already is fine.
  std::filesystem::create_directories(folder);
  WriteFile(folder / "BakedMaps.bytes", AsText(bytes));
  showLog(fmt::format("文件已经保存{}/", fileDirName));
  showLog(fmt::format("文件大小{}", bytes.size()));
  showLog("结束");
}

void ArmyFileRow::OnClick() {
  // getFileList sets the editor on each row it builds; a row without one ignores the click.
  if (editor) editor->onFileClicked(node);
}

}  // namespace game

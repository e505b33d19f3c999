/*
 * Runs the map editor's window, the draggable points on it and the scene component that opens it.
 * ShowData loads the data, makes one map current and draws it, or asks for a new map when there is
 * none. The window shares the map and point objects with FamousDataManager, so a finished drag
 * changes the data in memory, and saving puts it on disk. A point's item is in lists while it
 * stands for a saved or placed point, in currentItem while it follows the mouse, and in pools
 * while it waits for reuse. The current map must be set before LoadMap, which draws the points of
 * whichever map is current.
 */
#include "pve/editor/FamousMapWindowEditor.h"

#include <cmath>

#include "assets/AC_WorldMap.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Dropdown.h"
#include "engine/canvas/widgets/ScrollRect.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/input/Input.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/text/Text.h"
#include "pve/MapPointPool.h"
#include "pve/editor/FamousDataManager.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Icons.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ToggleGroups.h"
#include "ui/widgets/UISelectGroup.h"
#include "worldmap/WorldMapControl.h"

namespace game {

RECORD(FamousCityItemEditor::TransformData, FIELDS(selectGroup, toggle, cityImg));
// CreateItem fills scroll after copying the item, and the drag code tests it before use.
COMPONENT(FamousCityItemEditor, Component, FIELDS(data), OPTIONAL(scroll));
RECORD(FamousMapWindowEditor::TransformData,
       FIELDS(mapImg, cityItem, cityParent, contentRect, rightBtns, topObj, mask, popwindow, toggleGroup, drop,
              bottomDes, dropInfo, dropTitle, scroll));
COMPONENT(FamousMapWindowEditor, WindowBase, FIELDS(data),
          ACTIONS(CreateBtn, OpenMap, PopSureBtn, SavePoint, ResetBuildId, DeletePoint));
COMPONENT(FamousMapScence, Component, OPTIONAL(isFamous));

namespace {

constexpr TextId kNoMapPicture{11186};
constexpr TextId kNotRead{67876};
constexpr TextId kFamousFull{11190};
constexpr TextId kMapFull{11191};
constexpr TextId kNoPointChosen{11192};
constexpr TextId kFirstPointStays{11193};
constexpr TextId kCreateTitle{11194};
constexpr TextId kOpened{11195};
constexpr TextId kAskDelete{11196};
constexpr TextId kDeleted{11199};
constexpr TextId kCopied{11202};
constexpr TextId kCreated{11205};
constexpr TextId kOpenTitle{11207};
constexpr TextId kDeleteTitle{11209};
constexpr TextId kCopyTitle{11210};
constexpr TextId kNoMaps{11212};
constexpr TextId kRenumbered{11215};
constexpr TextId kSaved{11217};
constexpr TextId kMapInfo{11220};
// Values of currentOperIndex, where 0 means that no operation was chosen yet. OnDropChange tests
// the range from kOpen to kCopy, so the three that list existing maps must stay next to each
// other.
constexpr int kCreate = 1, kOpen = 2, kDelete = 3, kCopy = 4;
constexpr float kKeyInterval = 1;

void Message(std::string_view text) { UIUtils::ShowMessageBox("", text); }

Vec2 Mouse() { return Input::MousePosition(); }

}  // namespace

// ---- A point

float FamousCityItemEditor::Rounded(float value) {
  // Rounds by way of text: 12.3456 is printed as "12.35" and read back as 12.35. Text that does
  // not parse gives 0.
  return static_cast<float>(TryParseDouble(Format("{0:F2}", value)).value_or(0));
}

void FamousCityItemEditor::OnFirstFrame() {
  data.toggle->onValueChanged.Add(this, &FamousCityItemEditor::OnSelectItem);
}

void FamousCityItemEditor::OnDestroy() {
  if (data.toggle) data.toggle->onValueChanged.Remove(this, &FamousCityItemEditor::OnSelectItem);
}

void FamousCityItemEditor::SetItemType(FamousCityType type) {
  currentType = type;
  SetItemNameType(type);
  data.cityImg->SetSprite(UIUtils::GetIconByString(GetImageNameByType(type)));
}

void FamousCityItemEditor::SetItemNameType(FamousCityType type) {
  // The group takes a bit mask, so Help, which is 3, becomes 1 << 3 = 8. The clamp keeps the shift
  // between 0 and 30, because a camp number from the file could otherwise shift by a negative
  // amount or beyond the width of int.
  data.selectGroup->Show(1 << std::clamp(static_cast<int>(type), 0, 30));
}

// The player's own point is the town; the others are told apart by three hero portraits.
std::string FamousCityItemEditor::GetImageNameByType(FamousCityType type) {
  switch (type) {
    case FamousCityType::Self: return "xiancheng";
    case FamousCityType::Normal: return "Head02";
    case FamousCityType::Help: return "Head06";
    // Enemy, Empty and numbers outside the enum share this portrait.
    default: return "Head79";
  }
}

void FamousCityItemEditor::SetItemID(int pointId) {
  id = pointId;
  SetName(Format("{0}", pointId));
}

void FamousCityItemEditor::SetName(const std::string& Name) {
  // The label is searched for under the look that is shown now, so the type has to be set before
  // the id. GetPoolItem does that for its callers. Without a look or a label the name is dropped
  // silently.
  const Ref<UISelectItem> look = data.selectGroup->currentItem;
  const Ref<Node> label = look ? look->node->FindDeep("Name01", true) : Ref<Node>();
  if (const Ref<Text> text = label ? label->Get<Text>() : Ref<Text>()) text->SetText(Name);
}

void FamousCityItemEditor::OnSelectItem(bool b) {
  // Switching off passes an empty reference, which clears the window's selection.
  if (OnSelect) OnSelect(b ? Ref<FamousCityItemEditor>(this) : Ref<FamousCityItemEditor>());
}

void FamousCityItemEditor::OnPointerDown(PointerEvent& event) {
  // False while the window itself moves the item for placing, so a press cannot start a second,
  // competing drag.
  if (!enablePoint) return;
  PointIn = true;
  startPos = event.position;
  startLocalPos = node->LocalPosition();
  // The map would otherwise scroll under the pointer during the drag; OnPointerUp turns scrolling
  // on again.
  if (scroll) scroll->SetEnabled(false);
}

void FamousCityItemEditor::OnPointerUp(PointerEvent& event) {
  // A release can follow a press that was ignored, and then there is no start position to work
  // from.
  if (!PointIn) return;
  PointIn = false;
  node->SetLocalPosition(startLocalPos + Vec3{event.position - startPos, 0});
  if (scroll) scroll->SetEnabled(true);
  if (!pointData) return;
  // The data changes only on release; during the drag OnUpdate moves nothing but the node.
  pointData->x = Rounded(node->LocalPosition().x);
  pointData->y = Rounded(node->LocalPosition().y);
}

void FamousCityItemEditor::OnUpdate() {
  if (!PointIn) return;
  // Measured from the press and not from the last frame, so errors do not add up. With a press at
  // (100, 100), the mouse at (130, 90) and a start at (5, 5), the node goes to (35, -5).
  const Vec2 moved = Mouse() - startPos;
  node->SetLocalPosition(startLocalPos + Vec3{moved, 0});
}

// ---- The editor

void FamousMapWindowEditor::OnAwake() {
  WindowBase::OnAwake();
  data.toggleGroup->OnSelect = {this, &FamousMapWindowEditor::ToggleGroup};
  data.drop->onValueChanged.Add(this, &FamousMapWindowEditor::OnDropChange);
  FamousDataManager::OnRefused = {this, &FamousMapWindowEditor::OnMessage};
  // True until this window has loaded a 2D map. LoadMap and OnDestroy unload only when it is
  // false.
  firstLoad = true;
  pools.clear();
  lists.clear();
}

void FamousMapWindowEditor::OnDestroy() {
  if (data.toggleGroup) data.toggleGroup->OnSelect = {};
  if (data.drop) data.drop->onValueChanged.Remove(this, &FamousMapWindowEditor::OnDropChange);
  // The callback is static and outlives the window, so it must not keep pointing at it.
  FamousDataManager::OnRefused = {};
  if (!firstLoad) WorldMapControl::Instance().Unload2DMap();
  firstLoad = true;
  pools.clear();
  lists.clear();
  WindowBase::OnDestroy();
}

void FamousMapWindowEditor::OnMessage(std::string text) { Message(text); }

void FamousMapWindowEditor::ShowData(bool famous) {
  // Set before StartMap, because the manager's paths depend on it. The window's own flag steers
  // the rules for placing and deleting points.
  FamousDataManager::isFamous = famous;
  isFamous = famous;
  StartMap();
}

Ptr<FamousMapData> FamousMapWindowEditor::currentMapData() const {
  if (!_currentMapData || !FamousDataManager::data) return nullptr;
  // Looked up again by id, so a map that was deleted from the data comes back as null even while
  // _currentMapData still holds it.
  const auto found = FamousDataManager::data->maps.Find(_currentMapData->id);
  return found ? *found : nullptr;
}

void FamousMapWindowEditor::SetCurrentMapData(Ptr<FamousMapData> map) {
  _currentMapData = std::move(map);
  // A map that is not null needs FamousDataManager::data to exist. Null only clears the choice and
  // refreshes the line at the bottom.
  if (_currentMapData) FamousDataManager::data->maps.Set(_currentMapData->id, _currentMapData);
  SetBottomInfo();
}

void FamousMapWindowEditor::StartMap() {
  AnalysisMapNames();
  // After a failed load the editor goes on with the data it already held, if any; the manager
  // refuses to write until a load succeeds.
  if (!FamousDataManager::OpenFromServer()) Message(FormatText(kNotRead, FamousDataManager::loadFault));
  const Ptr<FamousData> held = FamousDataManager::data;
  SetCurrentMapData(held && !held->maps.empty() ? held->maps.begin()->second : nullptr);
  if (_currentMapData) {
    LoadMap(_currentMapData->mapName);
  } else {
    CreateBtn();
  }
}

void FamousMapWindowEditor::AnalysisMapNames() {
  MapNames.clear();
  const List<std::string>& names = AC_WorldMap::Container().AssetsList();
  // The last three names are left out, so 10 names give 7 to look at. The test comes first because
  // the subtraction is unsigned and would wrap to a huge count for a shorter list.
  const size_t usable = names.size() > 3 ? names.size() - 3 : 0;
  for (size_t i = 0; i < usable; ++i) {
    const std::string& name = names[i];
    if (name.contains("famous") && !name.contains("logic") && !name.contains("Data")) MapNames.push_back(name);
  }
}

// The name is taken by value because the coroutine uses it after a suspension, when the caller's
// string may be gone. Callers here do not wait for the task, so their next lines can run before
// the map is drawn.
Task<> FamousMapWindowEditor::LoadMap(std::string name) {
  if (!firstLoad) co_await WorldMapControl::Instance().Unload2DMap();
  // Done before the test for an empty name, so that the points also disappear when no map is left.
  ClearMapItems();
  if (name.empty()) {
    data.mapImg->SetTexture({});
    Message(ToLanguage(kNoMapPicture));
    co_return;
  }
  co_await WorldMapControl::Instance().Load2DMapByName(name, {}, true);
  // Set only after the load has finished, so that the next call knows there is a map to unload.
  firstLoad = false;
  if (const Ptr<RenderTexture> texture = WorldMapControl::Instance().GetMapTexture(2000, 1800)) {
    data.mapImg->SetTexture(texture);
  }
  // Draws the points of the current map, not of the map that the name belongs to, so both have to
  // agree by this point.
  CreateMapPoints();
  // Points lie around the middle of the map.
  data.scroll->SetNormalizedPosition({0.5f, 0.5f});
}

void FamousMapWindowEditor::CreateMapPoints() {
  const Ptr<FamousMapData> map = currentMapData();
  if (!map) return;
  for (const auto& point : map->points) {
    const Ref<FamousCityItemEditor> item = GetPoolItem(static_cast<FamousCityType>(point->camp), {point->x, point->y});
    // GetPoolItem hands items out with the toggle locked; a point that belongs to the map must be
    // selectable and draggable.
    item->data.toggle->SetInteractable(true);
    item->enablePoint = true;
    item->SetItemID(point->id);
    // The key is the point's id; SavePoint and DeletePoint find the item through it.
    lists[point->id] = item;
    item->pointData = point;
  }
}

void FamousMapWindowEditor::ClearMapItems() { MapPointPool::ParkAll(lists, pools); }

Ref<FamousCityItemEditor> FamousMapWindowEditor::CreateItem() {
  const Ref<Node> copy = data.cityItem->Instantiate(data.cityParent);
  copy->SetActive(true);
  const Ref<FamousCityItemEditor> item = copy->GetOrAdd<FamousCityItemEditor>();
  item->scroll = data.scroll;
  return item;
}

Ref<FamousCityItemEditor> FamousMapWindowEditor::GetPoolItem(FamousCityType type, Vec2 position) {
  Ref<FamousCityItemEditor> item = MapPointPool::Unpark(pools);
  if (!item) {
    item = CreateItem();
    // Bound once, when the item is made; a reused item still has its callback.
    item->OnSelect = {this, &FamousMapWindowEditor::OnSelectItem};
  }
  // A reused item may still be selectable from its last use, so it is locked until it is placed or
  // drawn as a point.
  item->data.toggle->SetInteractable(false);
  item->SetItemType(type);
  item->node->SetLocalPosition(Vec3{position, 0});
  return item;
}

void FamousMapWindowEditor::SetBottomInfo() { data.bottomDes->SetText(MapInfo(currentMapData())); }

std::string FamousMapWindowEditor::MapInfo(const Ptr<FamousMapData>& mapData) {
  if (!mapData) return ToLanguage(kNoMaps);
  int camps[4] = {};
  for (const auto& point : mapData->points) {
    const int camp = static_cast<int>(point->camp);
    // Other camps count in the total but in none of the four numbers: camps 0, 2, 2 and 4 give a
    // total of 4 and the counts 1, 0, 2 and 0.
    if (camp >= 0 && camp < 4) ++camps[camp];
  }
  return FormatText(kMapInfo, mapData->id, mapData->mapName, static_cast<int>(mapData->points.size()), camps[0],
                    camps[1], camps[2], camps[3]);
}

// ---- Points

void FamousMapWindowEditor::ToggleGroup(std::string index) {
  // One item at a time follows the mouse; it must be placed or dropped before another kind can be
  // picked.
  if (currentItem) return;
  // Enemy maps take enemy points whichever toggle was pressed. On famous maps an index that is not
  // a number counts as 0, the player's own point.
  const int kind = isFamous ? TryParseInt(index).value_or(0) : static_cast<int>(Camp::Enemy);
  currentType = static_cast<FamousCityType>(kind);
  SetItemType(currentType);
}

void FamousMapWindowEditor::SetItemType(FamousCityType type) {
  // Falls back to the parent's origin when the mouse position cannot be converted.
  const Vec2 local = CanvasSpace::ScreenToLocal(data.cityParent, Mouse()).value_or(Vec2{});
  currentItem = GetPoolItem(type, local);
  // OnUpdate adds the mouse's travel from here to the local position saved next.
  startPos = Mouse();
  startLocalPos = currentItem->node->LocalPosition();
  currentItem->enablePoint = false;
}

void FamousMapWindowEditor::SetPointItem() {
  const Ptr<FamousMapData> map = currentMapData();
  // On this and the other early returns currentItem stays on the mouse, so the user can try again
  // or drop it with the right button.
  if (!map || !currentItem) return;
  int limit = kMaxPoints;
  if (isFamous) {
    if (static_cast<int>(map->points.size()) >= kMaxPoints) {
      Message(ToLanguage(kFamousFull));
      return;
    }
    // This bounds the ids, not the number of points, which stops at 30 for both kinds of map. With
    // 29 points numbered 0 to 28 the new one gets 29, well below 100.
    limit = 100;
  }
  if (static_cast<int>(map->points.size()) >= std::min(limit, kMaxPoints)) {
    Message(FormatText(kMapFull, kMaxPoints));
    return;
  }
  const Ptr<FamousPointData> point =
      FamousDataManager::CreatePoint(map->id, static_cast<int>(currentType), isFamous ? limit : kMaxPoints);
  if (!point) return;
  currentItem->SetItemID(point->id);
  currentItem->pointData = point;
  lists[point->id] = currentItem;
  currentItem->enablePoint = true;
  currentItem->data.toggle->SetInteractable(true);
  // Ends the following in OnUpdate and lets ToggleGroup pick the next item; from here the item
  // belongs to lists.
  currentItem = nullptr;
  SetBottomInfo();
}

void FamousMapWindowEditor::OnSelectItem(Ref<FamousCityItemEditor> item) { selectItem = item; }

void FamousMapWindowEditor::DeletePoint() {
  const Ptr<FamousMapData> map = currentMapData();
  if (!selectItem || !map) {
    Message(ToLanguage(kNoPointChosen));
    return;
  }
  // Point 0 is kept on famous maps only; an enemy map may lose it.
  if (isFamous && selectItem->id == 0) {
    Message(ToLanguage(kFirstPointStays));
    return;
  }
  FamousDataManager::DeletePoint(map->id, selectItem->id);
  // The id is read from the item, so this must come before the item is given up for reuse.
  lists.erase(selectItem->id);
  selectItem->node->SetActive(false);
  pools.push_back(selectItem);
  // Without this a second press would put the same item into the pool twice.
  selectItem = nullptr;
  SetBottomInfo();
}

void FamousMapWindowEditor::OnUpdate() {
  if (currentItem) {
    const Vec2 moved = Mouse() - startPos;
    currentItem->node->SetLocalPosition(startLocalPos + Vec3{moved, 0});
    if (Input::WasPressed(MouseButton::Left)) {
      SetPointItem();
      Log::Info("Left mouse");
    } else if (Input::WasPressed(MouseButton::Right)) {
      currentItem->node->SetActive(false);
      // The item was not yet in lists or in the data, so hiding and pooling it is all the undoing
      // needed.
      pools.push_back(currentItem);
      currentItem = nullptr;
      Log::Info("Right mouse");
    }
  }
  ApplyKeys();
}

void FamousMapWindowEditor::ApplyKeys() {
  timeInterval += Time::Delta();
  // Time adds up from the last change of layout, so a held key acts once and then again only after
  // more than kKeyInterval.
  if (timeInterval <= kKeyInterval) return;
  struct Layout {
    Key key;
    bool palette, top, right, mask;
  };
  // Q shows all four parts, W the top and the mask, E none of them; each also closes the pop-up.
  // The loop does not stop at the first match, so with Q and E both held the later entry, E,
  // decides.
  static constexpr Layout kLayouts[] = {
      {Key::Q, true, true, true, true}, {Key::W, false, true, false, true}, {Key::E, false, false, false, false}};
  for (const Layout& layout : kLayouts) {
    if (!Input::IsHeld(layout.key)) continue;
    data.toggleGroup->node->SetActive(layout.palette);
    data.topObj->SetActive(layout.top);
    data.rightBtns->SetActive(layout.right);
    data.popwindow->SetActive(false);
    data.mask->SetActive(layout.mask);
    timeInterval = 0;
  }
}

// ---- Maps

void FamousMapWindowEditor::CreateBtn() {
  data.popwindow->SetActive(true);
  data.dropTitle->SetText(ToLanguage(kCreateTitle));
  // Clears the map description that another operation may have left.
  data.dropInfo->SetText("");
  SetDropDown(MapNames);
  currentOperIndex = kCreate;
}

void FamousMapWindowEditor::OpenMap(int oper) {
  data.dropTitle->SetText(ToLanguage(oper == kOpen ? kOpenTitle : oper == kDelete ? kDeleteTitle : kCopyTitle));
  data.popwindow->SetActive(true);
  const List<std::string> options = GetMapIdAndNames();
  if (options.empty()) {
    Message(ToLanguage(kNoMaps));
    return;
  }
  SetDropDown(options);
  currentOperIndex = oper;
  // SetDropDown selects the first entry without notifying, so the description is filled by hand.
  // The operation must be stored first, because OnDropChange ignores calls outside open, delete
  // and copy.
  OnDropChange(data.drop->value);
}

List<std::string> FamousMapWindowEditor::GetMapIdAndNames() const {
  List<std::string> names;
  if (!FamousDataManager::data) return names;
  // MapAt walks the same container in the same order, which is what lets a position in the
  // drop-down stand for a map. Filtering or sorting here would break that.
  for (const auto& [id, map] : FamousDataManager::data->maps) names.push_back(Format("{0}__{1}", id, map->mapName));
  return names;
}

Ptr<FamousMapData> FamousMapWindowEditor::MapAt(int index) const {
  if (!FamousDataManager::data || index < 0) return nullptr;
  int at = 0;
  for (const auto& [id, map] : FamousDataManager::data->maps) {
    // The index is a position and not a map id; a negative one, or one past the end, gives null.
    if (at++ == index) return map;
  }
  return nullptr;
}

Ptr<FamousMapData> FamousMapWindowEditor::GetSelectMapData() const { return MapAt(data.drop->value); }

void FamousMapWindowEditor::SetDropDown(const List<std::string>& strs) {
  data.drop->SetOptions(strs);
  data.drop->SetValueWithoutNotify(0);
}

void FamousMapWindowEditor::OnDropChange(int index) {
  // While creating, the options are picture names and not maps, so there is nothing to describe.
  if (currentOperIndex < kOpen || currentOperIndex > kCopy) return;
  if (const Ptr<FamousMapData> map = MapAt(index)) data.dropInfo->SetText(MapInfo(map));
}

void FamousMapWindowEditor::PopSureBtn() {
  const std::string chosen = data.drop->Chosen();
  switch (currentOperIndex) {
    case kCreate:
      // The choice is empty when no picture name was offered, and then nothing is created.
      if (!chosen.empty()) CreateMap(chosen);
      break;
    case kOpen: {
      const Ptr<FamousMapData> map = GetSelectMapData();
      if (!map) break;
      // Comes before LoadMap, which draws the points of the current map.
      SetCurrentMapData(map);
      LoadMap(map->mapName);
      UIUtils::SimpleTips(FormatText(kOpened, map->id, map->mapName));
      break;
    }
    case kDelete: {
      const Ptr<FamousMapData> map = GetSelectMapData();
      if (!map) break;
      const std::string question = MapInfo(map) + " <color=red>" + ToLanguage(kAskDelete) + "</color>";
      UIUtils::MsgWindowAsk(question,
                            {this,
                             [this, map] {
                               if (!FamousDataManager::DeleteMap(map->id)) return;
                               const auto& maps = FamousDataManager::data->maps;
                               // The first remaining map is opened, even if the deleted map was
                               // not the open one. With none left, the empty name makes LoadMap
                               // clear the picture.
                               SetCurrentMapData(maps.empty() ? nullptr : maps.begin()->second);
                               LoadMap(_currentMapData ? _currentMapData->mapName : std::string());
                               // Fills the list again, since it still offers the deleted map.
                               OpenMap(kDelete);
                               UIUtils::MsgWindowConfirm(FormatText(kDeleted, map->id, map->mapName), {});
                             }},
                            {});
      break;
    }
    case kCopy: {
      const Ptr<FamousMapData> source = GetSelectMapData();
      if (!source) break;
      const Ptr<FamousMapData> copy = FamousDataManager::CreateMap(source->mapName);
      // CreateMap adds a first point of its own, which must not join the copied ones.
      copy->points.clear();
      // Each point is a new object, so moving one on the copy leaves the source as it was. The
      // copy stays in memory until a save.
      for (const auto& point : source->points) copy->points.push_back(New<FamousPointData>(*point));
      SetCurrentMapData(copy);
      LoadMap(copy->mapName);
      OpenMap(kCopy);
      UIUtils::MsgWindowConfirm(FormatText(kCopied, source->id, source->mapName, copy->id, copy->mapName), {});
      break;
    }
    default: break;
  }
}

void FamousMapWindowEditor::CreateMap(const std::string& name) {
  SetCurrentMapData(FamousDataManager::CreateMap(name));
  // A new map is written at once, unlike a copied one. If the write is refused the map still opens
  // in memory, and the manager has already reported the reason.
  const bool written = FamousDataManager::WriteToServer();
  LoadMap(_currentMapData->mapName);
  if (written) UIUtils::MsgWindowConfirm(FormatText(kCreated, _currentMapData->id, _currentMapData->mapName), {});
}

void FamousMapWindowEditor::ResetBuildId() {
  const Ptr<FamousMapData> map = currentMapData();
  if (!map) return;
  FamousDataManager::ResetIds(*map);
  // The items are keyed and labelled by the old ids, so they are parked and drawn afresh. The new
  // numbers reach the disk with the next save.
  ClearMapItems();
  CreateMapPoints();
  UIUtils::MsgWindowConfirm(FormatText(kRenumbered, map->id, map->mapName), {});
}

void FamousMapWindowEditor::SavePoint() {
  const Ptr<FamousMapData> map = currentMapData();
  if (!map) return;
  // Takes positions from the nodes on screen, since a newly placed point has 0, 0 in the data
  // until it is dragged or saved. A point without an item keeps the position it has.
  for (const auto& point : map->points) {
    const auto item = lists.find(point->id);
    if (item == lists.end() || !item->second) continue;
    point->x = FamousCityItemEditor::Rounded(item->second->node->LocalPosition().x);
    point->y = FamousCityItemEditor::Rounded(item->second->node->LocalPosition().y);
  }
  if (FamousDataManager::WriteToServer()) UIUtils::MsgWindowConfirm(ToLanguage(kSaved), {});
}

// ---- The scene

void FamousMapScence::OnFirstFrame() {
  if (isFamous) {
    OpenFamous();
  } else {
    OpenEnemy();
  }
}

void FamousMapScence::OpenFamous() {
  // The window may not be returned, and then no data is loaded.
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<FamousMapWindowEditor>(kFullScreen)) {
    window->ShowData(true);
  }
}

void FamousMapScence::OpenEnemy() {
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<FamousMapWindowEditor>(kFullScreen)) {
    window->ShowData(false);
  }
}

}  // namespace game

/*
 * Shows the cells and obstacles of the edited map and lets the user change them through two
 * panels, with filter banks that hide cells by type. Selecting a view opens its panel, which
 * writes straight into the map store's record and then has the view redraw itself from that
 * record. Nothing here writes a file, so edits last only once the store is saved. In the terrain,
 * army and filter banks a toggle's position in its list is the type it stands for, so the order of
 * the toggles matters. The filters and the obstacle deletion act through the open WarCreaterEditor
 * and do nothing without one.
 */
#include "campaign/editor/WarTerrainEditor.h"

#include <charconv>

#include "assets/AC_UI.h"
#include "assets/AC_WorldMap.h"
#include "campaign/editor/WarCreaterEditor.h"
#include "campaign/editor/WarMapFileEditor.h"
#include "campaign/map/GodsWarUtil.h"
#include "common/text/Format.h"
#include "config/campaign/GodsWar.h"
#include "config/store/TableLoader.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/InputField.h"
#include "engine/text/Text.h"
#include "ui/helpers/Dialogs.h"
#include "ui/lists/UIGridCount.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ColorUtils.h"

namespace game {
namespace {

constexpr TextId kNoArmy{11524}, kObstructKind{11520}, kObstructDesc{11522}, kWholeNumbersOnly{11523}, kCellAt{11527},
    kTerrainLine{68702}, kTreeKind{68703}, kArmyLine{11532};

std::string Say(TextId id) { return LanguageManager::ToLanguage(id); }

// Type 0 is no army, which the table has no row for: its text is the one a missing row gets, without the warning.
std::string ArmyDesc(int32_t type) { return type == 0 ? Say(kNoArmy) : GodsWarUtil::GetDescByArmyType(type); }

// None when no maps are loaded or the id is unknown, so callers test one pointer for both.
Ptr<WarMap> MapOf(int32_t id) { return WarMapFileEditor::data ? WarMapFileEditor::data->Maps.Get(id) : nullptr; }

// The whole text has to be one number in the int32 range. "-12" gives -12, while "", "12a", "1.5"
// and " 12" give none, since parsing must end exactly at the end of the text.
std::optional<int32_t> ParseInt32(std::string_view text) {
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// Takes direct children only and keeps their order, because callers use the position as the type.
// A missing root gives an empty list.
List<Ref<Toggle>> TogglesBelow(Ref<Node> root) {
  List<Ref<Toggle>> toggles;
  if (!root) return toggles;
  for (const Ref<Node>& child : root->Children()) {
    if (const Ref<Toggle> toggle = child->Get<Toggle>()) toggles.push_back(toggle);
  }
  return toggles;
}

}  // namespace

COMPONENT(WarTerrainEditor, WarTerrainBase, FIELDS(text, armyImage, imageCollider));
COMPONENT(WarTerrainSettingPanelEditor, Component, FIELDS(GridCount, content, terrainToggles),
          ACTIONS(SetTerrainType, Set1));
COMPONENT(WarObstructEditor, WarTerrainBase, FIELDS(image));
COMPONENT(WarObstructPanel, Component, FIELDS(inputX, inputY, desc), ACTIONS(ConfirmChange, DeleteObstruct));
COMPONENT(WarSwitchBase, Component, OPTIONAL(Toggles, ToggleAll), ACTIONS(Set));
COMPONENT(WarSwitchTerrain, WarSwitchBase);
COMPONENT(WarSwitchArmy, WarSwitchBase, FIELDS(GridCount));
COMPONENT(WarSwitchText, Component, FIELDS(toggle));

List<Ref<Toggle>> BuildArmyToggles(UIGridCount& grid) {
  const auto rows = TableLoader::Config().GodsWarArmyIcon();
  List<Ref<Toggle>> toggles;
  // The list is filled by the callback and returned right after this call, so the rows must be set
  // up before SetCount returns. Three table rows make four toggles.
  grid.SetCount(static_cast<int>(rows.size()) + 1,
                {kNoOwner, [&](Ref<UIGridItemBase> item, int index) {
                   const Ref<Toggle> toggle = item->node->Get<Toggle>();
                   if (const Ref<Node> label = item->node->Find("label")) {
                     // Item 0 has no table row, so the others are shifted by one: item 3 shows
                     // rows[2]. The conditional yields a temporary pointer, which the reference
                     // keeps alive to the end of the block.
                     const auto& row = index == 0 ? nullptr : rows[static_cast<size_t>(index - 1)];
                     label->Get<Text>()->SetText(row ? Say(TextId{row->NameId}) : Say(kNoArmy));
                   }
                   item->node->SetName(Format("army{0}", index));
                   toggles.push_back(toggle);
                 }});
  return toggles;
}

// ---- Cell view

void WarTerrainEditor::SetTerrain(Ptr<WarTerrain> cell) {
  WarTerrainBase::SetTerrain(std::move(cell));
  SetTerrainStateDesc();
}

// Rewrites the view from its record, so it has to run after each change to the record, and
// `warTerrain` must be set by then.
void WarTerrainEditor::SetTerrainStateDesc() {
  const WarTerrain& cell = *warTerrain;
  text->SetText(Format("{0}:{1}\r\n({2},{3})", GodsWarUtil::GetDescByTerrainType(cell.TerrainType),
                       ArmyDesc(cell.ArmyType), cell.x, cell.y));
  armyImage->node->SetActive(cell.ArmyType != 0);
  // Type 0 is kept out of the sprite lookup, as it stands for no army; the image has just been
  // hidden for it.
  const std::string sprite = cell.ArmyType != 0 ? GodsWarUtil::GetSpriteByArmyType(cell.ArmyType) : std::string();
  if (!sprite.empty() && AC_UI::IsIn_AC_UI(sprite)) armyImage->SetSprite(AC_UI::GetAssetFromUI<Sprite>(sprite));
}

void WarTerrainEditor::SetDescTextActive(bool on) { text->node->SetActive(on); }

void WarTerrainEditor::SetEventHandlerEnabled(bool on) {
  WarTerrainBase::SetEventHandlerEnabled(on);
  imageCollider->SetActive(on);
}

void WarTerrainEditor::OnSelect() {
  WarTerrainBase::OnSelect();
  const Ptr<WarMap> map = WarMapFileEditor::currentMap;
  // The panel gets ids, not the record, and looks the cell up in the store itself. Refresh is
  // handed over so that each edit in the panel comes back to this view.
  if (setPanel && map)
    setPanel->Show(map->id, GodsWarUtil::TerrainToIntId(*warTerrain), {this, &WarTerrainEditor::Refresh});
  SetItemColor(ColorUtils::BLUE);
}

void WarTerrainEditor::UnSelect() {
  WarTerrainBase::UnSelect();
  // The creater holds a single setting panel, so when the selection moves between cells this has
  // to run before the next cell's OnSelect, or it would close the panel just opened.
  if (setPanel) setPanel->node->SetActive(false);
  SetItemColor(kWhite);
}

// Fetches the record again by id, so the view follows the store if the object there was replaced.
// When the map or cell is gone it keeps the record it has, which also keeps `warTerrain` from
// becoming null.
void WarTerrainEditor::Refresh() {
  const Ptr<WarMap> map = WarMapFileEditor::currentMap ? MapOf(WarMapFileEditor::currentMap->id) : nullptr;
  if (const Ptr<WarTerrain> cell = map ? map->Terrains.Get(GodsWarUtil::TerrainToIntId(*warTerrain)) : nullptr) {
    warTerrain = cell;
  }
  SetTerrainStateDesc();
}

// ---- Cell setting panel

void WarTerrainSettingPanelEditor::OnCreate() {
  armyToggles = BuildArmyToggles(*GridCount);
  // `i` is captured by value, so each handler keeps its own type: the toggle at 0 clears the army,
  // the one at 2 sets type 2.
  for (int32_t i = 0; i < armyToggles.Count(); ++i) {
    armyToggles[static_cast<size_t>(i)]->onValueChanged.Add(this, [this, i](bool on) { OnArmyToggle(on, i); });
  }
}

void WarTerrainSettingPanelEditor::OnArmyToggle(bool on, int32_t type) {
  // Moving from type 2 to type 5 can report an off as well as an on; only the on carries the new
  // type, so the off is dropped.
  if (on) SetArmyType(type);
}

void WarTerrainSettingPanelEditor::Show(int32_t mapid, int32_t id, Action onChange) {
  OnChange = std::move(onChange);
  node->SetActive(true);
  const Ptr<WarMap> map = MapOf(mapid);
  // Set to none when the lookup fails, which makes the setters below return early instead of
  // writing to the cell shown before.
  currentTerrain = map ? map->Terrains.Get(id) : nullptr;
  if (!currentTerrain) {
    Log::Error("map {} has no cell {}", mapid, id);
    return;
  }
  // The record is already what the toggles say: setting them writes the same values back.
  if (const auto type = currentTerrain->TerrainType; type >= 0 && type < terrainToggles.Count()) {
    terrainToggles[static_cast<size_t>(type)]->SetOnWithoutNotify(true);
  }
  if (const auto type = currentTerrain->ArmyType; type >= 0 && type < armyToggles.Count()) {
    armyToggles[static_cast<size_t>(type)]->SetOnWithoutNotify(true);
  }
  ShowContent();
}

void WarTerrainSettingPanelEditor::ShowContent() {
  if (!currentTerrain) return;
  const WarTerrain& cell = *currentTerrain;
  content->SetText(Format(Say(kCellAt), cell.x, cell.y) +
                   Format(Say(kTerrainLine), cell.TerrainType, GodsWarUtil::GetDescByTerrainType(cell.TerrainType)) +
                   Format(Say(kArmyLine), cell.ArmyType, ArmyDesc(cell.ArmyType)));
}

// Changes the store's own record in memory. The write comes before OnChange, because the cell view
// redraws by reading that same record.
void WarTerrainSettingPanelEditor::SetTerrainType(int32_t type) {
  if (!currentTerrain) return;
  currentTerrain->TerrainType = type;
  ShowContent();
  if (OnChange) OnChange();
}

void WarTerrainSettingPanelEditor::SetArmyType(int32_t type) {
  if (!currentTerrain) return;
  // 0 is a valid choice and means that no army holds the cell.
  currentTerrain->ArmyType = type;
  ShowContent();
  if (OnChange) OnChange();
}

void WarTerrainSettingPanelEditor::Set1() {
  terrainToggles = TogglesBelow(node->Find("Root/Background/TerrainType"));
  armyToggles = TogglesBelow(node->Find("Root/Background/ArmyType"));
}

// ---- Obstruct view

void WarObstructEditor::SetObstruct(Ptr<WarObstruct> obstruct) {
  warObstruct = std::move(obstruct);
  UpdateObstruct();
}

// Brings the name, picture and position in line with the record; it is called again after the
// panel edits the coordinates.
void WarObstructEditor::UpdateObstruct() {
  const WarObstruct& o = *warObstruct;
  node->SetName(Format("{0}({1},{2})", o.ImageName, o.x, o.y));
  if (const auto sprite = AC_WorldMap::GetAssetFromWorldMap<Sprite>(o.ImageName)) {
    image->SetSprite(sprite);
    // Has to follow SetSprite, since the native size is that of the sprite just set.
    image->SetNativeSize();
  }
  node->SetAnchoredPosition({o.x, o.y});
}

// With the raycast target off the image takes no pointer hits, so clicks can reach the cells
// beneath it.
void WarObstructEditor::SetEventHandlerEnabled(bool on) {
  WarTerrainBase::SetEventHandlerEnabled(on);
  image->SetRaycastTarget(on);
}

void WarObstructEditor::OnSelect() {
  // Runs before the panel is filled, so the panel shows any change the handler makes to the
  // record.
  if (OnClickAction) OnClickAction(this);
  if (warPanel) warPanel->ShowObstruct(this);
  SetItemColor(ColorUtils::BLUE);
}

void WarObstructEditor::UnSelect() {
  WarTerrainBase::UnSelect();
  if (warPanel) warPanel->node->SetActive(false);
  SetItemColor(kWhite);
}

void WarObstructEditor::OnPressDown() {
  if (OnPressDownAction) OnPressDownAction(this);
}

void WarObstructEditor::OnPressUp() {
  if (OnPressUpAction) OnPressUpAction(this);
}

// ---- Obstruct panel

void WarObstructPanel::ShowObstruct(Ref<WarObstructEditor> view) {
  node->SetActive(true);
  warObstruct = view;
  // The view must already have been given its record by SetObstruct; there is no check for a
  // missing one.
  const WarObstruct& o = *view->warObstruct;
  const std::string kind = Say(o.type == GodsWarUtil::TREE ? kTreeKind : kObstructKind);
  desc->SetText(Format(Say(kObstructDesc), o.ImageName, kind));
  inputX->SetText(Format("{0}", o.x));
  inputY->SetText(Format("{0}", o.y));
}

// Both fields are parsed before either coordinate is written, so "120" with "4x" moves nothing.
// With no obstacle selected it ends at the same tip.
void WarObstructPanel::ConfirmChange() {
  const auto x = ParseInt32(inputX->Text());
  const auto y = ParseInt32(inputY->Text());
  if (!x || !y || !warObstruct) {
    UIUtils::SimpleTips(Say(kWholeNumbersOnly), UIUtils::TipsShowTime, UIUtils::TipsFadeTime);
    return;
  }
  warObstruct->warObstruct->x = static_cast<float>(*x);
  warObstruct->warObstruct->y = static_cast<float>(*y);
  warObstruct->UpdateObstruct();
}

void WarObstructPanel::DeleteObstruct() {
  // Passes the view, not the record, as the creater owns the pool and the list of views.
  if (const Ref<WarCreaterEditor> creater = WarCreaterEditor::Instance()) creater->DeleteObstruct(warObstruct);
}

// ---- Filters

void WarSwitchBase::OnCreate() {
  // A subclass may fill the bank here, as the army filter does. If the list is still empty, the
  // toggles are gathered from the child nodes instead.
  BuildToggles();
  if (Toggles.empty()) Set();
  // Set finds the "all" toggle itself; this lookup serves banks whose toggles were built and that
  // skipped Set.
  if (!ToggleAll) {
    if (const Ref<Node> all = node->Find("all")) ToggleAll = all->Get<Toggle>();
  }
  for (const Ref<Toggle>& toggle : Toggles) toggle->onValueChanged.Add(this, &WarSwitchBase::ToggleOneAction);
  if (ToggleAll) ToggleAll->onValueChanged.Add(this, &WarSwitchBase::ToggleAllAction);
}

void WarSwitchBase::OnDestroy() {
  for (const Ref<Toggle>& toggle : Toggles) {
    // A toggle may already be destroyed when the bank goes, hence the test before unsubscribing.
    if (toggle) toggle->onValueChanged.Remove(this, &WarSwitchBase::ToggleOneAction);
  }
  if (ToggleAll) ToggleAll->onValueChanged.Remove(this, &WarSwitchBase::ToggleAllAction);
}

// Switching one type off also switches "all" off. `isOne` makes ToggleAllAction ignore that
// change; without it every type would be switched on again, undoing the click.
void WarSwitchBase::ToggleOneAction(bool on) {
  if (isAll) return;
  isOne = true;
  if (!on && ToggleAll) ToggleAll->SetOn(false);
  SetAll();
  isOne = false;
}

void WarSwitchBase::ToggleAllAction(bool /*on*/) {
  if (isOne) return;
  // Each SetOn below can call ToggleOneAction; the flag silences those calls, so the filter is
  // applied once at the end and not once for each toggle.
  isAll = true;
  // Either way every type is switched on: "all" shows every cell, and a type is hidden by its own toggle.
  for (const Ref<Toggle>& toggle : Toggles) toggle->SetOn(true);
  SetAll();
  isAll = false;
}

void WarSwitchBase::Set() {
  Toggles.clear();
  ToggleAll = {};
  for (const Ref<Node>& child : node->Children()) {
    const Ref<Toggle> toggle = child->Get<Toggle>();
    if (!toggle) continue;
    // Matches "all" anywhere in the name, so a child for a type must not contain it: "wall" would
    // be taken as the "all" toggle. If several match, the last one wins.
    if (child->Name().find("all") != std::string::npos) {
      ToggleAll = toggle;
    } else {
      Toggles.push_back(toggle);
    }
  }
}

// Applies the whole bank each time, not just the toggle that changed. Grassland is type 4, so the
// fifth toggle shows or hides the grassland cells.
void WarSwitchTerrain::SetAll() {
  const Ref<WarCreaterEditor> creater = WarCreaterEditor::Instance();
  if (!creater) return;
  for (int32_t i = 0; i < Toggles.Count(); ++i) {
    creater->SetTerrainActiveByTerrainType(i, Toggles[static_cast<size_t>(i)]->IsOn());
  }
}

// The result has at least the "none" toggle, so the base never falls back to gathering children
// for this bank.
void WarSwitchArmy::BuildToggles() { Toggles = BuildArmyToggles(*GridCount); }

void WarSwitchArmy::SetAll() {
  const Ref<WarCreaterEditor> creater = WarCreaterEditor::Instance();
  if (!creater) return;
  for (int32_t i = 0; i < Toggles.Count(); ++i) {
    // Position 0 governs the cells that no army holds.
    creater->SetTerrainActiveByArmyType(i, Toggles[static_cast<size_t>(i)]->IsOn());
  }
}

void WarSwitchText::OnCreate() { toggle->onValueChanged.Add(this, &WarSwitchText::OnToggle); }

void WarSwitchText::OnToggle(bool on) {
  if (const Ref<WarCreaterEditor> creater = WarCreaterEditor::Instance()) creater->SetTerrainDescActive(on);
}

}  // namespace game

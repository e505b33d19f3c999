/*
 * Fills three strips from the flag table, keeps a chosen position for each and draws the
 * combination in the preview. Show builds the strips, turns the given row ids into positions and
 * centres them; clicks and the random draw then change the positions, and UpdateFlagUI turns them
 * back into row ids. Item names carry both numbers, so MakeItem, PositionOf and RowIdOf must agree
 * on the format. ConfirmClick hands over the ids UpdateFlagUI last stored, so a change of position
 * has to be followed by that call.
 */
#include "guild/flag/EditorFlagWindow.h"

#include "assets/AC_UI.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/value/RandomUtils.h"
#include "config/guild/Guild.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/layout/Layout.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "guild/flag/ForceFlag.h"
#include "protocol/guild/Records.h"
#include "ui/lists/ScrollHelpers.h"
#include "ui/widgets/ColorUtils.h"

namespace game {

COMPONENT(EditorFlagWindow, WindowBase,
          FIELDS(colorCenter, tuAnCenter, flagCenter, colorItem, tuAnItem, flagItem, colorParent, tuAnParent,
                 flagParent, forceFlag),
          ACTIONS(RandomClick, ConfirmClick, CloseClick));

namespace {

constexpr float kChosenScale = 1.3f;

Ref<Sprite> Part(std::string_view name) {
  if (name.empty() || !AC_UI::IsIn_AC_UI(name)) return {};
  return AC_UI::GetAssetFromUI<Sprite>(name);
}

}  // namespace

// Parses the text before the first underscore, so "3_105" gives 3. Without an underscore the whole
// name is parsed, and text that is not a number gives 0.
int32_t EditorFlagWindow::PositionOf(std::string_view name) {
  return TryParseInt(name.substr(0, name.find('_'))).value_or(0);
}

// Parses what follows the first underscore, so "3_105" gives 105. A name without one gives 0, an
// id ForceFlag::ShowFlag refuses to draw.
int32_t EditorFlagWindow::RowIdOf(std::string_view name) {
  const size_t underscore = name.find('_');
  return underscore == std::string_view::npos ? 0 : TryParseInt(name.substr(underscore + 1)).value_or(0);
}

// An empty list also gives 0; CenterTarget and UpdateFlagUI check the range again before they
// index with it.
int32_t EditorFlagWindow::IndexOfRow(const List<Ref<Node>>& items, int32_t rowId) {
  for (int i = 0; i < items.Count(); ++i) {
    if (items[i] && RowIdOf(items[i]->Name()) == rowId) return i;
  }
  return 0;
}

void EditorFlagWindow::Show(Ptr<FlagData> flagData, FlagCallback callBack) {
  if (!flagData) return;
  CallBack = std::move(callBack);
  ShowList();
  // The strips centre on measured items in a measured view, so the window is laid out before they move.
  engine::Layout::RebuildNow(node);
  // Row ids can be looked up only once ShowList has named the items: with "0_101" and "1_105" in
  // the strip, a colour of 105 becomes position 1.
  selectColorIndex = IndexOfRow(colorList, flagData->Colour);
  selectIgnetteIndex = IndexOfRow(tuAnList, flagData->Picture);
  selectFlagIndex = IndexOfRow(flagGoList, flagData->Style);
  CenterTarget(colorCenter, selectColorIndex, colorList);
  CenterTarget(tuAnCenter, selectIgnetteIndex, tuAnList);
  CenterTarget(flagCenter, selectFlagIndex, flagGoList);
  UpdateFlagUI();
}

void EditorFlagWindow::Clear(List<Ref<Node>>& items) {
  for (const Ref<Node>& item : items) {
    if (item) item->Destroy();
  }
  items.clear();
}

// The index written into the name must be the place the item takes in its list, because a click
// reads it back as the selection.
Ref<Node> EditorFlagWindow::MakeItem(const Ref<Node>& itemTemplate, const Ref<Node>& parent, int index, int32_t rowId) {
  const Ref<Node> item = itemTemplate->Instantiate(parent);
  item->SetName(Format("{0}_{1}", index, rowId));
  item->SetActive(true);
  item->SetLocalScale(1.0f);
  return item;
}

// A reused window builds its strips anew rather than adding a further set.
void EditorFlagWindow::ShowList() {
  Clear(colorList);
  Clear(tuAnList);
  Clear(flagGoList);
  int index = 0;
  for (const auto& row : ToForceFlagDefineList(ForceFlag::kColourType)) {
    const Ref<Node> item = MakeItem(colorItem, colorParent, index++, row->Id);
    if (const auto image = item->Get<Image>()) image->SetColor(ColorUtils::HexToColor(row->Name));
    if (const auto button = item->Get<Button>()) button->onClick.Add(this, [this, item] { SelectColor(item); });
    colorList.push_back(item);
  }
  // The count restarts for each strip, so that positions match the list being filled and not the
  // items made before it.
  index = 0;
  for (const auto& row : ToForceFlagDefineList(ForceFlag::kPatternType)) {
    const Ref<Node> item = MakeItem(tuAnItem, tuAnParent, index++, row->Id);
    // The item's frame stays; the emblem goes on the picture inside it.
    const Ref<Image> image = item->ChildCount() > 0 ? item->Child(0)->Get<Image>() : item->Get<Image>();
    if (image) image->SetSprite(Part(row->Name));
    if (const auto button = item->Get<Button>()) button->onClick.Add(this, [this, item] { SelectTuAn(item); });
    tuAnList.push_back(item);
  }
  index = 0;
  for (const auto& row : ToForceFlagDefineList(ForceFlag::kShapeType)) {
    const Ref<Node> item = MakeItem(flagItem, flagParent, index++, row->Id);
    const auto [pole, cloth] = ForceFlag::ShapeSprites(row->Name);
    const List<Ref<Image>> images = item->GetAllInChildren<Image>();
    if (images.Count() > 0) images[0]->SetSprite(Part(pole));
    if (images.Count() > 1) images[1]->SetSprite(Part(cloth));
    if (const auto button = item->Get<Button>()) button->onClick.Add(this, [this, item] { SelectFlag(item); });
    flagGoList.push_back(item);
  }
}

void EditorFlagWindow::SelectColor(Ref<Node> item) {
  if (!item) return;
  selectColorIndex = PositionOf(item->Name());
  CenterTarget(colorCenter, selectColorIndex, colorList);
  UpdateFlagUI();
}

void EditorFlagWindow::SelectTuAn(Ref<Node> item) {
  if (!item) return;
  selectIgnetteIndex = PositionOf(item->Name());
  CenterTarget(tuAnCenter, selectIgnetteIndex, tuAnList);
  UpdateFlagUI();
}

void EditorFlagWindow::SelectFlag(Ref<Node> item) {
  if (!item) return;
  selectFlagIndex = PositionOf(item->Name());
  CenterTarget(flagCenter, selectFlagIndex, flagGoList);
  UpdateFlagUI();
}

// An index outside the strip changes neither the scroll nor the scales. Otherwise all items go
// back to normal size first, so the previous choice does not stay enlarged.
void EditorFlagWindow::CenterTarget(const Ref<UGUICenterOnChild>& center, int32_t index, const List<Ref<Node>>& items) {
  if (index < 0 || index >= items.Count()) return;
  center->Center(index);
  for (const Ref<Node>& item : items) {
    if (item) item->SetLocalScale(1.0f);
  }
  items[index]->SetLocalScale(kChosenScale);
}

// Reads the chosen ids back from the item names. A position without an item gives 0, and the
// preview then keeps its last flag although the stored id is already 0.
void EditorFlagWindow::UpdateFlagUI() {
  const auto rowAt = [](const List<Ref<Node>>& items, int32_t index) {
    return index >= 0 && index < items.Count() && items[index] ? RowIdOf(items[index]->Name()) : 0;
  };
  currFlagId = rowAt(flagGoList, selectFlagIndex);
  currColorId = rowAt(colorList, selectColorIndex);
  currDesignId = rowAt(tuAnList, selectIgnetteIndex);
  forceFlag->ShowFlag(currFlagId, currDesignId, currColorId);
}

// Draws the three positions independently, then takes the same path as a click: centre the strips
// first, refresh the ids and preview last.
void EditorFlagWindow::RandomClick() {
  selectFlagIndex = RandomUtils::RandomInt(0, flagGoList.Count());
  selectIgnetteIndex = RandomUtils::RandomInt(0, tuAnList.Count());
  selectColorIndex = RandomUtils::RandomInt(0, colorList.Count());
  CenterTarget(colorCenter, selectColorIndex, colorList);
  CenterTarget(tuAnCenter, selectIgnetteIndex, tuAnList);
  CenterTarget(flagCenter, selectFlagIndex, flagGoList);
  UpdateFlagUI();
}

void EditorFlagWindow::ConfirmClick() {
  // The opener gets a newly made record, so the one passed to Show is left unchanged, and gets it
  // before the window finishes.
  if (CallBack) CallBack(New<FlagData>(FlagData{.Colour = currColorId, .Picture = currDesignId, .Style = currFlagId}));
  FinishWindow();
}

void EditorFlagWindow::CloseClick() { FinishWindow(); }

}  // namespace game

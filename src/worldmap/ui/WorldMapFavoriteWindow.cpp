/*
 * Shows the saved map bookmarks by tab with one of them in detail, and holds a second, independent
 * window that takes the map to typed coordinates. The manager's list is the source: RefreshList
 * filters it into curData, hands that to the list view and has the first row selected, which fills
 * the details through SetSelectData. Deleting edits the manager's list, saves it and refreshes.
 * The coordinate window confines its numbers both while they are typed and when they are
 * confirmed.
 */
#include "worldmap/ui/WorldMapFavoriteWindow.h"

#include <charconv>

#include "engine/canvas/Graphic.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/tasks/Waits.h"
#include "engine/text/InputField.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/player/Player.h"
#include "protocol/social/Chat.h"
#include "protocol/worldmap/MapFiles.h"
#include "social/chat/ChatManager.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Icons.h"
#include "ui/localisation/LanguageManager.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/coords/WorldMapIndex.h"
#include "worldmap/data/WorldMapFavoriteManager.h"

namespace game {

COMPONENT(FavoriteListItem, BaseListViewItem, FIELDS(_window, _icon, _tagName, _pos), ACTIONS(OnClick_SelectItem));
COMPONENT(WorldMapFavoriteWindow, WindowBase,
          FIELDS(_listView, _name, _pos, _type, _icon, _btn1, _btn2, _btn3, _hint, _details, _list, tabs),
          ACTIONS(OnClick_Tab, OnClick_DeleteOne, OnClick_AllDelete, OnClikc_ShareOnce, OnClick_Goto, OnClick_Back));
COMPONENT(WorldMapGotoWindow, WindowBase, FIELDS(_inputX, _inputY),
          ACTIONS(OnChange_PosX, OnChange_PosY, OnClick_OK, OnClick_Cancel));

namespace {

constexpr TextId kDeleted = 10505;
constexpr TextId kAskDeleteAll = 10504;
constexpr TextId kNoGuild = 10492;
constexpr TextId kAskShare = 10490;
constexpr TextId kSharedPrefix = 13268;
constexpr TextId kUnknownType = 10412;
// Empty land and the non-player camps share a tab.
constexpr int32_t kNpcCategory = 14;
constexpr float kRowIconScale = 0.6f;
// Upper bound of Confine: each axis runs from 0 to 511.
constexpr int32_t kLastTile = 511;

}  // namespace

// ---- A row

void FavoriteListItem::SetData(const std::any& entry, Ref<ListView> listView) {
  BaseListViewItem::SetData(entry, listView);
  SetActive(true);
  // An entry of another type leaves data as it was, and the row then redraws what it already had.
  if (const auto* favourite = DataAs<Ptr<MapFavoriteItem>>(entry)) data = *favourite;
  if (!data) return;
  if (_icon) {
    _icon->SetSprite(UIUtils::GetIconByString(data->Icon));
    _icon->SetNativeSize();
    // Applied on top of the native size: a picture 100 wide is drawn 60 wide in the row.
    // RefreshItem sets no scale for the details.
    _icon->node->SetLocalScale(kRowIconScale);
  }
  if (_tagName) _tagName->SetText(data->Name);
  if (_pos) _pos->SetText(WorldMapIndex::ToPosString(data->PosX, data->PosY));
}

// Reached by a tap and also from RefreshState, which selects the first row this way.
void FavoriteListItem::OnClick_SelectItem() {
  if (_window) _window->SetSelectData(data);
}

// ---- The favourites window

bool WorldMapFavoriteWindow::InCategory(int32_t category, int32_t type) {
  // Category 0 is the tab that lists everything, so type 0 cannot have a tab of its own.
  if (category == 0) return true;
  // On tab 14 types 0 and 14 pass, while 12 does not.
  if (category == kNpcCategory) return type == 0 || type == kNpcCategory;
  return type == category;
}

// Types outside 10 to 18 get the common fallback text. That includes type 0, although it is listed
// on tab 14.
std::string WorldMapFavoriteWindow::GetShowType(int32_t type) {
  switch (type) {
    case 10: return ToLanguage(10498);
    case 11: return ToLanguage(4877);
    case 12: return ToLanguage(10500);
    case 13: return ToLanguage(4875);
    case 14: return "NPC";
    case 15: return ToLanguage(10501);
    case 16: return ToLanguage(10502);
    case 17: return ToLanguage(10503);
    case 18: return ToLanguage(11148);
    default: return ToLanguage(kUnknownType);
  }
}

void WorldMapFavoriteWindow::OnAwake() {
  WindowBase::OnAwake();
  curType = 0;
  // The manager stays null without a document, so each method that uses it tests it first.
  if (const Ref<GameDocument> document = GameDocument::Instance()) manager = document->WorldMapFavoriteManager;
  curData.clear();
}

void WorldMapFavoriteWindow::DoEnable() {
  WindowBase::DoEnable();
  RefreshList();
}

// Waits one frame, then fills the list at once through the overload below. curType is read after
// the wait, so a tab chosen in between is the one drawn.
Task<> WorldMapFavoriteWindow::RefreshList() {
  co_await NextFrame(this);
  RefreshList(curType);
}

void WorldMapFavoriteWindow::RefreshList(int32_t type) {
  curData.clear();
  // Clears the details before the new rows arrive; a tab without bookmarks would otherwise go on
  // holding the earlier selection, since RefreshState selects nothing there.
  SetSelectData(nullptr);
  if (manager) {
    for (const Ptr<MapFavoriteItem>& item : manager->ListData()) {
      if (InCategory(type, item->Type)) curData.push_back(item);
    }
  }
  // Has to come before RefreshState, which takes the first row out of this view.
  if (_listView) _listView->UpdateList(curData);
  RefreshState();
  curType = type;
}

void WorldMapFavoriteWindow::RefreshState() {
  const bool empty = curData.empty();
  if (_hint) _hint->SetActive(empty);
  if (_details) _details->SetActive(!empty);
  if (_list) _list->SetActive(!empty);
  if (empty || !_listView) return;
  // The list shows its rows in order from the top: the first one is selected.
  if (const Ref<Node> first = _listView->ContentAt(0)) {
    // Uses the row's own click, so selecting by code and by tap follow the same path into
    // SetSelectData.
    if (const Ref<FavoriteListItem> row = first->Get<FavoriteListItem>()) row->OnClick_SelectItem();
  }
}

// The selection is changed through here so that details and buttons follow it; null empties them.
void WorldMapFavoriteWindow::SetSelectData(Ptr<MapFavoriteItem> data) {
  selectData = std::move(data);
  RefreshItem();
}

void WorldMapFavoriteWindow::RefreshItem() {
  if (selectData) {
    if (_icon) {
      _icon->SetSprite(UIUtils::GetIconByString(selectData->Icon));
      _icon->SetNativeSize();
    }
    if (_name) _name->SetText(selectData->Name);
    if (_pos) _pos->SetText(WorldMapIndex::ToPosString(selectData->PosX, selectData->PosY));
    if (_type) _type->SetText(GetShowType(selectData->Type));
    ToolStatusSwitch(true);
    return;
  }
  // Only the texts are blanked here, because the switch below hides the icon together with the
  // buttons.
  for (const Ref<Text>& text : {_name, _pos, _type}) {
    if (text) text->SetText("");
  }
  ToolStatusSwitch(false);
}

void WorldMapFavoriteWindow::ToolStatusSwitch(bool isOn) {
  if (_icon) _icon->SetActive(isOn);
  for (const Ref<Node>& button : {_btn1, _btn2, _btn3}) {
    if (button) button->SetActive(isOn);
  }
}

void WorldMapFavoriteWindow::OnClick_Tab(int32_t category) {
  for (const Ref<Toggle>& tab : tabs) {
    // A tab is found by its node's name, so category 14 needs a toggle named "14".
    if (!tab || tab->node->Name() != std::to_string(category)) continue;
    if (const Ref<Graphic> check = tab->Check()) check->node->SetActive(tab->IsOn());
    // A tab that is off only has its mark hidden. Tapping the current tab again does not reload
    // it, which would move the selection back to the first row.
    if (tab->IsOn() && category != curType) RefreshList(category);
    return;
  }
}

void WorldMapFavoriteWindow::OnClick_DeleteOne() {
  if (!manager || !selectData) return;
  manager->ListData().Remove(selectData);
  // A deletion is kept at once, however the window closes afterwards.
  manager->SaveFavoriteData();
  // The refresh a frame later moves the selection to the first bookmark left on this tab, or to
  // none.
  RefreshList();
  UIUtils::SimpleTips(ToLanguage(kDeleted));
}

// Deletes what the current tab lists, not the whole collection: with 3 of 10 bookmarks on the tab,
// 7 remain.
Task<> WorldMapFavoriteWindow::OnClick_AllDelete() {
  // The window can go away while the question is open, so self is tested after the wait and before
  // any member is touched.
  const Ref<WorldMapFavoriteWindow> self = this;
  if (!co_await UIUtils::MsgWindowAskAwait(ToLanguage(kAskDeleteAll)) || !self || !manager) co_return;
  // curData is a separate list of the same pointers, so removing from the manager's list does not
  // disturb this loop.
  for (const Ptr<MapFavoriteItem>& item : curData) manager->ListData().Remove(item);
  manager->SaveFavoriteData();
  RefreshList();
  UIUtils::SimpleTips(ToLanguage(kDeleted));
}

Task<> WorldMapFavoriteWindow::OnClikc_ShareOnce() {
  const Ref<GameDocument> document = GameDocument::Instance();
  // Held in a local, so the message is about the bookmark chosen at the tap even if the selection
  // changes while the question is open.
  const Ptr<MapFavoriteItem> shared = selectData;
  if (!document || !document->PlayerManager || !document->PlayerManager->mPlayerData || !shared) co_return;
  // A guild id below 1 means the player has no guild to share with.
  if (document->PlayerManager->mPlayerData->GangId < 1) {
    UIUtils::SimpleTips(ToLanguage(kNoGuild));
    co_return;
  }
  if (!co_await UIUtils::MsgWindowAskAwait(ToLanguage(kAskShare))) co_return;
  // Fetched again, because the document or its chat manager may be gone after the wait.
  const Ref<GameDocument> after = GameDocument::Instance();
  if (!after || !after->ChatManager) co_return;
  // A bookmark named Camp at 120, 45 gives the target "120,45" and the text
  // "i13268_Camp_(120,45)". The prefix is sent as its text number, not as translated words.
  after->ChatManager->SendShareHref(
      HrefEnum::pos, fmt::format("{},{}", shared->PosX, shared->PosY),
      fmt::format("i{}_{}_({},{})", static_cast<int>(kSharedPrefix), shared->Name, shared->PosX, shared->PosY),
      ChatChanel::GangChanel);
}

// Without a selection this only closes the window.
void WorldMapFavoriteWindow::OnClick_Goto() {
  if (selectData) WorldMapControl::Instance().GotoTarget(selectData->PosX, selectData->PosY);
  CloseWindow();
}

void WorldMapFavoriteWindow::OnClick_Back() { CloseWindow(); }

// Both buttons that leave the window come through here, so the bookmarks are saved before it
// finishes.
void WorldMapFavoriteWindow::CloseWindow() {
  if (manager) manager->SaveFavoriteData();
  FinishWindow();
}

// ---- Go to a coordinate

void WorldMapGotoWindow::Show(int32_t posX, int32_t posY) {
  // The numbers are shown as given; OnClick_OK confines them before they are used.
  if (_inputX) _inputX->SetText(std::to_string(posX));
  if (_inputY) _inputY->SetText(std::to_string(posY));
}

int32_t WorldMapGotoWindow::Confine(std::string_view value) {
  int32_t number = 0;
  // What is no whole number, one too long for it included, counts as 0.
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  // Parsing stops at the first odd character, so "12a" would read as 12; the test of the end turns
  // it into 0.
  if (error != std::errc{} || end != value.data() + value.size()) number = 0;
  // 600 becomes 511 and -5 becomes 0.
  return std::clamp<int32_t>(number, 0, kLastTile);
}

void WorldMapGotoWindow::OnChange_PosX(std::string value) {
  const std::string confined = std::to_string(Confine(value));
  // The field is rewritten only when the text differs: "007" turns into "7" and an empty field
  // into "0". Confined text confines to itself, so a change reported by this rewrite would go no
  // further.
  if (_inputX && confined != value) _inputX->SetText(confined);
}

void WorldMapGotoWindow::OnChange_PosY(std::string value) {
  const std::string confined = std::to_string(Confine(value));
  if (_inputY && confined != value) _inputY->SetText(confined);
}

// Reads the fields again instead of relying on the change handlers, since Show can put in any
// number. A missing field counts as 0.
void WorldMapGotoWindow::OnClick_OK() {
  const int32_t x = _inputX ? Confine(_inputX->Text()) : 0;
  const int32_t y = _inputY ? Confine(_inputY->Text()) : 0;
  WorldMapControl::Instance().GotoTarget(x, y);
  FinishWindow();
}

void WorldMapGotoWindow::OnClick_Cancel() { FinishWindow(); }

}  // namespace game

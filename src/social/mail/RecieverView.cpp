/*
 * Lets the player pick a mail receiver from three lists, and block or unblock players on the way.
 * RecieverView holds the chosen tab and the caller's callback and hands both to the list view. The
 * list view copies that tab's entries from the managers and fills a row for each on request. A
 * click travels back from the row through its owner to the list, which either passes the name to
 * the callback or removes the player from the block list. The lists come from what the managers
 * already hold, so they must be loaded before UpdateList.
 */
#include "social/mail/RecieverView.h"

#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "guild/GangManager.h"
#include "network/GameDocument.h"
#include "protocol/social/Mail.h"
#include "social/mail/MailManager.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/widgets/ToggleGroups.h"

namespace game {

COMPONENT(MailRecieverListView, Component, FIELDS(list));
COMPONENT(MailRecieverListItem, BaseListViewItem, FIELDS(NameLbl, headImg, addBtn, minusBtn, blackBtn, blackLable));
COMPONENT(RecieverView, Component, FIELDS(closeBtn, toggles, view));

namespace {

MailManager& Mails() { return *GameDocument::Instance()->MailManager; }

// Builds a fresh list on each call, so later changes to the managers' maps show only after another
// SetReciever. A type outside the three tabs, None included, gives an empty list.
List<Ptr<MailPlayerInfo>> EntriesOf(MailRecieverType type) {
  List<Ptr<MailPlayerInfo>> entries;
  switch (type) {
    case MailRecieverType::Recent:
      for (const auto& [name, player] : Mails().recentDics) entries.push_back(player);
      break;
    case MailRecieverType::Party: entries = GameDocument::Instance()->GangManager->GetGangMailLists(); break;
    case MailRecieverType::Black:
      for (const auto& [name, player] : Mails().blackDics) entries.push_back(player);
      break;
    default: break;
  }
  return entries;
}

}  // namespace

// ---- The list

void MailRecieverListView::Show(MailRecieverType type, Callback<void(std::string)> onNameChange, bool reposition) {
  OnNameChange = std::move(onNameChange);
  SetReciever(type, reposition);
}

void MailRecieverListView::SetReciever(MailRecieverType type, bool reposition) {
  players.clear();
  currentType = type;
  players = EntriesOf(type);
  // The rows read players when they are filled, so the list must be replaced before the row count
  // is bound.
  list->BindRows(players.Count(),
                 {this, [this](const int& index, Ref<BaseListViewItem> row) { SetItemData(row, index); }});
  if (reposition) {
    list->SetRootPosY(0);
    list->RefreshAllItems();
  }
}

// The index is checked against players because a row can be asked for at a position the current
// list no longer has. The owner is set here because the row reports its click through it.
void MailRecieverListView::SetItemData(Ref<BaseListViewItem> row, int index) {
  const Ref<MailRecieverListItem> item = row.As<MailRecieverListItem>();
  if (!item || index < 0 || index >= players.Count()) return;
  item->owner = this;
  item->SetDataAndType(players[index], index, currentType == MailRecieverType::Black);
}

// The add and minus buttons both end up here, and the tab on show decides what the click means.
void MailRecieverListView::ItemOnClick(const Ptr<MailPlayerInfo>& data) {
  if (!data) return;
  if (currentType == MailRecieverType::Black) {
    DeleteBlackName(data);
  } else {
    AddName(data);
  }
}

void MailRecieverListView::AddName(const Ptr<MailPlayerInfo>& data) {
  if (OnNameChange) OnNameChange(data->PlayerName);
}

Task<> MailRecieverListView::DeleteBlackName(Ptr<MailPlayerInfo> data) {
  // Rebuilds whichever tab is current once the server call is done, without moving the scroll
  // position. A failed removal leaves the list as it is.
  if (co_await Mails().DeleteBlackList(data->PlayerName)) SetReciever(currentType, false);
}

// ---- A row

void MailRecieverListItem::OnCreate() {
  addBtn->onClick.Add(this, &MailRecieverListItem::ClickBtn);
  minusBtn->onClick.Add(this, &MailRecieverListItem::ClickBtn);
  blackBtn->onClick.Add(this, [this] { AddBlackName(); });
}

void MailRecieverListItem::OnDestroy() {
  for (const Ref<Button>& button : {addBtn, minusBtn, blackBtn}) {
    if (button) button->onClick.RemoveAll(this);
  }
}

void MailRecieverListItem::SetDataAndType(Ptr<MailPlayerInfo> player, int index, bool black) {
  if (!player) return;
  data = std::move(player);
  node->SetName(Format("player{0}", index));
  UIUtils::SetPlayerText(NameLbl, data->PlayerName);
  headImg->SetSprite(UIUtils::GetIconByString(data->Head));
  // The black argument tells which tab is on show, inBlack whether this player is blocked. A
  // blocked player among the recent contacts gets the add button and the blocked mark; on the
  // block list tab only the minus button remains.
  const bool inBlack = Mails().IsInBlack(data->PlayerName);
  addBtn->node->SetActive(!black);
  minusBtn->node->SetActive(black);
  blackBtn->node->SetActive(!black && !inBlack);
  blackLable->SetActive(!black && inBlack);
}

void MailRecieverListItem::ClickBtn() {
  if (owner) owner->ItemOnClick(data);
}

Task<> MailRecieverListItem::AddBlackName() {
  if (!data || !co_await Mails().AddPreventList(data->PlayerName)) co_return;
  co_await Mails().GetPreventList();
  blackBtn->node->SetActive(false);
  blackLable->SetActive(true);
}

// ---- The chooser

void RecieverView::OnCreate() {
  toggles->OnSelect = {this, [this](std::string type) { ToggleChange(type); }};
  closeBtn->onClick.Add(this, &RecieverView::CloseBtn);
}

void RecieverView::OnDestroy() {
  if (toggles) toggles->OnSelect = {};
  if (closeBtn) closeBtn->onClick.RemoveAll(this);
}

void RecieverView::UpdateList(Callback<void(std::string)> onNameChange) {
  OnNameChange = std::move(onNameChange);
  // Passes a copy of the callback and keeps its own, since ToggleChange needs it again for each
  // tab change. The tab chosen last stays chosen.
  view->Show(currentType, OnNameChange, true);
}

void RecieverView::ToggleChange(const std::string& type) {
  // The toggle's text is the number of the enum value, so "3" opens the block list. Text that is
  // no number falls back to Recent, while an unknown number such as "7" is kept and shows an empty
  // list.
  currentType = static_cast<MailRecieverType>(TryParseInt(type).value_or(static_cast<int>(MailRecieverType::Recent)));
  view->Show(currentType, OnNameChange, true);
}

void RecieverView::CloseBtn() { node->SetActive(false); }

}  // namespace game

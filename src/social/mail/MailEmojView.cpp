/*
 * Lets the writer of a mail pick a hero or an item and hands its translated name back as text.
 * `MailEmojView::Show` opens the panel and passes the wanted kind and a callback to the list,
 * which fetches the entries and binds one row to each. A row keeps its entry as a `std::any` and
 * returns it on a click; the list then looks up the name and calls the callback. What a row holds
 * and the list's `currentType` must agree, since the type decides how the entry is cast.
 */
#include "social/mail/MailEmojView.h"

#include "assets/AC_UI.h"
#include "config/heroes/Heroes.h"
#include "config/items/Items.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroTrainManager.h"
#include "items/ItemManager.h"
#include "items/model/ItemBase.h"
#include "network/GameDocument.h"
#include "protocol/items/Items.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/items/ItemShowControler.h"
#include "ui/items/ItemShowView.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(MailSendEmojItem, BaseListViewItem, OPTIONAL(clickBtn, headImg, numLbl, itemView));
COMPONENT(MailSendEmojList, Component, FIELDS(heroList, itemList));
COMPONENT(MailEmojView, Component, FIELDS(closeBtn, emojList), ACTIONS(CloseBtn));

namespace {
using MailEmojType = MailSendEmojList::MailEmojType;
}  // namespace

// ---- A row

void MailSendEmojItem::OnCreate() {
  Init();
  // Either button may be missing from a row's layout; both lead to the same handler, and
  // `OnDestroy` has to release both.
  if (clickBtn) clickBtn->onClick.Add(this, &MailSendEmojItem::OnClickBtn);
  if (itemView && itemView->vItemActionButton)
    itemView->vItemActionButton->onClick.Add(this, &MailSendEmojItem::OnClickBtn);
}

void MailSendEmojItem::OnDestroy() {
  if (clickBtn) clickBtn->onClick.RemoveAll(this);
  if (itemView && itemView->vItemActionButton) itemView->vItemActionButton->onClick.RemoveAll(this);
}

void MailSendEmojItem::Init() {}

void MailSendEmojItem::SetDataType(std::any entry, int /*index*/, int type) {
  // The order matters: an empty entry is caught first, because the casts by value throw when the
  // `std::any` is empty or holds another type. A null pointer inside it also counts as missing.
  const bool missing = !entry.has_value() ||
                       (type == static_cast<int>(MailEmojType::Hero) && !std::any_cast<Ptr<Hero>>(entry)) ||
                       (type == static_cast<int>(MailEmojType::Item) && !std::any_cast<Ptr<ItemBase>>(entry));
  // Set both ways, so a row hidden earlier comes back when it is bound to a real entry.
  node->SetActive(!missing);
  if (missing) return;
  // The entry is moved from here, so the casts below read `data`.
  data = std::move(entry);
  if (type == static_cast<int>(MailEmojType::Hero)) {
    const Ptr<Hero> hero = std::any_cast<Ptr<Hero>>(data);
    if (headImg) {
      if (const Ref<Sprite> head = AC_UI::GetAssetFromUI<Sprite>(hero->HeadSprite())) headImg->SetSprite(head);
    }
    if (numLbl) numLbl->node->SetActive(false);
  } else if (type == static_cast<int>(MailEmojType::Item) && itemView) {
    const Ptr<ItemBase> item = std::any_cast<Ptr<ItemBase>>(data);
    const int id = static_cast<int>(item->ModelID());
    itemControl = New<ItemShowControler>();
    // The count is looked up by config id, not read from the entry itself.
    itemControl->SetConfigID(id, UIUtils::GetItemNumByConfigId(id));
    itemControl->ShowItemToView(*itemView);
  }
}

void MailSendEmojItem::OnClickBtn() {
  if (OnClick) OnClick(data);
}

// ---- The list

void MailSendEmojList::SetDataType(MailEmojType type, Callback<void(std::string)> onContentChange) {
  // Stored for both kinds before any rows are bound, as binding them reads `currentType`. For
  // `Emoj` nothing further happens: no list is filled or switched.
  OnContentChange = std::move(onContentChange);
  currentType = type;
  const auto document = GameDocument::Instance();
  if (type == MailEmojType::Hero) {
    // With no document or manager the list is empty and no rows are bound. Rows refer to entries
    // by their index in this member, so it must not change without binding them again.
    heros = document && document->HeroTrainManager ? document->HeroTrainManager->heroList : List<Ptr<Hero>>();
    SetData(heros.Count(), true, heroList);
  } else if (type == MailEmojType::Item) {
    items = document && document->ItemManager
                ? document->ItemManager->GetItemBaseBySmallKindList({ItemType::ItemNormal, ItemType::ItemHerosp})
                : List<Ptr<ItemBase>>();
    SetData(items.Count(), true, itemList);
  }
}

void MailSendEmojList::SetData(int count, bool reposition, const Ref<ListView>& list) {
  // Exactly one of the two lists is visible: the one passed in.
  heroList->node->SetActive(list == heroList);
  itemList->node->SetActive(list == itemList);
  list->BindRows(count, {this, [this](const int& index, Ref<BaseListViewItem> row) { SetItemData(row, index); }});
  if (reposition) {
    // A new opening starts at the top, and the refresh makes rows left from an earlier one take
    // the new entries.
    list->SetRootPosY(0);
    list->RefreshAllItems();
  }
}

void MailSendEmojList::InitItem(const Ref<MailSendEmojItem>& row) {
  // Assigned, not added, so a row bound many times still reports a click once.
  if (row) row->OnClick = {this, &MailSendEmojList::ItemOnClick};
}

void MailSendEmojList::SetItemData(Ref<BaseListViewItem> row, int index) {
  const Ref<MailSendEmojItem> item = row.As<MailSendEmojItem>();
  if (!item) return;
  InitItem(item);
  if (currentType == MailEmojType::Hero) {
    // An index outside the list turns into an empty `std::any`, which the row answers by hiding.
    // With three heroes, index 3 gives a hidden row.
    item->SetDataType(index >= 0 && index < heros.Count() ? std::any(heros[index]) : std::any(), index,
                      static_cast<int>(currentType));
  } else if (currentType == MailEmojType::Item) {
    item->SetDataType(index >= 0 && index < items.Count() ? std::any(items[index]) : std::any(), index,
                      static_cast<int>(currentType));
  }
}

void MailSendEmojList::ItemOnClick(const std::any& data) {
  // Only the name, in the reader's language as the writer sees it: no markup and no id.
  if (currentType == MailEmojType::Hero) {
    // The pointer form of the cast gives null on a type mismatch instead of throwing. The second
    // test covers a stored null pointer.
    const auto* hero = std::any_cast<Ptr<Hero>>(&data);
    if (!hero || !*hero) return;
    const auto row = (*hero)->staticData();
    if (row) OnContentChange(ToLanguage(row->NameId));
  } else if (currentType == MailEmojType::Item) {
    const auto* item = std::any_cast<Ptr<ItemBase>>(&data);
    if (!item || !*item) return;
    const auto row = (*item)->GetItemDefine();
    if (row) OnContentChange(ToLanguage(row->NameId));
  }
}

// ---- The panel

void MailEmojView::OnCreate() { closeBtn->onClick.Add(this, &MailEmojView::CloseBtn); }

void MailEmojView::OnDestroy() { closeBtn->onClick.RemoveAll(this); }

// Each opening replaces the callback and fetches the entries anew. A pick does not close the panel
// by itself, so several names can be added in a row.
void MailEmojView::Show(MailSendEmojList::MailEmojType type, Callback<void(std::string)> OnContentChange) {
  node->SetActive(true);
  emojList->SetDataType(type, std::move(OnContentChange));
}

// Only hides; the entries and the callback stay in the list until the next `Show`.
void MailEmojView::CloseBtn() { node->SetActive(false); }

}  // namespace game

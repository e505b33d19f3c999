/*
 * Builds a list of entries from data by copying a template, and marks the chosen one. A click goes
 * from the item to `ItemOnClick` and on to `SelectItem`, where the data's `Selected()` decides
 * whether the marks move. `Show` has to run first, as it ties each item to its data and to the
 * list.
 */
#include "ui/widgets/ToggleList.h"

#include "assets/AudioManagerExtension.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"

namespace game {

COMPONENT(ToggleListItem, Component, FIELDS(Name),
          OPTIONAL(SelectTextColor, UnSelectTextColor, SelectImg, UnSelectImg, SelectedShowObjs, UnSelectedShowObjs,
                   id),
          ACTIONS(OnClick));
COMPONENT(ToggleList, Component, FIELDS(ToggleListItemMod));

void ToggleListItem::Select(bool isSelect) {
  if (SelectImg) SelectImg->SetActive(isSelect);
  if (UnSelectImg) UnSelectImg->SetActive(!isSelect);
  Name->SetColor(isSelect ? SelectTextColor : UnSelectTextColor);
  for (const Ref<Node>& obj : UnSelectedShowObjs) {
    if (obj) obj->SetActive(!isSelect);
  }
  for (const Ref<Node>& obj : SelectedShowObjs) {
    if (obj) obj->SetActive(isSelect);
  }
}

void ToggleListItem::OnClick() {
  // The item's own action runs before the list handles the choice.
  onClicked();
  if (Toggle) Toggle->ItemOnClick(this);
}

// Replaces all former entries and marks none of the new ones; returning the list lets a
// `SelectItem` or `SelectMatch` be chained on.
Ref<ToggleList> ToggleList::Show(const List<Ptr<IToggleListData>>& datas) {
  for (const Ref<ToggleListItem>& item : Items) {
    if (item) item->node->Destroy();
  }
  Items.clear();
  ToggleListItemMod->SetActive(false);
  for (int i = 0; i < datas.Count(); ++i) {
    const Ref<Node> copy = ToggleListItemMod->node->Instantiate(ToggleListItemMod->node->Parent());
    copy->SetName(fmt::format("{}{}", ToggleListItemMod->node->Name(), i));
    copy->SetLocalScale(ToggleListItemMod->node->LocalScale());
    // The template was switched off above, so each copy has to be switched on.
    copy->SetActive(true);
    const Ref<ToggleListItem> item = copy->Get<ToggleListItem>();
    item->Data = datas[i];
    item->Toggle = this;
    item->Name->SetText(datas[i]->Name());
    Items.push_back(item);
  }
  return this;
}

void ToggleList::MarkOnly(const Ptr<IToggleListData>& data) {
  // Compares pointers, not contents: an object listed twice is marked twice, and an equal but
  // separate one is not.
  for (const Ref<ToggleListItem>& item : Items) item->Select(item->Data == data);
}

Ref<ToggleList> ToggleList::SelectItem(const Ptr<IToggleListData>& data) {
  // `Selected()` carries out the choice as well as judging it. When it returns false the previous
  // marks stay.
  if (data && data->Selected()) MarkOnly(data);
  return this;
}

Ref<ToggleList> ToggleList::SelectMatch(const std::function<bool(IToggleListData&)>& predicate) {
  // Doesn't stop at the first match: each match has `Selected()` called, and the last one accepted
  // keeps the mark. The loop runs over a separate list of data, so it doesn't depend on `Items`
  // staying unchanged.
  for (const Ptr<IToggleListData>& data : ToggleListDatas()) {
    if (predicate(*data) && data->Selected()) MarkOnly(data);
  }
  return this;
}

List<Ptr<IToggleListData>> ToggleList::ToggleListDatas() const {
  List<Ptr<IToggleListData>> datas;
  for (const Ref<ToggleListItem>& item : Items) datas.push_back(item->Data);
  return datas;
}

void ToggleList::ItemOnClick(Ref<ToggleListItem> item) {
  AudioManagerExtension::PlaySound(AC_Audio::Items::yeqian_qiehuan);
  SelectItem(item->Data);
}

}  // namespace game

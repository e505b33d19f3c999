/*
 * Toggles, tabs and labels that keep one choice visible and report it. In `UIToggleGroup` a
 * toggle's change event reaches `OnClickToggle`, which stores the value, tells `OnSelect` and then
 * recolours the item, so `Select` mostly just switches toggles and lets the events do the rest.
 * The button-driven tabs work without toggles: a tab turned on asks its group to turn the others
 * off and then redraws itself. Both kinds of group rely on membership being current, through
 * `HearEveryItem` for items and through enabling and disabling for tabs.
 */
#include "ui/widgets/ToggleGroups.h"

#include "assets/AC_UI.h"
#include "assets/AudioManagerExtension.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(UIToggleItem, Component, OPTIONAL(txt, toggle, value, objs));
COMPONENT(UIToggleGroup, Component,
          OPTIONAL(NormalColor, SelectColor, EnableSetLastSibling, enableAudio, repeatClick, ForceGetItemsInChildren),
          FIELD_AS("lists", listsInTemplate_));
COMPONENT(EasyTabToggle, Component,
          OPTIONAL(image, text, button, group, unSelectImage, unSelectTextId, unSelectTextColor, onSelectImage,
                   onSelectTextId, onSelectTextColor, objMode, targetObj, isOn),
          ACTIONS(OnClick));
COMPONENT(EasyTabToggleGroup, Component, OPTIONAL(toggles));
COMPONENT(ToggleLabelColor, Component, OPTIONAL(toggle, label, normal, select), ACTIONS(OnValueChange));

// ---- UIToggleItem

void UIToggleItem::OnCreate() {
  if (!txt) txt = node->GetInChildren<Text>(true);
  if (!toggle) toggle = node->GetInChildren<Toggle>(true);
  if (toggle) {
    toggleGrapgic = toggle->Check();
    group = toggle->Group();
  }
}

void UIToggleItem::SetSelectObjs(bool on) {
  for (const Ref<Node>& obj : objs) {
    if (obj) obj->SetActive(on);
  }
}

// Disabling detaches the check graphic and the toggle group, and enabling puts back those
// remembered in `OnCreate`. An item that had neither at creation gets nothing back.
void UIToggleItem::EnableToggle(bool enable) {
  if (!enable) {
    toggle->SetCheck({});
    toggle->SetGroup({});
    return;
  }
  if (toggleGrapgic) toggle->SetCheck(toggleGrapgic);
  if (group) toggle->SetGroup(group);
}

// ---- UIToggleGroup

void UIToggleGroup::OnCreate() {
  // A list that the template gave, even an empty one, is kept.
  lists.clear();
  if (listsInTemplate_ && !ForceGetItemsInChildren) {
    for (const Ref<UIToggleItem>& item : *listsInTemplate_) {
      if (item) lists.push_back(item);
    }
  } else {
    for (const Ref<UIToggleItem>& item : node->GetAllInChildren<UIToggleItem>()) lists.push_back(item);
  }
  for (int i = 0; i < lists.Count(); ++i) {
    Listen(i);
    // With several toggles on, the last wins: items 0 and 2 on give a `defaultIndex` of 2. With
    // none on it keeps the value it had.
    if (lists[i]->toggle->IsOn()) defaultIndex = i;
  }
}

void UIToggleGroup::Listen(int index) {
  const Ref<UIToggleItem> item = lists[index];
  // The handler captures the item and not its index, so it stays right when `lists` is reordered.
  item->toggle->onValueChanged.Add(this, [this, item](bool on) { OnClickToggle(on, item); });
  if (!heard_.Contains(item)) heard_.push_back(item);
}

// `lists` is public, so items can arrive without `Add`; both ways of selecting call this first.
// `heard_` keeps an item from being subscribed twice, which would run `OnClickToggle` twice per
// change.
void UIToggleGroup::HearEveryItem() {
  std::erase_if(heard_, [](const Ref<UIToggleItem>& item) { return !item; });
  for (int i = 0; i < lists.Count(); ++i) {
    if (lists[i] && lists[i]->toggle && !heard_.Contains(lists[i])) Listen(i);
  }
}

void UIToggleGroup::Add(Ref<UIToggleItem> item) {
  if (!item || !item->toggle || lists.Contains(item)) return;
  lists.push_back(item);
  if (item->toggle->IsOn()) defaultIndex = lists.Count() - 1;
  HearEveryItem();
}

void UIToggleGroup::OnDestroy() {
  for (const Ref<UIToggleItem>& item : lists) {
    if (item && item->toggle) item->toggle->onValueChanged.Clear();
  }
}

void UIToggleGroup::OnClickToggle(bool on, Ref<UIToggleItem> item) {
  if (!on) {
    SetToggleState(false, item);
    return;
  }
  // Compared before `value` is overwritten, or each choice would look like a repeat. With `value`
  // "a" and `repeatClick` off, choosing "a" again skips `OnSelect` and the sound but still
  // refreshes the item's look; choosing "b" does all three.
  const bool same = value == item->value && !repeatClick;
  value = item->value;
  if (!same && OnSelect) OnSelect(item->value);
  SetToggleState(true, item);
  if (enableAudio && !same) AudioManagerExtension::PlaySound(AC_Audio::Items::yeqian_qiehuan);
}

void UIToggleGroup::Select(int index) {
  HearEveryItem();
  if (index >= lists.Count()) return;
  const Ref<UIToggleItem> item = lists[index];
  // An item that is already on is reported here directly, without waiting for a change of its
  // toggle.
  if (item->toggle->IsOn()) {
    if (OnSelect) OnSelect(item->value);
    value = item->value;
  }
  item->toggle->SetOn(true);
  for (const Ref<UIToggleItem>& other : lists) {
    if (other != item && other->toggle->IsOn()) other->toggle->SetOn(false);
  }
}

void UIToggleGroup::SelectWithoutCallback(int index) {
  HearEveryItem();
  if (index >= lists.Count()) return;
  const Ref<UIToggleItem> item = lists[index];
  // The listener is taken off while the toggle switches, so `OnSelect` and the sound stay quiet;
  // look and value are therefore set by hand, and `Listen` subscribes again at the end.
  item->toggle->onValueChanged.Clear();
  SetToggleState(true, item);
  value = item->value;
  item->toggle->SetOn(true);
  Listen(index);
}

void UIToggleGroup::ResetItems() { Select(defaultIndex); }

// Three items and two texts fill the first two and hide the third. Texts beyond the last item are
// ignored.
void UIToggleGroup::SetList(const List<std::string>& texts) {
  for (int i = 0; i < lists.Count(); ++i) {
    const bool used = i < texts.Count();
    lists[i]->SetActive(used);
    if (used && lists[i]->txt) lists[i]->txt->SetText(texts[i]);
  }
}

void UIToggleGroup::SetToggleState(bool on, Ref<UIToggleItem> item) {
  if (item->txt) item->txt->SetColor(on ? SelectColor : NormalColor);
  item->SetSelectObjs(on);
  if (on && EnableSetLastSibling) item->node->SetAsLastSibling();
}

// ---- EasyTabToggle

void EasyTabToggle::OnCreate() {
  if (!button) button = node->Get<Button>();
  if (!image) image = node->Get<Image>();
  if (button) button->onClick.Add(this, &EasyTabToggle::OnClick);
}

// Membership follows the enabled state, so a hidden tab is neither switched by the group nor
// picked by `SetDefault`.
void EasyTabToggle::OnEnable() {
  if (group) group->AddToggle(this);
}

void EasyTabToggle::OnDisable() {
  if (group) group->RemoveToggle(this);
}

void EasyTabToggle::OnFirstFrame() {
  // Sprites must be loaded before the redraw that uses them; this also repairs the look of a tab
  // switched before its first frame.
  InitSprite();
  ReSwitch();
}

void EasyTabToggle::OnDestroy() {
  if (button) button->onClick.Remove(this, &EasyTabToggle::OnClick);
}

void EasyTabToggle::SetSelect(bool flag) {
  isOn = flag;
  ReSwitch();
}

void EasyTabToggle::OnClick() { SetSelect(true); }

void EasyTabToggle::InitSprite() {
  if (!onSelectImage.empty()) onSelectSprite = AC_UI::GetAssetFromUI<Sprite>(onSelectImage);
  if (!unSelectImage.empty()) unSelectSprite = AC_UI::GetAssetFromUI<Sprite>(unSelectImage);
}

// Only a tab that is on calls the group. The others are redrawn with `isOn` false and don't call
// back, which ends the recursion.
void EasyTabToggle::ReSwitch() {
  if (objMode) {
    if (isOn && group) group->SelectToggle(this);
    targetObj->SetActive(isOn);
    return;
  }
  if (isOn && group) group->SelectToggle(this);
  image->SetSprite(isOn ? onSelectSprite : unSelectSprite);
  image->SetNativeSize();
  text->SetText(ToLanguage(isOn ? onSelectTextId : unSelectTextId));
  text->SetColor(isOn ? onSelectTextColor : unSelectTextColor);
  // A state without an image name hides the image, so no stale or blank sprite shows.
  image->SetEnabled(!(isOn ? onSelectImage : unSelectImage).empty());
}

// ---- EasyTabToggleGroup

void EasyTabToggleGroup::AddToggle(Ref<EasyTabToggle> tab) { toggles.push_back(tab); }

void EasyTabToggleGroup::RemoveToggle(Ref<EasyTabToggle> tab) { toggles.Remove(tab); }

void EasyTabToggleGroup::SelectToggle(Ref<EasyTabToggle> tab) {
  // Walks a copy, because hiding a page can disable tabs beneath it, and `OnDisable` removes them
  // from `toggles` during the loop.
  for (const Ref<EasyTabToggle>& other : auto(toggles)) {
    if (other != tab && other) other->SetSelect(false);
  }
}

void EasyTabToggleGroup::CancelSelect() {
  for (const Ref<EasyTabToggle>& tab : auto(toggles)) {
    if (tab) tab->SetSelect(false);
  }
}

void EasyTabToggleGroup::SetDefault() {
  if (toggles.Count() >= 2) toggles[0]->SetSelect(true);
}

// ---- ToggleLabelColor

void ToggleLabelColor::OnCreate() {
  toggle = node->Get<Toggle>();
  if (!label) label = node->GetInChildren<Text>(true);
  // Without both parts nothing is subscribed, since `OnValueChange` uses `label` unchecked.
  if (!toggle || !label) return;
  toggle->onValueChanged.Add(this, &ToggleLabelColor::OnValueChange);
  // Colours the label for the starting state, which no change event announces.
  OnValueChange(toggle->IsOn());
}

void ToggleLabelColor::OnDestroy() {
  if (toggle) toggle->onValueChanged.Remove(this, &ToggleLabelColor::OnValueChange);
}

void ToggleLabelColor::OnValueChange(bool isselect) { label->SetColor(isselect ? select : normal); }

}  // namespace game

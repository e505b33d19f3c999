/*
 * Fills the picker with the keys of the chat manager's emoji table whenever the panel is enabled.
 * A tapped entry passes its text to the panel above it, which raises OnChoose for the host.
 */
#include "social/chat/EmojiPanel.h"

#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Reflect.h"
#include "network/GameDocument.h"
#include "social/chat/ChatManager.h"
#include "social/chat/EmojiText.h"
#include "ui/helpers/Bounce.h"

namespace game {

COMPONENT(EmojiItem, BaseListViewItem, FIELDS(emojiText, button));
COMPONENT(EmojiPanel, Component, FIELDS(listView));

void EmojiItem::SetData(const std::any& data, Ref<ListView> list) {
  BaseListViewItem::SetData(data, list);
  const std::string* key = DataAs<std::string>(data);
  // A value that is no key leaves the entry as it was.
  if (!key) return;
  node->SetActive(true);
  node->SetName(*key);
  emojiText->SetText(*key);
}

void EmojiItem::OnCreate() { button->onClick.Add(this, &EmojiItem::OnClick); }

void EmojiItem::OnDestroy() {
  if (button) button->onClick.RemoveAll(this);
}

void EmojiItem::OnClick() {
  // The panel is found through the hierarchy, so an entry outside one ignores the tap.
  if (const Ref<EmojiPanel> panel = node->GetInParent<EmojiPanel>()) panel->OnChoose.Raise(emojiText);
}

void EmojiPanel::OnEnable() { Show(); }

void EmojiPanel::Show() {
  List<std::string> keys;
  for (const auto& [key, cell] : GameDocument::Instance()->ChatManager->EmojiInfoDic) keys.push_back(key);
  listView->UpdateList(std::move(keys));
}

void EmojiPanel::ToggleActive() {
  const bool shown = !node->ActiveSelf();
  node->SetActive(shown);
  if (shown) UIUtils::OutBounce(node);
}

}  // namespace game

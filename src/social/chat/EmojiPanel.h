#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"
#include "ui/lists/ListView.h"

namespace engine {
class Button;
}

namespace game {

class EmojiText;

/// One emoji of the picker, drawn by its key.
class EmojiItem : public BaseListViewItem {
  REFLECTED;

 public:
  Ref<EmojiText> emojiText;
  Ref<Button> button;

  void SetData(const std::any& data, Ref<ListView> listView) override;
  void OnClick();

 protected:
  void OnCreate() override;
  void OnDestroy() override;
};

/// Every emoji of the table; its host decides what a tap on one does.
class EmojiPanel : public Component {
  REFLECTED;

 public:
  Ref<ListView> listView;
  /// The entry tapped, for the host to take its key.
  Event<const Ref<EmojiText>&> OnChoose;

  void Show();
  /// Shown or hidden; it pops in when shown.
  void ToggleActive();

 protected:
  void OnEnable() override;
};

}  // namespace game

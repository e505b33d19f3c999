#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"

namespace engine {
class Text;
}

namespace game {

/// Where a mail is shared: the world or the guild channel. Tells the caller once and closes.
class MailShareSelectWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<Node> root;
  Callback<void(ChatChanel)> OnClick;

  /// `pos` is where the share button is; the picker stays where its layout puts it.
  void ShowData(Callback<void(ChatChanel)> onClick, Vec2 pos);
  void WorldClick();
  void GangClick();
  /// The third button shares with the guild too.
  void NormalClick();

 private:
  void Choose(ChatChanel chanel);
};

/// The count of unread mails that ask to be announced; a tap opens the mailbox on its messages.
class ShowQuickMail : public Component {
  REFLECTED;

 public:
  Ref<Node> mailObj;
  Ref<Text> countText;

  void OnMailChange(const List<Ptr<MailInfo>>& mails);
  void OnOpenMail();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Refresh();
};

}  // namespace game

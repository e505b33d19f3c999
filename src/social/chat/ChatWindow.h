#pragma once

#include <regex>

#include "common/Prelude.h"
#include "engine/scene/Component.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/ListView.h"

namespace engine {
class Image;
class InputField;
class Text;
}  // namespace engine

namespace game {

class ChatManager;
class EmojiPanel;
class EmojiText;
class TitleModule;

/// The background of a speech bubble: as wide as its message without link markup, beside the message's anchor.
class SpeechBubble : public Component {
  REFLECTED;

 public:
  Ref<Text> targetText;
  /// Measures the message without its link markup; never shown.
  Ref<Text> selfText;
  /// The bubble grows to the left of its anchor.
  bool right = true;
  Vec2 offset;

  static const std::regex& regex();
  /// The message text without its link markup: the link's shown text stays.
  static std::string WithoutLinkMarkup(std::string_view text);

  void SetSize(const Ref<Text>& text, bool href, bool self);
};

/// One speaker's line: avatar, VIP level, guild tag and name, office, title, the words and when they were said.
class MsgUIItem : public Component {
  REFLECTED;

 public:
  Ref<Image> headIcon;
  Ref<Text> vip;
  Ref<Text> roleName;
  Ref<Text> msg;
  Ref<Text> sendTime;
  Ref<SpeechBubble> speechBubble;
  Ref<Text> duty;
  Ref<TitleModule> title;
  Ptr<ChatMsgNotice> data;

  /// "<tag> name", or the name alone without a guild tag.
  static std::string RoleName(const ChatPlayer& player);

  void Set(const Ptr<ChatMsgNotice>& message);
  void OnClick_CheckPalyerInfo();

 protected:
  void OnCreate() override;
};

/// A row of a channel: the player's own bubble on the right, another's on the left, a notice as a line with its time.
class ChatMsgItem : public BaseListViewItem {
  REFLECTED;

 public:
  Ref<MsgUIItem> left;
  Ref<MsgUIItem> right;
  Ref<Node> sys;
  Ref<Text> content;
  Ref<Text> time;
  int chatHigh = 150;
  int sysHigh = 70;
  Ptr<ChatMsgNotice> data;

  void SetData(const std::any& value, Ref<ListView> listView) override;
};

/// The chat screen: the world, guild and system channels with their unread markers, the line being written and the
/// emoji picker. Every list is the chat manager's.
class ChatWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<Node> flag_world, flag_shili, flag_system;
  Ref<Node> go_lockShili;
  Ref<Node> tab_World, tab_shili, tab_system;
  Ref<Node> go_World, go_shili, go_system;
  Ref<Node> go_chatInput;
  Ref<ListView> worldlistView, systemlistView, shililistView;
  Ref<InputField> chatInput;
  Ref<EmojiPanel> emojiPanel;
  bool listViewautoDown = true;
  Ref<ListView> currActiveListView;

  static ChatManager& Manager();

  void OpenChannel(ChatChanel type);
  void OpenChannel(int index);
  void CheckFlag();
  void UpdateCurrentPanel();
  void ToGangWindow();
  void RefreshWorld();
  void RefreshShili();
  void RefreshSystem();
  void WorldData(const Ptr<ChatMsgNotice>& message);
  void ShiliData(const Ptr<ChatMsgNotice>& message);
  void SystemData(const Ptr<ChatMsgNotice>& message);
  Task<> UpdateViewState(Ref<ListView> listView);
  Task<> Send();
  /// Enter in the line: sends it as the button does, and the line keeps the focus for the next one.
  Task<> Submit();
  void ChooseEmoji(const Ref<EmojiText>& emojiText);
  void OnCheck_RichText(std::string_view text);
  void ToggleEmoji();

  // Tab buttons.
  void OpenWorld();
  void OpenShili();
  void OpenSystem();

  void OnStart() override;
  void DoEnable() override;
  void DoDisable() override;
  void DynamicCall(const List<std::string>& param) override;

 private:
  static bool InGuild();
  void Refresh(const Ref<ListView>& listView, const List<Ptr<ChatMsgNotice>>& messages);
};

}  // namespace game

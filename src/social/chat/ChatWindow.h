#pragma once

#include <optional>
#include <regex>
#include <unordered_map>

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

/// The background of a speech bubble: as wide as its message without link markup, measured at the message's width,
/// beside the message's anchor.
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
  /// The width that the words wrap at in a row that wide: the layout's, or less where the bubble would leave the row.
  float MessageWidth(float rowWidth);
  /// How much more room than the layout's the words take, wrapped in a row that wide.
  float ExtraHeight(std::string_view text, float rowWidth);

 protected:
  void OnCreate() override;

 private:
  // The layout's sizes of the words and the bubble, before any message changed them.
  void RememberLayout();
  Vec2 msgSize_{0};
  float bubbleHeight_ = 0;
  bool remembered_ = false;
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
  /// The height of the row of a player's message in a list that wide: a long line takes more than `chatHigh`.
  float RowHeight(const Ptr<ChatMsgNotice>& message, float rowWidth);

 private:
  std::optional<float> rowHeight_;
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
  void MeasureRows(const Ref<ListView>& listView, const List<Ptr<ChatMsgNotice>>& messages);
  const List<Ptr<ChatMsgNotice>>& MessagesOf(const Ref<ListView>& listView) const;

  // The width that each list's rows were measured at.
  std::unordered_map<const ListView*, float> measuredAt_;
};

}  // namespace game

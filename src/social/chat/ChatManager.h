#pragma once

#include "common/containers/OrderedMap.h"
#include "network/BaseManager.h"
#include "protocol/Fwd.h"
#include "social/chat/EmojiInfo.h"
#include "ui/helpers/ChatLinks.h"

namespace proto {
enum class ChatChanel : int32_t;
}

namespace game {

using UIUtils::HrefEnum;
using UIUtils::HrefName;

/// Every chat line of one log-in, filed by channel, with an unread flag per channel; sends lines and shared links.
class ChatManager : public BaseManager {
 public:
  /// The first size of each channel's list; not a limit.
  static constexpr int capacity = 15;

  ChatManager();

  /// Emoji key with its brackets -> atlas cell, in the table's order.
  OrderedMap<std::string, EmojiInfo> EmojiInfoDic;
  List<Ptr<ChatMsgNotice>> allMsgList;
  List<Ptr<ChatMsgNotice>> sysMsgList;
  List<Ptr<ChatMsgNotice>> gangMsgList;
  List<Ptr<ChatMsgNotice>> worldChatMsgList;

  Event<const Ptr<ChatMsgNotice>&> systemMsgEvent;
  Event<const Ptr<ChatMsgNotice>&> gangMsgEvent;
  Event<const Ptr<ChatMsgNotice>&> worldMsgEvent;
  /// After every filing, whatever the channel.
  Event<> OnChatAction;

  bool systemFlag = false;
  bool worldFlag = false;
  bool organizationFlag = false;

  /// Seconds between two lines on the selected channel.
  float chatIntervalTime = 0;
  /// The hall level from which the player may speak in world chat.
  int32_t unlockChatBuildingLv = 0;
  /// Frame-clock seconds of the last line sent to world chat, to guild chat and on the selected channel.
  double worldSendTime = 0;
  double shiliSendTime = 0;
  double currSendTime = 0;
  bool firstChat = true;

  ChatChanel chatChanel() const { return chatChanel_; }
  /// Also selects the channel's interval and last send.
  void SetChatChanel(ChatChanel chanel);

  /// The emoji table of the UI catalog.
  static OrderedMap<std::string, EmojiInfo> ReadyTextAsset();
  /// Reads a table in that format: a header line, then tab-separated lines of which columns 1, 3, 4 and 5 count.
  static OrderedMap<std::string, EmojiInfo> ParseEmojiTable(std::string_view text);

  void PushChatMsgList(const Ptr<SC_ChatMsgRecord>& data);
  void PushChatMsg(const Ptr<SC_ChatMsgNotice>& data);
  void MsgSort();
  void MsgSort(const Ptr<ChatMsgNotice>& msg);
  void SetChatFlag(ChatChanel chanel);

  /// Expands a posted link into its displayed form; throws when the text is not one.
  static std::string GetMsg(std::string_view msg);
  /// "i" and digits stand for that text, and a link's coloured "(x,y)" stays; anything else is a name, shown as
  /// written.
  static std::string GetMsgContent(std::string_view msgItem);

  /// True when the server accepted the line. The interval is the caller's to check.
  Task<bool> SendMsg(std::string msg, ChatChanel chatChanel);
  /// To the guild channel.
  Task<bool> SendShareHref(HrefEnum hrefType, std::string content, std::string showText);
  Task<bool> SendShareHref(HrefEnum hrefType, std::string content, std::string showText, ChatChanel chanel);
  /// A guild's recruitment post, to world chat.
  Task<bool> SendJoinGangHref(HrefEnum hrefType, std::string content, std::string showText);
  /// The posted form of a link.
  static std::string HrefText(HrefEnum hrefType, std::string_view content, std::string_view showText);

  /// Whole seconds until the selected channel may be used again; 0 or less once it may.
  int SendMsgRemainingTime() const;
  bool SendMsgOverTime();

 protected:
  void AddListener(MessageDispatcher& d) override;

 private:
  ChatChanel chatChanel_;
};

}  // namespace game

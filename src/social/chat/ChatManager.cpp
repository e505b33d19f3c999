/*
 * Receives chat lines, sorts them by channel and sends the player's own lines and links. A record
 * replaces the whole history and a notice adds one line; both pass through MsgSort, which turns
 * the raw text into display text, files the message and raises the events. Sending and the
 * interval checks share currSendTime and chatIntervalTime, which SetChatChanel loads for the
 * chosen channel.
 */
#include "social/chat/ChatManager.h"

#include <cmath>
#include <regex>

#include "assets/AC_UI.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/app/Global.h"
#include "config/app/Notices.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "protocol/MessageDispatcher.h"
#include "protocol/app/Session.h"
#include "protocol/social/Chat.h"
#include "social/chat/ReceivedText.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/WindowBase.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

REGISTER_MANAGER(ChatManager);

namespace {

constexpr std::string_view kChatWindow = "ChatWindow";

float IntervalOf(ChatChanel chanel) {
  const auto row = ToChatDefine(static_cast<int>(chanel));
  // A channel without a row has no waiting time.
  return row ? static_cast<float>(row->Rest) : 0.f;
}

bool IsChatWindowOnTop() {
  const Ref<WindowBase> top = UIManager::Instance().ReturnPeekWin();
  // The window is recognised by its node name, and containing the word is enough.
  return top && top->node && top->node->Name().find(kChatWindow) != std::string::npos;
}

// A text id after the reference's first character; throws when the rest is not a number.
int TextIdAfterFirst(std::string_view piece) {
  // The first character is dropped unchecked: "i10639" gives 10639.
  const std::string_view digits = piece.empty() ? piece : piece.substr(1);
  const std::optional<int> id = TryParseInt(digits);
  if (!id) throw std::invalid_argument(Format("\"{0}\" is no text reference", piece));
  return *id;
}

bool IsTextReference(std::string_view item) {
  // A lone "i" is a name, not a reference, hence the length check.
  return item.size() > 1 && item[0] == 'i' &&
         std::ranges::all_of(item.substr(1), [](char c) { return c >= '0' && c <= '9'; });
}

// A rally's or a help call's link shows its place as "(x,y)" in one colour, as every client posts it.
bool IsColouredPlace(std::string_view item) {
  static const std::regex pattern(R"(<color=#[0-9A-Fa-f]{6,8}>\(-?[0-9]+,-?[0-9]+\)</color>)");
  // The whole piece has to match, so a place with further text around it is treated as a name. The
  // pattern is static so that it is built once.
  return std::regex_match(item.begin(), item.end(), pattern);
}

}  // namespace

ChatManager::ChatManager() : chatChanel_(ChatChanel::WorldChanel) {
  sysMsgList.reserve(capacity);
  gangMsgList.reserve(capacity);
  worldChatMsgList.reserve(capacity);
  // The settings and the emoji asset are read here, so both have to be available before the
  // manager is constructed.
  unlockChatBuildingLv = TableLoader::GlobalConfig().ChatUnlock;
  EmojiInfoDic = ReadyTextAsset();
}

void ChatManager::AddListener(MessageDispatcher& d) {
  d.On<SC_ChatMsgRecord>(this, &ChatManager::PushChatMsgList);
  d.On<SC_ChatMsgNotice>(this, &ChatManager::PushChatMsg);
}

// Copies the channel's interval and last sending time into the pair that the interval checks read.
// For the system channel that pair stays as the previous channel left it.
void ChatManager::SetChatChanel(ChatChanel chanel) {
  chatChanel_ = chanel;
  if (chanel == ChatChanel::GangChanel) {
    chatIntervalTime = IntervalOf(ChatChanel::GangChanel);
    currSendTime = shiliSendTime;
  } else if (chanel == ChatChanel::WorldChanel) {
    chatIntervalTime = IntervalOf(ChatChanel::WorldChanel);
    currSendTime = worldSendTime;
  }
}

OrderedMap<std::string, EmojiInfo> ChatManager::ReadyTextAsset() {
  const Ref<TextAsset> asset = AC_UI::GetAsset<TextAsset>(AC_UI::Items::emojiData);
  if (!asset) {
    Log::Error("The emoji table emojiData is missing");
    return {};
  }
  return ParseEmojiTable(asset->bytes);
}

OrderedMap<std::string, EmojiInfo> ChatManager::ParseEmojiTable(std::string_view text) {
  OrderedMap<std::string, EmojiInfo> table;
  const List<std::string> lines = Split(text, '\n');
  // The first line holds no emoji and is skipped.
  for (size_t i = 1; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    // Splitting at the line feed leaves a carriage return on files with Windows line ends, which
    // would spoil the last column.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    const List<std::string> columns = Split(line, '\t');
    // A row needs at least six columns: the key is in 1, x in 3, y in 4 and the size in 5. A row
    // that fails is logged with its line number counted from 1 and skipped, so the rest still
    // loads.
    const auto x = columns.size() > 5 ? TryParseFloat(columns[3]) : std::nullopt;
    const auto y = columns.size() > 5 ? TryParseFloat(columns[4]) : std::nullopt;
    const auto size = columns.size() > 5 ? TryParseFloat(columns[5]) : std::nullopt;
    if (!x || !y || !size) {
      Log::Warning("emojiData line {0} is not an emoji: {1}", i + 1, line);
      continue;
    }
    table.Set(columns[1], EmojiInfo{.x = *x, .y = *y, .size = *size, .len = 0});
  }
  return table;
}

// ---- Arrivals

void ChatManager::PushChatMsgList(const Ptr<SC_ChatMsgRecord>& data) {
  allMsgList.clear();
  if (data) {
    for (const auto& msg : data->Msg) {
      if (msg) allMsgList.push_back(msg);
    }
  }
  MsgSort();
}

void ChatManager::PushChatMsg(const Ptr<SC_ChatMsgNotice>& data) {
  if (!data || !data->Msg) return;
  // Set before MsgSort, so that listeners to its events already see the new unread flag.
  SetChatFlag(data->Msg->Chanel);
  allMsgList.push_back(data->Msg);
  MsgSort(data->Msg);
}

void ChatManager::MsgSort() {
  sysMsgList.clear();
  gangMsgList.clear();
  worldChatMsgList.clear();
  // Loops over a copy, because the events raised for each line run foreign handlers, and a change
  // to allMsgList would break the iteration.
  for (const auto& msg : List(allMsgList)) MsgSort(msg);
}

void ChatManager::MsgSort(const Ptr<ChatMsgNotice>& msg) {
  // Another player's line may colour and link, but never resize or embolden itself; the link texts are ours, and
  // the names in them read as written.
  bool expanded = false;
  if (msg->Link) {
    try {
      // The text is replaced in the shared message, so allMsgList sees it too, and a message must
      // pass here once: a second pass would parse the finished text as a link. When GetMsg throws,
      // the assignment has not happened and the raw text goes on to the tag removal below.
      msg->Msg = GetMsg(msg->Msg);
      expanded = true;
    } catch (const std::exception& error) {
      Log::Warning("超链接解析异常：{0}", error.what());
    }
  }
  if (!expanded) msg->Msg = WithoutStyleTags(msg->Msg);
  switch (msg->Chanel) {
    case ChatChanel::SystemChanel:
      sysMsgList.push_back(msg);
      systemMsgEvent.Raise(msg);
      break;
    case ChatChanel::GangChanel:
      gangMsgList.push_back(msg);
      gangMsgEvent.Raise(msg);
      break;
    case ChatChanel::WorldChanel:
      worldChatMsgList.push_back(msg);
      worldMsgEvent.Raise(msg);
      break;
    // A line of another channel stays in allMsgList alone, yet OnChatAction is still raised.
    default: break;
  }
  OnChatAction.Raise();
}

void ChatManager::SetChatFlag(ChatChanel chanel) {
  // A line counts as read only if the chat window is on top and shows its channel; in that case
  // the flag is cleared as well.
  const bool unread = !IsChatWindowOnTop() || chanel != chatChanel_;
  switch (chanel) {
    case ChatChanel::SystemChanel: systemFlag = unread; break;
    case ChatChanel::GangChanel: organizationFlag = unread; break;
    case ChatChanel::WorldChanel: worldFlag = unread; break;
    default: break;
  }
}

// ---- Links

std::string ChatManager::GetMsg(std::string_view msg) {
  const List<std::string> pieces = Split(msg, '_');
  if (pieces.size() < 2) throw std::invalid_argument("a link has at least two pieces");
  List<std::string> arguments;
  // In "Hi_i10_Bob_bye", text 10 is the format, "Bob" its argument, and "Hi" and "bye" stand
  // around the result. The bound leaves the last piece out of the arguments.
  for (size_t i = 2; i + 1 < pieces.size(); ++i) arguments.push_back(GetMsgContent(pieces[i]));
  const std::string format = ToLanguage(TextIdAfterFirst(pieces[1]));
  List<FormatArg> values(arguments.begin(), arguments.end());
  // Around the link's text stands what the poster wrote: it loses its sizes and weights as a chat line does.
  return WithoutStyleTags(pieces.front()) + FormatWith(format, values) + WithoutStyleTags(pieces.back());
}

std::string ChatManager::GetMsgContent(std::string_view msgItem) {
  // A guild or player name may start with "i" too: only "i" and digits is a reference.
  if (IsTextReference(msgItem)) return ToLanguage(TextIdAfterFirst(msgItem));
  if (IsColouredPlace(msgItem)) return std::string(msgItem);
  // Anything else is a name that a lord or a guild chose: its tags read as letters.
  return UIUtils::PlayerTextInRich(msgItem);
}

// ---- Sending

Task<bool> ChatManager::SendMsg(std::string msg, ChatChanel chatChanel) {
  // The time is noted before the wait, so the interval runs from the attempt and a failed send
  // starts it too. Channels other than the gang's count as world.
  const double now = Time::RealNow();
  if (chatChanel == ChatChanel::GangChanel) {
    shiliSendTime = now;
  } else {
    worldSendTime = now;
  }
  currSendTime = now;
  co_return co_await SendOperation(CS_PlayerChat{.Msg = msg, .Chanel = chatChanel, .Link = false});
}

std::string ChatManager::HrefText(HrefEnum hrefType, std::string_view content, std::string_view showText) {
  return UIUtils::ChatLink{hrefType, std::string(content), std::string(showText)}.Line();
}

Task<bool> ChatManager::SendShareHref(HrefEnum hrefType, std::string content, std::string showText) {
  return SendShareHref(hrefType, std::move(content), std::move(showText), ChatChanel::GangChanel);
}

Task<bool> ChatManager::SendShareHref(HrefEnum hrefType, std::string content, std::string showText, ChatChanel chanel) {
  // Links do not touch the sending times, so sharing neither starts nor extends the interval.
  co_return co_await SendOperation(
      CS_PlayerChat{.Msg = HrefText(hrefType, content, showText), .Chanel = chanel, .Link = true});
}

Task<bool> ChatManager::SendJoinGangHref(HrefEnum hrefType, std::string content, std::string showText) {
  co_return co_await SendOperation(CS_PlayerSendGang2World{.Msg = HrefText(hrefType, content, showText)});
}

// ---- Intervals

int ChatManager::SendMsgRemainingTime() const {
  // Rounded up, so the wait does not read 0 too early: an interval of 10 with 3.2 passed gives 7.
  // Once the interval is over the result is 0 or negative.
  return static_cast<int>(std::ceil(chatIntervalTime - (Time::RealNow() - currSendTime)));
}

bool ChatManager::SendMsgOverTime() {
  const double now = Time::RealNow();
  // The first call passes whatever the channel and starts the interval itself, so asking twice
  // without sending can already answer false. Later calls change nothing, and exactly the full
  // interval is enough.
  if (firstChat) {
    firstChat = false;
    currSendTime = now;
    return true;
  }
  return now - currSendTime >= chatIntervalTime;
}

}  // namespace game

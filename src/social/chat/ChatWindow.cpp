/*
 * Draws the chat manager's lists and sends what the player writes. Picking a channel runs through
 * OpenChannel, which records the choice in the manager, switches page and tab, refills the list
 * and clears the unread flag. The manager's message events refill a page only while it is selected
 * and then redraw the markers. Before a list is filled, its rows are measured on the row template;
 * a frame later they are measured again if the width has changed, and the list may scroll to its
 * end. The measuring and the drawn row share the same height calculation, so both give the same
 * height at the same width.
 */
#include "social/chat/ChatWindow.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "city/buildings/BuildingManager.h"
#include "city/buildings/CityBuilding.h"
#include "common/time/DateTimeUtils.h"
#include "config/city/Buildings.h"
#include "config/court/Offices.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/tasks/Waits.h"
#include "engine/text/InputField.h"
#include "engine/text/Text.h"
#include "guild/GangManager.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "player/titles/TitleModule.h"
#include "protocol/city/Buildings.h"
#include "protocol/player/Player.h"
#include "protocol/social/Chat.h"
#include "social/chat/ChatManager.h"
#include "social/chat/EmojiPanel.h"
#include "social/chat/EmojiText.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ColorUtils.h"
#include "worldmap/WorldMapControl.h"

namespace game {

COMPONENT(SpeechBubble, Component, OPTIONAL(targetText, selfText, right, offset));
COMPONENT(MsgUIItem, Component, OPTIONAL(headIcon, vip, roleName, msg, sendTime, speechBubble, duty, title),
          ACTIONS(OnClick_CheckPalyerInfo));
COMPONENT(ChatMsgItem, BaseListViewItem, FIELDS(left, right, sys, content, time), OPTIONAL(chatHigh, sysHigh));
// The emoji panel is the one optional part, so each use of it below is tested first, while pages,
// tabs, markers and lists are used without a test.
COMPONENT(ChatWindow, WindowBase,
          FIELDS(flag_world, flag_shili, flag_system, go_lockShili, tab_World, tab_shili, tab_system, go_World,
                 go_shili, go_system, go_chatInput, worldlistView, systemlistView, shililistView, chatInput),
          OPTIONAL(emojiPanel), ACTIONS(OpenWorld, OpenShili, OpenSystem, Send, Submit, ToggleEmoji));

namespace {

constexpr std::string_view kTimePattern = "yy/MM/dd HH:mm:ss";
constexpr TextId kHallTooLow{10398};
constexpr TextId kNothingWritten{10399};
constexpr TextId kNoGuild{10400};
constexpr int32_t kMainHall = 1001;
constexpr float kTipShown = 0.6f;
constexpr float kTipFade = 1.2f;
/// Closer than this to its end, a list stays where the player left it.
constexpr float kFollowDistance = 10;
/// The bubble reaches past its words by 15 on either side; it keeps as much again from the row's edge.
constexpr float kBubbleReach = 30;
constexpr float kMessageWidthLeast = 120;

// An empty text counts as blank too. The bytes are taken as unsigned because isspace is undefined
// for negative values, which the bytes of non-ASCII text would be where char is signed.
bool IsBlank(std::string_view text) {
  return std::ranges::all_of(text, [](unsigned char c) { return std::isspace(c) != 0; });
}

// Null while there is no player manager or no player data. Callers then treat no line as the
// player's own and the player as being in no guild.
Ptr<PlayerData> Me() {
  const auto players = GameDocument::Instance()->PlayerManager;
  return players ? players->mPlayerData : nullptr;
}

}  // namespace

// ---- The bubble

const std::regex& SpeechBubble::regex() {
  // Matches an opening tag up to its first closing brace, or a closing tag, so that removing the
  // matches leaves the words between them: "{a href=7}Bo{/a}" becomes "Bo".
  static const std::regex pattern("\\{a href=.*?\\}|\\{/a\\}", std::regex::icase);
  return pattern;
}

std::string SpeechBubble::WithoutLinkMarkup(std::string_view text) {
  return std::regex_replace(std::string(text), regex(), "");
}

void SpeechBubble::SetSize(const Ref<Text>& text, bool /*href*/, bool /*self*/) {
  targetText = text;
  if (!text) return;
  float width = 0;
  if (selfText) {
    // The label holds the message with its markup, which would count towards the width; the hidden
    // text measures the words alone.
    selfText->SetText(WithoutLinkMarkup(text->Value()));
    width = selfText->PreferredWidth();
  } else {
    width = text->PreferredWidth();
  }
  // A line longer than the words' width wraps there: the bubble is as wide as they are, never wider.
  width = std::min(width, text->node->Size().x);
  // Words 100 wide at x = 20 put the bubble at 70, or at -30 when it grows to the left, before the
  // offset is added. Its width becomes 130, and its height stays as the caller set it.
  const Vec2 anchored = text->node->AnchoredPosition();
  node->SetAnchoredPosition(Vec2(anchored.x + (right ? -width / 2 : width / 2), anchored.y) + offset);
  node->SetSize(Vec2(width + 30, node->Size().y));
}

// ---- One speaker's bubble

void MsgUIItem::OnCreate() {
  if (!speechBubble) speechBubble = node->GetInChildren<SpeechBubble>();
  RememberLayout();
}

// Only the first call stores anything. Set changes these same nodes, so a later reading would take
// a grown bubble for the layout's and each long message would add to the last one. MessageWidth
// calls this as well, so measuring does not depend on OnCreate having run.
void MsgUIItem::RememberLayout() {
  if (remembered_) return;
  remembered_ = true;
  if (!speechBubble) speechBubble = node->GetInChildren<SpeechBubble>();
  if (msg) msgSize_ = msg->node->Size();
  if (speechBubble) bubbleHeight_ = speechBubble->node->Size().y;
}

// With a layout width of 500 and the words 100 from their anchor, a row of 600 leaves 600 - 100 -
// 30 = 470, so they wrap at 470. A row of 200 would leave 70, and the least width of 120 is used
// instead, even though it exceeds that room.
float MsgUIItem::MessageWidth(float rowWidth) {
  RememberLayout();
  if (!msg) return 0;
  const float room = rowWidth - std::abs(msg->node->AnchoredPosition().x) - kBubbleReach;
  return std::max(kMessageWidthLeast, std::min(msgSize_.x, room));
}

float MsgUIItem::ExtraHeight(std::string_view text, float rowWidth) {
  if (!msg) return 0;
  // This call comes first because it also stores the layout's height, which is subtracted below.
  const float width = MessageWidth(rowWidth);
  // Measuring leaves the text in the label. Set depends on that: it has no other step that writes
  // the words.
  msg->SetText(text);
  return std::max(0.f, msg->PreferredHeightFor(width) - msgSize_.y);
}

std::string MsgUIItem::RoleName(const ChatPlayer& player) {
  return player.GangSimple.empty() ? player.Name : Concat("<", player.GangSimple, "> ", player.Name);
}

void MsgUIItem::Set(const Ptr<ChatMsgNotice>& message) {
  data = message;
  if (!message) return;
  const ChatPlayer empty;
  // A line without a player is drawn as if by an empty one. That one is a named local so that the
  // reference stays valid until the end of the method.
  const ChatPlayer& player = message->Player ? *message->Player : empty;
  const Ptr<PlayerData> me = Me();
  const bool self = me && player.PlayerId == me->Id;
  if (vip) vip->SetText(std::to_string(player.Vip));
  // The tag and name are the speakers' own words: "<b> Bo" reads as written and never turns into markup.
  UIUtils::SetPlayerText(roleName, RoleName(player));
  if (sendTime) sendTime->SetText(DateTimeUtils::ToMilliDateTimeStrFormat(message->SpeakTime, kTimePattern));
  if (headIcon) headIcon->SetSprite(UIUtils::GetIconByString(player.Head));
  // Shown before it is measured: a first showing lays the bubble out where its layout puts it.
  node->SetActive(true);
  // The words wrap inside the row, a word split only when it is longer than a whole line, and the bubble and the
  // row grow with them.
  const Ref<Node> row = node->Parent();
  // ChatMsgItem::SetData has already made the row as wide as its list, and the wrapping width
  // follows from that.
  const float rowWidth = row ? row->Size().x : node->Size().x;
  const float extra = ExtraHeight(message->Msg, rowWidth);
  // The words get their size before the bubble is fitted, because the bubble's width is capped by
  // the width of this node.
  if (msg) msg->node->SetSize(Vec2(MessageWidth(rowWidth), msgSize_.y + extra));
  if (speechBubble) {
    // Only the height is decided here; the call below keeps it and replaces the width.
    speechBubble->node->SetSize(Vec2(speechBubble->node->Size().x, bubbleHeight_ + extra));
    speechBubble->SetSize(msg, message->Link, self);
  }
  // Office 0 means none. The label is hidden for it, and also for an office that has no row in the
  // table.
  const Maybe<const GuanZhiDefine> office = player.Guanzhi > 0 ? ToGuanZhiDefine(player.Guanzhi) : nullptr;
  if (duty) {
    duty->node->SetActive(office != nullptr);
    if (office) duty->SetText(ColorUtils::withColor(ToLanguage(office->NameId), office->Grade));
  }
  if (title) title->SetTitle(player.PlayerTitle);
}

void MsgUIItem::OnClick_CheckPalyerInfo() {
  if (!data || !data->Player) return;
  WorldMapControl::Instance().SendCheckPlayerInfo(data->Player->PlayerId, 10);
}

// ---- A row

void ChatMsgItem::SetData(const std::any& value, Ref<ListView> listView) {
  BaseListViewItem::SetData(value, listView);
  const Ptr<ChatMsgNotice>* message = DataAs<Ptr<ChatMsgNotice>>(value);
  // A value of another type leaves no data, and the row then shows neither a bubble nor a notice.
  data = message ? *message : nullptr;
  node->SetActive(true);
  // As wide as its list, so that the player's own bubble sits at the right edge on every screen.
  if (listView) node->SetSize(Vec2(listView->node->Size().x, node->Size().y));
  // A row may have shown another kind of line before, so both bubbles are hidden first and Set
  // shows the one that is needed.
  left->node->SetActive(false);
  right->node->SetActive(false);
  const bool notice = data && (data->Type == SpeakerType::SysSpk || data->Type == SpeakerType::GangSpk);
  sys->SetActive(notice);
  // A row that showed a long line before is as tall as its layout again.
  if (!rowHeight_) rowHeight_ = node->Size().y;
  node->SetSize(Vec2(node->Size().x, *rowHeight_));
  if (!data) return;
  if (notice) {
    content->SetText(data->Msg);
    time->SetText(DateTimeUtils::ToMilliDateTimeStrFormat(data->SpeakTime, kTimePattern));
    ItemHeight = sysHigh;
  } else if (data->Type == SpeakerType::PlayerSpk) {
    const Ptr<PlayerData> me = Me();
    const bool own = me && data->Player && data->Player->PlayerId == me->Id;
    (own ? right : left)->Set(data);
    // Rounded up just as MeasureRows does, at the width taken from the list, so the row is as tall
    // as the room the list was told to keep. A height of 180.2 gives 181.
    ItemHeight = static_cast<int>(std::ceil(RowHeight(data, node->Size().x)));
    // As tall as its bubble, so that a drag anywhere on it scrolls the list.
    node->SetSize(Vec2(node->Size().x, static_cast<float>(ItemHeight)));
  }
}

// The side is chosen by the same test as in SetData, since the two bubbles may differ in layout.
// With the base of 150, words that need 100 where the layout gives 40 make a row of 210.
float ChatMsgItem::RowHeight(const Ptr<ChatMsgNotice>& message, float rowWidth) {
  if (!message || message->Type != SpeakerType::PlayerSpk) return static_cast<float>(chatHigh);
  const Ptr<PlayerData> me = Me();
  const bool own = me && message->Player && message->Player->PlayerId == me->Id;
  const Ref<MsgUIItem> bubble = own ? right : left;
  return static_cast<float>(chatHigh) + (bubble ? bubble->ExtraHeight(message->Msg, rowWidth) : 0);
}

// ---- The window

ChatManager& ChatWindow::Manager() { return *GameDocument::Instance()->ChatManager; }

// A guild id of 0 means no guild, and so does missing player data.
bool ChatWindow::InGuild() {
  const Ptr<PlayerData> me = Me();
  return me && me->GangId >= 1;
}

void ChatWindow::OnStart() {
  WindowBase::OnStart();
  currActiveListView = worldlistView;
}

void ChatWindow::DoEnable() {
  WindowBase::DoEnable();
  ChatManager& chat = Manager();
  chat.worldMsgEvent.Add(this, &ChatWindow::WorldData);
  chat.systemMsgEvent.Add(this, &ChatWindow::SystemData);
  chat.gangMsgEvent.Add(this, &ChatWindow::ShiliData);
  if (const auto guild = GameDocument::Instance()->GangManager) {
    guild->OnBeKick.Add(this, &ChatWindow::UpdateCurrentPanel);
    guild->OnJoinSuccess.Add(this, &ChatWindow::ToGangWindow);
  }
  if (emojiPanel) emojiPanel->OnChoose.Add(this, &ChatWindow::ChooseEmoji);
  chatInput->onValueChanged.Add(this, &ChatWindow::OnCheck_RichText);
  // The manager keeps the selected channel while the window is closed, so the window opens on that
  // one and fills it from the manager's list.
  OpenChannel(chat.chatChanel());
}

void ChatWindow::DoDisable() {
  WindowBase::DoDisable();
  if (!GameDocument::Instance()) return;
  // Each manager is looked up again and tested, as it may be gone by the time the window closes.
  if (const auto chat = GameDocument::Instance()->ChatManager) {
    chat->worldMsgEvent.RemoveAll(this);
    chat->systemMsgEvent.RemoveAll(this);
    chat->gangMsgEvent.RemoveAll(this);
  }
  if (const auto guild = GameDocument::Instance()->GangManager) {
    guild->OnBeKick.RemoveAll(this);
    guild->OnJoinSuccess.RemoveAll(this);
  }
  if (emojiPanel) emojiPanel->OnChoose.RemoveAll(this);
  if (chatInput) chatInput->onValueChanged.RemoveAll(this);
}

void ChatWindow::DynamicCall(const List<std::string>& param) {
  WindowBase::DynamicCall(param);
  ChatChanel chanel = ChatChanel::WorldChanel;
  if (!param.empty()) {
    try {
      // Both failures of stoi, text that is no number and a number too large for an int, end in
      // the catch below and leave the world channel chosen.
      chanel = static_cast<ChatChanel>(std::stoi(param.front()));
    } catch (const std::exception&) {
      // A channel that is no number opens the world, as no channel does.
    }
  }
  Manager().SetChatChanel(chanel);
  OpenChannel(chanel);
}

void ChatWindow::OpenChannel(int index) { OpenChannel(static_cast<ChatChanel>(index)); }
void ChatWindow::OpenWorld() { OpenChannel(ChatChanel::WorldChanel); }
void ChatWindow::OpenShili() { OpenChannel(ChatChanel::GangChanel); }
void ChatWindow::OpenSystem() { OpenChannel(ChatChanel::SystemChanel); }

void ChatWindow::OpenChannel(ChatChanel type) {
  ChatManager& chat = Manager();
  // The manager is told first: the refresh methods' later steps, CheckFlag and the message
  // handlers read the selected channel from there, not from this window.
  chat.SetChatChanel(type);
  go_World->SetActive(type == ChatChanel::WorldChanel);
  go_shili->SetActive(type == ChatChanel::GangChanel);
  go_system->SetActive(type == ChatChanel::SystemChanel);
  // This has to come before the refresh below, because RefreshShili hides the input line again for
  // a player without a guild.
  go_chatInput->SetActive(type != ChatChanel::SystemChanel);
  tab_World->SetActive(type == ChatChanel::WorldChanel);
  tab_shili->SetActive(type == ChatChanel::GangChanel);
  tab_system->SetActive(type == ChatChanel::SystemChanel);
  go_lockShili->SetActive(!InGuild());
  switch (type) {
    case ChatChanel::SystemChanel:
      RefreshSystem();
      // The flag is cleared once its lines are on the page; CheckFlag at the end then brings the
      // markers up to date.
      chat.systemFlag = false;
      break;
    case ChatChanel::GangChanel:
      RefreshShili();
      chat.organizationFlag = false;
      break;
    case ChatChanel::WorldChanel:
      RefreshWorld();
      chat.worldFlag = false;
      break;
    default: break;
  }
  CheckFlag();
}

// The marker of the selected channel stays hidden even when its flag is set, as its lines are
// already in view.
void ChatWindow::CheckFlag() {
  const ChatManager& chat = Manager();
  const ChatChanel selected = chat.chatChanel();
  flag_world->SetActive(chat.worldFlag && selected != ChatChanel::WorldChanel);
  flag_shili->SetActive(chat.organizationFlag && selected != ChatChanel::GangChanel);
  flag_system->SetActive(chat.systemFlag && selected != ChatChanel::SystemChanel);
}

// Opening the selected channel once more also updates the guild lock and the input line, which
// depend on membership.
void ChatWindow::UpdateCurrentPanel() { OpenChannel(Manager().chatChanel()); }

// The joined guild's data is asked for, so the window never shows none or the guild the player left.
void ChatWindow::ToGangWindow() { GameDocument::Instance()->GangManager->ToGangMain(true); }

void ChatWindow::Refresh(const Ref<ListView>& listView, const List<Ptr<ChatMsgNotice>>& messages) {
  // The heights are handed over before the messages, so that the list has them when it lays out
  // its rows.
  MeasureRows(listView, messages);
  listView->UpdateList(messages);
  // Started without being awaited: Refresh returns while the scrolling still waits for the next
  // frame.
  if (!messages.empty()) UpdateViewState(listView);
}

// A player's long line takes a taller row, measured on the row template at the list's width; notices keep the
// template's.
void ChatWindow::MeasureRows(const Ref<ListView>& listView, const List<Ptr<ChatMsgNotice>>& messages) {
  const Ref<ChatMsgItem> model = listView->ListViewItem.As<ChatMsgItem>();
  if (!model) return;
  const float width = listView->node->Size().x;
  List<float> heights;
  for (const Ptr<ChatMsgNotice>& message : messages) {
    const bool spoken = message && message->Type == SpeakerType::PlayerSpk;
    // One height goes in for each message, null ones included, so that the heights keep the order
    // and number of the messages.
    heights.push_back(spoken ? std::ceil(model->RowHeight(message, width)) : static_cast<float>(model->ItemHeight));
  }
  listView->SetRowHeights(std::move(heights));
  // UpdateViewState compares this width with the list's current one to decide whether the heights
  // still hold.
  measuredAt_[listView.Get()] = width;
}

// Hands out the manager's own list, not a copy. A view that is neither the guild's nor the
// system's counts as the world's.
const List<Ptr<ChatMsgNotice>>& ChatWindow::MessagesOf(const Ref<ListView>& listView) const {
  ChatManager& chat = Manager();
  if (listView == shililistView) return chat.gangMsgList;
  if (listView == systemlistView) return chat.sysMsgList;
  return chat.worldChatMsgList;
}

void ChatWindow::RefreshWorld() { Refresh(worldlistView, Manager().worldChatMsgList); }

void ChatWindow::RefreshShili() {
  // Without a guild there is nobody to write to, so only the input line goes; the list is still
  // filled.
  if (!InGuild()) go_chatInput->SetActive(false);
  Refresh(shililistView, Manager().gangMsgList);
}

void ChatWindow::RefreshSystem() { Refresh(systemlistView, Manager().sysMsgList); }

// The new line itself is not used. The page is refilled from the manager's whole list, and only
// while it is selected; otherwise the marker alone tells of it.
void ChatWindow::WorldData(const Ptr<ChatMsgNotice>& /*message*/) {
  if (Manager().chatChanel() == ChatChanel::WorldChanel) RefreshWorld();
  CheckFlag();
}

void ChatWindow::ShiliData(const Ptr<ChatMsgNotice>& /*message*/) {
  if (Manager().chatChanel() == ChatChanel::GangChanel) RefreshShili();
  CheckFlag();
}

void ChatWindow::SystemData(const Ptr<ChatMsgNotice>& /*message*/) {
  if (Manager().chatChanel() == ChatChanel::SystemChanel) RefreshSystem();
  CheckFlag();
}

Task<> ChatWindow::UpdateViewState(Ref<ListView> listView) {
  // Stored before the wait and read again after it. If another channel is refreshed within the
  // same frame, the earlier call also works on the newer list and not on a page that has been
  // left.
  currActiveListView = listView;
  co_await NextFrame(this);
  const Ref<ListView> current = currActiveListView;
  if (!current) co_return;
  // A channel filled as the window opens was measured before its page had a size: its rows and bounds follow the page
  // now.
  const auto measured = measuredAt_.find(current.Get());
  if (measured == measuredAt_.end() || measured->second != current->node->Size().x) {
    const List<Ptr<ChatMsgNotice>>& messages = MessagesOf(current);
    MeasureRows(current, messages);
    current->UpdateList(messages);
  }
  current->InitScrolling();
  // With the end at 500, a list at 480 moves to the end and one at 495 stays where it is.
  if (current->MaxRootPosY - current->RootPosY() > kFollowDistance) current->SetScrollPercent(1);
}

Task<> ChatWindow::Send() {
  const Ref<ChatManager> chat = GameDocument::Instance()->ChatManager;
  // Channel and text are read before the wait, so changing tabs while the server answers does not
  // send the line elsewhere.
  const ChatChanel chanel = chat->chatChanel();
  const auto buildings = GameDocument::Instance()->BuildingManager;
  const Ptr<CityBuilding> hall = buildings ? buildings->GetBuildingDataById(kMainHall, false) : nullptr;
  // A missing hall counts as level 0.
  const int32_t hallLevel = hall && hall->buildingData ? hall->buildingData->Level : 0;
  const std::string text = chatInput->Text();
  // Only world chat needs the level, and reaching it is enough: with 5 required, a hall of 5 may
  // speak and one of 4 gets the tip. The tips below return in the same way and leave the written
  // text in place.
  if (hallLevel < chat->unlockChatBuildingLv && chanel == ChatChanel::WorldChanel) {
    const auto row = ToBuildingConfigDefine(kMainHall);
    const std::string name = row ? ToLanguage(row->NameId) : std::string();
    UIUtils::SimpleTips(FormatText(kHallTooLow, name + std::to_string(chat->unlockChatBuildingLv)), kTipShown,
                        kTipFade);
    co_return;
  }
  if (IsBlank(text)) {
    UIUtils::SimpleTips(ToLanguage(kNothingWritten), kTipShown, kTipFade);
    co_return;
  }
  if (chanel == ChatChanel::GangChanel && !InGuild()) {
    UIUtils::SimpleTips(ToLanguage(kNoGuild), kTipShown, kTipFade);
    co_return;
  }
  const Ref<ChatWindow> self = this;
  const bool sent = co_await chat->SendMsg(text, chanel);
  // The window may be gone when the answer comes, so its members are touched only after this test.
  // A refused line stays in the input for another try.
  if (!sent || !self) co_return;
  chatInput->SetText("");
  if (currActiveListView) currActiveListView->SetScrollPercent(1);
}

Task<> ChatWindow::Submit() {
  const Ref<ChatWindow> self = this;
  co_await Send();
  // The focus returns after a refused line as well, but not to an input that is hidden by then, as
  // on the system channel.
  if (self && chatInput && chatInput->node->ActiveInHierarchy()) chatInput->Select();
}

void ChatWindow::ChooseEmoji(const Ref<EmojiText>& emojiText) {
  // The key goes to the end of the text, wherever the cursor stands.
  if (emojiText) chatInput->SetText(chatInput->Text() + emojiText->Value());
}

void ChatWindow::OnCheck_RichText(std::string_view text) {
  const std::string plain = UIUtils::AnalysisRichText(text);
  // Written back only when it differs. Setting the text may raise this same event, and the
  // comparison ends the round once nothing changes.
  if (plain != text) chatInput->SetText(plain);
}

void ChatWindow::ToggleEmoji() {
  if (emojiPanel) emojiPanel->ToggleActive();
}

}  // namespace game

// Chat: the history of the world and guild channels, and each line sent, which comes back to the sender as it would to
// everyone on the channel. Links come back with their flag, for the client to expand.

#include "sandbox/rules/Chat.h"

#include "config/app/Global.h"
#include "network/transport/TCPSocketBuffer.h"
#include "protocol/city/Buildings.h"
#include "protocol/social/Chat.h"
#include "protocol/wire/ByteString.h"
#include "protocol/wire/MessageWriter.h"
#include "sandbox/Rules.h"
#include "sandbox/core/Faces.h"
#include "sandbox/core/Lords.h"
#include "sandbox/rules/Fields.h"
#include "sandbox/rules/Player.h"

namespace sandbox {

void PostToChat(Player& player, const Ptr<ChatMsgNotice>& line) {
  constexpr size_t kHistoryKept = 50;
  auto& history = player.State<SC_ChatMsgRecord>().Msg;
  history.push_back(line);
  if (history.size() > kHistoryKept) history.erase(history.begin());
  player.Send(SC_ChatMsgNotice{.Msg = line});
}

namespace {

Ptr<ChatMsgNotice> Line(Player& player, std::string text, ChatChanel chanel, bool link) {
  const PlayerData& data = player.Data();
  // The speaker as the channel sees them: their own portrait and VIP level.
  auto speaker =
      New<ChatPlayer>(ChatPlayer{.Name = data.Name, .Head = AvatarOf(player), .Vip = data.VipLv, .PlayerId = data.Id});
  return New<ChatMsgNotice>(ChatMsgNotice{.Chanel = chanel,
                                          .SpeakTime = Now(),
                                          .Msg = std::move(text),
                                          .Link = link,
                                          .Type = SpeakerType::PlayerSpk,
                                          .Player = speaker});
}

// The world's channel carries a lord's line to every other account of the stand-in, online or not: one only saved
// finds it in the channel's history at his next log-in.
void ToTheWorld(Player& player, const Ptr<ChatMsgNotice>& line) {
  for (Player* other : OtherLordsWhere(player, [](const PlayerData&) { return true; }))
    PostToChat(*other, New<ChatMsgNotice>(*line));
}

// The guild's channel carries it to the other accounts in the lord's guild, online or not, as the world's does.
void ToTheGuild(Player& player, const Ptr<ChatMsgNotice>& line) {
  const int64_t guild = player.Data().GangId;
  for (Player* other : OtherLordsWhere(player, [&](const PlayerData& data) { return data.GangId == guild; }))
    PostToChat(*other, New<ChatMsgNotice>(*line));
}

// The channel open to the lord and a line with letters are the gate's.
bool Speak(Player& player, const CS_PlayerChat& request) {
  const Ptr<ChatMsgNotice> line = Line(player, request.Msg, request.Chanel, request.Link);
  PostToChat(player, line);
  if (request.Chanel == ChatChanel::WorldChanel) ToTheWorld(player, line);
  if (request.Chanel == ChatChanel::GangChanel) ToTheGuild(player, line);
  return true;
}

// The guild's call costs what the members' window asks for it.
bool Recruit(Player& player, const CS_PlayerSendGang2World& request) {
  if (player.Data().GangId <= 0 || !player.Charge(Goods(OnlyRow<GlobalConfigDefine>().GangAdCost))) return false;
  const Ptr<ChatMsgNotice> line = Line(player, request.Msg, ChatChanel::WorldChanel, true);
  PostToChat(player, line);
  ToTheWorld(player, line);
  return true;
}

void Welcome(Player& player) {
  auto herald = New<ChatMsgNotice>(ChatMsgNotice{.Chanel = ChatChanel::SystemChanel,
                                                 .SpeakTime = Now(),
                                                 .Msg = "Hear ye! The realm welcomes a new lord to its borders.",
                                                 .Type = SpeakerType::SysSpk});
  player.State<SC_ChatMsgRecord>().Msg.push_back(herald);
}

void LogIn(Player& player) { player.Send(player.State<SC_ChatMsgRecord>()); }

// "chat <channel> <words...>" makes someone else speak on a channel.
void Someone(Player& player, const List<std::string>& arguments) {
  std::string words;
  for (size_t i = 1; i < arguments.size(); ++i) words += (i > 1 ? " " : "") + arguments[i];
  auto line = New<ChatMsgNotice>(ChatMsgNotice{.Chanel = static_cast<ChatChanel>(std::stoi(arguments.at(0))),
                                               .SpeakTime = Now(),
                                               .Msg = words,
                                               .Type = SpeakerType::PlayerSpk,
                                               .Player = New<ChatPlayer>(ChatPlayer{.Name = "Edric", .PlayerId = 7})});
  PostToChat(player, line);
}

// "lord <channel> <words...>": a lord of the guild "b", one of the realm's court, speaks on a channel.
void Lord(Player& player, const List<std::string>& arguments) {
  std::string words;
  for (size_t i = 1; i < arguments.size(); ++i) words += (i > 1 ? " " : "") + arguments[i];
  auto lord = New<ChatPlayer>(ChatPlayer{.Name = "Bo",
                                         .Head = FaceOf("Bo"),
                                         .Gang = "Black Ravens",
                                         .GangSimple = "b",
                                         .Vip = 3,
                                         .PlayerId = 8,
                                         .Guanzhi = 1});
  PostToChat(player, New<ChatMsgNotice>(ChatMsgNotice{.Chanel = static_cast<ChatChanel>(std::stoi(arguments.at(0))),
                                                      .SpeakTime = Now(),
                                                      .Msg = words,
                                                      .Type = SpeakerType::PlayerSpk,
                                                      .Player = lord}));
}

// "speak <channel> <name>|<guild tag>|<words>": a lord of any name and guild tag speaks on a channel, as written.
void Speaker(Player& player, const List<std::string>& arguments) {
  std::string rest;
  for (size_t i = 1; i < arguments.size(); ++i) rest += (i > 1 ? " " : "") + arguments[i];
  const size_t name = rest.find('|');
  const size_t tag = name == std::string::npos ? name : rest.find('|', name + 1);
  if (tag == std::string::npos) throw ArgumentError("speak <channel> <name>|<guild tag>|<words>");
  auto lord = New<ChatPlayer>(ChatPlayer{.Name = rest.substr(0, name),
                                         .Head = FaceOf(rest.substr(0, name)),
                                         .GangSimple = rest.substr(name + 1, tag - name - 1),
                                         .Vip = 2,
                                         .PlayerId = 9});
  PostToChat(player, New<ChatMsgNotice>(ChatMsgNotice{.Chanel = static_cast<ChatChanel>(std::stoi(arguments.at(0))),
                                                      .SpeakTime = Now(),
                                                      .Msg = rest.substr(tag + 1),
                                                      .Type = SpeakerType::PlayerSpk,
                                                      .Player = lord}));
}

}  // namespace

namespace {

// ---- What the chat window offers, for the gate

constexpr int32_t kHall = 1001;
// The chat window sends a line as it is typed, of any length: at most what one frame carries, and no more than its
// notice can carry (NoticeFits).
constexpr size_t kChatLetters = game::TCPSocketBuffer::MaxBufferSize;

// A line is taken only when its notice, the line pushed to the channel with its speaker, fits one frame. A line
// received is whole text; one judged before it is sent is measured as it arrives, each stray byte made a letter.
Verdict NoticeFits(Player& player, std::string_view text, ChatChanel chanel, bool link) {
  const SC_ChatMsgNotice notice{.Msg = Line(player, proto::RepairUtf8(engine::AsBytes(text)), chanel, link)};
  const int length = game::TCPSocketBuffer::kMinFrameSize + proto::MessageWriter(notice).Size();
  return Unless(length <= game::TCPSocketBuffer::MaxBufferSize, "a line whose notice is more than a frame holds");
}

// A line with letters, on the channel and with the flag that the request names.
auto SpokenLine() {
  auto check = [](Player& player, const CS_PlayerChat& request, const FieldValue& value) -> Verdict {
    if (!HasLetters(value.text)) return Refuse("a text of nothing but spaces");
    return NoticeFits(player, value.text, request.Chanel, request.Link);
  };
  return Kind<decltype(check)>{.name = "text", .letters = kChatLetters, .check = check};
}

// The guild's channel is open in a guild; the world's to lines typed once the hall has the level that the settings
// name, and to links shared from any window.
bool ChannelOpen(Player& player, const CS_PlayerChat& request) {
  if (request.Chanel == ChatChanel::GangChanel) return player.Data().GangId > 0;
  if (request.Link) return true;
  const auto hall = player.State<SC_TerritoryInfo>().BuildingData.Find(
      [](const Ptr<BuildingData>& building) { return building->BuildingType == kHall; });
  return (hall ? hall->Level : 0) >= OnlyRow<GlobalConfigDefine>().ChatUnlock;
}

// The members' window posts the link that invites to the lord's own guild.
auto OwnGuildsLink() {
  auto check = [](Player& player, const auto&, const FieldValue& value) {
    if (!value.text.starts_with("{a href=joinGang|" + std::to_string(player.Data().GangId) + "}"))
      return Refuse("a link to a guild not the lord's");
    return NoticeFits(player, value.text, ChatChanel::WorldChanel, true);
  };
  return Kind<decltype(check)>{.name = "text", .letters = kChatLetters, .check = check};
}

}  // namespace

SANDBOX_RULES(Chat) {
  rules.OnCreate(Welcome);
  rules.OnLogin(LogIn);
  rules.On(Speak, Fields<CS_PlayerChat>{
                      {"", kind::Needs("a channel that the chat window keeps closed", ChannelOpen)},
                      {"Msg", SpokenLine()},
                      {"Chanel", kind::OneOf({static_cast<int64_t>(ChatChanel::WorldChanel),
                                              static_cast<int64_t>(ChatChanel::GangChanel)})},
                      {"Link", kind::OneOf({0, 1})},
                  });
  rules.On(Recruit, Fields<CS_PlayerSendGang2World>{
                        {"", kind::GuildRight(&GangDutyDefine::Join)},
                        {"Msg", OwnGuildsLink()},
                    });
  rules.OnCommand("chat", Someone);
  rules.OnCommand("lord", Lord);
  rules.OnCommand("speak", Speaker);
}

}  // namespace sandbox

/*
 * Builds links to share in chat and sends them. Each builder packs a kind, the ids that belong to
 * it joined by colons, and a display text whose parts are joined by underscores; sending hands
 * those three to the chat manager and shows a tip once it reports success. `Line` instead joins
 * them into one piece of text.
 */
#include "ui/helpers/ChatLinks.h"

#include "common/text/Format.h"
#include "network/GameDocument.h"
#include "protocol/city/Warnings.h"
#include "protocol/social/Chat.h"
#include "protocol/worldmap/Rallies.h"
#include "social/chat/ChatManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/localisation/LanguageManager.h"

namespace game::UIUtils {
namespace {

constexpr std::string_view kGreen = "67D940FF";
constexpr int kRallyShared = 10674, kHelpAsked = 10678, kPostedToWorld = 12798, kTeamSharedToGuild = 13194;

// None while there is no document, so both senders check it before use.
Ref<ChatManager> Chat() {
  const Ref<GameDocument> document = GameDocument::Instance();
  return document ? document->ChatManager : nullptr;
}

// The channel matters for `joinTeam` alone; the other kinds have one tip wherever they are posted.
int SharedTip(HrefEnum kind, ChatChanel chanel) {
  switch (kind) {
    case HrefEnum::mass: return kRallyShared;
    case HrefEnum::help: return kHelpAsked;
    case HrefEnum::joinTeam: return chanel == ChatChanel::GangChanel ? kTeamSharedToGuild : kPostedToWorld;
    default: return kPostedToWorld;
  }
}

std::string Position(int x, int y) { return Concat("<color=#", kGreen, ">", Format("({0},{1})", x, y), "</color>"); }

}  // namespace

std::string_view HrefName(HrefEnum kind) {
  switch (kind) {
    case HrefEnum::pos: return "pos";
    case HrefEnum::report: return "report";
    case HrefEnum::mass: return "mass";
    case HrefEnum::escort: return "escort";
    case HrefEnum::help: return "help";
    case HrefEnum::joinGang: return "joinGang";
    case HrefEnum::joinTeam: return "joinTeam";
  }
  // Reached only by a value outside the enum, which gets an empty name.
  return {};
}

std::string ChatLink::Line() const { return Concat("{a href=", HrefName(kind), "|", content, "}_", showText, "_{/a}"); }

ChatLink MassHref(const SC_MassInfo& rally) {
  return {HrefEnum::mass, Format("{0}:{1}:{2}", rally.PlayerId, rally.ArmyId, rally.MassId),
          Format("i{0}_{1}_{2}", 10670, rally.NameTar, Position(rally.Posx, rally.Posy))};
}

ChatLink HelpHref(std::string_view tarName, const SC_WarnHelpInfoMore& info) {
  // The position comes before the name here, the reverse of the rally link; the parts are told
  // apart by place, so their order has to suit the text.
  return {HrefEnum::help, Format("{0}:{1}:{2}", info.AttPlayerId, info.AttArmyId, info.Id),
          Format("i{0}_{1}_{2}", 10677, Position(info.Posx, info.Posy), tarName)};
}

ChatLink JoinGangHref(int64_t gangId, std::string_view gangname) {
  return {HrefEnum::joinGang, Format("{0}", gangId), Format("i{0}_{1}_", 13032, gangname)};
}

ChatLink JoinTeamHref(int64_t teamId, int bossNameId, int64_t power) {
  // The boss goes as an id with the same prefix as the text, the power as bare digits: boss 20
  // with power 900 gives `i13195_i20_900`.
  return {HrefEnum::joinTeam, Format("{0}", teamId), Format("i{0}_i{1}_{2}", 13195, bossNameId, power)};
}

// Takes the link by value, because its kind is read again for the tip after the wait. False means
// that there was no chat or that the send failed, and no tip is shown then.
Task<bool> SendToChat(ChatLink link, ChatChanel chanel) {
  const Ref<ChatManager> chat = Chat();
  if (!chat) co_return false;
  // This kind is sent without a channel, so `chanel` makes no difference to it.
  const bool sent = link.kind == HrefEnum::joinGang
                        ? co_await chat->SendJoinGangHref(link.kind, link.content, link.showText)
                        : co_await chat->SendShareHref(link.kind, link.content, link.showText,
                                                       static_cast<proto::ChatChanel>(chanel));
  if (sent) SimpleTips(ToLanguage(SharedTip(link.kind, chanel)));
  co_return sent;
}

Task<> SendTipsToChat(int id, List<std::string> parameters) {
  const std::string text = ToTipsContent(id, parameters);
  const Ref<ChatManager> chat = Chat();
  // A tip that comes out empty is dropped, not posted as a blank message.
  if (text.empty() || !chat) co_return;
  co_await chat->SendMsg(text, proto::ChatChanel::GangChanel);
}

}  // namespace game::UIUtils

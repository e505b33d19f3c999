#pragma once

#include "common/Prelude.h"
#include "protocol/Fwd.h"

// Links that players post into chat to ask for help: "{a href=<kind>|<content>}_<show text>_{/a}". The show text's
// first element names the line's text, the others fill it.
namespace game::UIUtils {

/// What a chat link leads to; the names are written into the link markup.
enum class HrefEnum : int32_t { pos = 1, report = 2, mass = 3, escort = 4, help = 5, joinGang = 6, joinTeam = 7 };
std::string_view HrefName(HrefEnum kind);
enum class ChatChanel { WorldChanel = 1, GangChanel = 2 };

struct ChatLink {
  HrefEnum kind{};
  std::string content;
  std::string showText;

  /// The whole line as it travels.
  std::string Line() const;
};

ChatLink MassHref(const SC_MassInfo& rally);
ChatLink HelpHref(std::string_view tarName, const SC_WarnHelpInfoMore& info);
ChatLink JoinGangHref(int64_t gangId, std::string_view gangname);
ChatLink JoinTeamHref(int64_t teamId, int bossNameId, int64_t power);

/// Posts the link through the chat manager: a guild's recruitment to world chat, the others to `chanel`. When the
/// server agrees a tip says so; a failure shows nothing, and the player may try again.
Task<bool> SendToChat(ChatLink link, ChatChanel chanel = ChatChanel::GangChanel);
/// A tip-table text as a plain guild chat line; an empty text sends nothing.
Task<> SendTipsToChat(int id, List<std::string> parameters);

}  // namespace game::UIUtils

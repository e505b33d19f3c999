// The login server of the web sandbox: the server list, notices and the per-user text slots.

#include <algorithm>
#include <array>

#include "sandbox/web/WebState.h"

namespace sandbox::web {

// Tries one endpoint after another and returns the reply of the first that matches. `envelope` is
// the whole request body, needed because the sign-in channel stands outside `data`. `Handle` holds
// the server's lock, so `servers` stays put meanwhile.
std::optional<Json> AnswerLogin(WebState& state, const std::string& path, const Json& data,
                                const std::vector<WebServer::GameServerEntry>& servers, const std::string& envelope) {
  if (path == "serverlist" || path == "getoneserver") {
    // A platform session goes on; an outside account (no user id yet, or its provider's) gets a platform user.
    std::string userId = Text(data, "userId"), token = Text(data, "userToken");
    if (token.empty()) return Refusal(106, "登录凭证失效", "Please sign in first.", "먼저 로그인하세요");
    // A pair that `state` already knows passes through unchanged, so asking for the list again
    // keeps the client's session.
    if (!state.HasSession(userId, token)) {
      const std::string identity = IdentityOf(Text(Json::parse(envelope), "channel"), userId, token);
      Json& identities = state.doc["identities"];
      // The first sign-in of an identity makes its platform user; a later one finds the same user
      // and only starts a new session.
      if (!identities.contains(identity)) identities[identity] = state.NewUser(identity);
      userId = identities[identity];
      token = state.StartSession(userId);
    }
    Json list = Json::array();
    for (const WebServer::GameServerEntry& entry : servers) {
      list.push_back({{"gameId", Text(data, "gameId")},
                      {"platform", "android"},
                      {"serverIndex", entry.index},
                      {"zoneName", Text(data, "zoneName")},
                      {"serverName", entry.name},
                      {"serverIpPort", entry.address},
                      {"serverState", entry.state},
                      {"recommend", entry.recommend},
                      {"retDes", entry.closedText}});
    }
    Json reply = Ok();
    if (path == "getoneserver") {
      const auto found = std::ranges::find(servers, Text(data, "aCode"), &WebServer::GameServerEntry::index);
      if (found == servers.end()) return Refusal(105, "服务器列表为空", "No such server.", "서버가 없습니다");
      reply.update({{"zoneName", Text(data, "zoneName")},
                    {"serverIndex", std::atoi(found->index.c_str())},
                    {"serverIpPort", found->address},
                    {"serverVersion", "1"},
                    {"userId", userId}});
      return reply;
    }
    reply.update({{"serverlist", list}, {"userId", userId}, {"userToken", token}});
    return reply;
  }
  if (path == "get_notice") {
    Json notices = Json::array();
    const std::array<std::array<std::string_view, 3>, 3> samples = {{
        {"维护公告", "The roads to the capital reopen after tonight's repairs. Thank you for your patience.",
         "정비 안내"},
        // As the sample server schedules the festival: three days after the role is made.
        {"新活动",
         "The Harvest Festival opens three days after a lord takes the seat: bring in the harvest and share in its "
         "bounty.",
         "새 이벤트"},
        {"欢迎", "Welcome, my lord. Build well, trade fairly and guard your walls.", "환영합니다"},
    }};
    // A request for 5 notices gets the 3 there are; -1 or no `noticeNum` gets none. Without the
    // clamp the loop would read past `samples`.
    const int count = std::clamp(data.value("noticeNum", 0), 0, static_cast<int>(samples.size()));
    for (int i = 0; i < count; ++i) {
      notices.push_back({{"noticeCont", Texts(samples[i][0], samples[i][1], samples[i][2])},
                         {"noticeId", i + 1},
                         {"noticeTitle", samples[i][0]}});
    }
    Json reply = Ok();
    reply["noticeDetail"] = notices;
    return reply;
  }
  if (path == "get_user_info" || path == "upload_user_info") {
    if (auto refused = state.RefuseWithoutSession(data)) return *refused;
    // Relies on the session check above: a user with a session is taken to exist, so the pointer
    // is used without a null test.
    Json& slots = (*state.FindUser(Text(data, "userId")))["data"];
    // JSON object keys are strings, so `dataIndex` 2 becomes slot "2"; a request without one uses
    // slot "0".
    const std::string slot = std::to_string(data.value("dataIndex", 0));
    Json reply = Ok();
    if (path == "upload_user_info") {
      slots[slot] = Text(data, "dataContent");
    } else {
      reply.update({{"dataContent", slots.value(slot, "")}, {"userId", Text(data, "userId")}});
    }
    return reply;
  }
  if (path == "reportUserServer") {
    Json* holder = state.FindUser(Text(data, "userId"));
    if (!holder) return Refusal(104, "无效的用户Id", "Unknown user.", "알 수 없는 사용자");
    (*holder)["lastServer"] = Text(data, "serverIndex");
    return Ok();
  }
  // No endpoint matched. `Answer` turns this into an exception, and `Handle` that into a refusal
  // with code 103.
  return std::nullopt;
}

}  // namespace sandbox::web

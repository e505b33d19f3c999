#pragma once

// What the web sandbox keeps, and the answers of its four servers. Only the web sandbox's own sources include this.

#include <nlohmann/json.hpp>

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "sandbox/web/WebServer.h"

namespace sandbox::web {

using Json = nlohmann::json;

// A platform text in the client's five languages: Ch, En, Zh, Jp, Ko.
std::string Texts(std::string_view ch, std::string_view en, std::string_view ko);
Json Reply(int code, std::string retDes);
Json Ok();
Json Refusal(int code, std::string_view ch, std::string_view en, std::string_view ko);
// A field as text: a string as it stands, any other value as JSON, a missing or null one as empty.
std::string Text(const Json& data, const char* key);
std::string RandomText(size_t length, std::string_view alphabet);

// All that the platform keeps. It is saved as one JSON document.
struct WebState {
  Json doc = Json{{"nextUser", 10001},
                  {"nextGuest", 1},
                  {"nextOrder", 1},
                  {"nextTicket", 1},
                  {"accounts", Json::object()},
                  {"users", Json::object()},
                  {"identities", Json::object()},
                  {"sessions", Json::object()},
                  {"orders", Json::object()},
                  {"codes", Json::object()}};

  // The orders and payments whose grant is under way, while the lock is let go for it; not saved.
  std::set<std::string> granting;

  Json& Users() { return doc["users"]; }
  Json& Accounts() { return doc["accounts"]; }
  // Null for an unknown user.
  Json* FindUser(const std::string& userId);

  std::string NewUser(const std::string& passport);
  std::string StartSession(const std::string& userId);
  bool HasSession(const std::string& userId, const std::string& token) const;
  // The refusal of a request whose user id and token are not a session that goes on; none when they are.
  std::optional<Json> RefuseWithoutSession(const Json& data) const;
  // Whether the code is the one last sent to the phone.
  bool CodeMatches(const std::string& phone, const std::string& code) const;
  Json AntiInfo(const std::string& userId);
};

// The key of an outside account: its provider and its user id, or its token where the provider gives no user id (a
// Google id token names its account). Sign-in with Apple travels as "AppleSign" and is bound as "Apple".
std::string IdentityOf(std::string_view channel, const std::string& userId, const std::string& token);

// The answer of each server to a request's data; none for a path that it lacks.
std::optional<Json> AnswerAccount(WebState& state, const std::string& path, const Json& data);
// `envelope` is the request as it came, whose channel names an outside account.
std::optional<Json> AnswerLogin(WebState& state, const std::string& path, const Json& data,
                                const std::vector<WebServer::GameServerEntry>& servers, const std::string& envelope);
// A reported receipt that grants calls `paid`, if there is one; the state may change while it runs, and the order is
// marked once it has granted.
std::optional<Json> AnswerPay(WebState& state, const std::string& path, const Json& data,
                              const WebServer::Options::Grant& paid);
std::optional<Json> AnswerService(WebState& state, const std::string& path, const Json& data);

}  // namespace sandbox::web

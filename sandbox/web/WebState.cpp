/*
 * Builds the replies that the sandbox's servers share and works on the one JSON document behind
 * them. `NewUser` hands out an id, `StartSession` stores a token under it, and
 * `RefuseWithoutSession` checks that pair in later requests. The const lookups index `doc`
 * directly, so its top-level keys must stay present.
 */
#include <fmt/format.h>

#include <random>

#include "engine/io/Clock.h"
#include "sandbox/web/WebState.h"

namespace sandbox::web {
namespace {

std::string NewToken() { return RandomText(32, "abcdefghijklmnopqrstuvwxyz0123456789"); }

// Whether someone born on the date in an identity-card number is 18 or older now.
bool IsAdult(const std::string& idCard) {
  // Eighteen characters hold a four-digit year at index 6; other lengths hold two digits there, so
  // "85" becomes "1985". `substr` throws on fewer than six characters.
  const std::string year = idCard.size() == 18 ? idCard.substr(6, 4) : "19" + idCard.substr(6, 2);
  const int born = std::atoi(year.c_str());
  // A year counts as 365.25 days; multiplying before dividing keeps the quarter day.
  // 1,000,000,000,000 ms is 31.69 years, cut to 31, giving 2001.
  const int now = 1970 + static_cast<int>(engine::Clock::UnixMilliseconds() / (86'400'000LL * 36525 / 100));
  return born > 0 && now - born >= 18;
}

}  // namespace

std::string Texts(std::string_view ch, std::string_view en, std::string_view ko) {
  // Zh repeats the Ch text and Jp the English one. The array travels as a string inside the reply.
  return Json::array({ch, en, ch, en, ko}).dump();
}

Json Reply(int code, std::string retDes) {
  return Json{{"retCode", code}, {"retDes", std::move(retDes)}, {"error", ""}};
}
Json Ok() { return Reply(0, Texts("成功", "Success", "성공")); }
Json Refusal(int code, std::string_view ch, std::string_view en, std::string_view ko) {
  return Reply(code, Texts(ch, en, ko));
}

std::string Text(const Json& data, const char* key) {
  const auto found = data.find(key);
  if (found == data.end() || found->is_null()) return {};
  return found->is_string() ? found->get<std::string>() : found->dump();
}

std::string RandomText(size_t length, std::string_view alphabet) {
  static std::mt19937 random{std::random_device{}()};
  std::string text;
  // Both bounds are inclusive, hence the minus one; the alphabet must not be empty.
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  for (size_t i = 0; i < length; ++i) text += alphabet[pick(random)];
  return text;
}

std::string IdentityOf(std::string_view channel, const std::string& userId, const std::string& token) {
  const std::string_view provider = channel == "AppleSign" ? std::string_view("Apple") : channel;
  return fmt::format("{}:{}", provider, userId.empty() ? token : userId);
}

Json* WebState::FindUser(const std::string& userId) {
  Json& users = Users();
  const auto found = users.find(userId);
  return found == users.end() ? nullptr : &*found;
}

std::string WebState::NewUser(const std::string& passport) {
  const std::string userId = std::to_string(doc["nextUser"].get<int>());
  doc["nextUser"] = doc["nextUser"].get<int>() + 1;
  Users()[userId] = Json{
      {"passport", passport},     {"phone", ""},           {"realName", ""}, {"idCard", ""}, {"data", Json::object()},
      {"tickets", Json::array()}, {"anti", Json::object()}};
  return userId;
}

std::string WebState::StartSession(const std::string& userId) {
  std::string token = NewToken();
  // One token per user: a new sign-in replaces the old token and so ends the earlier session.
  doc["sessions"][userId] = token;
  return token;
}

bool WebState::HasSession(const std::string& userId, const std::string& token) const {
  const Json& sessions = doc["sessions"];
  const auto found = sessions.find(userId);
  return !token.empty() && found != sessions.end() && *found == token;
}

std::optional<Json> WebState::RefuseWithoutSession(const Json& data) const {
  if (HasSession(Text(data, "userId"), Text(data, "userToken"))) return std::nullopt;
  return Refusal(106, "登录凭证失效", "Your sign-in has expired. Please sign in again.", "로그인이 만료되었습니다");
}

bool WebState::CodeMatches(const std::string& phone, const std::string& code) const {
  const Json& codes = doc["codes"];
  // Compared as numbers, so "0123" matches 123. The empty test matters because `atoi` would read
  // an empty code as 0.
  return codes.contains(phone) && !code.empty() && std::atoi(code.c_str()) == codes[phone].get<int>();
}

Json WebState::AntiInfo(const std::string& userId) {
  // The user must exist: `[]` would add a null entry for an unknown id, and reading its `idCard`
  // as text would throw.
  Json& user = Users()[userId];
  const bool bound = !user["idCard"].get<std::string>().empty();
  const bool adult = bound && IsAdult(user["idCard"]);
  Json info = {
      {"antiTouristsInfo",
       {{"touristsEnable", 1}, {"isTourists", user["passport"].get<std::string>().starts_with("GUEST_") ? 1 : 0}}},
      {"antiUnderageInfo", {{"underageEnable", 1}, {"isBindIdCard", bound ? 1 : 0}, {"userId", userId}}},
      {"antiPayInfo",
       {{"payLock", adult ? 0 : 1},
        {"canPay", 1},
        {"paySum", 0},
        {"payAgeFlag", adult ? 4 : 1},
        {"singlePay", 50},
        {"limitPay", 200}}}};
  // Last, so that the user's stored values win. The merge is by field: a stored `antiPayInfo` with
  // just `paySum` 30 leaves the other pay fields as built above.
  info.merge_patch(user["anti"]);
  return info;
}

}  // namespace sandbox::web

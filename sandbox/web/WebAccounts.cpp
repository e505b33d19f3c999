// The account server of the web sandbox: sign-in, guests, registration, passwords, phones and identity cards.

#include <fmt/format.h>

#include "sandbox/web/WebState.h"

namespace sandbox::web {
namespace {

// Judges by length in bytes alone. An empty number fails, so a card that `certification` or
// `anti/bindIdCard` stores is never blank.
bool IsCardNumber(const std::string& card) { return card.size() == 15 || card.size() == 18; }

}  // namespace

// The path picks one branch, and each branch answers with a refusal or an `Ok` reply. Two tables
// work together: `accounts` maps a passport name to its password and user id, and `users` holds
// the person's data under that id. A branch makes its checks before it writes to either, so a
// refusal leaves both as they were.
std::optional<Json> AnswerAccount(WebState& state, const std::string& path, const Json& data) {
  Json& accounts = state.Accounts();
  Json& users = state.Users();
  if (path == "login") {
    const std::string passport = Text(data, "passportId");
    if (!accounts.contains(passport))
      return Refusal(201, "通行证不存在", "There is no such account.", "계정이 없습니다");
    // `[]` would add a missing key as null, so `contains` has to come first.
    Json& account = accounts[passport];
    if (account["password"] != Text(data, "password"))
      return Refusal(202, "密码错误", "Wrong password.", "비밀번호가 틀렸습니다");
    const std::string userId = account["userId"];
    // The pointer is used unchecked, relying on each account's `userId` naming an existing user.
    // The branches below that write accounts keep this: they take the id from `NewUser` or look it
    // up with `FindUser` first.
    Json& holder = *state.FindUser(userId);
    Json reply = Ok();
    // `certification` isn't stored; it is worked out from whether the user has a card number.
    reply.update({{"userId", userId},
                  {"token", state.StartSession(userId)},
                  {"interfaceName", "login"},
                  {"phone", holder["phone"]},
                  {"realName", holder["realName"]},
                  {"idCard", holder["idCard"]},
                  {"certification", !holder["idCard"].get<std::string>().empty()}});
    return reply;
  }
  if (path == "touristsRegister") {
    const int number = state.doc["nextGuest"];
    // Raised at once, so the next guest gets another number.
    state.doc["nextGuest"] = number + 1;
    // Padded with zeros to eight digits: number 7 gives GUEST_00000007.
    const std::string passport = fmt::format("GUEST_{:08}", number);
    // The alphabet leaves out i, l, o, 0 and 1, which are easily mistaken for one another. The
    // password is made here, so the reply must carry it for the client to know it.
    const std::string password = RandomText(12, "abcdefghjkmnpqrstuvwxyz23456789");
    const std::string userId = state.NewUser(passport);
    accounts[passport] = {{"password", password}, {"userId", userId}};
    Json reply = Ok();
    reply.update(
        {{"userId", userId}, {"interfaceName", "touristsRegister"}, {"passportId", passport}, {"password", password}});
    return reply;
  }
  if (path == "getvercode") {
    // The code that would go to the phone: its last four digits.
    const std::string phone = Text(data, "phone");
    // Also guards the next step: with fewer than four characters `size() - 4` would wrap round and
    // `substr` would throw.
    if (phone.size() < 4) return Refusal(601, "电话号码格式错误", "That is no phone number.", "전화번호 오류");
    // Kept as a number, so leading zeros drop: a phone ending in 0142 stores 142. Asking again for
    // the same phone overwrites its entry.
    state.doc["codes"][phone] = std::atoi(phone.substr(phone.size() - 4).c_str());
    Json reply = Ok();
    reply["interfaceName"] = "getvercode";
    return reply;
  }
  if (path == "register") {
    const std::string passport = Text(data, "passportId");
    if (passport.empty() || Text(data, "password").size() < 6)
      return Refusal(203, "密码强度过低", "Choose a password of six characters or more.", "비밀번호가 너무 약합니다");
    if (accounts.contains(passport)) return Refusal(809, "帐号重复", "That account exists already.", "계정 중복");
    // The passport name is the phone number here: the code is looked up under it, and it is saved
    // as the user's phone below.
    if (!state.CodeMatches(passport, Text(data, "verifyCode")))
      return Refusal(603, "验证码错误", "Wrong verification code.", "인증 코드 오류");
    const std::string userId = state.NewUser(passport);
    users[userId]["phone"] = passport;
    accounts[passport] = {{"password", Text(data, "password")}, {"userId", userId}};
    Json reply = Ok();
    reply.update({{"userId", userId}, {"interfaceName", "register"}});
    return reply;
  }
  // Both paths end in the same write but ask for different proof: `password` wants the current
  // password, `retrieve_pwd` a phone code.
  if (path == "password" || path == "retrieve_pwd") {
    const std::string passport = Text(data, "passportId");
    if (!accounts.contains(passport))
      return Refusal(201, "通行证不存在", "There is no such account.", "계정이 없습니다");
    if (path == "password" && accounts[passport]["password"] != Text(data, "password"))
      return Refusal(202, "密码错误", "Wrong password.", "비밀번호가 틀렸습니다");
    if (path == "retrieve_pwd" && !state.CodeMatches(Text(data, "phone"), Text(data, "verCode")))
      return Refusal(603, "验证码错误", "Wrong verification code.", "인증 코드 오류");
    accounts[passport]["password"] = Text(data, "newPassword");
    Json reply = Ok();
    reply["interfaceName"] = path;
    return reply;
  }
  if (path == "updateUserAccount") {
    // Gives a guest a name and password of its own.
    const std::string passport = Text(data, "passportId"), userId = Text(data, "userId");
    Json* holder = state.FindUser(userId);
    if (!holder) return Refusal(300, "无效的用户id", "Unknown user.", "알 수 없는 사용자");
    // This also refuses the name the user already has.
    if (accounts.contains(passport)) return Refusal(809, "帐号重复", "That account exists already.", "계정 중복");
    // The old name is read from the user's record, so this must run before `passport` is
    // overwritten below. The user id stays the same, so whatever is kept under it carries over to
    // the new name.
    accounts.erase((*holder)["passport"].get<std::string>());
    accounts[passport] = {{"password", Text(data, "password")}, {"userId", userId}};
    (*holder)["passport"] = passport;
    (*holder)["phone"] = passport;
    Json reply = Ok();
    reply["interfaceName"] = path;
    return reply;
  }
  if (path == "bindphone" || path == "unbindphone") {
    const std::string passport = Text(data, "passportId");
    if (!accounts.contains(passport))
      return Refusal(201, "通行证不存在", "There is no such account.", "계정이 없습니다");
    // Unbinding needs a phone and its code just as binding does.
    if (!state.CodeMatches(Text(data, "phone"), Text(data, "verCode")))
      return Refusal(603, "验证码错误", "Wrong verification code.", "인증 코드 오류");
    (*state.FindUser(accounts[passport]["userId"]))["phone"] = path == "bindphone" ? Text(data, "phone") : "";
    Json reply = Ok();
    reply["interfaceName"] = path;
    return reply;
  }
  if (path == "certification") {
    // The request's `userId` field holds a passport name here; the real user id comes from the
    // account.
    const std::string passport = Text(data, "userId");
    if (!accounts.contains(passport))
      return Refusal(201, "通行证不存在", "There is no such account.", "계정이 없습니다");
    if (!IsCardNumber(Text(data, "cardValue")))
      return Refusal(607, "身份证号码错误", "That identity-card number is not valid.", "신분증 번호 오류");
    Json& holder = *state.FindUser(accounts[passport]["userId"]);
    holder["realName"] = Text(data, "realName");
    // From now on `login` reports this user as certified.
    holder["idCard"] = Text(data, "cardValue");
    Json reply = Ok();
    reply["interfaceName"] = path;
    return reply;
  }
  if (path == "touristsBindAccount") {
    const std::string guest = Text(data, "touristsUserId");
    if (!state.FindUser(guest)) return Refusal(300, "无效的用户id", "Unknown user.", "알 수 없는 사용자");
    const std::string identity = IdentityOf(Text(data, "bindChannel"), Text(data, "userId"), Text(data, "userToken"));
    // An identity with nothing after its last colon counts as unreadable and is refused before it
    // can be bound.
    if (identity.ends_with(':'))
      return Refusal(106, "登录凭证失效", "The store account could not be read.", "계정을 읽을 수 없습니다");
    Json& identities = state.doc["identities"];
    // Binding the same guest again passes and changes nothing; only another user's binding is
    // refused.
    if (identities.contains(identity) && identities[identity] != guest)
      return Refusal(809, "帐号重复", "That account is bound already.", "이미 연결된 계정입니다");
    identities[identity] = guest;
    return Ok();
  }
  if (path == "anti/getAntiInfo") {
    const std::string userId = Text(data, "userId");
    if (!state.FindUser(userId)) return Refusal(300, "无效的用户id", "Unknown user.", "알 수 없는 사용자");
    Json reply = Ok();
    reply["antiInfo"] = state.AntiInfo(userId);
    return reply;
  }
  if (path == "anti/bindIdCard") {
    const std::string userId = Text(data, "userId"), card = Text(data, "idCard");
    Json* holder = state.FindUser(userId);
    if (!holder) return Refusal(300, "无效的用户id", "Unknown user.", "알 수 없는 사용자");
    if (!IsCardNumber(card) || Text(data, "realName").empty())
      return Refusal(607, "身份证号格式错误", "That identity-card number is not valid.", "신분증 번호 오류");
    // Goes through all users, as cards aren't indexed. The user's own entry is skipped, so he may
    // send the same card again, for instance with a corrected name.
    for (const auto& [id, other] : users.items()) {
      if (id != userId && other["idCard"] == card)
        return Refusal(608, "身份证号已被绑定", "That identity card is registered to another account.",
                       "이미 등록된 신분증입니다");
    }
    (*holder)["idCard"] = card;
    (*holder)["realName"] = Text(data, "realName");
    return Ok();
  }
  // An empty result means the path is none of these, which the caller can tell from a refusal,
  // since that is a reply.
  return std::nullopt;
}

}  // namespace sandbox::web

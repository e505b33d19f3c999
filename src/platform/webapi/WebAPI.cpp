/*
 * Sends platform requests as JSON posts and sorts their outcome into a reply or a failure.
 * Envelope wraps and signs a record's text, and Send logs and posts the result. OnRequestFinished
 * later hands the body to Respond or a description to OnWebAPIFailed. Request and reply bodies
 * pass through MaskSecrets on their way to the log.
 */
#include "platform/webapi/WebAPI.h"

#include "common/text/StringUtils.h"
#include "engine/io/Http.h"
#include "platform/webapi/PlatformInterface.h"
#include "platform/webapi/Sign.h"

namespace game {
namespace {

// Keys whose values never reach the log. A guest's password comes back in the registration reply as "password".
// Passwords, tokens, and a purchase's receipt, which is the player's proof of payment.
constexpr std::array<std::string_view, 8> kSecretKeys = {"password",   "newPassword",  "token",        "userToken",
                                                         "thirdToken", "receipt_data", "purchaseData", "signture"};
constexpr std::string_view kMask = "***";

// Ignores letter case, as the JSON reader does when it matches keys, so "PassWord" is found too.
// The length check comes first, so a word that would run past the end of the text is no match.
bool SameLetters(std::string_view text, size_t at, std::string_view word) {
  if (at + word.size() > text.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[at + i])) != std::tolower(static_cast<unsigned char>(word[i])))
      return false;
  }
  return true;
}

// Comparing at with count ends the walk at the start of the text, before the index could drop
// below zero.
size_t BackslashesBefore(std::string_view text, size_t at) {
  size_t count = 0;
  while (at > count && text[at - count - 1] == '\\') ++count;
  return count;
}

// Where the value that starts at `at` ends, for a quote written with `escapes` backslashes (0 at the top level, 1
// inside a record carried as a JSON string). The end of the text when it is cut off.
size_t EndOfString(std::string_view text, size_t at, size_t escapes) {
  for (size_t i = at; i < text.size(); ++i) {
    if (text[i] != '"') continue;
    const size_t backslashes = BackslashesBefore(text, i);
    // At the top level a quote closes after an even number of backslashes: none or two close, one
    // is an escaped quote. Inside a JSON string the closing quote is itself written with one
    // backslash, a quote within the value with three, and a value ending in a backslash closes
    // after five, hence the remainder of 1 by 4. The result points before the closing quote's own
    // backslash.
    if (escapes == 0 ? backslashes % 2 == 0 : backslashes % 4 == 1) return i - escapes;
  }
  return text.size();
}

}  // namespace

std::string MaskSecrets(std::string_view text) {
  std::string out;
  size_t copied = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '"') continue;
    // An odd count means that the quote is itself escaped, so the key belongs to a record carried
    // as a JSON string, and the quotes that follow must be escaped as well.
    const size_t escapes = BackslashesBefore(text, i) % 2;
    const auto key =
        std::ranges::find_if(kSecretKeys, [&](std::string_view word) { return SameLetters(text, i + 1, word); });
    if (key == kSecretKeys.end()) continue;
    // The key must be a whole key: its closing quote, then a colon and an opening quote of the same kind.
    size_t at = i + 1 + key->size();
    if (escapes == 1 && !(at < text.size() && text[at] == '\\')) continue;
    at += escapes;
    if (at >= text.size() || text[at] != '"') continue;
    ++at;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    if (at >= text.size() || text[at] != ':') continue;
    ++at;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    if (escapes == 1) {
      if (at >= text.size() || text[at] != '\\') continue;
      ++at;
    }
    if (at >= text.size() || text[at] != '"') continue;
    const size_t start = at + 1;
    const size_t end = EndOfString(text, start, escapes);
    // Copies up to and including the value's opening quote. The closing quote is left for the next
    // copy, so "token":"abc" becomes "token":"***".
    out.append(text.substr(copied, start - copied));
    out.append(kMask);
    copied = end;
    // Going on from the value's end keeps the inside of a secret from being searched for keys. For
    // a text that is cut off, the end is the text's size, so the output stops after the mask.
    i = std::max(i, end);
  }
  out.append(text.substr(std::min(copied, text.size())));
  // The secret is never sent, but nothing that holds it may be written either.
  const std::string& secret = PlatformAPISetting::Current().ClientSecret;
  // An empty secret would be found at position 0 on every pass and the loop would never end.
  if (!secret.empty()) {
    for (size_t found; (found = out.find(secret)) != std::string::npos;) out.replace(found, secret.size(), kMask);
  }
  return out;
}

// ---- Replies

int32_t BasePlatformOutput::RetCode() const { return retCode; }
void BasePlatformOutput::SetRetCode(int32_t code) { retCode = code; }
// Parsed anew on each call; retDes keeps the raw text, which is also what its JSON key carries.
std::string BasePlatformOutput::RetDesc() const { return PlatformInterface::ParsePlatformText(retDes); }
void BasePlatformOutput::SetRetDesc(std::string text) { retDes = std::move(text); }
std::string BasePlatformOutput::Error() const { return error; }
void BasePlatformOutput::SetError(std::string text) { error = std::move(text); }

// ---- Posting

void WebAPIBase::OnWebAPIFailed(std::string /*info*/) {}
std::string WebAPIBase::LogTag() const { return {}; }

void WebAPIBase::Send(std::string body, std::string url) {
  // Kept in a member because the log lines written on completion name the address too.
  url_ = std::move(url);
  Log(fmt::format("Post:{} to {}", MaskSecrets(body), url_));
  request_ = Http::Send({.url = url_,
                         .method = HttpRequest::Method::Post,
                         .headers = {{"Content-Type", "application/json;charset=utf-8"}},
                         .body = Bytes(body.begin(), body.end()),
                         .timeoutSeconds = TimeoutInSec},
                        {this, &WebAPIBase::OnRequestFinished});
}

void WebAPIBase::OnRequestFinished(const HttpOperation& request) {
  // Only status 200 counts as success; any other status, 204 included, goes to the failure branch.
  if (request.ErrorText().empty() && request.Status() == 200) {
    const std::string body = request.BodyText();
    OnReceiveData(body, url_);
    bool read = false;
    std::string failure;
    try {
      // Respond also runs the reply handler, so a FormatError thrown there is reported as an
      // unreadable reply as well.
      Respond(body);
      read = true;
    } catch (const FormatError& error) {
      // The body may hold a token or a guest's password, and the text is logged and shown.
      failure = fmt::format("Json Parse Exception: {} \n data:{}", MaskSecrets(error.what()), MaskSecrets(body));
    }
    if (!read) {
      Log(failure);
      OnWebAPIFailed(failure);
    }
  } else {
    std::string description = GetDesc(request);
    const std::string failure = fmt::format("WebAPI Request Failed {} from {}", description, url_);
    Log(failure);
    OnWebAPIFailed(failure);
  }
  // Released last, because the request parameter refers to an operation that request_ may be
  // keeping alive.
  request_.reset();
}

void WebAPIBase::OnReceiveData(std::string_view text, std::string_view from) {
  Log(fmt::format("Received:{} from {}", MaskSecrets(text), from));
}

// Either part may be left out: status 404 without an error text gives "status: 404", and status 0
// adds nothing.
std::string WebAPIBase::GetDesc(const HttpOperation& request) const {
  std::string description;
  if (request.Status() != 0) description += fmt::format("status: {}", request.Status());
  if (!request.ErrorText().empty()) description += fmt::format("Exception: {}", request.ErrorText());
  return description;
}

void WebAPIBase::Log(std::string_view text) {
  if (Logger) Logger->Log(text, LogTag());
}

// ---- Platform requests

namespace {

class PlatformAPILogger final : public IWebAPILogger {
 public:
  void Log(std::string_view info, std::string_view tag) override {
    // A name before :: is looked up among types and namespaces only, so this does not call the
    // method it stands in.
    Log::Info(StringUtils::Colored(fmt::format("[{}] {}", tag, info), "#AD4B61"));
  }
};

}  // namespace

// Runs when a request object is constructed and stops at the first gap. The service centre and pay
// servers are not checked here; Envelope throws for those once a request needs them.
void PlatformAPIDetail::CheckSettings() {
  const PlatformAPISetting::Values& settings = PlatformAPISetting::Current();
  if (!settings.AccountServerInfo)
    throw StateError("AccountServerInfo is null, set 'PlatformAPISetting.AccountServerInfo' first");
  if (!settings.LoginServerInfo)
    throw StateError("LoginServerInfo is null, set 'PlatformAPISetting.LoginServerInfo' first");
  if (settings.ClientId.empty()) throw StateError("ClientId is null, set 'PlatformAPISetting.ClientId' first");
  if (settings.ClientSecret.empty())
    throw StateError("ClientSecret is null, set 'PlatformAPISetting.ClientSecret' first");
}

std::pair<PlatformPostData, std::string> PlatformAPIDetail::Envelope(std::string data, std::string_view urlKey,
                                                                     PlatformServerType server) {
  const std::optional<PlatformServerInfo>& info = PlatformAPISetting::ServerOf(server);
  if (!info) {
    // Indexed by the enum's numeric value, so the names must follow the order of
    // PlatformServerType, and a new server type needs an entry here.
    constexpr std::array<std::string_view, 4> kNames = {"AccountServerInfo", "LoginServerInfo", "ServiceCenterServerIp",
                                                        "PayServerInfo"};
    const std::string_view name = kNames[static_cast<size_t>(server)];
    throw StateError(fmt::format("{} is null, set 'PlatformAPISetting.{}' first", name, name));
  }
  const PlatformAPISetting::Values& settings = PlatformAPISetting::Current();
  // The sign is left empty at first. It is computed from envelope.data because the data parameter
  // has been moved from by then.
  PlatformPostData envelope{.data = std::move(data),
                            .clientId = settings.ClientId,
                            .version = info->Version,
                            .salt = settings.Salt,
                            .channel = std::string(ToString(settings.Channel)),
                            .platform = PlatformAPISetting::Platform()};
  // The order is part of the signature: clientId "a", data "b", version "1", salt "s" and secret
  // "k" are hashed as "ab1sk". The secret enters the hash only and has no field in the envelope;
  // channel and platform are not signed.
  envelope.sign =
      Sign::CreateSign(envelope.clientId + envelope.data + envelope.version + envelope.salt + settings.ClientSecret);
  return {std::move(envelope), fmt::format("{}/{}", info->Url, urlKey)};
}

Ptr<IWebAPILogger> PlatformAPIDetail::NewLogger() { return New<PlatformAPILogger>(); }

}  // namespace game

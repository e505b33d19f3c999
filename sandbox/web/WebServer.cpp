#include "sandbox/web/WebServer.h"

#include <httplib.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <nlohmann/json.hpp>

#include <pugixml.hpp>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/io/Clock.h"
#include "engine/io/Crypto.h"
#include "engine/io/Folders.h"

namespace sandbox {

using Json = nlohmann::json;

namespace {

constexpr std::array<std::string_view, 4> kServers = {"account", "login", "service", "pay"};
constexpr std::array<std::string_view, 4> kVersions = {"1.0.1", "2.0.2", "1.0.2", "1.0.0"};
constexpr int kSignatureErrorAccount = 101, kSignatureErrorLogin = 102;

// A platform text in the client's five languages: Ch, En, Zh, Jp, Ko.
std::string Texts(std::string_view ch, std::string_view en, std::string_view ko) {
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
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  for (size_t i = 0; i < length; ++i) text += alphabet[pick(random)];
  return text;
}

std::string NewToken() { return RandomText(32, "abcdefghijklmnopqrstuvwxyz0123456789"); }

// A self-signed certificate for 127.0.0.1 and localhost, made afresh at each start.
std::pair<std::unique_ptr<X509, decltype(&X509_free)>, std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>>
MakeCertificate() {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
  std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), X509_free);
  X509* x509 = certificate.get();
  X509_set_version(x509, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(x509), static_cast<long>(std::random_device{}() & 0x7fffffff));
  X509_gmtime_adj(X509_getm_notBefore(x509), -3600);
  X509_gmtime_adj(X509_getm_notAfter(x509), 60L * 60 * 24 * 365);
  const auto name = reinterpret_cast<const unsigned char*>("127.0.0.1");
  X509_NAME_add_entry_by_txt(X509_get_subject_name(x509), "CN", MBSTRING_ASC, name, -1, -1, 0);
  X509_set_issuer_name(x509, X509_get_subject_name(x509));
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, x509, x509, nullptr, nullptr, 0);
  if (X509_EXTENSION* names =
          X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost")) {
    X509_add_ext(x509, names, -1);
    X509_EXTENSION_free(names);
  }
  X509_set_pubkey(x509, key.get());
  if (X509_sign(x509, key.get(), EVP_sha256()) == 0) throw engine::IoError("the sandbox cannot sign its certificate");
  return {std::move(certificate), std::move(key)};
}

std::string PemOf(X509* certificate) {
  const std::unique_ptr<BIO, decltype(&BIO_free)> text(BIO_new(BIO_s_mem()), BIO_free);
  PEM_write_bio_X509(text.get(), certificate);
  std::string pem(BIO_ctrl_pending(text.get()), '\0');
  BIO_read(text.get(), pem.data(), static_cast<int>(pem.size()));
  return pem;
}

// Whether someone born on the date in an identity-card number is 18 or older now.
bool IsAdult(const std::string& idCard) {
  const std::string year = idCard.size() == 18 ? idCard.substr(6, 4) : "19" + idCard.substr(6, 2);
  const int born = std::atoi(year.c_str());
  const int now = 1970 + static_cast<int>(engine::Clock::UnixMilliseconds() / (86'400'000LL * 36525 / 100));
  return born > 0 && now - born >= 18;
}

}  // namespace

// All that the platform keeps. It is saved as one JSON document.
struct WebServer::State {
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

  Json& Users() { return doc["users"]; }
  Json& Accounts() { return doc["accounts"]; }

  std::string NewUser(const std::string& passport) {
    const std::string userId = std::to_string(doc["nextUser"].get<int>());
    doc["nextUser"] = doc["nextUser"].get<int>() + 1;
    Users()[userId] = Json{
        {"passport", passport},     {"phone", ""},           {"realName", ""}, {"idCard", ""}, {"data", Json::object()},
        {"tickets", Json::array()}, {"anti", Json::object()}};
    return userId;
  }

  std::string StartSession(const std::string& userId) {
    std::string token = NewToken();
    doc["sessions"][userId] = token;
    return token;
  }

  bool HasSession(const std::string& userId, const std::string& token) const {
    const Json& sessions = doc["sessions"];
    const auto found = sessions.find(userId);
    return !token.empty() && found != sessions.end() && *found == token;
  }

  Json AntiInfo(const std::string& userId) {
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
    info.merge_patch(user["anti"]);
    return info;
  }
};

std::vector<WebServer::Client> WebServer::ClientsFromSettings(const std::string& settingsFile) {
  pugi::xml_document document;
  if (!document.load_file(settingsFile.c_str()))
    throw engine::IoError(fmt::format("the web sandbox cannot read the settings {}", settingsFile));
  std::vector<Client> clients;
  for (const pugi::xml_node item : document.child("AppSettings").child("AllPlatforms").children("item")) {
    if (!item.attribute("ClientId").empty())
      clients.push_back(
          {item.attribute("ClientId").value(), item.attribute("ClientSecret").value(), item.attribute("Salt").value()});
  }
  return clients;
}

std::string WebServer::DefaultSettingsFile() {
  return engine::Folders::Program() + "/../sandbox-data/AppSettings.settings.xml";
}

std::string WebServer::PackageVersionFromBuildSettings(const std::string& buildSettingsFile) {
  pugi::xml_document document;
  if (!document.load_file(buildSettingsFile.c_str()))
    throw engine::IoError(fmt::format("the web sandbox cannot read the build settings {}", buildSettingsFile));
  return document.child("BuildConfig").attribute("BundleVersion").value();
}

std::string WebServer::DefaultBuildSettingsFile() {
  return engine::Folders::Program() + "/../sandbox-data/BuildConfig.settings.xml";
}

void WriteCertificate(const WebServer& web, const std::string& path) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream file(path, std::ios::trunc);
  file << web.CertificatePem();
  if (!file) throw engine::IoError(fmt::format("the web sandbox cannot write its certificate to {}", path));
}

WebServer::WebServer(Options options) : options_(std::move(options)), state_(std::make_unique<State>()) {
  std::signal(SIGPIPE, SIG_IGN);
  if (options_.servers.empty()) options_.servers.emplace_back();
  Load();
  auto [certificate, key] = MakeCertificate();
  certificate_ = PemOf(certificate.get());
  server_ = std::make_unique<httplib::SSLServer>(certificate.get(), key.get());
  if (!server_->is_valid()) throw engine::IoError("the web sandbox cannot set up TLS");
  // A connection kept open would hold a worker, and shutting down would wait for it.
  server_->set_keep_alive_max_count(1);
  server_->Post(R"(/(account|login|service|pay)/(.+))",
                [this](const httplib::Request& request, httplib::Response& response) { Handle(request, response); });
  server_->Get(R"(/patches/(.+))", [this](const httplib::Request& request, httplib::Response& response) {
    ServePatchFile(request.matches[1], response);
  });
  port_ = options_.port == 0 ? server_->bind_to_any_port("127.0.0.1")
                             : (server_->bind_to_port("127.0.0.1", options_.port) ? options_.port : -1);
  if (port_ <= 0) throw engine::IoError(fmt::format("the web sandbox cannot listen on port {}", options_.port));
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // Stopping a server that has not begun to listen does nothing, and it would then listen for ever.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

WebServer::~WebServer() {
  {
    const std::scoped_lock lock(mutex_);
    stopping_ = true;
  }
  released_.notify_all();
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

uint16_t WebServer::Port() const { return static_cast<uint16_t>(port_); }
std::string WebServer::Url() const { return fmt::format("https://127.0.0.1:{}", port_); }

bool WebServer::KnowsSession(const std::string& userId, const std::string& token) const {
  const std::scoped_lock lock(mutex_);
  return state_->HasSession(userId, token);
}

void WebServer::Refuse(const std::string& path, int retCode, const std::string& retDes) {
  const std::scoped_lock lock(mutex_);
  overrides_[path] = {Override::Kind::Refuse, retCode, retDes};
}

void WebServer::AnswerRaw(const std::string& path, int status, const std::string& body) {
  const std::scoped_lock lock(mutex_);
  overrides_[path] = {Override::Kind::Raw, status, body};
}

void WebServer::Withhold(const std::string& path) {
  const std::scoped_lock lock(mutex_);
  overrides_[path] = {Override::Kind::Hold};
}

void WebServer::Restore(const std::string& path) {
  {
    const std::scoped_lock lock(mutex_);
    overrides_.erase(path);
  }
  released_.notify_all();
}

int WebServer::HeldRequests() const {
  const std::scoped_lock lock(mutex_);
  return held_;
}

std::vector<std::string> WebServer::Received(const std::string& path) const {
  const std::scoped_lock lock(mutex_);
  const auto found = received_.find(path);
  return found == received_.end() ? std::vector<std::string>() : found->second;
}

std::vector<std::string> WebServer::Envelopes() const {
  const std::scoped_lock lock(mutex_);
  return envelopes_;
}

std::string WebServer::UserIdOf(const std::string& passportId) const {
  const std::scoped_lock lock(mutex_);
  const Json& accounts = state_->doc["accounts"];
  const auto found = accounts.find(passportId);
  return found == accounts.end() ? std::string() : (*found)["userId"].get<std::string>();
}

void WebServer::SetAntiInfo(const std::string& userId, const std::string& antiInfoJson) {
  const std::scoped_lock lock(mutex_);
  state_->Users()[userId]["anti"].merge_patch(Json::parse(antiInfoJson));
}

void WebServer::ServePatchFile(const std::string& path, httplib::Response& response) const {
  namespace fs = std::filesystem;
  response.status = 404;
  // Only files below the folder: no "..", no absolute path, no hidden or temporary names.
  const fs::path relative = fs::path(path).lexically_normal();
  const bool inside =
      !relative.empty() && relative.is_relative() && std::ranges::none_of(relative, [](const fs::path& part) {
        return part.empty() || part.string().starts_with('.');
      });
  if (!inside) return;
  const fs::path file = fs::path(options_.patchFolder) / relative;
  std::error_code error;
  if (!options_.patchFolder.empty() && fs::is_regular_file(file, error)) {
    std::ifstream stream(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (!stream.bad()) {
      response.status = 200;
      response.set_content(std::move(bytes), "application/octet-stream");
    }
    return;
  }
  const std::string name = relative.filename().string();
  if (!options_.packageVersion.empty() && (name == "version.txt" || name == "pending_version.txt")) {
    response.status = 200;
    response.set_content(options_.packageVersion, "text/plain");
  }
}

void WebServer::Handle(const httplib::Request& request, httplib::Response& response) {
  const std::string server = request.matches[1];
  const std::string path = request.matches[2];
  std::unique_lock lock(mutex_);
  envelopes_.push_back(request.body);

  Json envelope;
  try {
    envelope = Json::parse(request.body);
  } catch (const Json::exception&) {
    response.status = 400;
    return;
  }
  const std::string data = Text(envelope, "data");
  received_[path].push_back(data);

  if (const auto found = overrides_.find(path); found != overrides_.end()) {
    const Override override = found->second;
    if (override.kind == Override::Kind::Hold) {
      ++held_;
      released_.wait(lock, [&] { return stopping_ || !overrides_.contains(path); });
      --held_;
      if (stopping_) return;
    } else if (override.kind == Override::Kind::Raw) {
      response.status = override.code;
      response.set_content(override.text, "application/json");
      return;
    } else {
      response.set_content(Reply(override.code, override.text).dump(), "application/json");
      return;
    }
  }

  const size_t serverIndex = std::ranges::find(kServers, server) - kServers.begin();
  const int signatureError = server == "account" ? kSignatureErrorAccount : kSignatureErrorLogin;
  const auto client = std::ranges::find(options_.clients, Text(envelope, "clientId"), &Client::id);
  Json reply;
  if (client == options_.clients.end()) {
    reply = Refusal(server == "account" ? 102 : 101, "clientId不存在", "Unknown client.", "알 수 없는 클라이언트");
  } else if (Text(envelope, "sign") != engine::Crypto::Md5Hex(client->id + data + Text(envelope, "version") +
                                                              Text(envelope, "salt") + client->secret) ||
             Text(envelope, "salt") != client->salt) {
    reply = Refusal(signatureError, "签名错误", "The signature is wrong.", "서명 오류");
  } else if (Text(envelope, "version") != kVersions[serverIndex]) {
    reply = Refusal(103, "版本号错误", "Wrong API version.", "버전 오류");
  } else {
    try {
      reply = Json::parse(Answer(server, path, data));
    } catch (const std::exception& error) {
      reply = Refusal(103, "参数错误", fmt::format("Bad request: {}", error.what()), "매개변수 오류");
    }
  }
  response.set_content(reply.dump(), "application/json");
  Save();
}

std::string WebServer::Answer(const std::string& server, const std::string& path, const std::string& dataText) {
  const Json data = Json::parse(dataText);
  State& state = *state_;
  Json& accounts = state.Accounts();
  Json& users = state.Users();
  const auto user = [&](const std::string& userId) -> Json* {
    const auto found = users.find(userId);
    return found == users.end() ? nullptr : &*found;
  };
  const auto needSession = [&]() -> std::optional<Json> {
    if (!state.HasSession(Text(data, "userId"), Text(data, "userToken")))
      return Refusal(106, "登录凭证失效", "Your sign-in has expired. Please sign in again.", "로그인이 만료되었습니다");
    return std::nullopt;
  };
  const auto checkCode = [&](const std::string& phone, const std::string& code) {
    const Json& codes = state.doc["codes"];
    return codes.contains(phone) && !code.empty() && std::atoi(code.c_str()) == codes[phone].get<int>();
  };
  const auto validCard = [](const std::string& card) { return card.size() == 15 || card.size() == 18; };

  if (server == "account") {
    if (path == "login") {
      const std::string passport = Text(data, "passportId");
      if (!accounts.contains(passport))
        return Refusal(201, "通行证不存在", "There is no such account.", "계정이 없습니다").dump();
      Json& account = accounts[passport];
      if (account["password"] != Text(data, "password"))
        return Refusal(202, "密码错误", "Wrong password.", "비밀번호가 틀렸습니다").dump();
      const std::string userId = account["userId"];
      Json& holder = *user(userId);
      Json reply = Ok();
      reply.update({{"userId", userId},
                    {"token", state.StartSession(userId)},
                    {"interfaceName", "login"},
                    {"phone", holder["phone"]},
                    {"realName", holder["realName"]},
                    {"idCard", holder["idCard"]},
                    {"certification", !holder["idCard"].get<std::string>().empty()}});
      return reply.dump();
    }
    if (path == "touristsRegister") {
      const int number = state.doc["nextGuest"];
      state.doc["nextGuest"] = number + 1;
      const std::string passport = fmt::format("GUEST_{:08}", number);
      const std::string password = RandomText(12, "abcdefghjkmnpqrstuvwxyz23456789");
      const std::string userId = state.NewUser(passport);
      accounts[passport] = {{"password", password}, {"userId", userId}};
      Json reply = Ok();
      reply.update({{"userId", userId},
                    {"interfaceName", "touristsRegister"},
                    {"passportId", passport},
                    {"password", password}});
      return reply.dump();
    }
    if (path == "getvercode") {
      // The code that would go to the phone: its last four digits.
      const std::string phone = Text(data, "phone");
      if (phone.size() < 4) return Refusal(601, "电话号码格式错误", "That is no phone number.", "전화번호 오류").dump();
      state.doc["codes"][phone] = std::atoi(phone.substr(phone.size() - 4).c_str());
      Json reply = Ok();
      reply["interfaceName"] = "getvercode";
      return reply.dump();
    }
    if (path == "register") {
      const std::string passport = Text(data, "passportId");
      if (passport.empty() || Text(data, "password").size() < 6)
        return Refusal(203, "密码强度过低", "Choose a password of six characters or more.", "비밀번호가 너무 약합니다")
            .dump();
      if (accounts.contains(passport))
        return Refusal(809, "帐号重复", "That account exists already.", "계정 중복").dump();
      if (!checkCode(passport, Text(data, "verifyCode")))
        return Refusal(603, "验证码错误", "Wrong verification code.", "인증 코드 오류").dump();
      const std::string userId = state.NewUser(passport);
      users[userId]["phone"] = passport;
      accounts[passport] = {{"password", Text(data, "password")}, {"userId", userId}};
      Json reply = Ok();
      reply.update({{"userId", userId}, {"interfaceName", "register"}});
      return reply.dump();
    }
    if (path == "password" || path == "retrieve_pwd") {
      const std::string passport = Text(data, "passportId");
      if (!accounts.contains(passport))
        return Refusal(201, "通行证不存在", "There is no such account.", "계정이 없습니다").dump();
      if (path == "password" && accounts[passport]["password"] != Text(data, "password"))
        return Refusal(202, "密码错误", "Wrong password.", "비밀번호가 틀렸습니다").dump();
      if (path == "retrieve_pwd" && !checkCode(Text(data, "phone"), Text(data, "verCode")))
        return Refusal(603, "验证码错误", "Wrong verification code.", "인증 코드 오류").dump();
      accounts[passport]["password"] = Text(data, "newPassword");
      Json reply = Ok();
      reply["interfaceName"] = path;
      return reply.dump();
    }
    if (path == "updateUserAccount") {
      // Gives a guest a name and password of its own.
      const std::string passport = Text(data, "passportId"), userId = Text(data, "userId");
      Json* holder = user(userId);
      if (!holder) return Refusal(300, "无效的用户id", "Unknown user.", "알 수 없는 사용자").dump();
      if (accounts.contains(passport))
        return Refusal(809, "帐号重复", "That account exists already.", "계정 중복").dump();
      accounts.erase((*holder)["passport"].get<std::string>());
      accounts[passport] = {{"password", Text(data, "password")}, {"userId", userId}};
      (*holder)["passport"] = passport;
      (*holder)["phone"] = passport;
      Json reply = Ok();
      reply["interfaceName"] = path;
      return reply.dump();
    }
    if (path == "bindphone" || path == "unbindphone") {
      const std::string passport = Text(data, "passportId");
      if (!accounts.contains(passport))
        return Refusal(201, "通行证不存在", "There is no such account.", "계정이 없습니다").dump();
      if (!checkCode(Text(data, "phone"), Text(data, "verCode")))
        return Refusal(603, "验证码错误", "Wrong verification code.", "인증 코드 오류").dump();
      (*user(accounts[passport]["userId"]))["phone"] = path == "bindphone" ? Text(data, "phone") : "";
      Json reply = Ok();
      reply["interfaceName"] = path;
      return reply.dump();
    }
    if (path == "certification") {
      const std::string passport = Text(data, "userId");
      if (!accounts.contains(passport))
        return Refusal(201, "通行证不存在", "There is no such account.", "계정이 없습니다").dump();
      if (!validCard(Text(data, "cardValue")))
        return Refusal(607, "身份证号码错误", "That identity-card number is not valid.", "신분증 번호 오류").dump();
      Json& holder = *user(accounts[passport]["userId"]);
      holder["realName"] = Text(data, "realName");
      holder["idCard"] = Text(data, "cardValue");
      Json reply = Ok();
      reply["interfaceName"] = path;
      return reply.dump();
    }
    if (path == "touristsBindAccount") {
      const std::string guest = Text(data, "touristsUserId");
      if (!user(guest)) return Refusal(300, "无效的用户id", "Unknown user.", "알 수 없는 사용자").dump();
      const std::string identity = Text(data, "bindChannel") + ":" + Text(data, "userId");
      Json& identities = state.doc["identities"];
      if (identities.contains(identity) && identities[identity] != guest)
        return Refusal(809, "帐号重复", "That account is bound already.", "이미 연결된 계정입니다").dump();
      identities[identity] = guest;
      return Ok().dump();
    }
    if (path == "anti/getAntiInfo") {
      const std::string userId = Text(data, "userId");
      if (!user(userId)) return Refusal(300, "无效的用户id", "Unknown user.", "알 수 없는 사용자").dump();
      Json reply = Ok();
      reply["antiInfo"] = state.AntiInfo(userId);
      return reply.dump();
    }
    if (path == "anti/bindIdCard") {
      const std::string userId = Text(data, "userId"), card = Text(data, "idCard");
      Json* holder = user(userId);
      if (!holder) return Refusal(300, "无效的用户id", "Unknown user.", "알 수 없는 사용자").dump();
      if (!validCard(card) || Text(data, "realName").empty())
        return Refusal(607, "身份证号格式错误", "That identity-card number is not valid.", "신분증 번호 오류").dump();
      for (const auto& [id, other] : users.items()) {
        if (id != userId && other["idCard"] == card)
          return Refusal(608, "身份证号已被绑定", "That identity card is registered to another account.",
                         "이미 등록된 신분증입니다")
              .dump();
      }
      (*holder)["idCard"] = card;
      (*holder)["realName"] = Text(data, "realName");
      return Ok().dump();
    }
  } else if (server == "login") {
    if (path == "serverlist" || path == "getoneserver") {
      // A platform session goes on; an outside account (no user id yet, or its provider's) gets a platform user.
      std::string userId = Text(data, "userId"), token = Text(data, "userToken");
      if (token.empty()) return Refusal(106, "登录凭证失效", "Please sign in first.", "먼저 로그인하세요").dump();
      if (!state.HasSession(userId, token)) {
        const std::string identity =
            Text(Json::parse(envelopes_.back()), "channel") + ":" + (userId.empty() ? token : userId);
        Json& identities = state.doc["identities"];
        if (!identities.contains(identity)) identities[identity] = state.NewUser(identity);
        userId = identities[identity];
        token = state.StartSession(userId);
      }
      Json list = Json::array();
      for (const GameServerEntry& entry : options_.servers) {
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
        const auto found = std::ranges::find(options_.servers, Text(data, "aCode"), &GameServerEntry::index);
        if (found == options_.servers.end())
          return Refusal(105, "服务器列表为空", "No such server.", "서버가 없습니다").dump();
        reply.update({{"zoneName", Text(data, "zoneName")},
                      {"serverIndex", std::atoi(found->index.c_str())},
                      {"serverIpPort", found->address},
                      {"serverVersion", "1"},
                      {"userId", userId}});
        return reply.dump();
      }
      reply.update({{"serverlist", list}, {"userId", userId}, {"userToken", token}});
      return reply.dump();
    }
    if (path == "get_notice") {
      Json notices = Json::array();
      const std::array<std::array<std::string_view, 3>, 3> samples = {{
          {"维护公告", "The roads to the capital reopen after tonight's repairs. Thank you for your patience.",
           "정비 안내"},
          {"新活动", "The harvest festival begins on Friday: double yields from every farm for three days.",
           "새 이벤트"},
          {"欢迎", "Welcome, my lord. Build well, trade fairly and guard your walls.", "환영합니다"},
      }};
      const int count = std::clamp(data.value("noticeNum", 0), 0, static_cast<int>(samples.size()));
      for (int i = 0; i < count; ++i) {
        notices.push_back({{"noticeCont", Texts(samples[i][0], samples[i][1], samples[i][2])},
                           {"noticeId", i + 1},
                           {"noticeTitle", samples[i][0]}});
      }
      Json reply = Ok();
      reply["noticeDetail"] = notices;
      return reply.dump();
    }
    if (path == "get_user_info" || path == "upload_user_info") {
      if (auto refused = needSession()) return refused->dump();
      Json& slots = (*user(Text(data, "userId")))["data"];
      const std::string slot = std::to_string(data.value("dataIndex", 0));
      Json reply = Ok();
      if (path == "upload_user_info") {
        slots[slot] = Text(data, "dataContent");
      } else {
        reply.update({{"dataContent", slots.value(slot, "")}, {"userId", Text(data, "userId")}});
      }
      return reply.dump();
    }
    if (path == "reportUserServer") {
      Json* holder = user(Text(data, "userId"));
      if (!holder) return Refusal(104, "无效的用户Id", "Unknown user.", "알 수 없는 사용자").dump();
      (*holder)["lastServer"] = Text(data, "serverIndex");
      return Ok().dump();
    }
  } else if (server == "pay") {
    Json& orders = state.doc["orders"];
    if (path == "pay/createPayOrder") {
      if (!user(Text(data, "userId"))) return Refusal(104, "无效的用户Id", "Unknown user.", "알 수 없는 사용자").dump();
      if (Text(data, "productUid").empty()) return Refusal(98, "参数错误", "No product.", "상품이 없습니다").dump();
      const int number = state.doc["nextOrder"];
      state.doc["nextOrder"] = number + 1;
      const std::string order = fmt::format("ORD{:06}", number);
      orders[order] = {{"userId", Text(data, "userId")},
                       {"product", Text(data, "productUid")},
                       {"payType", Text(data, "payType")},
                       {"serverIndex", data.value("serverIndex", 0)},
                       {"reported", false}};
      Json reply = Ok();
      reply["order_uid"] = order;
      return reply.dump();
    }
    if (path == "pay/reportPayOrder") {
      const std::string order = Text(data, "order_uid");
      if (!orders.contains(order)) return Refusal(98, "参数错误", "Unknown order.", "알 수 없는 주문").dump();
      const bool google = Text(data, "payType") == "GOOGLE";
      const bool receipt = google ? !Text(data, "purchaseData").empty() && !Text(data, "signture").empty()
                                  : !Text(data, "receipt_data").empty();
      if (!receipt) return Refusal(98, "参数错误", "The receipt is missing.", "영수증이 없습니다").dump();
      orders[order]["reported"] = true;
      return Ok().dump();
    }
  } else if (server == "service") {
    if (auto refused = needSession()) return refused->dump();
    Json& tickets = (*user(Text(data, "userId")))["tickets"];
    const auto ticket = [&]() -> Json* {
      for (Json& each : tickets) {
        if (each["woId"] == Text(data, "woId")) return &each;
      }
      return nullptr;
    };
    // Every question is answered at once.
    const auto answer = [](Json& into, const std::string& question) {
      into["answer"].push_back(
          {{"ans", fmt::format("Thank you, my lord. We have read \"{}\" and will reply soon.", question)},
           {"ans_admin", "Support"},
           {"ans_time", engine::Clock::UnixMilliseconds()}});
      into["ans_time"] = engine::Clock::UnixMilliseconds();
      into["looked"] = false;
      into["status"] = "answered";
    };
    if (path == "submit_question") {
      const int number = state.doc["nextTicket"];
      state.doc["nextTicket"] = number + 1;
      Json entry = {{"woId", std::to_string(number)},
                    {"quTitle", Text(data, "quTitle")},
                    {"qu", Text(data, "question")},
                    {"qu_time", engine::Clock::UnixMilliseconds()},
                    {"answer", Json::array()}};
      answer(entry, Text(data, "question"));
      tickets.push_back(entry);
      Json reply = Ok();
      reply.update({{"interfaceName", "submit_question"}, {"userId", std::atoll(Text(data, "userId").c_str())}});
      return reply.dump();
    }
    if (path == "get_woinfos") {
      Json list = Json::array();
      for (const Json& each : tickets) {
        list.push_back({{"qu_time", each["qu_time"]},
                        {"woId", each["woId"]},
                        {"looked", each["looked"]},
                        {"ans_time", each["ans_time"]},
                        {"quTitle", each["quTitle"]},
                        {"status", each["status"]}});
      }
      Json reply = Ok();
      reply["woInfos"] = list;
      return reply.dump();
    }
    if (path == "get_redpointflag") {
      Json reply = Ok();
      reply["flag"] = std::ranges::any_of(tickets, [](const Json& each) { return !each["looked"].get<bool>(); });
      return reply.dump();
    }
    Json* found = ticket();
    if (!found) return Refusal(808, "获取问题详情失败", "There is no such ticket.", "문의가 없습니다").dump();
    if (path == "get_wo_detail") {
      (*found)["looked"] = true;
      Json reply = Ok();
      reply.update(
          {{"details",
            Json{{"qu_time", (*found)["qu_time"]}, {"qu", (*found)["qu"]}, {"answer", (*found)["answer"]}}.dump()},
           {"followUp", true},
           {"qutitle", (*found)["quTitle"]}});
      return reply.dump();
    }
    if (path == "continue_question") {
      answer(*found, Text(data, "question"));
      return Ok().dump();
    }
    if (path == "del_woinfo") {
      tickets.erase(tickets.begin() + (found - &tickets[0]));
      return Ok().dump();
    }
  }
  throw std::invalid_argument(fmt::format("there is no endpoint \"{}\" on the {} server", path, server));
}

void WebServer::Save() {
  if (options_.dataFolder.empty()) return;
  std::filesystem::create_directories(options_.dataFolder);
  const std::string path = options_.dataFolder + "/platform.json";
  {
    std::ofstream file(path + ".new", std::ios::trunc);
    file << state_->doc.dump(1);
    if (!file) return engine::Log::Error("The web sandbox cannot save its accounts to {}", path);
  }
  std::filesystem::rename(path + ".new", path);
}

void WebServer::Load() {
  if (options_.dataFolder.empty()) return;
  std::ifstream file(options_.dataFolder + "/platform.json");
  if (!file) return;
  try {
    state_->doc.merge_patch(Json::parse(file));
  } catch (const Json::exception& error) {
    throw engine::IoError(
        fmt::format("the web sandbox's accounts in {} are damaged: {}", options_.dataFolder, error.what()));
  }
}

}  // namespace sandbox

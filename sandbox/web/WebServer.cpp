/*
 * Runs an HTTPS server on loopback that takes signed JSON envelopes, picks the account, login,
 * service or pay rules by the URL and sends back their reply. The constructor loads the saved
 * state, sets up the certificate, binds the port and starts the listening thread. `Handle` takes a
 * POST from recording, through the test overrides and signature checks, to the rule and the save.
 * One mutex guards the state, overrides and records; it is let go while a request is held or a
 * purchase is granted.
 */
#include "sandbox/web/WebServer.h"

#include <httplib.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <pugixml.hpp>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/io/Crypto.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "sandbox/web/WebState.h"

namespace sandbox {

using web::Json;
using web::Refusal;
using web::Reply;
using web::Text;

namespace {

// The two arrays run in parallel: a server's place in `kServers` picks the version its requests
// must name, so "pay" at 3 wants "1.0.0".
constexpr std::array<std::string_view, 4> kServers = {"account", "login", "service", "pay"};
constexpr std::array<std::string_view, 4> kVersions = {"1.0.1", "2.0.2", "1.0.2", "1.0.0"};
// The account server has the two codes the other way round: 101 for a bad signature and 102 for an
// unknown client, where the others say 102 and 101.
constexpr int kSignatureErrorAccount = 101, kSignatureErrorLogin = 102;

// A self-signed certificate for 127.0.0.1 and localhost, made afresh at each start.
std::pair<std::unique_ptr<X509, decltype(&X509_free)>, std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>>
MakeCertificate() {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
  std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), X509_free);
  X509* x509 = certificate.get();
  // X.509 counts versions from 0, so 2 means version 3, which the extension below needs.
  X509_set_version(x509, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(x509), static_cast<long>(std::random_device{}() & 0x7fffffff));
  // Valid from an hour ago, so that a clock slightly behind does not reject it, until 365 days
  // from now.
  X509_gmtime_adj(X509_getm_notBefore(x509), -3600);
  X509_gmtime_adj(X509_getm_notAfter(x509), 60L * 60 * 24 * 365);
  const auto name = reinterpret_cast<const unsigned char*>("127.0.0.1");
  X509_NAME_add_entry_by_txt(X509_get_subject_name(x509), "CN", MBSTRING_ASC, name, -1, -1, 0);
  X509_set_issuer_name(x509, X509_get_subject_name(x509));
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, x509, x509, nullptr, nullptr, 0);
  // Clients compare the host with these names; the address needs an IP entry, as a DNS entry does
  // not stand for a numeric host.
  if (X509_EXTENSION* names =
          X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost")) {
    // The certificate takes a copy, so the extension made here is still ours to free.
    X509_add_ext(x509, names, -1);
    X509_EXTENSION_free(names);
  }
  X509_set_pubkey(x509, key.get());
  // Signing comes last, since the signature covers the fields set above; a result of 0 is a
  // failure.
  if (X509_sign(x509, key.get(), EVP_sha256()) == 0) throw engine::IoError("the sandbox cannot sign its certificate");
  return {std::move(certificate), std::move(key)};
}

// Throws unless both PEM texts parse and the certificate's public key matches the private key. The
// memory BIOs read straight from the strings without copying, so the strings must outlive them.
std::pair<std::unique_ptr<X509, decltype(&X509_free)>, std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>> ReadKeyPair(
    const std::string& keyPem, const std::string& certificatePem) {
  const std::unique_ptr<BIO, decltype(&BIO_free)> keyText(
      BIO_new_mem_buf(keyPem.data(), static_cast<int>(keyPem.size())), BIO_free);
  const std::unique_ptr<BIO, decltype(&BIO_free)> certificateText(
      BIO_new_mem_buf(certificatePem.data(), static_cast<int>(certificatePem.size())), BIO_free);
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
      PEM_read_bio_PrivateKey(keyText.get(), nullptr, nullptr, nullptr), EVP_PKEY_free);
  std::unique_ptr<X509, decltype(&X509_free)> certificate(
      PEM_read_bio_X509(certificateText.get(), nullptr, nullptr, nullptr), X509_free);
  if (!key || !certificate || X509_check_private_key(certificate.get(), key.get()) != 1)
    throw engine::IoError("the web sandbox's key and certificate do not belong together");
  return {std::move(certificate), std::move(key)};
}

std::string PemOf(X509* certificate) {
  const std::unique_ptr<BIO, decltype(&BIO_free)> text(BIO_new(BIO_s_mem()), BIO_free);
  PEM_write_bio_X509(text.get(), certificate);
  std::string pem(BIO_ctrl_pending(text.get()), '\0');
  BIO_read(text.get(), pem.data(), static_cast<int>(pem.size()));
  return pem;
}

// The answer of the server's rules to a request's data.
Json Answer(web::WebState& state, const std::string& server, const std::string& path, const std::string& dataText,
            const WebServer::Options& options, const WebServer::Options::Grant& paid, const std::string& envelope) {
  const Json data = Json::parse(dataText);
  std::optional<Json> reply;
  if (server == "account") {
    reply = web::AnswerAccount(state, path, data);
  } else if (server == "login") {
    reply = web::AnswerLogin(state, path, data, options.servers, envelope);
  } else if (server == "pay") {
    reply = web::AnswerPay(state, path, data, paid);
  } else if (server == "service") {
    reply = web::AnswerService(state, path, data);
  }
  if (!reply) throw std::invalid_argument(fmt::format("there is no endpoint \"{}\" on the {} server", path, server));
  return *std::move(reply);
}

}  // namespace

// pugixml gives null nodes for missing elements, so a file without the platform list yields no
// clients; only a file that does not load throws.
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

std::map<std::string, double> WebServer::StorePricesFromSettings(const std::string& settingsFile) {
  pugi::xml_document document;
  if (!document.load_file(settingsFile.c_str()))
    throw engine::IoError(fmt::format("the web sandbox cannot read the settings {}", settingsFile));
  std::map<std::string, double> prices;
  for (const pugi::xml_node item :
       document.child("AppSettings").child("Sdk").child("StandInStoreProducts").children("item")) {
    // A repeated id keeps its last price, and a missing price counts as 0.
    prices[item.attribute("Id").value()] = item.attribute("Price").as_double();
  }
  return prices;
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

std::pair<std::string, std::string> WebServer::BuildKeyPair() {
  // A file that cannot be opened reads as empty text; given as an option, that makes the
  // constructor generate its own pair.
  const auto read = [](const std::string& path) {
    std::ifstream file(path);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  };
  const std::string program = engine::Folders::Program();
  return {read(program + "/../sandbox-data/web-key.pem"), read(program + "/../content/sandbox-web.pem")};
}

// The state is loaded before any thread can ask for it, so `Load` takes no lock. The failures that
// throw do so before the thread starts, so none is left to join.
WebServer::WebServer(Options options)
    : options_(std::move(options)),
      state_(std::make_unique<web::WebState>()),
      peer_(engine::Pending::AddPeer({.held = [this] { return HeldRequests(); }, .name = "the web sandbox"})) {
  // Writing to a connection that the client has closed would otherwise end the process; the
  // setting holds for the whole process.
  std::signal(SIGPIPE, SIG_IGN);
  if (options_.servers.empty()) options_.servers.emplace_back();
  Load();
  auto [certificate, key] = options_.keyPem.empty() || options_.certificatePem.empty()
                                ? MakeCertificate()
                                : ReadKeyPair(options_.keyPem, options_.certificatePem);
  certificate_ = PemOf(certificate.get());
  server_ = std::make_unique<httplib::SSLServer>(certificate.get(), key.get());
  if (!server_->is_valid()) throw engine::IoError("the web sandbox cannot set up TLS");
  // A connection kept open would hold a worker, and shutting down would wait for it.
  server_->set_keep_alive_max_count(1);
  // The first capture is the server and the second the endpoint, slashes included:
  // "/pay/pay/createPayOrder" gives "pay" and "pay/createPayOrder".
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
    // Set under the lock, so a held request cannot test `stopping_` just before the change and
    // then sleep through the notification. Held requests must wake before the join below, which
    // waits for their workers.
    const std::scoped_lock lock(mutex_);
    stopping_ = true;
  }
  released_.notify_all();
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

uint16_t WebServer::Port() const { return static_cast<uint16_t>(port_); }
std::string WebServer::Url() const { return fmt::format("https://127.0.0.1:{}", port_); }

// Takes the mutex, so a call made during a purchase grant gets through only because `Handle`
// unlocks around that grant.
bool WebServer::KnowsSession(const std::string& userId, const std::string& token) const {
  const std::scoped_lock lock(mutex_);
  return state_->HasSession(userId, token);
}

// Overrides are keyed by the endpoint alone, without its server, and a later call for a path
// replaces the earlier one. `code` holds a `retCode` here and an HTTP status in `AnswerRaw`.
void WebServer::Refuse(const std::string& path, int retCode, const std::string& retDes) {
  const std::scoped_lock lock(mutex_);
  overrides_[path] = {Override::Kind::Refuse, retCode, retDes};
}

void WebServer::AnswerRaw(const std::string& path, int status, const std::string& body) {
  const std::scoped_lock lock(mutex_);
  overrides_[path] = {Override::Kind::Raw, status, body};
}

void WebServer::SetServers(std::vector<GameServerEntry> servers) {
  const std::scoped_lock lock(mutex_);
  options_.servers = std::move(servers);
  if (options_.servers.empty()) options_.servers.emplace_back();
}

void WebServer::Withhold(const std::string& path) {
  const std::scoped_lock lock(mutex_);
  overrides_[path] = {Override::Kind::Hold};
}

void WebServer::Restore(const std::string& path) {
  {
    const std::scoped_lock lock(mutex_);
    // Removes an override of any kind. A held request wakes, finds the entry gone and goes on to
    // the ordinary checks and rule.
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
  // As a merge patch, members given as null are removed and nested objects are merged. Nothing is
  // written to disk here; the next request that reaches `Save` does that.
  state_->Users()[userId]["anti"].merge_patch(Json::parse(antiInfoJson));
}

// Runs without the mutex, as it reads just the patch folder and the package version, which stay as
// the constructor left them.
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
  // Reached when no such file is published, so a published version file comes before the installed
  // package's version.
  if (!options_.packageVersion.empty() && (name == "version.txt" || name == "pending_version.txt")) {
    response.status = 200;
    response.set_content(options_.packageVersion, "text/plain");
  }
}

void WebServer::Handle(const httplib::Request& request, httplib::Response& response) {
  const std::string server = request.matches[1];
  const std::string path = request.matches[2];
  std::unique_lock lock(mutex_);
  // Kept before parsing, so a body that is not JSON still shows in `Envelopes`, though not in
  // `Received`.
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
    // A copy, as `Restore` may erase the entry while the wait below has the mutex released.
    const Override override = found->second;
    if (override.kind == Override::Kind::Hold) {
      ++held_;
      // Waiting gives up the mutex, so other requests and `Restore` can go on. Only removing the
      // override or stopping ends the wait; putting another kind in its place does not.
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
  // Client, signature and version are checked in this order. The signature is the MD5 in hex of
  // client id, data, version, salt and secret, joined without separators. `data` goes in as the
  // text received, since parsing and writing it anew could change its bytes.
  if (client == options_.clients.end()) {
    reply = Refusal(server == "account" ? 102 : 101, "clientId不存在", "Unknown client.", "알 수 없는 클라이언트");
  } else if (Text(envelope, "sign") != engine::Crypto::Md5Hex(client->id + data + Text(envelope, "version") +
                                                              Text(envelope, "salt") + client->secret) ||
             Text(envelope, "salt") != client->salt) {
    reply = Refusal(signatureError, "签名错误", "The signature is wrong.", "서명 오류");
  } else if (Text(envelope, "version") != kVersions[serverIndex]) {
    reply = Refusal(103, "版本号错误", "Wrong API version.", "버전 오류");
  } else {
    // A grant waits for the game server, which may be asking this one about a session meanwhile: it runs unlocked.
    WebServer::Options::Grant paid;
    // Left empty when no grant is set, which `AnswerPay` takes as granted.
    if (options_.paid) {
      paid = [&](const std::string& userId, const std::string& payType, const std::string& product,
                 const std::string& payment, const std::string& currency, int64_t micros) {
        // The state may change from here until the lock is back; `AnswerPay` meets that with its
        // own copy of the order and its `granting` keys.
        lock.unlock();
        bool granted = false;
        try {
          granted = options_.paid(userId, payType, product, payment, currency, micros);
        } catch (...) {
          // Taken back on failure too, since `AnswerPay` goes on to change the state and `Handle`
          // saves it.
          lock.lock();
          throw;
        }
        lock.lock();
        return granted;
      };
    }
    try {
      reply = Answer(*state_, server, path, data, options_, paid, request.body);
    } catch (const std::exception& error) {
      // Malformed data, a member of the wrong type and an unknown endpoint end here as an ordinary
      // reply with code 103.
      reply = Refusal(103, "参数错误", fmt::format("Bad request: {}", error.what()), "매개변수 오류");
    }
  }
  response.set_content(reply.dump(), "application/json");
  Save();
}

void WebServer::Save() {
  if (options_.dataFolder.empty()) return;
  // Whole or not at all, and on the disk before the answer leaves: what a receipt's answer promised is kept.
  engine::Guard("The web sandbox saving its accounts",
                [&] { engine::Files::WriteAllText(options_.dataFolder + "/platform.json", state_->doc.dump(1)); });
}

void WebServer::Load() {
  if (options_.dataFolder.empty()) return;
  std::ifstream file(options_.dataFolder + "/platform.json");
  // Without a file, as on a first start, the state stays as `WebState` begins.
  if (!file) return;
  try {
    // Merged, not assigned, so members that the file lacks keep their starting values.
    state_->doc.merge_patch(Json::parse(file));
  } catch (const Json::exception& error) {
    // Stops the start-up: going on would let the next `Save` replace the damaged file.
    throw engine::IoError(
        fmt::format("the web sandbox's accounts in {} are damaged: {}", options_.dataFolder, error.what()));
  }
}

}  // namespace sandbox

#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/Pending.h"

namespace httplib {
class SSLServer;
struct Request;
struct Response;
}  // namespace httplib

namespace sandbox {

namespace web {
struct WebState;
}

// The stand-in for the platform's web back end: accounts and guests, the server list, notices, per-user text slots,
// pay orders, customer-service tickets and the limits for minors, over HTTPS on loopback with a certificate that it
// makes at start-up. Every request must carry a valid signature. The four servers are paths under one port:
// "/account", "/login", "/service" and "/pay". It answers on threads of its own; everything here is thread-safe.
class WebServer {
 public:
  struct Client {
    std::string id, secret, salt;
  };
  // One game server of the list. State 3 is "good", 0 and 6 are closed; `recommend` holds flag bits.
  struct GameServerEntry {
    std::string index = "1", name = "Sandbox", address, state = "3", recommend = "2", closedText;
  };
  struct Options {
    uint16_t port = 0;       // 0 takes a free one.
    std::string dataFolder;  // Where the accounts are kept; without one they last as long as the server.
    std::vector<Client> clients;
    std::vector<GameServerEntry> servers;
    // The content server's files, served under "/patches/" as the packer publishes them; none without a folder.
    std::string patchFolder;
    // What a channel's version file says while nothing is published for it: the installed package is current.
    std::string packageVersion;
    // The key and certificate to serve with, in PEM; without them it makes a pair of its own at start-up.
    std::string keyPem, certificatePem;
    // Grants each purchase whose receipt the pay server accepts and had not granted before, on the server's thread:
    // the user, the order's pay type, its product, the store's id of the payment and what the store charged as its
    // receipt says (the currency's code and millionths of it; empty and 0 when it does not say). The receipt is
    // answered once it returns, so what it grants must be kept by then; false when it could not grant, and the receipt
    // is refused, to be reported again. The order is marked only after it returns true, so a stop may leave a payment
    // granted and its order unmarked: a payment reported again must then grant nothing more, and answer true.
    using Grant =
        std::function<bool(const std::string& userId, const std::string& payType, const std::string& productId,
                           const std::string& payment, const std::string& currency, int64_t micros)>;
    Grant paid;
  };

  // The clients of the platform sets in a settings asset of the client's.
  static std::vector<Client> ClientsFromSettings(const std::string& settingsFile);
  // The sample settings, beside the sandbox's tables.
  static std::string DefaultSettingsFile();
  // What the stand-in store of a settings asset lists for each product: its price in won.
  static std::map<std::string, double> StorePricesFromSettings(const std::string& settingsFile);
  // The package version of the sample build settings, beside them.
  static std::string PackageVersionFromBuildSettings(const std::string& buildSettingsFile);
  static std::string DefaultBuildSettingsFile();
  // The key pair of this build, which the package's certificate names; empty texts when it was not made.
  static std::pair<std::string, std::string> BuildKeyPair();

  explicit WebServer(Options options);
  ~WebServer();

  uint16_t Port() const;
  // "https://127.0.0.1:<port>"; the servers are below it.
  std::string Url() const;
  std::string AccountUrl() const { return Url() + "/account"; }
  std::string LoginUrl() const { return Url() + "/login"; }
  std::string ServiceUrl() const { return Url() + "/service"; }
  std::string PayUrl() const { return Url() + "/pay"; }
  // The certificate to trust, in PEM.
  const std::string& CertificatePem() const { return certificate_; }

  // For the game server's log-in check: a user id with the token that "login" or "serverlist" handed out.
  bool KnowsSession(const std::string& userId, const std::string& token) const;

  // ---- Switches for tests. A path is the endpoint's, such as "login" or "pay/createPayOrder".

  // Answers that path with status 200 and this code in place of its rule.
  void Refuse(const std::string& path, int retCode, const std::string& retDes = "refused");
  // Answers with this status and body, as they stand.
  void AnswerRaw(const std::string& path, int status, const std::string& body);
  // Leaves its requests unanswered until `Restore` or the end.
  void Withhold(const std::string& path);
  void Restore(const std::string& path);
  // The game servers that the list names from now on.
  void SetServers(std::vector<GameServerEntry> servers);
  // How many requests are being left unanswered now, for IoActivity::WaitUntilIdle.
  int HeldRequests() const;

  // The `data` texts received on that path, oldest first, including refused ones; and every envelope as it came.
  std::vector<std::string> Received(const std::string& path) const;
  std::vector<std::string> Envelopes() const;

  // The user id of an account name; empty when there is none.
  std::string UserIdOf(const std::string& passportId) const;
  // Sets what "anti/getAntiInfo" reports for an account, as a JSON object that replaces the parts it names.
  void SetAntiInfo(const std::string& userId, const std::string& antiInfoJson);

 private:
  struct Override {
    enum class Kind { Refuse, Raw, Hold } kind = Kind::Refuse;
    int code = 0;
    std::string text;
  };

  void Handle(const httplib::Request& request, httplib::Response& response);
  void ServePatchFile(const std::string& path, httplib::Response& response) const;
  void Save();
  void Load();

  Options options_;
  std::string certificate_;
  std::unique_ptr<httplib::SSLServer> server_;
  std::thread thread_;
  int port_ = 0;

  mutable std::mutex mutex_;
  std::condition_variable released_;
  bool stopping_ = false;
  int held_ = 0;
  std::map<std::string, Override> overrides_;
  std::map<std::string, std::vector<std::string>> received_;
  std::vector<std::string> envelopes_;
  std::unique_ptr<web::WebState> state_;
  // Tells a waiting harness which of a client's requests in this process are held on purpose.
  engine::Pending::PeerHandle peer_;
};

}  // namespace sandbox

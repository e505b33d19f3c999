#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/io/Bytes.h"

namespace engine {

struct HttpRequest {
  enum class Method { Get, Post };

  std::string url;
  Method method = Method::Get;
  std::vector<std::pair<std::string, std::string>> headers = {};
  Bytes body = {};
  float timeoutSeconds = 0;  ///< for the whole exchange, on `Clock::Steady`; 0 is no limit
};

/// A request under way. It turns done between frames, never inside `Http::Send`. Main thread only.
class HttpOperation {
 public:
  bool IsDone() const { return done_; }
  std::int64_t DownloadedBytes() const { return downloadedBytes_; }
  /// 0 to 1; stays 0 until done when the server does not announce the size.
  float Progress() const;

  /// The HTTP status, or 0 when no response came.
  int Status() const { return status_; }
  /// Why the exchange broke off; empty when a whole response came, whatever its status.
  const std::string& ErrorText() const { return errorText_; }
  const Bytes& Body() const { return body_; }
  std::string BodyText() const;

  /// Ends the request with an error, unless it is done.
  void Abort();

 private:
  friend class HttpClient;

  std::atomic<std::int64_t> downloadedBytes_ = 0;
  std::atomic<std::int64_t> expectedBytes_ = 0;
  std::atomic<bool> aborted_ = false;
  bool done_ = false;
  int status_ = 0;
  std::string errorText_;
  Bytes body_;
  Callback<void(const HttpOperation&)> onDone_;
};

/// HTTP and HTTPS, with the server's certificate and name validated. Redirects are followed, but never from HTTPS to
/// HTTP. A reset drops what is under way without calling back.
namespace Http {

/// The request runs to its end whether or not the result is kept. `onDone` runs on the main thread.
std::shared_ptr<HttpOperation> Send(HttpRequest request, Callback<void(const HttpOperation&)> onDone = {});

/// Certificates (PEM text) to trust beside the system's for every server, until the next reset; empty for none.
void SetExtraTrustedCertificate(std::string pem);
/// A certificate (PEM text) to trust beside the system's only for requests to the servers of these addresses (their
/// scheme, host and port), until the next reset. `name` says whose it is: setting it again replaces that one, and an
/// empty certificate takes it back.
void TrustCertificateFor(std::string_view name, const std::vector<std::string>& serverUrls, std::string pem);
/// Whether a request to the address would trust the certificate.
bool TrustsCertificateFor(std::string_view url, std::string_view pem);

}  // namespace Http
}  // namespace engine

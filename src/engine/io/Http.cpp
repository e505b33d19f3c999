/*
 * Runs web requests on a background thread with one libcurl multi handle and delivers the results
 * on the main thread. Http::Send gathers the certificates for the address and creates the client
 * when there is none; the client puts a Transfer into its locked list and wakes the thread. Each
 * round of Run starts new transfers, ends aborted or overdue ones, lets curl work and collects
 * what finished. Finish posts the outcome to FrameLoop, where the operation is filled in and its
 * callback runs. Client and certificates live in the resettable state.
 */
#include "engine/io/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include <fmt/format.h>

#include "engine/core/Error.h"
#include "engine/core/Reset.h"
#include "engine/io/Clock.h"
#include "engine/io/detail/Activity.h"
#include "engine/io/detail/CurlHandle.h"
#include "engine/scene/FrameLoop.h"

namespace engine {

// Runs all transfers on one thread, which lets requests to one server share a connection.
class HttpClient : public std::enable_shared_from_this<HttpClient> {
 public:
  // The thread must have ended before the handles are detached here, because it uses them too.
  // Wake cuts short a wait that could last a minute. Transfers still in the list end without a
  // callback.
  ~HttpClient() {
    thread_.request_stop();
    Wake();
    thread_.join();
    for (Transfer& transfer : transfers_) curl_multi_remove_handle(multi_.get(), transfer.curl.Get());
  }

  std::shared_ptr<HttpOperation> Send(HttpRequest request, Callback<void(const HttpOperation&)> onDone,
                                      const std::string& trustedCertificate) {
    // Built in a list of its own, so that the set-up, which may throw on a bad header, happens
    // outside the lock. The splice relinks the node without moving the Transfer, whose body curl
    // reads in place.
    std::list<Transfer> added;
    const auto operation = added.emplace_back(std::move(request), trustedCertificate).operation;
    // Callback and client are set before the splice, since the thread may take up the transfer as
    // soon as the lock is free.
    operation->onDone_ = std::move(onDone);
    added.back().client = weak_from_this();
    const std::scoped_lock lock(mutex_);
    transfers_.splice(transfers_.end(), added);
    Wake();
    return operation;
  }

  bool IsIdle(int heldRequests) {
    const std::scoped_lock lock(mutex_);
    // A transfer due to stop is still work to do, even if the server holds it unanswered. Waking
    // the thread gets it finished without waiting out the poll.
    if (std::ranges::any_of(transfers_, &Transfer::ReasonToStop)) {
      Wake();
      return false;
    }
    // With 3 requests held by the server, 3 transfers in the list still count as idle, and a
    // fourth does not.
    return std::ssize(transfers_) <= heldRequests;
  }

 private:
  // The order of the members matters. `request` comes before `curl`, which is built from its URL,
  // and both `request` and `headers` outlast `curl` on destruction, because the handle keeps
  // pointers to the body and the header list.
  struct Transfer {
    Transfer(HttpRequest sent, const std::string& trustedCertificate)
        : request(std::move(sent)), curl(request.url, "http,https") {
      CURL* handle = curl.Get();
      constexpr long kMostRedirects = 10;
      curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
      curl_easy_setopt(handle, CURLOPT_MAXREDIRS, kMostRedirects);
      // A request that begins with "http:" may be redirected to either scheme, any other only to
      // https.
      curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, request.url.starts_with("http:") ? "http,https" : "https");
      if (IsOnThisDevice(request.url)) curl_easy_setopt(handle, CURLOPT_PROXY, "");
      // curl has progress reports off by default, and OnProgress would never run without this.
      curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
      curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, OnProgress);
      curl_easy_setopt(handle, CURLOPT_XFERINFODATA, operation.get());
      if (!trustedCertificate.empty()) {
        // Takes the place of the system's bundle file; the same authorities are still found in its certificate folder.
        curl_blob pem{const_cast<char*>(trustedCertificate.data()), trustedCertificate.size(), CURL_BLOB_COPY};
        curl_easy_setopt(handle, CURLOPT_CAINFO, nullptr);
        // The blob is flagged CURL_BLOB_COPY because the certificate text belongs to the caller
        // and need not outlive this constructor.
        curl_easy_setopt(handle, CURLOPT_CAINFO_BLOB, &pem);
      }
      if (request.method == HttpRequest::Method::Post) {
        // The explicit size lets the body hold zero bytes, at which curl would otherwise stop.
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        // curl keeps this pointer instead of copying the body. An empty body passes "" because a
        // null pointer would make curl ask a read callback for data.
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.empty() ? "" : AsText(request.body).data());
      }
      for (const auto& [name, value] : request.headers) {
        const std::string line = fmt::format("{}: {}", name, value);
        // A line break would end this header and turn the rest of the value into further ones.
        if (line.find_first_of("\r\n") != std::string::npos)
          throw ArgumentError("An HTTP header cannot hold a line break");
        headers.reset(curl_slist_append(headers.release(), line.c_str()));
      }
      curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
      // The time runs from here, so waiting in the list counts towards it.
      if (request.timeoutSeconds > 0)
        deadline = Clock::Steady() + std::chrono::duration<double>(request.timeoutSeconds);
    }

    // Null means the transfer may go on; an abort takes precedence over a time-out.
    const char* ReasonToStop() const {
      if (operation->aborted_) return "The request was aborted";
      return deadline && Clock::Steady() >= *deadline ? "The request timed out" : nullptr;
    }

    HttpRequest request;
    std::shared_ptr<HttpOperation> operation = std::make_shared<HttpOperation>();
    std::weak_ptr<HttpClient> client;
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers{nullptr, curl_slist_free_all};
    io_detail::CurlHandle curl;
    std::optional<std::chrono::duration<double>> deadline;
    // Set once the handle has been added to `multi_`, so that later rounds do not add it again.
    bool started = false;
  };

  // The player's proxy could not reach a server on the player's own device.
  static bool IsOnThisDevice(std::string_view url) {
    const size_t scheme = url.find("://");
    const std::string_view rest = url.substr(scheme == std::string_view::npos ? 0 : scheme + 3);
    const std::string_view host = rest.substr(0, rest.find_first_of(":/"));
    // The IPv6 address is compared with `rest`, because cutting at the first colon leaves only "["
    // in `host`.
    return host == "localhost" || host == "127.0.0.1" || rest.starts_with("[::1]");
  }

  // Called on the transfer thread from within curl, so it writes only the atomic fields, which the
  // main thread may read meanwhile. Any result but 0 would make curl break off the transfer.
  static int OnProgress(void* context, curl_off_t expected, curl_off_t downloaded, curl_off_t, curl_off_t) {
    auto& operation = *static_cast<HttpOperation*>(context);
    operation.expectedBytes_ = expected;
    operation.downloadedBytes_ = downloaded;
    return 0;
  }

  // curl allows this call from other threads while Run is busy. A wake that comes before the poll
  // makes the next poll return at once, so none is lost.
  void Wake() { curl_multi_wakeup(multi_.get()); }

  void Run(const std::stop_token& stop) {
    // Time-outs and aborts are noticed by looking, so the wait is short while anything is under way.
    constexpr int kBusyWaitMs = 20;
    // With nothing running there is nothing to look for, and Send ends the wait through Wake.
    constexpr int kIdleWaitMs = 60'000;
    while (!stop.stop_requested()) {
      // Starting comes before performing, so a new transfer gets going in the same round, and
      // collecting comes before the wait, so a finished one is not held up by it.
      StartAndStopTransfers();
      int running = 0;
      curl_multi_perform(multi_.get(), &running);
      CollectFinished();
      curl_multi_poll(multi_.get(), nullptr, 0, running > 0 ? kBusyWaitMs : kIdleWaitMs, nullptr);
    }
  }

  void StartAndStopTransfers() {
    const std::scoped_lock lock(mutex_);
    for (auto next = transfers_.begin(); next != transfers_.end();) {
      // The loop's iterator moves on first, because Finish erases the transfer.
      const auto transfer = next++;
      if (const char* reason = transfer->ReasonToStop()) {
        Finish(transfer, reason);
      } else if (!std::exchange(transfer->started, true)) {
        curl_multi_add_handle(multi_.get(), transfer->curl.Get());
      }
    }
  }

  void CollectFinished() {
    const std::scoped_lock lock(mutex_);
    int remaining = 0;
    while (const CURLMsg* message = curl_multi_info_read(multi_.get(), &remaining)) {
      const auto transfer =
          std::ranges::find(transfers_, message->easy_handle, [](const Transfer& t) { return t.curl.Get(); });
      // Copied out now, since the message is no longer valid once Finish removes the handle.
      const CURLcode result = message->data.result;
      Finish(transfer, result == CURLE_OK ? "" : transfer->curl.Describe(result));
    }
  }

  void Finish(std::list<Transfer>::iterator transfer, std::string errorText) {
    // A response that broke off is no response: with its status, half a file could pass for a whole one.
    long status = 0;
    if (errorText.empty()) curl_easy_getinfo(transfer->curl.Get(), CURLINFO_RESPONSE_CODE, &status);
    // Must precede the erase below, which destroys the handle. For a transfer stopped before it
    // was started, curl has nothing to remove.
    curl_multi_remove_handle(multi_.get(), transfer->curl.Get());
    Bytes body = errorText.empty() ? std::move(transfer->curl.received) : Bytes();

    // The fields without atomics are written only in this posted function, on the main thread
    // where they are read, so they need no lock.
    FrameLoop::Post([client = transfer->client, operation = std::move(transfer->operation), status,
                     errorText = std::move(errorText), body = std::move(body)]() mutable {
      // After a reset the client is gone, and the late result is dropped without a callback.
      if (client.expired()) return;
      operation->status_ = static_cast<int>(status);
      operation->errorText_ = std::move(errorText);
      operation->downloadedBytes_ = std::ssize(body);
      operation->body_ = std::move(body);
      operation->done_ = true;
      // `done_` is already set, so the callback sees a complete operation. Taking the callback out
      // first releases what it captured after the call, which also breaks the cycle if it holds
      // the operation itself.
      std::exchange(operation->onDone_, {})(*operation);
    });
    transfers_.erase(transfer);
    ++io_detail::counters.completions;
  }

  const std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi_{curl_multi_init(), curl_multi_cleanup};
  std::mutex mutex_;
  std::list<Transfer> transfers_;
  // Declared last, so that the handle, the mutex and the list exist before the thread starts using
  // them.
  std::jthread thread_{[this](const std::stop_token& stop) { Run(stop); }};
};

namespace {

struct State {
  // Null until the first request, which HttpIsIdle takes as idle.
  std::shared_ptr<HttpClient> client;
  std::string extraCertificate;
  // By the name that set them: the origins of the servers and the certificates that they alone are trusted with.
  std::map<std::string, std::pair<std::vector<std::string>, std::string>, std::less<>> serverCertificates;
};

Resettable<State> state;

// "https://host:port" in lower case, with the scheme's port when the address names none; empty for no address.
std::string OriginOf(std::string_view url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string_view::npos) return {};
  // Cutting at the path first means that an "@" further on is not mistaken for the end of a user
  // name.
  std::string origin(url.substr(0, url.find_first_of("/?#", scheme + 3)));
  std::ranges::transform(origin, origin.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const std::string_view authority = std::string_view(origin).substr(scheme + 3);
  const size_t at = authority.rfind('@');
  const std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
  const size_t bracket = host.starts_with('[') ? host.find(']') : 0;
  const bool hasPort = bracket != std::string_view::npos && host.find(':', bracket) != std::string_view::npos;
  std::string result = fmt::format("{}://{}", origin.substr(0, scheme), host);
  if (!hasPort) result += origin.starts_with("https") ? ":443" : ":80";
  return result;
}

// What a request to this address trusts beside the system's authorities.
std::string CertificatesFor(std::string_view url) {
  std::string pem = state->extraCertificate;
  const std::string origin = OriginOf(url);
  for (const auto& [name, trusted] : state->serverCertificates) {
    // An address without an origin gets just the extra certificate, and a text that is already
    // included is not added twice.
    if (!origin.empty() && std::ranges::find(trusted.first, origin) != trusted.first.end() &&
        !pem.contains(trusted.second)) {
      pem += trusted.second;
    }
  }
  return pem;
}

}  // namespace

bool io_detail::HttpIsIdle(int heldRequests) { return !state->client || state->client->IsIdle(heldRequests); }

float HttpOperation::Progress() const {
  if (done_) return 1;
  const auto expected = static_cast<float>(expectedBytes_);
  // 300 of 1200 bytes give 0.25; an unknown size is reported as 0 and gives 0.
  return expected > 0 ? std::min(static_cast<float>(downloadedBytes_) / expected, 1.0f) : 0;
}

std::string HttpOperation::BodyText() const { return std::string(AsText(body_)); }

// Only raises a flag, which the thread notices in its next round. If the outcome has already been
// posted, the flag changes nothing.
void HttpOperation::Abort() { aborted_ = true; }

std::shared_ptr<HttpOperation> Http::Send(HttpRequest request, Callback<void(const HttpOperation&)> onDone) {
  if (!state->client) {
    // Static, because curl's global set-up is needed once per process while the client may be
    // created again after a reset.
    [[maybe_unused]] static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
    state->client = std::make_shared<HttpClient>();
  }
  // Must be read before `request` is moved away. Later changes of trust do not affect this
  // request.
  const std::string certificates = CertificatesFor(request.url);
  return state->client->Send(std::move(request), std::move(onDone), certificates);
}

void Http::SetExtraTrustedCertificate(std::string pem) { state->extraCertificate = std::move(pem); }

void Http::TrustCertificateFor(std::string_view name, const std::vector<std::string>& serverUrls, std::string pem) {
  if (pem.empty()) {
    // The map can look up a string_view but not erase by one, hence the detour through the
    // iterator.
    if (const auto found = state->serverCertificates.find(name); found != state->serverCertificates.end())
      state->serverCertificates.erase(found);
    return;
  }
  // CertificatesFor joins these texts, and without the line break one certificate's last line
  // would run into the next one's first.
  if (!pem.ends_with('\n')) pem += '\n';
  std::vector<std::string> origins;
  for (const std::string& url : serverUrls) {
    // An address without "://" has no origin and is left out.
    if (std::string origin = OriginOf(url); !origin.empty()) origins.push_back(std::move(origin));
  }
  state->serverCertificates.insert_or_assign(std::string(name), std::pair{std::move(origins), std::move(pem)});
}

bool Http::TrustsCertificateFor(std::string_view url, std::string_view pem) {
  return !pem.empty() && CertificatesFor(url).contains(pem);
}

}  // namespace engine

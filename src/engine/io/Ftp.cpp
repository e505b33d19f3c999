/*
 * Carries out one blocking FTP command per call with a libcurl handle of its own. Each function
 * builds a Transfer, whose constructor escapes the address and sets the shared options, then adds
 * the options of its own command and calls Run, which throws on failure. Downloads and listings
 * are taken from the handle's received bytes, while an upload is pulled by curl through Feed.
 */
#include "engine/io/Ftp.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>

#include <fmt/format.h>

#include "engine/core/Error.h"
#include "engine/io/Pending.h"
#include "engine/io/detail/CurlHandle.h"

namespace engine::Ftp {
namespace {

// Callers join plain file names to addresses, so the path may hold blanks, "#" or "%".
std::string EscapePath(const std::string& url) {
  // A line break would end the command and start another.
  if (url.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
    throw IoError("An FTP address cannot hold a line break");
  }
  const size_t scheme = url.find("://");
  // An address without a path makes find return npos, which min turns into the end of the text,
  // leaving the path empty.
  const size_t path = std::min(url.find('/', scheme == std::string::npos ? 0 : scheme + 3), url.size());
  std::string escaped = url.substr(0, path);
  for (const unsigned char byte : url.substr(path)) {
    // Letters are encoded too: "/a b" becomes "/%61%20%62", which curl decodes before it talks to
    // the server.
    escaped += byte == '/' || byte == '.' ? std::string(1, static_cast<char>(byte)) : fmt::format("%{:02X}", byte);
  }
  return escaped;
}

class Transfer : public io_detail::CurlHandle {
 public:
  Transfer(const FtpRequest& request, const std::string& url) : CurlHandle(EscapePath(url), "ftp") {
    constexpr long kPatienceSeconds = 60;
    // An empty text also overrides proxies set in the environment, which an unset option would
    // not.
    curl_easy_setopt(Get(), CURLOPT_PROXY, "");
    curl_easy_setopt(Get(), CURLOPT_CONNECTTIMEOUT, kPatienceSeconds);
    // With the limit below, a transfer fails after 60 seconds under 1 byte per second. There is no
    // cap on the total time, so a large but moving transfer can finish.
    curl_easy_setopt(Get(), CURLOPT_LOW_SPEED_TIME, kPatienceSeconds);
    curl_easy_setopt(Get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
    if (request.credentials) {
      curl_easy_setopt(Get(), CURLOPT_USERNAME, request.credentials->user.c_str());
      curl_easy_setopt(Get(), CURLOPT_PASSWORD, request.credentials->password.c_str());
    }
  }

  void Run(std::string_view command) {
    if (const CURLcode result = curl_easy_perform(Get()); result != CURLE_OK) {
      throw IoError(fmt::format("FTP {} failed: {}", command, Describe(result)));
    }
  }

 private:
  Pending::Transfer pending_;
};

// With 10 bytes left and a capacity of 4, successive calls hand over 4, 4, 2 and then 0, which
// tells curl that the upload is complete. The view behind `source` shrinks in place, so it must
// live until the transfer ends.
size_t Feed(char* buffer, size_t, size_t capacity, void* source) {
  auto& rest = *static_cast<ByteView*>(source);
  const size_t count = std::min(capacity, rest.size());
  std::ranges::copy(AsText(rest.first(count)), buffer);
  rest = rest.subspan(count);
  return count;
}

}  // namespace

Bytes Retrieve(const FtpRequest& request) {
  Transfer transfer(request, request.url);
  transfer.Run("RETR");
  return std::move(transfer.received);
}

void Store(const FtpRequest& request, ByteView content) {
  Transfer transfer(request, request.url);
  curl_easy_setopt(transfer.Get(), CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(transfer.Get(), CURLOPT_READFUNCTION, Feed);
  curl_easy_setopt(transfer.Get(), CURLOPT_READDATA, &content);
  transfer.Run("STOR");
}

std::string List(const FtpRequest& request) {
  // The final slash makes curl list a folder instead of fetching a file.
  Transfer transfer(request, request.url.ends_with('/') ? request.url : request.url + '/');
  transfer.Run("LIST");
  return std::string(AsText(transfer.received));
}

void MakeFolder(const FtpRequest& request) {
  std::string url = request.url;
  while (url.ends_with('/')) url.pop_back();
  EscapePath(url);  // the name goes into a command of our own, so it needs the same check
  const size_t nameStart = url.rfind('/') + 1;

  Transfer transfer(request, url.substr(0, nameStart));
  const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> commands(
      curl_slist_append(nullptr, ("MKD " + url.substr(nameStart)).c_str()), curl_slist_free_all);
  // Without this, curl would also list the parent, since its address ends in a slash.
  curl_easy_setopt(transfer.Get(), CURLOPT_NOBODY, 1L);
  curl_easy_setopt(transfer.Get(), CURLOPT_POSTQUOTE, commands.get());
  transfer.Run("MKD");
}

}  // namespace engine::Ftp

/*
 * Prepares one libcurl transfer whose body gathers in memory. The constructor hands libcurl the
 * addresses of `received` and of the text in `errorBuffer_`, so the object must outlive the
 * transfer and that string must not be resized.
 */
#include "engine/io/detail/CurlHandle.h"

#include <curl/curl.h>

#include "engine/core/Error.h"

namespace engine::io_detail {
namespace {

// libcurl passes an element size of 1, so `count` is the number of bytes. No exception may cross
// its C frames.
size_t Gather(char* data, size_t, size_t count, void* destination) noexcept {
  try {
    auto& bytes = *static_cast<Bytes*>(destination);
    const ByteView chunk = AsBytes({data, count});
    bytes.insert(bytes.end(), chunk.begin(), chunk.end());
    return count;
  } catch (const std::bad_alloc&) {
    return 0;  // fails the transfer
  }
}

}  // namespace

CurlHandle::CurlHandle(const std::string& url, const char* protocols)
    : handle_(curl_easy_init()), errorBuffer_(CURL_ERROR_SIZE, '\0') {
  if (!handle_) throw IoError("Could not start a transfer");
  curl_easy_setopt(handle_, CURLOPT_URL, url.c_str());
  curl_easy_setopt(handle_, CURLOPT_PROTOCOLS_STR, protocols);
  curl_easy_setopt(handle_, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle_, CURLOPT_ERRORBUFFER, errorBuffer_.data());
  curl_easy_setopt(handle_, CURLOPT_WRITEFUNCTION, Gather);
  curl_easy_setopt(handle_, CURLOPT_WRITEDATA, &received);
}

CurlHandle::~CurlHandle() { curl_easy_cleanup(handle_); }

std::string CurlHandle::Describe(int result) const {
  // The buffer starts as zeros, so a zero first byte means that libcurl left no detail.
  return errorBuffer_[0] != '\0' ? errorBuffer_.c_str() : curl_easy_strerror(static_cast<CURLcode>(result));
}

}  // namespace engine::io_detail

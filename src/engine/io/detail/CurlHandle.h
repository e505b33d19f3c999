#pragma once

#include <string>

#include "engine/io/Bytes.h"

namespace engine::io_detail {

/// One libcurl transfer with the settings that HTTP and FTP share. What it receives gathers in `received`.
class CurlHandle {
 public:
  /// `protocols` is a comma-separated list; an address of any other scheme fails.
  CurlHandle(const std::string& url, const char* protocols);
  CurlHandle(const CurlHandle&) = delete;
  CurlHandle& operator=(const CurlHandle&) = delete;
  ~CurlHandle();

  void* Get() const { return handle_; }
  /// The best description of a failed transfer's result code.
  std::string Describe(int result) const;

  Bytes received;

 private:
  void* handle_;
  std::string errorBuffer_;
};

}  // namespace engine::io_detail

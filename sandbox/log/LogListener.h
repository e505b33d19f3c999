#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace sandbox {

/// The developer's log listener: answers a client's login with the proof of the shared text, then hands on each log
/// line the client sends. It listens on loopback only.
class LogListener {
 public:
  struct Options {
    /// The 64 characters that the client also holds.
    std::string sharedText;
    /// 0 for a free one; the client asks at 32979.
    int port = 32979;
    /// Called on the listener's I/O thread with "appName deviceInfo: log".
    std::function<void(std::string_view)> print;
  };

  /// Throws when the port is taken or the shared text is empty.
  explicit LogListener(Options options);
  ~LogListener();
  LogListener(const LogListener&) = delete;
  LogListener& operator=(const LogListener&) = delete;

  int Port() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

/// Reads the shared text from a file of its own, without its line break.
std::string ReadSharedText(const std::string& file);

}  // namespace sandbox

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// Sends the client's log to a developer's listener over UDP, once the listener has proved that it knows the shared
/// text. The link carries logs out only: after the login answer nothing is read.
namespace QxCommon::DebugConsoleRemote {

inline constexpr std::uint16_t ServerPort = 32979;
inline constexpr int kTimeoutMs = 2000;

/// Build settings. While either is empty no login is tried.
struct Settings {
  std::string listenerAddress;
  /// 64 characters of the Base64 alphabet, known to the listener too.
  std::string sharedText;
  /// Listeners answer at `ServerPort`; another is for tests that run side by side.
  std::uint16_t listenerPort = ServerPort;
};
void Configure(Settings settings);
const Settings& CurrentSettings();

/// Main thread. Returns at once; the login runs in the background and sets the console up on success.
void Connect(std::string_view ip, std::string_view appName);
/// Closes the link and gives up any attempt still running.
void Uninstall();
bool Enabled();
/// The one record on the wire.
struct Message {
  std::string appName, deviceInfo, launchTime;
  std::optional<std::string> loginStr, log;
};

void SendLog(std::string_view log);
/// Sends without waiting; a failed send is not reported.
void SendToRemote(const Message& message);
void SendLogin(std::string_view loginStr);

const std::string& DeviceInfo();
const std::string& LaunchTime();

/// The proof that the listener answers: lower-case MD5 of the login text followed by the shared text.
std::string Proof(std::string_view loginStr, std::string_view sharedText);
/// One message as sent: compact JSON with the five members in order, null where there is no value.
std::string Encode(std::string_view appName, std::string_view deviceInfo, std::string_view launchTime,
                   std::optional<std::string_view> loginStr, std::optional<std::string_view> log);
/// 8 capital letters from the system's random source.
std::string MakeLoginText();
/// What the console view sends for a log entry: its type name, the time, the message and, but for "Log", the stack.
std::string FormatLogEntry(std::string_view typeName, std::string_view message, std::string_view stackTrace);

}  // namespace QxCommon::DebugConsoleRemote

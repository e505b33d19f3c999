/*
 * Logs this client in to a listener over UDP and then passes log text to it. Connect sends a
 * random login text and waits; the answer must equal the MD5 that Proof computes here from that
 * text and the shared text. Finish carries the outcome to the frame loop, where the first accepted
 * attempt hands over its socket as the link and turns `enabled` on. SendLog then encodes entries
 * as JSON and sends them under the lock, until Uninstall closes the link.
 */
#include "devtools/DebugConsoleRemote.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>

#include "devtools/DebugConsole.h"
#include "devtools/DebugConsoleView.h"
#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/io/Clock.h"
#include "engine/io/Crypto.h"
#include "engine/io/Device.h"
#include "engine/io/UdpSocket.h"
#include "engine/scene/FrameLoop.h"

namespace QxCommon::DebugConsoleRemote {
namespace {

using engine::Endpoint;
using engine::UdpSocket;
using Json = nlohmann::ordered_json;
using engine::List;

// One login attempt, with a socket of its own. The winner's becomes the link.
struct Attempt {
  std::shared_ptr<UdpSocket> socket = std::make_shared<UdpSocket>();
  Endpoint asked;
  // Copies taken when the attempt starts, so a later Configure or Connect can't change the text
  // its proof is checked against.
  std::string loginStr, appName, launchTime, deviceInfo, sharedText;
  std::chrono::microseconds deadline{};
  // Set by Uninstall, so that an outcome already posted to the frame loop is dropped instead of
  // bringing the link back.
  bool cancelled = false;
};

// Main thread only, but for the link, which any thread that logs reads under the lock.
Settings settings;
std::atomic<bool> enabled{false};
std::mutex linkMutex;
std::string deviceInfo, launchTime, appName;
std::shared_ptr<UdpSocket> link;
// Taken from the sender of the accepted answer, so logs go to the port that replied, not the one
// asked.
Endpoint remote;
List<std::shared_ptr<Attempt>> attempts;

std::string LocalTime(const char* format) {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  std::strftime(text, sizeof text, format, &local);
  return text;
}

// Posts the outcome, so that the attempt list and the console are touched on the frame loop,
// whichever thread the socket reports on. A wrong proof comes with an empty `failure` and closes
// the socket without a log line.
void Finish(const std::shared_ptr<Attempt>& attempt, bool accepted, const Endpoint& sender, std::string failure) {
  engine::FrameLoop::Post([attempt, accepted, sender, failure = std::move(failure)] {
    std::erase(attempts, attempt);
    if (attempt->cancelled) return;
    if (!accepted) {
      if (!failure.empty()) engine::Log::Info(fmt::format("RemoteDebugConsoleSetup failed\n{0}", failure));
      attempt->socket->Close();
      return;
    }
    if (enabled) {  // another attempt won
      attempt->socket->Close();
      return;
    }
    {
      // Both fields change under one lock, so a sender can't pair the new socket with the old
      // endpoint. The scope ends before the log calls below because std::mutex can't be locked
      // twice by one thread.
      const std::scoped_lock lock(linkMutex);
      link = attempt->socket;
      remote = sender;
    }
    enabled = true;
    appName = attempt->appName;
    launchTime = attempt->launchTime;
    engine::Log::Info("RemoteDebugConsoleSetup success");
    if (DebugConsole::IsInstalled()) DebugConsole::GetInstance().SetupConsole();
    DebugConsoleView::LogSystemInfo();
  });
}

// Waits for one datagram and starts over after one from another address. The deadline stays fixed,
// so such datagrams can't prolong the login: after one at 1500 ms of 2000, the next Receive gets
// 500 ms.
void Await(const std::shared_ptr<Attempt>& attempt) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(attempt->deadline - engine::Clock::Steady());
  if (left.count() <= 0) {
    Finish(attempt, false, {}, "no answer in time");
    return;
  }
  attempt->socket->Receive(left, [attempt](engine::SocketStatus status, engine::Datagram datagram) {
    if (!status.Ok()) {
      Finish(attempt, false, {}, status.Text());
      return;
    }
    // Only the listener that was asked may answer; its port may differ.
    if (datagram.sender.address != attempt->asked.address) {
      Await(attempt);
      return;
    }
    const bool accepted = engine::AsText(datagram.data) == Proof(attempt->loginStr, attempt->sharedText);
    Finish(attempt, accepted, datagram.sender, {});
  });
}

}  // namespace

void Configure(Settings value) { settings = std::move(value); }
const Settings& CurrentSettings() { return settings; }
bool Enabled() { return enabled; }
const std::string& DeviceInfo() { return deviceInfo; }
const std::string& LaunchTime() { return launchTime; }

std::string Proof(std::string_view loginStr, std::string_view sharedText) {
  return engine::Crypto::Md5Hex(std::string(loginStr) + std::string(sharedText));
}

std::string Encode(std::string_view app, std::string_view device, std::string_view launch,
                   std::optional<std::string_view> loginStr, std::optional<std::string_view> log) {
  const auto value = [](std::optional<std::string_view> text) { return text ? Json(std::string(*text)) : Json(); };
  // ordered_json keeps insertion order, so the assignments below fix the order on the wire; plain
  // json would sort the keys.
  Json message;
  message["appName"] = std::string(app);
  message["deviceInfo"] = std::string(device);
  message["launchTime"] = std::string(launch);
  message["loginStr"] = value(loginStr);
  message["log"] = value(log);
  // The replace handler writes U+FFFD for bytes that aren't valid UTF-8. The default handler would
  // throw, and a log entry with one broken character would be lost.
  return message.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Draws 16 bytes at a time until 8 letters are found. Byte 0 gives A, 25 gives Z, 26 gives A
// again, and 240 is skipped.
std::string MakeLoginText() {
  std::string text;
  while (text.size() < 8) {
    for (const std::uint8_t byte : engine::Crypto::RandomBytes(16)) {
      // 234 = 9 × 26: the bytes above would favour the first letters.
      if (byte < 234 && text.size() < 8) text += static_cast<char>('A' + byte % 26);
    }
  }
  return text;
}

std::string FormatLogEntry(std::string_view typeName, std::string_view message, std::string_view stackTrace) {
  const auto now = std::chrono::system_clock::now();
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  const std::string time = LocalTime("%H时%M分%S秒") + fmt::format(" {:03}", millis);
  return fmt::format("[{0}] {1} :{2} \n {3}", typeName, time, message, typeName == "Log" ? "" : stackTrace);
}

void Connect(std::string_view ip, std::string_view name) {
  if (enabled) return;
  if (ip.empty() || settings.sharedText.empty()) return;
  engine::Log::Info("RemoteDebugConsoleSetup start");
  const engine::DeviceInfo& device = engine::Device::Info();
  const std::string& id = device.uniqueIdentifier;
  // The last three characters of the id tell devices of one name apart: `Phone` with id `a1b2c3`
  // becomes `Phone_2c3`.
  deviceInfo = device.name + "_" + (id.size() > 3 ? id.substr(id.size() - 3) : id);

  std::shared_ptr<Attempt> attempt;
  try {
    attempt = std::make_shared<Attempt>();
    attempt->asked = {engine::IpAddress::Parse(ip), settings.listenerPort};
  } catch (const std::exception& error) {
    engine::Log::Info(fmt::format("RemoteDebugConsoleSetup failed\n{0}", error.what()));
    return;
  }
  attempt->launchTime = LocalTime("%Y_%m_%d_%H_%M_%S");
  attempt->appName = std::string(name);
  attempt->deviceInfo = deviceInfo;
  attempt->sharedText = settings.sharedText;
  attempt->loginStr = MakeLoginText();
  attempt->deadline = engine::Clock::Steady() + std::chrono::milliseconds(kTimeoutMs);
  // Tested before push_back fills the list, so that attempts running side by side share one reset
  // hook.
  if (attempts.empty() && !link) engine::OnReset([] { Uninstall(); });
  attempts.push_back(attempt);
  attempt->socket->Send(attempt->asked, engine::ToBytes(Encode(attempt->appName, attempt->deviceInfo,
                                                               attempt->launchTime, attempt->loginStr, std::nullopt)));
  Await(attempt);
}

void Uninstall() {
  for (const auto& attempt : attempts) {
    // Set before Close, so an outcome that closing sets off already finds the flag.
    attempt->cancelled = true;
    attempt->socket->Close();
  }
  enabled = false;
  const std::scoped_lock lock(linkMutex);
  if (link) link->Close();
  link.reset();
}

void SendToRemote(const Message& message) {
  // Held during the send, so Uninstall can't close the socket in the middle of it.
  const std::scoped_lock lock(linkMutex);
  if (link) {
    link->Send(remote, engine::ToBytes(Encode(message.appName, message.deviceInfo, message.launchTime, message.loginStr,
                                              message.log)));
  }
}

void SendLogin(std::string_view loginStr) {
  SendToRemote({appName, deviceInfo, launchTime, std::string(loginStr), std::nullopt});
}

void SendLog(std::string_view log) {
  if (enabled) SendToRemote({appName, deviceInfo, launchTime, std::nullopt, std::string(log)});
}

}  // namespace QxCommon::DebugConsoleRemote

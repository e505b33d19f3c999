/*
 * Drives a platform request from sending to its final reply, and picks the player's language out
 * of the platform's texts. `APISend` sends, waits frame by frame and, in the spin mode, sends the
 * same request object again after a network issue, so its caller still finds the result there. The
 * two hooks are shared state and may be unset: then nobody is told of requests, and language 0 is
 * used.
 */
#include "platform/webapi/PlatformInterface.h"

#include <nlohmann/json.hpp>

#include "engine/core/ScopeExit.h"
#include "engine/tasks/Waits.h"

namespace game {
namespace {

struct Hooks {
  Callback<void(const IPlatformAPI&, bool)> onApiRequesting;
  Callback<int()> getLanguageType;
};

Resettable<Hooks> hooks;

void Tell(const IPlatformAPI& request, bool requesting) {
  if (hooks->onApiRequesting) hooks->onApiRequesting(request, requesting);
}

}  // namespace

void PlatformInterface::SetOnApiRequesting(Callback<void(const IPlatformAPI&, bool)> hook) {
  hooks->onApiRequesting = std::move(hook);
}

void PlatformInterface::SetGetLanguageType(Callback<int()> getLanguageType) {
  hooks->getLanguageType = std::move(getLanguageType);
}

Task<> PlatformInterface::APISend(Ptr<IPlatformAPI> request) {
  Tell(*request, true);
  // The waiting goes however the request ends: answered, failed to send, or given up with its flow.
  const engine::ScopeExit told([request] { Tell(*request, false); });
  request->Send();
  while (true) {
    while (request->Waiting()) co_await NextFrame();
    // Read anew after each wait, so switching the spin mode off ends the retries at the next reply
    // or failure.
    const PlatformAPISetting::Values& settings = PlatformAPISetting::Current();
    // Only the network-issue code, -1, leads to another round; any other code, errors included, is
    // final.
    if (!settings.SpinRequestMode || !HasNetworkIssue(*request->PlatformOutput())) break;
    co_await WaitRealSeconds(settings.SpinRetryInterval);
    request->Send();
  }
}

bool PlatformInterface::IsSuccess(const IPlatformOutput& output) {
  return output.RetCode() == PlatformAPISetting::SuccessRetCode;
}

bool PlatformInterface::HasNetworkIssue(const IPlatformOutput& output) {
  return output.RetCode() == PlatformAPISetting::NetworkIssueRetCode;
}

// With language 2, `["a","b","c","d","e"]` gives "c". Text that isn't JSON, or JSON that isn't a
// list of strings, such as `42`, throws inside the `try` and comes back unchanged; a list of three
// strings gives an empty text.
std::string PlatformInterface::ParsePlatformText(std::string_view text) {
  std::vector<std::string> texts;
  try {
    texts = nlohmann::json::parse(text).get<std::vector<std::string>>();
  } catch (const nlohmann::json::exception&) {
    Log::Warning("解析平台服务器返回的json文本出错，需要开启平台服务器的多语言支持");
    return std::string(text);
  }
  if (texts.size() != MaxLanguageTypeNum) {
    Log::Error("QxPlatform::返回多语言字符串数组长度不为{}, {}", MaxLanguageTypeNum, text);
    return {};
  }
  const int language = hooks->getLanguageType ? hooks->getLanguageType() : 0;
  // An index outside 0 to 4 falls back to the first text instead of reading past the list.
  return texts[language >= 0 && language < MaxLanguageTypeNum ? language : 0];
}

std::string PlatformInterface::SafeString(const std::optional<std::string>& text) { return text.value_or(""); }

}  // namespace game

#pragma once

#include "platform/webapi/WebAPI.h"

namespace game {

/// The platform's web API: one asynchronous operation per endpoint (declared with the endpoints), and what they share.
/// An operation never gives none: a failed transport gives a reply with `RetCode` -1, whose `RetDesc` says why. It
/// fails with an error, before anything is sent, when the settings lack a server, the client id or the secret.
namespace PlatformInterface {

inline constexpr int MaxLanguageTypeNum = 5;

/// Told with true just before a request is first sent and with false once it has finished or failed to send.
void SetOnApiRequesting(Callback<void(const IPlatformAPI& request, bool requesting)> hook);
/// The player's language as an index 0 to 4.
void SetGetLanguageType(Callback<int()> getLanguageType);

/// Sends the request and completes, on the main thread, when its reply or failure is in; the result is then in its
/// `PlatformOutput`. In the spin mode a network issue is followed by a pause and another try, without limit.
Task<> APISend(Ptr<IPlatformAPI> request);

bool IsSuccess(const IPlatformOutput& output);
bool HasNetworkIssue(const IPlatformOutput& output);

/// The player's-language text of a platform text sent as a JSON array of five; any other text as it is.
std::string ParsePlatformText(std::string_view text);
std::string SafeString(const std::optional<std::string>& text);

}  // namespace PlatformInterface
}  // namespace game

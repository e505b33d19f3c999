/*
 * Downloads by polling: TryDownload sends one request, waits frame by frame until it is done and
 * gives the body or none, and DownloadFromUrl loops over it until a body comes.
 */
#include "common/net/WebUtils.h"

#include "engine/io/Http.h"
#include "engine/tasks/Waits.h"

namespace game::WebUtils {
namespace {

constexpr int kStatusOk = 200;

// A flow that fails or is dropped must not leave its download running.
struct Attempt {
  // Runs on a normal end too, since the coroutine frame owns the Attempt.
  ~Attempt() { operation->Abort(); }
  std::shared_ptr<HttpOperation> operation;
};

Task<std::optional<Bytes>> TryDownload(std::string url, Callback<void(const HttpOperation&)> onProgress) {
  const Attempt attempt{Http::Send({.url = url})};
  const HttpOperation& operation = *attempt.operation;
  while (!operation.IsDone()) {
    onProgress(operation);
    co_await NextFrame();
  }
  if (!operation.ErrorText().empty()) {
    Log::Error("DownloadFromUrl error {} \n{}", operation.ErrorText(), url);
  } else if (operation.Status() == kStatusOk) {
    co_return operation.Body();
  }
  // A status other than 200 without an error text ends here unlogged.
  co_return std::nullopt;
}

}  // namespace

Task<Bytes> DownloadFromUrl(std::string url, Callback<void(const HttpOperation&)> onProgress) {
  for (;;) {
    if (auto body = co_await TryDownload(url, onProgress)) co_return std::move(*body);
    co_await WaitSeconds(RetryInternalInSec);
  }
}

}  // namespace game::WebUtils

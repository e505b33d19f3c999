#pragma once

#include "common/Prelude.h"
#include "engine/io/Bytes.h"

namespace engine {
class HttpOperation;
}

namespace game::WebUtils {

inline constexpr float RetryInternalInSec = 2.0f;

// The body of the first response with status 200. It never gives up: any other outcome is followed by a pause and
// another attempt. `onProgress` is called once a frame while a request runs.
Task<Bytes> DownloadFromUrl(std::string url, Callback<void(const HttpOperation&)> onProgress = {});

}  // namespace game::WebUtils

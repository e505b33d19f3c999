#include "common/device/ApplicationUtils.h"

#include "common/Prelude.h"
#include "engine/io/Folders.h"
#include "engine/scene/FrameLoop.h"
#include "engine/tasks/Waits.h"

namespace game::ApplicationUtils {
namespace {

// Real seconds, so that a paused game quits too.
Task<> QuitAfter(float seconds) {
  co_await WaitRealSeconds(seconds);
  FrameLoop::RequestQuit();
}

}  // namespace

RuntimePlatform Platform() { return RuntimePlatform::Android; }

std::string StreamingAssetsPath() { return Folders::Package(); }

void Quit() { QuitAfter(0.5f); }

}  // namespace game::ApplicationUtils

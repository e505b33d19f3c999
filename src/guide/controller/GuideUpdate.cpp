/*
 * Polls a group's invalid conditions once per update and fires a callback the first time they
 * hold. A watch ends by that callback, by `StopUpdate` or by an exception.
 */
#include "guide/controller/GuideUpdate.h"

#include "config/guide/Guide.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "guide/controller/GuideGroup.h"
#include "ui/helpers/GuideLogs.h"

namespace game {
namespace {

Ref<GuideUpdate> instance;

}  // namespace

COMPONENT(GuideUpdate, Component);

Ref<GuideUpdate> GuideUpdate::Instance() {
  if (!instance) instance = Node::Create("GuideUpdate")->Add<GuideUpdate>();
  return instance;
}

// There is one slot: a second call replaces the group and callback of the first.
void GuideUpdate::StartUpdate(GuideGroup* watched, Action onComplete) {
  group = watched;
  OnComplete = std::move(onComplete);
  isStart = true;
}

void GuideUpdate::StopUpdate() { isStart = false; }

void GuideUpdate::OnUpdate() {
  if (!isStart || !group) return;
  try {
    const bool invalid = group->IsInvalidConTrue();
    if (!invalid) return;
    if (group->define) {
      UIUtils::GuideLog(fmt::format("GuideUpdate:{0} ID:{1} Excute, and Invalid is {2} ,is Complete!",
                                    group->define->Desc, group->define->Id, "True"));
    }
    // Cleared before the callback, so that a callback which starts a new watch is not undone. The
    // action is copied for the same reason: `StartUpdate` overwrites `OnComplete` while it runs.
    isStart = false;
    if (const Action complete = OnComplete) complete();
  } catch (const std::exception& error) {
    Log::Warning("The guide's group watcher stops: {}", error.what());
    isStart = false;
  }
}

}  // namespace game

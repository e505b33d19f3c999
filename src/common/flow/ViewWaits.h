#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"

// Waits that belong to a view: `co_await WaitForSeconds(this, 0.5f);`
// If the view's node is deactivated or destroyed meanwhile, the flow never resumes and is freed. A view that is
// inactive to begin with gets a warning and a wait that runs its course.
namespace game {
inline namespace AsyncAwaitUtilPatchExtension {

Task<> WaitForUpdate(Ref<Component> runner);
// Counts scaled time.
Task<> WaitForSeconds(Ref<Component> runner, float time);

}  // namespace AsyncAwaitUtilPatchExtension
}  // namespace game

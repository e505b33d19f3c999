#pragma once

// Waits on the frame loop. Given an owner, a wait is abandoned when that is destroyed, and the flow never resumes.

#include "engine/core/Callback.h"
#include "engine/tasks/Task.h"

namespace engine {

/// Resumes after the next frame's update step.
Task<> NextFrame(Owner owner = kNoOwner);
/// Resumes after this frame is drawn.
Task<> EndOfFrame(Owner owner = kNoOwner);
/// Scaled time: stands still at time scale 0.
Task<> WaitSeconds(float seconds, Owner owner = kNoOwner);
Task<> WaitRealSeconds(float seconds, Owner owner = kNoOwner);
/// Asks now and then once a frame. Abandoned with the condition's owner.
Task<> WaitUntil(Callback<bool()> condition);

}  // namespace engine

#pragma once

#include "common/Prelude.h"

namespace engine {
class Node;
}

// What the tutorial and the jumps to a building use in the city: camera glides to a building or a plot, the ring of
// a building, and the scene objects that the tutorial points at. Each does nothing, or answers none or false, while
// the city is not loaded.
namespace game::UIUtils {

/// To the highest building of the type; does not wait for the camera.
void MoveCameraToBuild(int buildType);
/// True once the camera has arrived; false at once without the camera or the building.
Task<bool> MoveCameraToBuildAsync(int buildType);
Task<bool> MoveCameraToSpaceAsync(int landId);
/// To the first plot whose harvest is ready; false when none is.
Task<bool> MoveCameraToCanGatherBuild();
/// Opens the ring on the lowest building of the type; the camera glides to frame it.
void OpenBuildBaseOperBtn(int buildType);
/// Ends once the city's camera stands still: false without a city.
Task<bool> CityCameraArrived();
/// Button n of the ring, counted from 1; a number beyond its buttons throws.
Ref<Node> GetBuildOperBtn(int index);
/// The plot's own object, when it is shown and open.
Ref<Node> GetCitySpaceItem(int landId);

}  // namespace game::UIUtils

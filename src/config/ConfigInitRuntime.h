#pragma once

namespace game::ConfigInitRuntime {

/// Has the table loader take its files from the "ConfigBytes" container. Runs before the first scene.
void Install();

}  // namespace game::ConfigInitRuntime

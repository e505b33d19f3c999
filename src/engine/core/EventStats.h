#pragma once

namespace engine {

/// The live handlers that code has added to all events, for finding leaks. Not for use while an event is raised.
int LiveEventHandlers();

}  // namespace engine

#pragma once

namespace engine {

// Makes a GL ES 3 context that needs no display current on this thread; throws when the system has none.
// The context is made once and lasts as long as the process.
void MakeOffscreenContextCurrent();

}  // namespace engine

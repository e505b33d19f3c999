#pragma once

namespace engine {

// Makes a GL ES 3 context that needs no display current on this thread; throws when the system has none.
// The context is made once and lasts as long as the process.
void MakeOffscreenContextCurrent();

// Call before the first context of the process. A software rasteriser draws with a thread for each core unless told
// otherwise, and at a game's frame sizes and rates those threads spend more time handing work to each other than
// drawing: the city's frames took 2.7 cores with fifteen threads, 1.7 with two and under one with one. One thread of
// its own keeps the drawing off the main thread. A count that the environment sets is kept; a graphics card's driver
// ignores it.
void LimitSoftwareRasteriserThreads();

}  // namespace engine

/*
 * Sets up the test process, finds the build and source folders from the running program's own
 * location, and manages temporary folders.
 */
#include "support/Environment.h"

#include <cstdlib>

#include "engine/core/Error.h"
#include "engine/render/gl/OffscreenContext.h"

namespace test {

void PrepareProcess() {
  // The final 0 keeps a value that the caller's environment already sets.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // Tests run side by side, so the software rasteriser should not take every core.
  setenv("LP_NUM_THREADS", "2", 0);
}

void HoldGraphicsDriver() { engine::MakeOffscreenContextCurrent(); }

std::filesystem::path BuildDir() { return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path(); }

std::filesystem::path SourceDir() { return BuildDir().parent_path().parent_path(); }

TempDir::TempDir() {
  std::string pattern = std::filesystem::temp_directory_path() / "client-test-XXXXXX";
  // `mkdtemp` writes the chosen name into `pattern` itself, so `path_` is taken from it
  // afterwards.
  if (!mkdtemp(pattern.data())) throw engine::IoError("cannot make " + pattern);
  path_ = pattern;
}

TempDir::~TempDir() {
  // Taking the error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace test

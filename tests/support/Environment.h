#pragma once

#include <filesystem>

namespace test {

/// Makes the process independent of display, sound device and locale.
void PrepareProcess();

/// Keeps the graphics driver loaded until the process ends. A window loads it and unloads it when closed, and the leak
/// checker, which runs at exit, can then no longer name the driver as the owner of the memory the driver keeps.
void HoldGraphicsDriver();

/// build/<preset>, with the programs in "bin" and the packed sample content in "content".
std::filesystem::path BuildDir();
/// The root of the checkout.
std::filesystem::path SourceDir();

/// A fresh folder that is removed with all it holds.
class TempDir {
 public:
  TempDir();
  TempDir(const TempDir&) = delete;
  ~TempDir();

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace test

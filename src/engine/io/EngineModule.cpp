/*
 * Turns the names of an optional shared library and of a symbol into an address, by finding the
 * folder of the binary that holds this code and loading the named file from there.
 */
#include "engine/io/EngineModule.h"

#include <dlfcn.h>

#include <filesystem>

#include <fmt/format.h>

#include "engine/core/Error.h"

namespace engine {

void* FindInEngineModule(const std::string& fileName, const char* symbol) {
  // Only the address of this object matters: dladdr maps it to the file it was loaded from.
  static const char kInsideEngine = 0;
  Dl_info engine{};
  dladdr(&kInsideEngine, &engine);
  const auto path = std::filesystem::absolute(engine.dli_fname).replace_filename(fileName);

  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  void* address = module ? dlsym(module, symbol) : nullptr;
  if (!address) throw IoError(fmt::format("Could not load {}: {}", fileName, dlerror()));
  return address;
}

}  // namespace engine

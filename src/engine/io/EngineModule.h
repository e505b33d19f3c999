#pragma once

#include <string>

namespace engine {

/// Finds a function in one of the engine's optional modules, which lie beside the engine's own library. The module is
/// loaded on first use and stays. Throws `IoError`.
void* FindInEngineModule(const std::string& fileName, const char* symbol);

}  // namespace engine

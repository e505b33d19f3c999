// A table file from a damaged download: the load must fail with an error, or load and bake, and never misbehave. The
// first byte picks the table that gets the rest; the others are empty.

#include <cstdlib>

#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/Reset.h"

namespace {

constexpr std::string_view kTables[] = {
#define TABLE(Name) #Name,
#include "config/Tables.inc"
#undef TABLE
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const auto quiet = engine::Log::SetHandler([](engine::LogLevel, std::string_view) {});
  game::TableFiles files;
  for (const std::string_view name : kTables) files.push_back({std::string(name), {}});
  files[data[0] % files.size()].bytes.assign(data + 1, data + size);
  game::TableLoader::SetBytesDicFunc([&] { return files; });
  try {
    game::Bake();
    game::ToItemDefine(1);
  } catch (const engine::Error&) {
    // A damaged file is reported; that is all that is asked.
  }
  engine::RunResets();
  return 0;
}

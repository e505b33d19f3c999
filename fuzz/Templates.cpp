// Templates come with content patches. Any text may be refused with an `Error`; none may crash, hang or leak.

#include "engine/core/Log.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Template.h"

using namespace engine;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Log::SetHandler([](LogLevel, std::string_view) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const Ptr<Template> parsed = Template::Parse(text, "Fuzzed", "fuzzed.xml");
    parsed->Check();
    parsed->Instantiate()->DestroyNow();
    FrameLoop::Step(1.f / 30);
  } catch (const Error&) {
  }
  return 0;
}

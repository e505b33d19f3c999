#pragma once

#include <cstdint>
#include <string>

// What the operating system knows about the running code. Safe on any thread.
namespace engine::Diagnostics {

// One line for each call, innermost first.
std::string CallStack();
std::int64_t NativeThreadId();

}  // namespace engine::Diagnostics

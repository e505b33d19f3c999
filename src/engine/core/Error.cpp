/*
 * Throws the common errors with their messages, and turns a caught exception into text for the
 * log.
 */
#include "engine/core/Error.h"

#include "engine/core/Log.h"

namespace engine {

void ThrowNone() { throw NoneError("used something that is none or was destroyed"); }

void ThrowBadIndex(int64_t index, size_t size) {
  throw IndexError(fmt::format("index {} is out of range for {} items", index, size));
}

std::string Describe(const std::exception_ptr& error) {
  if (!error) return {};
  // A stored exception can only be read by throwing it again; what is no std::exception gets a
  // fixed text.
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& known) {
    return known.what();
  } catch (...) {
    return "unknown error";
  }
}

void LogCaught(std::string_view where) {
  Log::Write(LogLevel::Exception, fmt::format("{}: {}", where, Describe(std::current_exception())));
}

}  // namespace engine
